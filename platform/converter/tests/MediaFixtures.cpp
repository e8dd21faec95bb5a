/*
 * Builds the test media once, by running the ffmpeg program into a fresh temporary folder, and
 * removes that folder when the program ends. ReadOutput opens a file with libavformat and reports
 * the first video and first audio stream, every tag, and whether every packet decodes. OutputPath
 * and TemporaryLeftBeside work in the same folder, so GetFixtures runs before either touches it.
 */
#include "platform/converter/tests/MediaFixtures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace quorvex::testing {
namespace {

// A failed ASSERT here returns only from Make, so Build goes on and later files may be missing.
void Make(const std::string& command) {
    const std::string line = "ffmpeg -nostdin -v error -y " + command;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

Fixtures Build() {
    Fixtures f;
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/quorvex-converter-XXXXXX";
    f.dir = mkdtemp(pattern);
    f.av = f.dir + "/av.mp4";
    f.tone = f.dir + "/tone.wav";
    f.voice = f.dir + "/voice.wav";
    f.text = f.dir + "/notes.txt";
    f.truncated = f.dir + "/cut.mp4";
    f.missing = f.dir + "/no-such-file.avi";
    f.halfCut = f.dir + "/half.mp4";
    // -shortest ends the file with the shorter of the two 3 s inputs.
    Make(
        "-f lavfi -i testsrc2=size=320x240:rate=25:duration=3 -f lavfi -i "
        "sine=frequency=440:sample_rate=48000:duration=3 -vf noise=alls=30:allf=t -ac 2 "
        "-c:v libx264 -preset ultrafast -crf 18 -c:a aac -shortest " +
        f.av);
    Make("-f lavfi -i sine=frequency=660:sample_rate=44100:duration=2 -ac 2 -c:a pcm_s16le " + f.tone);
    Make("-f lavfi -i sine=frequency=300:sample_rate=8000:duration=1 -c:a pcm_u8 " + f.voice);
    // The temporary stream is flushed and closed at the end of the statement.
    std::ofstream(f.text) << "These are notes, not media.\r\n";
    std::ifstream in(f.av, std::ios::binary);
    std::string head(2000, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // The first 2000 bytes of av become the truncated fixture.
    std::ofstream(f.truncated, std::ios::binary) << head;
    const std::string indexFirst = f.dir + "/index-first.mp4";
    // faststart puts the index at the front, so after halving the file still states the full 3 s
    // while holding only about half the data.
    Make("-i " + f.av + " -c copy -movflags +faststart " + indexFirst);
    std::filesystem::resize_file(indexFirst, std::filesystem::file_size(indexFirst) / 2);
    std::filesystem::rename(indexFirst, f.halfCut);
    return f;
}

// Iterates every entry by matching the empty key as a prefix; keys are lower-cased, and a later
// entry with the same key overwrites an earlier one, so stream tags replace container tags.
void AddTags(const AVDictionary* dict, std::map<std::string, std::string>& tags) {
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX))) {
        std::string key = e->key;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        tags[key] = e->value;
    }
}

// Only the first 16 streams get decoders; a stream with no decoder, or one that fails to open, is
// skipped. Reading stops at the first packet a decoder refuses, and frames are drained after each
// packet.
bool DecodesCleanly(AVFormatContext* ic) {
    AVCodecContext* decoders[16] = {};
    const unsigned count = ic->nb_streams < 16 ? ic->nb_streams : 16;
    for (unsigned i = 0; i < count; ++i) {
        const AVCodec* codec = avcodec_find_decoder(ic->streams[i]->codecpar->codec_id);
        if (!codec) continue;
        decoders[i] = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoders[i], ic->streams[i]->codecpar);
        if (avcodec_open2(decoders[i], codec, nullptr) < 0) avcodec_free_context(&decoders[i]);
    }
    bool ok = true;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (ok && av_read_frame(ic, pkt) >= 0) {
        const unsigned i = static_cast<unsigned>(pkt->stream_index);
        if (i < count && decoders[i]) {
            if (avcodec_send_packet(decoders[i], pkt) < 0) ok = false;
            while (avcodec_receive_frame(decoders[i], frame) >= 0) av_frame_unref(frame);
        }
        av_packet_unref(pkt);
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    for (auto& d : decoders) avcodec_free_context(&d);
    return ok;
}

}  // namespace

