#pragma once

// The Palm bitmap image of a Bitmap item, its scan-line compression, and the
// conversions from and to one-bit Windows bitmaps.
//
// Palm bitmap image, all numbers big-endian: a 16-byte header (width, height,
// row bytes, flags, eight zero bytes), then the pixel rows from the top, one bit
// per pixel with the leftmost pixel in the most significant bit and a set bit
// black. Flags 0: height rows of row bytes follow the header. Flags 1: a 2-byte
// size S, S bytes of scan-line compressed rows and one zero byte follow it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr size_t kPalmHeaderSize = 16;
// Compressed rows beyond this no longer fit a handheld record; such a picture is
// kept uncompressed instead.
inline constexpr size_t kMaxCompressedRowsSize = 65000;
// The handheld keeps width and height as signed 16-bit numbers.
inline constexpr int32_t kMaxPalmBitmapSide = 32767;
// The largest image ImportWindowsBitmap makes (uncompressed, header included).
// Readers of Bitmap items must accept images up to this size.
inline constexpr size_t kMaxPalmImageSize = 700000;

// The compressed Palm bitmap image of the default picture: 160 x 80 pixels, the
// words Default and Bitmap one above the other, black on white.
std::vector<uint8_t> GetDefaultPalmBitmap();

// Converts a one-bit Windows bitmap file into a Palm bitmap image, compressed
// unless the compressed rows would exceed kMaxCompressedRowsSize. Returns true
// when the conversion failed; the user was told why and palmImage is unchanged.
bool ImportWindowsBitmap(const std::string& filePath, std::vector<uint8_t>& palmImage);
// The same from the bytes of a Windows bitmap file held in memory.
bool ImportWindowsBitmapData(std::span<const uint8_t> fileBytes, std::vector<uint8_t>& palmImage);
// The same without telling the user anything, for callers that say in their own
// words what became of a refused file. Returns "" when the file was converted, else
// why it was refused, as a sentence for the user; palmImage is unchanged on
// refusal. A picture whose compressed rows would exceed kMaxCompressedRowsSize is
// no refusal: it is converted uncompressed, which IsCompressedPalmBitmap tells.
std::string ConvertWindowsBitmapData(std::span<const uint8_t> fileBytes,
                                     std::vector<uint8_t>& palmImage);

// Compresses an uncompressed image. Returns true, after telling the user, when
// the compressed rows exceed kMaxCompressedRowsSize; packedImage is then unchanged.
// Throws VellixError when palmImage holds fewer pixel bytes than its header needs.
bool CompressPalmBitmap(const std::vector<uint8_t>& palmImage, std::vector<uint8_t>& packedImage);
// Compresses one row against the row above it (ignored for the first row) into
// rowOut, which is replaced; returns the number of bytes produced.
size_t CompressScanLine(std::span<const uint8_t> currentRow, std::span<const uint8_t> previousRow,
                        std::vector<uint8_t>& rowOut, bool firstRow);

// True when the image's flags word, a signed big-endian number, is above 0.
bool IsCompressedPalmBitmap(std::span<const uint8_t> palmImage);
// Decodes a compressed image into an uncompressed one (flags 0). Only the flag
// bytes drive the decoding; the size word is not used. Throws VellixError when
// the image ends before its rows do. Returns how many bytes the compressed rows
// took, which a sound image's size word gives.
size_t DecompressPalmBitmap(const std::vector<uint8_t>& palmImage,
                            std::vector<uint8_t>& plainImage);
// Updates row in place from the compressed bytes at startPosition; returns how
// many compressed bytes it used. Throws VellixError when they run out.
size_t DecompressScanLine(std::span<uint8_t> row, std::span<const uint8_t> compressed,
                          size_t startPosition);

// Width and height from the header; both 0 for data too short to hold them.
void GetPalmBitmapSize(std::span<const uint8_t> palmImage, int32_t& width, int32_t& height);

// Bytes of one row of a one-bit Windows bitmap: whole bytes, a multiple of 4.
int32_t GetWindowsRowStride(int32_t width);
// Starts a one-bit Windows bitmap file of width x height pixels in out: the
// 62 bytes of its headers and its two colours, 0 black and 1 white. The rows,
// GetWindowsRowStride bytes each, bottom row first, are the caller's to append.
void WriteOneBitWindowsHeader(std::string& out, int32_t width, int32_t height);

// Writes the image as a one-bit Windows bitmap (62-byte header, colour 0 black,
// colour 1 white, rows bottom-up) into fileBytes. Returns true when no picture
// was produced: silently for data of fewer than 17 bytes, otherwise after
// reporting "Failed to export bitmap!".
bool ExportPalmBitmapData(const std::vector<uint8_t>& palmImage, std::vector<uint8_t>& fileBytes);
// The same written to a file, which is replaced only once it is complete.
bool ExportPalmBitmap(const std::string& filePath, const std::vector<uint8_t>& palmImage);
