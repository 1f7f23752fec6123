// The Edit menu's clipboard commands, which act on whatever control has the
// keyboard focus, and the toolbar across the top of the window.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

#include "BitmapPane.h"
#include "CommandGuard.h"
#include "SpreadGrid.h"
#include "TextBoxes.h"
#include "ToolbarIcons.h"
#include "frmMain.h"

namespace {
enum class ClipboardCommand { Cut, Copy, Paste, Delete, SelectAll };

// The table pane's grid has a clipboard of its own, which works on blocks of
// cells; every other control works on its selected text. A control without
// either (a button, a list) makes the command do nothing.
void RunClipboardCommand(ClipboardCommand command) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return;
    // On the bitmap pane, Copy and Paste take whole pictures.
    for (QWidget* widget = focused; widget; widget = widget->parentWidget()) {
        if (auto* pane = qobject_cast<BitmapPane*>(widget)) {
            if (command == ClipboardCommand::Copy) pane->CopyPicture();
            if (command == ClipboardCommand::Paste) pane->PastePicture();
            return;
        }
    }
    if (auto* grid = qobject_cast<SpreadGrid*>(focused)) {
        if (command == ClipboardCommand::SelectAll) {
            grid->selectAll();
            return;
        }
        // Delete has no case of its own for the grid.
        if (focused->objectName() != "grdTable" || command == ClipboardCommand::Delete) return;
        grid->Action(command == ClipboardCommand::Copy  ? SpreadGrid::ActionClipboardCopy
                     : command == ClipboardCommand::Cut ? SpreadGrid::ActionClipboardCut
                                                        : SpreadGrid::ActionClipboardPaste);
        return;
    }
    if (auto* box = qobject_cast<QLineEdit*>(focused)) {
        switch (command) {
            case ClipboardCommand::Cut:
                if (box->isReadOnly()) return;
                QGuiApplication::clipboard()->setText(box->selectedText());
                box->insert(QString());  // replaces the selection, if any
                break;
            case ClipboardCommand::Copy:
                QGuiApplication::clipboard()->setText(box->selectedText());
                break;
            case ClipboardCommand::Paste:
                // Through the box's validator and length limit, as typing is.
                if (!box->isReadOnly()) box->insert(QGuiApplication::clipboard()->text());
                break;
            case ClipboardCommand::Delete:
                if (!box->isReadOnly()) box->insert(QString());
                break;
            case ClipboardCommand::SelectAll:
                box->selectAll();
                break;
        }
        return;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
        QTextCursor cursor = text->textCursor();
        switch (command) {
            case ClipboardCommand::Cut:
                if (text->isReadOnly()) return;
                QGuiApplication::clipboard()->setText(RawSelectedText(text));
                cursor.removeSelectedText();
                text->setTextCursor(cursor);
                break;
            case ClipboardCommand::Copy:
                QGuiApplication::clipboard()->setText(RawSelectedText(text));
                break;
            case ClipboardCommand::Paste:
                // Through the box's own paste, which filters what may not be stored.
                if (!text->isReadOnly()) text->paste();
                break;
            case ClipboardCommand::Delete:
                if (text->isReadOnly()) return;
                cursor.removeSelectedText();
                text->setTextCursor(cursor);
                break;
            case ClipboardCommand::SelectAll:
                text->selectAll();
                break;
        }
    }
}
}  // namespace

void frmMain::mnuCut_Click() {
    RunClipboardCommand(ClipboardCommand::Cut);
}

void frmMain::mnuCopy_Click() {
    RunClipboardCommand(ClipboardCommand::Copy);
}

void frmMain::mnuPaste_Click() {
    RunClipboardCommand(ClipboardCommand::Paste);
}

void frmMain::mnuDelete_Click() {
    RunClipboardCommand(ClipboardCommand::Delete);
}

void frmMain::mnuSelectAll_Click() {
    RunClipboardCommand(ClipboardCommand::SelectAll);
}

void frmMain::CreateToolbar() {
    tbrMain = addToolBar("Toolbar");
    tbrMain->setObjectName("tbrMain");
    tbrMain->setMovable(false);
    tbrMain->setIconSize(QSize(16, 16));
    struct Button {
        const char* tag;
        const char* tooltip;
    };
    // Empty tags are the gaps between groups.
    static const Button kButtons[] = {
        {"New", "New Database"},
        {"Open", "Open Database"},
        {"Save", "Save Database"},
        {"", ""},
        {"Cut", "Cut"},
        {"Copy", "Copy"},
        {"Paste", "Paste"},
        {"Delete", "Delete"},
        {"", ""},
        {"Parents", "Find Selected Item Parents"},
        {"Orphan", "Find orphan (unlinked) items in this database"},
    };
    for (const Button& button : kButtons) {
        if (*button.tag == '\0') {
            tbrMain->addSeparator();
            continue;
        }
        const QString tag = button.tag;
        QAction* action = tbrMain->addAction(ToolbarIcon(tag), button.tooltip);
        action->setObjectName("tbr" + tag);
        action->setData(tag);
        action->setToolTip(button.tooltip);
        // Clicks on the toolbar do not take the focus from the control the
        // clipboard commands act on.
        if (QWidget* widget = tbrMain->widgetForAction(action)) widget->setFocusPolicy(Qt::NoFocus);
        // The clipboard buttons act on what is being typed: it stays open for them.
        const bool clipboard = tag == "Cut" || tag == "Copy" || tag == "Paste" || tag == "Delete";
        connect(action, &QAction::triggered, this, [this, tag, clipboard] {
            const auto run = [this, tag] { tbrMain_ButtonClick(tag); };
            clipboard ? RunInputHandler(run) : RunCommand(run);
        });
    }
}

void frmMain::tbrMain_ButtonClick(const QString& tag) {
    if (tag == "Open") {
        mnuOpen_Click();
    } else if (tag == "Save") {
        mnuSave_Click();
    } else if (tag == "New") {
        mnuNew_Click();
    } else if (tag == "Cut") {
        mnuCut_Click();
    } else if (tag == "Copy") {
        mnuCopy_Click();
    } else if (tag == "Paste") {
        mnuPaste_Click();
    } else if (tag == "Delete") {
        mnuDelete_Click();
    } else if (tag == "Parents") {
        mnuFindParents_Click();
    } else if (tag == "Orphan") {
        mnuOrphans_Click();
    }
}
