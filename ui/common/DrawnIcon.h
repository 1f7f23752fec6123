#pragma once

#include <QIcon>

class QPainter;

// A drawing on a 16-unit square.
using IconDrawing = void (*)(QPainter&);

// The program's own pictures (item kinds, toolbar buttons, the program's icon):
// the drawing is painted afresh at whatever size and pixel ratio the picture is
// shown, so it is never an enlarged copy of a smaller one. With crispWhenSmall,
// a picture of 16 pixels or fewer is drawn without smoothing, so its straight
// lines stay sharp at the screen's plain density.
QIcon DrawnIcon(IconDrawing paint, bool crispWhenSmall = false);
