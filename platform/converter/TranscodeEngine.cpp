/*
 * Converts one source file into one output file, one pipe per output stream. Job::Run first
 * prepares: it looks up the format profile, opens the input, picks one picture and one sound
 * stream, optionally measures loudness, then creates the output with its pipes and writes the
 * header. Convert then reads packets and hands each to the pipe of its source stream until the end
 * of input, a stop, a full size budget or every pipe passing the window's end. It then drains or
 * drops what the pipes hold and finishes or discards the file. A failure is kept as a code and
 * text and handed to the error callback by Run.
 */
#include "platform/converter/TranscodeEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/converter/ContinuousTimestamps.h"
#include "platform/converter/ConverterErrors.h"
#include "platform/converter/EncoderSetup.h"
#include "platform/converter/FfmpegHandles.h"
#include "platform/converter/FfmpegLog.h"
#include "platform/converter/Loudness.h"
#include "platform/converter/OutputFile.h"
#include "platform/converter/OutputFormats.h"
#include "platform/converter/PlayedLength.h"
#include "platform/converter/StreamPipe.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace quorvex {
namespace {

using Clock = std::chrono::steady_clock;

// A source counts as cut short when it ends this much before its stated length, both ways.
constexpr double kShortfallSeconds = 1.0;
// Both limits must be passed: a 600 s source missing 20 s is not short (5% is 30 s), while a 10 s
// source missing 1.5 s is, as it passes both 1 s and 0.5 s.
constexpr double kShortfallShare = 0.05;

// What one output stream will be made of, decided before anything is written.
struct StreamChoice {
    // The source stream index; -1 leaves this output stream out.
    int sourceIndex = -1;
    bool copy = false;
    // Null for a copied stream.
    const AVCodec* encoder = nullptr;
    CodecChoice entry;
    // Passed on to the audio planner; video planning takes the entry instead.
    bool defaultCodec = false;
};

// Keeps references to the settings, callbacks and stop flag, so it must not outlive the call that
// made it.
class Job {
public:
    Job(const ConversionSettings& s, const EngineCallbacks& cb, const std::atomic<bool>& stop, ff::InputPtr opened)
        : s_(s), cb_(cb), stop_(stop), input_(std::move(opened)) {}

    // A stop is never handed to the error callback. After a cut-short run, code_ and text_ hold
    // the read failure that Convert set while still returning true.
    EngineOutcome Run() {
        if (!Prepare() || !Convert()) {
            if (stopped_) return EngineOutcome::Stopped;
            if (cb_.error) cb_.error(ErrorCode(code_), text_);
            return EngineOutcome::Failed;
        }
        if (cutShort_) {
            if (cb_.error) cb_.error(ErrorCode(code_), text_);
            return EngineOutcome::CutShort;
        }
        // A stop seen in Convert discards the file and returns true, so stopped_ is checked here
        // as well.
        return stopped_ ? EngineOutcome::Stopped : EngineOutcome::Completed;
    }

private:
    bool Fail(ConverterError code, std::string text) {
        code_ = code;
        text_ = std::move(text);
        return false;
    }

    // Streams are chosen before loudness is measured, because measuring is skipped for copied or
    // absent sound, and before the output opens, because the container depends on the chosen video
    // encoder.
    bool Prepare() {
        format_ = FormatProfileAt(s_.outputFormatIndex);
        if (!format_) {
            return Fail(ConverterError::UnknownFormat,
                        "Unknown output format number " + std::to_string(s_.outputFormatIndex) + ".");
        }
        if (s_.outputPath.empty()) return Fail(ConverterError::NoOutputFile, "No output file name was set.");
        int err = 0;
        std::string why;
        // An input the caller already opened is used as it is.
        if (!input_) input_ = ff::OpenInput(s_.inputPath, err, &why);
        if (!input_) {
            return Fail(ConverterError::SourceUnreadable, "Cannot open the source file: " + s_.inputPath + " (" +
                                                              (why.empty() ? ff::ErrorText(err) : why) + ")");
        }
        if (!ChooseStreams()) return false;
        if (!MeasureLoudnessFirst()) return false;
        return OpenOutput();
    }

