/*
 * Draws the toolbar's fallback pictures with QPainter in a coordinate space spanning 0 to 16, and
 * keeps the toolbar itself as one constant table. FindButton resolves a tag against that table.
 * ToolbarIcon prefers the desktop theme's icon and falls back to the drawing, while
 * DrawnToolbarIcon uses the drawing alone. Gap entries carry an empty tag and no drawing and are
 * never found by tag.
 */
#include "ToolbarIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

// kInk outlines every drawing; kPaper fills pages and small boxes.
const QColor kInk(0x30, 0x3a, 0x46);
const QColor kPaper(Qt::white);
const QColor kBlue(0x1f, 0x6f, 0xc5);
const QColor kFolder(0xf2, 0xc1, 0x4e);

void PaintPage(QPainter& p, const QRectF& r) {
    // A sheet with its top right corner folded over.
    const qreal fold = r.width() * 0.35;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(page);
    // The corner path is open and drawn without a brush, adding the fold's two inner edges over
    // the filled page.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(Qt::NoBrush);
    p.drawPath(corner);
}

void PaintNew(QPainter& p) {
    // Half-unit offsets put a 1-wide outline exactly across whole units instead of straddling two.
    PaintPage(p, QRectF(2.5, 0.5, 10, 15));
    // A spark for something new.
    p.setPen(QPen(QColor(0xe0, 0x9a, 0x12), 1.5));
    // The two strokes cross at (12.5, 12), over the page's lower right corner.
    p.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
    p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
}

void PaintOpen(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    // The back panel is the folder colour darkened, so the front flap painted after it stands
    // apart.
    p.setBrush(kFolder.darker(115));
    QPainterPath back;
    back.moveTo(0.5, 13.5);
    back.lineTo(0.5, 2.5);
    back.lineTo(5.5, 2.5);
    back.lineTo(7, 4.5);
    back.lineTo(13.5, 4.5);
    back.lineTo(13.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    // The front flap tilted open.
    p.setBrush(kFolder);
    QPainterPath front;
    front.moveTo(0.5, 13.5);
    front.lineTo(3, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void PaintSave(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kBlue);
    QPainterPath disk;
    disk.moveTo(1.5, 1.5);
    disk.lineTo(12.5, 1.5);
    disk.lineTo(14.5, 3.5);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 1.5, 8, 5));  // label
    p.setBrush(QColor(0xc8, 0xd2, 0xdc));
    // The shutter and its slot are painted after the disk and label, over the disk's lower half.
    p.drawRect(QRectF(4.5, 9.5, 7, 5));  // shutter
    // fillRect uses no pen, so the slot has no outline.
    p.fillRect(QRectF(8.5, 10.5, 2, 3), kInk);
}

void PaintCut(QPainter& p) {
    // Open scissors: two crossing blades above two ring handles.
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 1), QPointF(10.5, 10.5));
    p.drawLine(QPointF(12, 1), QPointF(5.5, 10.5));
    p.setPen(QPen(QColor(0xc4, 0x2b, 0x1c), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
    p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
}

void PaintCopy(QPainter& p) {
    // Two overlapping sheets; the second is painted after the first and covers part of it.
    PaintPage(p, QRectF(0.5, 0.5, 9, 11));
    PaintPage(p, QRectF(6.5, 4.5, 9, 11));
}

void PaintPaste(QPainter& p) {
    // A clipboard with a sheet on it.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xb0, 0x7a, 0x3c));
    p.drawRoundedRect(QRectF(1.5, 2.5, 11, 13), 1.5, 1.5);
    p.setBrush(QColor(0xb8, 0xc0, 0xc8));
    p.drawRect(QRectF(4.5, 0.5, 5, 3));
    PaintPage(p, QRectF(6.5, 5.5, 9, 10));
}

void PaintDelete(QPainter& p) {
    p.setPen(QPen(QColor(0xc4, 0x2b, 0x1c), 3, Qt::SolidLine, Qt::RoundCap));
    // The two diagonals run corner to corner across a 10-unit square.
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
}

void PaintParents(QPainter& p) {
    // A small tree whose top box, the parent, is marked, with an arrow up to it.
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 8.5));
    p.drawLine(QPointF(3.5, 8.5), QPointF(12.5, 8.5));
    p.drawLine(QPointF(3.5, 8.5), QPointF(3.5, 10.5));
    p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 10.5));
    p.setBrush(kBlue);
    p.drawRect(QRectF(5.5, 0.5, 5, 5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 10.5, 4, 4));
    p.drawRect(QRectF(10.5, 10.5, 4, 4));
    p.setPen(QPen(kBlue, 1.5));
    // The arrow rises from the bottom edge to (8, 10), between the two child boxes, where its two
    // head lines meet.
    p.drawLine(QPointF(8, 15.5), QPointF(8, 10));
    p.drawLine(QPointF(6, 12), QPointF(8, 10));
    p.drawLine(QPointF(10, 12), QPointF(8, 10));
}

void PaintOrphan(QPainter& p) {
    PaintPage(p, QRectF(2.5, 0.5, 11, 15));
    QFont font;
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(kBlue);
    // The question mark is centred in the page below its folded corner.
    p.drawText(QRectF(2.5, 3, 11, 12.5), Qt::AlignCenter, "?");
}

// Eleven entries in toolbar order, two of them gaps with an empty tag and a null drawing.
constexpr std::array<ToolbarButton, 11> kButtons{{
    {"New", "New Database", "document-new", PaintNew},
    {"Open", "Open Database", "document-open", PaintOpen},
    {"Save", "Save Database", "document-save", PaintSave},
    {"", "", "", nullptr},
    {"Cut", "Cut", "edit-cut", PaintCut},
    {"Copy", "Copy", "edit-copy", PaintCopy},
    {"Paste", "Paste", "edit-paste", PaintPaste},
    {"Delete", "Delete", "edit-delete", PaintDelete},
    {"", "", "", nullptr},
    {"Parents", "Find Selected Item Parents", "go-up", PaintParents},
    {"Orphan", "Find orphan (unlinked) items in this database", "edit-find", PaintOrphan},
}};

const ToolbarButton* FindButton(const QString& tag) {
    // An empty tag would otherwise match a gap entry.
    if (tag.isEmpty()) return nullptr;
    for (const ToolbarButton& button : kButtons)
        if (tag == QLatin1String(button.tag)) return &button;
    return nullptr;
}

}  // namespace

std::span<const ToolbarButton> ToolbarButtons() {
    return kButtons;
}

QIcon DrawnToolbarIcon(const QString& tag) {
    const ToolbarButton* button = FindButton(tag);
    return button ? DrawnIcon(button->paint) : QIcon();
}

QIcon ToolbarIcon(const QString& tag) {
    const ToolbarButton* button = FindButton(tag);
    if (!button) return QIcon();
    // The drawn fallback is built on every call, whether or not the theme has the name.
    return QIcon::fromTheme(QLatin1String(button->themeName), DrawnToolbarIcon(tag));
}
