/*
 * Converts between Windows-1252 bytes and QStrings through one table built on first use. A
 * function-local static makes that build happen once. File paths bypass the table and go through
 * Qt's own name encoding.
 */
#include "TextCodec.h"
#include <QFile>

#include <array>
#include <unordered_map>

#include "StringRoutines.h"

namespace {

struct CodeTable {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, char> fromUnicode;

    CodeTable() {
        for (int b = 0; b < 256; ++b) {
            char16_t u = Windows1252ToUnicode(static_cast<unsigned char>(b));
            toUnicode[b] = u;
            // emplace does not overwrite, so if two bytes mapped to one character, the lower byte
            // would be the one kept.
            fromUnicode.emplace(u, static_cast<char>(b));
        }
    }
};

const CodeTable& Table() {
    static const CodeTable table;
    return table;
}

}  // namespace

QString FromAnsi(const std::string& bytes) {
    const CodeTable& table = Table();
    QString text;
    // Each byte yields exactly one QChar, so the string is sized up front and filled in place.
    text.resize(static_cast<qsizetype>(bytes.size()));
    QChar* out = text.data();
    for (unsigned char b : bytes) *out++ = QChar(table.toUnicode[b]);
    return text;
}

std::string ToAnsi(const QString& text) {
    const CodeTable& table = Table();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t u = text.at(i).unicode();
        // A character outside the basic plane is one '?', not two.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            bytes += '?';
            continue;
        }
        auto found = table.fromUnicode.find(u);
        // Any character that is not in the table, a lone surrogate included, becomes '?'.
        bytes += found != table.fromUnicode.end() ? found->second : '?';
    }
    return bytes;
}

QString FromPath(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
