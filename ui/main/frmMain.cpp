// The main window's construction and its document commands: start-up, New,
// Open, Save, Save As, the recent files, the target application and closing.

#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <utility>

#include "Accessibility.h"
#include "CommandGuard.h"
#include "FileDialogs.h"
#include "Globals.h"
#include "ItemStore.h"
#include "Messages.h"
#include "PlatformHooks.h"
#include "QtPlatformHooks.h"
#include "RecoveryKeeper.h"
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

namespace {
constexpr const char* kUntitled = "Untitled.pdb";

// The display name of a target application row; "unknown" for a file whose type
// and creator match no row.
QString TargetAppCaption(int16_t row);
}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(kAppTitle);
    EnsureAccessibility();
    CreateMenus();
    CreateToolbar();
    CreateControls();
    setAcceptDrops(true);
    recovery = new RecoveryKeeper(this);
    gRecentFiles->AttachMenu(this);
    gDatabase->SetDirtyObserver([this](bool dirty) { setWindowModified(dirty); });
    ConnectSession();
}

frmMain::~frmMain() {
    // The globals outlive the window: nothing of theirs may point at it.
    SetTypingCommitter(nullptr);
    if (gRecentFiles.exists()) gRecentFiles->AttachMenu(nullptr);
    if (gDatabase.exists()) gDatabase->SetDirtyObserver(nullptr);
}

void frmMain::Form_Load() {
    // The window opens 9600 x 6750 twips, frame included, at a first start, and
    // as the user left it afterwards.
    SetInitialSize();
    nFormWidth = 9600;
    nFormHeight = 6750;
    RestoreWindowGeometry();
    long long font = RoundHalfEven(LeadingNumber(gSettings->GetSetting("nFont")));
    // A hand-edited number that names no sample falls back to the first one.
    nSelectedFont = static_cast<int16_t>(font >= 0 && font < 5 ? font : 0);
    HighlightFontLabel(nSelectedFont);
    grdVellixItems->SetMaxRows(0);
    UpdateStatusBar("", 0, 0, 0);
    gDatabase->screenDisplayFlag = true;
    if (auto* hooks = dynamic_cast<QtPlatformHooks*>(&Platform())) hooks->progressBar = prgOne;
    if (!gDatabase->GetFileName().empty()) {
        if (OpenDatabase()) return;
        // The named file could not be opened: the window shows a new database
        // rather than nothing.
        gDatabase->SetFileName("");
    }
    gDatabase->TargetApp = 0;
    if (AddNewDatabase()) OfferRecovery("");
}

void frmMain::ShowProgressInPlaceOfStatus(bool show) {
    if (show) {
        for (QLabel* panel : statusPanel) panel->hide();
        statusBar()->addWidget(prgOne, 1);
        prgOne->setValue(0);
        prgOne->show();
    } else {
        statusBar()->removeWidget(prgOne);
        prgOne->hide();
        for (QLabel* panel : statusPanel) panel->show();
    }
    statusBar()->repaint();
}

bool frmMain::RunFileOperation(const std::function<bool()>& operation) {
    ShowProgressInPlaceOfStatus(true);
    fileOperationBusy = true;
    // However the operation ends, the window comes back, and a close asked for
    // while the file was busy runs then, with its save question.
    struct End {
        frmMain& window;
        ~End() {
            window.fileOperationBusy = false;
            window.ShowProgressInPlaceOfStatus(false);
            if (std::exchange(window.closeRequested, false)) {
                QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
            }
        }
    } end{*this};
    return operation();
}

bool frmMain::OpenDatabase() {
    if (!RunFileOperation([] { return gDatabase->OpenDatabase(true, &DiskWatch::MayOpen); })) {
        return false;
    }
    gRecentFiles->PushRecentFile(gDatabase->GetFileName());
    RefreshDisplayFromDatabaseObject();
    OfferRecovery(gDatabase->GetFileName());
    return true;
}

void frmMain::SetCaptionFromFileName(const std::string& fileName) {
    std::string part = fileName.empty() ? std::string(kUntitled) : GetFileNamePart(fileName);
    setWindowTitle(QString(kAppTitle) + " - " + FromPath(part) + "[*]");
    setWindowModified(gDatabase->IsDirty());
}

namespace {
QString TargetAppCaption(int16_t row) {
    return row >= 0 && row < kTargetAppCount ? FromAnsi(TargetAppNames[row]) : QString("unknown");
}
}  // namespace

