// Built into every Qt Test program: faults of the scripted platform hooks fail the
// Qt test function that is running, as GoogleTest's would fail a GoogleTest case.

#include <QtTest>

#include "ScriptedPlatformHooks.h"

namespace {

void FailCurrentTest(const std::string& what) {
    // Outside any test function nothing could be marked failed: end the program so
    // that the fault still shows.
    if (!QTest::currentTestFunction()) qFatal("%s", what.c_str());
    QTest::qFail(what.c_str(), __FILE__, __LINE__);
}

const bool installed = [] {
    ScriptedPlatformHooks::SetFaultReporter({&QTest::currentTestFailed, &FailCurrentTest});
    return true;
}();

}  // namespace
