/*
 * Holds every command form and exit status as constant arrays and builds the --help text from
 * them. UsageText lays out each form's arguments after a "vellix" prefix, wrapping them with
 * WrapWords and starting each summary at a fixed column. It then adds the exit statuses as one
 * wrapped sentence. IsCommandOption matches a text against the separate words of the forms'
 * arguments. CommandForms and ExitStatuses hand out the same arrays as spans.
 */
#include "CommandTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
// Forms are printed in this order, and only the first gets the "Usage:" prefix. Words in arguments
// are split on single spaces, which both WrapWords and IsCommandOption rely on.
constexpr std::array kForms = {
    CommandForm{"[FILE.pdb]", "start the editor, opening FILE.pdb if given",
                "Without FILE.pdb the editor starts with a new database. The editor needs a "
                "display: without DISPLAY or WAYLAND_DISPLAY (and no QT_QPA_PLATFORM that draws "
                "elsewhere) it says so and ends with status 1. While a database has changes that "
                "are not saved, a recovery copy of it is kept, and the next start offers it after "
                "a crash (see FILES)."},
    CommandForm{"FILE.vlx", "convert FILE.vlx to the .pdb its first line names",
                "The arguments are joined by single spaces into one text; a text ending in .vlx, "
                "in any letter case, is converted without any window or display, and nobody is "
                "ever asked anything. Relative paths in the file are taken from its own folder. "
                "A file that cannot be imported as a whole is refused before anything is "
                "written, with every bad line named by its number. A missing item file gives "
                "that kind's default item and a message, and the conversion goes on. Messages go "
                "to standard error unless the setting \"Suppress Error Messages\" is 1."},
    CommandForm{"--dump FILE.pdb", "list the header and every item of a database",
                "The listing is UTF-8 text meant for diff: the header fields, then for each item "
                "a blank line, item N: KIND \"name\" and its data. Texts are quoted and decoded "
                "from Windows-1252; control characters are written as \\r, \\n, \\t and \\xNN. It "
                "can serve git as a text conversion: git config diff.vellix.textconv "
                "\"vellix --dump\"."},
    CommandForm{"--export FILE.pdb DIR [--force] [--utf8]",
                "write the database back as a .vlx file and its item files into DIR (which must "
                "be empty unless --force); Windows-1252 with CR LF line ends, or with --utf8 "
                "UTF-8 with LF line ends",
                "DIR is created when missing. Item files are named INDEX-NAME. With --force each "
                "file the export writes replaces the old one only once it is complete, and other "
                "files in DIR are left alone. Converting the .vlx file again gives the same "
                "items. What the files cannot carry exactly is listed on standard error item by "
                "item, and the export then ends with status 3."},
    CommandForm{"--check FILE.pdb...", "read each database fully and list every problem",
                "Nothing is written. Each problem is one line on standard output: FILE: item N "
                "\"NAME\": what."},
    CommandForm{"--screenshot OUT.png FILE.pdb [ITEM]",
                "render the editor showing item ITEM (default 0) to a picture",
                "Nobody is asked anything; messages go to standard error. Without a display it "
                "runs when QT_QPA_PLATFORM=offscreen is set. Given any picture file in place of "
                "FILE.pdb (and no ITEM), it renders the picture dialog showing that picture."},
    CommandForm{"--picture IN OUT.bmp [--size WxH] [--method threshold|floyd|atkinson|ordered] "
                "[--level N] [--brightness N] [--contrast N] [--gamma X] [--invert]",
                "make any picture (PNG, JPEG, GIF, BMP, WebP, TIFF, SVG) a one-bit bitmap that a "
                ".vlx file can name",
                "The picture is fitted within 160 x 160 pixels (a smaller one keeps its size), or "
                "within WxH with its aspect kept, up to what a Bitmap item can hold. The method "
                "(default floyd) turns grey into black and white; --level (0 to 256, default 128) "
                "is the threshold's level. --brightness and --contrast run from -100 to 100, "
                "--gamma from 0.1 to 10 (above 1 lightens); --invert swaps black and white. "
                "Transparent pixels count as white. A picture that is damaged, cut short or "
                "claims more than 40 million pixels is refused. An SVG drawing is rendered "
                "without the outside files it names. No display is needed."},
    CommandForm{"--help | -h | --version", "print this help, or the program's version", ""},
};

