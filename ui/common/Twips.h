#pragma once

class QWidget;

// Window sizes are kept in twips: 15 twips are one device-independent pixel
// (1/96 inch). Qt scales device-independent pixels on high-density screens, so
// this one fixed ratio serves every screen.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// Layout figures are written in twips; Px keeps them readable.
inline int Px(int twips) {
    return TwipsToPixels(twips);
}

// Places a control inside its parent; every figure is in twips, measured from
// the parent's top left corner.
void Place(QWidget* widget, int left, int top, int width, int height);
