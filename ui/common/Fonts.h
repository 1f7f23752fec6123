#pragma once

#include <QFont>

// A font requested by name (one of the handheld's fonts, or a face the forms
// name). Where the face is missing, the same fallback faces stand in everywhere,
// in one order; this is the only place that order is written.
QFont NamedFont(const char* family, double points, bool bold = false);
