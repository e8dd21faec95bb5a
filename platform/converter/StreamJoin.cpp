/*
 * Joins several sources end to end without re-encoding. It opens every source and picks at most
 * one picture and one sound stream from each. It then refuses the join unless every file matches
 * the first in those streams' parameters and the chosen container can take them. CheckStreamJoin
 * only reports this check, the picture match and the total length. JoinStreams repeats the opening
 * and the check, then has StreamJoiner copy each file's packets in turn into one OutputFile. Each
 * file's times are shifted to start where the previous files ended.
 */
#include "platform/converter/StreamJoin.h"

#include "platform/converter/ConverterErrors.h"
#include "platform/converter/ConverterValueLists.h"
#include "platform/converter/FfmpegHandles.h"
#include "platform/converter/OutputFile.h"
#include "platform/converter/OutputFormats.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace quorvex {
namespace {

// The two streams a join carries, picture first: their positions in one source (-1: none).
struct Picked {
    // Slot 0 is the picture and slot 1 the sound. The same slot order indexes outIndex_ and
    // lastDts_ in the joiner.
    std::array<int, 2> index{-1, -1};
};

// Keeps the first non-cover video stream and the first audio stream. Later ones, and every other
// stream type, are ignored.
Picked PickStreams(const AVFormatContext* input) {
    Picked picked;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        // A cover picture is not the file's picture.
        if (type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && picked.index[0] < 0) {
            picked.index[0] = static_cast<int>(i);
        } else if (type == AVMEDIA_TYPE_AUDIO && picked.index[1] < 0) {
            picked.index[1] = static_cast<int>(i);
        }
    }
    return picked;
}

// Two empty extradata blocks match without calling memcmp. Otherwise both the size and every byte
// must agree.
bool SameExtradata(const AVCodecParameters* a, const AVCodecParameters* b) {
    return a->extradata_size == b->extradata_size &&
           (a->extradata_size == 0 || std::memcmp(a->extradata, b->extradata, a->extradata_size) == 0);
}

// Falls back from the codec's aspect to the stream's, then to square pixels. An unset aspect in
// one file therefore matches an explicit 1:1 in another.
AVRational Aspect(const AVStream* stream) {
    AVRational sar = stream->codecpar->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0) sar = stream->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0) sar = {1, 1};
    return sar;
}

// Why the picture of `b` cannot follow that of `a` in one stream; empty when it can.
std::string PictureDifference(AVFormatContext* fa, const AVStream* a, AVFormatContext* fb, const AVStream* b) {
    // Checks in a fixed order and reports the first difference. The joined stream is decoded with
    // the first file's parameters, so each of these must agree for later files to play.
    const AVCodecParameters* pa = a->codecpar;
    const AVCodecParameters* pb = b->codecpar;
    if (pa->codec_id != pb->codec_id) return "video codecs differ";
    if (pa->width != pb->width || pa->height != pb->height) return "picture sizes differ";
    if (av_cmp_q(Aspect(a), Aspect(b)) != 0) return "picture aspects differ";
    if (av_cmp_q(av_guess_frame_rate(fa, const_cast<AVStream*>(a), nullptr),
                 av_guess_frame_rate(fb, const_cast<AVStream*>(b), nullptr)) != 0) {
        return "frame rates differ";
    }
    if (pa->format != pb->format || pa->profile != pb->profile || pa->level != pb->level || !SameExtradata(pa, pb)) {
        return "video codec settings differ";
    }
    return {};
}

// Compares the codec, sample rate, layout, sample format, profile and extradata, since the output
// stream carries only the first file's copy of them.
std::string SoundDifference(const AVStream* a, const AVStream* b) {
    const AVCodecParameters* pa = a->codecpar;
    const AVCodecParameters* pb = b->codecpar;
    if (pa->codec_id != pb->codec_id) return "sound codecs differ";
    if (pa->sample_rate != pb->sample_rate) return "sample rates differ";
    if (av_channel_layout_compare(&pa->ch_layout, &pb->ch_layout) != 0) return "channel layouts differ";
    if (pa->format != pb->format || pa->profile != pb->profile || !SameExtradata(pa, pb)) {
        return "sound codec settings differ";
    }
    return {};
}

