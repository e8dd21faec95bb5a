#pragma once
// Owning pointers for the FFmpeg objects the decoders keep. An object exists only once the
// process's FFmpeg table does, so the deleters free it through that table.
#include <memory>

#include "burner/audio/FfmpegLibraries.h"

namespace tavrin::audio {

struct AVCodecContextFree {
    void operator()(AVCodecContext* c) const { Ffmpeg()->avcodec_free_context(&c); }
};
struct AVFormatContextClose {
    void operator()(AVFormatContext* c) const { Ffmpeg()->avformat_close_input(&c); }
};
struct SwrContextFree {
    void operator()(SwrContext* c) const { Ffmpeg()->swr_free(&c); }
};
struct AVFrameFree {
    void operator()(AVFrame* f) const { Ffmpeg()->av_frame_free(&f); }
};
struct AVPacketFree {
    void operator()(AVPacket* p) const { Ffmpeg()->av_packet_free(&p); }
};
struct AVCodecParserClose {
    void operator()(AVCodecParserContext* p) const { Ffmpeg()->av_parser_close(p); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, AVCodecContextFree>;
using FormatContextPtr = std::unique_ptr<AVFormatContext, AVFormatContextClose>;
using SwrContextPtr = std::unique_ptr<SwrContext, SwrContextFree>;
using FramePtr = std::unique_ptr<AVFrame, AVFrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, AVPacketFree>;
using ParserPtr = std::unique_ptr<AVCodecParserContext, AVCodecParserClose>;

}  // namespace tavrin::audio