    // The first of the two loudness passes; the second is the filter it leaves for the sound.
    // A copied sound stream is left as it is: copying means not touching its samples.
    bool MeasureLoudnessFirst() {
        // Nothing to measure when the setting is off, no sound is output, or the sound is copied.
        if (!s_.normalizeLoudness || audio_.sourceIndex < 0 || audio_.copy) return true;
        LoudnessMeasurement measured;
        std::string why;
        if (!MeasureLoudness(s_.inputPath, s_.rangeStartSeconds, s_.rangeLengthSeconds, stop_, measured, why)) {
            // A measurement that ended because of a stop counts as stopped, not as failed.
            if (stop_.load(std::memory_order_relaxed)) {
                stopped_ = true;
                return false;
            }
            return Fail(ConverterError::FilterFailed, "The loudness of the source could not be measured: " + why);
        }
        // The filter is placed before the sound's own filters in AddPipe.
        loudnessFilter_ = LoudnessFilter(measured, s_.loudnessTargetLufs);
        return true;
    }

    const AVOutputFormat* Container() const {
        // Only an encoded MPEG-2 video switches an "mpeg" format to the "vob" muxer; a copied
        // stream has no encoder and keeps the profile's muxer.
        const bool mpeg2 = video_.encoder && video_.encoder->id == AV_CODEC_ID_MPEG2VIDEO;
        // MPEG-2 video belongs in an MPEG-2 program stream.
        const char* muxer = std::strcmp(format_->muxer, "mpeg") == 0 && mpeg2 ? "vob" : format_->muxer;
        return av_guess_format(muxer, nullptr, nullptr);
    }

    bool ChooseStreams() {
        // When the best video stream is a cover picture, the source is treated as having no
        // picture.
        int v = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (v >= 0 && (input_->streams[v]->disposition & AV_DISPOSITION_ATTACHED_PIC)) v = -1;
        const int a = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        // A format without a default video encoder takes no picture: video_ stays unset.
        if (format_->defaultVideo &&
            !Choose(true, v, VideoCodecChoice(s_.videoCodecIndex), format_->defaultVideo, video_)) {
            return false;
        }
        if (!Choose(false, a, AudioCodecChoice(s_.audioCodecIndex), format_->defaultAudio, audio_)) {
            return false;
        }
        // A silent track is planned only when the source has no sound, the setting asks for one
        // and a picture is output.
        if (a < 0 && s_.silenceForSilentSource && video_.sourceIndex >= 0 && !ChooseSilence()) return false;
        // Both can be missing even when the source has streams, when the codec entries drop them.
        if (video_.sourceIndex < 0 && audio_.sourceIndex < 0) {
            return Fail(ConverterError::NothingToConvert,
                        std::string("Nothing to convert: the source has no stream that the ") + format_->code +
                            " output takes with these codecs.");
        }
        return true;
    }

