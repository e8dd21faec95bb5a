#include "platform/converter/FfmpegHandles.h"

#include "platform/converter/FfmpegLog.h"

namespace quorvex::ff {

InputPtr OpenInput(const std::string& path, int& error) {
    InstallLogCapture();
    AVFormatContext* raw = nullptr;
    error = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (error < 0) return {};
    InputPtr input(raw);
    error = avformat_find_stream_info(raw, nullptr);
    if (error < 0) return {};
    return input;
}

CodecPtr OpenDecoder(const AVStream* stream, int& error) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        error = AVERROR_DECODER_NOT_FOUND;
        return {};
    }
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx) {
        error = AVERROR(ENOMEM);
        return {};
    }
    error = avcodec_parameters_to_context(ctx.get(), stream->codecpar);
    if (error < 0) return {};
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = 0;  // one thread per core
    ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    error = avcodec_open2(ctx.get(), codec, nullptr);
    if (error < 0) return {};
    return ctx;
}

}  // namespace quorvex::ff
