// Feeds arbitrary bytes to the database check. Whatever the bytes, it must end
// with problems or none, never throw; and whatever it finds sound must open.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "DatabaseCheck.h"
#include "FuzzSupport.h"
#include "TargetApps.h"
#include "VellixError.h"
#include "clsDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = [] {
        InitTargetApps();
        return true;
    }();
    (void)initialised;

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
    }
    return 0;
}
