/*
 * Converts one-bit Windows bitmaps into the Palm image held by Bitmap items, and back again. On
 * import, ConvertWindowsBitmap builds an uncompressed Palm image: a big-endian header, then
 * top-down rows in which a set bit is black. PackPalmBitmap row-compresses that image, and
 * ConvertQuietly joins the two steps and turns a read error into a refusal reason. The public
 * wrappers either report a message to the user or hand back the reason. Export decompresses the
 * image when its flags word is positive, then writes a Windows header and bottom-up rows.
 */
#include "Bitmap.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <utility>

#include "AtomicFile.h"
#include "ByteStream.h"
#include "Messages.h"
#include "VellixError.h"

// The default picture, embedded from assets/default_bitmap.bmp at build time.
extern const uint8_t kDefaultBitmapFile[];
extern const size_t kDefaultBitmapFileSize;

namespace {

constexpr const char* kImportFailedMessage = "Failed to import bitmap!\r\nDefault Bitmap imported.";
constexpr const char* kBitDepthMessage = "Bitdepth needs to be 1 (black and white)";
constexpr const char* kExportFailedMessage = "Failed to export bitmap!";
constexpr const char* kTooLargeMessage =
    "Compressed bitmap size to large!\rCompressed Size limited to 65000 bytes";

// 14-byte file header, 40-byte information header and a two-entry colour table of 4 bytes each,
// the layout WriteOneBitWindowsHeader writes.
constexpr size_t kWindowsHeaderSize = 62;
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoHeaderSize = 40;
// Offsets into the Palm image: the flags word, the word holding the size of the compressed rows,
// and where those rows begin; width, height and row bytes sit at 0, 2 and 4.
constexpr size_t kFlagsOffset = 6;
constexpr size_t kSizeWordOffset = 16;
constexpr size_t kCompressedRowsOffset = 18;
// Nothing the import accepts lies further into a file than this; a larger file is
// read only this far, so a huge file of another kind costs no more than this.
constexpr size_t kMaxWindowsFileRead = 16u << 20;

ByteReader ReaderOver(std::span<const uint8_t> bytes, const char* context) {
    return ByteReader(bytes.data(), bytes.size(), context);
}

// Writes in place without growing out, so out must already hold offset + 2 bytes.
void PutU16BE(std::vector<uint8_t>& out, size_t offset, uint16_t value) {
    out[offset] = static_cast<uint8_t>(value >> 8);
    out[offset + 1] = static_cast<uint8_t>(value & 0xff);
}

// Brightness of a colour-table entry (blue, green, red), for telling which of the
// two colours is the black one.
int Brightness(std::span<const uint8_t> entry) {
    // Entries are stored blue, green, red, so the weights go in that order; comparing the weighted
    // sums needs no division, e.g. black gives 0 and white 255000.
    return 114 * entry[0] + 587 * entry[1] + 299 * entry[2];
}

// WrongDepth is only for bit counts above 1, which get their own message; every other refusal,
// unreadable files included, is Refused.
enum class Outcome { Converted, WrongDepth, Refused };

constexpr const char* kUnreadableReason =
    "The file is not a Windows bitmap that can be read: it is damaged, cut short or of "
    "another kind.";
constexpr const char* kPackedRowsReason =
    "The bitmap's rows are stored compressed; only uncompressed one-bit bitmaps can be loaded.";

// Builds the uncompressed Palm image of a one-bit Windows bitmap. A file of
// another depth, a compressed one or a picture too large is refused with the
// reason, a sentence for the user. Throws VellixError for anything else that is
// not a readable one-bit bitmap.
Outcome ConvertWindowsBitmap(std::span<const uint8_t> fileBytes, std::vector<uint8_t>& plainImage,
                             std::string& reason) {
    ByteReader in = ReaderOver(fileBytes, "Windows bitmap");
    if (in.Bytes(2) != "BM") in.Fail("the file does not begin with BM");
    // The pixel offset and the information header size come at 10 and 14; width, height, planes,
    // bit count and compression follow in that order.
    in.Seek(10);
    uint32_t pixelOffset = in.U32LE();
    uint32_t infoSize = in.U32LE();
    int32_t width = in.I32LE();
    int32_t height = in.I32LE();
    in.Skip(2);  // planes
    uint16_t bitCount = in.U16LE();
    uint32_t compression = in.U32LE();
    in.Seek(kWindowsHeaderSize);  // the whole classic header block must be there

    // Depth is tested before the zero count and header size, so a colour file always gets the
    // depth message rather than a generic one.
    if (bitCount > 1) {
        reason = "The picture uses " + std::to_string(bitCount) +
                 " bits a pixel; only one-bit (black and white) bitmaps can be loaded.";
        return Outcome::WrongDepth;
    }
    if (bitCount == 0) in.Fail("the bit count is 0");
    // Smaller information headers place width, height and bit count elsewhere.
    if (infoSize < kMinInfoHeaderSize) in.Fail("the information header is too small");
    if (compression != 0) {
        reason = kPackedRowsReason;
        return Outcome::Refused;
    }
    // A negative height marks rows stored from the top down.
    bool bottomUp = height > 0;
    // Widened before negating so that a height of INT32_MIN becomes 2147483648 instead of
    // overflowing; the range check below then refuses it.
    int64_t rows = bottomUp ? int64_t{height} : -int64_t{height};
    if (width < 1 || width > kMaxPalmBitmapSide || rows < 1 || rows > kMaxPalmBitmapSide) {
        reason = "The file gives the picture as " + std::to_string(width) + " x " +
                 std::to_string(rows) + " pixels; width and height must each be from 1 to " +
                 std::to_string(kMaxPalmBitmapSide) + ".";
        return Outcome::Refused;
    }

    // Windows rows are padded to 4 bytes, e.g. width 100 needs 13 bytes and gets 16; the Palm
    // image keeps the same stride, so rows copy byte for byte.
    const size_t stride = static_cast<size_t>(GetWindowsRowStride(width));
    const size_t pixelBytes = stride * static_cast<size_t>(rows);
    // Checked before anything is allocated, so a header that claims a huge picture costs nothing.
    if (kPalmHeaderSize + pixelBytes > kMaxPalmImageSize) {
        reason = "At " + std::to_string(width) + " x " + std::to_string(rows) +
                 " pixels the picture would take " + std::to_string(kPalmHeaderSize + pixelBytes) +
                 " bytes, more than the " + std::to_string(kMaxPalmImageSize) +
                 " a Bitmap item may hold.";
        return Outcome::Refused;
    }

    // Colour index 0 is black unless the colour table says that index 1 is the
    // darker colour; a table that is missing or overlaps the rows is not trusted.
    bool indexZeroBlack = true;
    // The colour table follows the information header; 64-bit arithmetic keeps a huge infoSize
    // from wrapping past these checks.
    const uint64_t tableStart = uint64_t{kFileHeaderSize} + infoSize;
    if (tableStart + 8 <= pixelOffset && tableStart + 8 <= fileBytes.size()) {
        auto table = fileBytes.subspan(static_cast<size_t>(tableStart), 8);
        // A tie counts index 0 as black.
        indexZeroBlack = Brightness(table.subspan(0, 3)) <= Brightness(table.subspan(4, 3));
    }
    if (pixelOffset < tableStart) in.Fail("the pixel rows overlap the headers");
    in.Seek(pixelOffset);
    std::string_view pixels = in.Bytes(pixelBytes);

    std::vector<uint8_t> image(kPalmHeaderSize + pixelBytes, 0);
    PutU16BE(image, 0, static_cast<uint16_t>(width));
    PutU16BE(image, 2, static_cast<uint16_t>(rows));
    PutU16BE(image, 4, static_cast<uint16_t>(stride));
    // Windows bit 0 means colour index 0, while a set Palm bit means black. With index 0 black,
    // every bit is flipped; with index 1 black, the bytes are copied as they are. Padding bits are
    // flipped along with the rest.
    const uint8_t invert = indexZeroBlack ? 0xff : 0x00;
    for (size_t row = 0; row < static_cast<size_t>(rows); ++row) {
        // Bottom-up files hold the top row last, so Palm row 0 comes from the file's final row.
        size_t fileRow = bottomUp ? static_cast<size_t>(rows) - 1 - row : row;
        const char* from = pixels.data() + fileRow * stride;
        uint8_t* to = image.data() + kPalmHeaderSize + row * stride;
        for (size_t i = 0; i < stride; ++i) to[i] = static_cast<uint8_t>(from[i]) ^ invert;
    }
    plainImage = std::move(image);
    return Outcome::Converted;
}

// CompressPalmBitmap without the message: true when the compressed rows exceed
// kMaxCompressedRowsSize, packedImage then unchanged.
bool PackPalmBitmap(const std::vector<uint8_t>& palmImage, std::vector<uint8_t>& packedImage) {
    ByteReader in = ReaderOver(palmImage, "Palm bitmap");
    in.Seek(2);
    // Only height and row bytes are needed to pack; the width stays in the copied header.
    const size_t height = in.U16BE();
    const size_t rowBytes = in.U16BE();
    in.Seek(kPalmHeaderSize);
    std::string_view pixelText = in.Bytes(rowBytes * height);
    std::span<const uint8_t> pixels(reinterpret_cast<const uint8_t*>(pixelText.data()),
                                    pixelText.size());

    // The header is copied, marked compressed, then cut or zero-padded so the rows start exactly
    // at kCompressedRowsOffset; the size word is filled in once the rows are known.
    std::vector<uint8_t> packed(palmImage.begin(), palmImage.begin() + kPalmHeaderSize);
    PutU16BE(packed, kFlagsOffset, 1);
    packed.resize(kCompressedRowsOffset);
    std::vector<uint8_t> rowOut;
    for (size_t row = 0; row < height; ++row) {
        auto current = pixels.subspan(row * rowBytes, rowBytes);
        // The first row has no previous one; passing it as its own previous row is harmless
        // because firstRow stores every byte.
        auto previous = row == 0 ? current : pixels.subspan((row - 1) * rowBytes, rowBytes);
        CompressScanLine(current, previous, rowOut, row == 0);
        packed.insert(packed.end(), rowOut.begin(), rowOut.end());
        // Tested after each row so that a hopeless image stops early; returning here leaves
        // packedImage untouched.
        if (packed.size() - kCompressedRowsOffset > kMaxCompressedRowsSize) return true;
    }
    // The size word counts the compressed rows only, not the header or the zero byte appended
    // after them.
    PutU16BE(packed, kSizeWordOffset, static_cast<uint16_t>(packed.size() - kCompressedRowsOffset));
    packed.push_back(0);
    packedImage = std::move(packed);
    return false;
}

struct Conversion {
    Outcome outcome = Outcome::Refused;
    std::string reason;  // for the user, when the file was refused
    std::vector<uint8_t> image;
    bool keptUncompressed = false;  // the compressed rows would not fit
};

// The whole import, telling the user nothing; the callers decide what to say.
Conversion ConvertQuietly(std::span<const uint8_t> fileBytes) {
    // Starts as Refused, so only a finished conversion reports Converted.
    Conversion result;
    try {
        std::vector<uint8_t> plainImage;
        result.outcome = ConvertWindowsBitmap(fileBytes, plainImage, result.reason);
        if (result.outcome != Outcome::Converted) return result;
        std::vector<uint8_t> packedImage;
        result.keptUncompressed = PackPalmBitmap(plainImage, packedImage);
        // When packing overflows, the plain image is kept, and keptUncompressed lets
        // ImportWindowsBitmapData warn the user.
        result.image = std::move(result.keptUncompressed ? plainImage : packedImage);
    } catch (const VellixError&) {
        result.outcome = Outcome::Refused;
        result.reason = kUnreadableReason;
    }
    return result;
}

}  // namespace

