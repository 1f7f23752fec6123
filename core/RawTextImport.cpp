#include "RawTextImport.h"

#include "ImportRoutines.h"
#include "StringRoutines.h"
#include "VellixError.h"

namespace {

// The most characters a Text item's text holds.
constexpr size_t kMaxRawText = 32767;

void CheckText(const RawTextRecord& record, const std::string& fileName) {
    if (record.text.size() > kMaxRawText) {
        throw VellixError("The text of \"" + EscapeControlCharacters(record.title) + "\" in " +
                          EscapeControlCharacters(fileName) + " holds " +
                          std::to_string(record.text.size()) +
                          " characters; a Text item holds at most 32767.");
    }
    if (record.text.find('\0') != std::string::npos) {
        throw VellixError("The text of \"" + EscapeControlCharacters(record.title) + "\" in " +
                          EscapeControlCharacters(fileName) +
                          " holds a NUL character, which a Text item cannot store.");
    }
}

}  // namespace

std::vector<RawTextRecord> ParseRawTextItems(std::string_view contents,
                                             const std::string& fileName) {
    std::vector<RawTextRecord> records;
    // Lines end as in every import file; whatever ended them, a text's lines are
    // joined by CR LF, so a file with LF line ends gives the same texts.
    const std::vector<std::string_view> lines = SplitImportLineViews(contents);
    size_t next = 0;
    while (next < lines.size()) {
        RawTextRecord record;
        record.title = lines[next++];
        while (next < lines.size()) {
            const std::string_view line = lines[next++];
            record.text += line;
            if (!record.text.empty() && record.text.back() == '|') {
                record.text.pop_back();
                break;
            }
            record.text += "\r\n";
            // Stop gathering a text that is already too long to be stored.
            if (record.text.size() > kMaxRawText) break;
        }
        CheckText(record, fileName);
        records.push_back(std::move(record));
    }
    return records;
}
