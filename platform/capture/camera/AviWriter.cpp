/*
 * Records camera pictures and PCM sound into an AVI file through FFmpeg. open builds the output
 * context, an MJPEG or MPEG-4 encoder at a fixed quantiser, the streams and the header, and frees
 * what it made if any step fails. writePicture scales each frame to the encoder's size and format,
 * stamps it with a frame index taken from its capture time and muxes whatever the encoder hands
 * back; writeSound relabels device packets with a running sample count. Both hold lock_ and refuse
 * work once the writer has failed or finished, and only the first failure's text is kept. finish
 * drains the encoder, writes the trailer and closes the file even after a failure, and the
 * destructor calls it if nobody did.
 */
#include "platform/capture/camera/AviWriter.h"

#include "platform/converter/FfmpegLog.h"

#include <cmath>

extern "C" {
#include <libswscale/swscale.h>
}

namespace quorvex::camera {

// When nothing was logged since the last ClearLastLogError, only FFmpeg's text for the number is
// given.
std::string Reason(int err) {
    const std::string logged = ff::LastLogError();
    return logged.empty() ? ff::ErrorText(err) : ff::ErrorText(err) + " (" + logged + ")";
}

// finish's result is dropped here. The scaler is freed afterwards because finish never touches it.
AviWriter::~AviWriter() {
    std::string ignored;
    if (file_ && !finished_) finish(ignored);
    sws_freeContext(scaler_);
}

bool AviWriter::open(const std::string& path, const VideoInput& video, const CaptureFormat& format,
                     const AVCodecParameters* audio, int& code, std::string& text) {
    // openFile can fail after the context was allocated and pb opened. These steps close and free
    // both so that file_ ends null, and setting finished_ makes the destructor skip finish and
    // later writes return false.
    if (openFile(path, video, format, audio, code, text)) return true;
    // Nothing of a file that could not be started is kept open.
    if (file_) {
        if (file_->pb) avio_closep(&file_->pb);
        avformat_free_context(file_);
        file_ = nullptr;
    }
    finished_ = true;
    return false;
}

bool AviWriter::openFile(const std::string& path, const VideoInput& video, const CaptureFormat& format,
                         const AVCodecParameters* audio, int& code, std::string& text) {
    ff::InstallLogCapture();
    ff::ClearLastLogError();
    // The container is chosen by name, so the file is AVI whatever extension the path has.
    int err = avformat_alloc_output_context2(&file_, av_guess_format("avi", nullptr, nullptr), nullptr, path.c_str());
    if (err < 0 || !file_) {
        code = kFileNotCreated;
        text = "The capture file could not be created: " + Reason(err);
        return false;
    }
    const bool mjpeg = format.codec == VideoCodec::Mjpeg;
    const AVCodec* codec = avcodec_find_encoder(mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
    encoder_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!encoder_) {
        code = kEncoderFailed;
        text = "The video compression is not available.";
        return false;
    }
    AVCodecContext* enc = encoder_.get();
    enc->width = video.width;
    enc->height = video.height;
    // MJPEG gets full-range JPEG YUV and MPEG-4 limited-range YUV, and the colour range matches
    // each pixel format.
    enc->pix_fmt = mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    enc->color_range = mjpeg ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    // A time base of one frame makes every pts a frame index: at 25 fps, pts 10 is 0.4 s.
    enc->time_base = AVRational{1, video.rate};
    enc->framerate = AVRational{video.rate, 1};
    // The fixed-quantiser flag makes global_quality, in lambda units, set the quality. gop_size
    // equal to the rate puts a key frame about once a second.
    enc->flags |= AV_CODEC_FLAG_QSCALE;
    enc->global_quality = FF_QP2LAMBDA * QuantiserForQuality(format.quality);
    enc->gop_size = video.rate;
    // One core for the whole capture: the pictures are small and come in real time.
    enc->thread_count = 1;
    if ((err = avcodec_open2(enc, codec, nullptr)) < 0) {
        code = kEncoderFailed;
        text = "The video compression could not be started: " + Reason(err);
        return false;
    }
    videoStream_ = avformat_new_stream(file_, nullptr);
    if (!videoStream_ || avcodec_parameters_from_context(videoStream_->codecpar, enc) < 0) {
        code = kEncoderFailed;
        text = "The video stream could not be set up.";
        return false;
    }
    videoStream_->time_base = enc->time_base;
    videoStream_->avg_frame_rate = enc->framerate;
    if (audio) {
        audioStream_ = avformat_new_stream(file_, nullptr);
        if (!audioStream_ || avcodec_parameters_copy(audioStream_->codecpar, audio) < 0) {
            code = kNoSoundInput;
            text = "The sound stream could not be set up.";
            return false;
        }
        // The tag is cleared so that the AVI muxer picks its own tag rather than keeping the one
        // copied from the input parameters.
        audioStream_->codecpar->codec_tag = 0;
        // With one sample as the time unit, the pts that writeSound sets is simply a sample count.
        audioStream_->time_base = AVRational{1, audio->sample_rate};
        // This counts bytes per sample for all channels together, e.g. stereo 16-bit gives 2 * 16
        // / 8 = 4. Codecs without a fixed sample size give 0 and are refused below.
        bytesPerSample_ = audio->ch_layout.nb_channels * av_get_bits_per_sample(audio->codec_id) / 8;
        if (bytesPerSample_ <= 0) {
            code = kNoSoundInput;
            text = "The sound input does not give PCM samples.";
            return false;
        }
    }
    if ((err = avio_open(&file_->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        code = kFileNotCreated;
        text = "The capture file could not be created: " + Reason(err);
        return false;
    }
    // A header that fails inside the I/O layer can show up only in pb->error, so both are checked.
    if ((err = avformat_write_header(file_, nullptr)) < 0 || file_->pb->error < 0) {
        code = kFileNotCreated;
        text = "The capture file could not be written: " + Reason(err < 0 ? err : file_->pb->error);
        return false;
    }
    // One frame is reused for every scaled picture, and it is allocated once at the encoder's size
    // and format.
    scaled_ = ff::MakeFrame();
    packet_ = ff::MakePacket();
    scaled_->format = enc->pix_fmt;
    scaled_->width = enc->width;
    scaled_->height = enc->height;
    if (av_frame_get_buffer(scaled_.get(), 0) < 0) {
        code = kEncoderFailed;
        text = "Out of memory.";
        return false;
    }
    return true;
}

void AviWriter::fail(const std::string& text) {
    // The exchange lets only the first failure store its text, so later failures caused by it
    // don't hide the cause.
    if (!failed_.exchange(true)) failure_ = text;
}

std::string AviWriter::failure() const {
    std::lock_guard<std::mutex> hold(lock_);
    return failure_;
}

bool AviWriter::mux(AVPacket* packet) {
    const int err = av_interleaved_write_frame(file_, packet);
    // An I/O error can sit in pb->error while the write call itself reports success, so both are
    // tested.
    const int ioError = file_->pb ? file_->pb->error : 0;
    if (err < 0 || ioError < 0) {
        fail("The capture file could not be written: " + ff::ErrorText(err < 0 ? err : ioError));
        return false;
    }
    return true;
}

bool AviWriter::drainEncoder() {
    for (;;) {
        const int err = avcodec_receive_packet(encoder_.get(), packet_.get());
        // EAGAIN means the encoder needs more input and EOF means it is fully drained after a
        // flush; both end the loop normally.
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
        if (err < 0) {
            fail("The video compression failed: " + ff::ErrorText(err));
            return false;
        }
        packet_->stream_index = videoStream_->index;
        // The muxer may change the stream's time base when writing the header, so packets are
        // rescaled from the encoder's.
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, videoStream_->time_base);
        if (!mux(packet_.get())) return false;
    }
}

bool AviWriter::writePicture(const AVFrame* frame, double seconds) {
    std::lock_guard<std::mutex> hold(lock_);
    if (failed_ || finished_) return false;
    // The frame index is the rounded time in encoder units: at 25 fps, 0.41 s gives 10.25, which
    // rounds to 10.
    const auto index =
        static_cast<std::int64_t>(std::llround(seconds * encoder_->time_base.den / encoder_->time_base.num));
    // A picture whose index is not past the last one is dropped without error, and skipped indexes
    // are never filled.
    if (index <= lastPicture_) return true;  // faster than the file's rate
    // The cached context is reused while the input size and format stay the same, and rebuilt when
    // they change.
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   encoder_->width, encoder_->height, encoder_->pix_fmt, SWS_BILINEAR, nullptr, nullptr,
                                   nullptr);
    // The encoder may still hold a reference to the last picture's buffer, so a private copy is
    // made before scaling overwrites it.
    if (!scaler_ || av_frame_make_writable(scaled_.get()) < 0) {
        fail("The picture could not be converted for compression.");
        return false;
    }
    sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, scaled_->data, scaled_->linesize);
    scaled_->pts = index;
    lastPicture_ = index;
    const int err = avcodec_send_frame(encoder_.get(), scaled_.get());
    if (err < 0) {
        fail("The video compression failed: " + ff::ErrorText(err));
        return false;
    }
    if (!drainEncoder()) return false;
    // This counts frame slots, gaps included: pictures at indexes 0 and 4 give 5.
    pictures_ = index + 1;
    return true;
}

