#pragma once
// Runs one encoder on a thread of its own, handed one frame at a time, so that decoding and
// filtering the next frame (on the job's thread) overlap with encoding and writing this one.
// FFmpeg's own threads work inside each codec; this adds the overlap between them.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/converter/FfmpegHandles.h"

namespace quorvex {

class EncoderWorker {
public:
    // Called on the worker's thread for each encoded packet; false stops the worker.
    using PacketSink = std::function<bool(AVPacket* packet)>;

    // Without `threaded` the frames are encoded at once on the caller's thread: a sound encoder
    // is quick, and handing over its many small frames would cost more than it gains.
    EncoderWorker(AVCodecContext* encoder, PacketSink sink, bool threaded);
    ~EncoderWorker();  // abandons what is queued
    EncoderWorker(const EncoderWorker&) = delete;
    EncoderWorker& operator=(const EncoderWorker&) = delete;

    // Hands a reference to `frame` to the encoder (the caller keeps its own) and waits until
    // the encoder has taken it. False once the worker has failed.
    bool Submit(const AVFrame* frame);
    // Encodes what is queued, drains the encoder and ends the thread. False when it failed.
    bool Finish();
    // Ends the thread without encoding what is still queued or held by the encoder.
    void Abandon();

    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    // The encoder's own error, empty when the sink stopped the worker.
    const std::string& EncoderError() const { return encoderError_; }
    int64_t FramesEncoded() const { return frames_.load(std::memory_order_relaxed); }

private:
    void Loop();
    bool Encode(const AVFrame* frame);
    void End(bool abandon);

    AVCodecContext* encoder_;
    PacketSink sink_;
    ff::PacketPtr packet_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<AVFrame*> queue_;
    bool finishing_ = false;
    bool abandoning_ = false;
    std::atomic<bool> failed_{false};
    std::atomic<int64_t> frames_{0};
    std::string encoderError_;
    bool threaded_;
    std::thread thread_;
};

}  // namespace quorvex
