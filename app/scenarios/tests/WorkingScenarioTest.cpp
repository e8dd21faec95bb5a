/*
 * Tests WorkingScenario's starting values, how choosing a list entry fills or resets the fields
 * that depend on it, and how text outside the lists is refused, plus the helpers FormatCodeOf and
 * LeadingNumber. Every test starts from a freshly constructed WorkingScenario, so no state passes
 * between tests.
 */
#include "app/scenarios/WorkingScenario.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using F = ScenarioField;

TEST(WorkingScenario, StartsAsTheEditorDoes) {
    const WorkingScenario w;
    EXPECT_EQ(w.value(F::Prefix), "[file_name].[convert_extension]");
    EXPECT_EQ(w.value(F::ConvertTo), "AVI - Audio-Video Interleave");
    EXPECT_EQ(w.value(F::VideoCodec), "As Default");
    EXPECT_EQ(w.value(F::AudioProfile), "As Default");
    EXPECT_TRUE(w.manualResolution());
    for (F number : {F::ManualResX, F::VideoBitrate, F::VideoQMax, F::VideoFPSx, F::AudioBitrate, F::TxtAudioSample}) {
        EXPECT_EQ(w.value(number), "-1") << ElementName(number).toStdString();
    }
    // The format code is the ConvertTo text before its first dash: "AVI - Audio-Video Interleave"
    // gives "AVI".
    EXPECT_EQ(w.formatCode(), "AVI");
    EXPECT_FALSE(w.aacProfileEnabled());
}

TEST(WorkingScenario, OutputFormatSetsTheVideoCodec) {
    WorkingScenario w;
    ASSERT_TRUE(w.chooseEntry(F::ConvertTo, "MP3 - MPEG-1 Audio Layer 3"));
    EXPECT_EQ(w.value(F::VideoCodec), "Empty");
    EXPECT_FALSE(w.videoGroupEnabled());
    ASSERT_TRUE(w.chooseEntry(F::ConvertTo, "AAC - Advanced Audio Coding"));  // not audio-only here
    EXPECT_EQ(w.value(F::VideoCodec), "As Default");
    EXPECT_TRUE(w.videoGroupEnabled());
    // Choosing a video format first makes each audio-only entry change the codec from "As Default"
    // to "Empty", instead of finding "Empty" already set.
    for (const char* entry : {"WAV - Waveform Audio Format", "OGG - Ogg Vorbis Audio Streaming"}) {
        w.chooseEntry(F::ConvertTo, "MOV - Apple Quicktime Movie");
        w.chooseEntry(F::ConvertTo, entry);
        EXPECT_EQ(w.value(F::VideoCodec), "Empty") << entry;
    }
    // Despite the Ogg name this is a video format, so the codec returns to "As Default".
    w.chooseEntry(F::ConvertTo, "OGM - Ogg Vorbis Video Streaming");
    EXPECT_EQ(w.value(F::VideoCodec), "As Default");
    EXPECT_EQ(w.formatCode(), "OGM");
}

TEST(WorkingScenario, ResolutionFillsWidthAndHeight) {
    WorkingScenario w;
    // The resolution text splits at "x": "320x240 - …" gives width 320 and height 240.
    w.chooseEntry(F::VideoResolution, "320x240 - FullScreen 4:3 (Mobile/PC)");
    EXPECT_EQ(w.value(F::ManualResX), "320");
    EXPECT_EQ(w.value(F::ManualResY), "240");
    w.chooseEntry(F::VideoResolution, "128x96  - Sub-Quarter CIF (Mobile)");  // two blanks
    EXPECT_EQ(w.value(F::ManualResY), "96");
    w.chooseEntry(F::VideoResolution, "As Default");  // leaves them
    EXPECT_EQ(w.value(F::ManualResX), "128");
    // The "Same" entry resets both boxes to "-1", unlike "As Default" above.
    w.chooseEntry(F::VideoResolution, "Same Video Resolution");
    EXPECT_EQ(w.value(F::ManualResX), "-1");
    EXPECT_EQ(w.value(F::ManualResY), "-1");
}

