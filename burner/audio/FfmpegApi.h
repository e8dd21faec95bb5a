/*
 * A table of FFmpeg entry points with one pointer field per export. Each field is typed with
 * decltype of the prototype in FFmpeg's own headers, so a call through the table is checked
 * against the same signature as a direct call. BindFrom fills the whole table in one step from
 * four libraries that are already loaded. A table therefore either holds every pointer or is never
 * built. The reader and the decode stream call FFmpeg only through the table that Ffmpeg() hands
 * out, and they give up when it returns null.
 */
#pragma once
// The FFmpeg exports tavrin calls, typed as FFmpeg's headers declare them and bound from the
// libraries loaded at run time (FfmpegLibraries.h). Every call into FFmpeg goes through this
// table, so that libtavrin.so itself depends on none of FFmpeg's libraries; the link of the
// shared library refuses any call that bypasses it.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "burner/audio/cDLL.h"

namespace tavrin::audio {

// Fields are grouped by the library that exports them, and BindFrom looks each one up in the
// library of its group.
struct FfmpegApi {
    // libavutil
    decltype(&::av_channel_layout_compare) av_channel_layout_compare;
    decltype(&::av_channel_layout_copy) av_channel_layout_copy;
    // The decode stream uses this to give the codec context a standard layout when a WAVE format
    // supplies only a channel count.
    decltype(&::av_channel_layout_default) av_channel_layout_default;
    decltype(&::av_channel_layout_uninit) av_channel_layout_uninit;
    decltype(&::av_dict_get) av_dict_get;
    decltype(&::av_frame_alloc) av_frame_alloc;
    decltype(&::av_frame_free) av_frame_free;
    decltype(&::av_frame_unref) av_frame_unref;
    // The reader multiplies this by the channel count to size one sample frame: S16 stereo gives 2
    // × 2 = 4 bytes, and Read trims its request to a multiple of that.
    decltype(&::av_get_bytes_per_sample) av_get_bytes_per_sample;
    // The reader maps a planar decoder format to its packed twin here, then keeps U8 or S16 and
    // widens everything else to S32.
    decltype(&::av_get_packed_sample_fmt) av_get_packed_sample_fmt;
    decltype(&::av_mallocz) av_mallocz;
    // The reader uses this to turn a container duration in AV_TIME_BASE microseconds into sample
    // frames: 3,000,000 µs at 44100 Hz gives 132300 frames.
    decltype(&::av_rescale) av_rescale;
    // This converts stream time stamps into sample numbers and back with the rational {1, rate},
    // both when stamping decoded frames and when computing seek targets.
    decltype(&::av_rescale_q) av_rescale_q;
    // libswresample
    decltype(&::swr_alloc_set_opts2) swr_alloc_set_opts2;
    decltype(&::swr_convert) swr_convert;
    decltype(&::swr_free) swr_free;
    decltype(&::swr_get_out_samples) swr_get_out_samples;
    decltype(&::swr_init) swr_init;
    decltype(&::swr_set_matrix) swr_set_matrix;
    // libavcodec
    decltype(&::av_get_exact_bits_per_sample) av_get_exact_bits_per_sample;
    // A positive result marks a codec with a fixed sample size. The decode stream then sends any
    // number of whole blocks per packet and skips the parser.
    decltype(&::av_packet_alloc) av_packet_alloc;
    decltype(&::av_packet_free) av_packet_free;
    decltype(&::av_packet_unref) av_packet_unref;
    decltype(&::av_parser_close) av_parser_close;
    decltype(&::av_parser_init) av_parser_init;
    // This is called only on a copy with zeroed padding after the data. With null input and size 0
    // it flushes the last frame it holds.
    decltype(&::av_parser_parse2) av_parser_parse2;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
    decltype(&::avcodec_find_decoder) avcodec_find_decoder;
    decltype(&::avcodec_flush_buffers) avcodec_flush_buffers;
    decltype(&::avcodec_free_context) avcodec_free_context;
    decltype(&::avcodec_open2) avcodec_open2;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
    // The reader calls receive first and reads a packet only on EAGAIN. While draining, EAGAIN or
    // EOF both end the stream.
    decltype(&::avcodec_receive_frame) avcodec_receive_frame;
    // A null packet starts draining, and the decoder then gives out what it still buffers.
    decltype(&::avcodec_send_packet) avcodec_send_packet;
    // libavformat
    decltype(&::av_codec_get_id) av_codec_get_id;
    decltype(&::av_find_best_stream) av_find_best_stream;
    decltype(&::av_read_frame) av_read_frame;
    decltype(&::av_seek_frame) av_seek_frame;
    decltype(&::avformat_close_input) avformat_close_input;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info;
    decltype(&::avformat_get_riff_audio_tags) avformat_get_riff_audio_tags;
    decltype(&::avformat_open_input) avformat_open_input;
    // SeekToFrame tries this first and falls back to av_seek_frame with AVSEEK_FLAG_BACKWARD when
    // it fails.
    decltype(&::avformat_seek_file) avformat_seek_file;

