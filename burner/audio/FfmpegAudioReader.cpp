#include "burner/audio/FfmpegAudioReader.h"

#include <algorithm>
#include <cmath>

namespace tavrin::audio {
namespace {

constexpr int64_t kSeekPrerollFrames = 8192;
constexpr int64_t kUnknown = INT64_MIN;

AVSampleFormat PackedWidthOf(const FfmpegApi& av, AVSampleFormat decoded) {
    switch (av.av_get_packed_sample_fmt(decoded)) {
        case AV_SAMPLE_FMT_U8:
            return AV_SAMPLE_FMT_U8;
        case AV_SAMPLE_FMT_S16:
            return AV_SAMPLE_FMT_S16;
        default:
            return AV_SAMPLE_FMT_S32;
    }
}

}  // namespace

FfmpegAudioReader::OpenResult FfmpegAudioReader::Open(const std::string& path, AVSampleFormat format) {
    Close();
    // Without FFmpeg no file opens, as if it were unreadable; the reason stays with Ffmpeg().
    av_ = Ffmpeg();
    if (!av_) return OpenResult::CannotOpen;
    AVFormatContext* raw = nullptr;
    if (av_->avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return OpenResult::CannotOpen;
    format_.reset(raw);
    if (av_->avformat_find_stream_info(raw, nullptr) < 0) {
        Close();
        return OpenResult::CannotOpen;
    }
    const AVCodec* decoder = nullptr;
    stream_ = av_->av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) {
        Close();
        return OpenResult::NoAudio;
    }
    const AVStream* st = raw->streams[stream_];
    codec_.reset(av_->avcodec_alloc_context3(decoder));
    if (codec_) codec_->pkt_timebase = st->time_base;  // lets the decoder restamp trimmed frames
    if (!codec_ || av_->avcodec_parameters_to_context(codec_.get(), st->codecpar) < 0 ||
        av_->avcodec_open2(codec_.get(), decoder, nullptr) < 0 || codec_->sample_rate <= 0 ||
        codec_->ch_layout.nb_channels <= 0 || codec_->ch_layout.nb_channels > 0xFFFF) {
        Close();
        return OpenResult::NoAudio;
    }
    // Only the chosen stream is demuxed: video packets of a WMV are never read.
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        if (static_cast<int>(i) != stream_) raw->streams[i]->discard = AVDISCARD_ALL;
    delivered_ = format != AV_SAMPLE_FMT_NONE ? format : PackedWidthOf(*av_, codec_->sample_fmt);
    rate_ = codec_->sample_rate;
    channels_ = codec_->ch_layout.nb_channels;
    toPcm_ = std::make_unique<FrameToPcm>(*av_, delivered_, rate_, channels_);
    packet_.reset(av_->av_packet_alloc());
    frame_.reset(av_->av_frame_alloc());

    if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
        totalFrames_ = av_->av_rescale_q(st->duration, st->time_base, AVRational{1, rate_});
    } else if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0) {
        totalFrames_ = av_->av_rescale(raw->duration, rate_, AV_TIME_BASE);
    }
    durationMs_ = raw->duration != AV_NOPTS_VALUE && raw->duration > 0 ? (raw->duration + 500) / 1000
                                                                       : av_->av_rescale(totalFrames_, 1000, rate_);
    return OpenResult::Ok;
}

void FfmpegAudioReader::Close() {
    codec_.reset();
    format_.reset();
    packet_.reset();
    frame_.reset();
    toPcm_.reset();
    queue_.Clear();
    stream_ = -1;
    rate_ = channels_ = 0;
    totalFrames_ = durationMs_ = positionFrames_ = 0;
    dropUntil_ = nextFrameStart_ = -1;
    firstStamp_ = landedAt_ = kUnknown;
    draining_ = ended_ = failed_ = false;
}

int FfmpegAudioReader::CodedBitsPerSample() const {
    return format_ ? format_->streams[stream_]->codecpar->bits_per_coded_sample : 0;
}

int64_t FfmpegAudioReader::FrameStart(const AVFrame& frame) const {
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE) return -1;
    const AVStream* st = format_->streams[stream_];
    const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    return av_->av_rescale_q(frame.best_effort_timestamp - start, st->time_base, AVRational{1, rate_});
}

