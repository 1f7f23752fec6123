/*
 * Puts the editor's platform hooks onto Qt. Message boxes map their clicked button to a
 * MessageAnswer, and the open and save dialogs are built from the file prompts' filter sets. The
 * target application dialog is shown modally. Progress goes to whatever bar the main window has
 * set in progressBar, and each progress routine does nothing while that pointer is null.
 * FileDialogNameFilters turns description and pattern pairs into Qt filter strings, and
 * AskFileName selects one of them by the request's 1-based filterIndex.
 */
#include "QtPlatformHooks.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QStringList>

#include "FileDialogs.h"
#include "TextCodec.h"
#include "frmDBType.h"

namespace {

// The descriptions already name their patterns ("All Files (*.*)"); Qt wants the
// pattern in the parentheses, so the pattern is put there when they differ.
QString NameFilter(const std::string& description, const std::string& pattern) {
    // Qt separates patterns with spaces, so ';' becomes ' '. For example, "Text Files" with
    // "*.txt;*.text" gives "Text Files (*.txt *.text)". A description that already ends with that
    // suffix is returned unchanged.
    QString text = FromAnsi(description);
    const QString patterns = FromAnsi(pattern).replace(';', ' ');
    const QString suffix = "(" + patterns + ")";
    if (text.endsWith(suffix)) return text;
    return text + " " + suffix;
}

// "*.*" means every file to the system dialogs; Qt takes it literally.
QString QtNameFilter(QString filter) {
    // For example, "All Files (*.*)" becomes "All Files (*)", so files with no dot in their name
    // are listed too.
    return filter.replace("(*.*)", "(*)");
}

// An empty folder gives the file name alone, and an empty file name gives the folder. When both
// are empty the result is "", and the dialog opens in its own default folder.
QString InitialPath(const FileDialogRequest& request) {
    QString folder = FromPath(request.initialDir);
    QString file = FromPath(request.initialFile).trimmed();
    if (folder.isEmpty()) return file;
    if (file.isEmpty()) return folder;
    return QDir(folder).filePath(file);
}

std::string AskFileName(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(QApplication::activeWindow(), FromAnsi(request.title), InitialPath(request));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Passing false turns off DontConfirmOverwrite, so Qt asks before an existing file is
    // replaced.
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    const QStringList filters = FileDialogNameFilters(request.filterSet);
    dialog.setNameFilters(filters);
    const int index = request.filterIndex;
    // filterIndex counts from 1. A value of 0 or one past the list leaves the dialog's default,
    // the first filter.
    if (index >= 1 && index <= filters.size()) dialog.selectNameFilter(filters.at(index - 1));
    // Both a cancel and an empty selection return "", which is the answer for "no file chosen".
    if (dialog.exec() != QDialog::Accepted) return "";
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return "";
    // The first chosen file, with native separators and surrounding blanks removed, is turned back
    // into the system's path bytes.
    return ToPath(QDir::toNativeSeparators(chosen.first()).trimmed());
}

}  // namespace

// The filter set is narrowed to int16_t for GetFileFilterPairs.
QStringList FileDialogNameFilters(int filterSet) {
    QStringList filters;
    for (const auto& [description, pattern] : GetFileFilterPairs(static_cast<int16_t>(filterSet)))
        filters << QtNameFilter(NameFilter(description, pattern));
    return filters;
}

// For example, "a\r\nb\rc" becomes "a\nb\nc". "\r\n" is replaced first, so it yields one break,
// not two.
QString MessageBoxText(const std::string& text) {
    QString shown = FromAnsi(text);
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return shown;
}

MessageAnswer QtPlatformHooks::ShowMessage(const std::string& text, const std::string& title,
                                           MessageButtons buttons) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(FromAnsi(title));
    box.setText(MessageBoxText(text));
    // Plain text, so any '<' or '&' in a message is shown as written instead of being read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
        case MessageButtons::OK:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case MessageButtons::OKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // For Yes/No boxes, No is both the default and the Escape answer, so pressing Enter or
            // Escape without choosing gives No.
            box.setDefaultButton(QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            break;
    }
    box.exec();
    // The close box of a box that has Cancel counts as Cancel; of an OK box as OK.
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        case QMessageBox::Ok:
            return MessageAnswer::OK;
        default:
            // When no standard button was clicked, an OK box answers OK, a Yes/No box answers No,
            // and a box with Cancel answers Cancel.
            if (buttons == MessageButtons::OK) return MessageAnswer::OK;
            return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    }
}

std::string QtPlatformHooks::AskOpenFileName(const FileDialogRequest& request) {
    return AskFileName(request, false);
}

std::string QtPlatformHooks::AskSaveFileName(const FileDialogRequest& request) {
    return AskFileName(request, true);
}

void QtPlatformHooks::ShowTargetAppDialog() {
    frmDBType::ShowModal(QApplication::activeWindow());
}

// The value is truncated to an int on the bar's 0..1000 scale. Nothing happens while no bar is
// set.
void QtPlatformHooks::ShowProgress(double value) {
    if (!progressBar) return;
    progressBar->setValue(static_cast<int>(value));
    // Only what the window needs to repaint: commands wait until the file is done.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatformHooks::EndProgress() {
    // Fills the bar to its maximum, whatever its range is.
    if (progressBar) progressBar->setValue(progressBar->maximum());
}
