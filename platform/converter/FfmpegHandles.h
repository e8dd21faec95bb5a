#pragma once
// Owning handles for FFmpeg's objects and the text of an FFmpeg error number.

#include <cstdint>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
}

namespace quorvex::ff {

struct InputCloser {
    // Also closes the descriptor of a FIFO or device that OpenInput opened itself.
    void operator()(AVFormatContext* c) const;
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct GraphFreer {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using GraphPtr = std::unique_ptr<AVFilterGraph, GraphFreer>;

inline FramePtr MakeFrame() { return FramePtr(av_frame_alloc()); }
inline PacketPtr MakePacket() { return PacketPtr(av_packet_alloc()); }

inline std::string ErrorText(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

// Opens `path` and reads its stream information; empty with `error` filled on failure, and
// `why` when there is more to say than the error number (a script that cannot be rendered, a
// source that does not answer). An effects script (".avs") opens as the filter graph that
// renders it. Opening and reading the stream information are bounded in time; a FIFO, socket
// or device that gives no data at first is refused, and one that stops giving data ends its
// reads after a few seconds rather than hanging.
InputPtr OpenInput(const std::string& path, int& error, std::string* why = nullptr);

// A decoder for `stream`, opened with `threads` threads (0: one per core); null with `error`
// filled on failure.
CodecPtr OpenDecoder(const AVStream* stream, int& error, int threads = 0);

// What gives the packets of an input that no demuxer reads: an effects script renders its
// frames itself, so that each of its sources is open only while its turn lasts.
class PacketSource {
public:
    virtual ~PacketSource() = default;
    // As av_read_frame: 0 with the next packet, or a negative error (AVERROR_EOF at the end).
    virtual int Read(AVPacket* packet) = 0;
};

// An input whose streams are described by `streams` (a context of its own with no demuxer)
// and whose packets come from `source`; the input owns both.
InputPtr AdoptPacketSource(AVFormatContext* streams, std::unique_ptr<PacketSource> source);

// The next packet of an input from OpenInput, whichever kind it is.
int ReadPacket(AVFormatContext* input, AVPacket* packet);

// Seeks an input that can seek (as avformat_seek_file); one rendered by a PacketSource cannot,
// and its reader decodes and drops what comes before the point instead.
int SeekInput(AVFormatContext* input, int64_t timestampUs);

}  // namespace quorvex::ff
