#pragma once
// Where a window opens: wholly on the screen, however large or low its owner is.

class QWidget;

namespace quorvex {

// Call before the window is first shown. Centres it over its owner (the window's parent; the
// screen's centre when it has none), shrinks it to the screen's free area when it is larger,
// and moves it in from any edge it would pass, leaving room for the title bar the desktop adds.
// Without a screen nothing changes.
void PlaceFullyOnScreen(QWidget* window);

}  // namespace quorvex
