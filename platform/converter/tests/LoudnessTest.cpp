// Even loudness: outputs measured by the ffmpeg program's own EBU R 128 meter, an outside
// measure, reach the target within 1 LU with true peaks at most -1 dBTP.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/converter/Loudness.h"
#include "platform/converter/tests/EngineTestSupport.h"
#include "platform/converter/tests/OutsideLoudness.h"
#include "testing/OutsideTools.h"

namespace quorvex::testing {
namespace {

std::string MakeSource(const std::string& name, const std::string& lavfi) {
    const std::string path = OutputPath(name);
    const std::string line = "ffmpeg -nostdin -v error -y -f lavfi -i \"" + lavfi + "\" -ac 2 '" + path + "'";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    return path;
}

ConversionSettings Normalized(const std::string& input, const std::string& output, int format, double target) {
    ConversionSettings s = SettingsFor(input, output, format);
    s.normalizeLoudness = true;
    s.loudnessTargetLufs = target;
    return s;
}

TEST(Loudness, OutputsReachTheTargetWithoutPassingTheCeiling) {
    REQUIRE_OUTSIDE_TOOL("ffmpeg");
    // A quiet tone only needs gain; a tone with sharp clicks (peaks far above its loudness, as in
    // music) would clip at that gain, so the true-peak limiter has to hold the clicks down.
    const std::string quiet = MakeSource("quiet.wav", "sine=f=440:d=8,volume=-30dB");
    const std::string clicks =
        MakeSource("clicks.wav", "aevalsrc=0.1*sin(2*PI*440*t)+0.9*lt(mod(n\\,22050)\\,1):s=44100:d=8");
    struct Case {
        std::string source;
        std::string output;
        int format;
        double target;
    };
    const Case cases[] = {
        {quiet, "quiet-16.wav", 13, -16},
        {quiet, "quiet-14.mp3", 12, -14},
        {clicks, "clicks-16.wav", 13, -16},
        {clicks, "clicks-23.aac", 15, -23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const ConversionSettings s = Normalized(c.source, OutputPath(c.output), c.format, c.target);
        const EngineRun run = RunEngine(s);
        ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
        const Outside m = MeasureOutside(s.outputPath);
        EXPECT_NEAR(m.integrated, c.target, 1.0);
        EXPECT_LE(m.peak, kLoudnessPeakCeilingDbtp);
    }
}

TEST(Loudness, SoundAlreadyAtTheTargetIsUnchanged) {
    REQUIRE_OUTSIDE_TOOL("ffmpeg");
    const std::string source = MakeSource("even.wav", "sine=f=1000:d=6,volume=-18dB");
    const Outside before = MeasureOutside(source);
    const ConversionSettings s = Normalized(source, OutputPath("even-out.wav"), 13, before.integrated);
    const EngineRun run = RunEngine(s);
    ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
    const Outside after = MeasureOutside(s.outputPath);
    EXPECT_NEAR(after.integrated, before.integrated, 0.1);
    EXPECT_NEAR(after.peak, before.peak, 0.1);
}

TEST(Loudness, OffLeavesTheLevelAndSilenceGetsNoGain) {
    REQUIRE_OUTSIDE_TOOL("ffmpeg");
    const std::string quiet = MakeSource("plain.wav", "sine=f=440:d=4,volume=-30dB");
    ConversionSettings off = SettingsFor(quiet, OutputPath("plain-out.wav"), 13);
    off.loudnessTargetLufs = -14;  // the target alone turns nothing on
    ASSERT_EQ(RunEngine(off).outcome, EngineOutcome::Completed);
    EXPECT_NEAR(MeasureOutside(off.outputPath).integrated, MeasureOutside(quiet).integrated, 0.1);

    const std::string silence = MakeSource("silence.wav", "anullsrc=r=44100:cl=stereo:d=3");
    const ConversionSettings s = Normalized(silence, OutputPath("silence-out.wav"), 13, -16);
    const EngineRun run = RunEngine(s);
    ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
    EXPECT_LE(MeasureOutside(s.outputPath).peak, -100);
}

TEST(Loudness, FilterChoice) {
    // Gain alone where the peaks allow it, nothing for a negligible gain or silence, the
    // limiting normaliser where the gain would pass the ceiling.
    EXPECT_EQ(LoudnessFilter({-30, -20, 3}, -16), "volume=14.000dB:precision=double");
    EXPECT_EQ(LoudnessFilter({-16.02, -3, 3}, -16), "");
    EXPECT_EQ(LoudnessFilter({-70, -144, 0}, -16), "");
    EXPECT_EQ(LoudnessFilter({-30, -5, 3}, -16).rfind("loudnorm=I=-16.00:TP=-1.00:", 0), 0u);
}

}  // namespace
}  // namespace quorvex::testing
