#pragma once
// The converter control every tool drives: reads a source's media information and converts one
// source at a time. Settings are properties written on the owner's thread; StartConversion
// returns at once and the job runs on a worker thread of its own; ConvertProgress, ConvertError
// and ConvertDone arrive queued on the thread that owns the control. ConvertDone comes exactly
// once for every StartConversion, after an error or a stop too.
//
// Bit rates are in kbit/s, the video buffer in kbit, sample rates in hertz; -1 leaves the
// default. Writing VideoRateIndex, AudioRateIndex or AudioSampleIndex loads that entry's preset
// into the matching numbers, which a later write overrides; writing VideoFpsIndex clears
// VideoFpsValue (a typed rate belongs to "Manual"). Error codes: ConverterErrors.h.
// A job that ends without output (an error) leaves no file and OutputFileName empty; a stopped
// job keeps what it converted as a valid file. A source that ends well before its stated length
// keeps what was converted too, and raises ConvertError (ReadFailed) saying how much that was.

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/converter/ConversionSettings.h"
#include "platform/converter/MediaInfo.h"
#include "platform/converter/StreamJoin.h"
#include "platform/media/MediaEngine.h"

namespace quorvex {

class ConverterControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(int OutputFormatIndex READ OutputFormatIndex WRITE SetOutputFormatIndex)
    Q_PROPERTY(int VideoCodecIndex READ VideoCodecIndex WRITE SetVideoCodecIndex)
    Q_PROPERTY(int VideoResolutionIndex READ VideoResolutionIndex WRITE SetVideoResolutionIndex)
    Q_PROPERTY(int VideoRateIndex READ VideoRateIndex WRITE SetVideoRateIndex)
    Q_PROPERTY(int VideoAspectIndex READ VideoAspectIndex WRITE SetVideoAspectIndex)
    Q_PROPERTY(int VideoFpsIndex READ VideoFpsIndex WRITE SetVideoFpsIndex)
    Q_PROPERTY(int AudioCodecIndex READ AudioCodecIndex WRITE SetAudioCodecIndex)
    Q_PROPERTY(int AudioRateIndex READ AudioRateIndex WRITE SetAudioRateIndex)
    Q_PROPERTY(int AudioSampleIndex READ AudioSampleIndex WRITE SetAudioSampleIndex)
    Q_PROPERTY(int AudioChannelCount READ AudioChannelCount WRITE SetAudioChannelCount)
    Q_PROPERTY(int VideoBitrateValue READ VideoBitrateValue WRITE SetVideoBitrateValue)
    Q_PROPERTY(int VideoMinRateValue READ VideoMinRateValue WRITE SetVideoMinRateValue)
    Q_PROPERTY(int VideoMaxRateValue READ VideoMaxRateValue WRITE SetVideoMaxRateValue)
    Q_PROPERTY(int VideoBufferSizeValue READ VideoBufferSizeValue WRITE SetVideoBufferSizeValue)
    Q_PROPERTY(int VideoQMinValue READ VideoQMinValue WRITE SetVideoQMinValue)
    Q_PROPERTY(int VideoQMaxValue READ VideoQMaxValue WRITE SetVideoQMaxValue)
    Q_PROPERTY(int AudioBitrateValue READ AudioBitrateValue WRITE SetAudioBitrateValue)
    Q_PROPERTY(int AudioSampleRateValue READ AudioSampleRateValue WRITE SetAudioSampleRateValue)
    Q_PROPERTY(double VideoFpsValue READ VideoFpsValue WRITE SetVideoFpsValue)
    Q_PROPERTY(QString InputFileName READ InputFileName WRITE SetInputFileName)
    Q_PROPERTY(QString OutputFileName READ OutputFileName WRITE SetOutputFileName)
    Q_PROPERTY(int RangeStartSeconds READ RangeStartSeconds WRITE SetRangeStartSeconds)
    Q_PROPERTY(int RangeLengthSeconds READ RangeLengthSeconds WRITE SetRangeLengthSeconds)
    Q_PROPERTY(int RangeSizeLimitMB READ RangeSizeLimitMB WRITE SetRangeSizeLimitMB)
    Q_PROPERTY(bool TagsEnabled READ TagsEnabled WRITE SetTagsEnabled)
    Q_PROPERTY(QString TagTitle READ TagTitle WRITE SetTagTitle)
    Q_PROPERTY(QString TagAuthor READ TagAuthor WRITE SetTagAuthor)
    Q_PROPERTY(QString TagComment READ TagComment WRITE SetTagComment)
    Q_PROPERTY(bool LoudnessNormalized READ LoudnessNormalized WRITE SetLoudnessNormalized)
    Q_PROPERTY(double LoudnessTarget READ LoudnessTarget WRITE SetLoudnessTarget)

public:
    explicit ConverterControl(QObject* parent = nullptr);
    ~ConverterControl() override;  // stops a running job and waits for its thread

