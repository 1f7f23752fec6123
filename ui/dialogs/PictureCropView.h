#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>

// The picture dialog's view of the source: the picture shown smaller than it
// is, on which a rectangle dragged with the mouse chooses the part to take.
// The rectangle is drawn over the picture; a click without a drag takes the
// whole picture again.
class PictureCropView : public QLabel {
    Q_OBJECT
  public:
    // shown is the picture as displayed; sourceSize the size of the picture it
    // stands for, in whose pixels the crop is given.
    PictureCropView(const QImage& shown, QSize sourceSize, QWidget* parent = nullptr);

    // The part chosen, in the source's pixels; empty for the whole picture.
    QRect Crop() const { return crop; }
    void SetCrop(const QRect& sourceRect);

  signals:
    void cropChanged(const QRect& sourceRect);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where the picture lies in the label (it is centred).
    QRect PictureArea() const;
    QRect ToSource(const QRect& viewRect) const;
    QRect ToView(const QRect& sourceRect) const;

    QSize shownSize;
    QSize sourceSize;
    QRect crop;
    QPoint dragStart;
    bool dragging = false;
    QRect dragRect;
};
