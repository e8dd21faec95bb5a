/*
 * Checks FormatFileSize. Counts up to 999 bytes are written as bytes; any count above 999 in one
 * unit moves up to the next 1024-times-larger unit. Values under 10 show two decimals, under 100
 * one, and above that none, using the locale's decimal separator.
 */
#include "app/common/FileSizeText.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Binary units, each 1024 times the one before, up to EB, where quint64's maximum shows as 16.0.
constexpr quint64 KB = 1024;
constexpr quint64 MB = KB * KB;
constexpr quint64 GB = MB * KB;
constexpr quint64 TB = GB * KB;
constexpr quint64 PB = TB * KB;
constexpr quint64 EB = PB * KB;

// The cases sit on both sides of every threshold: 999 against 1000 bytes, 10 and 100 KB for the
// number of decimals, and 999 of a unit plus one byte for the step to the next unit.
TEST(FormatFileSize, PicksUnitAndDecimals) {
    const QLocale c(QLocale::C);
    const struct {
        quint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {999, "999 bytes"},
        {1000, "0.98 KB"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {10 * KB - 1, "10.00 KB"},  // 9.999: the pattern follows v, not its rounding
        {10 * KB, "10.0 KB"},
        {100 * KB - 1, "100.0 KB"},
        {100 * KB, "100 KB"},
        {999 * KB, "999 KB"},
        {999 * KB + 1, "0.98 MB"},
        {10485760, "10.0 MB"},
        {100 * MB, "100 MB"},
        {999 * MB, "999 MB"},
        {999 * MB + 1, "0.98 GB"},
        {999 * GB, "999 GB"},
        {999 * GB + 1, "0.98 TB"},
        {5 * TB, "5.00 TB"},
        {3 * PB, "3.00 PB"},
        {15 * EB, "15.0 EB"},
        {~quint64(0), "16.0 EB"},
    };
    for (const auto& c2 : cases) EXPECT_EQ(FormatFileSize(c2.bytes, c), c2.text) << c2.bytes;
}

TEST(FormatFileSize, RoundsHalvesToEvenWithoutDecimalsAndUpWithThem) {
    const QLocale c(QLocale::C);
    EXPECT_EQ(FormatFileSize(100 * KB + KB / 2, c), "100 KB");  // 100.5 -> even neighbour
    EXPECT_EQ(FormatFileSize(101 * KB + KB / 2, c), "102 KB");  // 101.5
    // 1.125 has an exact binary form, so it is a true half, and with decimals it goes up to 1.13.
    EXPECT_EQ(FormatFileSize(1152, c), "1.13 KB");              // exactly 1.125
    EXPECT_EQ(FormatFileSize(10 * KB + 51, c), "10.0 KB");      // 10.0498
    EXPECT_EQ(FormatFileSize(10 * KB + 52, c), "10.1 KB");      // 10.0508
}

TEST(FormatFileSize, UsesTheLocaleDecimalSeparator) {
    // German writes a comma for the decimal point; a value with no decimals looks the same in any
    // locale.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatFileSize(1536, german), "1,50 KB");
    EXPECT_EQ(FormatFileSize(10485760, german), "10,0 MB");
    EXPECT_EQ(FormatFileSize(500 * MB, german), "500 MB");
}

}  // namespace
}  // namespace quorvex
