#include "platform/converter/OutputFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quorvex {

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
    return avformat_write_header(context_, nullptr);
}

int OutputFile::Write(AVPacket* packet, AVRational from) {
    av_packet_rescale_ts(packet, from, context_->streams[packet->stream_index]->time_base);
    ++packets_;
    return av_interleaved_write_frame(context_, packet);
}

int64_t OutputFile::ExpectedSize() const {
    if (!context_ || !context_->pb) return 0;
    // Index-at-end formats (MP4, AVI, ASF) write a few bytes per packet in their trailer.
    return avio_tell(context_->pb) + 4096 + packets_ * 24;
}

int OutputFile::Finish() {
    int err = av_write_trailer(context_);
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
    if (!context_) return;
    if (opened_) avio_closep(&context_->pb);
    avformat_free_context(context_);
    context_ = nullptr;
    if (!finished_ && !tempPath_.empty()) std::remove(tempPath_.c_str());
}

}  // namespace quorvex
