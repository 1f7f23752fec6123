// The main window's construction, start-up and closing, the target application,
// and the document commands handed to DocumentCommands.

#include "frmMain.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>

#include "Accessibility.h"
#include "CommandGuard.h"
#include "Globals.h"
#include "ItemCommands.h"
#include "ItemNavigator.h"
#include "ItemPanes.h"
#include "ItemStore.h"
#include "MainControls.h"
#include "PlatformHooks.h"
#include "QtPlatformHooks.h"
#include "RecentFileEntries.h"
#include "SpreadGrid.h"
#include "StockPane.h"
#include "StringRoutines.h"
#include "TargetApps.h"
#include "TextCodec.h"
#include "VlxExport.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "frmOptions.h"
#include "frmSplash.h"

// The menus and toolbar come first, then the controls, then the navigator, which takes the grid,
// Back and find box. The command objects are made last, after the controls they drive exist.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(kAppTitle);
    EnsureAccessibility();
    CreateMenus();
    CreateToolbar();
    ui = std::make_unique<MainControls>(*this, session);
    navigator = new ItemNavigator(ui->grdVellixItems, ui->cmdBack, ui->txtFind, this);
    // Entering a row goes through grdVellixItems_LeaveRow with 0 as its first argument. A missed
    // search shows its message as the status caption, with no numbers.
    navigator->onRowEntered = [this](int32_t row) { grdVellixItems_LeaveRow(0, row); };
    navigator->onFindMissed = [this](const QString& message) { UpdateStatusBar(message, 0, 0, 0); };
    ConnectControls();
    setAcceptDrops(true);
    documents =
        std::make_unique<DocumentCommands>(*this, static_cast<DocumentView&>(*this), session);
    items = std::make_unique<ItemCommands>(this, session, *navigator, [this] { SaveChanges(); });
    gRecentFiles->AttachMenu(recentFiles);
    // The window's modified state follows the database's dirty flag.
    gDatabase->SetDirtyObserver([this](bool dirty) { setWindowModified(dirty); });
    ConnectSession();
}

frmMain::~frmMain() {
    // The globals outlive the window: nothing of theirs may point at it.
    if (gRecentFiles.exists()) gRecentFiles->AttachMenu(nullptr);
    if (gDatabase.exists()) gDatabase->SetDirtyObserver(nullptr);
}

void frmMain::Form_Load() {
    // The window opens 9600 x 6750 twips, frame included, at a first start, and
    // as the user left it afterwards.
    nFormWidth = 9600;
    nFormHeight = 6750;
    PlaceWindow();
    // The stored font number is read from its leading digits and rounded half to even. For
    // example, "2.5" gives 2, and "7" lies outside 0..4 and so gives 0.
    long long font = RoundHalfEven(LeadingNumber(gSettings->GetSetting("nFont")));
    // A hand-edited number that names no sample falls back to the first one.
    nSelectedFont = static_cast<int16_t>(font >= 0 && font < 5 ? font : 0);
    HighlightFontLabel(nSelectedFont);
    ui->grdVellixItems->SetMaxRows(0);
    UpdateStatusBar("", 0, 0, 0);
    gDatabase->screenDisplayFlag = true;
    // Only the Qt hooks get the progress bar. Other hooks fail the dynamic_cast and are left as
    // they are.
    if (auto* hooks = dynamic_cast<QtPlatformHooks*>(&Platform())) hooks->progressBar = ui->prgOne;
    // Opening comes last, once the font, grid, status bar and progress bar are ready.
    documents->OpenAtStart();
}

void frmMain::ShowFileProgress(bool show) {
    ui->ShowProgressBar(show);
}

bool frmMain::OpenDatabase() {
    return documents->OpenDatabase();
}

void frmMain::ShowDatabase() {
    ui->panes->Stock()->ShowFirstTab();
    ui->ShowHeader(InfoItems[0]->Name, gDatabase->InfoPalmName, gDatabase->TargetApp);
    navigator->ClearBackList();
    FillItemGrid();
    // The current item is reset to -1 before row 1 is entered.
    gDatabase->nCurrentItem = -1;
    int32_t first = 1;
    GoToItemRow(first);
    edits.UpdateChangedState();
}

