#pragma once
// Owning pointers for the FFmpeg objects the decoders keep.
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace tavrin::audio {

struct AVCodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct AVFormatContextClose {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct SwrContextFree {
  void operator()(SwrContext* c) const { swr_free(&c); }
};
struct AVFrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct AVPacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct AVCodecParserClose {
  void operator()(AVCodecParserContext* p) const { av_parser_close(p); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, AVCodecContextFree>;
using FormatContextPtr = std::unique_ptr<AVFormatContext, AVFormatContextClose>;
using SwrContextPtr = std::unique_ptr<SwrContext, SwrContextFree>;
using FramePtr = std::unique_ptr<AVFrame, AVFrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, AVPacketFree>;
using ParserPtr = std::unique_ptr<AVCodecParserContext, AVCodecParserClose>;

}  // namespace tavrin::audio
