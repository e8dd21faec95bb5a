/*
 * Reads sound files through libsndfile, loaded and bound at run time, and always hands out
 * interleaved 16-bit samples. The constructor binds four entry points into Api. OpenSource fills
 * the format and the total frame count. Read pulls whole frames through sf_read_short. SeekTo,
 * Position and EndOfStream work in frames: they ask the library for its current frame and fall
 * back to counting the frames read when it cannot seek.
 */
#include "burner/audio/DecSND.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavrin::audio {

// Each pointer has the exact type of the libsndfile function it is bound to, so calls through it
// are checked against sndfile.h.
struct DecSND::Api {
    decltype(&::sf_open) sf_open;
    decltype(&::sf_seek) sf_seek;
    decltype(&::sf_read_short) sf_read_short;
    decltype(&::sf_close) sf_close;
};

namespace {
SNDFILE* AsSndFile(void* file) { return static_cast<SNDFILE*>(file); }
}  // namespace

// If the library does not load, or any of the four names fails to bind, api_ stays empty and every
// operation returns 3.
DecSND::DecSND(const std::string& library) {
    if (!sndfile_.LoadDLL(library)) return;
    sndfile_.IsCDECL(true);
    try {
        api_ = std::make_unique<Api>(Api{sndfile_.Bind<decltype(Api::sf_open)>("sf_open"),
                                         sndfile_.Bind<decltype(Api::sf_seek)>("sf_seek"),
                                         sndfile_.Bind<decltype(Api::sf_read_short)>("sf_read_short"),
                                         sndfile_.Bind<decltype(Api::sf_close)>("sf_close")});
    } catch (const cDLLError&) {
        api_.reset();
    }
}

// The file is closed before the library is unloaded, since sf_close lives in it.
DecSND::~DecSND() {
    if (api_) CloseSource();
    api_.reset();
    sndfile_.UnloadDLL();
}

int32_t DecSND::OpenSource(const std::string& source) {
    if (!api_) return 3;
    if (file_) CloseSource();
    SF_INFO info{};
    SNDFILE* file = api_->sf_open(source.c_str(), SFM_READ, &info);
    if (!file) return 1;
    // The channel count must fit the 16-bit channel field of the format block.
    if (info.channels < 1 || info.channels > 0xFFFF || info.samplerate < 1) {
        api_->sf_close(file);
        return 1;
    }
    file_ = file;
    // Headerless VOX cannot seek; its length is known from the file size all the same.
    const sf_count_t end = api_->sf_seek(file, 0, SEEK_END);
    // Example: a seekable file ends at frame 441000, which becomes the total, and reading is put
    // back at frame 0; when the seek fails, the header's frame count is used instead.
    totalFrames_ = end >= 0 ? end : std::max<sf_count_t>(0, info.frames);
    if (end >= 0) api_->sf_seek(file, 0, SEEK_SET);
    framesRead_ = 0;
    format_ = MakePcmFormat(static_cast<uint32_t>(info.samplerate), static_cast<uint16_t>(info.channels), 16);
    return 0;
}

int32_t DecSND::CloseSource() {
    if (!api_) return 3;
    if (!file_) return 1;
    api_->sf_close(AsSndFile(file_));
    file_ = nullptr;
    totalFrames_ = 0;
    format_ = {};
    return 0;
}

int32_t DecSND::Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) {
    cBytesRead = 0;
    if (!api_) return 3;
    if (!file_) return 1;
    // libsndfile reads whole frames only; a count that splits a frame would read nothing.
    const uint32_t asked = cBytes - cBytes % format_.nBlockAlign;
    const sf_count_t samples = api_->sf_read_short(AsSndFile(file_), static_cast<short*>(pBuffer), asked / 2);
    cBytesRead = static_cast<uint32_t>(std::max<sf_count_t>(samples, 0) * 2);
    framesRead_ += std::max<sf_count_t>(samples, 0) / format_.nChannels;
    return cBytesRead < asked ? kReadEnd : 0;
}

int32_t DecSND::SeekTo(int32_t value, int32_t mode) {
    if (!api_) return 3;
    if (!file_) return 1;
    if (value < 0) return 4;
    sf_count_t frame = 0;
    if (mode == kSeekPercent) {
        if (value >= 100) return 4;
        // Example: 50 % of 441000 frames is frame 220500; a mode other than these two leaves frame
        // 0, the start.
        frame = std::llround(value * static_cast<double>(totalFrames_) / 100.0);
    } else if (mode == kSeekSeconds) {
        if (value > Duration() / 1000.0) return 4;
        frame = static_cast<sf_count_t>(value) * format_.nSamplesPerSec;
    }
    const sf_count_t landed = api_->sf_seek(AsSndFile(file_), std::min<sf_count_t>(frame, totalFrames_), SEEK_SET);
    // A failed seek leaves the count of frames read as it was.
    if (landed >= 0) framesRead_ = landed;
    return 0;
}

int64_t DecSND::CurrentFrame() const {
    if (!api_ || !file_) return 0;
    const sf_count_t at = api_->sf_seek(AsSndFile(file_), 0, SEEK_CUR);
    return at >= 0 ? at : framesRead_;  // files that cannot seek: count what was read
}

bool DecSND::EndOfStream() const { return file_ && CurrentFrame() >= totalFrames_; }

uint32_t DecSND::Position() const {
    return RoundedMilliseconds(static_cast<double>(CurrentFrame()), format_.nSamplesPerSec);
}

uint32_t DecSND::Duration() const {
    return RoundedMilliseconds(static_cast<double>(totalFrames_), format_.nSamplesPerSec);
}

}  // namespace tavrin::audio
