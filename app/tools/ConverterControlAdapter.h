/*
 * Declares the adapter, which either borrows a ConverterControl or owns one, and the factory that
 * builds an owning adapter behind the interface.
 */
#pragma once
// The real converter control seen through IConversionControl; its events are passed on as they
// arrive (on the thread that owns the control).

#include "app/tools/ConversionControl.h"

#include <memory>

namespace quorvex {

// Only declared here: the header holds the control by reference and by unique_ptr, so only the
// .cpp needs its full type.
class ConverterControl;

class ConverterControlAdapter final : public IConversionControl {
    Q_OBJECT
public:
    // Borrows `control`: the adapter keeps only a reference, so the control must outlive the
    // adapter.
    explicit ConverterControlAdapter(ConverterControl& control, QObject* parent = nullptr);
    // An adapter that owns its control (a further control of a run converting several items).
    explicit ConverterControlAdapter(std::unique_ptr<ConverterControl> control, QObject* parent = nullptr);
    // Declared here and defined in the .cpp so that destroying owned_ happens where
    // ConverterControl is complete.
    ~ConverterControlAdapter() override;

    // Direct access to the wrapped control for anything the interface lacks; calls made through it
    // bypass the adapter.
    ConverterControl& control() { return control_; }

    void SetOutputFormatIndex(int v) override;
    void SetVideoCodecIndex(int v) override;
    void SetVideoResolutionIndex(int v) override;
    void SetVideoRateIndex(int v) override;
    void SetVideoAspectIndex(int v) override;
    void SetVideoFpsIndex(int v) override;
    void SetAudioCodecIndex(int v) override;
    void SetAudioRateIndex(int v) override;
    void SetAudioChannelCount(int v) override;
    void SetVideoBitrateValue(int v) override;
    void SetVideoMinRateValue(int v) override;
    void SetVideoMaxRateValue(int v) override;
    void SetVideoBufferSizeValue(int v) override;
    void SetVideoQMinValue(int v) override;
    void SetVideoQMaxValue(int v) override;
    void SetAudioBitrateValue(int v) override;
    void SetAudioSampleRateValue(int v) override;
    void SetVideoFpsValue(double v) override;
    void SetLoudness(bool on, double targetLufs) override;

    void SetInputFileName(const QString& v) override;
    QString OutputFileName() const override;
    void SetOutputFileName(const QString& v) override;

    void SetRangeStartSeconds(int v) override;
    void SetRangeLengthSeconds(int v) override;
    void SetRangeSizeLimitMB(int v) override;
    void SetSilenceForSilentSource(bool v) override;

    void SetTagsEnabled(bool v) override;
    void SetTagTitle(const QString& v) override;
    void SetTagAuthor(const QString& v) override;
    void SetTagComment(const QString& v) override;

    int OpenMedia(const QString& path) override;
    QString OpenMediaProblem() const override;
    int SourceLengthSeconds() const override;
    void PrepareConversion() override;
    void StartConversion() override;
    void StopConversion() override;
    StreamJoinAnswer CheckStreamJoin(const QStringList& sources) override;
    void StartStreamJoin(const QStringList& sources) override;

private:
    // Null for a borrowing adapter. The owning constructor fills it in its body, after control_ is
    // already bound.
    std::unique_ptr<ConverterControl> owned_;
    // Refers either to *owned_ or to a control kept by the caller; every forwarding call goes
    // through it.
    ConverterControl& control_;
};

// A converter control of its own behind the interface.
std::unique_ptr<IConversionControl> MakeConverterControl();

}  // namespace quorvex
