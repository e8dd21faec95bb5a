// Effects scripts: reading the subset the effects creator writes, and the filter graph that
// renders it.

#include <gtest/gtest.h>

#include "platform/converter/AvsFilterGraph.h"
#include "platform/converter/AvsScript.h"
#include "testing/OnFewerProcessors.h"

namespace quorvex {
namespace {

// Covers CRLF line ends, a comma inside a quoted path and in quoted text, named arguments, and a
// sound file used through the AudioDub return.
const char* kTwoFilesWithEffects =
    "#The files:\r\n"
    "File1 = Directshowsource(\"/v/a, b.avi\")\r\n"
    "File2 = Directshowsource(\"/v/c.mp4\")\r\n"
    "videoclip = File1 ++ File2\r\n"
    "\r\n"
    "#The effects:\r\n"
    "videoclip = Crop (videoclip, 8, 0, 704, 576)\r\n"
    "videoclip = Subtitle (videoclip, \"Hi, you\", x=10, font=\"DejaVu Sans\", text_color=16711680)\r\n"
    "audio = WavSource (\"/v/dub.wav\")\r\n"
    "\r\n"
    "#Return the results:\r\n"
    "return AudioDub(videoclip, audio)";

// The WavSource line becomes soundFile and not an effect, so only Crop and Subtitle count. Named
// arguments keep their place in the list.
TEST(AvsScript, ReadsSourcesEffectsAndDub) {
    AvsScript s;
    std::string why;
    ASSERT_TRUE(ParseAvsScript(kTwoFilesWithEffects, s, why)) << why;
    ASSERT_EQ(s.files.size(), 2u);
    EXPECT_EQ(s.files[0], "/v/a, b.avi");
    EXPECT_EQ(s.files[1], "/v/c.mp4");
    ASSERT_EQ(s.effects.size(), 2u);
    EXPECT_EQ(s.effects[0].function, "Crop");
    ASSERT_EQ(s.effects[0].args.size(), 4u);
    EXPECT_EQ(s.effects[0].args[2].value, "704");
    // Subtitle's quoted text is args[0], x is args[1] and font is args[2].
    EXPECT_EQ(s.effects[1].args[0].value, "Hi, you");  // the comma inside quotes stays
    EXPECT_EQ(s.effects[1].args[2].name, "font");
    EXPECT_EQ(s.effects[1].args[2].value, "DejaVu Sans");
    EXPECT_EQ(s.soundFile, "/v/dub.wav");
}

// The sound is taken only from an AudioDub in the return line. A bare "audio =" line is read but
// leaves soundFile empty and adds no effect.
TEST(AvsScript, ASoundLineThatIsNotReturnedIsNotUsed) {
    AvsScript s;
    std::string why;
    ASSERT_TRUE(
        ParseAvsScript("File1 = DirectShowSource(\"/a.avi\")\nvideoclip = File1\n"
                       "audio = WavSource(\"/d.wav\")\nreturn videoclip\n",
                       s, why))
        << why;
    EXPECT_TRUE(s.soundFile.empty());
    EXPECT_TRUE(s.effects.empty());
}

// The cases that have no note are: an undefined File2; an effect applied to a variable other than
// videoclip; AudioDub of an audio that was never assigned; a line after the return; and an Import
// line. Each must also give a reason.
TEST(AvsScript, RefusesWhatTheCreatorNeverWrites) {
    const char* bad[] = {
        "",                                                                    // no source
        "File1 = Directshowsource(\"/a.avi\")\nvideoclip = File1\n",           // no return
        "File1 = AviSource(\"/a.avi\")\nvideoclip = File1\nreturn videoclip",  // other source
        "File1 = Directshowsource(\"/a.avi\")\nvideoclip = File2\nreturn videoclip",
        ("File1 = Directshowsource(\"/a.avi\")\nvideoclip = File1\nvideoclip = Crop(other, 1, 2, 3, 4)\n"
         "return videoclip"),
        "File1 = Directshowsource(\"/a.avi)\nvideoclip = File1\nreturn videoclip",  // open quote
        "File1 = Directshowsource(\"/a.avi\")\nvideoclip = File1\nreturn AudioDub(videoclip, audio)",
        "File1 = Directshowsource(\"/a.avi\")\nvideoclip = File1\nreturn videoclip\nvideoclip = Reverse(videoclip)",
        "File1 = Directshowsource(\"/a.avi\")\nImport(\"x.avs\")\nvideoclip = File1\nreturn videoclip",
    };
    for (const char* text : bad) {
        AvsScript s;
        std::string why;
        EXPECT_FALSE(ParseAvsScript(text, s, why)) << text;
        EXPECT_FALSE(why.empty());
    }
    // The extension match ignores case, and "avs" without a dot is not an extension.
    EXPECT_TRUE(IsAvsPath("/x/Effects.AVS"));
    EXPECT_FALSE(IsAvsPath("/x/avs"));
}

AvsSourceFacts Facts(bool audio) {
    AvsSourceFacts f;
    f.hasVideo = true;
    f.hasAudio = audio;
    // The odd width checks that the graph rounds the size down to 320.
    f.width = 321;
    f.height = 240;
    f.fpsNum = 25;
    f.seconds = 2;
    return f;
}

std::string Graph(const std::string& effectLines, bool audio = true, std::string* why = nullptr) {
    AvsScript s;
    std::string reason;
    const std::string text =
        "File1 = Directshowsource(\"/v/a.avi\")\nvideoclip = File1\n" + effectLines + "return videoclip\n";
    EXPECT_TRUE(ParseAvsScript(text, s, reason)) << reason;
    AvsGraph g;
    if (!BuildAvsGraph(s, {Facts(audio)}, g, reason)) {
        if (why) *why = reason;
        return {};
    }
    return g.description;
}

// Matched as substrings, so other filters may surround each one. AddBorders 1,2,3,4 adds 1+3 to
// the width and 2+4 to the height. In Crop, a width of 0 or a negative height counts from the
// right or bottom edge, giving iw-8-0 and ih-4-10.
TEST(AvsFilterGraph, EachEffectBecomesItsFilter) {
    struct Case {
        const char* line;
        const char* filter;
    };
    const Case cases[] = {
        {"videoclip = TurnLeft (videoclip)", "transpose=cclock"},
        {"videoclip = TurnRight (videoclip)", "transpose=clock"},
        {"videoclip = Turn180 (videoclip)", "hflip,vflip"},
        {"videoclip = FlipVertical (videoclip)", "vflip"},
        {"videoclip = Reverse (videoclip)", "areverse"},
        {"videoclip = AddBorders (videoclip, 1, 2, 3, 4, color=16711680)", "pad=w=iw+4:h=ih+6:x=1:y=2:color=0xFF0000"},
        {"videoclip = Crop (videoclip, 8, 0, 704, 576)", "crop=w=704:h=576:x=8:y=0"},
        {"videoclip = Crop (videoclip, 8, 4, 0, -10)", "crop=w=iw-8-0:h=ih-4-10:x=8:y=4"},
        {"videoclip = Letterbox (videoclip, 0, 0, x2=10)", "drawbox=x=iw-10:y=0:w=10:h=ih:color=0x000000"},
        {"videoclip = Blur (videoclip, 1)", "unsharp=5:5:-1:5:5:-1"},
        {"videoclip = Sharpen (videoclip, 0.5)", "unsharp=5:5:0.5:5:5:0.5"},
        {"videoclip = FadeIn (videoclip, 100, color=0, fps=24.0)", "fade=t=in:st=0:d=4:color=0x000000"},
        {"videoclip = FadeOut (videoclip, 25, color=, fps=24.0)", "fade=t=out:st=1:d=1"},
    };
    for (const Case& c : cases) {
        const std::string g = Graph(std::string(c.line) + "\n");
        EXPECT_NE(g.find(c.filter), std::string::npos) << c.line << "\n" << g;
    }
}

TEST(AvsFilterGraph, SourcesAreNormalisedJoinedAndDubbed) {
    AvsScript s;
    std::string why;
    ASSERT_TRUE(ParseAvsScript(kTwoFilesWithEffects, s, why)) << why;
    AvsGraph g;
    ASSERT_TRUE(BuildAvsGraph(s, {Facts(true), Facts(false)}, g, why)) << why;
    // Two sources of two seconds each give four seconds.
    EXPECT_DOUBLE_EQ(g.seconds, 4);
    // The sources come in at the graph's open inputs; the silent one has no sound input.
    EXPECT_NE(g.description.find("[src0v]"), std::string::npos) << g.description;
    EXPECT_NE(g.description.find("[src0a]"), std::string::npos);
    EXPECT_NE(g.description.find("[src1v]"), std::string::npos);
    EXPECT_EQ(g.description.find("[src1a]"), std::string::npos);
    EXPECT_EQ(g.description.find("movie=/v/a"), std::string::npos);
    EXPECT_NE(g.description.find("scale=320:240"), std::string::npos);  // even size of the first
    EXPECT_NE(g.description.find("anullsrc"), std::string::npos);       // silence for the mute file
    EXPECT_NE(g.description.find("concat=n=2:v=1:a=1"), std::string::npos);
    // The dub is trimmed to the joined length of 4 seconds and feeds the second output.
    EXPECT_NE(g.description.find("amovie=/v/dub.wav,atrim=duration=4[out1]"), std::string::npos);
    EXPECT_NE(g.description.find("[out0]"), std::string::npos);
}

TEST(AvsFilterGraph, RefusesUnknownEffectsAndBadArguments) {
    // These are an unknown function, a non-numeric crop value, too few border arguments and a
    // non-numeric colour.
    for (const char* line : {"videoclip = Tweak (videoclip, 1)\n", "videoclip = Crop (videoclip, a, 0, 1, 1)\n",
                             "videoclip = AddBorders (videoclip, 1, 2)\n",
                             "videoclip = AddBorders (videoclip, 1, 2, 3, 4, color=red)\n"}) {
        std::string why;
        EXPECT_EQ(Graph(line, true, &why), "") << line;
        // The message names the effect's line, as a reading error does.
        EXPECT_EQ(why.rfind("line 3: ", 0), 0u) << why;
    }
}

// Each source decodes with libavcodec's automatic count for the processors the program may use
// (pinned with taskset, say), not for the machine's.
TEST(AvsFilterGraph, SourcesDecodeWithAThreadPerUsableProcessorAndOneMore) {
    struct Case {
        int processors;
        int threads;
    };
    // Cases whose processor count cannot be set up are skipped, not failed.
    for (const Case& c : {Case{1, 1}, Case{2, 3}, Case{3, 4}}) {
        int threads = 0;
        if (!OnFewerProcessors(c.processors, [&] { threads = AvsDecoderThreads(); })) continue;
        EXPECT_EQ(threads, c.threads) << c.processors << " processors";
    }
}

}  // namespace
}  // namespace quorvex
