// The command line of tavrin-burn.
#include <gtest/gtest.h>

#include "burner/cli/BurnOptions.h"
#include "burner/cli/ProgressDisplay.h"

namespace tavrin::cli {
namespace {

// Every parse in this test writes into the one reused BurnOptions.
TEST(BurnOptions, ActionsAndValues) {
    BurnOptions o;
    std::string error;
    ASSERT_TRUE(ParseBurnOptions({"--drive", "V", "--speed", "24", "--eject", "a.wav", "b.mp3"}, o, error)) << error;
    EXPECT_EQ(o.action, Action::Burn);
    EXPECT_EQ(o.drive, "V");
    // Factor 24 becomes 4234 kB/s: 24 × 176.4 is 4233.6, and every expected speed in this file is
    // the factor times 176.4 rounded up.
    EXPECT_EQ(o.speedKBps, 4234);
    EXPECT_TRUE(o.eject);
    // Decoding is on unless --no-decode is given.
    EXPECT_TRUE(o.decode);
    EXPECT_EQ(o.files, (std::vector<std::string>{"a.wav", "b.mp3"}));
    EXPECT_FALSE(o.simulate);
    EXPECT_FALSE(o.verify);
    ASSERT_TRUE(ParseBurnOptions({"--drive", "V", "--simulate", "--verify", "a.wav"}, o, error)) << error;
    EXPECT_TRUE(o.simulate);
    EXPECT_TRUE(o.verify);
    EXPECT_FALSE(o.discAtOnce);

    // Pause seconds may carry a fraction and become milliseconds: "1.25" gives 1250.
    for (const auto& [pause, ms] :
         std::vector<std::pair<std::string, int>>{{"0", 0}, {"0.5", 500}, {"1.25", 1250}, {"2", 2000}}) {
        ASSERT_TRUE(ParseBurnOptions({"--drive", "V", "--dao", "--pause", pause, "a.wav"}, o, error)) << error;
        EXPECT_TRUE(o.discAtOnce);
        EXPECT_EQ(o.pauseMs, ms) << pause;
    }
    ASSERT_TRUE(ParseBurnOptions({"--drive", "V", "--dao", "a.wav"}, o, error)) << error;
    // With --dao and no --pause the pause is 2000 ms, the same two seconds that track at once
    // always uses.
    EXPECT_EQ(o.pauseMs, 2000);
    ASSERT_TRUE(ParseBurnOptions({"--drive", "V", "--cue", "album.cue"}, o, error)) << error;
    EXPECT_EQ(o.action, Action::Burn);
    EXPECT_EQ(o.cue, "album.cue");

    ASSERT_TRUE(ParseBurnOptions({"--drive", "V", "--dao", "--title", "Live at Home", "--performer", "Us",
                                  "--track-title", "2=Encore = more", "--track-performer", "1=Me", "a.wav", "b.wav"},
                                 o, error))
        << error;
    EXPECT_EQ(o.title, "Live at Home");
    EXPECT_EQ(o.performer, "Us");
    // Only the first '=' splits the track number from the text, so "Encore = more" keeps its own
    // '='.
    EXPECT_EQ(o.trackTitles, (std::map<int, std::string>{{2, "Encore = more"}}));
    EXPECT_EQ(o.trackPerformers, (std::map<int, std::string>{{1, "Me"}}));

    // "--" ends the options, so "-odd.wav" is taken as a file; "D:" is accepted as a drive even
    // though "VV" is refused in the next test.
    ASSERT_TRUE(ParseBurnOptions({"--drive", "D:", "--no-decode", "--", "-odd.wav"}, o, error)) << error;
    // No --speed gives 65535; since o is reused, this also shows that the 4234 from the first
    // parse is not kept.
    EXPECT_EQ(o.speedKBps, 65535);
    EXPECT_FALSE(o.decode);
    EXPECT_EQ(o.files, std::vector<std::string>{"-odd.wav"});

    ASSERT_TRUE(ParseBurnOptions({"--list"}, o, error));
    EXPECT_EQ(o.action, Action::List);
    ASSERT_TRUE(ParseBurnOptions({"--disc", "E"}, o, error));
    EXPECT_EQ(o.action, Action::Disc);
    ASSERT_TRUE(ParseBurnOptions({"--help"}, o, error));
    EXPECT_EQ(o.action, Action::Help);
    ASSERT_TRUE(ParseBurnOptions({"--version"}, o, error));
    EXPECT_EQ(o.action, Action::Version);
}

TEST(BurnOptions, MistakesAreExplained) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } mistakes[] = {
        {{"--drive", "V"}, "no files to burn"},
        {{"a.wav"}, "files to burn need --drive"},
        {{"--drive"}, "--drive needs a value"},
        {{"--drive", "VV", "a.wav"}, "a drive is a letter, like D"},
        {{"--drive", "1", "a.wav"}, "a drive is a letter, like D"},
        {{"--drive", "V", "--speed", "0", "a.wav"}, "--speed takes a whole factor from 1 to 100, not \"0\""},
        {{"--drive", "V", "--speed", "101", "a.wav"}, "--speed takes a whole factor from 1 to 100, not \"101\""},
        {{"--drive", "V", "--speed", "fast", "a.wav"}, "--speed takes a whole factor from 1 to 100, not \"fast\""},
        {{"--list", "--disc", "V"}, "use one of --list, --disc and --drive"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--drive", "V", "--title", "Say \"hi\"", "a.wav"},
         "--title: CD-TEXT cannot hold a double quote or a line break"},
        {{"--drive", "V", "--track-title", "1=two\nlines", "a.wav"},
         "--track-title: CD-TEXT cannot hold a double quote or a line break"},
        {{"--drive", "V", "--track-title", "0=x", "a.wav"},
         "--track-title takes N=TEXT with N a track number from 1 to 99, not \"0=x\""},
        {{"--drive", "V", "--track-performer", "Me", "a.wav"},
         "--track-performer takes N=TEXT with N a track number from 1 to 99, not \"Me\""},
        {{"--drive", "V", "--track-title", "2=x", "a.wav"}, "CD-TEXT for track 2, but there are 1 files"},
        {{"--cue", "a.cue"}, "--cue needs --drive"},
        {{"--drive", "V", "--cue", "a.cue", "b.wav"},
         "--cue takes its files, pauses and CD-TEXT from the sheet: give no FILEs, --pause or CD-TEXT"},
        {{"--drive", "V", "--pause", "1", "a.wav"}, "--pause needs --dao (track at once always pauses two seconds)"},
        {{"--drive", "V", "--dao", "--pause", "2.5", "a.wav"}, "--pause takes seconds from 0 to 2, not \"2.5\""},
        {{"--drive", "V", "--dao", "--pause", "-1", "a.wav"}, "--pause takes seconds from 0 to 2, not \"-1\""},
        {{"--drive", "V", "--dao", "--pause", "1.", "a.wav"}, "--pause takes seconds from 0 to 2, not \"1.\""},
        {{}, "nothing to do: give --list, --disc D or --drive D FILE..."},
    };
    // Each case parses into a fresh BurnOptions, must fail, and must set error to exactly its
    // text; the expected text is printed with a failing case so its row is easy to find.
    for (const auto& m : mistakes) {
        BurnOptions o;
        std::string error;
        EXPECT_FALSE(ParseBurnOptions(m.args, o, error)) << m.error;
        EXPECT_EQ(error, m.error);
    }
}

