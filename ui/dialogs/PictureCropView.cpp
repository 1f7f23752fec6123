/*
 * Shows a scaled picture centred in a label and lets the user drag out a crop, kept in the source
 * picture's pixel coordinates. ToSource and ToView convert between screen and source by the ratio
 * of the two sizes. A null crop means the whole picture, and SetCrop is the one place the crop
 * changes and cropChanged is emitted.
 */
#include "PictureCropView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

PictureCropView::PictureCropView(const QImage& shown, QSize source, QWidget* parent)
    : QLabel(parent), shownSize(shown.size()), sourceSize(source) {
    setPixmap(QPixmap::fromImage(shown));
    setAlignment(Qt::AlignCenter);
    setMinimumSize(shownSize);
    setCursor(Qt::CrossCursor);
    setToolTip("Drag a rectangle to take only that part of the picture; click to take it all.");
}

QRect PictureCropView::PictureArea() const {
    // A widget larger than the picture leaves equal margins around it.
    return QRect(QPoint((width() - shownSize.width()) / 2, (height() - shownSize.height()) / 2),
                 shownSize);
}

QRect PictureCropView::ToSource(const QRect& viewRect) const {
    const QRect area = PictureArea();
    // The part of the drag outside the picture is dropped before mapping.
    const QRect inside = viewRect.normalized().intersected(area).translated(-area.topLeft());
    if (inside.isEmpty() || shownSize.isEmpty()) return {};
    const double sx = double(sourceSize.width()) / shownSize.width();
    const double sy = double(sourceSize.height()) / shownSize.height();
    // Floor for the start and ceiling for the end cover every source pixel under the chosen view
    // pixels: with 100 shown and 400 source, view columns 10 to 19 map to source columns 40 to 79.
    const QRect mapped(
        QPoint(qFloor(inside.left() * sx), qFloor(inside.top() * sy)),
        QPoint(qCeil((inside.right() + 1) * sx) - 1, qCeil((inside.bottom() + 1) * sy) - 1));
    return mapped.intersected(QRect(QPoint(0, 0), sourceSize));
}

QRect PictureCropView::ToView(const QRect& sourceRect) const {
    if (sourceRect.isEmpty() || sourceSize.isEmpty()) return {};
    const double sx = double(shownSize.width()) / sourceSize.width();
    const double sy = double(shownSize.height()) / sourceSize.height();
    // Width and height are at least 1, so even a tiny crop stays visible.
    return QRect(qRound(sourceRect.x() * sx), qRound(sourceRect.y() * sy),
                 qMax(1, qRound(sourceRect.width() * sx)),
                 qMax(1, qRound(sourceRect.height() * sy)))
        .translated(PictureArea().topLeft());
}

void PictureCropView::SetCrop(const QRect& sourceRect) {
    const QRect whole(QPoint(0, 0), sourceSize);
    const QRect chosen = sourceRect.intersected(whole);
    // A crop covering the whole picture is stored as null, so the two mean the same and no signal
    // fires between them.
    const QRect next = chosen == whole ? QRect() : chosen;
    if (next == crop) return;
    crop = next;
    update();
    emit cropChanged(crop);
}

void PictureCropView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    dragging = true;
    dragStart = event->position().toPoint();
    dragRect = QRect(dragStart, dragStart);
}

void PictureCropView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging) return QLabel::mouseMoveEvent(event);
    dragRect = QRect(dragStart, event->position().toPoint()).normalized();
    update();
}

void PictureCropView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging || event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
    dragging = false;
    dragRect = QRect(dragStart, event->position().toPoint()).normalized();
    // A click, or a rectangle too small to mean anything, takes the whole picture.
    const bool click = dragRect.width() < 3 && dragRect.height() < 3;
    SetCrop(click ? QRect() : ToSource(dragRect));
    update();
}

void PictureCropView::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // While dragging, the raw drag rectangle is drawn; otherwise the stored crop mapped back to
    // the view, which is empty for a null crop.
    const QRect shown = dragging ? dragRect.intersected(PictureArea()) : ToView(crop);
    if (shown.isEmpty()) return;
    QPainter painter(this);
    // Black and white dashes show on any picture.
    painter.setPen(QPen(Qt::white, 1));
    // Shrinking by one keeps the outline's right and bottom edges inside the rectangle.
    painter.drawRect(shown.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(shown.adjusted(0, 0, -1, -1));
}
