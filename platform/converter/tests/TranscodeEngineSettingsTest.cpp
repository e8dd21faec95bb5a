// The settings of a job reach the encoders; range, size limit, tags and stop behave.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/converter/ConverterErrors.h"
#include "platform/converter/tests/EngineTestSupport.h"

namespace quorvex::testing {
namespace {

// Runs one conversion and reads back the written file; a run that does not complete fails the
// calling test with the engine's text, but the output is still read so the caller's own
// expectations report too.
OutputInfo Convert(ConversionSettings s) {
    const EngineRun run = RunEngine(s);
    EXPECT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
    return ReadOutput(s.outputPath);
}

// Two runs share one settings object: the first checks fixed indexes for size, aspect and rate,
// and the second checks that the manual rate index hands the rate to videoFps.
TEST(EngineSettings, PictureSizeAspectAndFrameRate) {
    ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("picture.avi"), 1);
    s.videoResolutionIndex = 5;  // 176x144 - letterbox 176x132
    s.videoAspectIndex = 8;      // 16:9
    s.videoFpsIndex = 3;         // 15 fps
    OutputInfo info = Convert(s);
    // The stored frame stays 176x144 even though the picture is letterboxed inside it, so only
    // displayAspect carries the 16:9.
    EXPECT_EQ(info.width, 176);
    EXPECT_EQ(info.height, 144);
    EXPECT_NEAR(info.displayAspect, 16.0 / 9, 0.02);
    EXPECT_NEAR(info.fps, 15, 0.01);

    // Every other setting carries over from the first run, including outputPath, so this
    // conversion overwrites picture.avi.
    s.videoResolutionIndex = 16;  // 640x480
    s.videoAspectIndex = 1;
    s.videoFpsIndex = 2;  // Manual: the typed value decides
    s.videoFps = 12.5;
    info = Convert(s);
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.height, 480);
    EXPECT_NEAR(info.displayAspect, 4.0 / 3, 0.02);
    EXPECT_NEAR(info.fps, 12.5, 0.01);
}

TEST(EngineSettings, VideoRatesReachTheEncoder) {
    // MPEG-1 writes its maximum rate into the stream header.
    ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("rate.mpeg"), 2);
    // The 3000 kbps maximum is expected back as 3000000 bit/s, that is kbps times 1000.
    s.videoBitrateKbps = 1500;
    s.videoMaxRateKbps = 3000;
    s.videoBufferKbit = 1835;
    EXPECT_EQ(Convert(s).videoBitrate, 3000000);

    // A far higher bit rate gives a clearly bigger file of the same (noisy) picture.
    ConversionSettings low = SettingsFor(GetFixtures().av, OutputPath("low.avi"), 1);
    low.audioCodecIndex = 2;
    low.videoBitrateKbps = 150;
    // high is a copy of low that differs only in path and rate, so any size difference comes from
    // the rate alone.
    ConversionSettings high = low;
    high.outputPath = OutputPath("high.avi");
    high.videoBitrateKbps = 4000;
    Convert(low);
    Convert(high);
    // On noise the encoder spends nearly all of any rate it gets; 4000 against 150 kbps is far
    // above the factor of two tested, which leaves a wide margin.
    EXPECT_GT(std::filesystem::file_size(high.outputPath), 2 * std::filesystem::file_size(low.outputPath));

    // Quantizer bounds alone: constant quality, finer quantizers give the bigger file.
    ConversionSettings fine = low;
    // -1 leaves no target rate, so only the quantizer bounds steer the encoder.
    fine.videoBitrateKbps = -1;
    fine.videoQMin = 2;
    fine.videoQMax = 3;
    ConversionSettings coarse = fine;
    coarse.outputPath = OutputPath("coarse.avi");
    coarse.videoQMin = 20;
    coarse.videoQMax = 31;
    Convert(fine);
    Convert(coarse);
    EXPECT_GT(std::filesystem::file_size(fine.outputPath), 2 * std::filesystem::file_size(coarse.outputPath));
}

TEST(EngineSettings, SoundRateSampleRateAndChannels) {
    ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("sound.mp3"), 12);
    s.audioBitrateKbps = 64;
    s.audioSampleRate = 22050;
    s.audioChannelCount = 1;
    const OutputInfo info = Convert(s);
    // Rates are set in kbps and read back in bit/s: 64 becomes 64000.
    EXPECT_EQ(info.audioBitrate, 64000);
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.channels, 1);

    // The audio CD tool's WAV: 44.1 kHz stereo 16 bit from a 48 kHz source.
    ConversionSettings cd = SettingsFor(GetFixtures().av, OutputPath("track.wav"), 13);
    cd.videoCodecIndex = 2;
    cd.audioSampleRate = 44100;
    cd.audioChannelCount = 2;
    const OutputInfo wav = Convert(cd);
    EXPECT_EQ(wav.audioCodec, "pcm_s16le");
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.channels, 2);
    // The whole source, about 3 s, comes through; resampling from 48 to 44.1 kHz must not change
    // its length by more than 0.1 s.
    EXPECT_NEAR(wav.duration, 3, 0.1);
}