// Returns the part after the last '/', or the whole path when there is none.
std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `inputs` and `picked` run in parallel. When `problem` is set, they hold only the files opened
// before the first one that failed.
struct OpenedSources {
    std::vector<ff::InputPtr> inputs;
    std::vector<Picked> picked;
    std::string problem;
};

// Stops at the first source that cannot be opened and records why in `problem`.
OpenedSources OpenAll(const std::vector<std::string>& sources) {
    OpenedSources opened;
    for (const std::string& path : sources) {
        int error = 0;
        ff::InputPtr input = ff::OpenInput(path, error);
        if (!input) {
            opened.problem = "cannot read " + FileName(path) + " (" + ff::ErrorText(error) + ")";
            return opened;
        }
        opened.picked.push_back(PickStreams(input.get()));
        opened.inputs.push_back(std::move(input));
    }
    return opened;
}

std::string Refusal(const OpenedSources& all, int outputFormatIndex) {
    if (all.inputs.empty()) return "there is nothing to join";
    // Element 0 exists here because `inputs` is non-empty and `picked` gets one element per opened
    // input.
    const Picked& first = all.picked[0];
    if (first.index[0] < 0 && first.index[1] < 0) return "a file has neither picture nor sound";
    // Every file is compared with the first rather than its neighbour, so all of them match the
    // parameters the output streams take.
    for (size_t f = 1; f < all.inputs.size(); ++f) {
        const Picked& p = all.picked[f];
        if ((p.index[0] < 0) != (first.index[0] < 0)) return "some files have no picture";
        if ((p.index[1] < 0) != (first.index[1] < 0)) return "some files have no sound";
        AVFormatContext* fa = all.inputs[0].get();
        AVFormatContext* fb = all.inputs[f].get();
        if (p.index[0] >= 0) {
            const std::string why = PictureDifference(fa, fa->streams[first.index[0]], fb, fb->streams[p.index[0]]);
            if (!why.empty()) return why;
        }
        if (p.index[1] >= 0) {
            const std::string why = SoundDifference(fa->streams[first.index[1]], fb->streams[p.index[1]]);
            if (!why.empty()) return why;
        }
    }
    const FormatProfile* profile = FormatProfileAt(outputFormatIndex);
    const AVOutputFormat* container = profile ? av_guess_format(profile->muxer, nullptr, nullptr) : nullptr;
    if (!container) return "the output format is not known";
    const std::string code = profile->code;
    // A sound-only format has no default video encoder, which is how it is told apart here.
    if (first.index[0] >= 0 && !profile->defaultVideo) return "the " + code + " format holds no picture";
    for (const int index : first.index) {
        if (index < 0) continue;
        const AVCodecID id = all.inputs[0]->streams[index]->codecpar->codec_id;
        // Only a definite 0 refuses. An unknown answer (-1) lets the join go on, and WriteHeader
        // decides.
        if (FormatAccepts(container, id) == 0) return "the " + code + " format cannot hold " + avcodec_get_name(id);
    }
    return {};
}

// Compares only the size and aspect, not the codec, so it can be true where Refusal still refuses.
// It gives false with no files or no picture in the first file.
bool SamePicture(const OpenedSources& all) {
    if (all.inputs.empty() || all.picked[0].index[0] < 0) return false;
    const AVStream* a = all.inputs[0]->streams[all.picked[0].index[0]];
    for (size_t f = 1; f < all.inputs.size(); ++f) {
        if (all.picked[f].index[0] < 0) return false;
        const AVStream* b = all.inputs[f]->streams[all.picked[f].index[0]];
        if (a->codecpar->width != b->codecpar->width || a->codecpar->height != b->codecpar->height ||
            av_cmp_q(Aspect(a), Aspect(b)) != 0) {
            return false;
        }
    }
    return true;
}

