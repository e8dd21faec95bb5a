#include "platform/converter/EncoderWorker.h"

#include "platform/converter/FfmpegLog.h"

namespace quorvex {

EncoderWorker::EncoderWorker(AVCodecContext* encoder, PacketSink sink, bool threaded)
    : encoder_(encoder), sink_(std::move(sink)), packet_(ff::MakePacket()), threaded_(threaded) {
    if (threaded_) thread_ = std::thread([this] { Loop(); });
}

EncoderWorker::~EncoderWorker() { Abandon(); }

bool EncoderWorker::Submit(const AVFrame* frame) {
    if (!threaded_) return !Failed() && Encode(frame);
    AVFrame* ref = av_frame_clone(frame);
    if (!ref) return false;
    std::unique_lock lock(mutex_);
    if (Failed()) {
        av_frame_free(&ref);
        return false;
    }
    queue_.push_back(ref);
    changed_.notify_all();
    // Back once the encoder has taken the frame, so that the next one is decoded while this one
    // is encoded. Each frame held here keeps a buffer of the decoder's pool alive (3 MB at
    // 1080p), and the pool never shrinks: a deeper queue made conversions hold 20 MB more than
    // the ffmpeg program for no gain in speed.
    changed_.wait(lock, [this] { return queue_.empty() || Failed(); });
    return !Failed();
}

bool EncoderWorker::Finish() {
    if (!threaded_) {
        if (!finishing_ && !Failed()) Encode(nullptr);  // drain the encoder's delayed packets
        finishing_ = true;
        return !Failed();
    }
    End(false);
    return !Failed();
}

void EncoderWorker::Abandon() {
    if (threaded_) End(true);
}

void EncoderWorker::End(bool abandon) {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
        abandoning_ = abandoning_ || abandon;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    for (AVFrame*& f : queue_) av_frame_free(&f);
    queue_.clear();
}

void EncoderWorker::Loop() {
    for (;;) {
        AVFrame* frame = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || finishing_; });
            if (abandoning_) return;
            if (queue_.empty()) break;  // finishing, and everything is encoded
            frame = queue_.front();
            queue_.pop_front();
            changed_.notify_all();  // the producer waits for this
        }
        const bool ok = Encode(frame);
        av_frame_free(&frame);
        if (!ok) return;
    }
    Encode(nullptr);  // drain the encoder's delayed packets
}

bool EncoderWorker::Encode(const AVFrame* frame) {
    auto fail = [this](int err) {
        encoderError_ = ff::LastLogError();
        if (encoderError_.empty()) encoderError_ = ff::ErrorText(err);
        failed_.store(true, std::memory_order_release);
        std::lock_guard lock(mutex_);
        changed_.notify_all();
        return false;
    };
    ff::ClearLastLogError();
    int err = avcodec_send_frame(encoder_, frame);
    if (err < 0 && err != AVERROR_EOF) return fail(err);
    if (frame) frames_.fetch_add(1, std::memory_order_relaxed);
    for (;;) {
        err = avcodec_receive_packet(encoder_, packet_.get());
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
        if (err < 0) return fail(err);
        const bool written = sink_(packet_.get());
        av_packet_unref(packet_.get());
        if (!written) {
            failed_.store(true, std::memory_order_release);
            std::lock_guard lock(mutex_);
            changed_.notify_all();
            return false;
        }
    }
}

}  // namespace quorvex
