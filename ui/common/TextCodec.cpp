/*
 * Converts between Windows-1252 bytes and QStrings through one table built on first use, mapping
 * each byte to a UTF-16 unit and each unit back to its byte or -1. ToAnsi writes '?' for a unit
 * with no byte and can collect those characters, which ReportUnstorable turns into one message of
 * U+ codes. The item-text pair rewrites line endings both ways, and paths bypass the table
 * entirely.
 */
#include "TextCodec.h"

#include <QFile>
#include <array>
#include <cstdio>

#include "Messages.h"
#include "StringRoutines.h"

namespace {

constexpr char16_t kCarriageReturnSymbol = 0x240D;
constexpr char16_t kLineFeedSymbol = 0x240A;

struct CodeTable {
    std::array<char16_t, 256> toUnicode{};
    // Every UTF-16 unit maps to its byte, or -1: one lookup per character keeps
    // a megabyte of text quick to convert.
    std::array<int16_t, 65536> fromUnicode{};

    CodeTable() {
        // Units that no byte maps to stay -1, which ToAnsi reads as unstorable.
        fromUnicode.fill(-1);
        for (int b = 0; b < 256; ++b) {
            char16_t u = Windows1252ToUnicode(static_cast<unsigned char>(b));
            toUnicode[b] = u;
            fromUnicode[u] = static_cast<int16_t>(b);
        }
    }
};

const CodeTable& Table() {
    static const CodeTable table;
    return table;
}

void NoteUnstorable(QStringList* unstorable, const QString& character) {
    // A null list collects nothing, and a character already listed is not added again, so the list
    // keeps first appearances in order.
    if (unstorable && !unstorable->contains(character)) unstorable->append(character);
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

std::string ToAnsi(const QString& text, QStringList* unstorable) {
    const CodeTable& table = Table();
    std::string bytes;
    // Every UTF-16 unit yields at most one byte, and a surrogate pair yields a single '?', so the
    // buffer never grows and is cut to n at the end.
    bytes.resize(static_cast<size_t>(text.size()));
    size_t n = 0;
    const qsizetype size = text.size();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        char16_t u = in[i].unicode();
        int16_t b = table.fromUnicode[u];
        if (b >= 0) {
            bytes[n++] = static_cast<char>(b);
            continue;
        }
        // A character outside the basic plane is one '?', not two.
        qsizetype length = 1;
        // A high surrogate without a following low one is noted and replaced on its own.
        if (QChar::isHighSurrogate(u) && i + 1 < size && in[i + 1].isLowSurrogate()) length = 2;
        NoteUnstorable(unstorable, text.mid(i, length));
        i += length - 1;
        bytes[n++] = '?';
    }
    bytes.resize(n);
    return bytes;
}

QString ItemTextToBox(const std::string& itemText) {
    QString text = FromAnsi(itemText);
    QString shown;
    shown.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        QChar c = text.at(i);
        if (c == u'\r') {
            // Example: the bytes a, CR, b, CR, LF, c, LF show as a, the CR symbol, b, a line
            // break, c and the LF symbol.
            if (i + 1 < size && text.at(i + 1) == u'\n') {
                shown += u'\n';
                ++i;
            } else {
                shown += QChar(kCarriageReturnSymbol);
            }
        } else if (c == u'\n') {
            shown += QChar(kLineFeedSymbol);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string ItemTextFromBox(const QString& rawBoxText, QStringList* unstorable) {
    QString text;
    // The extra sixteenth is headroom for breaks that grow from one unit to two.
    text.reserve(rawBoxText.size() + rawBoxText.size() / 16);
    for (QChar c : rawBoxText) {
        switch (c.unicode()) {
            // A paragraph break, a line break within a paragraph (Shift+Enter) and
            // a plain line feed all end a line.
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
            case u'\n':
                text += u"\r\n";
                break;
            case kCarriageReturnSymbol:
                text += u'\r';
                break;
            case kLineFeedSymbol:
                text += u'\n';
                break;
            default:
                text += c;
        }
    }
    return ToAnsi(text, unstorable);
}

std::string DescribeCharacters(const QStringList& characters) {
    std::string described;
    for (const QString& character : characters) {
        if (!described.empty()) described += ", ";
        char code[16];
        // toUcs4 joins a surrogate pair into one code point, and %04X pads to at least four
        // digits, so a character outside the basic plane shows five or six.
        std::snprintf(code, sizeof code, "U+%04X", character.toUcs4().value(0));
        described += code;
    }
    return described;
}

void ReportUnstorable(const QStringList& characters, const std::string& where) {
    if (characters.isEmpty()) return;
    ReportMessage("Some characters cannot be stored in " + where +
                  " and were stored as \"?\": " + DescribeCharacters(characters) + ".");
}

void ReportUnstorable(const QStringList& characters, int32_t index, const std::string& name) {
    ReportUnstorable(characters, "item " + std::to_string(index) + " \"" + name + "\"");
}

QString FromPath(const std::string& path) {
    // Paths go through Qt's local file-name encoding, not the Windows-1252 table.
    return QFile::decodeName(path.c_str());
}

std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
