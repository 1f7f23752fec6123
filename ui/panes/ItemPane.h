#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <cstdint>

#include "EditSession.h"

// The place and size a pane is given, from the main window's layout (twips). The
// figures given here are those of the window at its opening size.
struct PaneLayout {
    int32_t formWidth = 9600;   // the window's outer width, as the layout counts it
    int32_t formHeight = 6750;  // the window's outer height
    bool realisticSize = false;
    int32_t buttonTop = 5000;  // top of the Back and Contents buttons
    // The pane's top left corner in the window, and the room the window keeps
    // free to its right.
    int32_t left = 4800;
    int32_t top = 840;
    int32_t rightMargin = 175;

    // The width the pane may take.
    int32_t Width() const { return formWidth - left - rightMargin; }
};

// One pane of the current item: the widget that shows an item of one kind and
// stores the user's edits back. The main window keeps one pane per kind at the
// same place and shows the one of the current item's kind.
//
// Panes read items through the editor they are given and change an item only
// through it, each change one recorded step at the moment it is made; they never
// reach into the main window. What the window must know, they say with a signal.
class ItemPane : public QWidget {
    Q_OBJECT
  public:
    ItemPane(ItemEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {}

    // Fills the pane from item `index` and returns the status-bar caption
    // ("Table Item"). Showing never changes the item.
    virtual QString ShowItem(int32_t index) = 0;
    // Stores what the controls hold into item `index`, through the editor. A
    // refusal throws before anything changes. True when the item changed.
    virtual bool StoreItem(int32_t /*index*/) { return false; }
    // StoreItem, handing back the characters it could not store (they were
    // stored as '?') instead of reporting them: the window names them together
    // with those of the item's name, in one message.
    QStringList StoreItemTakingUnstorable(int32_t index);
    // True when StoreItem would change item `index` now.
    virtual bool Differs(int32_t /*index*/) const { return false; }
    // The selected font sample (0..4) and its font, for the item's contents.
    virtual void ApplyItemFont(const QFont& font, int16_t fontIndex) = 0;
    // Places and sizes the pane (and its children) for the window's layout.
    virtual void LayoutPane(const PaneLayout& layout) = 0;

  signals:
    // The user changed a control whose content is stored later (StoreItem);
    // the window checks whether the database now counts as changed.
    void edited();
    // The user asked to go to another item (by its index).
    void goToItem(int32_t index);

  protected:
    ItemEditor& Editor() const { return editor_; }
    // The one way a pane tells of characters it could not store in item `index`
    // (they were stored as '?'): reported at once, naming the item, or handed to
    // the window while it stores the item.
    void ReportUnstorable(const QStringList& characters, int32_t index);

  private:
    ItemEditor& editor_;
    bool takingUnstorable_ = false;
    QStringList unstorable_;
};
