/*
 * Fills the three parallel tables so that index i in each gives one application's name, type and
 * creator; rows 0 and 1 share a type.
 */
#include "TargetApps.h"

std::array<std::string, kTargetAppCount> TargetAppNames;
std::array<std::string, kTargetAppCount> TargetAppTypes;
std::array<std::string, kTargetAppCount> TargetAppCreators;

void InitTargetApps() {
    TargetAppNames = {"Vellix Reader", "Vellix Reader Plus", "Vellix Stock Taker",
                      "Vellix Catalog"};
    TargetAppTypes = {"VxDB", "VxDB", "VxSt", "VxCt"};
    TargetAppCreators = {"VxRd", "VxRP", "VxSk", "VxCg"};
}
