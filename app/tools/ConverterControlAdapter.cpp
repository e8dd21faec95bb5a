/*
 * Presents a ConverterControl through IConversionControl: each interface call is forwarded to the
 * control reference, and the control's progress, error and done signals are re-emitted as the
 * interface's own, so callers need only the interface. One constructor borrows a control that the
 * caller keeps alive. The other takes ownership through a unique_ptr and delegates to the first.
 * MakeConverterControl builds an adapter that owns a fresh control. Most methods pass their
 * argument straight through; SetLoudness splits into two calls and CheckStreamJoin converts the
 * control's answer into the interface's type.
 */
#include "app/tools/ConverterControlAdapter.h"

#include "platform/converter/ConverterControl.h"

namespace quorvex {

ConverterControlAdapter::ConverterControlAdapter(ConverterControl& control, QObject* parent)
    : IConversionControl(parent), control_(control) {
    // Signal-to-signal connections re-emit with the same arguments, and because they are made here
    // every adapter relays events from the moment it exists.
    connect(&control_, &ConverterControl::ConvertProgress, this, &IConversionControl::ConvertProgress);
    connect(&control_, &ConverterControl::ConvertError, this, &IConversionControl::ConvertError);
    connect(&control_, &ConverterControl::ConvertDone, this, &IConversionControl::ConvertDone);
}

// The delegated constructor binds control_ to *control first. Moving the unique_ptr into owned_
// afterwards does not move the object, so the reference stays valid for as long as owned_ keeps
// it.
ConverterControlAdapter::ConverterControlAdapter(std::unique_ptr<ConverterControl> control, QObject* parent)
    : ConverterControlAdapter(*control, parent) {
    owned_ = std::move(control);
}

// Defaulted here, where ConverterControl is a complete type, so that owned_ can delete the control
// it owns.
ConverterControlAdapter::~ConverterControlAdapter() = default;

std::unique_ptr<IConversionControl> MakeConverterControl() {
    // The adapter owns the new control, so the returned pointer is all the caller needs to keep.
    return std::make_unique<ConverterControlAdapter>(std::make_unique<ConverterControl>());
}

void ConverterControlAdapter::SetOutputFormatIndex(int v) { control_.SetOutputFormatIndex(v); }
void ConverterControlAdapter::SetVideoCodecIndex(int v) { control_.SetVideoCodecIndex(v); }
void ConverterControlAdapter::SetVideoResolutionIndex(int v) { control_.SetVideoResolutionIndex(v); }
void ConverterControlAdapter::SetVideoRateIndex(int v) { control_.SetVideoRateIndex(v); }
void ConverterControlAdapter::SetVideoAspectIndex(int v) { control_.SetVideoAspectIndex(v); }
void ConverterControlAdapter::SetVideoFpsIndex(int v) { control_.SetVideoFpsIndex(v); }
void ConverterControlAdapter::SetAudioCodecIndex(int v) { control_.SetAudioCodecIndex(v); }
void ConverterControlAdapter::SetAudioRateIndex(int v) { control_.SetAudioRateIndex(v); }
void ConverterControlAdapter::SetAudioChannelCount(int v) { control_.SetAudioChannelCount(v); }
void ConverterControlAdapter::SetVideoBitrateValue(int v) { control_.SetVideoBitrateValue(v); }
void ConverterControlAdapter::SetVideoMinRateValue(int v) { control_.SetVideoMinRateValue(v); }
void ConverterControlAdapter::SetVideoMaxRateValue(int v) { control_.SetVideoMaxRateValue(v); }
void ConverterControlAdapter::SetVideoBufferSizeValue(int v) { control_.SetVideoBufferSizeValue(v); }
void ConverterControlAdapter::SetVideoQMinValue(int v) { control_.SetVideoQMinValue(v); }
void ConverterControlAdapter::SetVideoQMaxValue(int v) { control_.SetVideoQMaxValue(v); }
void ConverterControlAdapter::SetAudioBitrateValue(int v) { control_.SetAudioBitrateValue(v); }
void ConverterControlAdapter::SetAudioSampleRateValue(int v) { control_.SetAudioSampleRateValue(v); }
void ConverterControlAdapter::SetVideoFpsValue(double v) { control_.SetVideoFpsValue(v); }
// The interface takes both loudness settings in one call; the target is passed on even when
// normalization is switched off.
void ConverterControlAdapter::SetLoudness(bool on, double targetLufs) {
    control_.SetLoudnessNormalized(on);
    control_.SetLoudnessTarget(targetLufs);
}

void ConverterControlAdapter::SetInputFileName(const QString& v) { control_.SetInputFileName(v); }
QString ConverterControlAdapter::OutputFileName() const { return control_.OutputFileName(); }
void ConverterControlAdapter::SetOutputFileName(const QString& v) { control_.SetOutputFileName(v); }

void ConverterControlAdapter::SetRangeStartSeconds(int v) { control_.SetRangeStartSeconds(v); }
void ConverterControlAdapter::SetRangeLengthSeconds(int v) { control_.SetRangeLengthSeconds(v); }
void ConverterControlAdapter::SetRangeSizeLimitMB(int v) { control_.SetRangeSizeLimitMB(v); }
void ConverterControlAdapter::SetSilenceForSilentSource(bool v) { control_.SetSilenceForSilentSource(v); }
QString ConverterControlAdapter::OpenMediaProblem() const { return control_.OpenMediaProblem(); }

void ConverterControlAdapter::SetTagsEnabled(bool v) { control_.SetTagsEnabled(v); }
void ConverterControlAdapter::SetTagTitle(const QString& v) { control_.SetTagTitle(v); }
void ConverterControlAdapter::SetTagAuthor(const QString& v) { control_.SetTagAuthor(v); }
void ConverterControlAdapter::SetTagComment(const QString& v) { control_.SetTagComment(v); }

// The control's result is returned unchanged; its meaning is the control's.
int ConverterControlAdapter::OpenMedia(const QString& path) { return control_.OpenMedia(path); }
int ConverterControlAdapter::SourceLengthSeconds() const { return control_.SourceLengthSeconds(); }
void ConverterControlAdapter::PrepareConversion() { control_.PrepareConversion(); }
void ConverterControlAdapter::StartConversion() { control_.StartConversion(); }
void ConverterControlAdapter::StopConversion() { control_.StopConversion(); }

// The refusal arrives as a std::string and is converted with QString::fromStdString, which reads
// it as UTF-8. samePicture and lengthSeconds are copied across as they are.
StreamJoinAnswer ConverterControlAdapter::CheckStreamJoin(const QStringList& sources) {
    const StreamJoinCheck check = control_.CheckStreamJoin(sources);
    return {QString::fromStdString(check.refusal), check.samePicture, check.lengthSeconds};
}

void ConverterControlAdapter::StartStreamJoin(const QStringList& sources) { control_.StartStreamJoin(sources); }

}  // namespace quorvex