    int OutputFormatIndex() const { return s_.outputFormatIndex; }
    void SetOutputFormatIndex(int v) { s_.outputFormatIndex = v; }
    int VideoCodecIndex() const { return s_.videoCodecIndex; }
    void SetVideoCodecIndex(int v) { s_.videoCodecIndex = v; }
    int VideoResolutionIndex() const { return s_.videoResolutionIndex; }
    void SetVideoResolutionIndex(int v) { s_.videoResolutionIndex = v; }
    int VideoRateIndex() const { return s_.videoRateIndex; }
    void SetVideoRateIndex(int v);
    int VideoAspectIndex() const { return s_.videoAspectIndex; }
    void SetVideoAspectIndex(int v) { s_.videoAspectIndex = v; }
    int VideoFpsIndex() const { return s_.videoFpsIndex; }
    void SetVideoFpsIndex(int v);
    int AudioCodecIndex() const { return s_.audioCodecIndex; }
    void SetAudioCodecIndex(int v) { s_.audioCodecIndex = v; }
    int AudioRateIndex() const { return s_.audioRateIndex; }
    void SetAudioRateIndex(int v);
    int AudioSampleIndex() const { return audioSampleIndex_; }
    void SetAudioSampleIndex(int v);
    int AudioChannelCount() const { return s_.audioChannelCount; }
    void SetAudioChannelCount(int v) { s_.audioChannelCount = v; }

    int VideoBitrateValue() const { return s_.videoBitrateKbps; }
    void SetVideoBitrateValue(int v) { s_.videoBitrateKbps = v; }
    int VideoMinRateValue() const { return s_.videoMinRateKbps; }
    void SetVideoMinRateValue(int v) { s_.videoMinRateKbps = v; }
    int VideoMaxRateValue() const { return s_.videoMaxRateKbps; }
    void SetVideoMaxRateValue(int v) { s_.videoMaxRateKbps = v; }
    int VideoBufferSizeValue() const { return s_.videoBufferKbit; }
    void SetVideoBufferSizeValue(int v) { s_.videoBufferKbit = v; }
    int VideoQMinValue() const { return s_.videoQMin; }
    void SetVideoQMinValue(int v) { s_.videoQMin = v; }
    int VideoQMaxValue() const { return s_.videoQMax; }
    void SetVideoQMaxValue(int v) { s_.videoQMax = v; }
    int AudioBitrateValue() const { return s_.audioBitrateKbps; }
    void SetAudioBitrateValue(int v) { s_.audioBitrateKbps = v; }
    int AudioSampleRateValue() const { return s_.audioSampleRate; }
    void SetAudioSampleRateValue(int v) { s_.audioSampleRate = v; }
    double VideoFpsValue() const { return s_.videoFps; }
    void SetVideoFpsValue(double v) { s_.videoFps = v; }

    QString InputFileName() const { return inputFileName_; }
    void SetInputFileName(const QString& v) { inputFileName_ = v; }
    QString OutputFileName() const { return outputFileName_; }
    void SetOutputFileName(const QString& v) { outputFileName_ = v; }

    int RangeStartSeconds() const { return rangeStart_; }
    void SetRangeStartSeconds(int v) { rangeStart_ = v; }
    int RangeLengthSeconds() const { return rangeLength_; }
    void SetRangeLengthSeconds(int v) { rangeLength_ = v; }
    int RangeSizeLimitMB() const { return s_.sizeLimitMB; }
    void SetRangeSizeLimitMB(int v) { s_.sizeLimitMB = v; }
    bool SilenceForSilentSource() const { return s_.silenceForSilentSource; }
    void SetSilenceForSilentSource(bool v) { s_.silenceForSilentSource = v; }

