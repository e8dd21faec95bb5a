#pragma once
// What a tool run needs of a converter control: the settings it writes, the source it opens, the
// job it starts and stops, and the three events. The windows bind the real control through
// ConverterControlAdapter; tests drive a run with a scripted control that raises the events in
// any order.

#include <QObject>
#include <QString>
#include <QStringList>

namespace quorvex {

// Whether files can be joined without re-encoding.
struct StreamJoinAnswer {
    QString refusal;           // why not ("picture sizes differ"); empty when they can
    bool samePicture = false;  // every file shows one picture size and aspect
    int lengthSeconds = 0;     // of all files
};

class IConversionControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IConversionControl() override = default;

    virtual void SetOutputFormatIndex(int v) = 0;
    virtual void SetVideoCodecIndex(int v) = 0;
    virtual void SetVideoResolutionIndex(int v) = 0;
    virtual void SetVideoRateIndex(int v) = 0;
    virtual void SetVideoAspectIndex(int v) = 0;
    virtual void SetVideoFpsIndex(int v) = 0;
    virtual void SetAudioCodecIndex(int v) = 0;
    virtual void SetAudioRateIndex(int v) = 0;
    virtual void SetAudioChannelCount(int v) = 0;
    virtual void SetVideoBitrateValue(int v) = 0;
    virtual void SetVideoMinRateValue(int v) = 0;
    virtual void SetVideoMaxRateValue(int v) = 0;
    virtual void SetVideoBufferSizeValue(int v) = 0;
    virtual void SetVideoQMinValue(int v) = 0;
    virtual void SetVideoQMaxValue(int v) = 0;
    virtual void SetAudioBitrateValue(int v) = 0;
    virtual void SetAudioSampleRateValue(int v) = 0;
    virtual void SetVideoFpsValue(double v) = 0;
    // Even loudness: on brings the sound to `targetLufs` (EBU R 128), true peaks at most -1 dBTP.
    virtual void SetLoudness(bool on, double targetLufs) = 0;

    virtual void SetInputFileName(const QString& v) = 0;
    virtual QString OutputFileName() const = 0;
    virtual void SetOutputFileName(const QString& v) = 0;

    virtual void SetRangeStartSeconds(int v) = 0;
    virtual void SetRangeLengthSeconds(int v) = 0;
    virtual void SetRangeSizeLimitMB(int v) = 0;
    // A source without sound gets a silent track as long as its picture (the joiner's bridging
    // files, so that the joined sound stays in step).
    virtual void SetSilenceForSilentSource(bool) {}

    virtual void SetTagsEnabled(bool v) = 0;
    virtual void SetTagTitle(const QString& v) = 0;
    virtual void SetTagAuthor(const QString& v) = 0;
    virtual void SetTagComment(const QString& v) = 0;

    // 0 when the source can be read; valid source facts follow.
    virtual int OpenMedia(const QString& path) = 0;
    // After a failed OpenMedia: why, when the control knows (an effects script's "line N: …").
    virtual QString OpenMediaProblem() const { return {}; }
    virtual int SourceLengthSeconds() const = 0;

    virtual void PrepareConversion() = 0;
    // Returns at once; the events report the job.
    virtual void StartConversion() = 0;
    // Joining `sources` without re-encoding into the output format last written: whether they
    // allow it; and the join itself, a job like a conversion into OutputFileName (tags as
    // written, every other setting the sources' own).
    virtual StreamJoinAnswer CheckStreamJoin(const QStringList& sources) = 0;
    virtual void StartStreamJoin(const QStringList& sources) = 0;
    // The job ends; its ConvertDone still follows.
    virtual void StopConversion() = 0;

signals:
    void ConvertProgress(int percent, double seconds, double framesPerSecond);
    void ConvertError(int code, const QString& text);
    // Once for every started job, after an error or a stop too.
    void ConvertDone();
};

}  // namespace quorvex
