/*
 * Decodes sound files into WAV cache files, and runs that decoding ahead of the burn on a few
 * worker threads. DecodeTrackToCache handles one file: it refuses unusable paths, opens a source
 * that fits the file, converts it with cPCM and writes blocks through EncWAV, turning each failure
 * into a reason string. TrackCachePipeline hands tracks to workers in order, at most ahead_ tracks
 * from the one the burn awaits. Await reports that track's progress and returns its result. The
 * destructor removes cache files of tracks that were begun but never awaited.
 */
#include "burner/writer/TrackDecoding.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "burner/audio/DecWAV.h"
#include "burner/audio/EncWAV.h"
#include "burner/audio/FfmpegLibraries.h"
#include "burner/audio/SourceSelection.h"
#include "burner/audio/cPCM.h"

namespace tavrin {

namespace {
std::int16_t CachePercent(const audio::cSoundInf& info) {
    // A zero duration gives 0 instead of dividing by zero. Example: position 30 of 120 gives 25.
    // The result is capped at 100.
    if (info.Duration() == 0) return 0;
    const double percent = std::nearbyint(double(info.Position()) * 100 / info.Duration());
    return static_cast<std::int16_t>(std::min(percent, 100.0));
}

// Always returns false, so callers can write return Refused(...).
bool Refused(std::string& reason, const std::string& path, const std::string& why) {
    reason = path + ": " + why;
    return false;
}
}  // namespace

bool DecodeTrackToCache(audio::cAudioSources& sources, audio::EncWAV& encoder, const std::string& path,
                        const std::string& cachePath, const std::function<bool()>& stopped,
                        const std::function<void(std::int16_t)>& progress, std::string& reason, std::string& warning) {
    warning.clear();
    // A CD track named by drive letter ("D:/Track01.cda") is not a file on disk.
    if (const std::string problem = audio::TrackFileProblem(path); !problem.empty())
        return Refused(reason, path, problem);
    // FFmpeg is loaded only when a track needs it; when it cannot be, the refusal says so.
    const audio::FfmpegMissMark ffmpeg;
    audio::cSoundSTRM* source = sources.ForFile(path);
    if (!source || source->OpenSource(path) != 0)
        return Refused(reason, path, ffmpeg.Explain("not a sound file this burner can open"));
    // From here on, every return closes the source, refusals included.
    struct CloseSource {
        audio::cSoundSTRM* source;
        ~CloseSource() { source->CloseSource(); }
    } closeSource{source};
    // A repaired data size only warns; the track is still decoded.
    if (const auto* wav = dynamic_cast<const audio::DecWAV*>(source); wav && wav->DataSizeRepaired())
        warning = path +
                  ": its data size is 0 or larger than the file (an unfinished recording?); "
                  "the sound the file holds is burned";

    encoder.SetFormatX(44100, 2, 16);
    encoder.WriteWAVHeader(false);
    audio::cPCM converter;
    if (!converter.InitConversion(*source, nullptr, true))
        return Refused(reason, path, ffmpeg.Explain("its encoding cannot be decoded"));
    // Init sets blockBytes, the size of each block read from the converter. A size of zero is
    // refused like a failed Init.
    std::uint32_t blockBytes = 0;
    if (encoder.Init(cachePath, converter.OutputSamplerate(), converter.OutputChannels(),
                     converter.OutputBitsPerSample(), blockBytes) != 0 ||
        blockBytes == 0) {
        // The guard closes only the source, so the converter is closed by hand.
        converter.CloseConverter();
        const int error = encoder.LastErrno();
        return Refused(reason, cachePath,
                       ffmpeg.Explain(error != 0 ? std::string("the cache file cannot be made: ") + std::strerror(error)
                                                 : std::string("the cache file cannot be made")));
    }
    std::vector<std::uint8_t> block(blockBytes);
    // A cache file that could not be written completely would burn a cut-off track as if all
    // were well, so every encoder failure fails the track.
    bool written = true;
    bool decodeFailed = false;
    for (;;) {
        // A stop ends the loop without marking a failure.
        if (stopped()) break;
        std::uint32_t got = 0;
        if (!converter.GetSamples(block.data(), blockBytes, got)) {
            written = false;
            decodeFailed = true;
            break;
        }
        // At the end of the stream the last block may be partial or empty, and only bytes actually
        // received are encoded.
        if (converter.EndOfStream()) {
            if (got > 0 && encoder.Encode(block.data(), got) != 0) written = false;
            break;
        }
        if (encoder.Encode(block.data(), got) != 0) {
            written = false;
            break;
        }
        progress(CachePercent(source->Info()));
    }
    converter.CloseConverter();
    // DeInit runs after failures too, and its own failure counts as well.
    if (encoder.DeInit() != 0) written = false;
    // Decoding failures name the source file; write failures below name the cache file.
    if (decodeFailed) return Refused(reason, path, "decoding failed");
    if (!written) {
        // The system's own reason: a full disk, a file size limit, a read-only folder, …
        const int error = encoder.LastErrno();
        return Refused(
            reason, cachePath,
            std::string("the cache file could not be written whole") +
                (error != 0 ? std::string(": ") + std::strerror(error) : std::string(" (is the disk full?)")));
    }
    return true;
}

unsigned TrackDecodeThreads() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int processors = 1;
    // If the affinity cannot be read, one processor is assumed.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
    // One processor is left for the burn. Example: 8 processors give 3 threads, 2 give 1, and 1
    // gives max(0, 1) = 1.
    return static_cast<unsigned>(std::clamp(processors - 1, 1, 3));
}

