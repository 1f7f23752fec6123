#pragma once

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>

#include "DocumentCommands.h"
#include "EditRecorder.h"
#include "Filling.h"
#include "clsVellixItem.h"

class ItemCommands;
class ItemNavigator;
class ItemPane;
class QAction;
class QMenu;
class QToolBar;
class RecentFileEntries;
struct MainControls;
struct PaneLayout;

// The main window, a host: its routines route to the collaborators it owns.
//   MainControls     the controls, their designed places and what they show:
//                    the header boxes, the status bar, the colour by kind;
//                    the panes (ItemPanes) and the font samples (FontSamples)
//   ItemNavigator    the item grid, the back list, Back, Contents and the find box
//   EditRecorder     the edit session: recording, undo, redo, the changed state
//   DocumentCommands New, Open, Save, Save As, Export, recent files, drop, close
//   RecentFileEntries the recent files' entries in the File menu
//   ItemCommands     add, delete, move and import items; parents and orphans
// The window's own files: the current item's pane (frmMain_pane.cpp), layout and
// fonts (frmMain_layout.cpp), the item structure commands (frmMain_structure.cpp),
// the session's display (frmMain_history.cpp), menus (frmMain_menus.cpp), the
// clipboard and the toolbar (frmMain_edit.cpp).
class frmMain : public QMainWindow, private DocumentView, private EditView {
    Q_OBJECT
  public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- Document commands: DocumentCommands's, which says what each does
    void Form_Load();
    bool OpenDatabase();
    bool SaveDatabaseFile();
    bool QuerySaveChanges();
    void RefreshDisplayFromDatabaseObject();
    bool AddNewDatabase();
    RecoveryKeeper& Recovery() const { return documents->Recovery(); }

    // ---- Item grid and navigation: ItemNavigator's
    void AddItemRow(const QString& name, int16_t kind, int32_t position);
    void SetItemRow(int32_t index, const QString& name, int16_t kind);
    void FillItemGrid();
    void RemoveItemRow(int32_t row);
    void GoToItemRow(int32_t& row);
    void AddCurrentItemToBackList(int16_t n);
    int16_t PopBackList();

    // ---- Current item pane
    void ChangeCurrentItem(int32_t row);
    void SaveChanges();
    void HandleBackColor(int16_t kind);
    void UpdateStatusBar(const QString& caption, int64_t db, int64_t item, int32_t count);

    // ---- Item structure: ItemCommands's, which says what each does
    void AddNewItem();
    void DeleteCurrentItem();
    void SwapItems(int32_t a, int32_t b);
    int32_t AppendInfoItem(const std::string& strName, std::unique_ptr<clsVellixItem> infoItem,
                           bool lSlideItems, int32_t selfIndex = -1);
    void AppendRawText(std::string& filePath);
    void ImportVellixFormat(std::string& filePath, bool NewDB);
    bool OrphanCheckAllowsSave() override;

    // ---- Undo and redo: EditRecorder's
    const EditHistory& History() const { return edits.History(); }

    // ---- Layout and fonts
    void ResizeMe();
    // The current item's pane placed for the window's size, its contents untouched.
    void LayOutShownPane();
    // Freezes the table's widths row, header row and header column per setting.
    void HandleFixedTableRows();
    void HighlightFontLabel(int16_t index);
    void ApplyItemFont(ItemPane* pane, int16_t index);

    Filling itemLoadingFlag;
    int32_t lTextLength = 0;
    int64_t lItemSize = 0;
    int64_t lDatabaseSize = 0;
    int16_t nSelectedFont = 0;
    int32_t nFormWidth = 0;
    int32_t nFormHeight = 0;

  public slots:
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuExport_Click();
    void mnuExportUtf8_Click();
    void mnuRecentFile_Click(int index);
    void mnuAbout_Click();
    void OpenDroppedFile(const QString& path);
    void cmdChangeApp_Click();
    void cmdBack_Click();
    void cmdContents_Click();
    void grdVellixItems_LeaveRow(int row, int newRow);
    void cmdEditHelpList_Click();
    // The list maker over the stock pane's links, for "List Editor...".
    void EditStockLinks();
    void txtItemName_Change();
    // The live size figures while the text pane is typed in; length as in the item.
    void txtTextItem_Change(int32_t length);
    void lblFont_Click(int index);
    void cmdAddList_Click();
    void cmdDeleteInfoItem_Click();
    void cmdUp_Click();
    void cmdDn_Click();
    void cmdImport_Click();
    void mnuImport_Click();
    void mnuFindParents_Click();
    void mnuOrphans_Click();
    // The clipboard commands act on the control that has the keyboard focus.
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuDelete_Click();
    void mnuSelectAll_Click();
    // Runs the command of the toolbar button with this tag.
    void tbrMain_ButtonClick(const QString& tag);
    void mnuSettings_Click();
    void mnuUndo_Click();
    void mnuRedo_Click();
    // Ctrl+F: the cursor goes to the find box above the item list.
    void mnuFind_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // A .pdb file dropped on the window is opened as Open would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Becoming active, the window looks whether its file changed on disk.
    void changeEvent(QEvent* event) override;

  private:
    void CreateMenus();
    void CreateToolbar();
    // The window's first size, the smallest the layout allows, and the size and
    // place the user left it in.
    void PlaceWindow();
    // DocumentView
    void StoreTyping() override { SaveChanges(); }
    void ShowDatabase() override;
    std::string TitleBoxText() const override;
    void ShowFileProgress(bool show) override;

    void SaveItemChanges();
    // True when a box holds an edit that storing would write into the database.
    bool ItemPaneDiffers();
    void MarkChangedIfPaneDiffers();
    int16_t GetItemKind(int32_t index);
    // Gives a pane the font and the place, shows it and fills it; the caption.
    QString ShowPane(ItemPane* pane);
    QString ShowListItem();
    QString ShowTextItem();
    QString ShowBitmapItem();
    QString ShowTableItem();
    QString ShowStockItem();
    PaneLayout CurrentPaneLayout() const;
    // The controls' signals to the window's routines, through the command guard.
    void ConnectControls();

    // The window follows the session, and the command guard commits its typing.
    void ConnectSession();
    // EditView: after every step the status bar's sizes and count; after an
    // undo or redo the header boxes show the database again and the step's item
    // becomes current.
    bool HasUnstoredEdits() override;
    void ShowAfterHistoryMove(int32_t current, bool refill) override;
    void ShowDatabaseChanged() override;

    // The menu entries that the window changes as it goes.
    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    RecentFileEntries* recentFiles = nullptr;

    QToolBar* tbrMain = nullptr;

    // The controls, and the items' way through them.
    std::unique_ptr<MainControls> ui;
    ItemNavigator* navigator = nullptr;

    // Every change the window and its panes make to the database passes through
    // the session, which records it for undo and redo as it happens.
    EditRecorder edits;
    EditSession& session = edits.Session();
    std::unique_ptr<DocumentCommands> documents;
    std::unique_ptr<ItemCommands> items;
};
