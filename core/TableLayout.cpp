/*
 * Reads the header of table data and builds whole table data, in the short or the long layout.
 * ReadTableLayout leaves its reader at the first cell, so the caller reads the R x C cells from
 * there. BuildTableData checks its inputs, writes the header and the widths, and then lets
 * PackStringList append the cells after them.
 */
#include "TableLayout.h"

#include "StringLists.h"
#include "VellixError.h"

TableLayout ReadTableLayout(ByteReader& in) {
    size_t start = in.Position();
    TableLayout layout;
    uint8_t first = in.U8();
    // A first byte below 251 is the row count itself; 251 or more marks the long layout, whose
    // 16-bit counts follow.
    if (first < kLongTableMarker) {
        layout.rows = first;
        layout.cols = in.U8();
    } else {
        layout.isLong = true;
        layout.rows = in.U16BE();
        layout.cols = in.U16BE();
    }
    // Offsets count from where the table data began: the widths start at 2 in the short layout and
    // at 5 in the long one.
    layout.widthsOffset = in.Position() - start;
    in.Skip(layout.cols);
    layout.cellsOffset = layout.widthsOffset + layout.cols;
    return layout;
}

std::vector<uint8_t> BuildTableData(size_t rows, size_t cols, const std::vector<uint8_t>& widths,
                                    const std::vector<std::string>& cells, bool longLayout) {
    if (longLayout ? (rows > kMaxLongTableSide || cols > kMaxLongTableSide)
                   : (rows > kMaxShortTableRows || cols > kMaxShortTableCols)) {
        throw VellixError("A table of " + std::to_string(rows) + " rows and " +
                          std::to_string(cols) + " columns cannot be stored" +
                          (longLayout ? "." : " in the short layout."));
    }
    if (widths.size() != cols) {
        throw VellixError("A table of " + std::to_string(cols) + " columns needs as many widths.");
    }
    const size_t cellCount = rows * cols;  // at most 65535 x 65535, checked above
    if (cells.size() != cellCount) {
        throw VellixError("A table of " + std::to_string(rows) + " x " + std::to_string(cols) +
                          " cells was given " + std::to_string(cells.size()) + " texts.");
    }
    std::vector<uint8_t> data;
    if (longLayout) {
        data = {kLongTableMarker, static_cast<uint8_t>(rows >> 8), static_cast<uint8_t>(rows),
                static_cast<uint8_t>(cols >> 8), static_cast<uint8_t>(cols)};
    } else {
        data = {static_cast<uint8_t>(rows), static_cast<uint8_t>(cols)};
    }
    data.insert(data.end(), widths.begin(), widths.end());
    // The cells begin right after the widths; for a short 2 x 3 table, that is 2 header bytes plus
    // 3 widths, so offset 5.
    PackStringList(cells, cellCount, data, data.size());
    return data;
}
