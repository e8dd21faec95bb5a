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

struct OwnedDescriptor {
    int fd;
};

int PastDeadline(void* deadline) {
    return Clock::now() > *static_cast<const Clock::time_point*>(deadline) ? 1 : 0;
}

// A source that is not a plain file, or a folder (which fails on its own), may never answer.
bool MayNeverAnswer(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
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
    auto* owned = c ? static_cast<OwnedDescriptor*>(c->opaque) : nullptr;
    avformat_close_input(&c);
    if (owned) {
        ::close(owned->fd);
        delete owned;
    }
}

InputPtr OpenInput(const std::string& path, int& error, std::string* why) {
    InstallLogCapture();
    if (IsAvsPath(path)) return OpenAvsInput(path, error, why);
    std::string url = path;
    std::unique_ptr<OwnedDescriptor> owned;
    if (MayNeverAnswer(path)) {
        const int fd = OpenOnceItGivesData(path, error, why);
        if (fd < 0) return {};
        owned = std::make_unique<OwnedDescriptor>(OwnedDescriptor{fd});
        url = "pipe:" + std::to_string(fd);
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        if (owned) ::close(owned->fd);
        error = AVERROR(ENOMEM);
        return {};
    }
    Clock::time_point deadline = Clock::now() + kOpenTimeout;
    raw->interrupt_callback = {PastDeadline, &deadline};
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "rw_timeout", int64_t{kSilenceSeconds} * 1000000, 0);
    error = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (error < 0) {
        if (owned) ::close(owned->fd);
    } else {
        raw->opaque = owned.release();
        InputPtr input(raw);
        error = avformat_find_stream_info(raw, nullptr);
        // The deadline is this function's; later reads are bounded by the read time-out.
        raw->interrupt_callback = {nullptr, nullptr};
        if (error >= 0) return input;
    }
    if (error == AVERROR_EXIT && why) {
        *why = "it gave no answer within " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kOpenTimeout).count()) +
               " seconds";
    }
    return {};
}

CodecPtr OpenDecoder(const AVStream* stream, int& error) {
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
    ctx->thread_count = 0;  // one thread per core
    ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    error = avcodec_open2(ctx.get(), codec, nullptr);
    if (error < 0) return {};
    return ctx;
}

}  // namespace quorvex::ff