// One join: the output's streams take the first file's parameters; each file's packets are moved
// by the end of everything before it.
class StreamJoiner {
public:
    // Settings, callbacks and the stop flag are kept by reference, so they must outlive Run.
    StreamJoiner(OpenedSources all, const ConversionSettings& settings, const EngineCallbacks& callbacks,
                 const std::atomic<bool>& stop)
        : all_(std::move(all)), s_(settings), callbacks_(callbacks), stop_(stop) {}

    EngineOutcome Run() {
        if (!OpenOutput()) return EngineOutcome::Failed;
        // Durations that are unknown or not positive are left out, so the percentage counts only
        // files with a known length.
        for (const auto& input : all_.inputs) {
            if (input->duration > 0) totalUs_ += input->duration;
        }
        ff::PacketPtr packet = ff::MakePacket();
        for (size_t f = 0; f < all_.inputs.size(); ++f) {
            const EngineOutcome outcome = CopyFile(f, packet.get());
            // A stop or a failure drops the temporary, so the destination is left as it was.
            if (outcome != EngineOutcome::Completed) {
                output_.Discard();
                return outcome;
            }
        }
        // Every file was read to its end, so the held packets are written rather than dropped.
        const int err = output_.Finish(false);
        if (err < 0) return Fail(ConverterError::WriteFailed, "Writing the output failed: " + ff::ErrorText(err));
        Report(100);
        return EngineOutcome::Completed;
    }

private:
    // Discards before reporting, so no half-written temporary stays behind.
    EngineOutcome Fail(ConverterError code, const std::string& text) {
        output_.Discard();
        if (callbacks_.error) callbacks_.error(ErrorCode(code), text);
        return EngineOutcome::Failed;
    }

    // The steps run in order: Create, streams, tags, Open, then a header with shifting off so
    // copied times stay where the sources put them. A Create failure leaves err negative, skips
    // the stream loop and is reported as a refused format.
    bool OpenOutput() {
        const FormatProfile* profile = FormatProfileAt(s_.outputFormatIndex);
        if (!profile) {
            Fail(ConverterError::UnknownFormat,
                 "Unknown output format number " + std::to_string(s_.outputFormatIndex) + ".");
            return false;
        }
        if (s_.outputPath.empty()) {
            Fail(ConverterError::NoOutputFile, "No output file name was set.");
            return false;
        }
        int err = output_.Create(s_.outputPath, profile->muxer);
        AVFormatContext* out = output_.Context();
        const Picked& first = all_.picked[0];
        // When the first file has no picture, its sound becomes output stream 0, and outIndex_
        // records that mapping per slot.
        for (size_t kind = 0; err >= 0 && kind < first.index.size(); ++kind) {
            if (first.index[kind] < 0) continue;
            const AVStream* from = all_.inputs[0]->streams[first.index[kind]];
            AVStream* to = avformat_new_stream(out, nullptr);
            if (!to) {
                err = AVERROR(ENOMEM);
                break;
            }
            // A copy failure is caught by the loop condition and by the check after the loop.
            err = avcodec_parameters_copy(to->codecpar, from->codecpar);
            // The source container's four-character code may mean nothing in the output's.
            to->codecpar->codec_tag = 0;
            // This is only a request. The muxer may pick another time base while writing the
            // header, and CopyFile reads to->time_base afterwards, so it uses the one actually
            // chosen.
            to->time_base = from->time_base;
            to->sample_aspect_ratio = from->sample_aspect_ratio;
            to->avg_frame_rate = from->avg_frame_rate;
            to->r_frame_rate = from->r_frame_rate;
            outIndex_[kind] = to->index;
        }
        if (err < 0) {
            Fail(ConverterError::FormatRefused,
                 "The " + std::string(profile->code) + " format refused the streams: " + ff::ErrorText(err));
            return false;
        }
        if (s_.tagsEnabled) {
            auto set = [out](const char* key, const std::string& value) {
                if (!value.empty()) av_dict_set(&out->metadata, key, value.c_str(), 0);
            };
            set("title", s_.tagTitle);
            set("artist", s_.tagAuthor);
            set("author", s_.tagAuthor);
            set("comment", s_.tagComment);
        }
        err = output_.Open();
        if (err < 0) {
            Fail(ConverterError::OutputUnwritable,
                 "Cannot create the output file: " + s_.outputPath + " (" + ff::ErrorText(err) + ")");
            return false;
        }
        err = output_.WriteHeader(false);
        if (err < 0) {
            Fail(ConverterError::FormatRefused,
                 "The " + std::string(profile->code) + " format refused the streams: " + ff::ErrorText(err));
            return false;
        }
        // With no last dts per stream, the first packet of each stream is never bumped.
        lastDts_.fill(AV_NOPTS_VALUE);
        return true;
    }