void frmMain::RefreshHeaderBoxes() {
    // Showing the database again is not an edit.
    QSignalBlocker titleBlocker(txtVellixName);
    QSignalBlocker palmNameBlocker(txtInternalInfoName);
    // A box that shows the value already keeps its caret.
    const QString title = FromAnsi(TrimSpaces(InfoItems[0]->Name));
    if (txtVellixName->text() != title) txtVellixName->setText(title);
    const QString palmNameText = FromAnsi(gDatabase->InfoPalmName);
    if (txtInternalInfoName->text() != palmNameText) txtInternalInfoName->setText(palmNameText);
    lblAppType->setText(TargetAppCaption(gDatabase->TargetApp));
}

void frmMain::RefreshDisplayFromDatabaseObject() {
    stockPane->ShowFirstTab();
    gRecentFiles->PushRecentFile(gDatabase->GetFileName());
    SetCaptionFromFileName(gDatabase->GetFileName());
    // Another database: nothing of the previous one can be undone into it. A
    // database read from a file is what the file holds; one built from a .vlx
    // file is not saved yet.
    session.Clear(!gDatabase->IsDirty());
    diskWatch.Note(gDatabase->GetFileName());
    RefreshHeaderBoxes();
    navigator->ClearBackList();
    FillItemGrid();
    gDatabase->nCurrentItem = -1;
    int32_t first = 1;
    GoToItemRow(first);
    UpdateChangedState();
}

void frmMain::ImportVellixFormat(std::string& filePath, bool NewDB) {
    // The imported database replaces the open one: its changes are offered for
    // saving first, as every other way of replacing it does.
    if (NewDB && QuerySaveChanges()) return;
    if (RunFileOperation([&] { return gDatabase->ImportVellixFormat(filePath, NewDB); })) {
        RefreshDisplayFromDatabaseObject();
    }
}

bool frmMain::AddNewDatabase() {
    if (!gDatabase->AddNewDatabase()) return false;
    RefreshDisplayFromDatabaseObject();
    return true;
}

bool frmMain::SaveDatabaseFile() {
    if (TrimSpaces(ToAnsi(txtVellixName->text())).empty()) {
        ReportMessage("No Name specified for this database.");
        return false;
    }
    if (RoundHalfEven(LeadingNumber(gSettings->GetSetting("Unlinked Items Warning"))) == 1 &&
        !CommandLineMode && !OrphanCheckAllowsSave()) {
        return false;
    }
    if (gDatabase->GetFileName().empty()) {
        std::string chosen =
            SaveFileDialog("Select Windows Filename for Palm Database:", "", "", 0);
        if (chosen.empty()) return false;
        if (chosen.size() < 4 || !EqualsNoCase(chosen.substr(chosen.size() - 4), ".pdb")) {
            chosen += ".pdb";
            // The dialog asked about the name as typed; the file written is this one.
            if (FileExists(chosen) &&
                Platform().ShowMessage(
                    GetFileNamePart(chosen) + " already exists.\rDo you want to replace it?",
                    kAppTitle, MessageButtons::YesNo) != MessageAnswer::Yes) {
                return false;
            }
        }
        gDatabase->SetFileName(chosen);
    }
    if (std::optional<bool> saved = SaveOverChangedFile()) return *saved;
    SetCaptionFromFileName(gDatabase->GetFileName());
    bool saved = RunFileOperation([] { return gDatabase->SaveDatabase(true); });
    if (saved) {
        gRecentFiles->PushRecentFile(gDatabase->GetFileName());
        diskWatch.Note(gDatabase->GetFileName());
        session.MarkSaved();
    }
    return saved;
}

bool frmMain::QuerySaveChanges() {
    SaveChanges();
    if (!gDatabase->IsDirty()) return false;
    std::string name = gDatabase->GetFileName();
    MessageAnswer answer =
        Platform().ShowMessage("Do you want to save your changes to\r" +
                                   (name.empty() ? std::string(kUntitled) : name) + "?",
                               kAppTitle, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel) return true;
    // A save that stopped (no title, no file name chosen, a failed write) keeps the
    // changes only in memory: going on would lose them.
    if (answer == MessageAnswer::Yes) return !SaveDatabaseFile();
    return false;
}

void frmMain::mnuNew_Click() {
    if (QuerySaveChanges()) return;
    int16_t previous = gDatabase->TargetApp;
    gDatabase->TargetApp = -1;
    // Closing the dialog without a choice cancels New: the open database stays.
    if (!AddNewDatabase()) gDatabase->TargetApp = previous;
}

void frmMain::mnuOpen_Click() {
    if (QuerySaveChanges()) return;
    std::string remembered = gDatabase->GetFileName();
    gDatabase->SetFileName("");
    OpenDatabase();
    if (gDatabase->GetFileName().empty()) gDatabase->SetFileName(remembered);
}

