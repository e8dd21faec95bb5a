// The sound track of a source that has none: silence, encoded as the output's sound, kept as
// long as the picture. The job moves it on as the picture is written, so the two interleave.

#include "platform/converter/EncoderWorker.h"
#include "platform/converter/StreamPipe.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace quorvex {
namespace {

// Encoders that take any frame length get frames of this many samples.
constexpr int kSamplesPerFrame = 1024;

class SilencePipe final : public StreamPipe {
public:
    SilencePipe(AVStream* picture, AVStream* target, OutputFile& file, TimeWindow window, ff::CodecPtr encoder,
                const StreamPipe& pictureOutput)
        : StreamPipe(picture, target, file, window),
          encoder_(std::move(encoder)),
          picture_(pictureOutput),
          frame_(ff::MakeFrame()),
          worker_(
              encoder_.get(),
              [this](AVPacket* packet) {
                  if (packet->pts != AV_NOPTS_VALUE) {
                      NoteDone(static_cast<double>(packet->pts + packet->duration) * av_q2d(encoder_->time_base));
                  }
                  return WritePacket(packet, encoder_->time_base);
              },
              false) {
        reachedEnd_ = true;  // it reads nothing: the picture decides when the source is done
    }

    int SourceIndex() const override { return -1; }
    bool Take(AVPacket*) override { return Advance(); }
    bool Flush() override { return Advance() && (worker_.Finish() || EncoderFailed()); }
    void Abandon() override { worker_.Abandon(); }

private:
    // Silence up to where the picture has been written.
    bool Advance() {
        const int rate = encoder_->sample_rate;
        const auto until = static_cast<int64_t>(picture_.DoneSeconds() * rate);
        const int length = encoder_->frame_size > 0 ? encoder_->frame_size : kSamplesPerFrame;
        while (samples_ < until) {
            av_frame_unref(frame_.get());
            frame_->format = encoder_->sample_fmt;
            frame_->sample_rate = rate;
            frame_->nb_samples = length;
            if (av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout) < 0 ||
                av_frame_get_buffer(frame_.get(), 0) < 0) {
                return Fail(ConverterError::EncodeFailed, "Out of memory.");
            }
            av_samples_set_silence(frame_->extended_data, 0, length, frame_->ch_layout.nb_channels,
                                   encoder_->sample_fmt);
            frame_->pts = samples_;
            samples_ += length;
            if (!worker_.Submit(frame_.get())) return EncoderFailed();
        }
        return true;
    }

    bool EncoderFailed() {
        if (worker_.EncoderError().empty()) return false;  // the packet writer has set the failure
        return Fail(ConverterError::EncodeFailed,
                    "The sound encoder " + std::string(encoder_->codec->name) + " stopped: " + worker_.EncoderError());
    }

    ff::CodecPtr encoder_;
    const StreamPipe& picture_;
    ff::FramePtr frame_;
    int64_t samples_ = 0;
    EncoderWorker worker_;
};

}  // namespace

std::unique_ptr<StreamPipe> MakeSilencePipe(AVStream* picture, AVStream* target, OutputFile& file, TimeWindow window,
                                            ff::CodecPtr encoder, const StreamPipe& pictureOutput) {
    return std::make_unique<SilencePipe>(picture, target, file, window, std::move(encoder), pictureOutput);
}

}  // namespace quorvex