// UsageText joins the first entry with a space and every entry whose code differs from the first
// one's with a comma. Each later code must therefore differ from the first.
constexpr std::array kStatuses = {
    ExitStatus{0,
               "done (the .pdb, the listing, the picture or an exact export written; every "
               "database checked sound)"},
    ExitStatus{1,
               "not written or failed (the reason on standard error; a problem found by "
               "--check)"},
    ExitStatus{2, "usage error"},
    ExitStatus{3,
               "exported but not exactly (each item that will not come back the same is "
               "listed)"},
};

// Summaries start at column 31 and are wrapped to the remaining 49 characters, so every line stays
// within 80 columns.
constexpr size_t kWidth = 80;
constexpr size_t kSummaryColumn = 31;

// The words of text in lines of at most width characters (a longer word has a
// line of its own). A part in brackets stays on one line when it fits.
std::vector<std::string> WrapWords(std::string_view text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        // Leading spaces are skipped, and a rest of nothing but spaces ends the loop without
        // adding an empty word.
        const size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        size_t end = text.find(' ');
        // A bracketed part is taken as one word up to the first space after the first ']'. For
        // example, "[--size WxH]" and the 44-character "[--method
        // threshold|floyd|atkinson|ordered]" are never split.
        if (text.starts_with('[') && text.find(']') != std::string_view::npos) {
            end = text.find(' ', text.find(']'));
        }
        const std::string_view word = text.substr(0, end);
        // When no space follows, end is npos, so the word is the whole rest and removing it ends
        // the loop.
        text.remove_prefix(word.size());
        // A full line is closed only when the word would push it past width. With width 49, a
        // 45-character line plus a 4-character word needs 50, so the word starts a new line. A
        // word longer than width still sits alone on an over-long line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    // Empty or all-space text gives no lines. UsageText calls front() on the arguments' lines, so
    // every form needs at least one word there.
    if (!line.empty()) lines.push_back(line);
    return lines;
}
}  // namespace

std::span<const CommandForm> CommandForms() {
    return kForms;
}

std::span<const ExitStatus> ExitStatuses() {
    return kStatuses;
}

bool IsCommandOption(std::string_view text) {
    // Only texts beginning with '-' can match. Bracketed options never match, because their words
    // keep the bracket, as in "[--force]".
    if (!text.starts_with('-')) return false;
    // Options in brackets only modify a command; those outside name one.
    return std::any_of(kForms.begin(), kForms.end(), [text](const CommandForm& form) {
        std::string_view rest = form.arguments;
        while (!rest.empty()) {
            const std::string_view word = rest.substr(0, rest.find(' '));
            // min guards the last word, where find gives npos and word.size() + 1 would exceed
            // what is left.
            rest.remove_prefix(std::min(rest.size(), word.size() + 1));
            if (word == text) return true;
        }
        return false;
    });
}

std::string UsageText() {
    std::string text;
    for (const CommandForm& form : kForms) {
        // A form too long for one line goes on under its arguments, indented.
        const std::string start = text.empty() ? "Usage: vellix " : "       vellix ";
        const std::string indent(start.size() + 2, ' ');
        const std::vector<std::string> usage = WrapWords(form.arguments, kWidth - indent.size());
        // Each argument line is written once the next one is known. The last one stays in head, so
        // the summary can join it.
        std::string head = start + usage.front();
        for (size_t i = 1; i < usage.size(); ++i) {
            text += head + '\n';
            head = indent + usage[i];
        }
        const std::vector<std::string> lines = WrapWords(form.summary, kWidth - kSummaryColumn);
        // The summary shares the line only when the arguments fit on one line shorter than column
        // 31. "Usage: vellix [FILE.pdb]" is 24 characters, so it is padded to 31 and the summary
        // follows. The --export form is too long, so its summary starts on the next line. An empty
        // summary also leaves the head on a line of its own.
        if (usage.size() == 1 && head.size() < kSummaryColumn && !lines.empty()) {
            head.resize(kSummaryColumn, ' ');
        } else {
            text += head + '\n';
            head = std::string(kSummaryColumn, ' ');
        }
        for (const std::string& line : lines) {
            text += head + line + '\n';
            head = std::string(kSummaryColumn, ' ');
        }
    }
    // This gives "Exit status: 0 ..., 1 ..., 2 usage error, 3 ...", ended by a period and wrapped
    // at 80 columns with no indent.
    std::string statuses = "Exit status:";
    for (const ExitStatus& status : kStatuses) {
        statuses += (status.code == kStatuses.front().code ? " " : ", ") +
                    std::to_string(status.code) + ' ' + std::string(status.meaning);
    }
    for (const std::string& line : WrapWords(statuses + '.', kWidth)) text += line + '\n';
    return text;
}
