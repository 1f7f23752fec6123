/*
 * Picture bytes are sorted by their start. SVG text is rewritten without outside references and
 * rendered by QSvgRenderer at a bounded size. Other formats go to QImageReader, which picks the
 * format from the content. The claimed pixel count is checked before decoding, from the BMP header
 * or from the reader. Cut-short BMP and JPEG files are refused. Each failure returns a
 * LoadedPicture with a null image and a sentence for the user. A loaded image then goes through
 * CropArea, ResultSize and ScaledGreyPicture to DitherPicture, and OneBitImage turns the bits back
 * into a showable image.
 */
#include "PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
// A refusal has a null image and no note. Callers tell success from refusal by the image.
LoadedPicture Refusal(const QString& why) {
    return {QImage(), why, QString()};
}

// An SVG drawing is XML text whose first element is svg; the start of the file
// tells, whatever its name.
bool LooksLikeDrawing(const QByteArray& bytes) {
    // Only the first 4096 bytes are examined. Before the first '<' only blanks and byte-order-mark
    // bytes may appear.
    const QByteArray start = bytes.left(4096);
    const qsizetype first = start.indexOf('<');
    if (first < 0) return false;
    for (qsizetype i = 0; i < first; ++i) {
        const auto c = static_cast<unsigned char>(start[i]);
        // Blanks, and the bytes of a UTF-8 byte order mark.
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0xef && c != 0xbb &&
            c != 0xbf) {
            return false;
        }
    }
    // For example, "<?xml version=...?><svg ..." passes, because the first '<' follows nothing. A
    // prefixed root such as "<x:svg" is matched by ":svg".
    return start.contains("<svg") || start.contains("<SVG") || start.contains(":svg");
}

// A reference inside the drawing itself (#id) or carried in it (data:).
bool IsInsideReference(QStringView reference) {
    const QStringView trimmed = reference.trimmed();
    // Leading blanks are ignored, and "data:" is matched in any case. So "#grad" and "
    // DATA:image/png..." stay, while "pic.png" counts as outside.
    return trimmed.startsWith(u'#') || trimmed.startsWith(u"data:", Qt::CaseInsensitive);
}

