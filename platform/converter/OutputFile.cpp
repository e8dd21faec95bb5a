#include "platform/converter/OutputFile.h"

#include "platform/converter/PartFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quorvex {
namespace {

// A stream that has ended (or lags by more than this) no longer holds the others back.
constexpr double kMaxHoldSeconds = 10;

// Creates a new empty file "<path>.<random>.part" (the name cut to fit) that nobody else has: not another job
// writing the same output, nor a file of the user's that happens to have a fitting name.
// Returns 0 with `created` set, or an FFmpeg error.
int CreateUniqueFileBeside(const std::string& path, std::string& created) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string letters;
        for (int i = 0; i < 8; ++i) letters += kLetters[pick(random)];
        const std::string name = PartFilePath(path, letters);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            created = name;
            return 0;
        }
        if (errno != EEXIST) return AVERROR(errno);
    }
    return AVERROR(EEXIST);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Create(const std::string& path, const char* muxer) {
    path_ = path;
    return avformat_alloc_output_context2(&context_, nullptr, muxer, path_.c_str());
}

int OutputFile::Open() {
    if (context_->oformat->flags & AVFMT_NOFILE) return 0;
    RemoveDeadPartFiles(path_);
    const int created = CreateUniqueFileBeside(path_, tempPath_);
    if (created < 0) return created;
    // Held until the file is published or dropped: a later job then knows it is not dead.
    partLock_ = PartFileLock(tempPath_);
    const int err = avio_open(&context_->pb, tempPath_.c_str(), AVIO_FLAG_WRITE);
    if (err < 0) {
        std::remove(tempPath_.c_str());
        tempPath_.clear();
        return err;
    }
    opened_ = true;
    return 0;
}

int OutputFile::WriteHeader(bool shiftToZero) {
    // Timestamps before zero (a range starting between key frames) are shifted, not refused.
    if (shiftToZero) context_->avoid_negative_ts = AVFMT_AVOID_NEG_TS_MAKE_ZERO;
    const int err = avformat_write_header(context_, nullptr);
    if (err >= 0 && context_->pb) headerSize_ = avio_tell(context_->pb);
    streamTime_.assign(context_->nb_streams, -std::numeric_limits<double>::infinity());
    return err;
}

int OutputFile::Write(AVPacket* packet, AVRational from) {
    std::lock_guard lock(mutex_);
    const unsigned index = static_cast<unsigned>(packet->stream_index);
    const AVRational to = context_->streams[index]->time_base;
    // Each packet costs a chunk header, and index-at-end formats (MP4, AVI, ASF) write a few
    // more bytes per packet in their trailer.
    const int64_t expected = headerSize_ + payload_ + packet->size + 4096 + (packets_ + 1) * 40;
    if (limit_ > 0 && (full_ || expected > limit_)) {
        full_ = true;
        av_packet_unref(packet);
        return 0;
    }
    av_packet_rescale_ts(packet, from, to);
    ++packets_;
    payload_ += packet->size;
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
    std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.time < b.time; });
    size_t released = 0;
    int err = 0;
    for (; released < held_.size() && held_[released].time <= upTo; ++released) {
        AVPacket* p = held_[released].packet;
        if (err >= 0) {
            err = av_interleaved_write_frame(context_, p);
            ++released_;
        }
        av_packet_free(&p);
    }
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(released));
    return err;
}

bool OutputFile::Full() const {
    std::lock_guard lock(mutex_);
    return full_;
}

int OutputFile::Finish(bool dropHeldPackets) {
    int err =
        Release(dropHeldPackets ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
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
    if (!tempPath_.empty()) {
        // Two jobs writing the same output each rename a whole file of their own: the later
        // rename wins, and neither leaves the other's half-written data behind.
        std::error_code ec;
        std::filesystem::rename(tempPath_, path_, ec);
        if (ec) return AVERROR(ec.value());
    }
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
