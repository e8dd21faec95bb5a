// Writing the working scenario into a control: the order, "-1", and texts that are no number.

#include <gtest/gtest.h>

#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ApplyScenario.h"
#include "app/tools/ConverterControlAdapter.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolsTestApp.h"
#include "platform/converter/ConverterControl.h"

namespace quorvex {
namespace {

// Finds the first write of `name`, unlike ScriptedControl::last, which returns the latest; that
// makes it usable for checking order and the first of repeated writes.
int IndexOf(const QStringList& writes, const QString& name) {
    for (int i = 0; i < writes.size(); ++i) {
        if (writes[i].startsWith(name + '=')) return i;
    }
    return -1;
}

// Only the container is chosen; every other list entry keeps its default, and the expected writes
// below fix both the order and the values.
TEST(ApplyScenario, ListPositionsGoFirstInTheirOrderThenTheNumbers) {
    WorkingScenario w;
    ASSERT_TRUE(w.chooseEntry(ScenarioField::ConvertTo, "MP4 - MPEG4 Container"));
    for (ScenarioField f : {ScenarioField::VideoBitrate, ScenarioField::VideoMinRate, ScenarioField::VideoMaxRate,
                            ScenarioField::VideoBufferSize, ScenarioField::VideoQMin, ScenarioField::VideoQMax,
                            ScenarioField::AudioBitrate, ScenarioField::TxtAudioSample})
        w.setNumber(f, "7");
    // The manual frame rate is the one number kept as a fraction, so it reaches the control as
    // "12.5" while the other numbers are written as integers.
    w.setNumber(ScenarioField::VideoFPSx, "12.5");
    ScriptedControl c;
    ApplyScenario(w, c);
    // AudioSampleRateValue is written twice, once among the list positions and again at the end;
    // AudioChannelCount is 0 when no channels entry has been chosen.
    const QStringList expected = {
        "OutputFormatIndex=7",    "VideoCodecIndex=1",      "VideoResolutionIndex=1", "VideoRateIndex=1",
        "VideoAspectIndex=1",     "VideoFpsIndex=1",        "AudioCodecIndex=1",      "AudioRateIndex=1",
        "AudioSampleRateValue=7", "AudioChannelCount=0",    "VideoBitrateValue=7",    "VideoMinRateValue=7",
        "VideoMaxRateValue=7",    "VideoBufferSizeValue=7", "VideoQMinValue=7",       "VideoQMaxValue=7",
        "VideoFpsValue=12.5",     "AudioBitrateValue=7",    "AudioSampleRateValue=7", "Loudness=off"};
    EXPECT_EQ(c.writes, expected);
}

// Video bit rate and sample rate boxes: what reaches the control after the presets.
TEST(ApplyScenario, MinusOneAndNonNumbersLeaveTheirPropertyUnwritten) {
    struct Case {
        const char* text;
        bool bitrateWritten;
        int bitrate;
        int sampleRateFirst;  // the leading-number write that always happens
    };
    // "12k" still gives the sample rate's first write its leading 12 but leaves the bit rate
    // unwritten; "800.5" gives 800 and "801.5" gives 802 (half to even) for the bit rate, while
    // the sample rate's first write truncates 801.5 to 801.
    const Case cases[] = {
        {"-1", false, 0, -1},      {"800", true, 800, 800},   {"", false, 0, 0}, {"-", false, 0, 0},
        {"12k", false, 0, 12},     {"800.5", true, 800, 800},  // a half goes to the even neighbour
        {"801.5", true, 802, 801},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        WorkingScenario w;
        // Both boxes get the same text, so in every case the sample rate's second write happens
        // exactly when the bit rate is written.
        w.setNumber(ScenarioField::VideoBitrate, k.text);
        w.setNumber(ScenarioField::TxtAudioSample, k.text);
        ScriptedControl c;
        ApplyScenario(w, c);
        EXPECT_EQ(c.wrote("VideoBitrateValue"), k.bitrateWritten);
        if (k.bitrateWritten) {
            EXPECT_EQ(c.last("VideoBitrateValue").toInt(), k.bitrate);
            // The stored bit rate has to come after VideoRateIndex, or the preset that index
            // selects would cover it.
            EXPECT_GT(IndexOf(c.writes, "VideoBitrateValue"), IndexOf(c.writes, "VideoRateIndex"));
        }
        const int first = IndexOf(c.writes, "AudioSampleRateValue");
        ASSERT_GE(first, 0);
        EXPECT_EQ(c.writes[first], "AudioSampleRateValue=" + QString::number(k.sampleRateFirst));
        EXPECT_EQ(c.writes.filter("AudioSampleRateValue=").size(), k.bitrateWritten ? 2 : 1);
    }
}

// Uses the real control through the adapter: the VCD preset supplies max rate 1400, which "-1"
// keeps, while 800 replaces its bit rate; the audio "-1" keeps the 192 of the 192 kbps entry.
TEST(ApplyScenario, StoredNumbersOverrideTheRealControlsPresetsAndMinusOneKeepsThem) {
    testing::EnsureCoreApplication();

    WorkingScenario w;
    ASSERT_TRUE(w.chooseEntry(ScenarioField::ConvertTo, "MP4 - MPEG4 Container"));
    ASSERT_TRUE(w.chooseEntry(ScenarioField::VideoRate, "Avg/Max 700/1400 kbps (VCD Compliant)"));
    w.setNumber(ScenarioField::VideoBitrate, "800");
    w.setNumber(ScenarioField::VideoMaxRate, "-1");
    ASSERT_TRUE(w.chooseEntry(ScenarioField::AudioRate, "192 kbps"));
    w.setNumber(ScenarioField::AudioBitrate, "-1");
    w.setNumber(ScenarioField::TxtAudioSample, "22050");
    ASSERT_TRUE(w.chooseEntry(ScenarioField::AudioChannels, "Mono"));
    ASSERT_TRUE(w.chooseEntry(ScenarioField::VideoFPS, "Manual"));
    w.setNumber(ScenarioField::VideoFPSx, "12.5");

    ConverterControl c;
    ConverterControlAdapter adapter(c);
    ApplyScenario(w, adapter);
    EXPECT_EQ(c.OutputFormatIndex(), 7);
    EXPECT_EQ(c.VideoRateIndex(), 12);
    EXPECT_EQ(c.VideoBitrateValue(), 800);
    EXPECT_EQ(c.VideoMaxRateValue(), 1400);
    EXPECT_EQ(c.AudioBitrateValue(), 192);
    EXPECT_EQ(c.AudioSampleRateValue(), 22050);
    EXPECT_EQ(c.AudioChannelCount(), 1);
    EXPECT_DOUBLE_EQ(c.VideoFpsValue(), 12.5);
}

}  // namespace
}  // namespace quorvex