bool AviWriter::writeSound(const AVPacket* packet) {
    std::lock_guard<std::mutex> hold(lock_);
    if (failed_ || finished_ || !audioStream_) return false;
    // The division truncates, so a packet shorter than one sample of all channels is skipped and
    // still counts as success.
    const int samples = packet->size / bytesPerSample_;
    if (samples <= 0) return true;
    ff::PacketPtr copy = ff::MakePacket();
    // A new reference is made so that the caller's packet is left untouched while the stream,
    // times and position are rewritten.
    if (av_packet_ref(copy.get(), packet) < 0) {
        fail("Out of memory.");
        return false;
    }
    copy->stream_index = audioStream_->index;
    // The timestamps are the samples written so far: at 44100 Hz, after 4410 samples the pts is
    // 4410, which is 0.1 s.
    copy->pts = copy->dts = samples_.load();
    copy->duration = samples;
    copy->pos = -1;
    if (!mux(copy.get())) return false;
    samples_ += samples;
    return true;
}

bool AviWriter::finish(std::string& text) {
    std::lock_guard<std::mutex> hold(lock_);
    // On a second call, or after a failed open, nothing is written and only the stored failure
    // text is handed back.
    if (finished_ || !file_) {
        text = failure_;
        return !failed_ && file_;
    }
    finished_ = true;
    // A null frame puts the encoder into draining so that its delayed packets come out. This is
    // skipped once writing has failed.
    if (!failed_ && encoder_ && avcodec_send_frame(encoder_.get(), nullptr) >= 0) drainEncoder();
    if (file_->pb) {
        // Even after a failed write the index is tried, so what did reach the disc plays.
        int err = av_interleaved_write_frame(file_, nullptr);
        if (err >= 0) err = av_write_trailer(file_);
        if (err < 0 || file_->pb->error < 0)
            fail("The capture file could not be finished: " + ff::ErrorText(err < 0 ? err : file_->pb->error));
        // Flushing before the close brings late write errors into pb->error while they can still
        // be reported.
        avio_flush(file_->pb);
        if (file_->pb->error < 0) fail("The capture file could not be written: " + ff::ErrorText(file_->pb->error));
        err = avio_closep(&file_->pb);
        if (err < 0) fail("The capture file could not be closed: " + ff::ErrorText(err));
    }
    // Freeing the context also frees its streams. finished_, set above, keeps writePicture and
    // writeSound away from them.
    avformat_free_context(file_);
    file_ = nullptr;
    text = failure_;
    return !failed_;
}

}  // namespace quorvex::camera