// The drawing written again without what could reach outside it: every link
// to another file or address, the document type (and with it any entities)
// and processing instructions (style sheets). Returns "" and sets error when the
// XML is damaged; outside gets each reference left out.
QByteArray SafeDrawing(const QByteArray& bytes, QStringList& outside, QString& error) {
    // Reader and writer walk the tokens in order; only the token kinds handled below reach the
    // output.
    QXmlStreamReader in(bytes);
    QByteArray clean;
    QXmlStreamWriter out(&clean);
    while (!in.atEnd()) {
        switch (in.readNext()) {
            case QXmlStreamReader::StartDocument:
                out.writeStartDocument();
                break;
            case QXmlStreamReader::EndDocument:
                out.writeEndDocument();
                break;
            case QXmlStreamReader::StartElement: {
                out.writeStartElement(in.qualifiedName().toString());
                // Namespace declarations are reported apart from the attributes, so they are
                // written back as xmlns attributes here.
                for (const QXmlStreamNamespaceDeclaration& space : in.namespaceDeclarations()) {
                    const QString prefix = space.prefix().toString();
                    out.writeAttribute(prefix.isEmpty() ? "xmlns" : "xmlns:" + prefix,
                                       space.namespaceUri().toString());
                }
                for (const QXmlStreamAttribute& attribute : in.attributes()) {
                    // The local name is compared, so both href and xlink:href are checked.
                    if (attribute.name() == u"href" && !IsInsideReference(attribute.value())) {
                        outside << attribute.value().toString();
                        continue;
                    }
                    out.writeAttribute(attribute.qualifiedName().toString(),
                                       attribute.value().toString());
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                out.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (in.isCDATA()) {
                    out.writeCDATA(in.text().toString());
                } else {
                    out.writeCharacters(in.text().toString());
                }
                break;
            default:
                // Comments, the document type, processing instructions and
                // entity references are left out.
                break;
        }
    }
    // On a parse error everything written so far is discarded.
    if (in.hasError()) {
        error = in.errorString();
        return {};
    }
    return clean;
}

LoadedPicture LoadDrawing(const QByteArray& bytes) {
    QStringList outside;
    QString error;
    const QByteArray clean = SafeDrawing(bytes, outside, error);
    if (!error.isEmpty()) {
        return Refusal("The drawing cannot be read: its SVG text is damaged (" + error + ").");
    }
    // The rewritten bytes are rendered, never the original ones.
    QSvgRenderer renderer(clean);
    if (!renderer.isValid()) {
        return Refusal("The drawing cannot be read: it is damaged or not an SVG drawing.");
    }
    // The size falls back from the declared size to the viewBox, then to the handheld screen. For
    // example, a 4800 x 1200 drawing is scaled to 2400 x 600, keeping its aspect.
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty()) size = renderer.viewBoxF().size();
    if (size.isEmpty() || !std::isfinite(size.width()) || !std::isfinite(size.height())) {
        size = QSizeF(kHandheldScreen.width, kHandheldScreen.height);
    }
    if (size.width() > kMaxDrawingSide || size.height() > kMaxDrawingSide) {
        size.scale(kMaxDrawingSide, kMaxDrawingSide, Qt::KeepAspectRatio);
    }
    // A side of at least 1 is kept: a 0.3-wide drawing rounds to 0, which becomes 1.
    const QSize pixels(std::clamp(qRound(size.width()), 1, kMaxDrawingSide),
                       std::clamp(qRound(size.height()), 1, kMaxDrawingSide));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A QImage that cannot be allocated comes back null.
    if (image.isNull()) return Refusal("The drawing is too large to be drawn.");
    // New QImage memory is not cleared, so it is filled before rendering.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QString note;
    if (!outside.isEmpty()) {
        // Reports the count and only the first reference, cut to 200 characters.
        note = QString(
                   "The drawing refers to %1 outside file(s) or address(es), such as \"%2\"; "
                   "they were left out.")
                   .arg(outside.size())
                   .arg(outside.first().left(200));
    }
    return {image, QString(), note};
}

// A JPEG file ends its last scan with the end-of-image marker; a file cut short
// (which the decoder would fill out with grey) lacks it after the last scan.
bool JpegCutShort(const QByteArray& bytes) {
    // lastIndexOf gives -1 when a marker is absent. With a scan but no end marker, -1 is less than
    // the scan's position, so the file is cut short. With neither marker, -1 < -1 is false and the
    // file is not treated as cut short.
    return bytes.lastIndexOf("\xff\xd9") < bytes.lastIndexOf("\xff\xda");
}
// What the header of a Windows bitmap says of its size, read here because Qt's
// reader neither tells the size before decoding nor minds rows that are missing.
struct BitmapHeader {
    // Set only when the header was long enough and could be parsed.
    bool read = false;
    // Width by absolute height, as the header states them.
    QSize claimed;
    bool cutShort = false;
};

BitmapHeader ReadBitmapHeader(const QByteArray& bytes) {
    constexpr qsizetype kInfoHeaderEnd = 54;
    // 54 bytes is the 14-byte file header plus the 40-byte information header.
    if (bytes.size() < kInfoHeaderEnd || !bytes.startsWith("BM")) return {};
    // Reads a little-endian 32-bit field, assembling it from the highest byte down.
    auto u32 = [&](qsizetype at) {
        quint32 value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | quint8(bytes[at + i]);
        return value;
    };
    // The oldest headers (12 bytes) place the fields elsewhere; Qt judges those.
    if (u32(14) < 40) return {};
    const qint64 width = qint32(u32(18));
    // A negative height marks top-down rows. The absolute value is taken in 64 bits, so the most
    // negative 32-bit value still converts.
    const qint64 height = std::abs(qint64(qint32(u32(22))));
    // The bit count is a 16-bit field, so only the low half of the 32 bits read is kept.
    const quint32 bits = u32(28) & 0xffff;
    const quint32 compression = u32(30);
    if (width < 1 || height < 1 || width > INT_MAX || height > INT_MAX) return {};
    BitmapHeader header{true, QSize(int(width), int(height)), false};
    // Uncompressed rows (plain or with colour masks) have a known length.
    if (compression == 0 || compression == 3) {
        // Each row is padded to a 4-byte boundary. For example, width 10 at 24 bits gives 240
        // bits, which round up to 8 words, or 32 bytes. The file is cut short when the pixel-data
        // offset (at 10) plus all rows would pass its end.
        const qint64 stride = (width * bits + 31) / 32 * 4;
        header.cutShort = qint64(u32(10)) + stride * height > bytes.size();
    }
    return header;
}

QString ClaimsTooMuch(QSize claimed) {
    return QString(
               "The picture claims to be %1 x %2 pixels, more than the %3 million pixels a "
               "picture may have.")
        .arg(claimed.width())
        .arg(claimed.height())
        .arg(kMaxPicturePixels / 1'000'000);
}
}  // namespace

