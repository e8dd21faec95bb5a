#pragma once
// Filters arrive as "Description|*.a;*.b|Description 2|*.c" pairs; Qt's file dialogs want
// "Description (*.a *.b);;Description 2 (*.c)".

#include <QString>

namespace quorvex {

// Each pair becomes one Qt filter: the description followed by its patterns in parentheses
// (shown only when QFileDialog::HideNameFilterDetails is off). A pair without patterns takes
// "*"; an empty filter gives an empty text (all files).
QString QtFileFilter(const QString& pairs);

}  // namespace quorvex
