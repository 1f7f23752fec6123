// The .vlx export: every item becomes the import file its kind reads, and every
// choice below mirrors what the importers do with those files, so that the
// conversion of the folder rebuilds the same records. What the files cannot say
// is reported, item by item, instead of being lost in silence.

#include "VlxExport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <unordered_map>
#include <unordered_set>

#include "Bitmap.h"
#include "ByteStream.h"
#include "ItemStore.h"
#include "StringRoutines.h"
#include "SystemCalls.h"
#include "TableLayout.h"
#include "TargetApps.h"
#include "TextFileDecoding.h"
#include "VellixError.h"
#include "clsDatabase.h"
#include "clsVellixItem.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxBaseLength = 40;
constexpr std::string_view kLineEnd = "\r\n";
// The name of the root while the root's own line is imported: the new database's
// placeholder, which a list file can name then.
constexpr std::string_view kPlaceholderRootName = "Untitled";
constexpr std::string_view kRootAlias = "Contents";
// Held header fields (offsets from byte 32) that the conversion writes as zero:
// last backup date, modification number, application and sort info offsets,
// unique ID seed and next record list ID.
constexpr std::array<std::pair<size_t, size_t>, 2> kHeldHeaderRanges{{{12, 28}, {36, 44}}};

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsReservedDeviceName(std::string_view base) {
    std::string upper = ToUpperAscii(base.substr(0, base.find('.')));
    static const std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
    if (std::find(plain.begin(), plain.end(), upper) != plain.end()) return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

// Characters that end or cut a line of an import file, or a name on its way in.
bool BreaksLine(char c) {
    return c == '\r' || c == '\0';
}

bool HasLineBreaker(std::string_view text) {
    return std::any_of(text.begin(), text.end(), BreaksLine);
}

// The text with every character that would cut its line replaced by a space.
std::string WithoutLineBreakers(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), BreaksLine, ' ');
    return out;
}

bool EndsInTrimmedCharacter(std::string_view text) {
    return !text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '\0');
}

bool HasOuterSpace(std::string_view text) {
    return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

// The text with LF line ends when every CR and every LF in it is part of a CR LF,
// so that a reader's LF rule gives the same lines back; else the text as it is,
// which holds a CR and so is read with CR LF line ends.
std::string WithLfLineEndsWhereExact(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pairedCr = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        const bool pairedLf = text[i] == '\n' && i > 0 && text[i - 1] == '\r';
        if ((text[i] == '\r' && !pairedCr) || (text[i] == '\n' && !pairedLf)) {
            return std::string(text);
        }
    }
    std::string lf;
    lf.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(lf),
                 [](char c) { return c != '\r'; });
    return lf;
}

std::string Quoted(std::string_view text) {
    return "\"" + EscapeControlCharacters(text) + "\"";
}

// The shortest decimal text that the stock import reads back as exactly value.
std::string StockValueText(float value) {
    std::array<char, 64> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value));
    return std::string(buffer.data(), result.ptr);
}

// Where a list file line leads, as the import resolves it while the item at
// `importing` is read: the first item of that trimmed name (the items before it
// are in the database, itself and those after it still pending, all in index
// order), except that while the root is read the database holds only the
// placeholder root; then "Contents" for the root.
class ReferenceModel {
  public:
    explicit ReferenceModel(const std::vector<std::string>& trimmedNames) {
        for (size_t i = trimmedNames.size(); i-- > 1;) {
            firstFrom1_[trimmedNames[i]] = static_cast<int32_t>(i);
        }
        first_ = firstFrom1_;
        if (!trimmedNames.empty()) first_[trimmedNames[0]] = 0;
    }

    int32_t Resolve(const std::string& name, int32_t importing) const {
        if (importing == 0) {
            if (name == kPlaceholderRootName) return 0;
            if (auto found = firstFrom1_.find(name); found != firstFrom1_.end())
                return found->second;
        } else if (auto found = first_.find(name); found != first_.end()) {
            return found->second;
        }
        return name == kRootAlias ? 0 : -1;
    }

  private:
    std::unordered_map<std::string, int32_t> first_;
    std::unordered_map<std::string, int32_t> firstFrom1_;
};

// The export's test seams, off unless a test sets them.
std::function<void()> gBeforeFirstFileHook;
int64_t gFailAfterBytes = -1;

