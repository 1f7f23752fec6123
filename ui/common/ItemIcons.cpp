/*
 * Five item-kind pictures and the program's icon are drawn with QPainter calls whose coordinates
 * lie between 0 and 16, sharing kInk for outlines and text bars. ItemKindIcon builds the five kind
 * icons once, on its first call, and indexes them by kind. ItemKindName keeps the names in the
 * same order. AppIcon builds a new icon on every call.
 */
#include "ItemIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

#include "DrawnIcon.h"

namespace {

// Shared dark colour for outlines, grid lines and text bars in several pictures.
const QColor kInk(0x30, 0x3a, 0x46);

void PaintList(QPainter& p) {
    const QColor bullet(0x1f, 0x6f, 0xc5);
    for (int i = 0; i < 3; ++i) {
        // Rows start 4.5 apart, at y = 2.5, 7 and 11.5. Each bar begins 1 below its bullet's top,
        // so it sits near the bullet's middle.
        const qreal y = 2.5 + i * 4.5;
        p.fillRect(QRectF(1.5, y, 3, 3), bullet);
        p.fillRect(QRectF(6, y + 1, 8.5, 1.5), kInk);
    }
}

void PaintText(QPainter& p) {
    QPainterPath page;
    // The page's top-right corner is cut diagonally from (10, 0.5) to (13.5, 4). Half-unit
    // coordinates centre the 1-wide pen on pixel rows.
    page.moveTo(2.5, 0.5);
    page.lineTo(10, 0.5);
    page.lineTo(13.5, 4);
    page.lineTo(13.5, 15.5);
    page.lineTo(2.5, 15.5);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // Four text lines, at y = 5, 7.5, 10 and 12.5.
    for (int i = 0; i < 4; ++i) p.fillRect(QRectF(4.5, 5 + i * 2.5, 7, 1), kInk);
}

void PaintBitmap(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xdf, 0xee, 0xfb));
    p.drawRect(QRectF(0.5, 2.5, 15, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xb1, 0x1e));
    p.drawEllipse(QRectF(10, 4, 3, 3));
    QPainterPath hills;
    hills.moveTo(1, 13);
    hills.lineTo(5.5, 7);
    hills.lineTo(9, 11);
    hills.lineTo(11, 9);
    hills.lineTo(15, 13);
    hills.closeSubpath();
    p.setBrush(QColor(0x3c, 0x8d, 0x40));
    p.drawPath(hills);
}

void PaintTable(QPainter& p) {
    // The header band is filled before the frame and grid lines are drawn, so the lines stay on
    // top of it.
    p.fillRect(QRectF(1, 1, 14, 4), QColor(0x9c, 0xc3, 0xe8));
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    p.drawLine(QPointF(0.5, 5.5), QPointF(15.5, 5.5));
    p.drawLine(QPointF(0.5, 10.5), QPointF(15.5, 10.5));
    p.drawLine(QPointF(5.5, 0.5), QPointF(5.5, 15.5));
    p.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 15.5));
}

void PaintStock(QPainter& p) {
    // A barcode: the stock record's identity.
    constexpr std::array<qreal, 8> widths{1.5, 1, 2, 1, 1, 2.5, 1, 1.5};
    qreal x = 1;
    // Even indices are bars and odd ones are gaps. Each step also adds 0.8 of space. The last bar
    // drawn (index 6) starts at x = 14.8 and ends at 15.8, inside the square.
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i % 2 == 0) p.fillRect(QRectF(x, 2, widths[i], 10), kInk);
        x += widths[i] + 0.8;
    }
    p.fillRect(QRectF(1, 13, 14, 1.5), QColor(0x1f, 0x6f, 0xc5));
}

void PaintApp(QPainter& p) {
    // A handheld whose screen shows a database cylinder.
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(0x4a, 0x55, 0x63));
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 2, 2);
    p.setBrush(QColor(0xcf, 0xe6, 0xc8));
    p.drawRect(QRectF(4, 2, 8, 8.5));
    p.setBrush(QColor(0x1f, 0x6f, 0xc5));
    // The pen is switched off here, so the cylinder and the button are drawn without outlines.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(5.5, 4.5, 5, 4.5));
    p.setBrush(QColor(0x6f, 0xa8, 0xe0));
    // The top cap overlaps the body's upper edge and the darker bottom ellipse rounds off its
    // lower edge.
    p.drawEllipse(QRectF(5.5, 3.5, 5, 2));
    p.setBrush(QColor(0x1f, 0x6f, 0xc5));
    p.drawEllipse(QRectF(5.5, 8, 5, 2));
    p.setBrush(QColor(0xcf, 0xe6, 0xc8));
    p.drawEllipse(QRectF(6.5, 12, 3, 2.5));
}

}  // namespace

QIcon ItemKindIcon(int kind) {
    static const std::array<QIcon, 5> icons{
        DrawnIcon(PaintList, true), DrawnIcon(PaintText, true), DrawnIcon(PaintBitmap, true),
        DrawnIcon(PaintTable, true), DrawnIcon(PaintStock, true)};
    // Comparing as int lets a negative kind be caught by the same test. Either way, an
    // out-of-range kind yields a null icon.
    if (kind < 0 || kind >= static_cast<int>(icons.size())) return QIcon();
    return icons[static_cast<size_t>(kind)];
}

QString ItemKindName(int kind) {
    static const std::array<const char*, 5> names{"List", "Text", "Bitmap", "Table", "Stock"};
    if (kind < 0 || kind >= static_cast<int>(names.size())) return QString();
    return QString(names[static_cast<size_t>(kind)]);
}

QIcon AppIcon() {
    return DrawnIcon(PaintApp, true);
}
