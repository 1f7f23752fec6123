#include "TextCodec.h"
#include <QFile>

#include <array>
#include <unordered_map>

namespace {

// 0x80..0x9F are the only bytes that differ from Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

struct CodeTable {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, char> fromUnicode;

    CodeTable() {
        for (int b = 0; b < 256; ++b) {
            char16_t u =
                (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : static_cast<char16_t>(b);
            toUnicode[b] = u;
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