constexpr int kTempNameAttempts = 16;
constexpr const char* kAppeared =
    "an entry of that name appeared in the folder after it was found empty, and is left as it "
    "was";

// Collects the files of an export, then writes them into the folder held open:
// each by name inside that folder, never through a link. A new name is created
// exclusively; with force an old file is replaced by a complete new one renamed
// over it, so the old file stays whole until then and its hard links keep it.
class FolderWriter {
  public:
    FolderWriter(fs::path folder, bool force, ExportReport& report)
        : folder_(std::move(folder)), force_(force), report_(report) {}

    void Write(const std::string& name, std::string_view bytes) {
        files_.emplace_back(name, std::string(bytes));
    }

    void WriteAll() {
        std::string why;
        OpenedFolder folder;
        if (!OpenFolderNoFollow(folder_.string(), folder, why)) {
            throw VellixError("Cannot export to " + EscapeControlCharacters(folder_.string()) +
                              ": " + why + ".");
        }
        folder_ = folder.path;
        struct Closer {
            OpenedFolder& folder;
            ~Closer() { CloseFolder(folder); }
        } closer{folder};
        if (gBeforeFirstFileHook) gBeforeFirstFileHook();
        failAfter_ = gFailAfterBytes;
        for (next_ = 0; next_ < files_.size(); ++next_) {
            const auto& [name, bytes] = files_[next_];
            const FolderEntryKind old = GetFolderEntryKind(folder, name);
            if (old != FolderEntryKind::Missing && !force_) Fail(folder, kAppeared);
            if (old == FolderEntryKind::Other) {
                Fail(folder, "an entry that is no regular file has that name");
            }
            if (old == FolderEntryKind::Missing) {
                WriteNew(folder, name, bytes);
            } else {
                Replace(folder, name, bytes);
            }
            report_.written.push_back(Shown(name));
            (old == FolderEntryKind::Missing ? created_ : report_.replaced)
                .push_back(report_.written.back());
        }
    }

  private:
    std::string Shown(const std::string& name) const { return (folder_ / name).string(); }

    // Writes a file created for the purpose; a file cut short is removed.
    bool WriteCreated(const OpenedFolder& folder, const std::string& name, intptr_t file,
                      std::string_view bytes, std::string& why) {
        bool written = true;
        if (failAfter_ >= 0 && bytes.size() > static_cast<uint64_t>(failAfter_)) {
            WriteAllToFile(file, bytes.substr(0, static_cast<size_t>(failAfter_)), why);
            why = std::strerror(ENOSPC);
            written = false;
        } else {
            written = WriteAllToFile(file, bytes, why);
            if (failAfter_ >= 0) failAfter_ -= static_cast<int64_t>(bytes.size());
        }
        std::string closeWhy;
        if (!CloseCreatedFile(file, closeWhy) && written) {
            why = closeWhy;
            written = false;
        }
        if (!written) cutShortRemoved_ = RemoveFromFolder(folder, name);
        return written;
    }

    void WriteNew(const OpenedFolder& folder, const std::string& name, std::string_view bytes) {
        bool exists = false;
        std::string why;
        const intptr_t file = CreateNewFileInFolder(folder, name, exists, why);
        if (file < 0) {
            Fail(folder, !exists  ? why
                         : force_ ? "an entry of that name appeared in the folder meanwhile, and "
                                    "is left as it was"
                                  : kAppeared);
        }
        if (!WriteCreated(folder, name, file, bytes, why)) {
            cutShort_ = true;
            Fail(folder, why);
        }
    }

