/*
 * Copies a working scenario into a converter control in two passes. First each list position
 * becomes the control's 1-based index; then the stored numbers replace what those presets set.
 * Numbers are parsed from the scenario's text, and "-1", text that is not a number, or a
 * non-finite value give nothing, so the preset's value stays. Loudness is written last, every
 * time.
 */
#include "app/tools/ApplyScenario.h"

#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ConversionControl.h"

#include <cmath>
#include <limits>

namespace quorvex {
namespace {

// "-1" is compared as stored: only the default marker itself leaves a preset alone.
bool IsDefaultMarker(const QString& text) { return text == QLatin1String("-1"); }

// The text is trimmed before parsing, so " 25.5 " gives 25.5 and " -1" gives -1. Text that parses
// to infinity or NaN gives nothing.
std::optional<double> StoredRealNumber(const QString& text) {
    if (IsDefaultMarker(text)) return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> StoredWholeNumber(const QString& text) {
    const std::optional<double> value = StoredRealNumber(text);
    if (!value) return std::nullopt;
    // For example, 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(*value);  // the default rounding: half to even
    // Values outside the int range give nothing and are never cast; "3e10" is dropped.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(rounded);
}

void ApplyScenario(const WorkingScenario& s, IConversionControl& c) {
    // Positions start at 0 and the control's indexes are one higher, so position 0 is written as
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
    // Written even for "-1" or no number (0): the presets above may have set a rate.
    c.SetAudioSampleRateValue(LeadingNumber(s.value(ScenarioField::TxtAudioSample)));
    // The channel count takes the position as it is, without adding one.
    c.SetAudioChannelCount(s.position(ScenarioField::AudioChannels));

    struct NumberField {
        ScenarioField field;
        void (IConversionControl::*set)(int);
    };
    static constexpr NumberField kVideoNumbers[] = {
        {ScenarioField::VideoBitrate, &IConversionControl::SetVideoBitrateValue},
        {ScenarioField::VideoMinRate, &IConversionControl::SetVideoMinRateValue},
        {ScenarioField::VideoMaxRate, &IConversionControl::SetVideoMaxRateValue},
        {ScenarioField::VideoBufferSize, &IConversionControl::SetVideoBufferSizeValue},
        {ScenarioField::VideoQMin, &IConversionControl::SetVideoQMinValue},
        {ScenarioField::VideoQMax, &IConversionControl::SetVideoQMaxValue},
    };
    // Each number is written only when it parses, through a member-function pointer to the
    // matching setter.
    for (const NumberField& n : kVideoNumbers) {
        if (const auto value = StoredWholeNumber(s.value(n.field))) (c.*n.set)(*value);
    }
    // The frame rate stays a double and is not rounded.
    if (const auto fps = StoredRealNumber(s.value(ScenarioField::VideoFPSx))) c.SetVideoFpsValue(*fps);
    if (const auto value = StoredWholeNumber(s.value(ScenarioField::AudioBitrate))) c.SetAudioBitrateValue(*value);
    // This second write of the sample rate happens only when the text is a whole number, and then
    // it replaces the value written from LeadingNumber.
    if (const auto value = StoredWholeNumber(s.value(ScenarioField::TxtAudioSample))) c.SetAudioSampleRateValue(*value);
    // Always written: the control may still hold an earlier scenario's choice.
    c.SetLoudness(s.loudness().on, s.loudness().targetLufs);
}

}  // namespace quorvex
