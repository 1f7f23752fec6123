/*
 * Writes a folder of plain input files and a .vlx index for the conversion benchmark. Small
 * builders make word text, pipe-separated tables, name lists and one-bit BMP files from a shared
 * std::mt19937. WriteConversionSet picks each item's kind from its index, writes the item's files
 * and appends a line naming it to the .vlx. Draws happen in call order, so a seed gives the same
 * files.
 */
#pragma once

// The files of the conversion benchmark: a .vlx database of 32767 items of every
// kind and the item files it names, written once into a folder.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace convbench {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    // Throws std::runtime_error when the file cannot be opened for writing.
    if (!file) throw std::runtime_error("cannot write " + path.string());
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

inline std::string ItemName(int index) {
    char name[16];
    // Zero-padded to five digits: 42 becomes "Item00042", the same names NameList writes.
    std::snprintf(name, sizeof name, "Item%05d", index);
    return name;
}

// A one-bit Windows bitmap of width x height with random pixels.
inline std::string OneBitBitmap(int width, int height, std::mt19937& random) {
    // BMP rows are padded to a multiple of 4 bytes: width 32 needs 4 bytes, width 33 needs 8.
    const uint32_t rowBytes = ((static_cast<uint32_t>(width) + 31) / 32) * 4;
    const uint32_t pixels = rowBytes * static_cast<uint32_t>(height);
    std::string bmp;
    auto put16 = [&](uint32_t v) { bmp.append({char(v & 0xFF), char(v >> 8 & 0xFF)}); };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // A 14-byte file header, a 40-byte info header and two 4-byte palette entries come before the
    // pixels, all little-endian. A 32 x 32 picture is therefore 62 + 128 = 190 bytes.
    bmp += "BM";
    put32(14 + 40 + 8 + pixels);
    put32(0);
    put32(14 + 40 + 8);
    put32(40);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put16(1);
    put16(1);
    put32(0);
    put32(pixels);
    put32(2835);
    put32(2835);
    put32(2);
    put32(0);
    // Entry 0 is black and entry 1 white, so a set bit shows white; the padding bytes are random
    // too.
    put32(0x00000000);
    put32(0x00FFFFFF);
    for (uint32_t i = 0; i < pixels; ++i) bmp.push_back(static_cast<char>(random() & 0xFF));
    return bmp;
}

inline std::string Words(size_t length, std::mt19937& random) {
    static const char* const words[] = {"bolt",   "nut",     "washer", "thread", "steel",
                                        "copper", "12 mm",   "pack",   "order",  "price",
                                        "stock",  "shelf 4", "grade",  "zinc",   "hex"};
    std::string text;
    size_t sinceBreak = 0;
    // Appends whole words until the length is reached, so the text may run past it by one word and
    // separator. A CRLF follows every twelfth word.
    while (text.size() < length) {
        text += words[random() % 15];
        if (++sinceBreak == 12) {
            text += "\r\n";
            sinceBreak = 0;
        } else {
            text += ' ';
        }
    }
    return text;
}

inline std::string Table(int rows, int cols, std::mt19937& random) {
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0) text += '|';
            // Each cell is a space and a number below 100000, with " pcs" added in the first
            // column. Cells are split by '|' and rows end in CRLF.
            text += ' ' + std::to_string(random() % 100000) + (c == 0 ? " pcs" : "");
        }
        text += "\r\n";
    }
    return text;
}

// A list file of count names of random items, forward references included.
inline std::string NameList(int count, int itemCount, std::mt19937& random) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Any index from 0 to itemCount - 1, so a list may name items written after it; index 0 is
        // written as "Contents".
        int index = static_cast<int>(random() % static_cast<uint32_t>(itemCount));
        text += (index == 0 ? std::string("Contents") : ItemName(index)) + "\r\n";
    }
    return text;
}

struct ConversionSet {
    std::string vlxPath;
    std::string outputPath;
    std::vector<std::string> itemFiles;  // every file the conversion reads
};

// Writes the .vlx and its item files into folder. Kinds by index: one list in
// eight, three texts (200 to 3200 bytes), one table (every sixteenth one of 300
// rows), one stock item with description and link files, two 32 x 32 bitmaps.
inline ConversionSet WriteConversionSet(const fs::path& folder, int itemCount = 32767,
                                        uint32_t seed = 20261213) {
    std::mt19937 random(seed);
    fs::create_directories(folder / "items");
    ConversionSet set;
    set.vlxPath = (folder / "bench.vlx").string();
    set.outputPath = (folder / "bench-out.pdb").string();
    // The .vlx starts with the output path, a title and a 0 line, then one "name,kind,file" line
    // per item, with the file path relative to folder.
    std::string vlx = set.outputPath + "\r\nConversion Bench\r\n0\r\n";
    auto add = [&](const std::string& relative, const std::string& bytes) {
        WriteBytes(folder / relative, bytes);
        // itemFiles gets every file written, including each stock item's description and link
        // files.
        set.itemFiles.push_back((folder / relative).string());
    };
    for (int i = 0; i < itemCount; ++i) {
        const std::string stem = "items/" + std::to_string(i);
        std::string name = i == 0 ? std::string("Contents") : ItemName(i);
        int kind = 0;
        std::string file;
        // Index 0 is always the 200-name root list. Other indices go by i % 8: 0 list, 1 to 3
        // text, 4 table, 5 stock, 6 and 7 bitmap.
        switch (i == 0 ? 0 : i % 8) {
            case 0:
                kind = 0;
                file = stem + ".lst";
                add(file, NameList(i == 0 ? 200 : 2 + static_cast<int>(random() % 20), itemCount,
                                   random));
                break;
            case 1:
            case 2:
            case 3:
                kind = 1;
                file = stem + ".txt";
                add(file, Words(200 + random() % 2800, random));
                break;
            case 4:
                kind = 3;
                file = stem + ".tbl";
                // Every sixteenth table is 300 x 3: i = 4 and i = 132 give (i / 8) % 16 == 0,
                // while i = 12 gives 1 and a small table.
                add(file, (i / 8) % 16 == 0 ? Table(300, 3, random)
                                            : Table(4 + static_cast<int>(random() % 12),
                                                    2 + static_cast<int>(random() % 5), random));
                break;
            case 5:
                kind = 4;
                file = stem + ".stk";
                // The description and link files are written before the .stk file that names them
                // by relative path.
                add(stem + "-d.txt", Words(100 + random() % 600, random));
                add(stem + "-l.lst", NameList(3, itemCount, random));
                add(file, std::to_string(400000 + i) + "\r\nSKU-" + std::to_string(i) + "\r\n" +
                              stem + "-d.txt\r\n" + stem + "-l.lst\r\nPrice\r\n" +
                              std::to_string(random() % 1000) + ".25\r\nCount\r\n" +
                              std::to_string(random() % 500) + "\r\n");
                break;
            default:
                kind = 2;
                file = stem + ".bmp";
                add(file, OneBitBitmap(32, 32, random));
                break;
        }
        vlx += name + "," + std::to_string(kind) + "," + file + "\r\n";
    }
    WriteBytes(set.vlxPath, vlx);
    return set;
}

// A table import file of rows x cols cells.
inline std::string LargeTable(int rows, int cols, uint32_t seed = 7) {
    std::mt19937 random(seed);
    return Table(rows, cols, random);
}

}  // namespace convbench
