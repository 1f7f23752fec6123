// One small .vlx folder written in the forms people's editors write: Windows-1252
// or UTF-8, CR LF, CR or LF line ends. Every form converts to the database the
// Windows-1252 CR LF form gives.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Globals.h"
#include "ImportRoutines.h"
#include "ItemStore.h"
#include "RawTextImport.h"
#include "StringRoutines.h"
#include "TestEnvironment.h"
#include "clsDatabase.h"

namespace fs = std::filesystem;

namespace {
struct FolderFile {
    std::string name;      // Windows-1252, as the files that name it write it
    std::string contents;  // Windows-1252 with CR LF line ends
    // A text file's bytes are its text: lone CRs would be characters of the
    // text, so only the LF form changes its line ends.
    bool isText = false;
};
using Folder = std::vector<FolderFile>;

// "{tick}" and "{omega}" stand for characters Windows-1252 cannot hold.
Folder EuropeanFolder() {
    return {
        {"forms.vlx",
         "forms.pdb\r\nCaf\xE9 Men\xFC{tick}\r\n0\r\nContents,0,contents.lst\r\n"
         "Cr\xE8me br\xFBl\xE9\x65,1,dessert.txt\r\nZw\xF6lf \xC4pfel,4,\xC4pfel.stk\r\n"
         "Gr\xF6\xDF\x65n,3,sizes.tbl\r\n"},
        {"contents.lst", "Cr\xE8me br\xFBl\xE9\x65\r\nZw\xF6lf \xC4pfel\r\nGr\xF6\xDF\x65n\r\n"},
        {"dessert.txt", "Caramel \x96 \x80\x35\r\n", true},
        {"\xC4pfel.stk",
         "4006381333931\r\nSKU-\xC4\r\n\xC4pfel-info.txt\r\n\xC4pfel-links.lst\r\nPreis\r\n5\r\n"
         "Gewicht\r\n0.25\r\n"},
        {"\xC4pfel-info.txt", "Zw\xF6lf \xC4pfel\r\nfrisch{omega}{tick} \x96 \x80\x35\r\n", true},
        {"\xC4pfel-links.lst", "Gr\xF6\xDF\x65n\r\nContents\r\n"},
        {"sizes.tbl", "Gr\xF6\xDF\x65|Preis\r\nklein|\x80\x31\r\ngro\xDF{tick}|\x80\x32\r\n"},
        {"raw.txt", "Erste\r\nZeile eins\r\nZeile zwei|\r\nZw\xF6lf{tick}\r\n\xC4|\r\n"},
    };
}

// The same folder in plain ASCII: every other character, in names and contents
// alike, becomes "e".
Folder AsciiFolder() {
    Folder folder = EuropeanFolder();
    auto plain = [](std::string& text) {
        for (char& c : text) {
            if (static_cast<unsigned char>(c) >= 0x80) c = 'e';
        }
    };
    for (FolderFile& file : folder) {
        plain(file.name);
        plain(file.contents);
    }
    return folder;
}

struct Form {
    const char* what;
    bool utf8;
    bool mark;
    std::string lineEnd;  // "" alternates CR LF and CR
};

const std::vector<Form>& Forms() {
    static const std::vector<Form> forms = {
        {"Windows-1252, CR LF", false, false, "\r\n"},
        {"Windows-1252, CR", false, false, "\r"},
        {"Windows-1252, LF", false, false, "\n"},
        {"Windows-1252, CR LF and CR mixed", false, false, ""},
        {"UTF-8 with a mark, LF", true, true, "\n"},
        {"UTF-8 without a mark, LF", true, false, "\n"},
        {"UTF-8 with a mark, CR LF", true, true, "\r\n"},
        {"UTF-8 without a mark, CR LF and CR mixed", true, false, ""},
    };
    return forms;
}

std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string out;
    bool second = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") != 0) {
            out += text[i];
            continue;
        }
        out += !lineEnd.empty() ? lineEnd : second ? "\r" : "\r\n";
        second = !second;
        ++i;
    }
    return out;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct Converted {
    std::string image;
    std::vector<std::pair<std::string, std::string>> rawRecords;
    std::vector<std::string> messages;
};

class TextFileFormsTest : public VellixTest {
  protected:
    // Writes the folder in the form into a new subfolder; the placeholders become
    // "?" or, with unstorable, the characters they stand for.
    std::string Write(const Folder& folder, const Form& form, bool unstorable) {
        const std::string sub = PathOf("case" + std::to_string(cases_++));
        fs::create_directory(sub);
        for (const FolderFile& file : folder) {
            std::string bytes = file.contents;
            if (!file.isText || form.lineEnd == "\n") bytes = WithLineEnds(bytes, form.lineEnd);
            if (form.utf8) bytes = (form.mark ? "\xEF\xBB\xBF" : "") + Windows1252ToUtf8(bytes);
            bytes = ReplaceAll(bytes, "{tick}", unstorable ? "\xE2\x9C\x93" : "?");
            bytes = ReplaceAll(bytes, "{omega}", unstorable ? "\xCE\xA9" : "?");
            // This file system keeps names in UTF-8.
            WriteFile(sub + "/" + Windows1252ToUtf8(file.name), bytes);
        }
        return sub;
    }

