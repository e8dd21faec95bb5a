/*
 * Converts interleaved 8-, 16- or 32-bit PCM from one rate and channel count to another. Open
 * chooses between a pass-through that needs no FFmpeg and a swresample context. Convert carries a
 * split frame across calls and feeds whole frames in slices. Finish pads the output to the length
 * the input's frame count implies at the target rate. Counters of frames in and out link Convert
 * to Finish, and Close resets them for the next stream.
 */
#include "burner/audio/PcmResampler.h"

#include <algorithm>
#include <cstring>

namespace tavrin::audio {
namespace {

// 4096 frames per swresample call; for 16-bit stereo that is 16 KiB of input.
constexpr size_t kSliceFrames = 4096;

AVSampleFormat SampleFormatOf(const WAVEFORMATEX& f) {
    if (f.wFormatTag != kWaveFormatPcm || f.nChannels == 0 || !SampleRateSupported(f.nSamplesPerSec))
        return AV_SAMPLE_FMT_NONE;
    // The block alignment must be exactly the sample bytes times the channels, for example 2 × 2 =
    // 4 for 16-bit stereo; padded frames are refused.
    if (f.nBlockAlign != f.wBitsPerSample / 8 * f.nChannels) return AV_SAMPLE_FMT_NONE;
    switch (f.wBitsPerSample) {
        case 8:
            return AV_SAMPLE_FMT_U8;
        case 16:
            return AV_SAMPLE_FMT_S16;
        case 32:
            return AV_SAMPLE_FMT_S32;
        default:
            return AV_SAMPLE_FMT_NONE;
    }
}

}  // namespace

bool PcmResampler::Open(const WAVEFORMATEX& source, const WAVEFORMATEX& target) {
    // Close first, so that neither a context nor counts from the previous stream survive a new
    // Open.
    Close();
    const AVSampleFormat inFormat = SampleFormatOf(source);
    const AVSampleFormat outFormat = SampleFormatOf(target);
    if (inFormat == AV_SAMPLE_FMT_NONE || outFormat == AV_SAMPLE_FMT_NONE) return false;
    source_ = source;
    target_ = target;
    passThrough_ =
        inFormat == outFormat && source.nChannels == target.nChannels && source.nSamplesPerSec == target.nSamplesPerSec;
    if (passThrough_) return true;

    // CD audio in needs no FFmpeg: its libraries load only for a real conversion, and without
    // them the conversion cannot be set up.
    av_ = Ffmpeg();
    if (!av_) return false;
    AVChannelLayout inLayout, outLayout;
    av_->av_channel_layout_default(&inLayout, source.nChannels);
    av_->av_channel_layout_default(&outLayout, target.nChannels);
    SwrContext* raw = nullptr;
    int rc = av_->swr_alloc_set_opts2(&raw, &outLayout, outFormat, static_cast<int>(target.nSamplesPerSec), &inLayout,
                                      inFormat, static_cast<int>(source.nSamplesPerSec), 0, nullptr);
    // Mono to stereo: a matrix of one coefficient per output row (stride 1) puts the mono channel
    // at full level on left and right, instead of swresample's default mix.
    if (rc >= 0 && source.nChannels == 1 && target.nChannels == 2) {
        const double matrix[2] = {1.0, 1.0};
        rc = av_->swr_set_matrix(raw, matrix, 1);
    }
    if (rc >= 0) rc = av_->swr_init(raw);
    av_->av_channel_layout_uninit(&inLayout);
    av_->av_channel_layout_uninit(&outLayout);
    if (rc < 0) {
        av_->swr_free(&raw);
        return false;
    }
    swr_.reset(raw);
    return true;
}

size_t PcmResampler::MaxOutputFor(size_t inputBytes) const {
    const uint64_t inFrames = inputBytes / source_.nBlockAlign + 1;
    // One extra frame covers a partial frame, and 1024 frames are added as a margin. For example,
    // 4096 bytes of 16-bit stereo from 44100 to 48000 Hz gives 1025 × 48000 / 44100 = 1115 frames,
    // plus 1024, which is 2139 frames or 8556 bytes.
    const uint64_t outFrames = inFrames * target_.nSamplesPerSec / source_.nSamplesPerSec + 1024;
    return static_cast<size_t>(outFrames * target_.nBlockAlign);
}

size_t PcmResampler::InputBytesFor(size_t outputBytes) const {
    // Copies: the format blocks are packed, and their fields cannot be bound to references.
    const uint64_t targetFrameBytes = target_.nBlockAlign, targetRate = target_.nSamplesPerSec;
    const uint64_t sourceFrameBytes = source_.nBlockAlign, sourceRate = source_.nSamplesPerSec;
    const uint64_t outFrames = outputBytes / (targetFrameBytes == 0 ? 1 : targetFrameBytes);
    // For example, 8192 bytes out at 48000 Hz is 2048 frames, and 2048 × 44100 / 48000 = 1881
    // frames or 7524 bytes in. The result is never less than one frame, and a zero size or rate
    // does not divide.
    const uint64_t inFrames = outFrames * sourceRate / (targetRate == 0 ? 1 : targetRate);
    return static_cast<size_t>((inFrames == 0 ? 1 : inFrames) * sourceFrameBytes);
}

bool PcmResampler::Convert(const uint8_t* input, size_t bytes, PcmBytes& out, std::span<const uint8_t>& output) {
    const size_t frameBytes = source_.nBlockAlign;
    out.clear();
    // CD audio in: the bytes go out as they came, without a copy.
    if (passThrough_ && partial_.empty() && bytes % frameBytes == 0) {
        inFrames_ += bytes / frameBytes;
        outFrames_ += bytes / frameBytes;
        output = std::span<const uint8_t>(input, bytes);
        return true;
    }
    // Join a frame left over from the last call with the start of this one.
    size_t skip = 0;
    std::vector<uint8_t> joined;
    if (!partial_.empty()) {
        // For example, with 4-byte frames and 3 bytes left over, 1 byte is taken to complete the
        // frame.
        skip = std::min(bytes, frameBytes - partial_.size());
        partial_.insert(partial_.end(), input, input + skip);
        if (partial_.size() < frameBytes) {
            output = {};
            return true;
        }
        joined.swap(partial_);
    }
    const uint8_t* rest = input + skip;
    const size_t restFrames = (bytes - skip) / frameBytes;
    // A trailing incomplete frame is kept for the next call. For example, 10 bytes of 4-byte
    // frames convert 2 frames and keep 2 bytes.
    partial_.assign(rest + restFrames * frameBytes, input + bytes);

    auto convert = [&](const uint8_t* data, size_t frames) -> bool {
        if (frames == 0) return true;
        inFrames_ += frames;
        // Identical shapes whose bytes did not arrive in whole frames are copied through out.
        if (passThrough_) {
            out.insert(out.end(), data, data + frames * frameBytes);
            outFrames_ += frames;
            return true;
        }
        // Slices small enough that swresample's working buffers stay in the processor's cache:
        // one call over a whole 8 MiB block runs at a fraction of the speed.
        for (size_t at = 0; at < frames; at += kSliceFrames) {
            const size_t count = std::min(kSliceFrames, frames - at);
            const uint8_t* slice = data + at * frameBytes;
            const int room = av_->swr_get_out_samples(swr_.get(), static_cast<int>(count));
            if (room < 0) return false;
            const size_t old = out.size();
            out.resize(old + static_cast<size_t>(room) * target_.nBlockAlign);
            uint8_t* dst = out.data() + old;
            const int done = av_->swr_convert(swr_.get(), &dst, room, &slice, static_cast<int>(count));
            // Cut back to what swresample wrote; on an error the output returns to its old size.
            out.resize(old + static_cast<size_t>(std::max(done, 0)) * target_.nBlockAlign);
            if (done < 0) return false;
            outFrames_ += static_cast<uint64_t>(done);
        }
        return true;
    };
    // The completed leftover frame goes first to keep the order. The rest is still converted when
    // that frame fails, and the failure is reported.
    const bool first = convert(joined.data(), joined.empty() ? 0 : 1);
    const bool ok = convert(rest, restFrames) && first;
    output = std::span<const uint8_t>(out.data(), out.size());
    return ok;
}

void PcmResampler::Finish(PcmBytes& out) {
    // Rounded to nearest. For example, 44100 frames at 44100 Hz to 48000 Hz gives (44100 × 48000 +
    // 22050) / 44100 = 48000 frames. The max keeps a zero rate from dividing.
    const uint64_t expected = (inFrames_ * target_.nSamplesPerSec + source_.nSamplesPerSec / 2) /
                              std::max<uint32_t>(1, source_.nSamplesPerSec);
    if (swr_ && outFrames_ < expected) {
        const int room = av_->swr_get_out_samples(swr_.get(), 0);
        if (room > 0) {
            const size_t old = out.size();
            out.resize(old + static_cast<size_t>(room) * target_.nBlockAlign);
            uint8_t* dst = out.data() + old;
            const int done = av_->swr_convert(swr_.get(), &dst, room, nullptr, 0);
            // Flushed samples beyond the expected count are dropped, so the output never grows
            // longer than the input's duration.
            const uint64_t keep = std::min<uint64_t>(static_cast<uint64_t>(std::max(done, 0)), expected - outFrames_);
            out.resize(old + keep * target_.nBlockAlign);
            outFrames_ += keep;
        }
    }
    if (outFrames_ < expected) {
        // Silence for whatever the filter could not give back (never more than its delay).
        const uint8_t silence = target_.wBitsPerSample == 8 ? 0x80 : 0;
        out.resize(out.size() + (expected - outFrames_) * target_.nBlockAlign, silence);
        outFrames_ = expected;
    }
}

void PcmResampler::Close() {
    swr_.reset();
    partial_.clear();
    inFrames_ = outFrames_ = 0;
    passThrough_ = false;
}

}  // namespace tavrin::audio