    void Replace(const OpenedFolder& folder, const std::string& name, std::string_view bytes) {
        static std::mt19937_64 generator{std::random_device{}()};
        std::string temp, why;
        intptr_t file = -1;
        for (int attempt = 0; attempt < kTempNameAttempts && file < 0; ++attempt) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                          static_cast<unsigned long long>(generator() & 0xffffffffULL));
            temp = "." + name + suffix;
            bool exists = false;
            file = CreateNewFileInFolder(folder, temp, exists, why);
            if (file < 0 && !exists) break;
        }
        if (file < 0) Fail(folder, why);
        std::error_code error;
        const fs::path absolute = fs::absolute(folder_ / temp, error);
        const int slot = RemoveOnTerminationSignal(error ? Shown(temp) : absolute.string());
        const bool written =
            WriteCreated(folder, temp, file, bytes, why) && RenameInFolder(folder, temp, name, why);
        if (!written) RemoveFromFolder(folder, temp);
        ForgetOnTerminationSignal(slot);
        if (!written) Fail(folder, why);
    }

    [[noreturn]] void Fail(const OpenedFolder& folder, const std::string& why) {
        const std::string& name = files_[next_].first;
        std::string message =
            "Cannot write " + EscapeControlCharacters(Shown(name)) + ": " + why + ".";
        if (cutShort_) {
            message += cutShortRemoved_ ? "\r\nWhat was written of it was removed."
                                        : "\r\nWhat was written of it could not be removed.";
        }
        // The files the export would have replaced but did not: they stay whole.
        std::vector<std::string> kept;
        if (force_) {
            for (size_t i = next_; i < files_.size(); ++i) {
                if (i == next_ && cutShort_) continue;
                if (GetFolderEntryKind(folder, files_[i].first) == FolderEntryKind::RegularFile) {
                    kept.push_back(Shown(files_[i].first));
                }
            }
        }
        if (created_.empty() && report_.replaced.empty()) message += "\r\nNo file was written.";
        AppendList(message, "These new files were written and stay", created_);
        AppendList(message, "These files were replaced by new ones", report_.replaced);
        AppendList(message, "These files are left as they were", kept);
        throw VellixError(message);
    }

    static void AppendList(std::string& message, const std::string& what,
                           const std::vector<std::string>& files) {
        if (files.empty()) return;
        // A long export names the first and last few files: the rest lie between.
        constexpr size_t kShown = 10;
        message += "\r\n" + what + " (" + std::to_string(files.size()) + "):";
        for (size_t i = 0; i < files.size(); ++i) {
            if (files.size() > 2 * kShown && i == kShown) {
                message += "\r\n... " + std::to_string(files.size() - 2 * kShown) + " more";
                i = files.size() - kShown;
            }
            message += "\r\n" + EscapeControlCharacters(files[i]);
        }
    }

    fs::path folder_;
    bool force_;
    ExportReport& report_;
    std::vector<std::pair<std::string, std::string>> files_;
    std::vector<std::string> created_;
    size_t next_ = 0;
    int64_t failAfter_ = -1;
    bool cutShort_ = false;
    bool cutShortRemoved_ = false;
};

class Exporter {
  public:
    Exporter(FolderWriter& writer, ExportReport& report, ExportTextForm form)
        : writer_(writer), report_(report), utf8_(form == ExportTextForm::Utf8Lf) {}

    void Run() {
        const size_t count = InfoItems.size();
        for (const auto& item : InfoItems) {
            if (item->GetType() < kKindList || item->GetType() > kKindStock) {
                throw VellixError("Item \"" + EscapeControlCharacters(item->Name) +
                                  "\" has the unknown kind " + std::to_string(item->GetType()) +
                                  " and cannot be exported.");
            }
        }
        PlanNames();
        report_.needsImportColumnWidths =
            std::any_of(InfoItems.begin(), InfoItems.end(),
                        [](const auto& item) { return NeedsWidths(*item); });

        std::string vlx = DatabaseLines();
        for (size_t i = 0; i < count; ++i) {
            current_ = static_cast<int32_t>(i);
            // The item's bytes are those of the file it was read from.
            if (std::string change = gDatabase->StoredOtherwise(*InfoItems[i]); !change.empty()) {
                Inexact("in the file it was opened from " + change);
            }
            vlx += vlxNames_[i] + "," + std::to_string(InfoItems[i]->GetType()) + "," +
                   WriteItem(*InfoItems[i]) + std::string(kLineEnd);
        }
        writer_.Write(databaseBase_ + ".vlx", Encode(vlx, kLinesConvertible));
    }

  private:
    void Inexact(const std::string& why) {
        report_.inexact.push_back("item " + std::to_string(current_) + " " +
                                  Quoted(InfoItems[static_cast<size_t>(current_)]->Name) + ": " +
                                  why);
    }
    void DatabaseInexact(const std::string& why) {
        report_.inexact.push_back("database " + Quoted(gDatabase->InfoPalmName) + ": " + why);
    }

