#pragma once

#include <QMainWindow>
#include <array>
#include <string>

#include "ItemPane.h"

class FontSamples;
class ItemPanes;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class SpreadGrid;

// The main window's controls, made and placed at their designed places (in
// twips), with the names tests and assistive tools know them by. It owns no
// behaviour: the window connects the controls to its routines.
//   left:  the header boxes, the find box and the item grid, the font samples and
//          the item commands;
//   right: the item's name box, the panes (ItemPanes), Back and Contents;
//   below: the status bar's four panels and the progress bar that takes their place.
struct MainControls {
    // Makes the controls as the window's central widget and status bar; the
    // panes read and edit items through session.
    MainControls(QMainWindow& window, EditSession& session);
    ~MainControls();
    MainControls(const MainControls&) = delete;
    MainControls& operator=(const MainControls&) = delete;

    // Places what depends on the window's size; sizes in twips, the frame
    // counted, as the layout's figures count it. buttonTop is where Back and
    // Contents stand.
    void LayOut(int formWidth, int formHeight, int buttonTop);
    // Where the pane of the current item goes for the window's size.
    PaneLayout PaneLayoutFor(int formWidth, int formHeight, bool realisticSize) const;
    // The header boxes show a database's title and ID, the label its target
    // application; showing is not an edit.
    void ShowHeader(const std::string& title, const std::string& palmName, int16_t targetApp);
    void ShowTargetApp(int16_t targetApp);
    // True when a header box holds other than the title or ID (trailing spaces
    // aside, as the database stores them).
    bool HeaderDiffers(const std::string& title, const std::string& palmName) const;
    // The status bar's panels: caption "-1" and numbers 0 or below leave their
    // panel as it is.
    void ShowStatus(const QString& caption, int64_t db, int64_t item, int32_t count);
    // The progress bar in place of the panels while a file is read or written.
    void ShowProgressBar(bool show);
    // The window coloured for an item of a kind (Contents white), or all grey
    // when colours are not coded.
    void ShowKindColour(int16_t kind, bool contents, bool colourCoded);

    QWidget* central;
    QLabel* lblMainDetailBack;
    QLabel* lblMainListBack;
    QLineEdit* txtVellixName;
    QLineEdit* txtInternalInfoName;
    QLabel* lblAppType;
    QPushButton* cmdChangeApp;
    QLineEdit* txtFind;
    SpreadGrid* grdVellixItems;
    QPushButton* cmdAddList;
    QPushButton* cmdDeleteInfoItem;
    QPushButton* cmdUp;
    QPushButton* cmdDn;
    QPushButton* cmdImport;
    FontSamples* fonts;
    QLineEdit* txtItemName;
    std::unique_ptr<ItemPanes> panes;
    QPushButton* cmdBack;
    QPushButton* cmdContents;
    std::array<QLabel*, 4> statusPanel{};
    QProgressBar* prgOne;

  private:
    QWidget* picVellixItems;
    QStatusBar* statusBar;
};