FfmpegAudioReader::ReadState FfmpegAudioReader::DecodeMore() {
    while (true) {
        const int received = av_->avcodec_receive_frame(codec_.get(), frame_.get());
        if (received == 0) {
            const int bytesPerFrame = av_->av_get_bytes_per_sample(delivered_) * Channels();
            PcmBytes& bytes = queue_.back();
            const size_t before = bytes.size();
            toPcm_->Append(*frame_, bytes);
            // Decoders that split a packet into several frames stamp only the first; the others
            // follow on from it.
            int64_t stamped = FrameStart(*frame_);
            // Decoders with a start-up delay give their first samples a later time stamp; sample
            // numbers count from the first sample delivered.
            if (firstStamp_ == kUnknown && stamped >= 0) firstStamp_ = stamped;
            if (stamped >= 0) stamped -= firstStamp_;
            const int64_t start = stamped >= 0 ? stamped : nextFrameStart_;
            const int64_t produced = static_cast<int64_t>(bytes.size() - before) / bytesPerFrame;
            nextFrameStart_ = start < 0 ? -1 : start + produced;
            if (landedAt_ == kUnknown && start >= 0) landedAt_ = start;
            if (dropUntil_ >= 0) {
                // Decoding restarted at a packet before the seek target: drop the frames before it.
                const int64_t drop = start < 0 ? 0 : std::clamp<int64_t>(dropUntil_ - start, 0, produced);
                bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(before),
                            bytes.begin() + static_cast<ptrdiff_t>(before + drop * bytesPerFrame));
                if (drop < produced) dropUntil_ = -1;
            }
            av_->av_frame_unref(frame_.get());
            return ReadState::More;
        }
        if (received == AVERROR_EOF) {
            ended_ = true;
            return ReadState::End;
        }
        if (received != AVERROR(EAGAIN)) {
            failed_ = true;
            return ReadState::Failed;
        }
        if (draining_) {
            ended_ = true;
            return ReadState::End;
        }
        const int rc = av_->av_read_frame(format_.get(), packet_.get());
        if (rc < 0) {
            // End of the file, or a read error: either way the decoder gives out what it still holds.
            if (rc != AVERROR_EOF) failed_ = true;
            draining_ = true;
            av_->avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_)
            av_->avcodec_send_packet(codec_.get(), packet_.get());  // a bad packet is skipped
        av_->av_packet_unref(packet_.get());
    }
}

size_t FfmpegAudioReader::Read(uint8_t* out, size_t bytes, ReadState& state) {
    state = ReadState::More;
    if (!IsOpen()) {
        state = ReadState::Failed;
        return 0;
    }
    const size_t frameBytes = static_cast<size_t>(av_->av_get_bytes_per_sample(delivered_)) * Channels();
    bytes -= bytes % frameBytes;
    size_t done = 0;
    while (done < bytes) {
        if (queue_.size() == 0) {
            if (ended_ || failed_ || DecodeMore() != ReadState::More) break;
            continue;
        }
        done += queue_.Take(out + done, bytes - done);
    }
    positionFrames_ += static_cast<int64_t>(done / frameBytes);
    if (done < bytes) state = failed_ ? ReadState::Failed : ReadState::End;
    return done;
}

bool FfmpegAudioReader::SeekToFrame(int64_t frame) {
    if (!IsOpen()) return false;
    const AVStream* st = format_->streams[stream_];
    const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    if (firstStamp_ == kUnknown) {
        // Learn where the first sample is stamped before moving away from it.
        ReadState state = ReadState::More;
        while (state == ReadState::More && firstStamp_ == kUnknown && queue_.size() == 0) state = DecodeMore();
    }
    const int64_t offset = firstStamp_ == kUnknown ? 0 : firstStamp_;
    // Lossy decoders need some history (overlap, bit reservoir) before their output is right, so
    // decoding restarts a little before the target and drops the lead-in. Containers without an
    // exact index may land later than asked; then the restart moves further back, and at last to
    // the very start, from where decoding always reaches the target.
    int64_t lead = std::max<int64_t>(kSeekPrerollFrames, st->codecpar->seek_preroll);
    for (int attempt = 0;; ++attempt) {
        const int64_t restart = attempt >= 4 ? 0 : std::max<int64_t>(0, frame - lead);
        const int64_t ts =
            restart == 0 ? start : start + av_->av_rescale_q(restart + offset, AVRational{1, rate_}, st->time_base);
        if (av_->avformat_seek_file(format_.get(), stream_, INT64_MIN, ts, ts, 0) < 0 &&
            av_->av_seek_frame(format_.get(), stream_, ts, AVSEEK_FLAG_BACKWARD) < 0) {
            if (restart == 0) return false;
            lead *= 4;
            continue;
        }
        av_->avcodec_flush_buffers(codec_.get());
        queue_.Clear();
        draining_ = ended_ = failed_ = false;
        dropUntil_ = frame;
        nextFrameStart_ = -1;
        landedAt_ = kUnknown;
        positionFrames_ = frame;
        ReadState state = ReadState::More;
        while (state == ReadState::More && landedAt_ == kUnknown && queue_.size() == 0) state = DecodeMore();
        if (restart == 0 || landedAt_ == kUnknown || landedAt_ <= frame) return true;
        lead *= 4;
    }
}

std::vector<std::pair<std::string, std::string>> FfmpegAudioReader::Metadata() const {
    std::vector<std::pair<std::string, std::string>> entries;
    if (!IsOpen()) return entries;
    for (const AVDictionary* dict : {static_cast<const AVDictionary*>(format_->metadata),
                                     static_cast<const AVDictionary*>(format_->streams[stream_]->metadata)}) {
        const AVDictionaryEntry* e = nullptr;
        while ((e = av_->av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX))) entries.emplace_back(e->key, e->value);
    }
    return entries;
}

}  // namespace tavrin::audio