    // The names as the .vlx can carry them: the name field ends at the first comma.
    void PlanNames() {
        std::vector<std::string> trimmed;
        trimmed.reserve(InfoItems.size());
        for (size_t i = 0; i < InfoItems.size(); ++i) {
            current_ = static_cast<int32_t>(i);
            const std::string& name = InfoItems[i]->Name;
            std::string written = WithoutLineBreakers(name);
            std::replace(written.begin(), written.end(), ',', ';');
            if (written != name) {
                Inexact(
                    "the name holds a comma, a carriage return or a NUL, which a .vlx item "
                    "line cannot carry: written as " +
                    Quoted(written));
            }
            trimmed.push_back(TrimSpaces(written));
            vlxNames_.push_back(std::move(written));
        }
        trimmedNames_ = std::move(trimmed);
        model_.emplace(trimmedNames_);
    }

    std::string DatabaseLines() {
        const clsDatabase& db = *gDatabase;
        std::string name = BeforeFirstComma(db.InfoPalmName);
        if (name != db.InfoPalmName) {
            DatabaseInexact(
                "the database name holds a comma, a carriage return or a NUL: "
                "written as " +
                Quoted(name));
        }
        databaseBase_ = SafeFileBase(db.InfoPalmName);
        if (databaseBase_.empty()) databaseBase_ = "database";

        int16_t row = db.TargetApp;
        if (row < -1 || row >= kTargetAppCount) {
            DatabaseInexact("its type and creator match no target application: written as row 0");
            row = 0;
        }
        const auto& header = db.GetDatabaseHeader();
        bool held = false;
        for (auto [from, to] : kHeldHeaderRanges) {
            held |= std::any_of(header.begin() + static_cast<long>(from),
                                header.begin() + static_cast<long>(to),
                                [](uint8_t b) { return b != 0; });
        }
        const auto entry = db.GetFirstRecordEntry().bytes;
        held |= std::any_of(entry.begin() + 4, entry.end(), [](uint8_t b) { return b != 0; });
        if (held) {
            DatabaseInexact(
                "the header's backup date, modification number, info offsets, unique "
                "ID seed, next record list ID or record attributes and unique ID are "
                "not carried by a .vlx: a conversion writes them as 0");
        }
        return databaseBase_ + ".pdb" + std::string(kLineEnd) + name + std::string(kLineEnd) +
               std::to_string(row) + std::string(kLineEnd);
    }

    std::string BeforeFirstComma(const std::string& text) {
        return WithoutLineBreakers(text.substr(0, text.find(',')));
    }

    // Whether a text file's line ends may be written as the form writes them: a
    // text file's bytes are its text, line ends included.
    static constexpr bool kLinesConvertible = true;
    static constexpr bool kLineEndsKept = false;

    // The bytes of a text file, given as Windows-1252 with CR LF line ends, in the
    // form of the export.
    std::string Encode(const std::string& text, bool linesConvertible) const {
        if (!utf8_) {
            // Windows-1252 bytes that read as UTF-8 would come back as other
            // characters: such a file is written as what it is read as.
            return IsUtf8TextFile(text) ? Utf8FileBytes(text) : text;
        }
        return Utf8FileBytes(linesConvertible ? WithLfLineEndsWhereExact(text) : text);
    }

    // Writes the item's files; returns the name of the one its .vlx line names.
    std::string WriteItem(const clsVellixItem& item) {
        const std::string base = ItemFileBase(current_, item.Name);
        switch (item.GetType()) {
            case kKindList: {
                std::vector<int16_t> children;
                item.GetIntList(children);
                return PutText(base + ".lst", ListFile(children, "child"), kLinesConvertible);
            }
            case kKindText:
                return PutText(base + ".txt", TextFile(item.GetText(), "text"), kLineEndsKept);
            case kKindBitmap:
                return Put(base + ".bmp", BitmapFile(item));
            case kKindTable:
                return PutText(base + ".tbl", TableFile(item), kLinesConvertible);
            default:
                return WriteStock(item, base);
        }
    }

    std::string Put(const std::string& name, std::string_view bytes) {
        writer_.Write(name, bytes);
        return name;
    }

    std::string PutText(const std::string& name, const std::string& text, bool linesConvertible) {
        return Put(name, Encode(text, linesConvertible));
    }

