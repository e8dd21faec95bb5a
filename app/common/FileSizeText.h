#pragma once
// File sizes as the item grid shows them: "999 bytes", "0.98 KB", "10.0 MB", "512 GB".

#include <QLocale>
#include <QString>

namespace quorvex {

// Up to 999 bytes the exact count; above, the largest unit that keeps the value at most 999,
// with two decimals below 10, one below 100, none from 100 (halves to the even neighbour).
// The decimal separator is the locale's.
QString FormatFileSize(quint64 bytes, const QLocale& locale = QLocale());

}  // namespace quorvex
