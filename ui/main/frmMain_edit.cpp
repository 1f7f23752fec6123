// The Edit menu's clipboard commands (ClipboardCommands) with the bitmap pane's
// whole pictures, and the toolbar across the top of the window.

#include <QAction>
#include <QToolBar>

#include "BitmapPane.h"
#include "ClipboardCommands.h"
#include "CommandGuard.h"
#include "ToolbarIcons.h"
#include "frmMain.h"

namespace {
// On the bitmap pane, Copy and Paste take whole pictures, and the other
// commands do nothing.
bool BitmapPictures(QWidget* focused, ClipboardCommand command) {
    for (QWidget* widget = focused; widget; widget = widget->parentWidget()) {
        if (auto* pane = qobject_cast<BitmapPane*>(widget)) {
            if (command == ClipboardCommand::Copy) pane->CopyPicture();
            if (command == ClipboardCommand::Paste) pane->PastePicture();
            return true;
        }
    }
    return false;
}
}  // namespace

void frmMain::mnuCut_Click() {
    RunClipboardCommand(ClipboardCommand::Cut, BitmapPictures);
}

void frmMain::mnuCopy_Click() {
    RunClipboardCommand(ClipboardCommand::Copy, BitmapPictures);
}

void frmMain::mnuPaste_Click() {
    RunClipboardCommand(ClipboardCommand::Paste, BitmapPictures);
}

void frmMain::mnuDelete_Click() {
    RunClipboardCommand(ClipboardCommand::Delete, BitmapPictures);
}

void frmMain::mnuSelectAll_Click() {
    RunClipboardCommand(ClipboardCommand::SelectAll, BitmapPictures);
}

void frmMain::CreateToolbar() {
    tbrMain = addToolBar("Toolbar");
    tbrMain->setObjectName("tbrMain");
    tbrMain->setMovable(false);
    tbrMain->setIconSize(QSize(16, 16));
    for (const ToolbarButton& button : ToolbarButtons()) {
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