// 1x is 176400 bytes a second (44100 stereo 16-bit samples), so each expected value is the factor
// times 176.4 rounded up: 16 gives 2822.4, expected as 2823.
TEST(BurnOptions, SpeedFactorsMatchDriveSpeeds) {
    EXPECT_EQ(SpeedFactorToKBps(1), 177);
    EXPECT_EQ(SpeedFactorToKBps(16), 2823);
    EXPECT_EQ(SpeedFactorToKBps(40), 7056);
}

TEST(ProgressDisplay, OverallShareOfEachStage) {
    std::FILE* sink = std::tmpfile();
    // Four tracks of unknown length weigh a quarter each; with decoding, a track's quarter is
    // split between caching and writing.
    ProgressDisplay decoding(sink, sink, {0, 0, 0, 0}, true, false);  // no lengths: tracks weigh alike
    // Caching all of track 1 is half its quarter, 12.5, shown as 12.
    EXPECT_EQ(decoding.OverallPercent(false, 100), 12);
    EXPECT_EQ(decoding.OverallPercent(true, 100), 25);
    // Closing track 1 moves on to track 2, whose caching starts from the 25 already done.
    decoding.ClosingTrack(1);
    EXPECT_EQ(decoding.OverallPercent(false, 0), 25);
    ProgressDisplay raw(sink, sink, {0, 0}, false, false);
    // Without decoding, writing covers the track's whole share: half of the first of two tracks is
    // half of 50.
    EXPECT_EQ(raw.OverallPercent(true, 50), 25);
    // Five of ten cells are filled for 50 percent; the brackets lie outside the width.
    EXPECT_EQ(BarText(50, 10), "[#####     ]");
    std::fclose(sink);
}

// The whole burn follows audio: a one-minute track is a quarter of a minute plus three.
TEST(ProgressDisplay, OverallFollowsAudioLengthWithTimeLeftAndWriteSpeed) {
    std::FILE* out = std::tmpfile();
    double now = 100;
    // The clock reads now by reference, so the test moves time by assigning to it; live bars are
    // on so the bar line goes to out.
    ProgressDisplay display(out, out, {60, 180}, false, true, [&] { return now; });
    // Track 1 is 60 of 240 seconds, so writing all of it is 25 percent.
    EXPECT_EQ(display.OverallPercent(true, 100), 25);
    display.StartWriting();
    display.BurnProgress(1, 1);  // the burn's clock starts
    now = 110;
    display.BurnProgress(50, 1);  // 30 s of audio in 10 s: 3x; 12 % done in 10 s: 73 s left
    display.ClosingTrack(1);
    // Track 1 counts 25, and half of track 2's 75 adds 37.5; the 62.5 is shown as 62.
    EXPECT_EQ(display.OverallPercent(true, 50), 62);
    std::rewind(out);
    char buffer[4096] = {};
    // The zeroed buffer is read with one byte to spare; the rewind above brings out back to the
    // start so the bar line can be read.
    const std::string shown(buffer, std::fread(buffer, 1, sizeof buffer - 1, out));
    // The 73 seconds left are shown as minutes and two-digit seconds, 1:13, and the speed with one
    // decimal.
    EXPECT_NE(shown.find(" 12%  1:13 left  3.0x"), std::string::npos) << shown;
    std::fclose(out);
}

}  // namespace
}  // namespace tavrin::cli
