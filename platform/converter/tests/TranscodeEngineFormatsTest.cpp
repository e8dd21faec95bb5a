// Every output format, and every codec entry, converted for real and read back.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/converter/ConverterErrors.h"
#include "platform/converter/tests/EngineTestSupport.h"

namespace quorvex::testing {
namespace {

// One output format index and what reading its file back must show.
struct FormatCase {
    int format;
    const char* extension;
    const char* container;  // demuxer name read back
    const char* video;      // empty: none
    const char* audio;
};

// Parameterised over FormatCase; each case becomes its own test.
class OutputFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(OutputFormats, AsDefaultWritesTheExpectedCodecs) {
    const FormatCase& c = GetParam();
    // Each case writes format.<extension>, and no two extensions match, so no case overwrites
    // another's file.
    const std::string out = OutputPath(std::string("format.") + c.extension);
    // Only the format index differs between cases, so the codecs read back are the ones each
    // format brings with it.
    const EngineRun run = RunEngine(SettingsFor(GetFixtures().av, out, c.format));
    ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
    // A completed run must also have reported no errors along the way.
    EXPECT_EQ(run.errors, 0);
    ASSERT_FALSE(run.percents.empty());
    // The last progress report must reach 100.
    EXPECT_EQ(run.percents.back(), 100);
    const OutputInfo info = ReadOutput(out);
    ASSERT_TRUE(info.readable);
    // The container is checked by the name of the demuxer that reads it back, so MOV, MP4, 3GP and
    // 3GP2 all give the mov demuxer's one name list.
    EXPECT_EQ(info.container, c.container);
    EXPECT_EQ(info.videoCodec, c.video);
    EXPECT_EQ(info.audioCodec, c.audio);
    // *c.video is false for the empty string of the sound-only formats, whose size is not checked.
    // Every picture must keep the source's 320x240.
    if (*c.video) {
        EXPECT_EQ(info.width, 320);
        EXPECT_EQ(info.height, 240);
    }
    EXPECT_TRUE(info.decodes);
    EXPECT_FALSE(TemporaryLeftBeside(out));
}

// Indices 1 to 18, one per format; 12 to 18 hold sound only. Test names come from the extensions,
// which all differ.
INSTANTIATE_TEST_SUITE_P(
    AllEighteen, OutputFormats,
    ::testing::Values(FormatCase{1, "avi", "avi", "mpeg4", "mp3"}, FormatCase{2, "mpeg", "mpeg", "mpeg1video", "mp2"},
                      FormatCase{3, "wmv", "asf", "wmv2", "wmav2"},
                      FormatCase{4, "mov", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac"},
                      FormatCase{5, "flv", "flv", "h264", "aac"}, FormatCase{6, "swf", "swf", "flv1", "mp3"},
                      FormatCase{7, "mp4", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac"},
                      FormatCase{8, "asf", "asf", "wmv2", "wmav2"},
                      FormatCase{9, "3gp", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac"},
                      FormatCase{10, "3gp2", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac"},
                      FormatCase{11, "ogm", "ogg", "theora", "vorbis"}, FormatCase{12, "mp3", "mp3", "", "mp3"},
                      FormatCase{13, "wav", "wav", "", "pcm_s16le"}, FormatCase{14, "ogg", "ogg", "", "vorbis"},
                      FormatCase{15, "aac", "aac", "", "aac"}, FormatCase{16, "ac3", "ac3", "", "ac3"},
                      FormatCase{17, "mp2", "mp3", "", "mp2"},  // libavformat reads MPEG audio as "mp3"
                      FormatCase{18, "wma", "asf", "", "wmav2"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.extension); });

// A video or audio codec entry, a format whose container takes that codec, and the codec name the
// file must show when read back.
struct CodecCase {
    bool video;
    int entry;
    int format;
    const char* codec;  // expected codec read back
};

class CodecEntries : public ::testing::TestWithParam<CodecCase> {};

// Names such as Entry12_mpeg4. The Video and Audio prefixes of the two instantiations keep an
// entry number used in both lists apart.
std::string CodecCaseName(const ::testing::TestParamInfo<CodecCase>& info) {
    return "Entry" + std::to_string(info.param.entry) + "_" + info.param.codec;
}

TEST_P(CodecEntries, EntryReachesItsEncoder) {
    const CodecCase& c = GetParam();
    // All cases share the output name codec.out, written one run after another.
    ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("codec.out"), c.format);
    (c.video ? s.videoCodecIndex : s.audioCodecIndex) = c.entry;
    const EngineRun run = RunEngine(s);
    ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
    const OutputInfo info = ReadOutput(s.outputPath);
    // Only the chosen stream's codec is compared; the file as a whole must still decode.
    EXPECT_EQ(c.video ? info.videoCodec : info.audioCodec, c.codec);
    EXPECT_TRUE(info.decodes);
}

// Entry 3 copies the source's video, so h264 comes back inside an AVI. Several entries share a
// codec (4, 5 and 12 give mpeg4; 8 and 9 give h263), each in a format that takes it. Entry 14 has
// no encoder and appears among the refusals below instead.
INSTANTIATE_TEST_SUITE_P(Video, CodecEntries,
                         ::testing::Values(CodecCase{true, 3, 1, "h264"},  // Same Video Codec: copied
                                           CodecCase{true, 4, 1, "mpeg4"}, CodecCase{true, 5, 1, "mpeg4"},
                                           CodecCase{true, 6, 2, "mpeg1video"}, CodecCase{true, 7, 2, "mpeg2video"},
                                           CodecCase{true, 8, 9, "h263"}, CodecCase{true, 9, 1, "h263"},
                                           CodecCase{true, 10, 4, "svq1"}, CodecCase{true, 11, 5, "flv1"},
                                           CodecCase{true, 12, 7, "mpeg4"}, CodecCase{true, 13, 11, "theora"},
                                           CodecCase{true, 15, 1, "msmpeg4v2"}, CodecCase{true, 16, 3, "wmv1"},
                                           CodecCase{true, 17, 3, "wmv2"}, CodecCase{true, 18, 1, "snow"}),
                         CodecCaseName);

// Entry 3 copies the source's AAC into MP4. Entry 18 is left out here and refused in WAV below.
INSTANTIATE_TEST_SUITE_P(Audio, CodecEntries,
                         ::testing::Values(CodecCase{false, 3, 7, "aac"},  // Same Audio Codec: copied
                                           CodecCase{false, 4, 13, "pcm_alaw"}, CodecCase{false, 5, 13, "pcm_mulaw"},
                                           CodecCase{false, 6, 1, "ac3"}, CodecCase{false, 7, 2, "mp2"},
                                           CodecCase{false, 8, 12, "mp3"}, CodecCase{false, 9, 7, "aac"},
                                           CodecCase{false, 10, 18, "wmav1"}, CodecCase{false, 11, 18, "wmav2"},
                                           CodecCase{false, 12, 14, "vorbis"}, CodecCase{false, 13, 4, "pcm_s8"},
                                           CodecCase{false, 14, 4, "pcm_s16be"}, CodecCase{false, 15, 13, "pcm_s16le"},
                                           CodecCase{false, 16, 13, "pcm_u8"}),
                         CodecCaseName);

// Entry 2 of either list drops that stream. Without video, the AVI still carries its default mp3.
TEST(CodecEntries, EmptyDropsTheStream) {
    ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("empty.avi"), 1);
    s.videoCodecIndex = 2;
    ASSERT_EQ(RunEngine(s).outcome, EngineOutcome::Completed);
    OutputInfo info = ReadOutput(s.outputPath);
    EXPECT_EQ(info.videoCodec, "");
    EXPECT_EQ(info.audioCodec, "mp3");

    // With video back at entry 1 and sound at entry 2, the AVI's mpeg4 returns with no sound; the
    // same output name is written over.
    s.videoCodecIndex = 1;
    s.audioCodecIndex = 2;
    ASSERT_EQ(RunEngine(s).outcome, EngineOutcome::Completed);
    info = ReadOutput(s.outputPath);
    EXPECT_EQ(info.videoCodec, "mpeg4");
    EXPECT_EQ(info.audioCodec, "");
}

// A setting that must be refused, the error code it must give, and two pieces of text its message
// must contain.
struct RefusalCase {
    int format;
    int videoEntry;
    int audioEntry;
    ConverterError code;
    const char* codecText;   // the text names the codec …
    const char* formatText;  // … and the format
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// A refusal ends the run with exactly one error, no output file and no temporary beside it. The
// "Audio encoding failed" check keeps a refusal from also being reported as an encoding failure.
TEST_P(Refusals, EndWithOneErrorNamingCodecAndFormatAndNoFile) {
    const RefusalCase& c = GetParam();
    ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("refused.out"), c.format);
    s.videoCodecIndex = c.videoEntry;
    s.audioCodecIndex = c.audioEntry;
    const EngineRun run = RunEngine(s);
    EXPECT_EQ(run.outcome, EngineOutcome::Failed);
    EXPECT_EQ(run.errors, 1);
    EXPECT_EQ(run.code, ErrorCode(c.code));
    EXPECT_NE(run.code, 6);
    EXPECT_NE(run.text.find(c.codecText), std::string::npos) << run.text;
    EXPECT_NE(run.text.find(c.formatText), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("Audio encoding failed"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(s.outputPath));
    EXPECT_FALSE(TemporaryLeftBeside(s.outputPath));
}

// Each case pairs a format with entries it cannot take: three video entries, two audio entries, a
// copy of the source's video into OGM, and audio entry 2 in MP3, which drops the only stream that
// format keeps and leaves nothing to convert.
INSTANTIATE_TEST_SUITE_P(Cases, Refusals,
                         ::testing::Values(
                             // FFmpeg has no encoder for the first Microsoft MPEG-4.
                             RefusalCase{1, 14, 1, ConverterError::VideoCodecUnavailable, "Microsoft MPEG-4 v1", "AVI"},
                             RefusalCase{7, 9, 1, ConverterError::VideoCodecUnavailable, "H.263+ Profile 3", "MP4"},
                             RefusalCase{11, 4, 1, ConverterError::VideoCodecUnavailable, "DivX Codec", "OGM"},
                             RefusalCase{13, 1, 18, ConverterError::AudioCodecUnavailable,
                                         "pcm unsigned 16 bit little endian format", "WAV"},
                             RefusalCase{6, 1, 9, ConverterError::AudioCodecUnavailable, "MP4-AAC", "SWF"},
                             RefusalCase{11, 3, 1, ConverterError::StreamCopyImpossible, "Same Video Codec", "OGM"},
                             RefusalCase{12, 1, 2, ConverterError::NothingToConvert, "Nothing to convert", "MP3"}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             // Names such as Format7Video9Audio1, built from the three indices,
                             // which differ in each of the seven cases.
                             return "Format" + std::to_string(info.param.format) + "Video" +
                                    std::to_string(info.param.videoEntry) + "Audio" +
                                    std::to_string(info.param.audioEntry);
                         });

}  // namespace
}  // namespace quorvex::testing
