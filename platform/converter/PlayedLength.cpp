#include "platform/converter/PlayedLength.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "platform/converter/FfmpegHandles.h"

namespace quorvex {
namespace {

// A start this close to zero changes no length worth correcting.
constexpr double kNoticeableStartSeconds = 0.1;
// The tail that is read to find where the data ends, and a bound on its packets.
constexpr int64_t kTailBytes = 1024 * 1024;
constexpr int kTailPackets = 50000;

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Where the last packets of `path` end, in seconds on the file's clock; NAN when unknown.
// A second reader of its own, so the caller's reader keeps its place.
double DataEndSeconds(const std::string& path) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return NAN;
    ff::InputPtr input(raw);
    const int64_t size = input->pb ? avio_size(input->pb) : -1;
    if (size <= 0 || (input->iformat->flags & AVFMT_NO_BYTE_SEEK)) return NAN;
    if (size > kTailBytes && av_seek_frame(input.get(), -1, size - kTailBytes, AVSEEK_FLAG_BYTE) < 0) return NAN;
    double end = NAN;
    ff::PacketPtr packet = ff::MakePacket();
    for (int i = 0; i < kTailPackets && av_read_frame(input.get(), packet.get()) >= 0; ++i) {
        const AVStream* stream = input->streams[packet->stream_index];
        const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (ts != AV_NOPTS_VALUE) {
            const double packetEnd =
                static_cast<double>(ts + std::max<int64_t>(packet->duration, 0)) * av_q2d(stream->time_base);
            end = std::isnan(end) ? packetEnd : std::max(end, packetEnd);
        }
        av_packet_unref(packet.get());
    }
    return end;
}

}  // namespace

double PlayedSeconds(const AVFormatContext* input, const std::string& path) {
    if (input->duration == AV_NOPTS_VALUE || input->duration <= 0) return 0;
    const double stated = static_cast<double>(input->duration) / AV_TIME_BASE;
    const double start =
        input->start_time != AV_NOPTS_VALUE ? static_cast<double>(input->start_time) / AV_TIME_BASE : 0;
    // Containers whose clock may start again midway (MPEG streams put one after another, chained
    // Ogg) say nothing of their length where their data ends.
    const bool restartingClock = input->iformat && (input->iformat->flags & AVFMT_TS_DISCONT);
    if (start < kNoticeableStartSeconds || restartingClock || !input->pb || !IsRegularFile(path)) return stated;
    const double end = DataEndSeconds(path);
    // The data ends nearer the stated length than the start plus it: the length counts from zero.
    if (std::isnan(end) || std::fabs(end - stated) >= std::fabs(end - (start + stated))) return stated;
    return std::max(end - start, 0.0);
}

}  // namespace quorvex
