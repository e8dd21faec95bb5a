// Effects scripts converted for real: the sources joined, the effects applied, the sound dubbed.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/converter/AvsRenderer.h"
#include "platform/converter/ConverterErrors.h"
#include "platform/converter/MediaProbe.h"
#include "platform/converter/tests/EngineTestSupport.h"
#include "platform/converter/tests/ProbeCounts.h"

namespace quorvex::testing {
namespace {

std::string WriteScript(const std::string& name, const std::string& body) {
    const std::string path = OutputPath(name);
    std::ofstream(path, std::ios::binary) << body;
    return path;
}

TEST(EngineAvs, JoinsTurnsAndDubs) {
    const Fixtures& f = GetFixtures();
    const std::string script =
        WriteScript("turned.avs",
                    "#The files:\r\nFile1 = Directshowsource(\"" + f.av + "\")\r\nFile2 = Directshowsource(\"" + f.av +
                        "\")\r\nvideoclip = File1 ++ File2\r\n\r\n#The effects:\r\nvideoclip = TurnLeft (videoclip)\r\n"
                        "audio = WavSource (\"" +
                        f.tone +
                        "\")\r\n\r\n#Return the results:\r\n"
                        "return AudioDub(videoclip, audio)");
    MediaInfo info;
    ASSERT_EQ(ProbeMedia(script, info), 0);
    EXPECT_EQ(info.lengthSeconds, 6);
    EXPECT_EQ(info.videoResolution, "240x320");

    ConversionSettings s = SettingsFor(script, OutputPath("turned.mp4"), 7);
    const EngineRun run = RunEngine(s);
    ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
    EXPECT_EQ(run.percents.back(), 100);
    const OutputInfo out = ReadOutput(s.outputPath);
    EXPECT_EQ(out.width, 240);
    EXPECT_EQ(out.height, 320);
    EXPECT_NEAR(out.duration, 6, 0.2);
    EXPECT_EQ(out.audioCodec, "aac");
    EXPECT_TRUE(out.decodes);
}

// A join holds one source at a time, so its memory does not grow with the number of clips; the
// joined picture and sound still run on without a gap or a lost frame.
TEST(EngineAvs, AJoinOpensEachSourceOnlyForItsTurn) {
    const Fixtures& f = GetFixtures();
    const std::string file = "Directshowsource(\"" + f.av + "\")\r\n";
    const std::string script = WriteScript("three.avs", "File1 = " + file + "File2 = " + file + "File3 = " + file +
                                                            "videoclip = File1 ++ File2 ++ File3\r\n"
                                                            "return videoclip\r\n");
    ff::ResetAvsSourceCount();
    MediaInfo info;
    ASSERT_EQ(ProbeMedia(script, info), 0) << info.problem;
    EXPECT_EQ(info.lengthSeconds, 9);
    EXPECT_EQ(ff::AvsSourcesOpen().most, 1);

    // AVI with MP3 sound: its sound starts at 0, which AAC's priming would blur.
    const ConversionSettings s = SettingsFor(script, OutputPath("three.avi"), 1);
    const EngineRun run = RunEngine(s);
    ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
    EXPECT_EQ(ff::AvsSourcesOpen().most, 1);
    EXPECT_EQ(ff::AvsSourcesOpen().open, 0);

    const StreamCounts counts = ProbeCounts(s.outputPath);
    ASSERT_TRUE(counts.readable);
    EXPECT_EQ(counts.videoFrames, 3 * 75);
    // The 440 Hz tone of every clip follows the one before it: sound from 0 to the end of the
    // third clip (the encoder's last two frames of slack).
    EXPECT_EQ(counts.firstAudio, 0);
    EXPECT_NEAR(counts.audioSeconds(), 9, 0.06);
    EXPECT_NEAR(counts.audioEnd(), 9, 0.06);

    // A part across the first seam, as the splitter cuts it: a script cannot seek, so what
    // comes before the part is rendered and dropped.
    ConversionSettings part = SettingsFor(script, OutputPath("part.avi"), 1);
    part.rangeStartSeconds = 2;
    part.rangeLengthSeconds = 2;
    ASSERT_EQ(RunEngine(part).outcome, EngineOutcome::Completed);
    EXPECT_EQ(ProbeCounts(part.outputPath).videoFrames, 50);
    EXPECT_EQ(ff::AvsSourcesOpen().most, 1);
}

TEST(EngineAvs, UnreadableScriptsFailWithTheirReason) {
    const Fixtures& f = GetFixtures();
    struct Case {
        const char* name;
        std::string body;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.avs", "File1 = Directshowsource(\"" + f.missing + "\")\nvideoclip = File1\nreturn videoclip\n",
         "no-such-file"},
        {"sound.avs", "File1 = Directshowsource(\"" + f.tone + "\")\nvideoclip = File1\nreturn videoclip\n",
         "no picture"},
        {"tweak.avs",
         "File1 = Directshowsource(\"" + f.av +
             "\")\nvideoclip = File1\nvideoclip = Tweak(videoclip, 2)\nreturn videoclip\n",
         "Tweak"},
    };
    for (const Case& c : cases) {
        const std::string script = WriteScript(c.name, c.body);
        MediaInfo info;
        EXPECT_NE(ProbeMedia(script, info), 0) << c.name;
        const EngineRun run = RunEngine(SettingsFor(script, OutputPath("never.avi"), 1));
        EXPECT_EQ(run.code, ErrorCode(ConverterError::SourceUnreadable)) << c.name;
        EXPECT_NE(run.text.find(c.reason), std::string::npos) << run.text;
    }
}

}  // namespace
}  // namespace quorvex::testing
