#include "platform/converter/FfmpegHandles.h"

#include "platform/converter/AvsInput.h"
#include "platform/converter/AvsScript.h"
#include "platform/converter/FfmpegLog.h"

#include <cerrno>
#include <chrono>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex::ff {
namespace {

using Clock = std::chrono::steady_clock;

// Opening a source and reading its stream information may take this long.
constexpr auto kOpenTimeout = std::chrono::seconds(10);
// A FIFO, socket or device that stays silent this long counts as giving no data; the same
// silence in the middle ends a read.
constexpr int kSilenceSeconds = 5;

// What a context opened here carries beside it, for as long as it lives: the I/O layer keeps a
// copy of the interrupt callback, so its deadline cannot live on OpenInput's stack.
struct InputExtras {
    int fd = -1;  // a FIFO or device opened here, closed with the context
    Clock::time_point deadline = Clock::time_point::max();
    std::unique_ptr<PacketSource> source;  // for an input no demuxer reads
};

int PastDeadline(void* extras) { return Clock::now() > static_cast<const InputExtras*>(extras)->deadline ? 1 : 0; }

// A FIFO, a socket or a character device (a terminal) may never answer; plain files, disc
// devices and folders (which fail on their own) always do.
bool MayNeverAnswer(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode));
}

// Opens such a source without waiting for a writer, and keeps it only once it gives data. The
// descriptor stays non-blocking, so a writer that falls silent later cannot hang a read.
int OpenOnceItGivesData(const std::string& path, int& error, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = AVERROR(errno);
        return -1;
    }
    pollfd wait{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&wait, 1, kSilenceSeconds * 1000);
    } while (ready < 0 && errno == EINTR);
    if (ready > 0 && (wait.revents & POLLIN)) return fd;
    ::close(fd);
    error = ready == 0 ? AVERROR(ETIMEDOUT) : AVERROR_EOF;
    if (why) {
        *why = "it is not a plain file and gave no data" +
               (ready == 0 ? " within " + std::to_string(kSilenceSeconds) + " seconds" : std::string());
    }
    return -1;
}

}  // namespace

void InputCloser::operator()(AVFormatContext* c) const {
    auto* extras = c ? static_cast<InputExtras*>(c->opaque) : nullptr;
    avformat_close_input(&c);
    if (extras) {
        if (extras->fd >= 0) ::close(extras->fd);
        delete extras;
    }
}

InputPtr AdoptPacketSource(AVFormatContext* streams, std::unique_ptr<PacketSource> source) {
    auto extras = std::make_unique<InputExtras>();
    extras->source = std::move(source);
    streams->opaque = extras.release();
    return InputPtr(streams);
}

int ReadPacket(AVFormatContext* input, AVPacket* packet) {
    const auto* extras = static_cast<const InputExtras*>(input->opaque);
    if (extras && extras->source) return extras->source->Read(packet);
    return av_read_frame(input, packet);
}

int SeekInput(AVFormatContext* input, int64_t timestampUs) {
    if (!input->iformat) return AVERROR(ENOSYS);
    return avformat_seek_file(input, -1, INT64_MIN, timestampUs, timestampUs, 0);
}

InputPtr OpenInput(const std::string& path, int& error, std::string* why) {
    InstallLogCapture();
    if (IsAvsPath(path)) return OpenAvsInput(path, error, why);
    auto extras = std::make_unique<InputExtras>();
    std::string url = path;
    if (MayNeverAnswer(path)) {
        extras->fd = OpenOnceItGivesData(path, error, why);
        if (extras->fd < 0) return {};
        url = "pipe:" + std::to_string(extras->fd);
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        if (extras->fd >= 0) ::close(extras->fd);
        error = AVERROR(ENOMEM);
        return {};
    }
    extras->deadline = Clock::now() + kOpenTimeout;
    raw->interrupt_callback = {PastDeadline, extras.get()};
    raw->opaque = extras.get();
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "rw_timeout", int64_t{kSilenceSeconds} * 1000000, 0);
    error = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (error < 0) {
        // The failed open freed the context, not what it carried.
        if (extras->fd >= 0) ::close(extras->fd);
    } else {
        InputExtras* kept = extras.release();
        InputPtr input(raw);
        error = avformat_find_stream_info(raw, nullptr);
        // Only opening is bounded as a whole; a conversion takes as long as it takes, its
        // reads bounded by the read time-out.
        kept->deadline = Clock::time_point::max();
        if (error >= 0) return input;
    }
    if (error == AVERROR_EXIT && why) {
        *why = "it gave no answer within " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kOpenTimeout).count()) + " seconds";
    }
    return {};
}

CodecPtr OpenDecoder(const AVStream* stream, int& error, int threads) {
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
    ctx->thread_count = threads;
    ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    error = avcodec_open2(ctx.get(), codec, nullptr);
    if (error < 0) return {};
    return ctx;
}

}  // namespace quorvex::ff
