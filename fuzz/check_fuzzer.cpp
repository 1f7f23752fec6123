// Feeds arbitrary bytes to the database check and to the export. Whatever the
// bytes, the check must end with problems or none, never throw; whatever it finds
// sound must open; and whatever opens must export, or be refused with a reason.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "DatabaseCheck.h"
#include "FuzzSupport.h"
#include "TargetApps.h"
#include "VellixError.h"
#include "VlxExport.h"
#include "clsDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        InitTargetApps();
        fuzzsupport::InstallQuietHooks();
        return fuzzsupport::MakePrivateFolder("check_fuzzer");
    }();

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<CheckProblem> problems;
    try {
        problems = CheckDatabaseImage(bytes, "fuzz.pdb");
    } catch (const VellixError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        fuzzsupport::Broken("check_fuzzer", "the check threw instead of reporting");
    }
    for (const CheckProblem& problem : problems) {
        if (problem.what.empty()) fuzzsupport::Broken("check_fuzzer", "a problem says nothing");
        (void)FormatProblem("fuzz.pdb", problem);
    }
    if (problems.empty()) {
        try {
            gDatabase->LoadDatabaseImage(bytes, "");
        } catch (const VellixError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            fuzzsupport::Broken("check_fuzzer", "a database the check found sound did not open");
        }
        const std::filesystem::path out = folder / "export";
        try {
            ExportVellixFolder(out.string(), false);
        } catch (const VellixError&) {
            // A refusal with its reason is a clean end.
        }
        std::filesystem::remove_all(out);
    }
    return 0;
}
