/*
 * Produces, from one seed, the full bytes of a database image. A Generator wraps one Mersenne
 * Twister and turns its draws into the payload of each item kind. GenerateDatabase draws the
 * kinds, hangs each item under an earlier list, fills every item, then writes the header, the
 * record table, a kind index record and the item records. All draws come from one engine in a
 * fixed order, so the same seed and count give the same bytes.
 */
#pragma once

// Builds a large database of every kind, byte by byte, for the benchmarks: a
// deep hierarchy of lists with cross links, texts of a few hundred bytes to
// several kilobytes, short and long tables, stock items with links and
// compressed bitmaps. The bytes are laid out as the editor writes them, so the
// file opens and saves back unchanged.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace benchdb {

// Writes the high byte first; PutBE32 does the same with the high half first, so 0x01020304
// becomes 01 02 03 04.
inline void PutBE16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xff));
}
inline void PutBE32(std::string& out, uint32_t v) {
    PutBE16(out, static_cast<uint16_t>(v >> 16));
    PutBE16(out, static_cast<uint16_t>(v & 0xffff));
}
// Always writes exactly width bytes (width must be at least 1): up to width - 1 characters, a NUL,
// then spaces. "Contents" in a 50-byte field is 8 characters, the NUL and 41 spaces.
inline void PutNameField(std::string& out, const std::string& text, size_t width) {
    out += text.substr(0, width - 1);
    out.push_back('\0');
    out.append(width - 1 - std::min(text.size(), width - 1), ' ');
}

