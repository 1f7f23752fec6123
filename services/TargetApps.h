#pragma once

#include <array>
#include <string>

// The handheld applications that display a Vellix database. A database's row
// fixes the type and creator written at offsets 60 and 64 of its header. Files
// depend on these values: never change a row once released.
inline constexpr int kTargetAppCount = 4;
extern std::array<std::string, kTargetAppCount> TargetAppNames;
extern std::array<std::string, kTargetAppCount> TargetAppTypes;
extern std::array<std::string, kTargetAppCount> TargetAppCreators;

// Fills the table; Main calls it before anything else.
void InitTargetApps();
