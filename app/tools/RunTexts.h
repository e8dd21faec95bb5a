#pragma once
// The texts and sums a tool run shows: log lines, bar texts, the time left and the error texts.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quorvex {

// The date and time as the system writes them in general: short date, then the time with
// seconds ("15/03/2024 09:05:07").
QString GeneralDateTimeText(const QDateTime& when, const QLocale& locale);

// One line of a run's log: the date and time, ":", the text and CR LF.
QString LogLine(const QString& text, const QDateTime& when, const QLocale& locale);

// "38 %"
QString PercentText(int percent);

// value / divisor rounded to the nearest whole number, a half to the even neighbour (the
// divisor is above 0).
qint64 RoundedQuotient(qint64 value, qint64 divisor);

// The run bar of a list run: each item is worth 100, the current one counts `percent`.
int RunBarValue(int currentItem, int percent);
// The run bar's text: value / item count rounded to the nearest whole number (a half to the
// even neighbour) and " %". 150 of 4 items gives "38 %".
QString RunBarText(int value, int itemCount);

// The seconds a job still needs, from how long it took to get to `lastPosition` seconds of a
// `sourceLength`-second source; 0 before the first position and never below 0.
qint64 TimeLeftSeconds(qint64 elapsedSeconds, double lastPosition, double sourceLength);
// "Time Left: 0:01:05"
QString TimeLeftText(qint64 seconds);

// An error event's text as the log and the message show it: its first line with every "Error"
// taken out.
QString ErrorShortText(const QString& text);
// The message shown for the first error of a run; "Format is not supported!…" only where the
// cause can be the format, not for a file that could not be read, created or written.
QString ConversionErrorMessage(const QString& shortText, int code);
// Whether a converter error is about a file that could not be read, created or written (a
// read-only folder, a full disk): its text names the system's reason, and the format is not
// to blame.
bool IsFileSystemError(int code);
// Error events that the runs do not count as failures.
bool IsIgnoredConvertError(int code, const QString& text);

// A run started on a list none of whose items is marked ("Inc").
QString NothingMarkedText(const QString& listName);

// A source's file name for the status label: at most 50 characters, then "...".
QString ShortenedForStatus(const QString& name);

}  // namespace quorvex
