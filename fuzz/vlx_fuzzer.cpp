// Feeds arbitrary bytes to the .vlx conversion as the .vlx file. Whatever it
// accepts must build a database image that opens again and builds to the same
// bytes. The .vlx may name any output file: the database is only built in memory,
// never saved, so the fuzzer writes nothing outside its private folder.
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

#include "FuzzSupport.h"
#include "Globals.h"
#include "ItemStore.h"
#include "PlatformHooks.h"
#include "SystemCalls.h"
#include "TargetApps.h"
#include "VellixError.h"
#include "clsDatabase.h"

namespace fs = std::filesystem;

namespace {
using namespace fuzzsupport;

[[noreturn]] void Broken(const char* what) {
    fuzzsupport::Broken("vlx_fuzzer", what);
}
// An 8 x 2 one-bit Windows bitmap: 14-byte file header, 40-byte info header,
// a two-colour palette and two rows padded to four bytes.
std::string TinyBitmap() {
    std::string bmp;
    auto put16 = [&](uint32_t v) { bmp.append({char(v & 0xFF), char(v >> 8 & 0xFF)}); };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    bmp += "BM";
    put32(14 + 40 + 8 + 8);
    put32(0);
    put32(14 + 40 + 8);
    put32(40);
    put32(8);
    put32(2);
    put16(1);
    put16(1);
    put32(0);
    put32(8);
    put32(2835);
    put32(2835);
    put32(2);
    put32(0);
    put32(0x00000000);
    put32(0x00FFFFFF);
    bmp.append({char(0xA5), 0, 0, 0, char(0x3C), 0, 0, 0});
    return bmp;
}

// The private folder, made current, with the item files the seeds name. The
// settings file lives there too (logging stays off), so nothing reaches the
// user's configuration.
fs::path PrepareFolder() {
    fs::path dir = MakePrivateFolder("vellix-vlx-fuzz");
    WriteBytes(dir / "list.lst", "Bolts\r\nNuts\r\nContents\r\nLogo\r\nMissing\r\n");
    WriteBytes(dir / "text.txt", "Bolts come in\r\nmany sizes.\r\n\r\n");
    WriteBytes(dir / "table.tbl", "20|30|x\r\na|b|c\r\nd|e\r\nf|\r\n");
    WriteBytes(dir / "desc.txt", "A short description.");
    WriteBytes(dir / "links.lst", "Bolts\r\nTable");
    WriteBytes(dir / "stock.stk",
               "12345\r\nSKU-1\r\ndesc.txt\r\nlinks.lst\r\nPrice\r\n1.25\r\nCount\r\n-3e2\r\n");
    WriteBytes(dir / "logo.bmp", TinyBitmap());
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = [] {
        fs::path dir = PrepareFolder();
        InitTargetApps();
        InstallQuietHooks();
        return dir;
    }();
    const std::string vlxPath = (folder / "input.vlx").string();
    WriteBytes(vlxPath, std::string(reinterpret_cast<const char*>(data), size));

    gDatabase.reset();
    ResetItemStore();
    CommandLineMode = true;
    std::string path = vlxPath;
    bool imported = false;
    try {
        imported = gDatabase->ImportVellixFormat(path, true);
    } catch (const VellixError&) {
        return 0;  // an error reaching the caller is a refusal
    }
    if (!imported) return 0;

    std::string first;
    try {
        first = gDatabase->BuildDatabaseImage();
    } catch (const VellixError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Broken("an imported database could not be built");
    }
    if (static_cast<int64_t>(first.size()) != gDatabase->CalcDBSize()) {
        Broken("CalcDBSize differs from the built length");
    }
    const int32_t count = GetItemCount();
    // Opening offers only the first target application row; the .vlx may have
    // chosen another, which a second build must keep.
    const int16_t targetApp = gDatabase->TargetApp;
    try {
        gDatabase->LoadDatabaseImage(first, "");
    } catch (const VellixError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Broken("a built database did not open again");
    }
    if (GetItemCount() != count) Broken("the item count changed through a build");
    gDatabase->TargetApp = targetApp;
    // Imported text keeps its bytes, so a bare LF is written as it came and reads
    // back as CR LF: from the second build on, builds must not change.
    const std::string second = gDatabase->BuildDatabaseImage();
    gDatabase->LoadDatabaseImage(second, "");
    gDatabase->TargetApp = targetApp;
    if (gDatabase->BuildDatabaseImage() != second) Broken("a third build gave other bytes");
    return 0;
}