    // Every export at once, each from the library that defines it: throws cDLLError naming the
    // first one missing (FFmpeg cannot be used then).
    static FfmpegApi BindFrom(const cDLL& avutil, const cDLL& swresample, const cDLL& avcodec, const cDLL& avformat) {
        // In C++, designated initializers must follow the struct's field order, so a new export
        // needs its field and its initializer at matching positions. The initializers run in that
        // order, which is why the first missing export in the list is the one named in the error.
        return FfmpegApi{
            .av_channel_layout_compare = avutil.Bind<decltype(av_channel_layout_compare)>("av_channel_layout_compare"),
            .av_channel_layout_copy = avutil.Bind<decltype(av_channel_layout_copy)>("av_channel_layout_copy"),
            .av_channel_layout_default = avutil.Bind<decltype(av_channel_layout_default)>("av_channel_layout_default"),
            .av_channel_layout_uninit = avutil.Bind<decltype(av_channel_layout_uninit)>("av_channel_layout_uninit"),
            .av_dict_get = avutil.Bind<decltype(av_dict_get)>("av_dict_get"),
            .av_frame_alloc = avutil.Bind<decltype(av_frame_alloc)>("av_frame_alloc"),
            .av_frame_free = avutil.Bind<decltype(av_frame_free)>("av_frame_free"),
            .av_frame_unref = avutil.Bind<decltype(av_frame_unref)>("av_frame_unref"),
            .av_get_bytes_per_sample = avutil.Bind<decltype(av_get_bytes_per_sample)>("av_get_bytes_per_sample"),
            .av_get_packed_sample_fmt = avutil.Bind<decltype(av_get_packed_sample_fmt)>("av_get_packed_sample_fmt"),
            .av_mallocz = avutil.Bind<decltype(av_mallocz)>("av_mallocz"),
            .av_rescale = avutil.Bind<decltype(av_rescale)>("av_rescale"),
            .av_rescale_q = avutil.Bind<decltype(av_rescale_q)>("av_rescale_q"),
            .swr_alloc_set_opts2 = swresample.Bind<decltype(swr_alloc_set_opts2)>("swr_alloc_set_opts2"),
            .swr_convert = swresample.Bind<decltype(swr_convert)>("swr_convert"),
            .swr_free = swresample.Bind<decltype(swr_free)>("swr_free"),
            .swr_get_out_samples = swresample.Bind<decltype(swr_get_out_samples)>("swr_get_out_samples"),
            .swr_init = swresample.Bind<decltype(swr_init)>("swr_init"),
            .swr_set_matrix = swresample.Bind<decltype(swr_set_matrix)>("swr_set_matrix"),
            .av_get_exact_bits_per_sample =
                avcodec.Bind<decltype(av_get_exact_bits_per_sample)>("av_get_exact_bits_per_sample"),
            .av_packet_alloc = avcodec.Bind<decltype(av_packet_alloc)>("av_packet_alloc"),
            .av_packet_free = avcodec.Bind<decltype(av_packet_free)>("av_packet_free"),
            .av_packet_unref = avcodec.Bind<decltype(av_packet_unref)>("av_packet_unref"),
            .av_parser_close = avcodec.Bind<decltype(av_parser_close)>("av_parser_close"),
            .av_parser_init = avcodec.Bind<decltype(av_parser_init)>("av_parser_init"),
            .av_parser_parse2 = avcodec.Bind<decltype(av_parser_parse2)>("av_parser_parse2"),
            .avcodec_alloc_context3 = avcodec.Bind<decltype(avcodec_alloc_context3)>("avcodec_alloc_context3"),
            .avcodec_find_decoder = avcodec.Bind<decltype(avcodec_find_decoder)>("avcodec_find_decoder"),
            .avcodec_flush_buffers = avcodec.Bind<decltype(avcodec_flush_buffers)>("avcodec_flush_buffers"),
            .avcodec_free_context = avcodec.Bind<decltype(avcodec_free_context)>("avcodec_free_context"),
            .avcodec_open2 = avcodec.Bind<decltype(avcodec_open2)>("avcodec_open2"),
            .avcodec_parameters_to_context =
                avcodec.Bind<decltype(avcodec_parameters_to_context)>("avcodec_parameters_to_context"),
            .avcodec_receive_frame = avcodec.Bind<decltype(avcodec_receive_frame)>("avcodec_receive_frame"),
            .avcodec_send_packet = avcodec.Bind<decltype(avcodec_send_packet)>("avcodec_send_packet"),
            .av_codec_get_id = avformat.Bind<decltype(av_codec_get_id)>("av_codec_get_id"),
            .av_find_best_stream = avformat.Bind<decltype(av_find_best_stream)>("av_find_best_stream"),
            .av_read_frame = avformat.Bind<decltype(av_read_frame)>("av_read_frame"),
            .av_seek_frame = avformat.Bind<decltype(av_seek_frame)>("av_seek_frame"),
            .avformat_close_input = avformat.Bind<decltype(avformat_close_input)>("avformat_close_input"),
            .avformat_find_stream_info =
                avformat.Bind<decltype(avformat_find_stream_info)>("avformat_find_stream_info"),
            .avformat_get_riff_audio_tags =
                avformat.Bind<decltype(avformat_get_riff_audio_tags)>("avformat_get_riff_audio_tags"),
            .avformat_open_input = avformat.Bind<decltype(avformat_open_input)>("avformat_open_input"),
            .avformat_seek_file = avformat.Bind<decltype(avformat_seek_file)>("avformat_seek_file"),
        };
    }
};

}  // namespace tavrin::audio