std::vector<uint8_t> GetDefaultPalmBitmap() {
    // Converted once, on first use. A failure may already have reported a message before the
    // throw. Each call returns its own copy.
    static const std::vector<uint8_t> image = [] {
        std::vector<uint8_t> palmImage;
        if (ImportWindowsBitmapData({kDefaultBitmapFile, kDefaultBitmapFileSize}, palmImage)) {
            throw VellixError("The default bitmap could not be converted.");
        }
        return palmImage;
    }();
    return image;
}

bool ImportWindowsBitmap(const std::string& filePath, std::vector<uint8_t>& palmImage) {
    std::vector<uint8_t> bytes;
    // Opened at the end so that tellg gives the file's size.
    std::ifstream file(filePath, std::ios::binary | std::ios::ate);
    if (file) {
        std::streamoff size = file.tellg();
        file.seekg(0);
        if (size >= 0) {
            // A file larger than the cap is read only up to it, and the conversion then sees it as
            // cut short.
            bytes.resize(std::min(static_cast<size_t>(size), kMaxWindowsFileRead));
            file.read(reinterpret_cast<char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
    }
    // An open or read failure gets the generic import message.
    if (!file) {
        ReportMessage(kImportFailedMessage);
        return true;
    }
    return ImportWindowsBitmapData(bytes, palmImage);
}

// As with every bool function here, true means failure with a message already shown, and false
// means palmImage was set.
bool ImportWindowsBitmapData(std::span<const uint8_t> fileBytes, std::vector<uint8_t>& palmImage) {
    Conversion result = ConvertQuietly(fileBytes);
    if (result.outcome != Outcome::Converted) {
        // Only WrongDepth gets its own message; every other refusal, including size and
        // compression, gets the generic one and the reason is dropped.
        ReportMessage(result.outcome == Outcome::WrongDepth ? kBitDepthMessage
                                                            : kImportFailedMessage);
        return true;
    }
    if (result.keptUncompressed) ReportMessage(kTooLargeMessage);
    palmImage = std::move(result.image);
    return false;
}

// Returns an empty string on success, which is what callers test; palmImage is left alone on
// refusal.
std::string ConvertWindowsBitmapData(std::span<const uint8_t> fileBytes,
                                     std::vector<uint8_t>& palmImage) {
    Conversion result = ConvertQuietly(fileBytes);
    if (result.outcome != Outcome::Converted) return result.reason;
    palmImage = std::move(result.image);
    return "";
}

bool CompressPalmBitmap(const std::vector<uint8_t>& palmImage, std::vector<uint8_t>& packedImage) {
    if (!PackPalmBitmap(palmImage, packedImage)) return false;
    ReportMessage(kTooLargeMessage);
    return true;
}

size_t CompressScanLine(std::span<const uint8_t> currentRow, std::span<const uint8_t> previousRow,
                        std::vector<uint8_t>& rowOut, bool firstRow) {
    // previousRow is read only when this is not the first row.
    if (!firstRow && previousRow.size() < currentRow.size()) {
        throw VellixError("Palm bitmap: the previous row is shorter than the row to compress.");
    }
    rowOut.clear();
    // Worst case is every byte plus one flag byte per 8, e.g. a 16-byte row needs 18.
    rowOut.reserve(currentRow.size() + (currentRow.size() + 7) / 8);
    size_t flagAt = 0;
    for (size_t j = 0; j < currentRow.size(); ++j) {
        // Example: a 10-byte row that differs only at bytes 0 and 9 gives flag 0x80, byte 0, flag
        // 0x40, byte 9, four bytes in all.
        if (j % 8 == 0) {
            flagAt = rowOut.size();
            rowOut.push_back(0);
        }
        if (firstRow || currentRow[j] != previousRow[j]) {
            rowOut[flagAt] |= static_cast<uint8_t>(0x80 >> (j % 8));
            rowOut.push_back(currentRow[j]);
        }
    }
    return rowOut.size();
}

bool IsCompressedPalmBitmap(std::span<const uint8_t> palmImage) {
    if (palmImage.size() < kFlagsOffset + 2) return false;
    // Read as a signed word, so only a positive value counts as compressed; a flags word with its
    // top bit set counts as uncompressed.
    auto flags = static_cast<int16_t>(palmImage[kFlagsOffset] << 8 | palmImage[kFlagsOffset + 1]);
    return flags > 0;
}

size_t DecompressPalmBitmap(const std::vector<uint8_t>& palmImage,
                            std::vector<uint8_t>& plainImage) {
    ByteReader in = ReaderOver(palmImage, "Compressed Palm bitmap");
    in.Seek(2);
    const size_t height = in.U16BE();
    const size_t rowBytes = in.U16BE();
    in.Seek(kCompressedRowsOffset);
    // Every row takes at least one flag byte per group of 8; checking that first
    // keeps a damaged header from asking for a huge buffer.
    if ((rowBytes + 7) / 8 * height > in.Remaining()) in.Fail("the rows run past the end");

    std::vector<uint8_t> plain(kPalmHeaderSize + rowBytes * height, 0);
    std::copy_n(palmImage.begin(), kPalmHeaderSize, plain.begin());
    PutU16BE(plain, kFlagsOffset, 0);
    std::span<const uint8_t> compressed(palmImage);
    // Kept across rows, so an unflagged byte keeps the previous row's value; it starts zeroed, so
    // unflagged bytes in the first row are 0.
    std::vector<uint8_t> row(rowBytes, 0);
    size_t position = kCompressedRowsOffset;
    for (size_t r = 0; r < height; ++r) {
        position += DecompressScanLine(row, compressed, position);
        std::copy(row.begin(), row.end(), plain.begin() + kPalmHeaderSize + r * rowBytes);
    }
    plainImage = std::move(plain);
    // Returns the number of compressed row bytes taken.
    return position - kCompressedRowsOffset;
}

size_t DecompressScanLine(std::span<uint8_t> row, std::span<const uint8_t> compressed,
                          size_t startPosition) {
    // Every image shown and every image checked passes through here byte by
    // byte, so the bounds are checked once per byte taken, without a reader.
    size_t position = startPosition;
    auto next = [&]() {
        if (position >= compressed.size()) {
            throw VellixError("Compressed Palm bitmap: the rows run past the end at offset " +
                              std::to_string(position) + ".");
        }
        return compressed[position++];
    };
    for (size_t group = 0; group < row.size(); group += 8) {
        const uint8_t flags = next();
        // The last group of a row may be shorter than 8, and its unused flag bits are ignored.
        const size_t count = std::min<size_t>(8, row.size() - group);
        for (size_t j = 0; j < count; ++j) {
            if (flags & (0x80 >> j)) row[group + j] = next();
        }
    }
    return position - startPosition;
}

void GetPalmBitmapSize(std::span<const uint8_t> palmImage, int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    if (palmImage.size() < 4) return;
    // An image shorter than 4 bytes reads as 0 x 0.
    width = palmImage[0] << 8 | palmImage[1];
    height = palmImage[2] << 8 | palmImage[3];
}

int32_t GetWindowsRowStride(int32_t width) {
    // Example: width 160 gives 20 bytes, already a multiple of 4; width 1 gives 1 byte, padded to
    // 4.
    int32_t bytes = (width + 7) / 8;
    return (bytes + 3) / 4 * 4;
}

void WriteOneBitWindowsHeader(std::string& out, int32_t width, int32_t height) {
    const auto stride = static_cast<uint32_t>(GetWindowsRowStride(width));
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    ByteWriter writer(out);
    writer.Bytes("BM");
    writer.U32LE(static_cast<uint32_t>(kWindowsHeaderSize) + imageSize);
    writer.U32LE(0);
    writer.U32LE(static_cast<uint32_t>(kWindowsHeaderSize));
    writer.U32LE(kMinInfoHeaderSize);
    writer.U32LE(static_cast<uint32_t>(width));
    // A positive height declares bottom-up rows, which is the order ExportPalmBitmapData writes
    // them in.
    writer.U32LE(static_cast<uint32_t>(height));
    writer.U16LE(1);  // planes
    writer.U16LE(1);  // bit count
    writer.U32LE(0);  // no compression
    writer.U32LE(imageSize);
    writer.U32LE(3780);  // 96 dots per inch
    writer.U32LE(3780);
    writer.U32LE(0);
    writer.U32LE(0);
    // With colour 0 black, a cleared Windows bit is black, matching the inversion the export
    // applies.
    writer.U32LE(0x00000000);  // colour 0: black
    writer.U32LE(0x00ffffff);  // colour 1: white
}

bool ExportPalmBitmapData(const std::vector<uint8_t>& palmImage, std::vector<uint8_t>& fileBytes) {
    fileBytes.clear();
    // An image no longer than its header has no pixels; this returns failure without any message.
    if (palmImage.size() <= kPalmHeaderSize) return true;
    try {
        std::vector<uint8_t> decompressed;
        const std::vector<uint8_t>* plain = &palmImage;
        if (IsCompressedPalmBitmap(palmImage)) {
            DecompressPalmBitmap(palmImage, decompressed);
            plain = &decompressed;
        }
        ByteReader in = ReaderOver(*plain, "Palm bitmap");
        const int32_t width = in.U16BE();
        const int32_t height = in.U16BE();
        const size_t rowBytes = in.U16BE();
        // Each row must hold at least width bits.
        if (rowBytes * 8 < static_cast<size_t>(width))
            in.Fail("the rows are too short for the width");
        in.Seek(kPalmHeaderSize);
        std::string_view pixels = in.Bytes(rowBytes * static_cast<size_t>(height));

        const size_t stride = static_cast<size_t>(GetWindowsRowStride(width));
        const auto imageSize = static_cast<uint32_t>(stride * static_cast<size_t>(height));
        std::string out;
        out.reserve(kWindowsHeaderSize + imageSize);
        WriteOneBitWindowsHeader(out, width, height);
        ByteWriter writer(out);
        // A set Palm bit is black, colour 0; bytes the Palm rows lack are white.
        const size_t copied = std::min(stride, rowBytes);
        // Counts down from the last row to row 0 without unsigned wrap, giving the bottom-up order
        // that the positive height declares.
        for (size_t row = static_cast<size_t>(height); row-- > 0;) {
            const char* from = pixels.data() + row * rowBytes;
            // Flipping turns a set Palm bit (black) into 0, which is colour 0, black.
            for (size_t i = 0; i < copied; ++i) writer.U8(static_cast<uint8_t>(~from[i]));
            writer.Fill(stride - copied, '\xff');
        }
        fileBytes.assign(out.begin(), out.end());
    } catch (const VellixError&) {
        ReportMessage(kExportFailedMessage);
        fileBytes.clear();
        return true;
    }
    return false;
}

bool ExportPalmBitmap(const std::string& filePath, const std::vector<uint8_t>& palmImage) {
    std::vector<uint8_t> fileBytes;
    if (ExportPalmBitmapData(palmImage, fileBytes)) return true;
    try {
        // The bytes are already fully built, so only a failure to write remains, and it gets the
        // same export message.
        WriteFileAtomically(
            filePath,
            std::string_view(reinterpret_cast<const char*>(fileBytes.data()), fileBytes.size()));
    } catch (const VellixError&) {
        ReportMessage(kExportFailedMessage);
        return true;
    }
    return false;
}
