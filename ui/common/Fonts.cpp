#include "Fonts.h"

#include <QStringList>

namespace {
// Plain sans faces of similar size to the handheld's, most alike first.
const char* const kFallbackFamilies[] = {"Tahoma", "DejaVu Sans", "Liberation Sans", "Arial",
                                         "Sans Serif"};
}  // namespace

QFont NamedFont(const char* family, double points, bool bold) {
    QStringList families{family};
    for (const char* fallback : kFallbackFamilies) {
        if (!families.contains(fallback)) families << fallback;
    }
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