void frmMain::mnuSave_Click() {
    SaveChanges();
    SaveDatabaseFile();
}

void frmMain::mnuSaveAs_Click() {
    SaveChanges();
    std::string remembered = gDatabase->GetFileName();
    gDatabase->SetFileName("");
    SaveDatabaseFile();
    if (gDatabase->GetFileName().empty()) gDatabase->SetFileName(remembered);
}

void frmMain::mnuExport_Click() {
    ExportVellix(ExportTextForm::Windows1252CrLf);
}

void frmMain::mnuExportUtf8_Click() {
    ExportVellix(ExportTextForm::Utf8Lf);
}

void frmMain::ExportVellix(ExportTextForm form) {
    SaveChanges();
    const std::string dir = SaveFileDialog(
        "Export as .vlx into a new folder:", SafeFileBase(gDatabase->InfoPalmName), "", -1);
    if (dir.empty()) return;
    // A failure is reported by the command guard, naming the files already written.
    ReportMessage(ExportSummary(dir, ExportVellixFolder(dir, false, form)));
}

void frmMain::mnuRecentFile_Click(int index) {
    if (QuerySaveChanges()) return;
    std::string remembered = gDatabase->GetFileName();
    gDatabase->SetFileName(gRecentFiles->GetRecentFile(index));
    if (OpenDatabase()) {
        gRecentFiles->PushRecentFile(gDatabase->GetFileName());
    } else {
        // The window still shows the previous database: it keeps its own name,
        // so a later Save cannot write it under the failed entry's name.
        gDatabase->SetFileName(remembered);
        gRecentFiles->RemoveRecentFile(index);
    }
}

void frmMain::mnuSettings_Click() {
    // A display setting that changed shows the current item anew.
    if (!frmOptions::EditSettings(this)) return;
    ChangeCurrentItem(gDatabase->nCurrentItem + 1);
    ResizeMe();
}

void frmMain::RestoreWindowGeometry() {
    const std::string saved = gSettings->GetWindowGeometry();
    if (saved.empty()) return;
    // Qt puts a window that would lie off every screen back on one.
    restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(saved)));
}

void frmMain::SaveWindowGeometry() {
    // Written with the settings, by the one object that writes their file.
    gSettings->SetWindowGeometry(saveGeometry().toBase64().toStdString());
}

void frmMain::mnuAbout_Click() {
    frmSplash::ShowAbout(this);
}

void frmMain::cmdChangeApp_Click() {
    gDialogResult.number = gDatabase->TargetApp;
    gDialogResult.text = ToAnsi(txtVellixName->text());
    Platform().ShowTargetAppDialog();
    if (gDialogResult.number < 0 || gDialogResult.number >= kTargetAppCount) return;
    // The row is written into the file's header: choosing another one is an edit.
    const auto chosen = static_cast<int16_t>(gDialogResult.number);
    if (chosen != gDatabase->TargetApp) {
        session.Record([&](EditStep& step) { step.SetTargetApp(*gDatabase, chosen); });
    }
    txtVellixName->setText(FromAnsi(gDialogResult.text));
    txtVellixName->setCursorPosition(txtVellixName->text().size());
    lblAppType->setText(TargetAppCaption(gDatabase->TargetApp));
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (CommandLineMode) {
        event->accept();
        return;
    }
    if (fileOperationBusy) {
        // Asking to save in the middle of a read or write would act on half a
        // database; the close is taken up once the file is done.
        closeRequested = true;
        event->ignore();
        return;
    }
    bool keepOpen = true;
    RunCommand([&] {
        SaveWindowGeometry();
        gSettings->Save();
        keepOpen = QuerySaveChanges();
    });
    if (keepOpen) {
        event->ignore();
        return;
    }
    // A normal exit: whatever was not saved was given up on purpose.
    recovery->Discard();
    event->accept();
}

namespace {
// The one local .pdb file that a drag carries, or "".
QString DroppedDatabase(const QMimeData* data) {
    if (!data->hasUrls() || data->urls().size() != 1) return {};
    QString path = data->urls().first().toLocalFile();
    return path.endsWith(".pdb", Qt::CaseInsensitive) ? path : QString();
}
}  // namespace

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedDatabase(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
    QString path = DroppedDatabase(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    RunCommand([this, path] { OpenDroppedFile(path); });
}

void frmMain::OpenDroppedFile(const QString& path) {
    if (QuerySaveChanges()) return;
    std::string remembered = gDatabase->GetFileName();
    gDatabase->SetFileName(ToPath(path));
    // A refused file leaves the window on the previous database and its name.
    if (!OpenDatabase()) gDatabase->SetFileName(remembered);
}