void SetPictureAllocationLimit() {
    // A process-wide setting. Calling it before every load keeps it in force even if no caller set
    // it.
    QImageReader::setAllocationLimit(kPictureAllocationLimitMB);
}

LoadedPicture LoadPictureData(const QByteArray& bytes) {
    SetPictureAllocationLimit();
    if (bytes.isEmpty()) return Refusal("The file is empty.");
    // SVG text is found before format detection, so drawings reach the rewriting path rather than
    // Qt's own decoder.
    if (LooksLikeDrawing(bytes)) return LoadDrawing(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty()) {
        return Refusal(
            "The file is not a picture that can be read (PNG, JPEG, GIF, BMP, WebP, TIFF or "
            "SVG).");
    }
    // A drawing the reader recognises but the text check missed is rewritten the same way.
    if (format.startsWith("svg")) return LoadDrawing(bytes);
    // For BMP the header's own size is used, because the reader does not tell it before decoding.
    // For other formats reader.size() may be invalid, and then the size check is skipped.
    const BitmapHeader bitmap = format == "bmp" ? ReadBitmapHeader(bytes) : BitmapHeader{};
    const QSize claimed = bitmap.read ? bitmap.claimed : reader.size();
    // The product is taken in 64 bits. For example, 50000 x 50000 = 2.5e9 would overflow an int;
    // here it exceeds 40 million and is refused.
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > kMaxPicturePixels) {
        return Refusal(ClaimsTooMuch(claimed));
    }
    // The size check comes first, so an oversized file that is also truncated is reported by its
    // size.
    if (bitmap.cutShort) {
        return Refusal("The picture cannot be read: the bitmap file is cut short.");
    }
    if (format == "jpeg" && JpegCutShort(bytes)) {
        return Refusal("The picture cannot be read: the JPEG file is cut short.");
    }
    // Photos are shown the way up their camera recorded.
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return Refusal("The picture cannot be read: it is damaged or cut short (" +
                       reader.errorString() + ").");
    }
    // Checked again on the decoded image, in case no size was known beforehand.
    if (qint64(image.width()) * image.height() > kMaxPicturePixels) {
        return Refusal("The picture is larger than the " +
                       QString::number(kMaxPicturePixels / 1'000'000) +
                       " million pixels a picture may have.");
    }
    return {image, QString(), QString()};
}

LoadedPicture LoadPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Refusal("The file cannot be opened: " + file.errorString() + ".");
    }
    // The size is checked before any bytes are read. The read below still stops one byte past the
    // limit.
    if (file.size() > kMaxPictureFileBytes) {
        return Refusal(QString("The file holds %1 bytes, more than the %2 MB a picture may take.")
                           .arg(file.size())
                           .arg(kMaxPictureFileBytes >> 20));
    }
    const QByteArray bytes = file.read(kMaxPictureFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return Refusal("The file cannot be read: " + file.errorString() + ".");
    }
    return LoadPictureData(bytes);
}

