/*
 * Checks the conversions between seconds and h:mm:ss text. Hours are written without padding, and
 * TotalTimeText pads them to two digits; a negative count gets a leading minus.
 * TimeStringToSeconds accepts two or three colon fields, surrounding spaces and a fraction of a
 * second. Anything out of range, malformed or negative gives 0.
 */
#include "app/common/TimeText.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// 3723 is 3600 + 2 * 60 + 3, hence "1:02:03"; the hours keep counting past 24 instead of wrapping
// into days.
TEST(SecondsAsTimeString, WritesHoursUnpaddedMinutesAndSecondsAsTwoDigits) {
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "0:00:00"},    {59, "0:00:59"},     {60, "0:01:00"},       {3599, "0:59:59"},
        {3723, "1:02:03"}, {86400, "24:00:00"}, {442800, "123:00:00"}, {-3723, "-1:02:03"},
    };
    for (const auto& c : cases) EXPECT_EQ(SecondsAsTimeString(c.seconds), c.text) << c.seconds;
}

TEST(TotalTimeText, PadsToEightCharactersWithOneZero) {
    EXPECT_EQ(TotalTimeText(3723), "01:02:03");
    EXPECT_EQ(TotalTimeText(0), "00:00:00");
    EXPECT_EQ(TotalTimeText(36000), "10:00:00");
    EXPECT_EQ(TotalTimeText(442800), "123:00:00");
}

TEST(TimeStringToSeconds, ReadsTimesAndRejectsEverythingElse) {
    const struct {
        const char* text;
        qint64 seconds;
    } cases[] = {
        {"1:02:03", 3723},
        {"01:02:03", 3723},
        {"00:00:00", 0},
        {"123:00:00", 442800},
        {"24:00:00", 86400},
        {" 0:01:30 ", 90},
        {"00:03:25.46", 205},
        {"00:03:25.5", 206},
        {"1:02", 3720},
        {"", 0},
        {"abc", 0},
        {"90", 0},
        {"1:60:00", 0},
        {"1:00:60", 0},
        {"-1:00:00", 0},
        {"1::00", 0},
        {"1:00:00:00", 0},
        {"a:00:00", 0},
        {"1:00:5x", 0},
        // Either side of each field's limit, and of the seconds' rounding.
        {"0:59:59", 3599},
        {"1:59", 7140},
        {"1:60", 0},
        {"0:00:59.4", 59},
        {"0:00:59.5", 60},
        {"0:00:59.99", 60},
        {"0:00:60.0", 0},
        {"00:03:25,5", 206},
        {"00:03:25.49", 205},
        {"999999999:00:00", 3599999996400},
        {"1000000000:00:00", 0},
    };
    // Two fields read as hours and minutes, so "1:02" gives 3720. Fractional seconds round half
    // up, so 59.5 gives 60, and a comma works like a dot. Hours of more than nine digits give 0.
    for (const auto& c : cases) EXPECT_EQ(TimeStringToSeconds(c.text), c.seconds) << c.text;
}

TEST(TimeStringToSeconds, ReadsBackWhatSecondsAsTimeStringWrote) {
    for (qint64 s : {0LL, 1LL, 59LL, 3600LL, 86399LL, 86400LL, 359999LL, 3600000LL})
        EXPECT_EQ(TimeStringToSeconds(SecondsAsTimeString(s)), s);
}

}  // namespace
}  // namespace quorvex
