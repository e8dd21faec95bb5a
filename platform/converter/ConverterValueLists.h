#pragma once
// The value lists of a conversion scenario and the presets behind their entries.
//
// A scenario stores each list field as the entry's text, but the converter is driven by the
// entry's 1-based position, so the order and the exact texts here (double blanks included) are
// part of the contract between the scenario files, the scenario editor and the converter. Every
// list and every preset lives here and nowhere else.
//
// Units of the preset numbers: bit rates, minimum and maximum rates in kbit/s, the video buffer
// in kbit, quantizers as the encoder's qscale (1..31), sample rates in hertz. -1 means the preset
// sets no value and the converter's own default applies.

#include <string>
#include <vector>

namespace quorvex {

// Output formats: 18 entries, no "As Default". The text before " -" is the format code.
const std::vector<std::string>& OutputFormatList();
const std::vector<std::string>& VideoCodecList();       // 18, "As Default" first
const std::vector<std::string>& VideoResolutionList();  // 20
const std::vector<std::string>& VideoRateList();        // 19
const std::vector<std::string>& VideoAspectList();      // 8
const std::vector<std::string>& VideoFpsList();         // 10
const std::vector<std::string>& AudioCodecList();       // 18
const std::vector<std::string>& AudioRateList();        // 13
const std::vector<std::string>& AudioSampleList();      // 7
const std::vector<std::string>& AudioChannelsList();    // 3; its 0-based position is the count
const std::vector<std::string>& AacProfileList();       // 3

// The format code of output format `index` (1-based): "AVI", …, "WMA"; empty when out of range.
std::string OutputFormatCode(int index);

// 1-based position of `text` in `list`, 0 when the text is not an entry (compared exactly).
int ListPosition(const std::vector<std::string>& list, const std::string& text);

struct VideoRatePreset {
    int bitrateKbps = -1;
    int minRateKbps = -1;
    int maxRateKbps = -1;
    int bufferKbit = -1;
    int qMin = -1;
    int qMax = -1;
};

// Preset of video rate entry `index` (1-based). "As Default", "Same Video Rate" and indexes out
// of range give a preset with every value -1.
VideoRatePreset VideoRatePresetAt(int index);

// Audio bit rate in kbit/s of audio rate entry `index` (1-based); -1 for "As Default" or out of
// range.
int AudioBitratePresetAt(int index);

// Sample rate in hertz of sample rate entry `index` (1-based); -1 for "As Default" or out of
// range.
int AudioSamplePresetAt(int index);

struct ResolutionPreset {
    int width = -1;  // frame size; -1: keep the source's
    int height = -1;
    int pictureWidth = -1;   // picture inside the frame (letterbox entries); equals the frame
    int pictureHeight = -1;  // size otherwise
};

// Resolution entry `index` (1-based). "As Default", "Same Video Resolution" and indexes out of
// range give all -1.
ResolutionPreset ResolutionPresetAt(int index);

struct Ratio {
    int num = 0;  // 0: no value
    int den = 1;
};

// Display aspect ratio of aspect entry `index` (1-based); {0,1} for "As Default".
Ratio AspectPresetAt(int index);

// Frame rate of frame rate entry `index` (1-based); {0,1} for "As Default", "Manual" (the
// hand-typed value decides) and "High Quality MP4" (keeps the source's rate).
Ratio FpsPresetAt(int index);

}  // namespace quorvex