    bool Choose(bool isVideo, int sourceIndex, const CodecChoice& entry, const char* defaultEncoder,
                StreamChoice& out) {
        // A missing stream or a dropping entry leaves `out` unset and is no error.
        if (sourceIndex < 0 || entry.action == CodecAction::Drop) return true;
        const std::string kind = isVideo ? "video" : "audio";
        const std::string name = isVideo ? VideoCodecEntry(s_.videoCodecIndex) : AudioCodecEntry(s_.audioCodecIndex);
        const ConverterError unavailable =
            isVideo ? ConverterError::VideoCodecUnavailable : ConverterError::AudioCodecUnavailable;
        // The profile's own muxer is checked here, not Container(), which needs the video encoder
        // still being chosen.
        const AVOutputFormat* container = av_guess_format(format_->muxer, nullptr, nullptr);
        out.entry = entry;
        if (entry.action == CodecAction::Copy) {
            const AVCodecID id = input_->streams[sourceIndex]->codecpar->codec_id;
            // Only a result of 0 refuses the codec.
            if (FormatAccepts(container, id) == 0) {
                return Fail(ConverterError::StreamCopyImpossible,
                            (isVideo ? "Same Video Codec: " : "Same Audio Codec: ") + std::string("the source's ") +
                                kind + " codec " + avcodec_get_name(id) + " cannot be stored in the " + format_->code +
                                " format.");
            }
            out.copy = true;
            out.sourceIndex = sourceIndex;
            return true;
        }
        out.defaultCodec = entry.action == CodecAction::Default;
        const char* encoderName = out.defaultCodec ? defaultEncoder : entry.encoder;
        out.encoder = avcodec_find_encoder_by_name(encoderName);
        // The entry's fallback encoder is tried when the first one is not available on this
        // system.
        if (!out.encoder && entry.fallback) out.encoder = avcodec_find_encoder_by_name(entry.fallback);
        if (!out.encoder) {
            return Fail(unavailable, "The " + kind + " codec \"" + name + "\" cannot be written to the " +
                                         format_->code + " format: no encoder for it (" + encoderName +
                                         ") is available on this system.");
        }
        // An encoder that exists may still make a codec the container cannot store.
        if (FormatAccepts(container, out.encoder->id) == 0) {
            return Fail(unavailable, "The " + kind + " codec \"" + name + "\" cannot be written to the " +
                                         format_->code + " format: the format cannot hold " +
                                         avcodec_get_name(out.encoder->id) + ".");
        }
        out.sourceIndex = sourceIndex;
        return true;
    }

    // The output's sound encoder for a source without sound; none when the entry drops sound.
    bool ChooseSilence() {
        // Unlike Choose, a missing encoder is no error: silence_.encoder stays null and OpenOutput
        // adds no silent track.
        CodecChoice entry = AudioCodecChoice(s_.audioCodecIndex);
        // A format without a default sound encoder gets no silent track, whatever the entry names.
        if (entry.action == CodecAction::Drop || !format_->defaultAudio) return true;
        if (entry.action == CodecAction::Copy) entry.action = CodecAction::Default;  // nothing to copy
        const char* name = entry.action == CodecAction::Default ? format_->defaultAudio : entry.encoder;
        silence_.encoder = avcodec_find_encoder_by_name(name);
        if (!silence_.encoder && entry.fallback) silence_.encoder = avcodec_find_encoder_by_name(entry.fallback);
        silence_.entry = entry;
        silence_.defaultCodec = entry.action == CodecAction::Default;
        return true;
    }

    // Must run after the video pipe was added: the silence pipe follows pipes_.front(), the
    // picture output it keeps pace with.
    bool AddSilence() {
        AVStream* target = avformat_new_stream(output_.Context(), nullptr);
        if (!target) return Fail(ConverterError::OutputUnwritable, "Out of memory.");
        // The encoder is planned as for a plain stereo source at CD rate.
        ff::CodecPtr plain(avcodec_alloc_context3(nullptr));
        if (!plain) return Fail(ConverterError::OutputUnwritable, "Out of memory.");
        plain->sample_rate = 44100;
        plain->sample_fmt = AV_SAMPLE_FMT_S16;
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&plain->ch_layout, &stereo);
        EncoderPlan plan;
        std::string why;
        const std::string entry = AudioCodecEntry(s_.audioCodecIndex);
        if (!PlanAudioEncoder(s_, plain.get(), silence_.encoder, *format_, silence_.defaultCodec,
                              output_.Context()->oformat, plan, why)) {
            return Fail(ConverterError::AudioCodecUnavailable, "The audio codec \"" + entry +
                                                                   "\" cannot be written to the " + format_->code +
                                                                   " format: " + why + ".");
        }
        ff::ClearLastLogError();
        const int err = avcodec_open2(plan.encoder.get(), silence_.encoder, nullptr);
        if (err < 0) {
            std::string reason = ff::LastLogError();
            if (reason.empty()) reason = ff::ErrorText(err);
            return Fail(ConverterError::EncoderRejected, "The sound encoder " + std::string(silence_.encoder->name) +
                                                             " (\"" + entry + "\") refused the settings for the " +
                                                             format_->code + " format: " + reason);
        }
        // The output stream's parameters and time base are taken from the opened encoder, so they
        // match what it produces.
        avcodec_parameters_from_context(target->codecpar, plan.encoder.get());
        target->time_base = plan.encoder->time_base;
        pipes_.push_back(MakeSilencePipe(input_->streams[video_.sourceIndex], target, output_, window_,
                                         std::move(plan.encoder), *pipes_.front()));
        // Kept apart because it takes no packets of its own: Convert drives it after every packet
        // read.
        silencePipe_ = pipes_.back().get();
        return true;
    }

