/*
 * Holds the fixed texts the tools show for each setting, and the tables that turn a chosen 1-based
 * position into numbers for the engine. Every list and table is a function-local static, built
 * once on first use; the lists are returned by reference and stay valid for the whole program.
 * ConversionSettings stores only positions, so each preset table must keep the same order and
 * count as its list. PresetAt maps position 1 to the first row. OutputFormatCode and ListPosition
 * translate between positions and text.
 */
#include "platform/converter/ConverterValueLists.h"

#include <array>

namespace quorvex {

const std::vector<std::string>& OutputFormatList() {
    // Unlike the other lists, this one has no "As Default" entry, so position 1 is AVI.
    // OutputFormatCode uses the text before " -" in each entry as the format code.
    static const std::vector<std::string> list{
        "AVI - Audio-Video Interleave",
        "MPEG - Moving Picture Experts Group",
        "WMV - Windows Media Video",
        "MOV - Apple Quicktime Movie",
        "FLV - Flash Video",
        "SWF - Shockwave Flash Multimedia",
        "MP4 - MPEG4 Container",
        "ASF - Advanced Systems Format",
        "3GP - 3rd Generation Portables",
        "3GP2 - 3rd Generation Portables",
        "OGM - Ogg Vorbis Video Streaming",
        "MP3 - MPEG-1 Audio Layer 3",
        "WAV - Waveform Audio Format",
        "OGG - Ogg Vorbis Audio Streaming",
        "AAC - Advanced Audio Coding",
        "AC3 - Dolby Digital",
        "MP2 - MPEG-1 Audio Layer II",
        "WMA - Windows Media Audio",
    };
    return list;
}

const std::vector<std::string>& VideoCodecList() {
    // The first three entries are choices rather than codecs. "Same Video Codec" copies the
    // source's stream, as the StreamCopyImpossible texts show.
    static const std::vector<std::string> list{
        "As Default",
        "Empty",
        "Same Video Codec",
        "DivX Codec",
        "XviD MPEG4 Codec",
        "MPEG-1 (VCD)",
        "MPEG-2 (DVD)",
        "H.263 Profile 0",
        "H.263+ Profile 3",
        "Sorenson Video 1",
        "Flash Video",
        "MPEG-4 Simple Profile",
        "OGG Theora",
        "Microsoft MPEG-4 v1",
        "Microsoft MPEG-4 v2",
        "Windows Media Video v1",
        "Windows Media Video v2",
        "Snow",
    };
    return list;
}

const std::vector<std::string>& VideoResolutionList() {
    // There are 20 entries, matching the 20 rows of ResolutionPresetAt. Doubled spaces stay as
    // they are, because ListPosition only finds exact matches.
    static const std::vector<std::string> list{
        "As Default",
        "Same Video Resolution",
        "128x96  - Sub-Quarter CIF (Mobile)",
        "176x144 - Quarter CIF (Mobile)",
        "176x144 - letterbox 176x132 (Mobile)",
        "240x104 - Cinema 2.35:1 (Mobile)",
        "240x136 - WideScreen 16:9 (Mobile)",
        "240x160 - FullScreen 4:3 (Mobile/PC)",
        "320x136 - Cinema 2.35:1 (Mobile)",
        "320x180 - WideScreen 16:9 (Mobile)",
        "320x240 - FullScreen 4:3 (Mobile/PC)",
        "352x288 - Common Intermediate Format",
        "352x288 - Letterbox 352x262",
        "480x272 - WideScreen 16:9 (iPhone/PSP 3.3)",
        "432x320 - FullScreen 4:3 (iPhone/PSP 3.3)",
        "640x480 - FullScreen (PC)",
        "704x576 - Quad CIF (VCD)",
        "704x576 - Letterbox 704x528 (VCD)",
        "720x340 - Cinema 2.35:1 (SVCD/DVD)",
        "720x480  - WideScreen 16:9 (DVD)",
    };
    return list;
}

const std::vector<std::string>& VideoRateList() {
    // There are 19 entries, matching the 19 rows of VideoRatePresetAt.
    static const std::vector<std::string> list{
        "As Default",
        "Same Video Rate",
        "300 kbps",
        "400 kbps",
        "700 kbps",
        "1500 kbps",
        "3000 kbps",
        "Avg/Max 200/400 kbps (Mobile)",
        "Avg/Max 300/600 kbps (240x180 Mobile)",
        "Avg/Max 400/800 kbps (320x240 Mobile)",
        "Avg/Max 600/1200 kbps (480x360 Mobile)",
        "Avg/Max 700/1400 kbps (VCD Compliant)",
        "Avg/Max 900/1800 kbps (SVCD/DVD Compliant)",
        "Avg/Max 1200/2400 kbps (DVD Compliant)",
        "Avg/Max 1500/3000 kbps (HDTV Compliant)",
        "Avg/Max 3000/6000 kbps (HDTV Compliant)",
        "Insane Quality",
        "Medium Quality",
        "High Quality",
    };
    return list;
}

const std::vector<std::string>& VideoAspectList() {
    static const std::vector<std::string> list{
        "As Default", "1:1", "3:2", "4:3", "5:4", "11:9", "12:5", "16:9",
    };
    return list;
}

const std::vector<std::string>& VideoFpsList() {
    // "Manual" is position 2, the entry whose rate comes from the hand-typed VideoFpsValue.
    static const std::vector<std::string> list{
        "As Default",           "Manual",     "15 fps Mobile",    "15 fps Mobile (MP4)", "24 fps NTSC TV",
        "24 fps NTSC TV (MP4)", "25 fps PAL", "25 fps PAL (MP4)", "29.97 fps (NTSC TV)", "High Quality MP4",
    };
    return list;
}

const std::vector<std::string>& AudioCodecList() {
    static const std::vector<std::string> list{
        "As Default",
        "Empty",
        "Same Audio Codec",
        "PCM A law format",
        "PCM mu law format",
        "AC3 (Dolby)",
        "MP2",
        "MP3 (LAME)",
        "MP4-AAC",
        "Windows Media Audio v1",
        "Windows Media Audio v2",
        "OGG Vorbis",
        "pcm signed 8 bit format",
        "pcm signed 16 bit big endian format",
        "pcm signed 16 bit little endian format",
        "pcm unsigned 8 bit format",
        "pcm unsigned 16 bit big endian format",
        "pcm unsigned 16 bit little endian format",
    };
    return list;
}

const std::vector<std::string>& AudioRateList() {
    // "288  kbps" and the two entries after it keep their doubled spaces for exact matching. The
    // 13 entries line up with AudioBitratePresetAt.
    static const std::vector<std::string> list{
        "As Default", "64 kbps",   "96 kbps",   "128 kbps",  "160 kbps", "192 kbps", "240 kbps",
        "288  kbps",  "336  kbps", "384  kbps", "432  kbps", "480 kbps", "528 kbps",
    };
    return list;
}

const std::vector<std::string>& AudioSampleList() {
    // The 7 entries line up with AudioSamplePresetAt.
    static const std::vector<std::string> list{
        "As Default",   "8.000 KHz",     "11.025 KHz",   "22.05 KHz (Radio/Voice)",
        "24 KHz (PSP)", "44.1 KHz (CD)", "48 KHz (DVD)",
    };
    return list;
}

const std::vector<std::string>& AudioChannelsList() {
    static const std::vector<std::string> list{
        "As Default",
        "Mono",
        "Stereo",
    };
    return list;
}

const std::vector<std::string>& AacProfileList() {
    static const std::vector<std::string> list{
        "As Default",
        "AAC_LOW",
        "AAC_MAIN",
    };
    return list;
}

// For example, index 12 finds " -" at offset 3 in "MP3 - MPEG-1 Audio Layer 3" and returns "MP3".
// Index 0, or any index above 18, returns an empty string.
std::string OutputFormatCode(int index) {
    const auto& list = OutputFormatList();
    if (index < 1 || index > static_cast<int>(list.size())) return {};
    const std::string& entry = list[static_cast<size_t>(index - 1)];
    return entry.substr(0, entry.find(" -"));
}

// Returns the 1-based position of the first exact match, so a duplicate text gives its earliest
// position. It returns 0 when the text is absent, and 0 is a position no list uses.
int ListPosition(const std::vector<std::string>& list, const std::string& text) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text) return static_cast<int>(i) + 1;
    }
    return 0;
}

