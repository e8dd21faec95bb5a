#pragma once
// Durations as the user reads and types them: "H:MM:SS", hours without leading zeros.

#include <QString>

namespace quorvex {

// 3723 -> "1:02:03", 59 -> "0:00:59", 86400 -> "24:00:00". Hours are never wrapped at a day.
QString SecondsAsTimeString(qint64 seconds);

// "1:02:03" -> 3723. Accepts "H:MM:SS" (any number of hours, seconds may carry a fraction,
// rounded to whole seconds) and "H:MM". Anything that is not such a time gives 0.
qint64 TimeStringToSeconds(const QString& text);

// The status bar's total length: like SecondsAsTimeString, with a "0" in front when that text
// is shorter than 8 characters ("01:02:03", while "123:00:00" stays as it is).
QString TotalTimeText(qint64 seconds);

}  // namespace quorvex
