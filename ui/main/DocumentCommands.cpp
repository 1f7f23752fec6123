// The database as a document: reading, writing, replacing and closing it.

#include "DocumentCommands.h"

#include <QApplication>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <utility>

#include "CommandGuard.h"
#include "EditSession.h"
#include "FileDialogs.h"
#include "Globals.h"
#include "ItemStore.h"
#include "Messages.h"
#include "PlatformHooks.h"
#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "StringRoutines.h"
#include "TextCodec.h"
#include "clsDatabase.h"
#include "clsRecentFile.h"
#include "clsSettings.h"

namespace {
constexpr const char* kUntitled = "Untitled.pdb";
}  // namespace

DocumentCommands::DocumentCommands(QWidget& window, DocumentView& view, EditSession& session)
    : window(window), view(view), session(session), recovery(new RecoveryKeeper(&window)) {}

DocumentCommands::~DocumentCommands() = default;

void DocumentCommands::OpenAtStart() {
    if (!gDatabase->GetFileName().empty()) {
        if (OpenDatabase()) return;
        // The named file could not be opened: the window shows a new database
        // rather than nothing.
        gDatabase->SetFileName("");
    }
    gDatabase->TargetApp = 0;
    if (AddNewDatabase()) OfferRecovery("");
}

bool DocumentCommands::RunFileOperation(const std::function<bool()>& operation) {
    view.ShowFileProgress(true);
    fileOperationBusy = true;
    // However the operation ends, the window comes back, and a close asked for
    // while the file was busy runs then, with its save question.
    struct End {
        DocumentCommands& commands;
        ~End() {
            commands.fileOperationBusy = false;
            commands.view.ShowFileProgress(false);
            if (std::exchange(commands.closeRequested, false)) {
                QMetaObject::invokeMethod(&commands.window, &QWidget::close, Qt::QueuedConnection);
            }
        }
    } end{*this};
    return operation();
}

bool DocumentCommands::OpenDatabase() {
    if (!RunFileOperation([] { return gDatabase->OpenDatabase(true, &DiskWatch::MayOpen); })) {
        return false;
    }
    gRecentFiles->PushRecentFile(gDatabase->GetFileName());
    ShowNewDatabase();
    OfferRecovery(gDatabase->GetFileName());
    return true;
}

void DocumentCommands::SetCaptionFromFileName(const std::string& fileName) {
    std::string part = fileName.empty() ? std::string(kUntitled) : GetFileNamePart(fileName);
    window.setWindowTitle(QString(kAppTitle) + " - " + FromPath(part) + "[*]");
    window.setWindowModified(gDatabase->IsDirty());
}

void DocumentCommands::ShowNewDatabase() {
    gRecentFiles->PushRecentFile(gDatabase->GetFileName());
    SetCaptionFromFileName(gDatabase->GetFileName());
    // Another database: nothing of the previous one can be undone into it. A
    // database read from a file is what the file holds; one built from a .vlx
    // file is not saved yet.
    session.Clear(!gDatabase->IsDirty());
    diskWatch.Note(gDatabase->GetFileName());
    view.ShowDatabase();
}

void DocumentCommands::ImportVellixFormat(std::string& filePath, bool newDatabase) {
    // The imported database replaces the open one: its changes are offered for
    // saving first, as every other way of replacing it does.
    if (newDatabase && QuerySaveChanges()) return;
    if (RunFileOperation([&] { return gDatabase->ImportVellixFormat(filePath, newDatabase); })) {
        ShowNewDatabase();
    }
}

bool DocumentCommands::AddNewDatabase() {
    if (!gDatabase->AddNewDatabase()) return false;
    ShowNewDatabase();
    return true;
}

