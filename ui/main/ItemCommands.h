#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class EditSession;
class EditStep;
class ItemNavigator;
class QWidget;
class clsVellixItem;

// The commands that change the set and order of the items: add, delete, move
// up and down, the imports of single items and raw text lists, and the two link
// searches (parents and orphans) with their dialogs. Each change is one step of
// the edit session, the item grid following it row by row.
class ItemCommands {
  public:
    // Dialogs open over dialogParent; storeTyping stores what is being typed
    // into the current item before a command reads or changes the items.
    ItemCommands(QWidget* dialogParent, EditSession& session, ItemNavigator& navigator,
                 std::function<void()> storeTyping);

    // Asks for a kind and a name, and adds the item after the current one.
    void AddNewItem();
    // Inserts an item made elsewhere after the current item and makes it current;
    // the result is its index. With slideItems the links are renumbered. Links of
    // the item equal to selfIndex name the item itself once placed.
    int32_t AppendInfoItem(const std::string& name, std::unique_ptr<clsVellixItem> item,
                           bool slideItems, int32_t selfIndex = -1);
    // Deletes the current item, or says why not (Contents; an item with parents,
    // which the user may go to).
    void DeleteCurrentItem();
    // Exchanges items a and b, their links and their grid rows.
    void SwapItems(int32_t a, int32_t b);
    // The current item one place up or down, or a message why it cannot move.
    void MoveUp();
    void MoveDown();
    // Imports one item of a kind from a file the user chooses, named as typed.
    void ImportItem(int16_t kind, const QString& typedName);
    // Appends the Text items of a raw text item list ("" asks for the file, and
    // the chosen path is handed back).
    void AppendRawText(std::string& filePath);

    // The items that link to the current one, to go to one of them.
    void ShowParents();
    // The items nothing links to, to view one of them.
    void ShowOrphans();
    // The orphan warning before a save: true when the save may go on.
    bool OrphanCheckAllowsSave();

  private:
    // Exchanges items a and b and their grid rows as a part of step.
    void SwapItemsIn(EditStep& step, int32_t a, int32_t b);
    // Moves the current item to place, the item there taking its place.
    void MoveCurrentItemTo(int32_t place);

    QWidget* dialogParent;
    EditSession& session;
    ItemNavigator& navigator;
    std::function<void()> storeTyping;
};