const Fixtures& GetFixtures() {
    // Removes the folder, with every output of the tests, when the program ends.
    struct Owned {
        Fixtures files;
        ~Owned() {
            std::error_code ec;
            // The error_code keeps a failed removal from throwing during program exit.
            if (!files.dir.empty()) std::filesystem::remove_all(files.dir, ec);
        }
    };
    // Function-local statics: call_once builds the files on the first call only, and the
    // destructor of owned runs at exit.
    static Owned owned;
    static std::once_flag once;
    std::call_once(once, [] { owned.files = Build(); });
    return owned.files;
}

std::string OutputPath(const std::string& name) {
    const std::string path = GetFixtures().dir + "/" + name;
    // A file left from an earlier use of the name is deleted, so each test starts without it.
    std::filesystem::remove(path);
    return path;
}

bool TemporaryLeftBeside(const std::string& output) {
    const std::filesystem::path out(output);
    const std::string prefix = out.filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(out.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // For "a.mp4" the prefix is "a.mp4.", and "a.mp4.x.part" (12 chars) passes the length
        // check (> 6 + 5), which needs at least one character between the prefix and ".part". An
        // unreadable folder yields no entries, and the function returns false.
        if (name.size() > prefix.size() + 5 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 5, 5, ".part") == 0) {
            return true;
        }
    }
    return false;
}

OutputInfo ReadOutput(const std::string& path) {
    OutputInfo info;
    AVFormatContext* ic = nullptr;
    // On any open failure readable stays false and every other field keeps its default.
    if (avformat_open_input(&ic, path.c_str(), nullptr, nullptr) < 0) return info;
    if (avformat_find_stream_info(ic, nullptr) < 0) {
        avformat_close_input(&ic);
        return info;
    }
    info.readable = true;
    info.container = ic->iformat->name;
    // ic->duration counts AV_TIME_BASE units; dividing gives seconds.
    if (ic->duration != AV_NOPTS_VALUE) info.duration = static_cast<double>(ic->duration) / AV_TIME_BASE;
    AddTags(ic->metadata, info.tags);
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* st = ic->streams[i];
        const AVCodecParameters* p = st->codecpar;
        AddTags(st->metadata, info.tags);
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && info.videoCodec.empty()) {
            info.videoCodec = avcodec_get_name(p->codec_id);
            info.width = p->width;
            info.height = p->height;
            // The stream's sample aspect is preferred over the codec's, and an unset one counts as
            // 1:1, so 320x240 gives 1.333.
            AVRational sar = st->sample_aspect_ratio.num ? st->sample_aspect_ratio : p->sample_aspect_ratio;
            if (sar.num <= 0) sar = AVRational{1, 1};
            info.displayAspect = p->height ? av_q2d(sar) * p->width / p->height : 0;
            // avg_frame_rate is used when set, else r_frame_rate; a zero denominator gives 0 fps.
            const AVRational rate = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
            info.fps = rate.den ? av_q2d(rate) : 0;
            info.videoBitrate = p->bit_rate;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && info.audioCodec.empty()) {
            info.audioCodec = avcodec_get_name(p->codec_id);
            info.sampleRate = p->sample_rate;
            info.channels = p->ch_layout.nb_channels;
            info.audioBitrate = p->bit_rate;
        }
    }
    // The decode check reads every packet after the stream info has been gathered.
    info.decodes = DecodesCleanly(ic);
    avformat_close_input(&ic);
    return info;
}

}  // namespace quorvex::testing
