/*
 * Builds the file-type filters for each dialog, asks for file names through the installed platform
 * hooks, and converts paths read from import files into names the file system accepts. A dialog
 * answer that is not empty moves the current folder to the chosen file's folder, which later
 * relative names depend on. In a command-line conversion both dialogs return "" without calling
 * the hooks and without moving the folder.
 */
#include "FileDialogs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Globals.h"
#include "Messages.h"
#include "PlatformHooks.h"
#include "StringRoutines.h"

namespace fs = std::filesystem;

namespace {
// The dialogs leave the current folder at the chosen file's folder, so relative
// names read afterwards (a .vlx file's output and item paths) are taken from there.
void MoveToFolderOf(const std::string& path) {
    // Failures are ignored on purpose: the folder then simply stays where it was.
    std::error_code ignored;
    // A relative answer is made absolute against the current folder before its parent is taken.
    fs::path folder = fs::absolute(path, ignored).parent_path();
    if (!folder.empty()) fs::current_path(folder, ignored);
}

std::string AnswerOf(std::string chosen) {
    std::string answer = TrimNulString(chosen);
    // A cancelled dialog ("") leaves the current folder unchanged.
    if (!answer.empty()) MoveToFolderOf(answer);
    return answer;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> GetFileFilterPairs(int16_t filterSet) {
    // The order of pairs matters: a dialog's filterIndex counts from 1 within this list.
    switch (filterSet) {
        case 0:
            return {{"Palm Database Files (*.pdb)", "*.pdb"}, {"All Files (*.*)", "*.*"}};
        case 1:
            return {{"Text Files (*.txt)", "*.txt"},
                    {"PRN Files (*.prn)", "*.prn"},
                    {"Table Import Files (*.tbl)", "*.tbl"},
                    {"List Import Files (*.lst)", "*.lst"},
                    {"Stock Import Files (*.stk)", "*.stk"},
                    {"Vellix Import Files (*.vlx)", "*.vlx"},
                    {"Comma Seperated Values (*.csv)", "*.csv"},
                    {"All Files (*.*)", "*.*"}};
        case 2:
            return {{"Bitmap Files (*.bmp)", "*.bmp"}, {"All Files (*.*)", "*.*"}};
        case 3:
            return {{"Pictures (*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.webp;*.tif;*.tiff;*.svg)",
                     "*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.webp;*.tif;*.tiff;*.svg"},
                    {"Bitmap Files (*.bmp)", "*.bmp"},
                    {"All Files (*.*)", "*.*"}};
        case 4:
            return {{"Bitmap Files (*.bmp)", "*.bmp"}, {"PNG Pictures (*.png)", "*.png"}};
        default:
            return {{"All Files (*.*)", "*.*"}};
    }
}

// For set 2 the result is "Bitmap Files (*.bmp)", NUL, "*.bmp", NUL, "All Files (*.*)", NUL,
// "*.*", NUL, then the closing NUL.
std::string GetFileFilter(int16_t filterSet) {
    std::string filter;
    for (const auto& [description, pattern] : GetFileFilterPairs(filterSet)) {
        filter += description;
        filter += '\0';
        filter += pattern;
        filter += '\0';
    }
    filter += '\0';
    return filter;
}

std::string OpenFileDialog(const std::string& title, const std::string& initialFile,
                           const std::string& initialDir, int16_t filterSet, int16_t filterIndex) {
    if (CommandLineMode) return "";
    return AnswerOf(
        Platform().AskOpenFileName({title, initialFile, initialDir, filterSet, filterIndex}));
}

std::string SaveFileDialog(const std::string& title, const std::string& initialFile,
                           const std::string& initialDir, int16_t filterSet) {
    if (CommandLineMode) return "";
    // The save dialog always starts on the first filter of its set.
    return AnswerOf(Platform().AskSaveFileName({title, initialFile, initialDir, filterSet, 1}));
}

std::string PromptForTextFile(int16_t filterIndex) {
    std::string path = OpenFileDialog("Open Text File:", "", "", 1, filterIndex);
    if (path.empty()) return "";
    // FileExists also rejects a folder of that name, which is then reported as not found.
    if (!FileExists(path)) {
        ReportMessage(EscapeControlCharacters(path) + " not found.  Please try a different file.");
        return "";
    }
    return path;
}

std::string MakeFullPath(const std::string& path) {
    // Either separator anywhere counts: "sub/a.txt" comes back unchanged, while "a.txt" gets the
    // current folder in front.
    if (path.find_first_of("\\/") != std::string::npos) return path;
    std::error_code error;
    fs::path folder = fs::current_path(error);
    // When the current folder cannot be read, the name is returned as given.
    if (error) return path;
    return (folder / path).string();
}

std::string GetLongFileName(const std::string& path) {
    std::string full = MakeFullPath(TrimSpaces(path));
    // Paths may use either separator; the system's own is what it stores.
    fs::path native(NativeSeparators(full));
    std::error_code error;
    fs::path absolute = fs::absolute(native, error);
    if (error) return full;
    // lexically_normal removes "." and ".." parts from the text alone, without looking at the
    // disk.
    return absolute.lexically_normal().string();
}

std::string NativeSeparators(const std::string& path) {
#ifdef _WIN32
    // On Windows both separators are already accepted, so nothing is replaced.
    return path;
#else
    std::string converted = path;
    for (char& c : converted) {
        if (c == '\\') c = '/';
    }
    return converted;
#endif
}

std::string PathFromImportFile(const std::string& path) {
    std::string native = NativeSeparators(path);
#ifdef _WIN32
    // The bytes are already in the system's code page.
    return native;
#else
    bool plainAscii = std::all_of(native.begin(), native.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII reads the same in Windows-1252 and UTF-8, so no conversion is needed.
    if (plainAscii) return native;
    std::string converted = Windows1252ToUtf8(native);
    // A file whose name was stored with the bytes as written (by a program that
    // wrote Windows-1252 names here, or a .vlx written in UTF-8) is still found.
    std::error_code error;
    // symlink_status counts a dangling link as an existing name; the raw bytes win only when the
    // converted name is absent and they are present.
    if (!fs::exists(fs::symlink_status(converted, error)) &&
        fs::exists(fs::symlink_status(native, error))) {
        return native;
    }
    return converted;
#endif
}

std::string PathFromUtf8ImportFile(const std::string& path) {
    std::string native = NativeSeparators(path);
#ifdef _WIN32
    // The system's narrow names are in its code page, which the path converts to.
    try {
        // The bytes are taken as UTF-8 and turned into the narrow code-page form; a name that
        // cannot be converted is returned as written.
        return fs::path(std::u8string(native.begin(), native.end())).string();
    } catch (const std::exception&) {
        return native;
    }
#else
    return native;
#endif
}

bool FileExists(const std::string& path) {
    std::error_code error;
    // is_regular_file follows links, and any error counts as absent.
    return fs::is_regular_file(path, error);
}
