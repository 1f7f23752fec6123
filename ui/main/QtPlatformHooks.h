#pragma once

#include <QPointer>
#include <QProgressBar>
#include <QStringList>

#include "PlatformHooks.h"

class QWidget;

// The editor's hooks: Qt message boxes titled as asked, QFileDialog with the
// filter sets of the file prompts, the target application dialog, and progress
// shown through a callback the main window installs. Every window is owned by
// the active window, as the system dialogs were.
class QtPlatformHooks : public PlatformHooks {
  public:
    MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                              MessageButtons buttons) override;
    std::string AskOpenFileName(const FileDialogRequest& request) override;
    std::string AskSaveFileName(const FileDialogRequest& request) override;
    void ShowTargetAppDialog() override;
    void ShowProgress(double value) override;
    void EndProgress() override;

    // The main window shows progress (0..1000) in place of its status bar. The
    // pointer clears itself when the bar goes with its window.
    QPointer<QProgressBar> progressBar;
};

// Qt's name filters ("Text Files (*.txt)") for a filter set of the file prompts.
QStringList FileDialogNameFilters(int filterSet);
// Message text with the files' line breaks ("\r\n", a lone "\r") made Qt's.
QString MessageBoxText(const std::string& text);
