#pragma once
// A converter control that a test plays: every setting written is recorded in order, sources
// open or fail as the test says, and the test raises progress, error and done when it likes.

#include "app/tools/ConversionControl.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace quorvex {

class ScriptedControl final : public IConversionControl {
    Q_OBJECT
public:
    using IConversionControl::IConversionControl;

    // "Name=value" for every setting written, in order; cleared by the test when it likes.
    QStringList writes;
    // Sources that OpenMedia refuses.
    QSet<QString> unreadable;
    // Why OpenMedia refuses a source, as the converter tells for an effects script.
    QMap<QString, QString> problems;
    int sourceLength = 10;
    QStringList opened;   // OpenMedia paths
    QStringList started;  // OutputFileName at each StartConversion
    int prepareCalls = 0;
    int stopCalls = 0;
    // What CheckStreamJoin answers, and the sources of each StartStreamJoin (its output is also
    // in `started`).
    StreamJoinAnswer joinAnswer{QStringLiteral("the test says no"), false};
    QList<QStringList> streamJoins;
    // When set, a job leaves OutputFileName empty at its end (no output produced).
    bool produceNothing = false;

    // What the converter would report.
    void progress(int percent, double seconds = 0, double fps = 25) { emit ConvertProgress(percent, seconds, fps); }
    void error(int code, const QString& text) { emit ConvertError(code, text); }
    void done();
    // The value last written for `name`, empty when none.
    QString last(const QString& name) const;
    bool wrote(const QString& name) const;

    void SetOutputFormatIndex(int v) override { record("OutputFormatIndex", v); }
    void SetVideoCodecIndex(int v) override { record("VideoCodecIndex", v); }
    void SetVideoResolutionIndex(int v) override { record("VideoResolutionIndex", v); }
    void SetVideoRateIndex(int v) override { record("VideoRateIndex", v); }
    void SetVideoAspectIndex(int v) override { record("VideoAspectIndex", v); }
    void SetVideoFpsIndex(int v) override { record("VideoFpsIndex", v); }
    void SetAudioCodecIndex(int v) override { record("AudioCodecIndex", v); }
    void SetAudioRateIndex(int v) override { record("AudioRateIndex", v); }
    void SetAudioChannelCount(int v) override { record("AudioChannelCount", v); }
    void SetVideoBitrateValue(int v) override { record("VideoBitrateValue", v); }
    void SetVideoMinRateValue(int v) override { record("VideoMinRateValue", v); }
    void SetVideoMaxRateValue(int v) override { record("VideoMaxRateValue", v); }
    void SetVideoBufferSizeValue(int v) override { record("VideoBufferSizeValue", v); }
    void SetVideoQMinValue(int v) override { record("VideoQMinValue", v); }
    void SetVideoQMaxValue(int v) override { record("VideoQMaxValue", v); }
    void SetAudioBitrateValue(int v) override { record("AudioBitrateValue", v); }
    void SetAudioSampleRateValue(int v) override { record("AudioSampleRateValue", v); }
    void SetVideoFpsValue(double v) override { record("VideoFpsValue", QString::number(v)); }
    void SetLoudness(bool on, double targetLufs) override {
        record("Loudness", on ? QString::number(targetLufs) : QStringLiteral("off"));
    }

    void SetInputFileName(const QString& v) override { record("InputFileName", v); }
    QString OutputFileName() const override { return output_; }
    void SetOutputFileName(const QString& v) override {
        output_ = v;
        record("OutputFileName", v);
    }
    void SetRangeStartSeconds(int v) override { record("RangeStartSeconds", v); }
    void SetRangeLengthSeconds(int v) override { record("RangeLengthSeconds", v); }
    void SetRangeSizeLimitMB(int v) override { record("RangeSizeLimitMB", v); }
    void SetTagsEnabled(bool v) override { record("TagsEnabled", v ? 1 : 0); }
    void SetTagTitle(const QString& v) override { record("TagTitle", v); }
    void SetTagAuthor(const QString& v) override { record("TagAuthor", v); }
    void SetTagComment(const QString& v) override { record("TagComment", v); }

    int OpenMedia(const QString& path) override;
    QString OpenMediaProblem() const override { return problem_; }
    int SourceLengthSeconds() const override { return sourceLength; }
    void PrepareConversion() override { ++prepareCalls; }
    void StartConversion() override { started << output_; }
    void StopConversion() override { ++stopCalls; }
    StreamJoinAnswer CheckStreamJoin(const QStringList&) override { return joinAnswer; }
    void StartStreamJoin(const QStringList& sources) override {
        streamJoins << sources;
        started << output_;
    }

private:
    void record(const char* name, int v) { record(name, QString::number(v)); }
    void record(const char* name, const QString& v) { writes << QLatin1String(name) + '=' + v; }

    QString output_;
    QString problem_;
};

}  // namespace quorvex
