#pragma once
// Small things every window does to itself.

#include <QColor>
#include <QString>

class QComboBox;
class QLabel;
class QPainter;
class QRect;
class QWidget;

namespace quorvex {

// Keeps the window above all others, or stops doing so.
void SetTopMost(QWidget* window, bool topMost);

// The window's icon from the program's icons by name (":/icons/<name>.png": "AAA" for the main
// window and splash, "gears" for the options, "replace2" for adding files). An unknown name
// leaves the icon as it is.
void SetWindowIconByName(QWidget* window, const QString& name);

// Window opacity as 0 (invisible) … 255 (opaque).
void SetLayeredOpacity(QWidget* window, int alpha);

// The background of windows and panels (AppBackColour); nothing when that is empty.
void ApplyBackColour(QWidget* widget);

// The large bold heading at the top of a tool window.
QLabel* MakeWindowHeading(const QString& text, QWidget* parent);

// How many entries a combo box's drop-down list shows before it scrolls.
void SetComboDropDownRows(QComboBox* combo, int rows);

// Fills the rectangle with a gradient from `left` to `right` (the grid's progress cells).
void FillHorizontalGradient(QPainter& painter, const QRect& rect, const QColor& left, const QColor& right);

}  // namespace quorvex