    // A text file with LF line ends has them read as CR LF. A text whose line
    // feeds follow no carriage return gets a CR LF at its end, which the text
    // import drops, so that the file holds a CR and keeps its bytes.
    std::string TextFile(const std::string& text, const std::string& what) {
        if (EndsInTrimmedCharacter(text)) {
            Inexact("the " + what +
                    " ends in a carriage return, line feed or NUL, which the text "
                    "import drops");
        }
        std::string file = text;
        if (HasLfLineEnds(file) && file.find('\n') != std::string::npos) file += kLineEnd;
        return file;
    }

    std::string ListFile(const std::vector<int16_t>& targets, const std::string& what) {
        std::string file;
        for (size_t k = 0; k < targets.size(); ++k) {
            const int32_t target = targets[k];
            const std::string place = what + " " + std::to_string(k + 1);
            if (target < 0 || static_cast<size_t>(target) >= InfoItems.size()) {
                Inexact(place + " refers to item " + std::to_string(target) +
                        ", which does not exist: left out");
                continue;
            }
            std::optional<std::string> name = ReferenceName(target);
            if (!name) {
                name = trimmedNames_[static_cast<size_t>(target)];
                const int32_t reached = model_->Resolve(*name, current_);
                Inexact(place + " refers to item " + std::to_string(target) +
                        ", which a list file can name only as " + Quoted(*name) + ", and that " +
                        (reached < 0 ? std::string("names no item")
                                     : "leads to item " + std::to_string(reached)));
            }
            file += *name;
            file += kLineEnd;
        }
        return file;
    }

    // A name that the import resolves to target while the current item is read.
    std::optional<std::string> ReferenceName(int32_t target) const {
        const std::string& own = trimmedNames_[static_cast<size_t>(target)];
        if (model_->Resolve(own, current_) == target) return own;
        if (target == 0) {
            for (std::string_view alias : {kRootAlias, kPlaceholderRootName}) {
                if (model_->Resolve(std::string(alias), current_) == 0) return std::string(alias);
            }
        }
        return std::nullopt;
    }

    std::string BitmapFile(const clsVellixItem& item) {
        std::vector<uint8_t> image;
        item.GetBitmapData(image);
        std::vector<uint8_t> file;
        if (ExportPalmBitmapData(image, file)) {
            Inexact(
                "the bitmap cannot be written as a Windows bitmap: the import gives the "
                "default bitmap");
            return {};
        }
        // The conversion decides the row length and the compression itself, so
        // the file is converted back here to see whether it gives the same image.
        std::vector<uint8_t> back;
        if (ImportWindowsBitmapData(file, back) || back != image) {
            int32_t width = 0, height = 0;
            GetPalmBitmapSize(image, width, height);
            const int rowBytes = image.size() >= 6 ? image[4] << 8 | image[5] : 0;
            std::string why;
            if (rowBytes != GetWindowsRowStride(width)) {
                why = "its rows are " + std::to_string(rowBytes) +
                      " bytes long, where a Windows bitmap of its width has " +
                      std::to_string(GetWindowsRowStride(width));
            } else if (IsCompressedPalmBitmap(image) != IsCompressedPalmBitmap(back)) {
                why = IsCompressedPalmBitmap(image) ? "it is compressed where the import keeps it "
                                                      "plain"
                                                    : "it is stored uncompressed where the "
                                                      "import compresses it";
            } else {
                why =
                    "its stored form differs from the one the import writes for the same "
                    "pixels";
            }
            Inexact("the bitmap comes back with the same pixels but other bytes: " + why);
        }
        return {reinterpret_cast<const char*>(file.data()), file.size()};
    }

    static std::optional<TableLayout> ReadLayout(const clsVellixItem& item) {
        const std::vector<uint8_t>& data = item.RawData();
        ByteReader in(data.data(), data.size(), "table");
        try {
            return ReadTableLayout(in);
        } catch (const VellixError&) {
            return std::nullopt;
        }
    }

    static bool NeedsWidths(const clsVellixItem& item) {
        if (item.GetType() != kKindTable) return false;
        std::optional<TableLayout> layout = ReadLayout(item);
        if (!layout) return false;
        const std::vector<uint8_t>& data = item.RawData();
        return std::any_of(data.begin() + static_cast<long>(layout->widthsOffset),
                           data.begin() + static_cast<long>(layout->cellsOffset),
                           [](uint8_t w) { return w != kImportColumnWidth; });
    }