    bool OpenOutput() {
        // Installed before anything is written, so failures can report the library's own logged
        // reason.
        ff::InstallLogCapture();
        const AVOutputFormat* container = Container();
        if (!container || output_.Create(s_.outputPath, container->name) < 0) {
            return Fail(ConverterError::UnknownFormat,
                        std::string("The ") + format_->code + " format is not available on this system.");
        }
        const double duration = PlayedSeconds(input_.get(), s_.inputPath);
        // A source whose times begin at 1.4 s, cut from 10 s, gives a window start of 11,400,000
        // µs.
        const int64_t startTime = input_->start_time != AV_NOPTS_VALUE ? input_->start_time : 0;
        window_.startUs = startTime + static_cast<int64_t>(s_.rangeStartSeconds * AV_TIME_BASE);
        window_.lengthSeconds = s_.rangeLengthSeconds > 0 ? s_.rangeLengthSeconds : 0;
        // For a 120 s source cut from 30 s, total_ is 90; a range length of 60 makes it 60, while
        // a length of 200 leaves 90.
        total_ = duration - (s_.rangeStartSeconds > 0 ? s_.rangeStartSeconds : 0);
        if (window_.lengthSeconds > 0 && (total_ <= 0 || window_.lengthSeconds < total_)) {
            total_ = window_.lengthSeconds;
        }
        // Checked only when the played length is known.
        if (duration > 0 && s_.rangeStartSeconds >= duration) {
            return Fail(ConverterError::NothingToConvert, "Nothing to convert: the range starts at " +
                                                              std::to_string(static_cast<int>(s_.rangeStartSeconds)) +
                                                              " s, after the end of the source.");
        }
        if (s_.rangeStartSeconds > 0) {
            // Seek to the key frame before the start; frames up to the start are decoded and
            // dropped so the cut is exact.
            ff::SeekInput(input_.get(), window_.startUs);
        }
        // Every stream is discarded first; AddPipe turns back on only the streams it uses, so the
        // others are never handed out.
        for (unsigned i = 0; i < input_->nb_streams; ++i) input_->streams[i]->discard = AVDISCARD_ALL;
        if (video_.sourceIndex >= 0 && !AddPipe(true, video_)) return false;
        if (audio_.sourceIndex >= 0 && !AddPipe(false, audio_)) return false;
        // The silent track comes last, after the video pipe it follows.
        if (silence_.encoder && !AddSilence()) return false;
        WriteTags();

        AVFormatContext* oc = output_.Context();
        // Muxers marked AVFMT_NOFILE do their own output, so no file is opened for them.
        if (!(oc->oformat->flags & AVFMT_NOFILE)) {
            const int err = output_.Open();
            if (err < 0) {
                return Fail(ConverterError::OutputUnwritable,
                            "Cannot create the output file: " + s_.outputPath + " (" + ff::ErrorText(err) + ")");
            }
        }
        ff::ClearLastLogError();
        const int err = output_.WriteHeader();
        if (err < 0) {
            // A header the disk did not take (full, a file size limit, an I/O error) is no
            // matter of the format: the system's reason is told as for any other write.
            const AVIOContext* written = output_.Context()->pb;
            if (written && written->error < 0)
                return Fail(ConverterError::WriteFailed, "Writing the output failed: " + ff::ErrorText(written->error));
            std::string reason = ff::LastLogError();
            if (reason.empty()) reason = ff::ErrorText(err);
            return Fail(ConverterError::FormatRefused, std::string("The ") + format_->code +
                                                           " format refused the streams (video \"" +
                                                           VideoCodecEntry(s_.videoCodecIndex) + "\", audio \"" +
                                                           AudioCodecEntry(s_.audioCodecIndex) + "\"): " + reason);
        }
        return true;
    }