bool DocumentCommands::SaveDatabaseFile() {
    if (TrimSpaces(view.TitleBoxText()).empty()) {
        ReportMessage("No Name specified for this database.");
        return false;
    }
    if (RoundHalfEven(LeadingNumber(gSettings->GetSetting("Unlinked Items Warning"))) == 1 &&
        !CommandLineMode && !view.OrphanCheckAllowsSave()) {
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

bool DocumentCommands::QuerySaveChanges() {
    view.StoreTyping();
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

void DocumentCommands::New() {
    if (QuerySaveChanges()) return;
    int16_t previous = gDatabase->TargetApp;
    gDatabase->TargetApp = -1;
    // Closing the dialog without a choice cancels New: the open database stays.
    if (!AddNewDatabase()) gDatabase->TargetApp = previous;
}

void DocumentCommands::Open() {
    if (QuerySaveChanges()) return;
    std::string remembered = gDatabase->GetFileName();
    gDatabase->SetFileName("");
    OpenDatabase();
    if (gDatabase->GetFileName().empty()) gDatabase->SetFileName(remembered);
}

void DocumentCommands::Save() {
    view.StoreTyping();
    SaveDatabaseFile();
}

void DocumentCommands::SaveAs() {
    view.StoreTyping();
    std::string remembered = gDatabase->GetFileName();
    gDatabase->SetFileName("");
    SaveDatabaseFile();
    if (gDatabase->GetFileName().empty()) gDatabase->SetFileName(remembered);
}

void DocumentCommands::Export(ExportTextForm form) {
    view.StoreTyping();
    const std::string dir = SaveFileDialog(
        "Export as .vlx into a new folder:", SafeFileBase(gDatabase->InfoPalmName), "", -1);
    if (dir.empty()) return;
    // A failure is reported by the command guard, naming the files already written.
    ReportMessage(ExportSummary(dir, ExportVellixFolder(dir, false, form)));
}

void DocumentCommands::OpenRecentFile(int index) {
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

QString DocumentCommands::DroppedDatabase(const QMimeData* data) {
    if (!data->hasUrls() || data->urls().size() != 1) return {};
    QString path = data->urls().first().toLocalFile();
    return path.endsWith(".pdb", Qt::CaseInsensitive) ? path : QString();
}

void DocumentCommands::OpenDroppedFile(const QString& path) {
    if (QuerySaveChanges()) return;
    std::string remembered = gDatabase->GetFileName();
    gDatabase->SetFileName(ToPath(path));
    // A refused file leaves the window on the previous database and its name.
    if (!OpenDatabase()) gDatabase->SetFileName(remembered);
}

bool DocumentCommands::MayClose(const std::function<void()>& beforeAsking) {
    if (CommandLineMode) return true;
    if (fileOperationBusy) {
        // Asking to save in the middle of a read or write would act on half a
        // database; the close is taken up once the file is done.
        closeRequested = true;
        return false;
    }
    bool keepOpen = true;
    RunCommand([&] {
        beforeAsking();
        keepOpen = QuerySaveChanges();
    });
    if (keepOpen) return false;
    // A normal exit: whatever was not saved was given up on purpose.
    recovery->Discard();
    return true;
}

// ---- The file on disk: a recovery copy that a crash left, a file that another
// program changed since the window read or saved it.

void DocumentCommands::OfferRecovery(const std::string& sourcePath) {
    const std::optional<std::string> copy = RecoveryKeeper::AskAboutLeftCopy(sourcePath);
    if (!copy) return;
    gDatabase->SetFileName(*copy);
    const bool read = RunFileOperation([] { return gDatabase->OpenDatabase(true); });
    // The copy stands in for the file it was made of, with its changes unsaved.
    gDatabase->SetFileName(sourcePath);
    if (!read) return;
    gDatabase->SetDirty(true);
    ShowNewDatabase();
    // This window's own copy takes over before the one left behind goes.
    recovery->WriteNow();
    RemoveRecoveryCopy(*copy);
}

std::optional<bool> DocumentCommands::SaveOverChangedFile() {
    if (gDatabase->GetFileName() != diskWatch.NotedPath() || !diskWatch.ChangedOnDisk()) {
        return std::nullopt;
    }
    switch (diskWatch.AskBeforeSave()) {
        case DiskWatch::SaveAnswer::Cancel:
            return false;
        case DiskWatch::SaveAnswer::SaveAs: {
            const std::string remembered = gDatabase->GetFileName();
            gDatabase->SetFileName("");
            if (SaveDatabaseFile()) return true;
            gDatabase->SetFileName(remembered);
            return false;
        }
        case DiskWatch::SaveAnswer::Overwrite:
            break;
    }
    return std::nullopt;
}

void DocumentCommands::WindowActivated() {
    // Asked once the activation is over, never in the middle of a read or write;
    // only a file that changed makes a command of it (which stores the typing).
    QMetaObject::invokeMethod(
        &window,
        [this] {
            if (fileOperationBusy || QApplication::activeModalWidget()) return;
            RunInputHandler([this] {
                if (diskWatch.ChangedOnDisk()) RunCommand([this] { OfferReloadIfChanged(); });
            });
        },
        Qt::QueuedConnection);
}

void DocumentCommands::OfferReloadIfChanged() {
    if (!diskWatch.OfferReload()) return;
    if (QuerySaveChanges()) return;
    // Read again under its own name; a refused file leaves the window as it was.
    OpenDatabase();
}