    // Reads one source to its end and writes its picked packets. Each packet is rescaled to the
    // output stream's time base and moved by offsetUs_ minus the file's start. Suppose the earlier
    // files end at 10 s and this one starts at 1.4 s. The shift is then 8.6 s, so this file's
    // first instant lands at 10 s.
    EngineOutcome CopyFile(size_t f, AVPacket* packet) {
        AVFormatContext* input = all_.inputs[f].get();
        const Picked& picked = all_.picked[f];
        const int64_t startUs = input->start_time != AV_NOPTS_VALUE ? input->start_time : 0;
        // Starting from the current offset means a file with no timed packets never moves the next
        // file backwards.
        int64_t fileEndUs = offsetUs_;
        for (;;) {
            // The stop flag is checked before each read. Run then discards the temporary.
            if (stop_.load()) return EngineOutcome::Stopped;
            const int read = av_read_frame(input, packet);
            if (read == AVERROR_EOF) break;
            if (read < 0) {
                return Fail(ConverterError::ReadFailed,
                            "Reading the source failed: " + FileName(input->url) + " (" + ff::ErrorText(read) + ")");
            }
            size_t kind = 0;
            while (kind < picked.index.size() && picked.index[kind] != packet->stream_index) ++kind;
            // Packets of streams that were not picked are released and skipped.
            if (kind == picked.index.size()) {
                av_packet_unref(packet);
                continue;
            }
            const AVStream* from = input->streams[packet->stream_index];
            AVStream* to = output_.Context()->streams[outIndex_[kind]];
            // The same shift applies to every packet of this file in this stream. It is computed
            // in microseconds first so both kinds of stream use one offset.
            const int64_t shift = av_rescale_q(offsetUs_ - startUs, AV_TIME_BASE_Q, to->time_base);
            av_packet_rescale_ts(packet, from->time_base, to->time_base);
            if (packet->pts != AV_NOPTS_VALUE) packet->pts += shift;
            if (packet->dts != AV_NOPTS_VALUE) packet->dts += shift;
            // Each stream's times only go forward, also across a seam whose rounding met.
            int64_t& last = lastDts_[kind];
            if (packet->dts != AV_NOPTS_VALUE) {
                // Suppose the last dts was 900 and this packet's dts is also 900: it becomes 901,
                // and a pts of 900 is raised to 901 by the next line, so pts never falls behind
                // dts.
                if (last != AV_NOPTS_VALUE && packet->dts <= last) packet->dts = last + 1;
                if (packet->pts != AV_NOPTS_VALUE && packet->pts < packet->dts) packet->pts = packet->dts;
                last = packet->dts;
            }
            const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (ts != AV_NOPTS_VALUE) {
                int64_t duration = packet->duration;
                // A picture packet without a duration counts as one frame at the guessed rate. At
                // 25 fps with a 1/90000 time base, that is 3600. A sound packet without one adds
                // only its start.
                if (duration <= 0 && kind == 0) {
                    const AVRational rate = av_guess_frame_rate(input, const_cast<AVStream*>(from), nullptr);
                    if (rate.num > 0) duration = av_rescale_q(1, av_inv_q(rate), to->time_base);
                }
                // The latest end seen becomes the next file's offset.
                fileEndUs = std::max(fileEndUs, av_rescale_q(ts + duration, to->time_base, AV_TIME_BASE_Q));
                ReportAt(av_rescale_q(ts, to->time_base, AV_TIME_BASE_Q));
            }
            packet->stream_index = outIndex_[kind];
            // The byte position in the source has no meaning in the output.
            packet->pos = -1;
            const int err = output_.Write(packet, to->time_base);
            // The packet is released whether or not the write worked, so the same packet can be
            // read into again.
            av_packet_unref(packet);
            if (err < 0) return Fail(ConverterError::WriteFailed, "Writing the output failed: " + ff::ErrorText(err));
        }
        // The next file starts where this file's latest packet ended.
        offsetUs_ = fileEndUs;
        return EngineOutcome::Completed;
    }