    // Converts the folder's .vlx and reads its raw text item list, as the
    // conversion and the window's import do.
    Converted Convert(const std::string& folder) {
        hooks->messages.clear();
        fs::current_path(folder);
        std::string vlx = "forms.vlx";
        const bool converted = gDatabase->ImportVellixFormat(vlx, true);
        Converted result;
        for (const RawTextRecord& record :
             ParseRawTextItems(ReadImportTextFile("raw.txt"), "raw.txt")) {
            result.rawRecords.emplace_back(record.title, record.text);
        }
        fs::current_path(dir_);
        EXPECT_TRUE(converted);
        if (converted) result.image = gDatabase->BuildDatabaseImage();
        result.messages = hooks->MessageTexts();
        return result;
    }

    size_t cases_ = 0;
};

TEST_F(TextFileFormsTest, EveryFormGivesTheDatabaseOfWindows1252WithCrLf) {
    for (const auto& [base, folder] :
         {std::pair{"European", EuropeanFolder()}, std::pair{"ASCII", AsciiFolder()}}) {
        SCOPED_TRACE(base);
        const Converted expected = Convert(Write(folder, Forms()[0], false));
        EXPECT_EQ(expected.messages, std::vector<std::string>{});
        ASSERT_EQ(GetItemCount(), 4);
        EXPECT_EQ(InfoItems[0]->GetList(), "1,2,3");
        StockItemList stock;
        InfoItems[2]->GetStockItemList(stock);
        ASSERT_EQ(stock.size(), 9u);
        EXPECT_EQ(std::get<std::string>(stock[2]).find("\r\nfrisch??"), 11u);  // two lines
        EXPECT_EQ(stock[7], TypedValue(int16_t{3}));                           // links
        EXPECT_EQ(stock[8], TypedValue(int16_t{0}));
        EXPECT_EQ(expected.rawRecords.size(), 2u);
        EXPECT_EQ(expected.rawRecords[0].second, "Zeile eins\r\nZeile zwei");

        for (const Form& form : Forms()) {
            SCOPED_TRACE(form.what);
            const Converted got = Convert(Write(folder, form, false));
            EXPECT_EQ(got.messages, std::vector<std::string>{});
            EXPECT_EQ(got.image, expected.image);
            EXPECT_EQ(got.rawRecords, expected.rawRecords);
        }
    }
}

// Characters Windows-1252 cannot hold are stored as "?" and said, file by file
// and line by line; the rest converts as ever.
TEST_F(TextFileFormsTest, CharactersWindows1252CannotHoldAreStoredAsQuestionMarksAndSaid) {
    const Converted expected = Convert(Write(EuropeanFolder(), Forms()[0], false));
    const std::string say = " and were stored as \"?\": ";
    const std::vector<std::string> messages = {
        "Some characters cannot be stored in forms.vlx" + say + "line 2: U+2713.",
        "Some characters cannot be stored in \xC3\x84pfel-info.txt" + say +
            "line 2: U+03A9, U+2713.",
        "Some characters cannot be stored in sizes.tbl" + say + "line 3: U+2713.",
        "Some characters cannot be stored in raw.txt" + say + "line 4: U+2713.",
    };
    for (const Form& form : Forms()) {
        if (!form.utf8) continue;
        SCOPED_TRACE(form.what);
        const Converted got = Convert(Write(EuropeanFolder(), form, true));
        EXPECT_EQ(got.messages, messages);
        EXPECT_EQ(got.image, expected.image);
        EXPECT_EQ(got.rawRecords, expected.rawRecords);
    }
}

// A path in a UTF-8 file reaches the file system as written, even with characters
// that every name in the database stores as "?".
TEST_F(TextFileFormsTest, Utf8PathsReachTheFileSystemAsWritten) {
    const std::string tick = "\xE2\x9C\x93";
    WriteFile(tick + ".lst", "Notes\n");
    WriteFile(tick + "-notes.txt", "from the file named with a tick");
    WriteFile(tick + ".stk", "1\nS\n" + tick + "-notes.txt\n" + tick + ".lst\n");
    // Only the name of item 2 is stored with a "?".
    WriteFile("paths.vlx", tick + ".pdb\nPaths\n0\nContents,0," + tick + ".lst\nNotes,1," + tick +
                               "-notes.txt\nStock " + tick + ",4," + tick + ".stk\n");
    std::string vlx = "paths.vlx";
    ASSERT_TRUE(gDatabase->ImportVellixFormat(vlx, true));
    EXPECT_EQ(hooks->MessageTexts(),
              std::vector<std::string>{"Some characters cannot be stored in paths.vlx and were "
                                       "stored as \"?\": line 6: U+2713."});
    EXPECT_EQ(InfoItems[2]->Name, "Stock ?");
    EXPECT_EQ(InfoItems[0]->GetList(), "1");
    EXPECT_EQ(InfoItems[1]->GetText(), "from the file named with a tick");
    StockItemList stock;
    InfoItems[2]->GetStockItemList(stock);
    EXPECT_EQ(stock, (StockItemList{"1", "S", "from the file named with a tick", int16_t{1}}));
    EXPECT_EQ(gDatabase->GetFileName(), PathOf(tick + ".pdb"));
}
}  // namespace
