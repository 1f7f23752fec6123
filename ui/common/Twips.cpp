/*
 * Positions widgets by twips figures, each rounded to device-independent pixels.
 */
#include "Twips.h"

#include <QWidget>

void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}