TrackCachePipeline::TrackCachePipeline(std::vector<std::string> tracks, std::vector<std::string> caches,
                                       const std::atomic<bool>& cancel, unsigned threads)
    : tracks_(std::move(tracks)),
      caches_(std::move(caches)),
      cancel_(cancel),
      ahead_(std::max(threads, 1u)),
      state_(tracks_.size()) {
    // No more threads are started than there are tracks.
    for (unsigned i = 0; i < std::min<std::size_t>(ahead_, tracks_.size()); ++i)
        threads_.emplace_back([this] { Work(); });
}

TrackCachePipeline::~TrackCachePipeline() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, because workers and the stopped() callbacks read it there.
        stop_ = true;
    }
    changed_.notify_all();
    // A worker that is decoding sees stop_ through stopped() and returns before the join
    // completes.
    for (std::thread& t : threads_) t.join();
    // Tracks decoded (or begun) for a burn that ended before their turn.
    for (std::size_t i = awaited_; i < caches_.size(); ++i) {
        if (state_[i].state == State::Waiting) continue;
        std::error_code ignored;
        std::filesystem::remove(caches_[i], ignored);
    }
}

void TrackCachePipeline::Work() {
    // Sources and the cache writer are one per thread: a source is busy with its file.
    audio::cAudioSources sources;
    audio::EncWAV encoder;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Example: with awaited_ = 2 and ahead_ = 3, tracks 2 to 4 may be decoded and track 5
        // waits.
        changed_.wait(lock, [this] { return stop_ || (next_ < tracks_.size() && next_ < awaited_ + ahead_); });
        if (stop_) return;
        // next_ is advanced under the lock, so each track goes to exactly one worker.
        const std::size_t i = next_++;
        state_[i].state = State::Decoding;
        lock.unlock();
        std::string reason, warning;
        const bool ok = DecodeTrackToCache(
            sources, encoder, tracks_[i], caches_[i],
            [this] {
                // A burn that ends early (a failure, a cancel) does not wait for whole tracks.
                std::lock_guard stopLock(mutex_);
                return stop_ || cancel_;
            },
            [&](std::int16_t percent) {
                std::lock_guard progressLock(mutex_);
                state_[i].percent = percent;
                // Blocks are counted so that Await notices a new step even when the percentage has
                // not changed.
                ++state_[i].blocks;
            },
            reason, warning);
        lock.lock();
        state_[i].state = ok ? State::Done : State::Failed;
        state_[i].reason = reason;
        state_[i].warning = warning;
        // Wakes Await and any worker waiting for a free slot.
        changed_.notify_all();
    }
}

bool TrackCachePipeline::Await(std::size_t i, const std::function<void(std::int16_t)>& progress,
                               const std::function<void()>& whileWaiting, std::string& reason, std::string& warning) {
    std::unique_lock lock(mutex_);
    // Tells the workers which track the burn needs, which moves their window forward.
    awaited_ = i;
    changed_.notify_all();
    unsigned shown = 0;
    for (;;) {
        // A copy is taken so that the callbacks below can run without the lock.
        const Track track = state_[i];
        const bool finished = track.state == State::Done || track.state == State::Failed;
        // Blocks decoded while nobody waited for this track are told as one step.
        if (track.blocks > shown) {
            shown = track.blocks;
            lock.unlock();
            progress(track.percent);
            lock.lock();
        }
        if (finished) {
            // Moving past i frees a slot for the workers and keeps the destructor from removing
            // this track's cache file.
            awaited_ = i + 1;
            changed_.notify_all();
            reason = track.reason;
            warning = track.warning;
            return track.state == State::Done;
        }
        lock.unlock();
        whileWaiting();
        lock.lock();
        // Waking at least every 10 ms lets whileWaiting run regularly even when no worker
        // notifies.
        changed_.wait_for(lock, std::chrono::milliseconds(10));
    }
}

}  // namespace tavrin