namespace {

// Position 1 reads row 0. Any position outside 1..N returns a value-initialized T instead of
// reading past the array.
template <typename T, size_t N>
T PresetAt(const std::array<T, N>& table, int index) {
    if (index < 1 || index > static_cast<int>(N)) return T{};
    return table[static_cast<size_t>(index - 1)];
}

}  // namespace

VideoRatePreset VideoRatePresetAt(int index) {
    // The "Avg/Max" entries bound the rate with a one-second buffer at the maximum rate; the
    // VCD and DVD entries use those formats' decoder buffer (40 KiB and 224 KiB). The quality
    // entries set no rate, only quantizer bounds: the encoder then runs at constant quality.
    static const std::array<VideoRatePreset, 19> table{{
        {},  // As Default
        {},  // Same Video Rate (the source's rate)
        {300, -1, -1, -1, -1, -1},
        {400, -1, -1, -1, -1, -1},
        {700, -1, -1, -1, -1, -1},
        {1500, -1, -1, -1, -1, -1},
        {3000, -1, -1, -1, -1, -1},
        {200, -1, 400, 400, -1, -1},     // Mobile
        {300, -1, 600, 600, -1, -1},     // 240x180 Mobile
        {400, -1, 800, 800, -1, -1},     // 320x240 Mobile
        {600, -1, 1200, 1200, -1, -1},   // 480x360 Mobile
        {700, -1, 1400, 327, -1, -1},    // VCD Compliant
        {900, -1, 1800, 1835, -1, -1},   // SVCD/DVD Compliant
        {1200, -1, 2400, 1835, -1, -1},  // DVD Compliant
        {1500, -1, 3000, 3000, -1, -1},  // HDTV Compliant
        {3000, -1, 6000, 6000, -1, -1},  // HDTV Compliant
        {-1, -1, -1, -1, 1, 3},          // Insane Quality
        {-1, -1, -1, -1, 4, 10},         // Medium Quality
        {-1, -1, -1, -1, 2, 5},          // High Quality
    }};
    return PresetAt(table, index);
}

