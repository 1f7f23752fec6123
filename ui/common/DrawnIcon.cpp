/*
 * Wraps a drawing function in an icon engine that paints it to fit the requested rectangle and
 * keeps each painted pixmap for reuse.
 */
#include "DrawnIcon.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

class DrawnIconEngine : public QIconEngine {
  public:
    DrawnIconEngine(IconDrawing paint, bool crispWhenSmall)
        : paint_(paint), crispWhenSmall_(crispWhenSmall) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        // Smoothing is left off only when crispWhenSmall is set and both sides are 16 pixels or
        // fewer, so a 16 by 24 picture is still smoothed.
        const bool smooth = !crispWhenSmall_ || rect.width() > 16 || rect.height() > 16;
        painter->setRenderHint(QPainter::Antialiasing, smooth);
        painter->setRenderHint(QPainter::TextAntialiasing, smooth);
        if (mode == QIcon::Disabled) painter->setOpacity(0.4);
        painter->translate(rect.topLeft());
        // Scales the 16-unit drawing to the rectangle; a 32 by 32 rectangle gives a factor of 2 on
        // each axis.
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        paint_(*painter);
        painter->restore();
    }

    // Each size and mode is painted once; the grid asks for its pictures at
    // every repaint.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Width sits from bit 32, height from bit 2 and the mode in the low two bits, so each size
        // and mode gets its own entry; the state is not part of the key.
        const qint64 key = qint64(size.width()) << 32 | qint64(size.height()) << 2 | int(mode);
        if (auto found = cache_.constFind(key); found != cache_.constEnd()) return *found;
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        painter.end();
        cache_.insert(key, pixmap);
        return pixmap;
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(paint_, crispWhenSmall_); }

  private:
    IconDrawing paint_;
    bool crispWhenSmall_;
    QHash<qint64, QPixmap> cache_;
};

}  // namespace

QIcon DrawnIcon(IconDrawing paint, bool crispWhenSmall) {
    return QIcon(new DrawnIconEngine(paint, crispWhenSmall));
}
