#include "burner/audio/FfmpegDecodeStream.h"

#include <algorithm>
#include <cstring>

namespace tavrin::audio {

std::unique_ptr<FfmpegDecodeStream> FfmpegDecodeStream::Open(const WAVEFORMATEX* source, const WAVEFORMATEX& output) {
    if (source->nChannels == 0 || source->nSamplesPerSec == 0) return nullptr;
    if (output.nChannels != source->nChannels || output.nSamplesPerSec != source->nSamplesPerSec) return nullptr;
    // Without FFmpeg the encoding cannot be decoded, as any other it does not know; the reason
    // stays with Ffmpeg().
    const FfmpegApi* av = Ffmpeg();
    if (!av) return nullptr;
    const AVCodecTag* const tables[] = {av->avformat_get_riff_audio_tags(), nullptr};
    const AVCodecID id = av->av_codec_get_id(tables, EffectiveFormatTag(source));
    if (id == AV_CODEC_ID_NONE) return nullptr;
    const AVCodec* decoder = av->avcodec_find_decoder(id);
    if (!decoder) return nullptr;

    const AVSampleFormat outFormat = output.wBitsPerSample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    std::unique_ptr<FfmpegDecodeStream> stream(new FfmpegDecodeStream(*av, *source, output, outFormat));
    stream->codec_.reset(av->avcodec_alloc_context3(decoder));
    AVCodecContext* c = stream->codec_.get();
    if (!c) return nullptr;
    c->sample_rate = static_cast<int>(source->nSamplesPerSec);
    av->av_channel_layout_default(&c->ch_layout, source->nChannels);
    c->block_align = source->nBlockAlign;
    c->bits_per_coded_sample = source->wBitsPerSample;
    c->bit_rate = static_cast<int64_t>(source->nAvgBytesPerSec) * 8;
    if (source->cbSize > 0) {
        c->extradata = static_cast<uint8_t*>(av->av_mallocz(source->cbSize + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!c->extradata) return nullptr;
        std::memcpy(c->extradata, reinterpret_cast<const uint8_t*>(source) + sizeof(WAVEFORMATEX), source->cbSize);
        c->extradata_size = source->cbSize;
    }
    if (av->avcodec_open2(c, decoder, nullptr) < 0) return nullptr;
    // Sample codecs (A-law, mu-law) take any number of whole blocks in one packet; block codecs
    // (ADPCM) need one block a packet; framed codecs are cut by their parser.
    // MPEG audio in WAV declares a block align that has nothing to do with its frames, so a
    // codec with a parser is always cut by the parser.
    stream->wholeBlocksPerPacket_ = av->av_get_exact_bits_per_sample(id) > 0;
    if (!stream->wholeBlocksPerPacket_) stream->parser_.reset(av->av_parser_init(id));
    stream->packet_.reset(av->av_packet_alloc());
    stream->frame_.reset(av->av_frame_alloc());
    if (!stream->packet_ || !stream->frame_) return nullptr;
    return stream;
}

uint32_t FfmpegDecodeStream::SourceSizeFor(uint32_t outputBytes) const {
    const uint32_t align = std::max<uint32_t>(1, source_.nBlockAlign);
    uint64_t bytes = outputBytes;
    if (source_.nAvgBytesPerSec != 0 && output_.nAvgBytesPerSec != 0)
        bytes = static_cast<uint64_t>(outputBytes) * source_.nAvgBytesPerSec / output_.nAvgBytesPerSec;
    bytes -= bytes % align;
    return static_cast<uint32_t>(std::clamp<uint64_t>(bytes, align, 64u << 20));
}

void FfmpegDecodeStream::ReceiveFrames() {
    while (av_.avcodec_receive_frame(codec_.get(), frame_.get()) == 0) {
        toPcm_.Append(*frame_, pending_.back());
        av_.av_frame_unref(frame_.get());
    }
}

bool FfmpegDecodeStream::Decode(const uint8_t* data, int size) {
    if (!data) {
        if (drained_) return true;
        drained_ = true;
        av_.avcodec_send_packet(codec_.get(), nullptr);
        ReceiveFrames();
        return true;
    }
    // Decoders may read a little past a packet's end; the copy gives them zeroed padding.
    scratch_.resize(static_cast<size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(scratch_.data(), data, static_cast<size_t>(size));
    std::memset(scratch_.data() + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    packet_->data = scratch_.data();
    packet_->size = size;
    const int sent = av_.avcodec_send_packet(codec_.get(), packet_.get());
    ReceiveFrames();
    return sent >= 0;
}

bool FfmpegDecodeStream::Convert(const uint8_t* src, uint32_t length, bool end, uint8_t* dst, uint32_t dstSize,
                                 uint32_t& consumed, uint32_t& produced) {
    consumed = 0;
    bool ok = true;
    if (parser_) {
        // Parsers read ahead of the bytes they are given: they get a copy with zeroed padding.
        parseInput_.resize(static_cast<size_t>(length) + AV_INPUT_BUFFER_PADDING_SIZE);
        if (length > 0) std::memcpy(parseInput_.data(), src, length);
        std::memset(parseInput_.data() + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);
        src = parseInput_.data();
        while (consumed < length || (end && !drained_)) {
            uint8_t* out = nullptr;
            int outSize = 0;
            const bool flushing = consumed >= length;
            const int used = av_.av_parser_parse2(
                parser_.get(), codec_.get(), &out, &outSize, flushing ? nullptr : src + consumed,
                flushing ? 0 : static_cast<int>(length - consumed), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
            if (used < 0 || (used == 0 && outSize == 0 && !flushing)) break;  // the rest waits for more bytes
            consumed += static_cast<uint32_t>(used);
            if (outSize > 0) ok = Decode(out, outSize) && ok;
            if (flushing && outSize == 0) Decode(nullptr, 0);
        }
    } else {
        const uint32_t align = std::max<uint32_t>(1, source_.nBlockAlign);
        const uint32_t whole = length - length % align;
        if (wholeBlocksPerPacket_) {
            if (whole > 0) ok = Decode(src, static_cast<int>(whole));
        } else {
            for (uint32_t at = 0; at < whole; at += align) ok = Decode(src + at, static_cast<int>(align)) && ok;
        }
        consumed = whole;
        if (end) Decode(nullptr, 0);
    }
    produced = static_cast<uint32_t>(pending_.Take(dst, dstSize));
    return ok || produced > 0;
}

}  // namespace tavrin::audio
