#include "Globals.h"
#include "Messages.h"
#include "TestEnvironment.h"

void ResetAllGlobalsForTests() {
    ResetServiceGlobals();
    SetDatabaseNameSource(nullptr);
}