    // For a copy, the stream's parameters come from the source; otherwise a decoder is opened, an
    // encoder planned and opened, and the output stream takes the encoder's parameters.
    bool AddPipe(bool isVideo, const StreamChoice& choice) {
        AVStream* source = input_->streams[choice.sourceIndex];
        source->discard = AVDISCARD_DEFAULT;
        AVStream* target = avformat_new_stream(output_.Context(), nullptr);
        if (!target) return Fail(ConverterError::OutputUnwritable, "Out of memory.");
        if (choice.copy) {
            // The source container's codec tag may mean nothing in the output one, so the muxer
            // chooses.
            avcodec_parameters_copy(target->codecpar, source->codecpar);
            target->codecpar->codec_tag = 0;
            target->time_base = source->time_base;
            // Only with a known average rate: 30000/1001 frames a second gives a time base of
            // 1001/30000.
            if (isVideo && source->avg_frame_rate.num > 0 && source->avg_frame_rate.den > 0) {
                // A time base of one frame: AVI counts video in frames and would otherwise
                // fill every tick between two frames with an empty one.
                target->avg_frame_rate = source->avg_frame_rate;
                target->time_base = av_inv_q(source->avg_frame_rate);
            }
            target->sample_aspect_ratio = source->sample_aspect_ratio;
            std::string why;
            auto pipe = MakeCopyPipe(source, target, output_, window_, why);
            if (!pipe) {
                return Fail(ConverterError::StreamCopyImpossible,
                            std::string(isVideo ? "Same Video Codec: " : "Same Audio Codec: ") +
                                "the source's stream cannot be prepared for the " + format_->code + " format: " + why);
            }
            pipes_.push_back(std::move(pipe));
            return true;
        }
        const std::string kind = isVideo ? "video" : "sound";
        int err = 0;
        // The decoder opens before planning, because the encoder plan reads the decoded properties
        // from it.
        ff::CodecPtr decoder = ff::OpenDecoder(source, err);
        if (!decoder) {
            return Fail(ConverterError::SourceUnreadable, "Cannot decode the source's " + kind + " (" +
                                                              avcodec_get_name(source->codecpar->codec_id) +
                                                              "): " + ff::ErrorText(err));
        }
        EncoderPlan plan;
        std::string why;
        const AVOutputFormat* container = output_.Context()->oformat;
        const bool planned =
            isVideo ? PlanVideoEncoder(s_, source, decoder.get(), choice.encoder, choice.entry, container, plan, why)
                    : PlanAudioEncoder(s_, decoder.get(), choice.encoder, *format_, choice.defaultCodec, container,
                                       plan, why);
        const std::string entry = isVideo ? VideoCodecEntry(s_.videoCodecIndex) : AudioCodecEntry(s_.audioCodecIndex);
        if (!planned) {
            return Fail(isVideo ? ConverterError::VideoCodecUnavailable : ConverterError::AudioCodecUnavailable,
                        "The " + std::string(isVideo ? "video" : "audio") + " codec \"" + entry +
                            "\" cannot be written to the " + format_->code + " format: " + why + ".");
        }
        ff::ClearLastLogError();
        // The encoder is opened before its parameters are copied to the output stream, so the
        // stream gets the values it settled on.
        err = avcodec_open2(plan.encoder.get(), choice.encoder, nullptr);
        if (err < 0) {
            std::string reason = ff::LastLogError();
            if (reason.empty()) reason = ff::ErrorText(err);
            return Fail(ConverterError::EncoderRejected, "The " + kind + " encoder " + choice.encoder->name + " (\"" +
                                                             entry + "\") refused the settings for the " +
                                                             format_->code + " format: " + reason);
        }
        // Only encoded sound can have a loudness filter; the measured correction runs on the
        // decoded samples before the planner's filters.
        if (!isVideo && !loudnessFilter_.empty()) plan.filter = loudnessFilter_ + "," + plan.filter;
        avcodec_parameters_from_context(target->codecpar, plan.encoder.get());
        target->time_base = plan.encoder->time_base;
        target->sample_aspect_ratio = plan.encoder->sample_aspect_ratio;
        target->avg_frame_rate = plan.encoder->framerate;
        auto pipe = MakeEncodePipe(source, target, output_, window_, std::move(decoder), std::move(plan.encoder),
                                   plan.filter, why);
        if (!pipe) {
            return Fail(ConverterError::FilterFailed,
                        "The " + kind + " filters could not be set up (" + plan.filter + "): " + why);
        }
        pipes_.push_back(std::move(pipe));
        return true;
    }

