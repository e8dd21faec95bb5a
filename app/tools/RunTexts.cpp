/*
 * Builds the texts and figures a tool run shows: log lines stamped with the locale's date and
 * time, percent and run-bar texts, the estimated time left, and the short error texts and
 * messages. RunBarValue and RunBarText work as a pair: the first gives each item 100 units, and
 * the second divides the value back by the item count through RoundedQuotient's half-to-even
 * rounding.
 */
#include "app/tools/RunTexts.h"

#include "app/common/TimeText.h"
#include "platform/converter/ConverterErrors.h"

#include <QRegularExpression>

#include <cmath>

namespace quorvex {

QString GeneralDateTimeText(const QDateTime& when, const QLocale& locale) {
    // The long time form carries the seconds; its time-zone part is not wanted in a log.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Removes every 't' character from the format and then trims the space that the removal leaves
    // at the edge.
    timeFormat.remove(QLatin1Char('t'));
    timeFormat = timeFormat.trimmed();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat);
}

QString LogLine(const QString& text, const QDateTime& when, const QLocale& locale) {
    return GeneralDateTimeText(when, locale) + QLatin1Char(':') + text + QStringLiteral("\r\n");
}

QString PercentText(int percent) { return QString::number(percent) + QStringLiteral(" %"); }

// Items count from 1. Item 1 at 0 % gives 0, and item 2 at 50 % gives 2*100+50-100 = 150.
int RunBarValue(int currentItem, int percent) { return currentItem * 100 + percent - 100; }

qint64 RoundedQuotient(qint64 value, qint64 divisor) {
    qint64 whole = value / divisor;
    qint64 rest = value % divisor;
    // Division truncates toward zero; a negative remainder rounds toward the lower neighbour.
    if (rest < 0) {
        // With -5 and 2, truncation gives whole -2 and rest -1. This step turns them into rest 1
        // and whole -3.
        rest += divisor;
        --whole;
    }
    // With 150 and 4, whole is 37 and rest is 2. Since 2*2 equals 4 and 37 is odd, the result
    // rounds up to 38. With 5 and 2, whole is 2 and stays 2 because 2 is even.
    if (2 * rest > divisor || (2 * rest == divisor && whole % 2 != 0)) ++whole;
    return whole;
}

QString RunBarText(int value, int itemCount) {
    // No items gives "0 %" rather than a division by zero.
    if (itemCount <= 0) return PercentText(0);
    return PercentText(static_cast<int>(RoundedQuotient(value, itemCount)));
}

qint64 TimeLeftSeconds(qint64 elapsedSeconds, double lastPosition, double sourceLength) {
    if (lastPosition <= 0) return 0;
    // With 30 s spent reaching 10 s of a 40 s source, the result is 30/10*30 = 90 s.
    const double left = double(elapsedSeconds) / lastPosition * (sourceLength - lastPosition);
    // The test is written as !(left > 0), so a NaN result also gives 0.
    if (!(left > 0)) return 0;
    return std::llround(left);
}

QString TimeLeftText(qint64 seconds) { return QStringLiteral("Time Left: ") + SecondsAsTimeString(seconds); }

QString ErrorShortText(const QString& text) {
    // The first CR or LF ends the line. A text with neither is kept whole.
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    QString firstLine = lineEnd < 0 ? text : text.left(lineEnd);
    // The removal is case-sensitive: "Unexpected Error: x" becomes "Unexpected : x".
    return firstLine.remove(QStringLiteral("Error"));
}

QString ConversionErrorMessage(const QString& shortText, int code) {
    const QString first =
        QStringLiteral("Erorr:") + shortText + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')');
    // A file-system error shows only the first line, without the format advice.
    if (IsFileSystemError(code)) return first;
    return first +
           QStringLiteral(
               "\n\nFormat is not supported!\n\n"
               "Try to set a different Codec, FPS, Rate or the format himself.") +
           QString(17, QLatin1Char(' '));
}

bool IsFileSystemError(int code) {
    return code == ErrorCode(ConverterError::OutputUnwritable) || code == ErrorCode(ConverterError::ReadFailed) ||
           code == ErrorCode(ConverterError::WriteFailed);
}

bool IsIgnoredConvertError(int code, const QString& text) {
    return code == 6 || text.contains(QStringLiteral("Audio encoding failed"));
}

QString ShortenedForStatus(const QString& name) {
    // A name of exactly 50 characters is kept as is. A name of 51 becomes 50 characters plus
    // "...", 53 in all.
    return name.size() > 50 ? name.left(50) + QStringLiteral("...") : name;
}

QString NothingMarkedText(const QString& listName) {
    return QStringLiteral("No item of the '") + listName +
           QStringLiteral("' items list is marked: mark the items to work on in the Inc column.");
}

}  // namespace quorvex
