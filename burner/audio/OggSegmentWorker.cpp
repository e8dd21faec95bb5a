#include "burner/audio/OggSegmentWorker.h"

#include <algorithm>
#include <cstdio>

#include "burner/audio/FullScaleWord.h"

namespace tavrin::audio {

OggSegmentWorker::OggSegmentWorker(const VorbisFileApi& api, std::string path, uint32_t channels, int64_t first,
                                   int64_t segmentFrames)
    : api_(api), path_(std::move(path)), channels_(channels), first_(first), segmentFrames_(segmentFrames) {}

OggSegmentWorker::~OggSegmentWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (open_) api_.ov_clear(&file_);  // also closes the file
}

bool OggSegmentWorker::Start() {
    FILE* handle = std::fopen(path_.c_str(), "rb");
    if (!handle) return false;
    if (api_.ov_open(handle, &file_, nullptr, 0) < 0) {
        std::fclose(handle);
        return false;
    }
    open_ = true;
    const vorbis_info* info = api_.ov_info(&file_, -1);
    if (!info || static_cast<uint32_t>(info->channels) != channels_) return false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

const OggSegmentWorker::Segment& OggSegmentWorker::Wait(int64_t index) {
    Slot& slot = SlotFor(index);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return slot.state == SlotState::Ready && slot.index == index; });
    return slot.segment;
}

void OggSegmentWorker::Release(int64_t index) {
    {
        std::lock_guard lock(mutex_);
        Slot& slot = SlotFor(index);
        if (slot.index != index || slot.state != SlotState::Ready) return;
        slot.state = SlotState::Free;
    }
    changed_.notify_all();
}

void OggSegmentWorker::Run() {
    for (int64_t index = 1;; index += 2) {
        Slot& slot = SlotFor(index);
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || slot.state == SlotState::Free; });
            if (stopping_) return;
            slot.state = SlotState::Decoding;
            slot.index = index;
        }
        // The slot belongs to this thread until it is marked ready.
        Decode(index, slot.segment);
        const bool last = slot.segment.last;
        {
            std::lock_guard lock(mutex_);
            slot.state = SlotState::Ready;
        }
        changed_.notify_all();
        if (last) return;
    }
}

void OggSegmentWorker::Decode(int64_t index, Segment& segment) {
    const size_t frameBytes = 2 * channels_;
    const int64_t end = first_ + (index + 1) * segmentFrames_;
    segment.words.resize(static_cast<size_t>(segmentFrames_) * frameBytes);
    size_t frames = 0;
    bool ended = true;
    if (api_.ov_pcm_seek(&file_, first_ + index * segmentFrames_) == 0) {
        // The stretch ends after its count of samples from where the seek landed. The library's
        // own position cannot tell: in a stream that starts later than 0 (its first page's granule
        // position beyond the samples it holds) it jumps from the seek's count to the granule
        // positions' once a page is decoded, and every stretch would lose that start. A run of
        // errors ends the stream here, as it ends the reader's own decoding.
        int errors = 0;
        while (errors < 64) {
            const int64_t at = first_ + index * segmentFrames_ + static_cast<int64_t>(frames);
            if (at >= end) {
                ended = false;
                break;
            }
            float** planes = nullptr;
            int section = 0;
            const long got =
                api_.ov_read_float(&file_, &planes, static_cast<int>(std::min<int64_t>(end - at, 1 << 16)), &section);
            if (got == 0) break;
            if (got < 0) {
                ++errors;
                continue;
            }
            errors = 0;
            if ((frames + static_cast<size_t>(got)) * frameBytes > segment.words.size())
                segment.words.resize((frames + static_cast<size_t>(got)) * frameBytes);
            InterleaveFullScaleWords(planes, channels_, static_cast<size_t>(got),
                                     segment.words.data() + frames * frameBytes);
            frames += static_cast<size_t>(got);
        }
    }
    segment.words.resize(frames * frameBytes);
    segment.last = ended;
}

}  // namespace tavrin::audio
