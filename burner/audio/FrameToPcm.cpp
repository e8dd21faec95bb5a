/*
 * Converts each decoded frame to one fixed sample format, rate and channel count. A frame already
 * in that shape is copied as it is; any other goes through a swresample context, which is rebuilt
 * whenever the frame's format, rate or layout differs from the one it was built for. ByteQueue
 * then hands the PCM out from its front and keeps the rest.
 */
#include "burner/audio/FrameToPcm.h"

#include <algorithm>
#include <cstring>

namespace tavrin::audio {

FrameToPcm::FrameToPcm(const FfmpegApi& av, AVSampleFormat output, int rate, int channels)
    : av_(av), output_(output), rate_(rate) {
    av_.av_channel_layout_default(&layout_, channels);
}

FrameToPcm::~FrameToPcm() {
    av_.av_channel_layout_uninit(&layout_);
    av_.av_channel_layout_uninit(&inLayout_);
}

bool FrameToPcm::Append(const AVFrame& frame, PcmBytes& queue) {
    // A frame with no channels, samples or rate is refused before any byte size or converter is
    // derived from it.
    if (frame.ch_layout.nb_channels <= 0 || frame.nb_samples <= 0 || frame.sample_rate <= 0) return false;
    // For example, 16-bit stereo output gives 2 × 2 = 4 bytes per frame.
    const int bytesPerFrame = av_.av_get_bytes_per_sample(output_) * layout_.nb_channels;
    // Already in the wanted shape: a plain copy is the fast path (16-bit decoders, PCM).
    if (frame.format == output_ && frame.sample_rate == rate_ && frame.ch_layout.nb_channels == layout_.nb_channels) {
        // For example, 1152 samples of matching 16-bit stereo copy 1152 × 4 = 4608 bytes.
        const size_t n = static_cast<size_t>(frame.nb_samples) * bytesPerFrame;
        queue.insert(queue.end(), frame.extended_data[0], frame.extended_data[0] + n);
        return true;
    }
    // Otherwise swresample converts; a stream that changes its rate or channels in the middle
    // (joined MP3 files do) keeps the shape it was opened with.
    if (!swr_ || frame.format != inFormat_ || frame.sample_rate != inRate_ ||
        av_.av_channel_layout_compare(&frame.ch_layout, &inLayout_) != 0) {
        SwrContext* raw = nullptr;
        // swresample only reads the layouts; its declaration lacks the const.
        if (av_.swr_alloc_set_opts2(&raw, &layout_, output_, rate_, const_cast<AVChannelLayout*>(&frame.ch_layout),
                                    static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) < 0 ||
            av_.swr_init(raw) < 0) {
            // On failure swr_ is emptied as well, so the next frame tries to build a converter
            // again.
            av_.swr_free(&raw);
            swr_.reset();
            return false;
        }
        swr_.reset(raw);
        inFormat_ = frame.format;
        inRate_ = frame.sample_rate;
        // The old layout is released before the copy so that its storage is not leaked.
        av_.av_channel_layout_uninit(&inLayout_);
        av_.av_channel_layout_copy(&inLayout_, &frame.ch_layout);
    }
    // Upper bound for this call's output, counting samples swresample still holds from earlier
    // frames.
    const int room = av_.swr_get_out_samples(swr_.get(), frame.nb_samples);
    if (room < 0) return false;
    const size_t old = queue.size();
    // The queue grows without zeroing (PcmBytes) and is cut back to the samples actually written.
    queue.resize(old + static_cast<size_t>(room) * bytesPerFrame);
    uint8_t* out = queue.data() + old;
    const int done =
        av_.swr_convert(swr_.get(), &out, room, const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    // A negative count returns the queue to its old size, so a failed conversion appends nothing.
    queue.resize(old + static_cast<size_t>(std::max(done, 0)) * bytesPerFrame);
    return done >= 0;
}

size_t ByteQueue::Take(uint8_t* out, size_t count) {
    const size_t n = std::min(count, size());
    if (n == 0) return 0;
    std::memcpy(out, bytes_.data() + front_, n);
    front_ += n;
    if (front_ == bytes_.size()) {
        Clear();
    } else if (front_ > (1u << 20) && front_ * 2 > bytes_.size()) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<ptrdiff_t>(front_));
        front_ = 0;
    }
    return n;
}

}  // namespace tavrin::audio