    bool TagsEnabled() const { return s_.tagsEnabled; }
    void SetTagsEnabled(bool v) { s_.tagsEnabled = v; }
    QString TagTitle() const { return tagTitle_; }
    void SetTagTitle(const QString& v) { tagTitle_ = v; }
    QString TagAuthor() const { return tagAuthor_; }
    void SetTagAuthor(const QString& v) { tagAuthor_ = v; }
    QString TagComment() const { return tagComment_; }
    void SetTagComment(const QString& v) { tagComment_ = v; }

    // Even loudness (EBU R 128): the target in LUFS; true peaks stay at or below -1 dBTP.
    bool LoudnessNormalized() const { return s_.normalizeLoudness; }
    void SetLoudnessNormalized(bool v) { s_.normalizeLoudness = v; }
    double LoudnessTarget() const { return s_.loudnessTargetLufs; }
    void SetLoudnessTarget(double v) { s_.loudnessTargetLufs = v; }

    // Source information, valid after OpenMedia returned 0.
    int SourceLengthSeconds() const { return info_.lengthSeconds; }
    QString SourceLengthText() const { return QString::fromStdString(info_.lengthText); }
    QString SourceVideoCodec() const { return QString::fromStdString(info_.videoCodec); }
    QString SourceVideoResolution() const { return QString::fromStdString(info_.videoResolution); }
    QString SourceVideoFps() const { return QString::fromStdString(info_.videoFps); }
    QString SourceVideoBitrate() const { return QString::fromStdString(info_.videoBitrate); }
    QString SourceAudioCodec() const { return QString::fromStdString(info_.audioCodec); }
    QString SourceAudioSample() const { return QString::fromStdString(info_.audioSample); }
    QString SourceAudioBitrate() const { return QString::fromStdString(info_.audioBitrate); }
    int SourceAudioChannels() const { return info_.audioChannels; }

    // Reads `path`; 0 when it is a readable media file. Clears the range either way.
    int OpenMedia(const QString& path);
    // After a failed OpenMedia: why, when known. The media module's problem when the module
    // cannot be loaded (a broken installation: the file may be perfectly readable), else the
    // file's own (an effects script's "line N: …"); empty when nothing more is known.
    // Whether that problem is the media module's, not the file's.
    bool OpenFailedForModule() const { return !openProblem_.isEmpty(); }
    QString OpenMediaProblem() const {
        return !openProblem_.isEmpty() ? openProblem_ : QString::fromStdString(info_.problem);
    }
    // Takes the settings, range and tags written so far for the next StartConversion.
    void PrepareConversion();
    // Starts the prepared job on a worker thread and returns at once.
    void StartConversion();
    // Joining without re-encoding into OutputFormatIndex: whether `sources` allow it (reads
    // their stream facts; nothing is decoded). An unloadable media module refuses.
    StreamJoinCheck CheckStreamJoin(const QStringList& sources) const;
    // Starts a job that copies the streams of `sources`, in order, into OutputFileName with the
    // tags written; every other setting is the sources' own. Events as for StartConversion; a
    // stopped join leaves no file.
    void StartStreamJoin(const QStringList& sources);
    // Asks the running job to end; its ConvertDone follows.
    void StopConversion();
    // Ends any running job and waits for it; called once when the program closes.
    void ShutdownControl();

    bool IsConverting() const { return running_; }

signals:
    void ConvertProgress(int percent, double seconds, double framesPerSecond);
    void ConvertError(int code, const QString& text);
    void ConvertDone();

private:
    using Work = std::function<EngineOutcome(IMediaEngine& engine, const EngineCallbacks& callbacks,
                                             const std::atomic<bool>& stop)>;
    // Raises Busy when a job is running (that job keeps its own ConvertDone).
    bool RefusedWhileBusy();
    // Runs `work` on a worker thread of its own and raises its events.
    void StartJob(const std::string& outputPath, const QString& sourceForError, Work work);
    void FinishJob(bool produced);
    void JoinWorker();

    ConversionSettings s_;
    int audioSampleIndex_ = 1;
    QString inputFileName_;
    QString outputFileName_;
    int rangeStart_ = 0;
    int rangeLength_ = 0;
    QString tagTitle_;
    QString tagAuthor_;
    QString tagComment_;
    MediaInfo info_;
    // The source as OpenMedia left it, for the next job on the same file.
    std::unique_ptr<OpenedSource> opened_;
    QString openedPath_;
    QString openProblem_;

    ConversionSettings prepared_;
    bool havePrepared_ = false;
    bool running_ = false;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::thread worker_;
};

}  // namespace quorvex