TEST(EngineSettings, UnsupportedSampleRateIsRefusedByName) {
    ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("ac3.ac3"), 16);
    s.audioSampleRate = 8000;  // AC-3 knows 32, 44.1 and 48 kHz only
    const EngineRun run = RunEngine(s);
    EXPECT_EQ(run.outcome, EngineOutcome::Failed);
    // The refusal names the rejected rate in its text, so the user can see which value to change.
    EXPECT_EQ(run.code, ErrorCode(ConverterError::AudioCodecUnavailable));
    EXPECT_NE(run.text.find("8000 Hz"), std::string::npos) << run.text;
}

TEST(EngineSettings, NarrowBandSoundGetsDefaultsItsEncodersAccept) {
    // Every listed format index converts the voice fixture with its default sound settings; each
    // must both complete and give a decodable file.
    for (int format : {1, 2, 12, 13, 14, 15, 16, 17, 18}) {
        // All runs write "voice.out", each overwriting the last, so ReadOutput sees only the
        // current format's result.
        ConversionSettings s = SettingsFor(GetFixtures().voice, OutputPath("voice.out"), format);
        const EngineRun run = RunEngine(s);
        EXPECT_EQ(run.outcome, EngineOutcome::Completed) << format << ": " << run.text;
        EXPECT_TRUE(ReadOutput(s.outputPath).decodes) << format;
    }
}

TEST(EngineSettings, RangeAfterTheEndConvertsNothing) {
    ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("late.mp4"), 7);
    // The source lasts about 3 s, so a start at 10 s lies past its end.
    s.rangeStartSeconds = 10;
    const EngineRun run = RunEngine(s);
    EXPECT_EQ(run.outcome, EngineOutcome::Failed);
    EXPECT_EQ(run.code, ErrorCode(ConverterError::NothingToConvert));
    // A run that converts nothing leaves no empty output behind.
    EXPECT_FALSE(std::filesystem::exists(s.outputPath));
}

TEST(EngineSettings, RangeCutsStartAndLength) {
    for (int format : {1, 7, 13}) {  // encoded video, MP4, sound only
        ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("range.out"), format);
        s.rangeStartSeconds = 1;
        s.rangeLengthSeconds = 1;
        const EngineRun run = RunEngine(s);
        ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
        // Progress reaches 100 at the end of the range, so the percentages are measured against
        // the range and not the whole source.
        EXPECT_EQ(run.percents.back(), 100);
        EXPECT_NEAR(ReadOutput(s.outputPath).duration, 1.0, 0.15) << format;
    }
    // Copied streams are cut at key frames, never longer than asked by more than a GOP.
    ConversionSettings copy = SettingsFor(GetFixtures().av, OutputPath("range-copy.mp4"), 7);
    copy.videoCodecIndex = 3;
    copy.audioCodecIndex = 3;
    // No start is set, so the cut runs from 0 s; the 0.15 s tolerance leaves room for the
    // key-frame boundary.
    copy.rangeLengthSeconds = 1;
    ASSERT_EQ(RunEngine(copy).outcome, EngineOutcome::Completed);
    EXPECT_NEAR(ReadOutput(copy.outputPath).duration, 1.0, 0.15);
}

TEST(EngineSettings, ASourceCutShortKeepsItsOutputAndSaysHowMuch) {
    const Fixtures& f = GetFixtures();
    // Each case pairs a source and a range length with whether the run is expected to end as
    // CutShort.
    const struct {
        const char* what;
        std::string source;
        int rangeLength;
        bool cutShort;
    } cases[] = {
        {"half of the stated data", f.halfCut, 0, true},
        {"a range within what is there", f.halfCut, 1, false},
        {"a whole file", f.av, 0, false},
    };
    for (const auto& c : cases) {
        for (int format : {1, 13}) {  // video, sound only
            ConversionSettings s = SettingsFor(c.source, OutputPath("short.out"), format);
            // 0 asks for the whole source.
            s.rangeLengthSeconds = c.rangeLength;
            const EngineRun run = RunEngine(s);
            const OutputInfo info = ReadOutput(s.outputPath);
            // In every case, a cut-short one included, the written output must open.
            EXPECT_TRUE(info.readable) << c.what << ", format " << format;
            if (!c.cutShort) {
                EXPECT_EQ(run.outcome, EngineOutcome::Completed) << c.what << ": " << run.text;
                continue;
            }
            EXPECT_EQ(run.outcome, EngineOutcome::CutShort) << c.what << ", format " << format;
            EXPECT_EQ(run.errors, 1);
            EXPECT_EQ(run.code, ErrorCode(ConverterError::ReadFailed));
            // The message states how much of the stated 3.0 s could be read.
            EXPECT_NE(run.text.find("of its stated 3.0 s"), std::string::npos) << run.text;
            ASSERT_FALSE(run.percents.empty());
            // Progress stops below 100 because reading ended early.
            EXPECT_LT(run.percents.back(), 100);
            // Roughly half of the 3 s is kept, so anything between 0.8 and 2.0 s passes.
            EXPECT_GT(info.duration, 0.8);
            EXPECT_LT(info.duration, 2.0);
        }
    }
}

