/*
 * Empties the database, item store, service globals and name source between tests.
 */
#include "Globals.h"
#include "ItemStore.h"
#include "Messages.h"
#include "TestEnvironment.h"
#include "clsDatabase.h"

void ResetAllGlobalsForTests() {
    gDatabase.reset();
    ResetItemStore();
    ResetServiceGlobals();
    SetDatabaseNameSource(nullptr);
}
