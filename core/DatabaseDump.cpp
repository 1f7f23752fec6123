/*
 * Builds the text listing that DumpDatabase returns and the quoting that every database string in
 * it goes through. Header fields come from the stored header through HeaderWord and HeaderText,
 * and the name and target application come from gDatabase. Each entry of InfoItems then gets a
 * title line and a block chosen by its kind, written by one of the Dump helpers. All helpers
 * append to one output string, so the listing's line order is the order of the calls in
 * DumpDatabase.
 */
#include "DatabaseDump.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "Bitmap.h"
#include "ItemStore.h"
#include "StringLists.h"
#include "StringRoutines.h"
#include "TableLayout.h"
#include "TargetApps.h"
#include "clsDatabase.h"

namespace {
// Indexed by the kind value, so the order here must match the kind numbers 0 to 4 that KindName
// accepts.
const char* const kKindNames[] = {"list", "text", "bitmap", "table", "stock"};

std::string KindName(int16_t kind) {
    if (kind >= 0 && kind <= 4) return kKindNames[kind];
    // Kinds outside 0 to 4 still get a title, e.g. kind 7 shows as "kind 7", so an unknown item
    // does not stop the listing.
    return "kind " + std::to_string(kind);
}

// Reads width bytes high byte first. The stored header starts after the name field, so a file
// offset is moved down by kNameFieldSize: HeaderWord(34, 2) combines the bytes at 34 -
// kNameFieldSize and the one after. There is no range check, so fileOffset must not be below
// kNameFieldSize or run past the header.
uint32_t HeaderWord(size_t fileOffset, size_t width) {
    const auto& header = gDatabase->GetDatabaseHeader();
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value = value << 8 | header[fileOffset - clsDatabase::kNameFieldSize + i];
    }
    return value;
}

std::string HeaderText(size_t fileOffset) {
    const auto& header = gDatabase->GetDatabaseHeader();
    const auto* start = header.data() + (fileOffset - clsDatabase::kNameFieldSize);
    // Exactly four bytes, zero bytes included, so a short code still shows each byte, with a zero
    // byte appearing as \x00 once quoted.
    return std::string(reinterpret_cast<const char*>(start), 4);
}

// The shortest text that gives the value back exactly.
std::string FormatFloat(float value) {
    // The text from FormatStockValue is kept only if parsing it gives the same float. If it would
    // round away a digit the value holds, the read-back differs and std::to_chars writes the
    // shortest text that parses back exactly. The listing therefore never hides a change in a
    // value.
    std::string shown = FormatStockValue(value);
    float back = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), back);
    if (back == value) return shown;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ItemReference(int32_t index) {
    std::string text = std::to_string(index);
    // Out-of-range indices print as the bare number, so a link that names no item still shows
    // instead of failing.
    if (index >= 0 && index < GetItemCount()) text += " " + QuoteForDump(InfoItems[index]->Name);
    return text;
}

void DumpReferences(std::string& out, const char* label, const clsVellixItem& item) {
    std::vector<int16_t> list;
    int16_t count = item.GetIntList(list);
    // Produces e.g. "  children (2): 3 "A", 5 "B"", or just "  children (0)" for an empty list.
    // Only the first count entries of the list are read.
    out += "  " + std::string(label) + " (" + std::to_string(count) + ")";
    for (int16_t i = 0; i < count; ++i) out += (i == 0 ? ": " : ", ") + ItemReference(list[i]);
    out += "\n";
}

void DumpText(std::string& out, const clsVellixItem& item) {
    const std::string& text = item.GetText();
    out += "  characters: " + std::to_string(text.size()) + "\n";
    size_t start = 0;
    // Splits on CR LF only. "a\r\nb" gives two lines, and "a\r\n" gives one, because the last CR
    // LF starts no new line. A lone \r or \n stays inside its line and is escaped by QuoteForDump,
    // and empty text prints only the character count.
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        size_t next = end == std::string::npos ? text.size() : end + 2;
        if (end == std::string::npos) end = text.size();
        out += "  | " + QuoteForDump(text.substr(start, end - start)) + "\n";
        start = next;
    }
}

void DumpTable(std::string& out, const clsVellixItem& item) {
    const std::vector<uint8_t>& data = item.RawData();
    // The layout is read from the item's raw bytes. The widths, one byte per column, and the
    // packed cells are then taken at the offsets the layout gives.
    ByteReader in(data.data(), data.size(), "table");
    TableLayout layout = ReadTableLayout(in);
    out += "  " + std::to_string(layout.rows) + " rows x " + std::to_string(layout.cols) +
           " columns, " + (layout.isLong ? "long" : "short") + " layout, " +
           std::to_string(data.size()) + " bytes\n";
    out += "  widths:";
    for (size_t c = 0; c < layout.cols; ++c) {
        out += " " + std::to_string(data[layout.widthsOffset + c]);
    }
    out += "\n";
    std::vector<std::string> cells;
    UnpackStringList(cells, layout.CellCount(), data, layout.cellsOffset);
    for (size_t r = 0; r < layout.rows; ++r) {
        out += "  row " + std::to_string(r + 1) + ":";
        for (size_t c = 0; c < layout.cols; ++c) {
            // Cells are stored row by row. In a four-column table, row 2, column 3 is cells[1 * 4
            // + 2], which is cells[6].
            out += (c == 0 ? " " : " | ") + QuoteForDump(cells[r * layout.cols + c]);
        }
        out += "\n";
    }
}

