#include "app/common/TimeText.h"

#include <QStringList>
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

bool AllDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A seconds field: digits with an optional fraction ("05", "05.48", "5,48" as some locales write it).
bool ParseSecondsField(QString text, double& value) {
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    if (!AllDigits(whole) || (dot >= 0 && !AllDigits(fraction))) return false;
    value = text.toDouble();
    return true;
}

}  // namespace

qint64 TimeStringToSeconds(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2 && parts.size() != 3) return 0;
    if (!AllDigits(parts[0]) || !AllDigits(parts[1]) || parts[0].size() > 9) return 0;
    const qint64 hours = parts[0].toLongLong();
    const qint64 minutes = parts[1].toLongLong();
    double seconds = 0;
    if (parts.size() == 3 && !ParseSecondsField(parts[2], seconds)) return 0;
    if (minutes > 59 || seconds >= 60) return 0;
    return hours * 3600 + minutes * 60 + qint64(std::llround(seconds));
}

QString TotalTimeText(qint64 seconds) {
    const QString text = SecondsAsTimeString(seconds);
    return text.size() < 8 ? QLatin1Char('0') + text : text;
}

}  // namespace quorvex