TEST(EngineSettings, SizeLimitStopsCleanlyUnderTheLimit) {
    ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("limited.avi"), 1);
    s.videoResolutionIndex = 16;  // 640x480 of noise at the finest quantizers: several MB
    s.videoQMin = 1;
    s.videoQMax = 2;
    s.sizeLimitMB = 1;
    // Only the format changes between the two runs; outputPath stays the same, so the second run
    // replaces the first file.
    for (int format : {1, 7}) {
        s.outputFormatIndex = format;
        const EngineRun run = RunEngine(s);
        ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
        EXPECT_EQ(run.errors, 0);
        const auto size = std::filesystem::file_size(s.outputPath);
        // The file must stay at or below 1 MiB yet above half of it, so the limit has to stop the
        // encode close to the limit rather than early.
        EXPECT_LE(size, 1024u * 1024u);
        EXPECT_GT(size, 512u * 1024u);
        const OutputInfo info = ReadOutput(s.outputPath);
        EXPECT_TRUE(info.readable);
        EXPECT_TRUE(info.decodes);
        // Less than 2.5 of the 3 s fit, which shows the limit cut the conversion while the file
        // still decodes.
        EXPECT_LT(info.duration, 2.5);
    }
}

TEST(EngineSettings, TagsBecomeContainerMetadata) {
    for (int format : {1, 3, 7, 12, 14}) {  // AVI, WMV, MP4, MP3, OGG
        ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath("tags.out"), format);
        s.tagsEnabled = true;
        s.tagTitle = "Trip (2)";
        s.tagAuthor = "Ana";
        s.tagComment = "first day";
        const OutputInfo info = Convert(s);
        // count() guards at(), so a missing tag fails as a mismatch against the empty string
        // instead of throwing std::out_of_range.
        EXPECT_EQ(info.tags.count("title") ? info.tags.at("title") : "", "Trip (2)") << format;
        // Containers name the author tag differently; either "artist" or "author" is accepted.
        const std::string author = info.tags.count("artist")   ? info.tags.at("artist")
                                   : info.tags.count("author") ? info.tags.at("author")
                                                               : "";
        EXPECT_EQ(author, "Ana") << format;
        EXPECT_EQ(info.tags.count("comment") ? info.tags.at("comment") : "", "first day") << format;
    }
}

// A stopped job publishes nothing: no file of its own, and an earlier output is left as it was
// (see the control's stop test for a stop midway).
TEST(EngineSettings, AStopBeforeAnythingIsWrittenLeavesNoFile) {
    // stop starts true, so the engine sees the request before it writes anything.
    for (const auto& [format, name] : {std::pair{1, "stopped.avi"}, std::pair{11, "stopped.ogg"}}) {
        ConversionSettings s = SettingsFor(GetFixtures().av, OutputPath(name), format);
        std::atomic<bool> stop{true};
        EngineRun run = RunEngine(s, &stop);
        EXPECT_EQ(run.outcome, EngineOutcome::Stopped) << name;
        EXPECT_EQ(run.errors, 0) << name;
        EXPECT_FALSE(std::filesystem::exists(s.outputPath)) << name;

        // Writes a 14-byte file, "earlier output" being 14 characters long, where the output goes.
        std::ofstream(s.outputPath) << "earlier output";
        run = RunEngine(s, &stop);
        EXPECT_EQ(run.outcome, EngineOutcome::Stopped) << name;
        // Still 14 bytes: the stopped run left the existing file as it was.
        EXPECT_EQ(std::filesystem::file_size(s.outputPath), 14u) << name;
        const std::string folder = std::filesystem::path(s.outputPath).parent_path();
        // No entry whose name contains ".part" may remain in the output folder after the stop.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
}

TEST(EngineSettings, FailuresLeaveAReplacedFileAlone) {
    const std::string out = OutputPath("kept.avi");
    std::ofstream(out) << "earlier output";
    // The missing source fails the run, and the earlier file must keep its 14 bytes.
    ConversionSettings s = SettingsFor(GetFixtures().missing, out, 1);
    EngineRun run = RunEngine(s);
    EXPECT_EQ(run.outcome, EngineOutcome::Failed);
    EXPECT_EQ(run.code, ErrorCode(ConverterError::SourceUnreadable));
    EXPECT_EQ(std::filesystem::file_size(out), 14u);

    // A folder that does not exist makes the output unwritable.
    s = SettingsFor(GetFixtures().av, GetFixtures().dir + "/no-such-folder/out.avi", 1);
    run = RunEngine(s);
    EXPECT_EQ(run.code, ErrorCode(ConverterError::OutputUnwritable));

    s = SettingsFor(GetFixtures().av, out, 19);
    // Format index 19 is expected to be refused as an unknown format.
    EXPECT_EQ(RunEngine(s).code, ErrorCode(ConverterError::UnknownFormat));
}

}  // namespace
}  // namespace quorvex::testing
