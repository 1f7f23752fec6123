// ManPageWriter: writes the manual page vellix(1) from its template when the
// program is built. The synopsis, the commands and the exit statuses come from
// the command table that --help prints, and the version and date from the build,
// so the page cannot say anything else than the program does.
//
//   vellix-manpage TEMPLATE OUTPUT
//
// In the template, a line "@SYNOPSIS@", "@COMMANDS@" or "@EXIT_STATUS@" becomes
// that section's text, and @VERSION@ and @DATE@ become the version and its date.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "CommandTable.h"
#include "version.h"

namespace {
// Plain text as roff: a backslash is printed as one, an option's dashes are
// minus signs (so the page can be copied into a shell), and no line starts a
// request.
std::string Escape(std::string_view text) {
    std::string roff;
    bool inOption = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool wordStart =
            i == 0 || std::string_view(" ([\"").find(text[i - 1]) != std::string_view::npos;
        if (c == '-' && (wordStart || inOption)) {
            inOption = true;
            roff += "\\-";
            continue;
        }
        inOption = false;
        if (c == '\\') {
            roff += "\\e";
        } else {
            roff += c;
        }
    }
    if (roff.starts_with('.') || roff.starts_with('\'')) roff.insert(0, "\\&");
    return roff;
}

// Options and lowercase keywords are typed as they are; anything else
// (FILE.pdb, N, WxH) stands for what the user fills in.
bool IsLiteral(std::string_view word) {
    return word.starts_with('-') || std::all_of(word.begin(), word.end(), [](char c) {
               return std::islower(static_cast<unsigned char>(c));
           });
}

// The arguments of a command form as they are typed: options and keywords in
// bold, what the user fills in in italics, brackets, bars and "..." as they
// are. No word is hyphenated, and a part in brackets is never broken across
// lines.
std::string FormatArguments(std::string_view arguments) {
    std::string roff;
    bool inBrackets = false;
    while (!arguments.empty()) {
        std::string_view word = arguments.substr(0, arguments.find(' '));
        arguments.remove_prefix(std::min(arguments.size(), word.size() + 1));
        std::string before, after;
        if (word.starts_with('[')) {
            before = "[";
            word.remove_prefix(1);
        }
        if (word.ends_with(']')) {
            after = "]";
            word.remove_suffix(1);
        }
        if (word.ends_with("...")) {
            after.insert(0, "...");
            word.remove_suffix(3);
        }
        // "\\%" before a word that may start a line keeps it whole.
        if (!roff.empty()) roff += inBrackets ? "\\ " : " ";
        if (!inBrackets) roff += "\\%";
        inBrackets = (inBrackets || !before.empty()) && after.find(']') == std::string::npos;
        roff += before;
        // Alternatives are separated by bars: "threshold|floyd", "--help | -h".
        for (size_t from = 0;;) {
            const size_t bar = word.find('|', from);
            const std::string_view part = word.substr(from, bar - from);
            if (!part.empty()) {
                roff += (IsLiteral(part) ? "\\fB" : "\\fI") + Escape(part) + "\\fR";
            }
            if (bar == std::string_view::npos) break;
            roff += '|';
            from = bar + 1;
        }
        roff += after;
    }
    return roff;
}

// A phrase of --help as a sentence.
std::string Sentence(std::string_view phrase) {
    std::string text(phrase);
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    if (!text.ends_with('.')) text += '.';
    return text;
}

std::string Synopsis() {
    std::string roff;
    for (const CommandForm& form : CommandForms()) {
        roff += ".SY vellix\n" + FormatArguments(form.arguments) + "\n.YS\n";
    }
    return roff;
}

std::string Commands() {
    std::string roff;
    for (const CommandForm& form : CommandForms()) {
        roff += ".TP\n\\fBvellix\\fR " + FormatArguments(form.arguments) + '\n' +
                Escape(Sentence(form.summary)) + '\n';
        if (!form.details.empty()) roff += Escape(form.details) + '\n';
    }
    return roff;
}

std::string Statuses() {
    std::string roff;
    for (const ExitStatus& status : ExitStatuses()) {
        roff += ".TP\n.B " + std::to_string(status.code) + '\n' + Escape(Sentence(status.meaning)) +
                '\n';
    }
    return roff;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vellix-manpage TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "vellix-manpage: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::string page;
    int sections = 0;
    for (std::string line; std::getline(in, line);) {
        if (line == "@SYNOPSIS@") {
            page += Synopsis();
        } else if (line == "@COMMANDS@") {
            page += Commands();
        } else if (line == "@EXIT_STATUS@") {
            page += Statuses();
        } else {
            page += line + '\n';
            continue;
        }
        ++sections;
    }
    ReplaceAll(page, "@VERSION@", VELLIX_VERSION);
    ReplaceAll(page, "@DATE@", VELLIX_RELEASE_DATE);
    // A template that lost a section, or holds a mistyped name, must not make a
    // page that quietly leaves something out.
    if (sections != 3 || page.find('@') != std::string::npos) {
        std::cerr << "vellix-manpage: " << argv[1]
                  << " must hold each of @SYNOPSIS@, @COMMANDS@ and @EXIT_STATUS@ once on a line "
                     "of its own, and no other @NAME@\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::cerr << "vellix-manpage: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
