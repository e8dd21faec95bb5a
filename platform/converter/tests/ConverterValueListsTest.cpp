/*
 * Checks the fixed value lists used by the converter: each list's length and whether it opens with
 * "As Default", entries whose spacing must stay exact, one-based lookups by text, and the presets
 * that turn a one-based entry number into bitrates, sample rates, picture sizes, aspect ratios and
 * frame rates. An entry number with no preset gives -1 or 0 fields.
 */
#include "platform/converter/ConverterValueLists.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// The output-format list is the only one expected not to open with "As Default".
TEST(ConverterValueLists, ListsHaveTheirSizesAndStartWithAsDefault) {
    struct Case {
        const std::vector<std::string>* list;
        size_t size;
        bool asDefault;
    };
    const Case cases[] = {
        {&OutputFormatList(), 18, false}, {&VideoCodecList(), 18, true}, {&VideoResolutionList(), 20, true},
        {&VideoRateList(), 19, true},     {&VideoAspectList(), 8, true}, {&VideoFpsList(), 10, true},
        {&AudioCodecList(), 18, true},    {&AudioRateList(), 13, true},  {&AudioSampleList(), 7, true},
        {&AudioChannelsList(), 3, true},  {&AacProfileList(), 3, true},
    };
    for (const auto& c : cases) {
        // ASSERT stops the loop on a wrong length before front() is read on a list of unexpected
        // size.
        ASSERT_EQ(c.list->size(), c.size);
        // On failure the actual first entry is printed.
        EXPECT_EQ(c.list->front() == "As Default", c.asDefault) << c.list->front();
    }
}

TEST(ConverterValueLists, EntriesKeepTheirExactBlanks) {
    // Double blanks inside entries are part of the text, so a lookup must match them exactly.
    EXPECT_EQ(VideoResolutionList()[2], "128x96  - Sub-Quarter CIF (Mobile)");
    EXPECT_EQ(VideoResolutionList()[19], "720x480  - WideScreen 16:9 (DVD)");
    EXPECT_EQ(AudioRateList()[7], "288  kbps");
    EXPECT_EQ(AudioRateList()[10], "432  kbps");
    EXPECT_EQ(AudioRateList()[11], "480 kbps");
    // Positions are one-based and 0 means no match: "288 kbps" with one blank finds nothing, while
    // "288  kbps" at index 7 is reported as 8.
    EXPECT_EQ(ListPosition(AudioRateList(), "288 kbps"), 0);
    EXPECT_EQ(ListPosition(AudioRateList(), "288  kbps"), 8);
    EXPECT_EQ(ListPosition(VideoCodecList(), "snow"), 0);
}

TEST(ConverterValueLists, FormatCodesAreTheTextBeforeTheDash) {
    const char* codes[] = {"AVI",  "MPEG", "WMV", "MOV", "FLV", "SWF", "MP4", "ASF", "3GP",
                           "3GP2", "OGM",  "MP3", "WAV", "OGG", "AAC", "AC3", "MP2", "WMA"};
    // Entry i maps to codes[i - 1], e.g. entry 1 gives "AVI"; entries 0 and 19 lie outside the 18
    // formats and give an empty code.
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(OutputFormatCode(i), codes[i - 1]);
    EXPECT_EQ(OutputFormatCode(0), "");
    EXPECT_EQ(OutputFormatCode(19), "");
}

TEST(ConverterValueLists, RatePresetsFollowTheEntryTexts) {
    // The first two rate entries carry no bitrate, so -1 leaves the choice to the encoder.
    EXPECT_EQ(VideoRatePresetAt(1).bitrateKbps, -1);
    EXPECT_EQ(VideoRatePresetAt(2).bitrateKbps, -1);
    EXPECT_EQ(VideoRatePresetAt(3).bitrateKbps, 300);
    EXPECT_EQ(VideoRatePresetAt(7).bitrateKbps, 3000);
    const VideoRatePreset vcd = VideoRatePresetAt(12);  // Avg/Max 700/1400 (VCD)
    EXPECT_EQ(vcd.bitrateKbps, 700);
    EXPECT_EQ(vcd.maxRateKbps, 1400);
    EXPECT_EQ(vcd.minRateKbps, -1);
    EXPECT_GT(vcd.bufferKbit, 0);
    for (int i = 17; i <= 19; ++i) {  // the quality entries bound the quantizer only
        EXPECT_EQ(VideoRatePresetAt(i).bitrateKbps, -1);
        EXPECT_GT(VideoRatePresetAt(i).qMin, 0);
        EXPECT_GE(VideoRatePresetAt(i).qMax, VideoRatePresetAt(i).qMin);
    }
    // Entry 20 is past the 19 entries; entry 0 is before the first; both give -1 fields.
    EXPECT_EQ(VideoRatePresetAt(20).bitrateKbps, -1);
    EXPECT_EQ(VideoRatePresetAt(0).qMax, -1);

    // Entry i is list element i - 1, e.g. entry 8 is "288  kbps", and std::stoi stops at the first
    // blank, giving 288.
    for (int i = 2; i <= 13; ++i) {  // "64 kbps" … "528 kbps": the number in the text
        EXPECT_EQ(AudioBitratePresetAt(i), std::stoi(AudioRateList()[static_cast<size_t>(i - 1)]));
    }
    EXPECT_EQ(AudioBitratePresetAt(1), -1);
    EXPECT_EQ(AudioBitratePresetAt(14), -1);

    // Entry 1 is "As Default" and so has no rate.
    const int hertz[] = {-1, 8000, 11025, 22050, 24000, 44100, 48000};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(AudioSamplePresetAt(i), hertz[i - 1]);
    EXPECT_EQ(AudioSamplePresetAt(8), -1);
}

TEST(ConverterValueLists, ResolutionPresetsMatchTheFirstWord) {
    // Entry 3 is "128x96  - Sub-Quarter CIF (Mobile)"; the text before the first blank, "128x96",
    // must equal width "x" height.
    for (int i = 3; i <= 20; ++i) {
        const std::string& entry = VideoResolutionList()[static_cast<size_t>(i - 1)];
        const ResolutionPreset r = ResolutionPresetAt(i);
        EXPECT_EQ(entry.substr(0, entry.find(' ')), std::to_string(r.width) + "x" + std::to_string(r.height));
        EXPECT_LE(r.pictureHeight, r.height);
    }
    EXPECT_EQ(ResolutionPresetAt(5).pictureHeight, 132);  // letterbox 176x132
    EXPECT_EQ(ResolutionPresetAt(2).width, -1);
}

TEST(ConverterValueLists, AspectAndFpsPresets) {
    // Entry 1 has numerator 0, meaning no ratio is forced; entry 8 is 16:9.
    EXPECT_EQ(AspectPresetAt(1).num, 0);
    EXPECT_EQ(AspectPresetAt(8).num, 16);
    EXPECT_EQ(AspectPresetAt(8).den, 9);
    EXPECT_EQ(FpsPresetAt(2).num, 0);  // Manual
    EXPECT_EQ(FpsPresetAt(7).num, 25);
    // Entry 9 is the fractional NTSC rate 30000/1001, about 29.97 fps.
    EXPECT_EQ(FpsPresetAt(9).num, 30000);
    EXPECT_EQ(FpsPresetAt(9).den, 1001);
}

}  // namespace
}  // namespace quorvex
