#include "Bitmap.h"
#include "VellixError.h"
#include "clsVellixItem.h"

// A bitmap item holds a Palm bitmap image byte for byte: a 16-byte header (width,
// height, row bytes, flags, eight zero bytes), then either the pixel rows
// (flags 0 or below) or a 2-byte size S, S bytes of compressed rows and one pad
// byte (flags above 0).

namespace {
constexpr size_t kBitmapHeaderSize = 16;

bool IsCompressed(const uint8_t* header) {
    return static_cast<int16_t>(header[6] << 8 | header[7]) > 0;
}

size_t PixelBytes(const uint8_t* header) {
    size_t height = static_cast<size_t>(header[2] << 8 | header[3]);
    size_t rowBytes = static_cast<size_t>(header[4] << 8 | header[5]);
    return rowBytes * height;
}

// Reads one image from the current position of in and returns its length.
size_t ReadBitmapImage(ByteReader& in) {
    size_t start = in.Position();
    std::string_view header = in.Bytes(kBitmapHeaderSize);
    const auto* bytes = reinterpret_cast<const uint8_t*>(header.data());
    if (IsCompressed(bytes)) {
        size_t packedSize = in.U16BE();
        in.Skip(packedSize);
        in.Skip(1);  // the pad byte after the rows is part of the image
    } else {
        in.Skip(PixelBytes(bytes));
    }
    return in.Position() - start;
}
}  // namespace

void clsVellixItem::ReadInBitmapItem(ByteReader& in, size_t recPos) {
    in.Seek(recPos);
    size_t length = ReadBitmapImage(in);
    if (length > kMaxItemDataSize) in.Fail("the bitmap is too large to be held");
    rawData.assign(in.Data() + recPos, in.Data() + recPos + length);
    stockImagePacked = false;
}

void clsVellixItem::SetBitmapData(const std::vector<uint8_t>& bitmapData) {
    ByteReader in(bitmapData.data(), bitmapData.size(), "Bitmap data");
    ReadBitmapImage(in);
    if (in.Remaining() != 0) in.Fail(std::to_string(in.Remaining()) + " bytes follow the image");
    if (bitmapData.size() > kMaxItemDataSize)
        throw VellixError("The bitmap is too large to be stored.");
    rawData = bitmapData;
    stockImagePacked = false;
}

void clsVellixItem::FillDefaultBitmap() {
    SetBitmapData(GetDefaultPalmBitmap());
}