    // Reports at most once every 100 ms and caps the percentage at 99. The 100 comes only from Run
    // after Finish. For example, 45 s into a 90 s total reports 50.
    void ReportAt(int64_t us) {
        if (totalUs_ <= 0) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport_ < std::chrono::milliseconds(100)) return;
        lastReport_ = now;
        Report(static_cast<int>(std::clamp<int64_t>(us * 100 / totalUs_, 0, 99)),
               static_cast<double>(us) / AV_TIME_BASE);
    }

    void Report(int percent, double seconds = -1) {
        // Without a time, the end of the files copied so far is reported.
        if (seconds < 0) seconds = static_cast<double>(offsetUs_) / AV_TIME_BASE;
        if (callbacks_.progress) callbacks_.progress(percent, seconds, 0);
    }

    OpenedSources all_;
    const ConversionSettings& s_;
    const EngineCallbacks& callbacks_;
    const std::atomic<bool>& stop_;
    OutputFile output_;
    std::array<int, 2> outIndex_{-1, -1};
    // The last dts written per slot, in the output stream's time base, carried across files so the
    // seams keep times rising.
    std::array<int64_t, 2> lastDts_{AV_NOPTS_VALUE, AV_NOPTS_VALUE};
    // The end of everything copied so far, in microseconds, and the start for the next file.
    int64_t offsetUs_ = 0;
    int64_t totalUs_ = 0;
    std::chrono::steady_clock::time_point lastReport_{};
};

}  // namespace

// Opens the sources only to inspect them and writes nothing. If a file could not be opened, the
// length covers only the files opened before it. Unknown lengths count as zero.
StreamJoinCheck CheckStreamJoin(const std::vector<std::string>& sources, int outputFormatIndex) {
    const OpenedSources all = OpenAll(sources);
    StreamJoinCheck check;
    check.refusal = all.problem.empty() ? Refusal(all, outputFormatIndex) : all.problem;
    check.samePicture = all.problem.empty() && SamePicture(all);
    int64_t total = 0;
    for (const auto& input : all.inputs) total += std::max<int64_t>(input->duration, 0);
    // Rounds to the nearest second: a total of 90.6 s gives 91.
    check.lengthSeconds = static_cast<int>((total + AV_TIME_BASE / 2) / AV_TIME_BASE);
    return check;
}

// Opens and checks the sources again rather than relying on an earlier CheckStreamJoin. A refusal
// is reported as a stream copy that is impossible.
EngineOutcome JoinStreams(const std::vector<std::string>& sources, const ConversionSettings& settings,
                          const EngineCallbacks& callbacks, const std::atomic<bool>& stop) {
    OpenedSources all = OpenAll(sources);
    std::string refusal = all.problem.empty() ? Refusal(all, settings.outputFormatIndex) : all.problem;
    if (!refusal.empty()) {
        if (callbacks.error) {
            callbacks.error(ErrorCode(ConverterError::StreamCopyImpossible),
                            "The files cannot be joined without re-encoding: " + refusal);
        }
        return EngineOutcome::Failed;
    }
    return StreamJoiner(std::move(all), settings, callbacks, stop).Run();
}

}  // namespace quorvex
