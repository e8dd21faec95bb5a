/*
 * Keeps the job settings in s_ on the owner's thread and copies them into one ConversionSettings
 * value when a job starts, so later property writes never reach a running job. StartJob runs that
 * job on a single worker thread, and the worker queues each progress report and error back onto
 * the control's thread. Its last queued call, FinishJob, joins the thread, clears running_ and
 * emits ConvertDone. A shared stop flag lets StopConversion, ShutdownControl and the destructor
 * end the job. The source that OpenMedia opened is handed to the next conversion of the same path
 * instead of being read again.
 */
#include "platform/converter/ConverterControl.h"

#include <QMetaObject>
#include <filesystem>

#include "platform/converter/ConverterErrors.h"
#include "platform/converter/ConverterValueLists.h"

namespace quorvex {

ConverterControl::ConverterControl(QObject* parent) : QObject(parent) {}

// The flag is set before the join, so the worker is asked to end and the destructor does not wait
// for a whole conversion to finish.
ConverterControl::~ConverterControl() {
    if (stop_) stop_->store(true);
    JoinWorker();
}

// All six numbers are overwritten, so writes to the Value properties only hold when they come
// after the index. For example, index 8 gives 200 average, 400 maximum and a 400 kbit buffer, with
// both quantizers at -1.
void ConverterControl::SetVideoRateIndex(int v) {
    s_.videoRateIndex = v;
    const VideoRatePreset p = VideoRatePresetAt(v);
    s_.videoBitrateKbps = p.bitrateKbps;
    s_.videoMinRateKbps = p.minRateKbps;
    s_.videoMaxRateKbps = p.maxRateKbps;
    s_.videoBufferKbit = p.bufferKbit;
    s_.videoQMin = p.qMin;
    s_.videoQMax = p.qMax;
}

void ConverterControl::SetVideoFpsIndex(int v) {
    s_.videoFpsIndex = v;
    s_.videoFps = -1;  // a hand-typed rate belongs to the entry it was typed for
}

// Index 4 gives 128 kbps. Index 1 ("As Default") and any index outside 1..13 give -1.
void ConverterControl::SetAudioRateIndex(int v) {
    s_.audioRateIndex = v;
    s_.audioBitrateKbps = AudioBitratePresetAt(v);
}

// The position is kept outside s_ because ConversionSettings has no field for it; the engine only
// sees the rate. Index 6 gives 44100.
void ConverterControl::SetAudioSampleIndex(int v) {
    audioSampleIndex_ = v;
    s_.audioSampleRate = AudioSamplePresetAt(v);
}

// The range and size limit are reset before probing, so a range chosen for the previous file never
// carries over, even when the probe fails.
int ConverterControl::OpenMedia(const QString& path) {
    rangeStart_ = 0;
    rangeLength_ = 0;
    s_.sizeLimitMB = 0;
    openedPath_ = path;
    openProblem_.clear();
    IMediaEngine* engine = MediaEngine();
    if (!engine) {
        info_ = {};
        opened_.reset();
        // A non-empty openProblem_ is what makes OpenFailedForModule report true.
        openProblem_ = QString::fromStdString(MediaModuleProblem());
        return ErrorCode(ConverterError::SourceUnreadable);
    }
    return engine->Probe(path.toStdString(), info_, &opened_);
}

void ConverterControl::PrepareConversion() {
    // Paths, range and tags live outside s_, so they are added to the copy here.
    prepared_ = s_;
    prepared_.inputPath = inputFileName_.toStdString();
    prepared_.outputPath = outputFileName_.toStdString();
    prepared_.rangeStartSeconds = rangeStart_;
    prepared_.rangeLengthSeconds = rangeLength_;
    prepared_.tagTitle = tagTitle_.toStdString();
    prepared_.tagAuthor = tagAuthor_.toStdString();
    prepared_.tagComment = tagComment_.toStdString();
    havePrepared_ = true;
}

void ConverterControl::StartConversion() {
    if (RefusedWhileBusy()) return;
    // Without an earlier PrepareConversion, every write up to this call counts. Resetting the flag
    // makes the next start take fresh settings.
    if (!havePrepared_) PrepareConversion();
    havePrepared_ = false;
    std::unique_ptr<OpenedSource> opened;
    // The opened source is reused only when its path equals the job's input. It is dropped in
    // every case, so it serves at most one job.
    if (opened_ && openedPath_.toStdString() == prepared_.inputPath) opened = std::move(opened_);
    opened_.reset();
    // The opened source moves into the job; std::function needs a copyable callable.
    auto source = std::make_shared<std::unique_ptr<OpenedSource>>(std::move(opened));
    StartJob(prepared_.outputPath, QString::fromStdString(prepared_.inputPath),
             [job = prepared_, source](IMediaEngine& engine, const EngineCallbacks& callbacks,
                                       const std::atomic<bool>& stop) {
                 return engine.Convert(job, callbacks, stop, std::move(*source));
             });
}

StreamJoinCheck ConverterControl::CheckStreamJoin(const QStringList& sources) const {
    IMediaEngine* engine = MediaEngine();
    if (!engine) return {"the media module cannot be loaded: " + MediaModuleProblem(), false};
    std::vector<std::string> paths;
    for (const QString& source : sources) paths.push_back(source.toStdString());
    // Of the settings, only the output format position takes part in the check.
    return engine->CheckJoin(paths, s_.outputFormatIndex);
}

void ConverterControl::StartStreamJoin(const QStringList& sources) {
    if (RefusedWhileBusy()) return;
    // A join takes s_ as it is now and never uses prepared_ or the range. sources.value(0) is an
    // empty string for an empty list and is used only in error text.
    ConversionSettings job = s_;
    job.outputPath = outputFileName_.toStdString();
    job.tagTitle = tagTitle_.toStdString();
    job.tagAuthor = tagAuthor_.toStdString();
    job.tagComment = tagComment_.toStdString();
    std::vector<std::string> paths;
    for (const QString& source : sources) paths.push_back(source.toStdString());
    StartJob(job.outputPath, sources.value(0),
             [job, paths](IMediaEngine& engine, const EngineCallbacks& callbacks, const std::atomic<bool>& stop) {
                 return engine.Join(paths, job, callbacks, stop);
             });
}

bool ConverterControl::RefusedWhileBusy() {
    if (!running_) return false;
    // One job at a time; the running job keeps its own ConvertDone.
    QMetaObject::invokeMethod(
        this,
        [this] {
            emit ConvertError(ErrorCode(ConverterError::Busy), QStringLiteral("A conversion is already running."));
        },
        Qt::QueuedConnection);
    return true;
}

void ConverterControl::StartJob(const std::string& outputPath, const QString& sourceForError, Work work) {
    // Assigning a new thread to a std::thread that is still joinable calls std::terminate, so any
    // earlier worker is joined first.
    JoinWorker();
    running_ = true;
    // Each job gets a fresh flag, so a stop meant for an earlier job cannot end this one.
    stop_ = std::make_shared<std::atomic<bool>>(false);
    IMediaEngine* engine = MediaEngine();
    if (!engine) {
        // No thread starts here. The queued FinishJob still produces the single ConvertDone, and
        // its JoinWorker finds nothing to join.
        QMetaObject::invokeMethod(
            this,
            [this, message = QStringLiteral("Cannot open the source file: %1 (%2)")
                                 .arg(sourceForError, QString::fromStdString(MediaModuleProblem()))] {
                emit ConvertError(ErrorCode(ConverterError::SourceUnreadable), message);
                FinishJob(false);
            },
            Qt::QueuedConnection);
        return;
    }
    // The worker holds its own copy of the stop flag's shared_ptr, so the flag it reads stays
    // alive even after stop_ is replaced.
    worker_ = std::thread([this, engine, outputPath, stop = stop_, work = std::move(work)]() {
        EngineCallbacks callbacks;
        callbacks.progress = [this](int percent, double seconds, double fps) {
            QMetaObject::invokeMethod(
                this, [this, percent, seconds, fps] { emit ConvertProgress(percent, seconds, fps); },
                Qt::QueuedConnection);
        };
        callbacks.error = [this](int code, const std::string& text) {
            QMetaObject::invokeMethod(
                this, [this, code, message = QString::fromStdString(text)] { emit ConvertError(code, message); },
                Qt::QueuedConnection);
        };
        const EngineOutcome outcome = work(*engine, callbacks, *stop);
        std::error_code ec;
        // A stopped job published nothing: a file already at the output's name is not its own.
        const bool produced = (outcome == EngineOutcome::Completed || outcome == EngineOutcome::CutShort) &&
                              std::filesystem::exists(outputPath, ec);
        QMetaObject::invokeMethod(
            this, [this, produced] { FinishJob(produced); }, Qt::QueuedConnection);
    });
}

void ConverterControl::FinishJob(bool produced) {
    // The worker queues FinishJob as its last step, so this join waits only for that thread to
    // return.
    JoinWorker();
    running_ = false;
    // An empty OutputFileName is how an owner learns that the job left no output.
    if (!produced) outputFileName_.clear();
    emit ConvertDone();
}

void ConverterControl::StopConversion() {
    // Only sets the flag and does not wait. The job's ConvertDone follows through FinishJob.
    if (stop_) stop_->store(true);
}

void ConverterControl::ShutdownControl() {
    StopConversion();
    JoinWorker();
}

void ConverterControl::JoinWorker() {
    // The joinable check makes repeated calls harmless, such as the one from ShutdownControl
    // followed by the destructor.
    if (worker_.joinable()) worker_.join();
}

}  // namespace quorvex
