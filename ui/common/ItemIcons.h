#pragma once

#include <QIcon>

// The pictures of the item kinds in the item grid (0 List, 1 Text, 2 Bitmap,
// 3 Table, 4 Stock): 16 by 16 device-independent pixels, drawn in code at every
// common pixel ratio so they stay crisp on high-density screens. A kind outside
// 0..4 gets an empty icon.
QIcon ItemKindIcon(int kind);
// What the picture of a kind says, in words ("Text"), for those who cannot see
// it; "" for a kind outside 0..4.
QString ItemKindName(int kind);

// The program's own icon: a handheld showing a database, for the window frames.
QIcon AppIcon();