std::string frmMain::TitleBoxText() const {
    return ToAnsi(ui->txtVellixName->text());
}

// ---- The document commands: the collaborator's

void frmMain::RefreshDisplayFromDatabaseObject() {
    documents->ShowNewDatabase();
}
void frmMain::ImportVellixFormat(std::string& filePath, bool NewDB) {
    documents->ImportVellixFormat(filePath, NewDB);
}
bool frmMain::AddNewDatabase() {
    return documents->AddNewDatabase();
}
bool frmMain::SaveDatabaseFile() {
    return documents->SaveDatabaseFile();
}
bool frmMain::QuerySaveChanges() {
    return documents->QuerySaveChanges();
}
void frmMain::mnuNew_Click() {
    documents->New();
}
void frmMain::mnuOpen_Click() {
    documents->Open();
}
void frmMain::mnuSave_Click() {
    documents->Save();
}
void frmMain::mnuSaveAs_Click() {
    documents->SaveAs();
}
void frmMain::mnuExport_Click() {
    documents->Export(ExportTextForm::Windows1252CrLf);
}
void frmMain::mnuExportUtf8_Click() {
    documents->Export(ExportTextForm::Utf8Lf);
}
void frmMain::mnuRecentFile_Click(int index) {
    documents->OpenRecentFile(index);
}
void frmMain::OpenDroppedFile(const QString& path) {
    documents->OpenDroppedFile(path);
}

void frmMain::mnuSettings_Click() {
    // A display setting that changed shows the current item anew.
    if (!frmOptions::EditSettings(this)) return;
    // The current item is shown again, with nCurrentItem + 1 passed, and the window is laid out
    // again.
    ChangeCurrentItem(gDatabase->nCurrentItem + 1);
    ResizeMe();
}

void frmMain::mnuAbout_Click() {
    frmSplash::ShowAbout(this);
}

void frmMain::cmdChangeApp_Click() {
    // gDialogResult carries the current application and title into the dialog and the chosen ones
    // back.
    gDialogResult.number = gDatabase->TargetApp;
    gDialogResult.text = ToAnsi(ui->txtVellixName->text());
    Platform().ShowTargetAppDialog();
    // A number outside the table's rows leaves the header, the title box and the label untouched.
    if (gDialogResult.number < 0 || gDialogResult.number >= kTargetAppCount) return;
    // The row is written into the file's header: choosing another one is an edit.
    const auto chosen = static_cast<int16_t>(gDialogResult.number);
    if (chosen != gDatabase->TargetApp) {
        // The change is recorded as an undoable step only when the chosen row differs from the
        // current one.
        session.Record([&](EditStep& step) { step.SetTargetApp(*gDatabase, chosen); });
    }
    // The title box takes the dialog's text, with the caret placed at its end.
    ui->txtVellixName->setText(FromAnsi(gDialogResult.text));
    ui->txtVellixName->setCursorPosition(ui->txtVellixName->text().size());
    ui->ShowTargetApp(gDatabase->TargetApp);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The lambda saves the window geometry, base64-encoded, and then saves the settings file.
    const bool mayClose = documents->MayClose([this] {
        // The window's place is written with the settings, by the one object
        // that writes their file.
        gSettings->SetWindowGeometry(saveGeometry().toBase64().toStdString());
        gSettings->Save();
    });
    if (mayClose) {
        event->accept();
    } else {
        // Ignoring the event keeps the window open.
        event->ignore();
    }
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted only when its data names a database that DroppedDatabase finds.
    if (!DocumentCommands::DroppedDatabase(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void frmMain::dropEvent(QDropEvent* event) {
    QString path = DocumentCommands::DroppedDatabase(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // The file is opened through RunCommand, after the drop has been accepted.
    RunCommand([this, path] { OpenDroppedFile(path); });
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Reacts only when the window gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        documents->WindowActivated();
    }
}
