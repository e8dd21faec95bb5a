// Effects scripts converted for real: the sources joined, the effects applied, the sound dubbed.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/converter/ConverterErrors.h"
#include "platform/converter/MediaProbe.h"
#include "platform/converter/tests/EngineTestSupport.h"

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
