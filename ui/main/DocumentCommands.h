#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "DiskWatch.h"
#include "VlxExport.h"

class EditSession;
class QMimeData;
class QWidget;
class RecoveryKeeper;

// What the document commands need of the window that shows the database.
class DocumentView {
  public:
    // Stores what is being typed as the edits it is.
    virtual void StoreTyping() = 0;
    // Shows the database anew: its header boxes, its items and its first item.
    virtual void ShowDatabase() = 0;
    // The database's title as its box holds it.
    virtual std::string TitleBoxText() const = 0;
    // The orphan warning before a save: true when the save may go on.
    virtual bool OrphanCheckAllowsSave() = 0;
    // The progress of a file read or write in place of the status bar.
    virtual void ShowFileProgress(bool show) = 0;

  protected:
    ~DocumentView() = default;
};

// The database as a document: New, Open, Save, Save As, Export, the recent
// files, a dropped file, the recovery copy, changes that another program made
// to the file, and closing. Each command offers to save the changes before the
// database is replaced, and none of them loses the name of the file shown.
class DocumentCommands {
  public:
    DocumentCommands(QWidget& window, DocumentView& view, EditSession& session);
    ~DocumentCommands();
    DocumentCommands(const DocumentCommands&) = delete;
    DocumentCommands& operator=(const DocumentCommands&) = delete;

    // At start-up: the file named already, or else a new database.
    void OpenAtStart();
    bool OpenDatabase();
    // True when the file was written.
    bool SaveDatabaseFile();
    // True when the user chose Cancel, or chose Yes and the save did not complete:
    // the command that asked must not go on and lose the changes.
    bool QuerySaveChanges();
    // The database read or built just now becomes the one shown.
    void ShowNewDatabase();
    // False when the target application dialog was closed without a choice.
    bool AddNewDatabase();
    // Replaces the open database by one built from a .vlx file ("" asks).
    void ImportVellixFormat(std::string& filePath, bool newDatabase);
    void OfferRecovery(const std::string& sourcePath);

    void New();
    void Open();
    void Save();
    void SaveAs();
    void Export(ExportTextForm form);
    void OpenRecentFile(int index);
    void OpenDroppedFile(const QString& path);
    // The one local .pdb file that a drag carries, or "".
    static QString DroppedDatabase(const QMimeData* data);

    // The window asks to close: false keeps it open. beforeAsking runs inside
    // the command, before the save question.
    bool MayClose(const std::function<void()>& beforeAsking);
    // The window became active: a file that changed on disk is offered for reading.
    void WindowActivated();

    // A file is being read or written: the window only repaints meanwhile.
    bool FileBusy() const { return fileOperationBusy; }
    RecoveryKeeper& Recovery() const { return *recovery; }
    void SetCaptionFromFileName(const std::string& fileName);

  private:
    // Runs a file read or write: the progress takes the status bar's place, and
    // a close asked for meanwhile runs once the file is done.
    bool RunFileOperation(const std::function<bool()>& operation);
    // Before a save over the file another program changed: nullopt goes on
    // with the save, a value is the save's result (cancelled, or saved elsewhere).
    std::optional<bool> SaveOverChangedFile();
    void OfferReloadIfChanged();

    QWidget& window;
    DocumentView& view;
    EditSession& session;
    // The copy of unsaved changes that survives a crash.
    RecoveryKeeper* recovery;
    // The file as this window last read or wrote it.
    DiskWatch diskWatch;
    bool fileOperationBusy = false;
    bool closeRequested = false;
};