class Generator {
  public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    // Both bounds are inclusive, so Uniform(0, 99) has 100 outcomes and the thresholds below read
    // as percent chances.
    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }

    std::string Word() {
        static const char* words[] = {
            "bearing", "valve",  "gasket", "torque",  "flange",   "spindle", "the",   "of",
            "and",     "pump",   "filter", "housing", "assembly", "check",   "lever", "replace",
            "inspect", "weekly", "seal",   "o-ring",  "bolt",     "washer",  "M8",    "grease"};
        return words[Uniform(0, static_cast<int>(std::size(words)) - 1)];
    }

    // Stored text: words, with line breaks as the editor stores them (space, LF).
    std::string TextData(size_t length) {
        std::string text;
        text.reserve(length + 16);
        // Each word gets one separator: ".  " 8 times in 100, " \n" 6 times, otherwise a space.
        // The reserve covers the overshoot of one word and its separator.
        while (text.size() < length) {
            text += Word();
            int r = Uniform(0, 99);
            text += r < 8 ? ".  " : r < 14 ? " \n" : " ";
        }
        // Cuts the overshoot, possibly mid-word, and adds a NUL, so the result is length + 1
        // bytes.
        text.resize(length);
        text.push_back('\0');
        return text;
    }

    // A BE16 count, then one BE16 item index per entry; three children take 8 bytes.
    std::string ListData(const std::vector<int16_t>& children) {
        std::string data;
        PutBE16(data, static_cast<uint16_t>(children.size()));
        for (int16_t child : children) PutBE16(data, static_cast<uint16_t>(child));
        return data;
    }

    std::string TableData(bool longLayout) {
        // Short tables keep both counts in single bytes. Long ones have 251 to 420 rows and only 2
        // or 3 columns, behind a marker byte and 16-bit counts.
        const int rows = longLayout ? Uniform(251, 420) : Uniform(2, 24);
        const int columns = longLayout ? Uniform(2, 3) : Uniform(2, 6);
        std::string data;
        if (longLayout) {
            data.push_back(static_cast<char>(0xFB));
            PutBE16(data, static_cast<uint16_t>(rows));
            PutBE16(data, static_cast<uint16_t>(columns));
        } else {
            data.push_back(static_cast<char>(rows));
            data.push_back(static_cast<char>(columns));
        }
        for (int c = 0; c < columns; ++c) data.push_back(static_cast<char>(Uniform(30, 120)));
        // Cells go row by row, each ending in a NUL. The first column is the row label, e.g. "R7".
        // Other cells are empty one time in ten, otherwise a word or a number up to 99999.
        for (int cell = 0; cell < rows * columns; ++cell) {
            if (cell % columns == 0) {
                data += "R" + std::to_string(cell / columns);
            } else if (Uniform(0, 9) > 0) {
                data += Uniform(0, 1) ? Word() : std::to_string(Uniform(0, 99999));
            }
            data.push_back('\0');
        }
        return data;
    }

    std::string StockData(const std::vector<int16_t>& links) {
        // 4000000000000 plus at most 999999999 keeps 13 digits, so the barcode length field is
        // always 13.
        const std::string barcode = std::to_string(4000000000000LL + Uniform(0, 999999999));
        const int pairs = Uniform(2, 8);
        std::string data;
        // Six BE16 fields: three zeros, then the barcode length, the pair count and the link
        // count, which size the sections that follow.
        PutBE16(data, 0);
        PutBE16(data, 0);
        PutBE16(data, 0);
        PutBE16(data, static_cast<uint16_t>(barcode.size()));
        PutBE16(data, static_cast<uint16_t>(pairs));
        PutBE16(data, static_cast<uint16_t>(links.size()));
        data += barcode + '\0';
        data += "SKU-" + std::to_string(Uniform(1000, 99999)) + '\0';
        data += Word() + " " + Word() + " " + Word() + " \n" + Word() + " " + Word() + '\0';
        for (int p = 0; p < pairs; ++p) {
            // Labels alternate Qty0, Price1, Qty2 and so on, each NUL-terminated and followed by
            // its value.
            data += (p % 2 ? "Price" : "Qty") + std::to_string(p) + '\0';
            float value = static_cast<float>(Real(0.0, 5000.0));
            uint32_t bits;
            // Copies the float's bit pattern so that PutBE32 writes it big-endian whatever the
            // host byte order.
            std::memcpy(&bits, &value, 4);
            PutBE32(data, bits);
        }
        for (int16_t link : links) PutBE16(data, static_cast<uint16_t>(link));
        return data;
    }

    // A compressed one-bit picture: a frame, a few filled shapes and lines of
    // "text", so that rows repeat in places and differ in others.
    std::string BitmapData() {
        const int width = 160;
        const int height = Uniform(60, 160);
        // 160 pixels at one bit each give 20 bytes per row; the height varies from 60 to 160 rows.
        const int rowBytes = 20;
        std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes * height), 0);
        // Bit 7 is the leftmost pixel of a byte: x = 9 sets 0x40 in byte 1 of its row.
        auto set = [&](int x, int y) {
            pixels[static_cast<size_t>(y * rowBytes + x / 8)] |=
                static_cast<uint8_t>(0x80 >> (x % 8));
        };
        for (int x = 0; x < width; ++x) set(x, 0), set(x, height - 1);
        for (int y = 0; y < height; ++y) set(0, y), set(width - 1, y);
        // One to four filled rectangles, clipped to stop before the right and bottom frame lines.
        for (int shape = Uniform(1, 4); shape > 0; --shape) {
            int x0 = Uniform(2, 120), y0 = Uniform(2, height - 12);
            int w = Uniform(4, 36), h = Uniform(4, std::max(5, height - y0 - 3));
            for (int y = y0; y < std::min(height - 1, y0 + h); ++y) {
                for (int x = x0; x < std::min(width - 1, x0 + w); ++x) set(x, y);
            }
        }
        // Two to eight bands of seven rows with about a quarter of the pixels set between x 4 and
        // 149, so that neighbouring rows differ.
        for (int line = Uniform(2, 8); line > 0; --line) {
            int y0 = Uniform(2, height - 9);
            for (int y = y0; y < y0 + 7; ++y) {
                for (int x = 4; x < 150; ++x) {
                    if (Uniform(0, 3) == 0) set(x, y);
                }
            }
        }

        std::string rows;
        std::vector<uint8_t> previous(static_cast<size_t>(rowBytes), 0);
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = &pixels[static_cast<size_t>(y * rowBytes)];
            // A row is coded in groups of up to 8 bytes (8, 8 and 4). Each group is a flag byte
            // followed by only the bytes that changed.
            for (int group = 0; group < rowBytes; group += 8) {
                size_t flagAt = rows.size();
                rows.push_back('\0');
                uint8_t flags = 0;
                for (int j = 0; j < 8 && group + j < rowBytes; ++j) {
                    uint8_t byte = row[group + j];
                    // Flag bit j, counted from the high bit, marks that byte j differs from the
                    // row above. Row 0 sends every byte (23 bytes in all). A row equal to the one
                    // above costs only its 3 flag bytes.
                    if (y == 0 || byte != previous[static_cast<size_t>(group + j)]) {
                        flags |= static_cast<uint8_t>(0x80 >> j);
                        rows.push_back(static_cast<char>(byte));
                    }
                }
                rows[flagAt] = static_cast<char>(flags);
            }
            std::copy(row, row + rowBytes, previous.begin());
        }

        std::string data;
        // BE16 width, height, bytes per row and 1, eight zero bytes, then the BE16 size of the
        // coded rows. The largest case, 160 rows of 23 bytes, fits.
        PutBE16(data, static_cast<uint16_t>(width));
        PutBE16(data, static_cast<uint16_t>(height));
        PutBE16(data, static_cast<uint16_t>(rowBytes));
        PutBE16(data, 1);
        data.append(8, '\0');
        PutBE16(data, static_cast<uint16_t>(rows.size()));
        data += rows;
        data.push_back('\0');
        return data;
    }

  private:
    std::mt19937 random_;
};