void DumpStock(std::string& out, const clsVellixItem& item) {
    const auto& header = item.GetStockHeader();
    out += "  header:";
    for (int16_t word : header) out += " " + std::to_string(word);
    out += "\n";
    StockItemList fields;
    item.GetStockItemList(fields);
    // Fields 0 to 2 are shown only when they hold a string. A missing field or a field of another
    // type prints "(none)", so a short field list never reads past its end.
    auto text = [&](size_t i) {
        return i < fields.size() && std::holds_alternative<std::string>(fields[i])
                   ? QuoteForDump(std::get<std::string>(fields[i]))
                   : std::string("(none)");
    };
    out += "  barcode: " + text(0) + "\n";
    out += "  sku: " + text(1) + "\n";
    out += "  description: " + text(2) + "\n";
    // Pairs are numbered from 1 in the listing, while GetStockItemLabel and GetStockItemValue take
    // the 0-based index.
    for (int16_t p = 0; p < item.GetStockPairCount(); ++p) {
        out += "  pair " + std::to_string(p + 1) + ": " + QuoteForDump(item.GetStockItemLabel(p)) +
               " = " + FormatFloat(item.GetStockItemValue(p)) + "\n";
    }
    DumpReferences(out, "links", item);
}

void DumpBitmap(std::string& out, const clsVellixItem& item) {
    const std::vector<uint8_t>& data = item.RawData();
    int32_t width = 0, height = 0;
    GetPalmBitmapSize(data, width, height);
    // Two bytes at 4 and 5, high byte first. Data shorter than six bytes shows 0 rather than
    // reading past the end.
    uint32_t rowBytes = data.size() >= 6 ? static_cast<uint32_t>(data[4] << 8 | data[5]) : 0;
    out += "  " + std::to_string(width) + " x " + std::to_string(height) + " pixels, row bytes " +
           std::to_string(rowBytes) + ", " +
           (IsCompressedPalmBitmap(data) ? "compressed" : "uncompressed") + ", " +
           std::to_string(data.size()) + " bytes\n";
}
}  // namespace

std::string QuoteForDump(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    // Only a lower bound: escapes take two or four characters and UTF-8 needs up to three bytes
    // per character, so the string may still grow.
    quoted.reserve(text.size() + 2);
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\r':
                quoted += "\\r";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '"':
                quoted += "\\\"";
                break;
            default: {
                // The five bytes Windows-1252 leaves undefined stand for control
                // characters too; escaped, they stay visible and give the byte back.
                char16_t character = Windows1252ToUnicode(byte);
                // The test is on the mapped character but the escape writes the original byte.
                // Byte 0x07 becomes \x07, and DEL and the C1 range 0x80 to 0x9F are escaped the
                // same way, so the byte can be read back from the listing.
                if (character < 0x20 || (character >= 0x7F && character < 0xA0)) {
                    quoted += "\\x";
                    quoted += hex[byte >> 4];
                    quoted += hex[byte & 15];
                } else if (byte < 0x80) {
                    quoted += c;
                } else {
                    // Each byte of 0x80 and above is converted alone, which works because
                    // Windows-1252 maps every byte to one character.
                    quoted += Windows1252ToUtf8(std::string_view(&c, 1));
                }
            }
        }
    }
    return quoted + "\"";
}

std::string DumpDatabase() {
    // Header lines come in a fixed order and each is always written, so two listings line up field
    // by field for diff.
    std::string out = "Vellix database\n";
    out += "name: " + QuoteForDump(gDatabase->InfoPalmName) + "\n";
    out += "type: " + QuoteForDump(HeaderText(60)) + "\n";
    out += "creator: " + QuoteForDump(HeaderText(64)) + "\n";
    int16_t row = gDatabase->TargetApp;
    // A target application outside the table is listed as unknown instead of indexing past
    // TargetAppNames.
    if (row >= 0 && row < kTargetAppCount) {
        out += "target application: " + std::to_string(row) + " " +
               QuoteForDump(TargetAppNames[row]) + "\n";
    } else {
        out += "target application: unknown\n";
    }
    out += "attributes: " + std::to_string(HeaderWord(32, 2)) + "\n";
    out += "version: " + std::to_string(HeaderWord(34, 2)) + "\n";
    out += "creation date: " + std::to_string(HeaderWord(36, 4)) + "\n";
    out += "modification date: " + std::to_string(HeaderWord(40, 4)) + "\n";
    out += "last backup date: " + std::to_string(HeaderWord(44, 4)) + "\n";
    out += "modification number: " + std::to_string(HeaderWord(48, 4)) + "\n";
    out += "application info offset: " + std::to_string(HeaderWord(52, 4)) + "\n";
    out += "sort info offset: " + std::to_string(HeaderWord(56, 4)) + "\n";
    out += "unique ID seed: " + std::to_string(HeaderWord(68, 4)) + "\n";
    out += "next record list ID: " + std::to_string(HeaderWord(72, 4)) + "\n";
    out += "records: " + std::to_string(HeaderWord(76, 2)) + "\n";
    out += "items: " + std::to_string(GetItemCount()) + "\n";
    out += "size: " + std::to_string(gDatabase->CalcDBSize()) + " bytes\n";
    // Items are numbered by their index in InfoItems, the same numbers that ItemReference prints
    // for links.
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        const clsVellixItem& item = *InfoItems[i];
        out += "\nitem " + std::to_string(i) + ": " + KindName(item.GetType()) + " " +
               QuoteForDump(item.Name) + "\n";
        switch (item.GetType()) {
            case kKindList:
                DumpReferences(out, "children", item);
                break;
            case kKindText:
                DumpText(out, item);
                break;
            case kKindBitmap:
                DumpBitmap(out, item);
                break;
            case kKindTable:
                DumpTable(out, item);
                break;
            case kKindStock:
                DumpStock(out, item);
                break;
            // Items of any other kind get only their title line.
            default:
                break;
        }
    }
    return out;
}
