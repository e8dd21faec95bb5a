#pragma once
// Small things every window does to itself.

#include <QColor>

class QComboBox;
class QPainter;
class QRect;
class QWidget;

namespace quorvex {

// Keeps the window above all others, or stops doing so.
void SetTopMost(QWidget* window, bool topMost);

// Window opacity as 0 (invisible) … 255 (opaque).
void SetLayeredOpacity(QWidget* window, int alpha);

// The background of windows and panels (AppBackColour); nothing when that is empty.
void ApplyBackColour(QWidget* widget);

// How many entries a combo box's drop-down list shows before it scrolls.
void SetComboDropDownRows(QComboBox* combo, int rows);

// Fills the rectangle with a gradient from `left` to `right` (the grid's progress cells).
void FillHorizontalGradient(QPainter& painter, const QRect& rect, const QColor& left, const QColor& right);

}  // namespace quorvex
