#pragma once

// The two layouts of table data. Short: R and C one byte each, then C width bytes.
// Long (first byte 251 or more; written as 251): R and C 16-bit big-endian, then C
// width bytes. The R x C cells follow the widths, row by row, each NUL-terminated.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteStream.h"

inline constexpr uint8_t kLongTableMarker = 251;
// The most rows a short layout can say: its row byte must stay below the marker.
inline constexpr size_t kMaxShortTableRows = 250;
inline constexpr size_t kMaxShortTableCols = 255;
inline constexpr size_t kMaxLongTableSide = 65535;
// Tables larger than this are refused, by the import and by the editor: the
// handheld shows at most this many cells.
inline constexpr int64_t kMaxTableCells = 64000;
// A column's width byte counts the handheld's width units, and no column is
// wider than this: the import, the editor and the check hold widths to it.
inline constexpr uint8_t kWidestColumn = 250;
// The width the table import gives a column when its file gives none.
inline constexpr uint8_t kImportColumnWidth = 50;

struct TableLayout {
    size_t rows = 0;
    size_t cols = 0;
    bool isLong = false;
    size_t widthsOffset = 0;  // from the start of the table data
    size_t cellsOffset = 0;

    size_t CellCount() const { return rows * cols; }
};

// Reads R, C and the widths from the current position of in (the start of the
// table data), leaving in at the first cell. Throws VellixError when the data
// ends first.
TableLayout ReadTableLayout(ByteReader& in);

// Builds complete table data in the short or the long layout. Throws VellixError
// when the layout cannot hold R or C, when widths does not give one byte per
// column, or when cells does not give exactly R x C texts.
std::vector<uint8_t> BuildTableData(size_t rows, size_t cols, const std::vector<uint8_t>& widths,
                                    const std::vector<std::string>& cells, bool longLayout);
