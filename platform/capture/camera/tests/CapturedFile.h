/*
 * Reads a capture file back with libavformat for tests and benchmarks. Stream parameters come from
 * the first video and the first audio stream, counts come from reading every packet, and the index
 * is found by searching the raw bytes. A file that libavformat cannot open or probe comes back
 * with opened false and every other field at its default.
 */
#pragma once
// What a capture file holds, read back with libavformat: its streams, how many pictures and
// sound samples, and whether its index made it to the disc.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvex::camera::testing {

struct CapturedFile {
    bool opened = false;
    std::string format;
    AVCodecID video = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    AVCodecID audio = AV_CODEC_ID_NONE;
    int sampleRate = 0;
    int channels = 0;
    std::int64_t pictures = 0;  // packets with picture data
    std::int64_t soundSamples = 0;
    bool hasIndex = false;  // the "idx1" chunk at the end
};

inline CapturedFile ReadCapturedFile(const std::string& path) {
    CapturedFile file;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) return file;
    if (avformat_find_stream_info(context, nullptr) < 0) {
        avformat_close_input(&context);
        return file;
    }
    file.opened = true;
    file.format = context->iformat->name;
    int videoIndex = -1, audioIndex = -1, bytesPerSample = 0;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters* p = context->streams[i]->codecpar;
        // Only the first stream of each kind is taken, and packets of any later streams are not
        // counted.
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex < 0) {
            videoIndex = static_cast<int>(i);
            file.video = p->codec_id;
            file.width = p->width;
            file.height = p->height;
            file.frameRate = av_q2d(context->streams[i]->avg_frame_rate);
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && audioIndex < 0) {
            audioIndex = static_cast<int>(i);
            file.audio = p->codec_id;
            file.sampleRate = p->sample_rate;
            file.channels = p->ch_layout.nb_channels;
            // Bytes per sample across all channels: for 16-bit stereo that is 2*16/8 = 4, so a
            // 4096-byte packet holds 1024 samples.
            bytesPerSample = file.channels * av_get_bits_per_sample(p->codec_id) / 8;
        }
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        // Empty video packets are not counted as pictures.
        if (packet->stream_index == videoIndex && packet->size > 0) ++file.pictures;
        // When the codec has no fixed bits per sample, bytesPerSample stays 0 and no sound is
        // counted.
        if (packet->stream_index == audioIndex && bytesPerSample > 0)
            file.soundSamples += packet->size / bytesPerSample;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    // The whole file is loaded to search for the tag, and the four bytes anywhere in it count.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    file.hasIndex = bytes.find("idx1") != std::string::npos;
    return file;
}

}  // namespace quorvex::camera::testing
