// The item structure commands, ItemCommands's, and the import dialog's choice
// routed to the command that carries it out.

#include "CommandGuard.h"
#include "ItemCommands.h"
#include "frmImport.h"
#include "frmMain.h"

// These item commands hold no logic of their own: each forwards to items, passing back what it
// returns.
void frmMain::cmdAddList_Click() {
    AddNewItem();
}
void frmMain::AddNewItem() {
    items->AddNewItem();
}
// Ownership of infoItem moves to items along with the other arguments, and the value items returns
// is passed back unchanged.
int32_t frmMain::AppendInfoItem(const std::string& strName, std::unique_ptr<clsVellixItem> infoItem,
                                bool lSlideItems, int32_t selfIndex) {
    return items->AppendInfoItem(strName, std::move(infoItem), lSlideItems, selfIndex);
}
void frmMain::cmdDeleteInfoItem_Click() {
    DeleteCurrentItem();
}
void frmMain::DeleteCurrentItem() {
    items->DeleteCurrentItem();
}
void frmMain::SwapItems(int32_t a, int32_t b) {
    items->SwapItems(a, b);
}
void frmMain::cmdUp_Click() {
    items->MoveUp();
}
void frmMain::cmdDn_Click() {
    items->MoveDown();
}
void frmMain::AppendRawText(std::string& filePath) {
    items->AppendRawText(filePath);
}
void frmMain::mnuFindParents_Click() {
    items->ShowParents();
}
void frmMain::mnuOrphans_Click() {
    items->ShowOrphans();
}
bool frmMain::OrphanCheckAllowsSave() {
    return items->OrphanCheckAllowsSave();
}

// The button stores the pane's edits with SaveChanges before the dialog opens; the menu command
// goes to the dialog without that step.
void frmMain::cmdImport_Click() {
    SaveChanges();
    mnuImport_Click();
}

void frmMain::mnuImport_Click() {
    std::optional<ImportChoice> choice = frmImport::Ask(this);
    // An empty choice imports nothing.
    if (!choice) return;
    // path stays empty: both file imports below receive it as it is.
    std::string path;
    switch (choice->action) {
        case ImportChoice::Action::Item:
            items->ImportItem(choice->kind, choice->name);
            break;
        case ImportChoice::Action::RawTextList:
            AppendRawText(path);
            break;
        case ImportChoice::Action::DatabaseImage:
            ImportVellixFormat(path, true);
            break;
    }
}
