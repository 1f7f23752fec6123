#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

// The ten on/off settings as check boxes. It stores them and tells whether the
// window must show its current item again; it never reaches into the window.
class frmOptions : public QDialog {
    Q_OBJECT
  public:
    explicit frmOptions(QWidget* parent = nullptr);

    // Shows the settings modal over parent. Done stores every box in the fixed
    // order and saves the settings file; the result is true when a display
    // setting (Realistic Size, Color Coded, Fixed Table Rows, Table Grid Lines,
    // ProportionalTableWidths) changed, so the window must show its current item
    // again. Cancel, Escape or the close box store nothing and give false.
    static bool EditSettings(QWidget* parent);

    static constexpr int kBoxCount = 10;

  public slots:
    void cmdDone_Click();

  private:
    void Form_Load();

    QGroupBox* fraView;
    QGroupBox* fraErrors;
    QGroupBox* fraTable;
    // In the order of the table of boxes in frmOptions.cpp, which is the order
    // of reading and storing.
    std::array<QCheckBox*, kBoxCount> boxes{};
    QPushButton* cmdCancel;
    QPushButton* cmdDone;

    bool redrawNeeded = false;
};
