#pragma once

// Keyboard focus that the user can see on every control. The Fusion style, which
// Qt uses where no desktop style is installed, shows no focus on a push button
// (a default button looks the same with the focus as without) nor on a scroll
// area's frame. Where the application runs with that style, ShowKeyboardFocus
// puts a style in front of it that frames those controls while they have the
// focus after the keyboard was used, as other styles do. Any other style is left
// as it is. Safe to call more than once.
void ShowKeyboardFocus();