    std::string TableFile(const clsVellixItem& item) {
        std::optional<TableLayout> layout = ReadLayout(item);
        if (!layout) {
            Inexact("the table data is damaged: the import gives the default table");
            return {};
        }
        const std::vector<uint8_t>& data = item.RawData();
        const size_t rows = layout->rows, cols = layout->cols;
        if (rows < 1 || cols < 1 || static_cast<int64_t>(rows * cols) > kMaxTableCells) {
            Inexact("a table of " + std::to_string(rows) + " rows and " + std::to_string(cols) +
                    " columns is refused by the import, which gives the default table");
        } else if (layout->isLong != (rows > kMaxShortTableRows || cols > kMaxShortTableRows)) {
            Inexact(std::string("the table is stored in the ") +
                    (layout->isLong ? "long" : "short") + " layout, which the import uses only " +
                    (layout->isLong ? "beyond" : "up to") + " 250 rows or columns");
        }
        std::string file;
        if (report_.needsImportColumnWidths) {
            bool clamped = false;
            for (size_t c = 0; c < cols; ++c) {
                const uint8_t width = data[layout->widthsOffset + c];
                clamped |= width > kWidestColumn;
                if (c > 0) file += '|';
                file += std::to_string(width);
            }
            if (clamped) Inexact("a column width above 250 is imported as 250");
            file += kLineEnd;
        }
        bool bars = false, spaces = false, breaks = false;
        size_t pos = layout->cellsOffset;
        for (size_t r = 0; r < rows; ++r) {
            std::string line;
            bool lastEmpty = false;
            for (size_t c = 0; c < cols; ++c) {
                const auto end = static_cast<size_t>(
                    std::find(data.begin() + static_cast<long>(pos), data.end(), uint8_t{0}) -
                    data.begin());
                std::string cell(data.begin() + static_cast<long>(pos),
                                 data.begin() + static_cast<long>(end));
                pos = std::min(end + 1, data.size());
                bars |= cell.find('|') != std::string::npos;
                spaces |= HasOuterSpace(cell);
                breaks |= HasLineBreaker(cell);
                // The broken bar is the closest character that splits no cell.
                std::replace(cell.begin(), cell.end(), '|', '\xA6');
                if (c > 0) line += '|';
                line += WithoutLineBreakers(cell);
                lastEmpty = cell.empty();
            }
            // A "|" as a line's last character starts no cell, so a row ending in an
            // empty cell needs one more to keep its column count.
            if (cols > 1 && lastEmpty) line += '|';
            file += line;
            file += kLineEnd;
        }
        if (bars) Inexact("a cell holds \"|\", which separates cells: written as a broken bar");
        if (spaces) Inexact("a cell begins or ends with a space, which the table import trims");
        if (breaks) Inexact("a cell holds a carriage return, which ends a row: written as a space");
        return file;
    }

    std::string WriteStock(const clsVellixItem& item, const std::string& base) {
        StockItemList fields;
        item.GetStockItemList(fields);
        const auto& header = item.GetStockHeader();
        if (header[0] != 0 || header[1] != 0 || header[2] != 0) {
            Inexact(
                "the first three stock header words are not carried by a stock file: the "
                "import writes them as 0");
        }
        if (fields.size() < 3) {
            Inexact("the item holds no stock fields: the import gives empty ones");
            fields.resize(3, std::string());
        }
        bool breaks = false;
        auto line = [&](const TypedValue& value) {
            const std::string* text = std::get_if<std::string>(&value);
            if (!text) return std::string(kLineEnd);
            breaks |= HasLineBreaker(*text);
            return WithoutLineBreakers(*text) + std::string(kLineEnd);
        };
        std::string file = line(fields[0]) + line(fields[1]);

        const std::string* description = std::get_if<std::string>(&fields[2]);
        if (description && !description->empty()) {
            file += PutText(base + "-description.txt", TextFile(*description, "description"),
                            kLinesConvertible);
        }
        file += kLineEnd;
        std::vector<int16_t> links;
        for (const TypedValue& value : fields) {
            if (const int16_t* link = std::get_if<int16_t>(&value)) links.push_back(*link);
        }
        if (!links.empty()) {
            file += PutText(base + "-links.lst", ListFile(links, "link"), kLinesConvertible);
        }
        file += kLineEnd;

        bool nonFinite = false;
        for (size_t i = 3; i + 1 < fields.size(); i += 2) {
            if (!std::holds_alternative<std::string>(fields[i])) break;
            file += line(fields[i]);
            float value = 0;
            if (const float* stored = std::get_if<float>(&fields[i + 1])) value = *stored;
            if (!std::isfinite(value)) {
                nonFinite = true;
                value = std::isnan(value) ? 0.0f
                                          : std::copysign(std::numeric_limits<float>::max(), value);
            }
            file += StockValueText(value) + std::string(kLineEnd);
        }
        if (breaks) {
            Inexact(
                "a stock line holds a carriage return or a NUL, which ends its line: written "
                "as a space");
        }
        if (nonFinite) {
            Inexact(
                "a stock value is not a finite number: written as the nearest one the "
                "import can read");
        }
        return PutText(base + ".stk", file, kLinesConvertible);
    }

