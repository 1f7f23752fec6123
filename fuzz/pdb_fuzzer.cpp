// Feeds arbitrary bytes to the database reader. Whatever opens must save, and
// what it saves must open again and save to the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "ItemStore.h"
#include "TargetApps.h"
#include "VellixError.h"
#include "clsDatabase.h"

namespace {
using namespace fuzzsupport;

[[noreturn]] void Broken(const char* what) {
    fuzzsupport::Broken("pdb_fuzzer", what);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = [] {
        InitTargetApps();
        return true;
    }();
    (void)initialised;

    // No file name: the reader's own messages then name "The database".
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        gDatabase->LoadDatabaseImage(bytes, "");
    } catch (const VellixError&) {
        return 0;  // refused, as damaged input should be
    }

    std::string first;
    try {
        first = gDatabase->BuildDatabaseImage();
    } catch (const VellixError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Broken("a database that opened could not be saved");
    }
    if (static_cast<int64_t>(first.size()) != gDatabase->CalcDBSize()) {
        Broken("CalcDBSize differs from the saved length");
    }
    const int32_t count = GetItemCount();
    try {
        gDatabase->LoadDatabaseImage(first, "");
    } catch (const VellixError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Broken("a saved database did not open again");
    }
    if (GetItemCount() != count) Broken("the item count changed through a save");
    if (gDatabase->BuildDatabaseImage() != first) Broken("a second save gave other bytes");
    return 0;
}
