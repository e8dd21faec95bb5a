#pragma once
// Decodes every other stretch of a one-link Ogg Vorbis file ahead of its reader, on a thread and
// with a file state of its own. The reader decodes stretches 0, 2, 4 … itself and takes 1, 3, 5 …
// from here, so two processor cores share the decoding of one track. libvorbisfile's seeking is
// sample-exact, so the joined stretches are the same words a single pass gives.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "burner/audio/PcmBytes.h"
#include "burner/audio/VorbisFileApi.h"

namespace tavrin::audio {

class OggSegmentWorker {
public:
    struct Segment {
        PcmBytes words;     // interleaved 16-bit little-endian words
        bool last = false;  // the stream ended inside this stretch (or could not be decoded further)
    };

    // Stretch k starts at frame `first` + k × `segmentFrames`. Start() opens the file again and
    // starts the thread; false when that fails (the reader then decodes everything itself).
    OggSegmentWorker(const VorbisFileApi& api, std::string path, uint32_t channels, int64_t first,
                     int64_t segmentFrames);
    ~OggSegmentWorker();
    OggSegmentWorker(const OggSegmentWorker&) = delete;
    OggSegmentWorker& operator=(const OggSegmentWorker&) = delete;

    bool Start();
    // The odd stretch `index`, decoded; waits for it. Valid until Release(index).
    const Segment& Wait(int64_t index);
    void Release(int64_t index);

private:
    enum class SlotState { Free, Decoding, Ready };
    struct Slot {
        SlotState state = SlotState::Free;
        int64_t index = -1;
        Segment segment;
    };
    static constexpr int kSlots = 2;  // one being read, one being decoded

    Slot& SlotFor(int64_t index) { return slots_[(index / 2) % kSlots]; }
    void Run();
    void Decode(int64_t index, Segment& segment);

    const VorbisFileApi& api_;
    const std::string path_;
    const uint32_t channels_;
    const int64_t first_;
    const int64_t segmentFrames_;
    OggVorbis_File file_{};
    bool open_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    Slot slots_[kSlots];
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tavrin::audio
