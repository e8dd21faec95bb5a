/*
 * Formats byte counts in exact 128-bit integer arithmetic, so scaling by powers of 1024 up to YB,
 * and by 100 for decimals, neither overflows nor rounds through binary fractions.
 */
#include "app/common/FileSizeText.h"

#include <array>

namespace quorvex {

namespace {

using Wide = unsigned __int128;

QString Digits(Wide value) {
    QString text;
    do {
        text.prepend(QLatin1Char(char('0' + int(value % 10))));
        value /= 10;
    } while (value != 0);
    return text;
}

// value / divisor rounded half up, in exact integer arithmetic (no binary fraction can
// turn 1.125 into 1.12).
Wide RoundHalfUp(Wide value, Wide divisor) {
    const Wide q = value / divisor;
    const Wide r = value % divisor;
    return 2 * r >= divisor ? q + 1 : q;
}

Wide RoundHalfEven(Wide value, Wide divisor) {
    const Wide q = value / divisor;
    const Wide r = value % divisor;
    if (2 * r > divisor || (2 * r == divisor && (q & 1) != 0)) return q + 1;
    return q;
}

// Scaled value (hundredths or tenths) written with the locale's separator.
QString WithDecimals(Wide scaled, int decimals, const QLocale& locale) {
    // The digits are padded below so at least one stays before the separator: 98 hundredths become
    // "098", then "0.98".
    QString digits = Digits(scaled);
    while (digits.size() <= decimals) digits.prepend(QLatin1Char('0'));
    return digits.left(digits.size() - decimals) + locale.decimalPoint() + digits.right(decimals);
}

}  // namespace

QString FormatFileSize(quint64 bytes, const QLocale& locale) {
    if (bytes <= 999) return Digits(bytes) + QStringLiteral(" bytes");

    static const std::array<const char*, 8> units = {" KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    const Wide n = bytes;
    Wide divisor = 1024;
    std::size_t unit = 0;
    // Stops at the first unit where the value is at most 999 of it, or at YB. 1,000 bytes stays in
    // KB: 100000/1024 is 97 remainder 672, which rounds up to 98 hundredths, giving "0.98 KB".
    while (unit + 1 < units.size() && n > 999 * divisor) {
        divisor *= 1024;
        ++unit;
    }

    QString number;
    // Whole numbers round half to even, so 102,912 bytes (100.5 KB) shows "100 KB"; values with
    // decimals round half up.
    if (n >= 100 * divisor)
        number = Digits(RoundHalfEven(n, divisor));
    else if (n >= 10 * divisor)
        number = WithDecimals(RoundHalfUp(n * 10, divisor), 1, locale);
    else
        number = WithDecimals(RoundHalfUp(n * 100, divisor), 2, locale);
    return number + QLatin1String(units[unit]);
}

}  // namespace quorvex