TEST(WorkingScenario, RatesAndSamplesFillTheirNumbersFromThePresets) {
    WorkingScenario w;
    // The Avg/Max preset fills the bitrate with its first number and the maxrate with its second:
    // 700 and 1400.
    w.chooseEntry(F::VideoRate, "Avg/Max 700/1400 kbps (VCD Compliant)");
    EXPECT_EQ(w.value(F::VideoBitrate), "700");
    EXPECT_EQ(w.value(F::VideoMaxRate), "1400");
    // A quality preset clears the bitrate to "-1" and sets qMin instead.
    w.chooseEntry(F::VideoRate, "High Quality");
    EXPECT_EQ(w.value(F::VideoBitrate), "-1");
    EXPECT_NE(w.value(F::VideoQMin), "-1");
    w.chooseEntry(F::AudioRate, "288  kbps");
    EXPECT_EQ(w.value(F::AudioBitrate), "288");
    // The sample box gets hertz, 44100, not the leading 44 of the entry text.
    w.chooseEntry(F::AudioSample, "44.1 KHz (CD)");
    EXPECT_EQ(w.value(F::TxtAudioSample), "44100");
    // A typed frame rate is cleared when a named FPS entry is chosen: 29 becomes "-1".
    w.setNumber(F::VideoFPSx, "29");
    w.chooseEntry(F::VideoFPS, "25 fps PAL");
    EXPECT_EQ(w.value(F::VideoFPSx), "-1");
}

TEST(WorkingScenario, AudioCodecControlsTheAacProfile) {
    WorkingScenario w;
    // Only the MP4-AAC codec enables the profile list; leaving it resets a chosen profile such as
    // AAC_MAIN to "As Default".
    w.chooseEntry(F::AudioCodec, "MP4-AAC");
    EXPECT_TRUE(w.aacProfileEnabled());
    ASSERT_TRUE(w.chooseEntry(F::AudioProfile, "AAC_MAIN"));
    w.chooseEntry(F::AudioCodec, "MP3 (LAME)");
    EXPECT_FALSE(w.aacProfileEnabled());
    EXPECT_EQ(w.value(F::AudioProfile), "As Default");
    w.chooseEntry(F::AudioCodec, "Empty");
    EXPECT_FALSE(w.audioGroupEnabled());
}

TEST(WorkingScenario, TextsOutsideTheListChangeNothing) {
    WorkingScenario w;
    EXPECT_FALSE(w.chooseEntry(F::AudioRate, "288 kbps"));  // the entry has two blanks
    EXPECT_FALSE(w.chooseEntry(F::VideoCodec, "as default"));
    EXPECT_FALSE(w.chooseEntry(F::VideoBitrate, "100"));  // not a list field
    // Position 3 is refused, while position 2 below is "Stereo".
    EXPECT_FALSE(w.choosePosition(F::AudioChannels, 3));
    // Stored texts that fit no entry leave values as they were: the rate stays "As Default", and
    // manual resolution stays on until "0" is stored.
    w.applyStored(F::AudioRate, "");
    w.applyStored(F::ManualRes, "x");
    EXPECT_EQ(w.value(F::AudioRate), "As Default");
    EXPECT_TRUE(w.manualResolution());
    w.applyStored(F::ManualRes, "0");
    EXPECT_FALSE(w.manualResolution());
    EXPECT_EQ(w.position(F::AudioChannels), 0);
    w.choosePosition(F::AudioChannels, 2);
    EXPECT_EQ(w.value(F::AudioChannels), "Stereo");
}

TEST(FormatCode, TextBeforeTheFirstDash) {
    EXPECT_EQ(FormatCodeOf("3GP2 - 3rd Generation Portables"), "3GP2");
    EXPECT_EQ(FormatCodeOf("MPEG - Moving Picture Experts Group"), "MPEG");
    EXPECT_EQ(FormatCodeOf("NoDash"), "NoDash");
}

TEST(LeadingNumber, ReadsTheLeadingWholeNumber) {
    EXPECT_EQ(LeadingNumber("1"), 1);
    // Leading blanks are skipped and a sign is read; trailing text such as " Hz" is ignored.
    EXPECT_EQ(LeadingNumber(" -1"), -1);
    EXPECT_EQ(LeadingNumber("44100 Hz"), 44100);
    // Empty text, a lone sign and a number too large to hold all give 0.
    EXPECT_EQ(LeadingNumber(""), 0);
    EXPECT_EQ(LeadingNumber("-"), 0);
    EXPECT_EQ(LeadingNumber("99999999999999999999"), 0);  // out of range reads as no number
}

}  // namespace
}  // namespace quorvex
