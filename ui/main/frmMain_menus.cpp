// The window's menus.

#include <QAction>
#include <QMenuBar>

#include "CommandGuard.h"
#include "RecentFileEntries.h"
#include "frmMain.h"

// Builds the File, Edit and Options menus in that order on the menu bar, then connects each action
// to its handler; what the menus show follows the order of the addMenu and addAction calls.
void frmMain::CreateMenus() {
    // Adds one action to the menu and gives it an object name it can be looked up by; the shortcut
    // is set only when one is passed, so the default empty sequence leaves the action without a
    // key.
    auto action = [](QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& shortcut = {}) {
        QAction* entry = menu->addAction(caption);
        entry->setObjectName(name);
        if (!shortcut.isEmpty()) entry->setShortcut(shortcut);
        return entry;
    };
    QMenu* mnuFile = menuBar()->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    QAction* mnuNew = action(mnuFile, "mnuNew", "&New", QKeySequence("Ctrl+N"));
    QAction* mnuOpen = action(mnuFile, "mnuOpen", "&Open", QKeySequence("Ctrl+O"));
    QAction* mnuSave = action(mnuFile, "mnuSave", "&Save", QKeySequence("Ctrl+S"));
    QAction* mnuSaveAs = action(mnuFile, "mnuSaveAs", "Save &As...");
    QAction* mnuExport = action(mnuFile, "mnuExport", "&Export as .vlx...");
    // The same for editors on Linux: UTF-8 with LF line ends.
    QAction* mnuExportUtf8 = action(mnuFile, "mnuExportUtf8", "Export as .vlx in &UTF-8...");
    QAction* mnuImport = action(mnuFile, "mnuImport", "&Import Options...", QKeySequence("Ctrl+I"));
    // The named separator divides the file commands from the recent-file entries and Exit, which
    // are added after it.
    QAction* mnuLine2 = mnuFile->addSeparator();
    mnuLine2->setObjectName("mnuLine2");
    // Made after the separator and before Exit is added; a click on recent entry i runs
    // mnuRecentFile_Click(i) through RunCommand, with i copied into the inner lambda.
    recentFiles = new RecentFileEntries(
        mnuFile, [this](int i) { RunCommand([this, i] { mnuRecentFile_Click(i); }); });
    QAction* mnuExit = action(mnuFile, "mnuExit", "E&xit", QKeySequence("Ctrl+Q"));

    // The Edit menu, Undo and Redo go into fields rather than locals, so code outside this method
    // can reach them once the menus are built.
    mnuEdit = menuBar()->addMenu("&Edit");
    mnuEdit->setObjectName("mnuEdit");
    mnuUndo = action(mnuEdit, "mnuUndo", "&Undo", QKeySequence::Undo);
    mnuRedo = action(mnuEdit, "mnuRedo", "&Redo");
    // Redo answers both Ctrl+Shift+Z and Ctrl+Y; the first in the list is the one the menu shows
    // beside the caption.
    mnuRedo->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    mnuEdit->addSeparator();
    QAction* mnuCut = action(mnuEdit, "mnuCut", "Cu&t", QKeySequence::Cut);
    QAction* mnuCopy = action(mnuEdit, "mnuCopy", "&Copy", QKeySequence::Copy);
    QAction* mnuPaste = action(mnuEdit, "mnuPaste", "&Paste", QKeySequence::Paste);
    // Only the toolbar runs Delete: the Del key deletes text the ordinary way.
    QAction* mnuDelete = action(mnuEdit, "mnuDelete", "&Delete");
    // Hidden, it takes no room in the menu, but it stays an action whose handler is connected
    // below.
    mnuDelete->setVisible(false);
    QAction* mnuSelectAll = action(mnuEdit, "mnuSelectAll", "Select &All", QKeySequence::SelectAll);
    mnuEdit->addSeparator();
    QAction* mnuFind = action(mnuEdit, "mnuFind", "F&ind Item...", QKeySequence::Find);
    mnuEdit->addSeparator();
    QAction* mnuFindParents = action(mnuEdit, "mnuFindParents", "&Find Parents");
    QAction* mnuOrphans = action(mnuEdit, "mnuOrphans", "&Search for Orphans");

    QMenu* mnuOptions = menuBar()->addMenu("&Options");
    mnuOptions->setObjectName("mnuOptions");
    QAction* mnuSettings = action(mnuOptions, "mnuSettings", "&Settings...");
    QAction* mnuAbout = action(mnuOptions, "mnuAbout", "&About...");

    // Commands are wired through GuardedConnect, and the clipboard ones below through
    // GuardedInputConnect; the order of these connections does not change the menus.
    GuardedConnect(mnuNew, &QAction::triggered, this, &frmMain::mnuNew_Click);
    GuardedConnect(mnuOpen, &QAction::triggered, this, &frmMain::mnuOpen_Click);
    GuardedConnect(mnuSave, &QAction::triggered, this, &frmMain::mnuSave_Click);
    GuardedConnect(mnuSaveAs, &QAction::triggered, this, &frmMain::mnuSaveAs_Click);
    GuardedConnect(mnuExport, &QAction::triggered, this, &frmMain::mnuExport_Click);
    GuardedConnect(mnuExportUtf8, &QAction::triggered, this, &frmMain::mnuExportUtf8_Click);
    // Exit is not guarded: it calls the window's close, so quitting takes the same path as closing
    // the window from its frame.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    GuardedConnect(mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);
    // The clipboard commands act on what is being typed: it stays open for them.
    GuardedInputConnect(mnuCut, &QAction::triggered, this, &frmMain::mnuCut_Click);
    GuardedInputConnect(mnuCopy, &QAction::triggered, this, &frmMain::mnuCopy_Click);
    GuardedInputConnect(mnuPaste, &QAction::triggered, this, &frmMain::mnuPaste_Click);
    GuardedInputConnect(mnuDelete, &QAction::triggered, this, &frmMain::mnuDelete_Click);
    GuardedInputConnect(mnuSelectAll, &QAction::triggered, this, &frmMain::mnuSelectAll_Click);
    GuardedConnect(mnuSettings, &QAction::triggered, this, &frmMain::mnuSettings_Click);
    GuardedConnect(mnuImport, &QAction::triggered, this, &frmMain::mnuImport_Click);
    GuardedConnect(mnuUndo, &QAction::triggered, this, &frmMain::mnuUndo_Click);
    GuardedConnect(mnuRedo, &QAction::triggered, this, &frmMain::mnuRedo_Click);
    GuardedConnect(mnuFind, &QAction::triggered, this, &frmMain::mnuFind_Click);
    GuardedConnect(mnuFindParents, &QAction::triggered, this, &frmMain::mnuFindParents_Click);
    GuardedConnect(mnuOrphans, &QAction::triggered, this, &frmMain::mnuOrphans_Click);
}
