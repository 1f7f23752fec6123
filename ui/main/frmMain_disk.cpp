// The window's file on disk: a recovery copy that a crash left, a file that
// another program changed since the window read or saved it.

#include <QApplication>
#include <QEvent>

#include "CommandGuard.h"
#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "clsDatabase.h"
#include "frmMain.h"

void frmMain::OfferRecovery(const std::string& sourcePath) {
    const std::optional<std::string> copy = RecoveryKeeper::AskAboutLeftCopy(sourcePath);
    if (!copy) return;
    gDatabase->SetFileName(*copy);
    const bool read = RunFileOperation([] { return gDatabase->OpenDatabase(true); });
    // The copy stands in for the file it was made of, with its changes unsaved.
    gDatabase->SetFileName(sourcePath);
    if (!read) return;
    gDatabase->SetDirty(true);
    RefreshDisplayFromDatabaseObject();
    // This window's own copy takes over before the one left behind goes.
    recovery->WriteNow();
    RemoveRecoveryCopy(*copy);
}

std::optional<bool> frmMain::SaveOverChangedFile() {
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

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Asked once the activation is over, never in the middle of a read or write;
    // only a file that changed makes a command of it (which stores the typing).
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (fileOperationBusy || QApplication::activeModalWidget()) return;
            RunInputHandler([this] {
                if (diskWatch.ChangedOnDisk()) RunCommand([this] { OfferReloadIfChanged(); });
            });
        },
        Qt::QueuedConnection);
}

void frmMain::OfferReloadIfChanged() {
    if (!diskWatch.OfferReload()) return;
    if (QuerySaveChanges()) return;
    // Read again under its own name; a refused file leaves the window as it was.
    OpenDatabase();
}
