#include "app/common/TimeText.h"

#include <QStringView>
#include <cmath>

namespace quorvex {

QString SecondsAsTimeString(qint64 seconds) {
    // Durations are never negative in practice; a negative estimate (e.g. a time left that ran
    // past its end) is written with a single leading minus instead of "-1:-02:-03".
    const bool negative = seconds < 0;
    const quint64 s = negative ? quint64(0) - quint64(seconds) : quint64(seconds);
    const quint64 hours = s / 3600;
    const quint64 minutes = s / 60 - hours * 60;
    const quint64 secs = s % 60;
    return QStringLiteral("%1%2:%3:%4")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

namespace {

bool AllDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A seconds field: digits with an optional fraction ("05", "05.48", "5,48" as some locales write it).
bool ParseSecondsField(QStringView text, double& value) {
    qsizetype dot = -1;
    for (qsizetype i = 0; i < text.size() && dot < 0; ++i) {
        if (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(',')) dot = i;
    }
    if (!AllDigits(dot < 0 ? text : text.left(dot)) || (dot >= 0 && !AllDigits(text.mid(dot + 1)))) return false;
    value = dot < 0 ? text.toDouble() : text.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return true;
}

}  // namespace

// Summed for every item of a list when it is shown (100 000 items at start-up), so the fields
// are read in place rather than split into new strings.
qint64 TimeStringToSeconds(const QString& text) {
    const QStringView time = QStringView(text).trimmed();
    const qsizetype first = time.indexOf(QLatin1Char(':'));
    if (first < 0) return 0;
    const qsizetype second = time.indexOf(QLatin1Char(':'), first + 1);
    if (second >= 0 && time.indexOf(QLatin1Char(':'), second + 1) >= 0) return 0;
    const QStringView hoursField = time.left(first);
    const QStringView minutesField = second < 0 ? time.mid(first + 1) : time.mid(first + 1, second - first - 1);
    if (!AllDigits(hoursField) || !AllDigits(minutesField) || hoursField.size() > 9) return 0;
    const qint64 hours = hoursField.toLongLong();
    const qint64 minutes = minutesField.toLongLong();
    double seconds = 0;
    if (second >= 0 && !ParseSecondsField(time.mid(second + 1), seconds)) return 0;
    if (minutes > 59 || seconds >= 60) return 0;
    return hours * 3600 + minutes * 60 + qint64(std::llround(seconds));
}

QString TotalTimeText(qint64 seconds) {
    const QString text = SecondsAsTimeString(seconds);
    return text.size() < 8 ? QLatin1Char('0') + text : text;
}

}  // namespace quorvex
