// The sums and texts of a run: the run bar's rounding, the time left, error texts, log lines.

#include <gtest/gtest.h>

#include "app/tools/RunTexts.h"

namespace quorvex {
namespace {

TEST(RunTexts, RunBarTextRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        int item, percent, count;
        const char* text;
    };
    const Case cases[] = {
        {2, 50, 4, "38 %"},  // 150 / 4 = 37.5
        {1, 50, 4, "12 %"},  // 12.5
        {3, 50, 4, "62 %"},  // 62.5
        {4, 50, 4, "88 %"},  // 87.5
        {1, 100, 3, "33 %"}, {2, 100, 3, "67 %"}, {1, 1, 1, "1 %"}, {3, 100, 3, "100 %"},
    };
    for (const Case& k : cases) {
        const int value = RunBarValue(k.item, k.percent);
        EXPECT_EQ(RunBarText(value, k.count), k.text) << k.item << " " << k.percent << " " << k.count;
    }
    EXPECT_EQ(RunBarValue(2, 50), 150);
}

TEST(RunTexts, TimeLeftFollowsTheSpeedSoFar) {
    EXPECT_EQ(TimeLeftSeconds(10, 0, 100), 0);    // before the first progress
    EXPECT_EQ(TimeLeftSeconds(10, 25, 100), 30);  // 10 s for 25 s of source, 75 to go
    EXPECT_EQ(TimeLeftSeconds(3, 2, 3), 2);       // 1.5 rounds up
    EXPECT_EQ(TimeLeftSeconds(5, 120, 100), 0);   // past the end never goes negative
    EXPECT_EQ(TimeLeftText(3725), "Time Left: 1:02:05");
}

TEST(RunTexts, ErrorShortTextIsTheFirstLineWithoutError) {
    EXPECT_EQ(ErrorShortText("Error while opening encoder"), " while opening encoder");
    EXPECT_EQ(ErrorShortText("Codec Error: bad size\r\ndetails"), "Codec : bad size");
    EXPECT_EQ(ErrorShortText("first\nsecond Error"), "first");
    EXPECT_EQ(ConversionErrorMessage(" bad", 3),
              "Erorr: bad (3)\n\nFormat is not supported!\n\n"
              "Try to set a different Codec, FPS, Rate or the format himself.                 ");
    // A full disk or a folder that cannot be written is not the format's fault.
    EXPECT_EQ(ConversionErrorMessage("Writing the output failed: No space left on device", 11),
              "Erorr:Writing the output failed: No space left on device (11)");
    EXPECT_EQ(ConversionErrorMessage("Cannot create the output file: /ro/a.avi (Permission denied)", 9),
              "Erorr:Cannot create the output file: /ro/a.avi (Permission denied) (9)");
    EXPECT_TRUE(IsIgnoredConvertError(6, "anything"));
    EXPECT_TRUE(IsIgnoredConvertError(2, "x: Audio encoding failed"));
    EXPECT_FALSE(IsIgnoredConvertError(2, "audio encoding failed"));
}

TEST(RunTexts, LogLineIsDateTimeColonTextCrLf) {
    const QDateTime when(QDate(2024, 3, 15), QTime(9, 5, 7));
    EXPECT_EQ(LogLine("Ready.", when, QLocale(QLocale::English, QLocale::UnitedStates)),
              "3/15/24 9:05:07 AM:Ready.\r\n");
    EXPECT_EQ(LogLine(" - Done.", when, QLocale(QLocale::German, QLocale::Germany)), "15.03.24 09:05:07: - Done.\r\n");
}

TEST(RunTexts, LongSourceNamesAreCutForTheStatus) {
    const QString fifty(50, 'a');
    EXPECT_EQ(ShortenedForStatus(fifty), fifty);
    EXPECT_EQ(ShortenedForStatus(fifty + "b"), fifty + "...");
}

}  // namespace
}  // namespace quorvex
