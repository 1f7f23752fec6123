#include "StringLists.h"
#include "TableLayout.h"
#include "VellixError.h"
#include "clsVellixItem.h"

// The table is kept as its record bytes; the table editor and the importer build
// and take apart those bytes with the string-list routines.

void clsVellixItem::ReadInTableItem(ByteReader& in, size_t recPos) {
    in.Seek(recPos);
    TableLayout layout = ReadTableLayout(in);
    // The cells are measured first so that the data is copied once, whole.
    in.Skip(StringListLength(in, layout.CellCount()));
    const size_t length = in.Position() - recPos;
    if (length > kMaxItemDataSize) in.Fail("the table is too large to be held");
    rawData.assign(in.Data() + recPos, in.Data() + recPos + length);
    stockImagePacked = false;
}

void clsVellixItem::SetTableData(const std::vector<uint8_t>& tableArray) {
    // Data that did not read back as itself would change the file on the next save
    // or, worse, make every cell after a fault unreadable.
    ByteReader in(tableArray.data(), tableArray.size(), "Table data");
    TableLayout layout = ReadTableLayout(in);
    in.Skip(StringListLength(in, layout.CellCount()));
    if (in.Remaining() != 0) {
        in.Fail(std::to_string(in.Remaining()) + " bytes follow the last of the " +
                std::to_string(layout.CellCount()) + " cells");
    }
    if (tableArray.size() > kMaxItemDataSize)
        throw VellixError("The table is too large to be stored.");
    rawData = tableArray;
    stockImagePacked = false;
}

void clsVellixItem::FillDefaultTable() {
    stockImagePacked = false;
    // Two rows of three columns 75 wide: Hi HI HI / Hi Hi2 HI.
    rawData = {0x02, 0x03, 0x4B, 0x4B, 0x4B, 'H', 'i', 0,   'H', 'I', 0,   'H',
               'I',  0,    'H',  'i',  0,    'H', 'i', '2', 0,   'H', 'I', 0};
}
