#pragma once
// Decoding track files into cache files of bare CD audio (44 100 Hz, 16-bit, stereo), ahead of
// the burn: while one track goes to the drive, the next ones are decoded on threads of their
// own, so that decoding (slower than any writer) is no longer a stage the burn waits through
// track after track.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrin {

namespace audio {
class cAudioSources;
class EncWAV;
}  // namespace audio

// Decodes path into cachePath; progress(percent) after each block; stops early (true, a cut
// cache file) when stopped() says so. False with reason ("file: what is wrong") on failure.
// warning: what the user should know of a file that was burned all the same ("" when nothing).
bool DecodeTrackToCache(audio::cAudioSources& sources, audio::EncWAV& encoder, const std::string& path,
                        const std::string& cachePath, const std::function<bool()>& stopped,
                        const std::function<void(std::int16_t percent)>& progress, std::string& reason,
                        std::string& warning);

// How many tracks to decode at once: the processors this process may run on (its affinity
// mask), less one for the writing, at least 1 and at most 3.
unsigned TrackDecodeThreads();

class TrackCachePipeline {
public:
    // tracks[i] is decoded into caches[i]; at most `threads` tracks ahead of the one awaited.
    TrackCachePipeline(std::vector<std::string> tracks, std::vector<std::string> caches,
                       const std::atomic<bool>& cancel, unsigned threads);
    // Stops the decoders and removes every cache file not handed out by Await.
    ~TrackCachePipeline();
    TrackCachePipeline(const TrackCachePipeline&) = delete;
    TrackCachePipeline& operator=(const TrackCachePipeline&) = delete;

    // Waits until track i (0-based, in order) is in its cache file, which is then the caller's.
    // On the calling thread meanwhile: progress(percent) after decoded blocks, and whileWaiting
    // every few milliseconds (the host's messages). False with reason when decoding failed.
    // warning: as DecodeTrackToCache gives it.
    bool Await(std::size_t i, const std::function<void(std::int16_t)>& progress,
               const std::function<void()>& whileWaiting, std::string& reason, std::string& warning);

private:
    enum class State { Waiting, Decoding, Done, Failed };
    struct Track {
        State state = State::Waiting;
        std::int16_t percent = 0;
        unsigned blocks = 0;  // decoded so far: progress is told per block, as decoding here would
        std::string reason;
        std::string warning;
    };
    void Work();

    const std::vector<std::string> tracks_;
    const std::vector<std::string> caches_;
    const std::atomic<bool>& cancel_;
    const unsigned ahead_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Track> state_;
    std::size_t next_ = 0;     // the next track a decoder takes
    std::size_t awaited_ = 0;  // tracks before this one belong to the caller
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tavrin
