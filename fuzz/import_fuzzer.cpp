// Feeds arbitrary bytes to the single-item importers. The first byte picks the
// importer (text, list, table without or with a widths line, stock), the rest is
// the item file. The item must import or fall back to its kind's default; either
// way it must write exactly GetRawDataSize() bytes, and those bytes must read
// back into an item that writes them again unchanged.
// The private folder becomes the current folder on the first input, so give
// corpus folders, input files and -artifact_prefix as absolute paths.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "FuzzSupport.h"
#include "Globals.h"
#include "ItemNameResolver.h"
#include "ItemStore.h"
#include "PlatformHooks.h"
#include "SystemCalls.h"
#include "TargetApps.h"
#include "VellixError.h"
#include "clsDatabase.h"
#include "clsVellixItem.h"

namespace fs = std::filesystem;

namespace {
using namespace fuzzsupport;

[[noreturn]] void Broken(const char* what) {
    fuzzsupport::Broken("import_fuzzer", what);
}
// The private folder, made current, with the description and link files a stock
// file may name, and a database of a few named items for lists to refer to.
fs::path PrepareFolder() {
    fs::path dir = MakePrivateFolder("vellix-import-fuzz");
    WriteBytes(dir / "d", "A description\r\nof two lines.\r\n");
    WriteBytes(dir / "l", "Bolts\r\nNew\r\nContents\r\nNuts");
    InitTargetApps();
    InstallQuietHooks();
    CommandLineMode = true;
    gDatabase->TargetApp = 0;
    gDatabase->AddNewDatabase();
    for (const char* name : {"Bolts", " Nuts ", "Bolts"}) {
        int32_t index = GetItemCount();
        gDatabase->AppendInfoItem(name, std::make_unique<clsVellixItem>(), false, index);
    }
    return dir;
}

std::string WriteItem(clsVellixItem& item) {
    std::string bytes;
    ByteWriter out(bytes);
    item.WriteOutItem(out);
    if (static_cast<int64_t>(bytes.size()) != item.GetRawDataSize()) {
        Broken("an item wrote other than GetRawDataSize() bytes");
    }
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = PrepareFolder();
    if (size == 0) return 0;
    const int choice = data[0] % 5;
    const std::string path = (folder / "item.dat").string();
    WriteBytes(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    static const int16_t kinds[] = {kKindText, kKindList, kKindTable, kKindTable, kKindStock};
    const int16_t kind = kinds[choice];
    ItemNameResolver titles({"New", "Bolts", "Other"});
    clsVellixItem item;
    std::string filePath = path;
    bool imported = false;
    try {
        switch (choice) {
            case 0:
                imported = item.ImportSingleTextItem(filePath);
                break;
            case 1:
                imported = item.ImportListItem(filePath, titles);
                break;
            case 2:
            case 3:
                imported = item.ImportTableItem(filePath, choice == 3);
                break;
            default:
                imported = item.ImportStockItem(filePath, titles);
                break;
        }
    } catch (const VellixError&) {
        imported = false;  // handed to the caller, which installs the default
    }
    if (!imported) item.FillDefaultItemStruct(kind, "Item");
    if (item.GetType() != kind) Broken("the item has another kind than its importer's");

    const std::string first = WriteItem(item);
    clsVellixItem again;
    again.SetType(kind);
    try {
        ByteReader in(first, "item");
        again.ReadInItem(in, 0);
    } catch (const VellixError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Broken("written item data did not read back");
    }
    // Imported text keeps its bytes, so a bare LF is written as it came and reads
    // back as CR LF: from the second write on, the bytes must not change.
    const std::string second = WriteItem(again);
    clsVellixItem third;
    third.SetType(kind);
    ByteReader secondIn(second, "item");
    third.ReadInItem(secondIn, 0);
    if (WriteItem(third) != second) Broken("item data read back wrote other bytes");
    return 0;
}
