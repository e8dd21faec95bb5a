/*
 * Maps the 1-based positions of the output format and codec lists onto FFmpeg muxer and encoder
 * names, using fixed tables indexed by position minus one. Out-of-range positions give a null
 * profile, an "As Default" codec choice or empty text. FormatAccepts decides whether a container
 * can hold a codec. It uses its own table for muxers that cannot be asked, and asks FFmpeg for the
 * rest.
 */
#include "platform/converter/OutputFormats.h"

#include <array>
#include <cstring>

#include "platform/converter/ConverterValueLists.h"

namespace quorvex {
namespace {

// Packs the four characters with `a` in the lowest byte, so a little-endian store of the value
// holds them in reading order.
constexpr unsigned FourCC(char a, char b, char c, char d) {
    return static_cast<unsigned>(static_cast<unsigned char>(a)) |
           static_cast<unsigned>(static_cast<unsigned char>(b)) << 8 |
           static_cast<unsigned>(static_cast<unsigned char>(c)) << 16 |
           static_cast<unsigned>(static_cast<unsigned char>(d)) << 24;
}

// Flash (FLV and SWF) stores MP3 only at these rates.
constexpr int kFlashMp3Rates[] = {44100, 22050, 11025, 0};

// "As Default" gives what a player of today expects in each container: H.264 with AAC where the
// container carries it, the classic pairs elsewhere.
constexpr std::array<FormatProfile, 18> kFormats{{
    {"AVI", "avi", "mpeg4", "libmp3lame", nullptr},
    {"MPEG", "mpeg", "mpeg1video", "mp2", nullptr},
    {"WMV", "asf", "wmv2", "wmav2", nullptr},
    {"MOV", "mov", "libx264", "aac", nullptr},
    {"FLV", "flv", "libx264", "aac", nullptr},
    {"SWF", "swf", "flv", "libmp3lame", kFlashMp3Rates},
    {"MP4", "mp4", "libx264", "aac", nullptr},
    {"ASF", "asf", "wmv2", "wmav2", nullptr},
    {"3GP", "3gp", "libx264", "aac", nullptr},
    {"3GP2", "3g2", "libx264", "aac", nullptr},
    {"OGM", "ogg", "libtheora", "libvorbis", nullptr},
    {"MP3", "mp3", nullptr, "libmp3lame", nullptr},
    {"WAV", "wav", nullptr, "pcm_s16le", nullptr},
    {"OGG", "ogg", nullptr, "libvorbis", nullptr},
    {"AAC", "adts", nullptr, "aac", nullptr},
    {"AC3", "ac3", nullptr, "ac3", nullptr},
    {"MP2", "mp2", nullptr, "mp2", nullptr},
    {"WMA", "asf", nullptr, "wmav2", nullptr},
}};

// Video entry n is element n-1. The first three entries carry no encoder, because the job treats
// them as actions rather than encodings. Positions must stay in step with VideoCodecList, since
// VideoCodecEntry reads that list with the same index. For the Xvid entry, the plain mpeg4 encoder
// is the fallback, and the XVID tag is kept.
constexpr std::array<CodecChoice, 18> kVideo{{
    {CodecAction::Default},
    {CodecAction::Drop},
    {CodecAction::Copy},
    {CodecAction::Encode, "mpeg4", nullptr, FourCC('D', 'X', '5', '0')},  // DivX
    {CodecAction::Encode, "libxvid", "mpeg4", FourCC('X', 'V', 'I', 'D')},
    {CodecAction::Encode, "mpeg1video"},
    {CodecAction::Encode, "mpeg2video"},
    {CodecAction::Encode, "h263"},
    {CodecAction::Encode, "h263p"},
    {CodecAction::Encode, "svq1"},
    {CodecAction::Encode, "flv"},
    {CodecAction::Encode, "mpeg4"},
    {CodecAction::Encode, "libtheora"},
    {CodecAction::Encode, "msmpeg4v1"},  // FFmpeg decodes it but has no encoder
    {CodecAction::Encode, "msmpeg4v2"},
    {CodecAction::Encode, "wmv1"},
    {CodecAction::Encode, "wmv2"},
    {CodecAction::Encode, "snow"},
}};

// Audio entry n is element n-1, in step with AudioCodecList in the same way as the video table.
constexpr std::array<CodecChoice, 18> kAudio{{
    {CodecAction::Default},
    {CodecAction::Drop},
    {CodecAction::Copy},
    {CodecAction::Encode, "pcm_alaw"},
    {CodecAction::Encode, "pcm_mulaw"},
    {CodecAction::Encode, "ac3"},
    {CodecAction::Encode, "mp2"},
    {CodecAction::Encode, "libmp3lame"},
    {CodecAction::Encode, "aac"},
    {CodecAction::Encode, "wmav1"},
    {CodecAction::Encode, "wmav2"},
    {CodecAction::Encode, "libvorbis"},
    {CodecAction::Encode, "pcm_s8"},
    {CodecAction::Encode, "pcm_s16be"},
    {CodecAction::Encode, "pcm_s16le"},
    {CodecAction::Encode, "pcm_u8"},
    {CodecAction::Encode, "pcm_u16be"},
    {CodecAction::Encode, "pcm_u16le"},
}};

// Index 0, negatives and anything past N give a value-initialised T. For CodecChoice that is the
// Default action. With N = 18, index 18 gives the last element and index 19 gives Default.
template <typename T, size_t N>
T At(const std::array<T, N>& table, int index) {
    if (index < 1 || index > static_cast<int>(N)) return T{};
    return table[static_cast<size_t>(index - 1)];
}

// Follows the same 1-based rule as At, returning an empty string out of range.
std::string EntryAt(const std::vector<std::string>& list, int index) {
    if (index < 1 || index > static_cast<int>(list.size())) return {};
    return list[static_cast<size_t>(index - 1)];
}

}  // namespace

// A muxer named in the table decides alone: a listed codec gives 1 and any other gives 0, without
// asking FFmpeg. Unfilled slots of each codec array are value-initialised to AV_CODEC_ID_NONE, and
// the check at the inner loop skips them, so NONE never counts as held. For example, "adts" with
// AAC gives 1, and "adts" with MP3 gives 0.
int FormatAccepts(const AVOutputFormat* container, AVCodecID codec) {
    struct Holds {
        const char* muxer;
        std::array<AVCodecID, 8> codecs;
    };
    // Muxers that answer no question about codecs and write whatever they get.
    static const std::array<Holds, 8> known{{
        {"ogg",
         {AV_CODEC_ID_THEORA, AV_CODEC_ID_VORBIS, AV_CODEC_ID_FLAC, AV_CODEC_ID_OPUS, AV_CODEC_ID_SPEEX,
          AV_CODEC_ID_VP8}},
        {"swf", {AV_CODEC_ID_FLV1, AV_CODEC_ID_MJPEG, AV_CODEC_ID_MP3}},
        {"mpeg",
         {AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MPEG4, AV_CODEC_ID_H264, AV_CODEC_ID_MP2,
          AV_CODEC_ID_MP3, AV_CODEC_ID_AC3, AV_CODEC_ID_PCM_S16BE}},
        {"vob",
         {AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MPEG4, AV_CODEC_ID_H264, AV_CODEC_ID_MP2,
          AV_CODEC_ID_MP3, AV_CODEC_ID_AC3, AV_CODEC_ID_PCM_S16BE}},
        {"adts", {AV_CODEC_ID_AAC}},
        {"ac3", {AV_CODEC_ID_AC3}},
        {"mp2", {AV_CODEC_ID_MP2}},
        {"mp3", {AV_CODEC_ID_MP3, AV_CODEC_ID_MP2}},
    }};
    for (const Holds& h : known) {
        if (std::strcmp(container->name, h.muxer) != 0) continue;
        for (AVCodecID id : h.codecs) {
            if (id == codec && id != AV_CODEC_ID_NONE) return 1;
        }
        // The container matched but the codec is not in its list, so the search stops here.
        return 0;
    }
    // Any negative answer from FFmpeg collapses to -1, meaning unknown; the header write then has
    // the last word.
    const int answer = avformat_query_codec(container, codec, FF_COMPLIANCE_NORMAL);
    return answer < 0 ? -1 : answer;
}

// Returns a pointer into the static table, so it stays valid for the program's whole run.
const FormatProfile* FormatProfileAt(int index) {
    if (index < 1 || index > static_cast<int>(kFormats.size())) return nullptr;
    return &kFormats[static_cast<size_t>(index - 1)];
}

CodecChoice VideoCodecChoice(int index) { return At(kVideo, index); }
CodecChoice AudioCodecChoice(int index) { return At(kAudio, index); }
std::string VideoCodecEntry(int index) { return EntryAt(VideoCodecList(), index); }
std::string AudioCodecEntry(int index) { return EntryAt(AudioCodecList(), index); }

}  // namespace quorvex