int AudioBitratePresetAt(int index) {
    static const std::array<int, 13> table{-1, 64, 96, 128, 160, 192, 240, 288, 336, 384, 432, 480, 528};
    // The explicit range check makes an out-of-range position give -1, which leaves the encoder's
    // default. PresetAt alone would give int{}, which is 0.
    return index < 1 || index > 13 ? -1 : PresetAt(table, index);
}

int AudioSamplePresetAt(int index) {
    static const std::array<int, 7> table{-1, 8000, 11025, 22050, 24000, 44100, 48000};
    // Index 1 ("As Default") and any position outside 1..7 both give -1. For example, index 7
    // gives 48000.
    return index < 1 || index > 7 ? -1 : PresetAt(table, index);
}

ResolutionPreset ResolutionPresetAt(int index) {
    // In each row the first pair is the size the entry names. The second pair is the same size
    // except in the letterbox rows, where it takes the smaller size their text names, such as
    // 176x132 within 176x144.
    static const std::array<ResolutionPreset, 20> table{{
        {},  // As Default
        {},  // Same Video Resolution
        {128, 96, 128, 96},
        {176, 144, 176, 144},
        {176, 144, 176, 132},  // letterbox
        {240, 104, 240, 104},
        {240, 136, 240, 136},
        {240, 160, 240, 160},
        {320, 136, 320, 136},
        {320, 180, 320, 180},
        {320, 240, 320, 240},
        {352, 288, 352, 288},
        {352, 288, 352, 262},  // letterbox
        {480, 272, 480, 272},
        {432, 320, 432, 320},
        {640, 480, 640, 480},
        {704, 576, 704, 576},
        {704, 576, 704, 528},  // letterbox
        {720, 340, 720, 340},
        {720, 480, 720, 480},
    }};
    return PresetAt(table, index);
}

Ratio AspectPresetAt(int index) {
    // Position 1, "As Default", gives 0/1, which holds a zero numerator like the out-of-range
    // result.
    static const std::array<Ratio, 8> table{{
        {0, 1},
        {1, 1},
        {3, 2},
        {4, 3},
        {5, 4},
        {11, 9},
        {12, 5},
        {16, 9},
    }};
    return PresetAt(table, index);
}

Ratio FpsPresetAt(int index) {
    // 29.97 fps is stored exactly as 30000/1001. Each "(MP4)" entry carries the same rate as the
    // entry before it. "Manual" and "High Quality MP4" give 0/1 and take their rate elsewhere, as
    // the row comments say.
    static const std::array<Ratio, 10> table{{
        {0, 1},  // As Default
        {0, 1},  // Manual: the hand-typed value
        {15, 1},
        {15, 1},
        {24, 1},
        {24, 1},
        {25, 1},
        {25, 1},
        {30000, 1001},
        {0, 1},  // High Quality MP4: the source's rate
    }};
    return PresetAt(table, index);
}

}  // namespace quorvex
