/*
 * Copies a WorkingScenario into a ConverterControl. List positions become indices first; then each
 * numeric box that holds a real number replaces the value the index set, so the order of the
 * setters matters.
 */
#include "app/convert-cli/ApplyScenario.h"

#include "app/scenarios/WorkingScenario.h"
#include "platform/converter/ConverterControl.h"

namespace quorvex {
namespace {

// A number box's text as a whole number, unless it is "-1" or no number at all.
bool StoredInt(const WorkingScenario& s, ScenarioField field, int& value) {
    const QString text = s.value(field).trimmed();
    // "-1" parses as a number but means "keep the preset", so it is refused here.
    if (text == QLatin1String("-1")) return false;
    bool ok = false;
    // Empty text, or text such as "12k", fails toInt and leaves the control untouched.
    value = text.toInt(&ok);
    return ok;
}

}  // namespace

void ApplyScenario(const WorkingScenario& s, ConverterControl& c) {
    // Scenario positions start at 0 and the control's indices start at 1, so position 0 becomes
    // index 1.
    auto code = [&s](ScenarioField f) { return s.position(f) + 1; };
    c.SetOutputFormatIndex(code(ScenarioField::ConvertTo));
    c.SetVideoCodecIndex(code(ScenarioField::VideoCodec));
    c.SetVideoResolutionIndex(code(ScenarioField::VideoResolution));
    c.SetVideoRateIndex(code(ScenarioField::VideoRate));
    c.SetVideoAspectIndex(code(ScenarioField::VideoAspect));
    c.SetVideoFpsIndex(code(ScenarioField::VideoFPS));
    c.SetAudioCodecIndex(code(ScenarioField::AudioCodec));
    c.SetAudioRateIndex(code(ScenarioField::AudioRate));
    // The sample rate is set from the leading number of its text, then set again at the end when
    // the whole text parses as an integer.
    c.SetAudioSampleRateValue(LeadingNumber(s.value(ScenarioField::TxtAudioSample)));
    // Channels take the raw position, without the +1.
    c.SetAudioChannelCount(s.position(ScenarioField::AudioChannels));

    int n = 0;
    if (StoredInt(s, ScenarioField::VideoBitrate, n)) c.SetVideoBitrateValue(n);
    if (StoredInt(s, ScenarioField::VideoMinRate, n)) c.SetVideoMinRateValue(n);
    if (StoredInt(s, ScenarioField::VideoMaxRate, n)) c.SetVideoMaxRateValue(n);
    if (StoredInt(s, ScenarioField::VideoBufferSize, n)) c.SetVideoBufferSizeValue(n);
    if (StoredInt(s, ScenarioField::VideoQMin, n)) c.SetVideoQMinValue(n);
    if (StoredInt(s, ScenarioField::VideoQMax, n)) c.SetVideoQMaxValue(n);
    const QString fps = s.value(ScenarioField::VideoFPSx).trimmed();
    bool fpsOk = false;
    const double fpsValue = fps.toDouble(&fpsOk);
    // The frame rate is parsed as a double, so fractional rates survive; it follows the same "-1"
    // rule as StoredInt.
    if (fps != QLatin1String("-1") && fpsOk) c.SetVideoFpsValue(fpsValue);
    if (StoredInt(s, ScenarioField::AudioBitrate, n)) c.SetAudioBitrateValue(n);
    if (StoredInt(s, ScenarioField::TxtAudioSample, n)) c.SetAudioSampleRateValue(n);
}

}  // namespace quorvex