struct Item {
    int16_t kind = 0;
    std::string name;
    std::string data;
};

// The whole database file. itemCount may be at most 32767.
inline std::string GenerateDatabase(int itemCount = 32767, uint32_t seed = 20240611) {
    Generator gen(seed);
    // Indices are stored as int16_t, so itemCount must be between 1 and 32767; item 0 is always
    // the root list.
    std::vector<int16_t> kinds(static_cast<size_t>(itemCount));
    kinds[0] = 0;
    for (int i = 1; i < itemCount; ++i) {
        int r = gen.Uniform(0, 99);
        // Of each 100 draws, 12 give lists (0), 38 texts (1), 18 tables (3), 17 stock items (4)
        // and 15 bitmaps (2).
        kinds[i] = r < 12 ? 0 : r < 50 ? 1 : r < 68 ? 3 : r < 85 ? 4 : 2;
    }

    // Every item hangs below a list of lower index; lists also point across the tree.
    std::vector<std::vector<int16_t>> children(static_cast<size_t>(itemCount));
    // Holds the lists placed so far, in order. A list joins only after it is placed, so every
    // parent has a lower index than its child.
    std::vector<int> lists{0};
    for (int i = 1; i < itemCount; ++i) {
        // Mostly below a recent list, so the tree gets deep, sometimes higher up.
        size_t pick = gen.Uniform(0, 3)
                          ? lists.size() - 1 - std::min<size_t>(lists.size() - 1, gen.Uniform(0, 3))
                          : static_cast<size_t>(gen.Uniform(0, static_cast<int>(lists.size()) - 1));
        // Three times in four the parent is one of the four most recent lists, clamped at the
        // first; with two lists and a draw of 3, pick is 0.
        children[static_cast<size_t>(lists[pick])].push_back(static_cast<int16_t>(i));
        if (kinds[i] == 0) lists.push_back(i);
    }
    std::vector<Item> items(static_cast<size_t>(itemCount));
    for (int i = 0; i < itemCount; ++i) {
        Item& item = items[static_cast<size_t>(i)];
        item.kind = kinds[i];
        item.name = i == 0 ? "Contents" : gen.Word() + " " + gen.Word() + " " + std::to_string(i);
        switch (item.kind) {
            case 0: {
                // Adds 0 to 4 cross links to random items from 1 up; these may repeat a child or
                // point at any kind.
                std::vector<int16_t> list = children[static_cast<size_t>(i)];
                for (int c = gen.Uniform(0, 4); c > 0; --c) {
                    list.push_back(static_cast<int16_t>(gen.Uniform(1, itemCount - 1)));
                }
                item.data = gen.ListData(list);
                break;
            }
            case 1: {
                // A few hundred bytes to several kilobytes, more short texts than long.
                double length = std::exp(gen.Real(std::log(200.0), std::log(4400.0)));
                // The length is uniform in log scale, so the middle draw gives about 938 bytes,
                // the geometric mean of 200 and 4400.
                item.data = gen.TextData(static_cast<size_t>(length));
                break;
            }
            case 2:
                item.data = gen.BitmapData();
                break;
            case 3:
                item.data = gen.TableData(gen.Uniform(0, 99) < 12);
                break;
            case 4: {
                std::vector<int16_t> links;
                for (int c = gen.Uniform(1, 6); c > 0; --c) {
                    links.push_back(static_cast<int16_t>(gen.Uniform(1, itemCount - 1)));
                }
                item.data = gen.StockData(links);
                break;
            }
        }
    }

    // One record more than items: the kind index comes first, then one record per item in index
    // order.
    const uint32_t records = static_cast<uint32_t>(itemCount) + 1;
    // The exact size: 78 header bytes, plus 8 for the kind index's table entry and 4 for its
    // counts. Each item adds 62: 8 for its table entry, 4 for its index entry and 50 for its name
    // field.
    size_t total = 90;
    for (const Item& item : items) total += 62 + item.data.size();
    std::string image;
    image.reserve(total);
    PutNameField(image, "Benchmark parts", 32);
    PutBE16(image, 0);    // attributes
    PutBE16(image, 1);    // version
    PutBE32(image, 1);    // created
    PutBE32(image, 1);    // modified
    PutBE32(image, 0);    // backed up
    PutBE32(image, 0);    // modification number
    PutBE32(image, 0);    // application info
    PutBE32(image, 0);    // sort info
    image += "VxDBVxRd";  // type and creator of the first target row
    PutBE32(image, 0);    // unique ID seed
    PutBE32(image, 0);    // next record list
    PutBE16(image, static_cast<uint16_t>(records));
    // The fields above total 78 bytes. Each table entry is a BE32 offset and a BE32 zero, so the
    // first record starts right after the table.
    uint32_t offset = 78 + 8 * records;
    PutBE32(image, offset);
    PutBE32(image, 0);
    // The kind index is a BE16 1, a BE16 count and 4 bytes per item, e.g. 12 bytes for two items.
    offset += 4 + 4 * static_cast<uint32_t>(itemCount);
    for (const Item& item : items) {
        PutBE32(image, offset);
        PutBE32(image, 0);
        offset += 50 + static_cast<uint32_t>(item.data.size());
    }
    PutBE16(image, 1);
    PutBE16(image, static_cast<uint16_t>(itemCount));
    for (int i = 0; i < itemCount; ++i) {
        PutBE16(image, static_cast<uint16_t>(items[static_cast<size_t>(i)].kind));
        // The 1-based record number is written low byte first, unlike the other numbers; item 0's
        // entry ends 01 00.
        image.push_back(static_cast<char>((i + 1) & 0xff));
        image.push_back(static_cast<char>((i + 1) >> 8));
    }
    for (const Item& item : items) {
        PutNameField(image, item.name, 50);
        image += item.data;
    }
    return image;
}

}  // namespace benchdb