    // Empty values are not written, so a tag left blank adds nothing to the output.
    void WriteTags() {
        if (!s_.tagsEnabled) return;
        AVDictionary** meta = &output_.Context()->metadata;
        auto set = [meta](const char* key, const std::string& value) {
            if (!value.empty()) av_dict_set(meta, key, value.c_str(), 0);
        };
        set("title", s_.tagTitle);
        // Containers name the author differently: "artist" in MP4, MP3 and AVI, "author" in ASF.
        set("artist", s_.tagAuthor);
        set("author", s_.tagAuthor);
        set("comment", s_.tagComment);
    }

    bool Convert() {
        ff::PacketPtr packet = ff::MakePacket();
        // Counted as 1024 × 1024 bytes in 64 bits: 4096 MB gives 4,294,967,296 bytes, past the
        // range of a 32-bit int.
        if (s_.sizeLimitMB > 0) output_.SetSizeLimit(int64_t{s_.sizeLimitMB} * 1024 * 1024);
        const auto begun = Clock::now();
        auto lastReport = begun;
        bool limitReached = false;
        // Times are mended only for packets of streams that have a pipe; the rest are released
        // untouched.
        ContinuousTimestamps timestamps(input_.get());
        for (;;) {
            if (stop_.load(std::memory_order_relaxed)) {
                stopped_ = true;
                break;
            }
            if (ff::ReadPacket(input_.get(), packet.get()) < 0) break;  // the end, or unreadable rest
            StreamPipe* pipe = PipeFor(packet->stream_index);
            if (pipe) timestamps.Mend(packet.get());
            const bool ok = !pipe || pipe->Take(packet.get());
            // Released before a failure returns, so the reused packet never keeps data of an
            // earlier read.
            av_packet_unref(packet.get());
            if (!ok) return Fail(pipe->Failure(), pipe->FailureText());
            // The silent track follows the picture written so far.
            if (silencePipe_ && !silencePipe_->Take(nullptr)) {
                return Fail(silencePipe_->Failure(), silencePipe_->FailureText());
            }
            // Checked after each packet and the silence step, so reading stops at the first packet
            // that fills the budget.
            if (output_.Full()) {
                limitReached = true;
                break;
            }
            // Reading can end before the input does once every pipe has passed the window's end.
            if (AllReachedEnd()) break;
            const auto now = Clock::now();
            // Progress goes out at most every 250 ms of wall-clock time.
            if (now - lastReport >= std::chrono::milliseconds(250)) {
                lastReport = now;
                Report(begun, now, false);
            }
        }
        // A stop or a full size budget ends without draining the encoders: what they still
        // hold would only push the file past its limit or delay the stop.
        for (auto& pipe : pipes_) {
            if (stopped_ || limitReached) {
                pipe->Abandon();
            } else if (!pipe->Flush()) {
                return Fail(pipe->Failure(), pipe->FailureText());
            }
        }
        // A run that wrote no packet fails rather than leaving an empty file; a stopped run is
        // exempt.
        if (!stopped_ && output_.PacketsWritten() == 0) {
            return Fail(ConverterError::NothingToConvert,
                        "Nothing was converted: the source holds no data in the chosen range.");
        }
        if (stopped_) {
            // A stopped job is not the file that was asked for: its temporary goes, and an
            // earlier output of that name stays as it was.
            output_.Discard();
            return true;
        }
        // Packets one stream wrote ahead of the others are dropped when the job ended early.
        const int err = output_.Finish(limitReached || output_.Full());
        if (err < 0) return Fail(ConverterError::WriteFailed, "Writing the output failed: " + ff::ErrorText(err));
        // The shortfall is judged only for a run that read to the input's end by itself; a full
        // budget ends early as asked.
        if (!limitReached && !output_.Full() && EndedWellShort()) {
            Report(begun, Clock::now(), false);
            cutShort_ = true;
            // Fail's false is dropped: the file is kept as far as it goes, and Run reports this
            // code and text with CutShort.
            Fail(ConverterError::ReadFailed, "Reading the source failed: it ends after " + SecondsText(DoneSeconds()) +
                                                 " of its stated " + SecondsText(total_) + "; the " +
                                                 SecondsText(DoneSeconds()) + " converted are kept in " +
                                                 s_.outputPath + ".");
            return true;
        }
        // The final report always says 100 percent.
        Report(begun, Clock::now(), true);
        return true;
    }

