#include "burner/audio/DecOGG.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "burner/audio/FullScaleWord.h"

namespace tavrin::audio {

struct DecOGG::State {
    OggVorbis_File file{};
};

DecOGG::DecOGG(const std::string& library) {
    if (!vorbisfile_.LoadDLL(library)) return;
    vorbisfile_.IsCDECL(true);
    try {
        api_ = std::make_unique<VorbisFileApi>(VorbisFileApi::BindFrom(vorbisfile_));
    } catch (const cDLLError&) {
        api_.reset();
    }
}

DecOGG::~DecOGG() {
    CloseSource();
    api_.reset();
    vorbisfile_.UnloadDLL();
}

int32_t DecOGG::OpenSource(const std::string& source) {
    if (!api_) return 4;
    CloseSource();
    tags_.Clear();
    if (::access(source.c_str(), R_OK) != 0) return 1;
    FILE* handle = std::fopen(source.c_str(), "rb");
    if (!handle) return 1;
    auto state = std::make_unique<State>();
    if (api_->ov_open(handle, &state->file, nullptr, 0) < 0) {
        std::fclose(handle);  // the library keeps the file only when it accepted it
        return 1;
    }
    const vorbis_info* info = api_->ov_info(&state->file, -1);
    if (!info || info->rate < 1 || info->channels < 1 || info->channels > 2) {
        api_->ov_clear(&state->file);
        return 1;
    }
    const ogg_int64_t total = api_->ov_pcm_total(&state->file, -1);
    duration_ = RoundedMilliseconds(total > 0 ? static_cast<double>(total) : 0.0, static_cast<double>(info->rate));
    position_ = 0;
    framesRead_ = 0;
    section_ = 0;
    ended_ = false;
    bitrate_ = info->bitrate_nominal > 0 ? static_cast<uint32_t>(info->bitrate_nominal) : 0;
    for (const char* name : {"artist", "album", "title", "genre", "tracknumber", "description"}) {
        vorbis_comment* comment = api_->ov_comment(&state->file, -1);
        const char* value = comment ? api_->vorbis_comment_query(comment, name, 0) : nullptr;
        if (value && *value) tags_.Add(name, value);
    }
    format_ = MakePcmFormat(static_cast<uint32_t>(info->rate), static_cast<uint16_t>(info->channels), 16);
    segmentFrames_ = std::clamp<int64_t>(total / 8, int64_t{info->rate} * kShortestSegmentSeconds,
                                         int64_t{info->rate} * kLongestSegmentSeconds);
    // Below three stretches the helper would have little to do.
    twoThreads_ = api_->ov_seekable(&state->file) && api_->ov_streams(&state->file) == 1 && total > 3 * segmentFrames_;
    path_ = source;
    state_ = std::move(state);
    StartWorker();
    return 0;
}

int32_t DecOGG::CloseSource() {
    worker_.reset();
    if (state_) api_->ov_clear(&state_->file);  // also closes the file
    state_.reset();
    return 0;
}

void DecOGG::StartWorker() {
    worker_.reset();
    firstFrame_ = api_->ov_pcm_tell(&state_->file);
    readerFrame_ = firstFrame_;
    segment_ = 0;
    offsetInStretch_ = 0;
    jumpPending_ = false;
    drained_ = false;
    if (!twoThreads_ || firstFrame_ < 0) return;
    worker_ = std::make_unique<OggSegmentWorker>(*api_, path_, format_.nChannels, firstFrame_, segmentFrames_);
    if (!worker_->Start()) worker_.reset();  // this thread decodes everything then
}

void DecOGG::Delivered(uint32_t frames) {
    // Counting frames keeps the position exact where adding rounded milliseconds per call drifts.
    framesRead_ += frames;
    position_ = RoundedMilliseconds(static_cast<double>(framesRead_), format_.nSamplesPerSec);
}

int32_t DecOGG::ReadFromWorker(uint8_t* out, uint32_t cBytes, uint32_t& cBytesRead) {
    const uint32_t frameBytes = 2u * format_.nChannels;
    const OggSegmentWorker::Segment& stretch = worker_->Wait(segment_);
    const size_t count = std::min<size_t>(cBytes / frameBytes * frameBytes, stretch.words.size() - offsetInStretch_);
    std::memcpy(out, stretch.words.data() + offsetInStretch_, count);
    offsetInStretch_ += count;
    cBytesRead = static_cast<uint32_t>(count);
    Delivered(static_cast<uint32_t>(count / frameBytes));
    if (offsetInStretch_ == stretch.words.size()) {
        drained_ = stretch.last;
        worker_->Release(segment_);
        ++segment_;
        offsetInStretch_ = 0;
        jumpPending_ = true;
    }
    if (count == 0 && drained_) {
        ended_ = true;
        return kReadEnd;
    }
    return 0;
}

int32_t DecOGG::Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) {
    cBytesRead = 0;
    if (!state_) return 1;
    if (ended_ || drained_) {
        ended_ = true;
        return kReadEnd;
    }
    const uint32_t channels = format_.nChannels;
    int64_t frames = std::min<uint32_t>(cBytes / (2 * channels), INT_MAX);
    if (frames == 0) return 0;
    if (worker_) {
        if (segment_ % 2 == 1) return ReadFromWorker(static_cast<uint8_t*>(pBuffer), cBytes, cBytesRead);
        // An even stretch after the helper's one: this thread's file state jumps over it.
        if (jumpPending_) {
            jumpPending_ = false;
            readerFrame_ = firstFrame_ + segment_ * segmentFrames_;
            if (api_->ov_pcm_seek(&state_->file, readerFrame_) != 0) {
                ended_ = true;
                return kReadEnd;
            }
        }
        // Counted, not asked of the library: see OggSegmentWorker::Decode.
        const int64_t left = firstFrame_ + (segment_ + 1) * segmentFrames_ - readerFrame_;
        if (left <= 0) {
            ++segment_;
            return ReadFromWorker(static_cast<uint8_t*>(pBuffer), cBytes, cBytesRead);
        }
        frames = std::min(frames, left);
    }
    // The library hands out its float samples and the 16-bit little-endian words are made here:
    // its own 16-bit output converts one sample at a time through a rounding call and costs a
    // fifth of the decoding time; the words are the same (see FullScaleWord).
    float** planes = nullptr;
    int section = 0;
    const long got = api_->ov_read_float(&state_->file, &planes, static_cast<int>(frames), &section);
    if (got == 0) {
        ended_ = true;
        return kReadEnd;
    }
    if (got < 0) return 0;  // a gap in the stream: nothing this time, decoding goes on
    if (section != section_) {
        // A chained file may change its shape from one link to the next; samples of another rate
        // or channel count would be burned as noise, so the track ends where its shape changes.
        section_ = section;
        const vorbis_info* info = api_->ov_info(&state_->file, -1);
        if (!info || info->channels != format_.nChannels || info->rate != static_cast<long>(format_.nSamplesPerSec)) {
            ended_ = true;
            return kReadEnd;
        }
    }
    readerFrame_ += got;
    InterleaveFullScaleWords(planes, channels, static_cast<size_t>(got), static_cast<uint8_t*>(pBuffer));
    cBytesRead = static_cast<uint32_t>(got) * 2 * channels;
    Delivered(static_cast<uint32_t>(got));
    return 0;
}

int32_t DecOGG::SeekTo(int32_t value, int32_t mode) {
    if (!state_) return 1;
    double target = 0;
    if (mode == kSeekPercent) {
        if (value < 0 || value > 100) return 3;
        target = value * (duration_ / 1000.0 / 100.0);
    } else if (mode == kSeekSeconds) {
        if (value < 0 || value > duration_ / 1000.0) return 3;
        target = value;
    }
    position_ = static_cast<uint32_t>(std::lround(target * 1000));
    framesRead_ = static_cast<uint64_t>(std::llround(target * format_.nSamplesPerSec));
    worker_.reset();  // its stretches were counted from the old position
    api_->ov_time_seek(&state_->file, target);
    ended_ = false;
    StartWorker();
    return 0;
}

}  // namespace tavrin::audio
