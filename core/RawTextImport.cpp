#include "RawTextImport.h"

#include "VellixError.h"

namespace {

// The most characters a Text item's text holds.
constexpr size_t kMaxRawText = 32767;

// Hands out the lines of contents one by one, each without its line end (CR LF,
// LF or a lone CR). A line end right before the end of the contents starts no
// further line.
class LineReader {
  public:
    explicit LineReader(std::string_view contents) : contents_(contents) {}

    bool AtEnd() const { return next_ >= contents_.size(); }

    std::string_view Next() {
        const size_t start = next_;
        size_t end = start;
        while (end < contents_.size() && contents_[end] != '\r' && contents_[end] != '\n') ++end;
        next_ = end;
        if (end < contents_.size()) {
            next_ = end + 1;
            if (contents_[end] == '\r' && next_ < contents_.size() && contents_[next_] == '\n') {
                ++next_;
            }
        }
        return contents_.substr(start, end - start);
    }

  private:
    std::string_view contents_;
    size_t next_ = 0;
};

void CheckText(const RawTextRecord& record, const std::string& fileName) {
    if (record.text.size() > kMaxRawText) {
        throw VellixError("The text of \"" + record.title + "\" in " + fileName + " holds " +
                          std::to_string(record.text.size()) +
                          " characters; a Text item holds at most 32767.");
    }
    if (record.text.find('\0') != std::string::npos) {
        throw VellixError("The text of \"" + record.title + "\" in " + fileName +
                          " holds a NUL character, which a Text item cannot store.");
    }
}

}  // namespace

std::vector<RawTextRecord> ParseRawTextItems(std::string_view contents,
                                             const std::string& fileName) {
    std::vector<RawTextRecord> records;
    LineReader lines(contents);
    while (!lines.AtEnd()) {
        RawTextRecord record;
        record.title = lines.Next();
        while (!lines.AtEnd()) {
            const std::string_view line = lines.Next();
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