    // The furthest stream counts: a picture at 59.9 s and sound at 60.0 s give 60.0.
    double DoneSeconds() const {
        double done = 0;
        for (const auto& pipe : pipes_) done = std::max(done, pipe->DoneSeconds());
        return done;
    }

    // A damaged or cut file whose header promises more than its data holds. The last packet's
    // own length and a little rounding are no reason to call a whole file short.
    bool EndedWellShort() const {
        const double missing = total_ - DoneSeconds();
        return total_ > 0 && missing > kShortfallSeconds && missing > total_ * kShortfallShare;
    }

    // One decimal: 12.345 becomes "12.3 s".
    static std::string SecondsText(double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f s", seconds);
        return text;
    }

    // Packets of a stream with no pipe get null and are passed over.
    StreamPipe* PipeFor(int sourceIndex) const {
        for (const auto& pipe : pipes_) {
            if (pipe->SourceIndex() == sourceIndex) return pipe.get();
        }
        return nullptr;
    }

    bool AllReachedEnd() const {
        for (const auto& pipe : pipes_) {
            if (!pipe->ReachedEnd()) return false;
        }
        return true;
    }

    void Report(Clock::time_point begun, Clock::time_point now, bool finished) {
        if (!cb_.progress) return;
        const double done = DoneSeconds();
        int64_t frames = 0;
        // pipes_.front() is the video pipe whenever video is output, since AddPipe adds it first.
        if (video_.sourceIndex >= 0 && !pipes_.empty()) frames = pipes_.front()->Frames();
        int percent = 0;
        if (finished) {
            percent = 100;
        } else if (total_ > 0) {
            // 30 s done of 120 s gives 25; the clamp below keeps overshoot at 100.
            percent = static_cast<int>(done * 100 / total_);
        }
        percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
        const double elapsed = std::chrono::duration<double>(now - begun).count();
        // Frames written per wall-clock second since Convert began.
        const double fps = elapsed > 0 ? static_cast<double>(frames) / elapsed : 0;
        cb_.progress(percent, done, fps);
    }

    // Owned by the caller of TranscodeEngine::Run, for the length of that call.
    const ConversionSettings& s_;
    const EngineCallbacks& cb_;
    const std::atomic<bool>& stop_;
    const FormatProfile* format_ = nullptr;
    ff::InputPtr input_;
    StreamChoice video_;
    StreamChoice audio_;
    StreamChoice silence_;  // the sound encoder for a source without sound, when it gets one
    // Does not own the pipe; it lives in pipes_.
    StreamPipe* silencePipe_ = nullptr;
    OutputFile output_;
    TimeWindow window_;
    // Output seconds expected; 0 or less when unknown, which stops the percentage at 0 and turns
    // off the shortfall check.
    double total_ = 0;
    std::vector<std::unique_ptr<StreamPipe>> pipes_;
    bool stopped_ = false;
    bool cutShort_ = false;
    std::string loudnessFilter_;
    ConverterError code_ = ConverterError::None;
    std::string text_;
};

}  // namespace

// Each call runs a new Job; with a null `opened`, the job opens settings.inputPath itself.
EngineOutcome TranscodeEngine::Run(const ConversionSettings& settings, const EngineCallbacks& callbacks,
                                   const std::atomic<bool>& stop, ff::InputPtr opened) {
    Job job(settings, callbacks, stop, std::move(opened));
    return job.Run();
}

}  // namespace quorvex
