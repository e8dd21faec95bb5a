#include "platform/converter/OutputFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace quorvex {
namespace {

// A stream that has ended (or lags by more than this) no longer holds the others back.
constexpr double kMaxHoldSeconds = 10;

}  // namespace

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Create(const std::string& path, const char* muxer) {
    path_ = path;
    tempPath_ = path + ".part";
    return avformat_alloc_output_context2(&context_, nullptr, muxer, tempPath_.c_str());
}

int OutputFile::Open() {
    if (context_->oformat->flags & AVFMT_NOFILE) return 0;
    const int err = avio_open(&context_->pb, tempPath_.c_str(), AVIO_FLAG_WRITE);
    if (err < 0) return err;
    opened_ = true;
    return 0;
}

int OutputFile::WriteHeader() {
    // Timestamps before zero (a range starting between key frames) are shifted, not refused.
    context_->avoid_negative_ts = AVFMT_AVOID_NEG_TS_MAKE_ZERO;
    const int err = avformat_write_header(context_, nullptr);
    if (err >= 0 && context_->pb) headerSize_ = avio_tell(context_->pb);
    streamTime_.assign(context_->nb_streams, -std::numeric_limits<double>::infinity());
    return err;
}

int OutputFile::Write(AVPacket* packet, AVRational from) {
    const unsigned index = static_cast<unsigned>(packet->stream_index);
    const AVRational to = context_->streams[index]->time_base;
    av_packet_rescale_ts(packet, from, to);
    ++packets_;
    payload_ += packet->size;
    biggestPacket_ = std::max<int64_t>(biggestPacket_, packet->size);
    const int64_t ts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    const double time = ts != AV_NOPTS_VALUE ? static_cast<double>(ts) * av_q2d(to) : streamTime_[index];
    streamTime_[index] = std::max(streamTime_[index], time);
    AVPacket* copy = av_packet_alloc();
    if (!copy) return AVERROR(ENOMEM);
    av_packet_move_ref(copy, packet);
    held_.push_back({copy, time});

    const double newest = *std::max_element(streamTime_.begin(), streamTime_.end());
    const double slowest = *std::min_element(streamTime_.begin(), streamTime_.end());
    return Release(std::max(slowest, newest - kMaxHoldSeconds));
}

int OutputFile::Release(double upTo) {
    // Held packets are few (an encoder's delay); hand them over in time order.
    std::stable_sort(held_.begin(), held_.end(),
                     [](const Held& a, const Held& b) { return a.time < b.time; });
    size_t released = 0;
    int err = 0;
    for (; released < held_.size() && held_[released].time <= upTo; ++released) {
        AVPacket* p = held_[released].packet;
        if (err >= 0) err = av_interleaved_write_frame(context_, p);
        av_packet_free(&p);
    }
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(released));
    return err;
}

int64_t OutputFile::ExpectedSize() const {
    // Each packet costs a chunk header, and index-at-end formats (MP4, AVI, ASF) write a few
    // more bytes per packet in their trailer.
    return headerSize_ + payload_ + biggestPacket_ + 4096 + packets_ * 40;
}

int OutputFile::Finish(bool dropHeldPackets) {
    int err = Release(dropHeldPackets ? -std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::infinity());
    for (Held& h : held_) av_packet_free(&h.packet);
    held_.clear();
    const int trailerErr = av_write_trailer(context_);
    if (err >= 0) err = trailerErr;
    if (opened_) {
        const int closeErr = avio_closep(&context_->pb);
        opened_ = false;
        if (err >= 0) err = closeErr;
    }
    if (err < 0) return err;
    std::error_code ec;
    std::filesystem::rename(tempPath_, path_, ec);
    if (ec) return AVERROR(ec.value());
    finished_ = true;
    return 0;
}

void OutputFile::Discard() {
    for (Held& h : held_) av_packet_free(&h.packet);
    held_.clear();
    if (!context_) return;
    if (opened_) avio_closep(&context_->pb);
    avformat_free_context(context_);
    context_ = nullptr;
    if (!finished_ && !tempPath_.empty()) std::remove(tempPath_.c_str());
}

}  // namespace quorvex