bool IsOneBitWindowsBitmap(const QByteArray& bytes) {
    constexpr qsizetype kBitCountOffset = 28;
    // The bit count is a little-endian 16-bit value, so bytes 1 and 0 mean exactly 1 bit per
    // pixel.
    return bytes.size() >= kBitCountOffset + 2 && bytes.startsWith("BM") &&
           static_cast<unsigned char>(bytes[kBitCountOffset]) == 1 &&
           bytes[kBitCountOffset + 1] == 0;
}

QRect CropArea(const QImage& source, const PictureChoice& choice) {
    const QRect whole = source.rect();
    // The crop is clipped to the image. For example, a 50 x 50 crop at (90, 90) in a 100 x 100
    // image becomes 10 x 10. A crop that misses the image entirely falls back to the whole image.
    const QRect part = choice.crop.intersected(whole);
    return part.isEmpty() ? whole : part;
}

PictureSize ResultSize(const QImage& source, const PictureChoice& choice) {
    const QRect area = CropArea(source, choice);
    const PictureSize taken{area.width(), area.height()};
    // Either side below 1, for example 0 x 100, counts as no chosen size, and the picture is
    // fitted to the handheld screen.
    if (choice.size.width < 1 || choice.size.height < 1) {
        return FitPictureSize(taken, kHandheldScreen, false);
    }
    return FitPictureSize(taken, choice.size, true);
}

GreyPicture ScaledGreyPicture(const QImage& source, const PictureChoice& choice) {
    const PictureSize size = ResultSize(source, choice);
    if (size.width < 1 || size.height < 1) return {};
    const QRect area = CropArea(source, choice);
    // The image is copied only when a real crop applies. Otherwise the source itself is used.
    QImage part = area == source.rect() ? source : source.copy(area);
    const bool alpha = part.hasAlphaChannel();
    // Scaled with its alpha premultiplied, so that transparent pixels lend no
    // colour to their neighbours, then laid on the chosen background.
    part = part.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Scaling is skipped when the part already has the result size.
    QImage scaled =
        part.width() == size.width && part.height() == size.height
            ? part
            : part.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The picture is laid on an opaque background, so the grey conversion below sees no alpha.
    if (alpha) {
        QImage canvas(scaled.size(), QImage::Format_RGB32);
        canvas.fill(choice.transparentBlack ? Qt::black : Qt::white);
        QPainter painter(&canvas);
        painter.drawImage(0, 0, scaled);
        painter.end();
        scaled = canvas;
    }
    const QImage grey = scaled.convertToFormat(QImage::Format_Grayscale8);
    GreyPicture picture{grey.width(), grey.height(), {}};
    // The size is computed in size_t, so width times height cannot overflow int. Rows are copied
    // one at a time because scan lines are padded: width 10 takes 12 bytes per line.
    picture.grey.resize(static_cast<size_t>(grey.width()) * static_cast<size_t>(grey.height()));
    for (int y = 0; y < grey.height(); ++y) {
        std::copy_n(grey.constScanLine(y), grey.width(),
                    picture.grey.begin() + static_cast<ptrdiff_t>(y) * grey.width());
    }
    return picture;
}

OneBitPicture MakeOneBitPicture(const QImage& source, const PictureChoice& choice) {
    return DitherPicture(ScaledGreyPicture(source, choice), choice.dither);
}

QImage OneBitImage(const OneBitPicture& picture) {
    // Colour index 0 is white and 1 is black, so a set bit draws black.
    QImage image(picture.width, picture.height, QImage::Format_Mono);
    if (image.isNull()) return image;
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int32_t y = 0; y < picture.height; ++y) {
        uchar* row = image.scanLine(y);
        // The whole line is cleared, padding included, before bits are set.
        std::fill_n(row, image.bytesPerLine(), uchar{0});
        for (int32_t x = 0; x < picture.width; ++x) {
            // Bits are filled from the top bit of each byte: x = 10 goes to byte 1 with mask 0x20.
            if (picture.At(x, y)) row[x / 8] |= uchar(0x80u >> (x % 8));
        }
    }
    return image;
}
