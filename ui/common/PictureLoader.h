#pragma once

// Pictures of any kind taken in for a Bitmap item: read with Qt's decoders
// within fixed memory limits, then cropped, scaled and made grey once, so that
// the one-bit result can be redone cheaply each time a choice changes. The
// picture dialog, the command line and the fuzz target all go through here,
// so each makes the same bits of the same picture and the same choices.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include "GreyPicture.h"

// The largest file read as a picture.
inline constexpr qint64 kMaxPictureFileBytes = 64LL << 20;
// The most pixels a picture may claim; more is taken for a decompression bomb.
inline constexpr qint64 kMaxPicturePixels = 40'000'000;
// Qt's own limit on any one image it allocates while decoding, in megabytes.
inline constexpr int kPictureAllocationLimitMB = 256;
// A drawing is rendered no larger than this on either side.
inline constexpr int kMaxDrawingSide = 2400;

// Sets Qt's allocation limit for every image reader; done before any picture is read.
void SetPictureAllocationLimit();

struct LoadedPicture {
    // Null when the picture was refused.
    QImage image;
    // Why it was refused, a sentence for the user.
    QString refusal;
    // What the user should know of a picture that was read (a drawing's outside
    // files left out), or "".
    QString note;
};

// Reads a picture from bytes: PNG, JPEG, GIF (its first frame), BMP of any
// depth, WebP, TIFF where Qt's plugins are installed, and SVG drawings, which
// are rendered without ever loading the files they refer to. A picture that
// claims more than kMaxPicturePixels, or a damaged or cut-short one, is refused.
LoadedPicture LoadPictureData(const QByteArray& bytes);
// The same from a file, read up to kMaxPictureFileBytes.
LoadedPicture LoadPictureFile(const QString& path);

// Whether the bytes are a one-bit Windows bitmap, which the bitmap import
// takes as it is.
bool IsOneBitWindowsBitmap(const QByteArray& bytes);

// What a user chooses for a picture.
struct PictureChoice {
    // The box the picture is fitted into, its aspect kept; 0 x 0 means the
    // handheld's screen, with a smaller picture left at its own size.
    PictureSize size;
    // The part of the source taken, in its pixels; empty means all of it.
    QRect crop;
    // Transparent pixels count as black instead of white.
    bool transparentBlack = false;
    DitherChoice dither;
};

// The part of the source taken: the crop within the picture, or all of it.
QRect CropArea(const QImage& source, const PictureChoice& choice);
// The size of the one-bit result.
PictureSize ResultSize(const QImage& source, const PictureChoice& choice);
// The part taken, laid on white (or black), scaled smoothly to the result size
// and made grey: the slow step, done once per size or crop.
GreyPicture ScaledGreyPicture(const QImage& source, const PictureChoice& choice);
// ScaledGreyPicture, then the tones and the method.
OneBitPicture MakeOneBitPicture(const QImage& source, const PictureChoice& choice);

// The one-bit picture as an image to show, copy or save as PNG: black and white.
QImage OneBitImage(const OneBitPicture& picture);
