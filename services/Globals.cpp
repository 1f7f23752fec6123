/*
 * Defines this layer's globals; ResetServiceGlobals restores them and drops both lazily created
 * objects.
 */
#include "Globals.h"

#include "PlatformHooks.h"
#include "clsRecentFile.h"
#include "clsSettings.h"

bool CommandLineMode = false;
DialogResultSlots gDialogResult;

void ResetServiceGlobals() {
    CommandLineMode = false;
    gDialogResult = {};
    gSettings.reset();
    gRecentFiles.reset();
}
