#pragma once

// CONTRACT DRAFT (to be completed by the bitmap work).

#include <cstdint>
#include <vector>

// The compressed Palm bitmap image of the default picture: 160 x 80 pixels, the
// words Default and Bitmap one above the other, black on white.
std::vector<uint8_t> GetDefaultPalmBitmap();