    FolderWriter& writer_;
    ExportReport& report_;
    std::string databaseBase_;
    std::vector<std::string> vlxNames_;
    std::vector<std::string> trimmedNames_;
    std::optional<ReferenceModel> model_;
    int32_t current_ = 0;
    bool utf8_ = false;
};

void PrepareFolder(const fs::path& folder, bool force) {
    std::error_code error;
    const std::string shown = EscapeControlCharacters(folder.string());
    if (fs::exists(folder, error)) {
        if (!fs::is_directory(folder, error)) {
            throw VellixError("Cannot export to " + shown + ": it is no folder.");
        }
        if (!force && !fs::is_empty(folder, error)) {
            throw VellixError("Cannot export to " + shown +
                              ": the folder is not empty. Choose an empty folder.");
        }
        if (error) throw VellixError("Cannot export to " + shown + ": " + error.message() + ".");
        return;
    }
    fs::create_directories(folder, error);
    if (error) {
        throw VellixError("Cannot create the folder " + shown + ": " + error.message() + ".");
    }
}
}  // namespace

std::string SafeFileBase(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (IsAsciiAlnum(c) || c == '-') {
            out.push_back(static_cast<char>(c));
        } else if (!out.empty() && out.back() != '_') {
            out.push_back('_');
        }
        if (out.size() > kMaxBaseLength) break;
    }
    if (out.size() > kMaxBaseLength) out.resize(kMaxBaseLength);
    while (!out.empty() && out.back() == '_') out.pop_back();
    if (IsReservedDeviceName(out)) out += '_';
    return out;
}

std::string ItemFileBase(int32_t index, std::string_view name) {
    std::string safe = SafeFileBase(name);
    return std::to_string(index) + (safe.empty() ? "" : "-" + safe);
}

ExportReport ExportVellixFolder(const std::string& dir, bool force, ExportTextForm form) {
    const fs::path folder(dir);
    PrepareFolder(folder, force);
    ExportReport report;
    FolderWriter writer(folder, force, report);
    Exporter(writer, report, form).Run();
    writer.WriteAll();
    return report;
}

void SetExportHookForTests(std::function<void()> hook) {
    gBeforeFirstFileHook = std::move(hook);
}

void FailExportAfterBytesForTests(int64_t bytes) {
    gFailAfterBytes = bytes;
}

std::string ExportSummary(const std::string& dir, const ExportReport& report) {
    std::string text = "The database was written as " + std::to_string(report.written.size()) +
                       " files into " + EscapeControlCharacters(dir) + ".";
    if (report.needsImportColumnWidths) {
        text +=
            "\r\nIts table files start with their column widths: convert it with the "
            "setting \"Import Column Widths\" at 1.";
    }
    if (!report.inexact.empty()) {
        text += "\r\nThese will not come back exactly:";
        constexpr size_t kShown = 20;
        for (size_t i = 0; i < report.inexact.size() && i < kShown; ++i) {
            text += "\r\n" + EscapeControlCharacters(report.inexact[i]);
        }
        if (report.inexact.size() > kShown) {
            text += "\r\n... and " + std::to_string(report.inexact.size() - kShown) + " more.";
        }
    }
    return text;
}
