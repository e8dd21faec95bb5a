#include "platform/converter/AvsInput.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/converter/AvsFilterGraph.h"
#include "platform/converter/AvsRenderer.h"
#include "platform/converter/AvsScript.h"
#include "platform/converter/DisplayTurn.h"
#include "platform/converter/FfmpegLog.h"

extern "C" {
#include <libavfilter/buffersink.h>
}

namespace quorvex::ff {
namespace {

InputPtr Refuse(int& error, std::string* why, const std::string& reason) {
    error = AVERROR_INVALIDDATA;
    if (why) *why = reason;
    return {};
}

// Learns what the graph needs of a source; the source is closed again before the next one is
// looked at.
bool Examine(const std::string& path, AvsSourceFacts& facts, AvsSourceFormat& format, std::string& reason) {
    if (IsAvsPath(path)) {
        reason = path + ": a script cannot join another script";
        return false;
    }
    int err = 0;
    CountedSource source;
    if (!source.Open(path, err)) {
        reason = path + ": " + ErrorText(err);
        return false;
    }
    AVFormatContext* input = source.get();
    if (!SourceFormatOf(input, format, reason)) {
        reason = path + ": " + reason;
        return false;
    }
    const int v = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int a = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    facts.hasAudio = a >= 0;
    facts.hasVideo = v >= 0;
    if (v >= 0) {
        const AVStream* st = input->streams[v];
        const DisplayTurn turn = DisplayTurnOf(st);
        facts.turn = turn.filter;
        facts.width = turn.swapsSides ? st->codecpar->height : st->codecpar->width;
        facts.height = turn.swapsSides ? st->codecpar->width : st->codecpar->height;
        const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        if (rate.num > 0 && rate.den > 0 && av_q2d(rate) <= 240) {
            facts.fpsNum = rate.num;
            facts.fpsDen = rate.den;
        }
    }
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0) {
        facts.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    }
    return true;
}

// A script is a few lines of text the effects creator wrote; far more than any of them.
constexpr size_t kMaxScriptBytes = 1024 * 1024;

// Reads a script file whole. A FIFO or a device named as a script would block or never end,
// and a huge file would be read into memory: only a regular file of at most kMaxScriptBytes is
// read. False with `reason` set.
bool ReadScriptText(const std::string& path, std::string& text, std::string& reason) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer before anything can be checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat facts {};
    bool ok = ::fstat(fd, &facts) == 0;
    if (!ok) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(facts.st_mode)) {
        reason = "not a regular file";
        ok = false;
    } else if (static_cast<uint64_t>(facts.st_size) > kMaxScriptBytes) {
        reason = "the script is larger than 1 MiB, too large for an effects script";
        ok = false;
    }
    if (ok) {
        text.resize(kMaxScriptBytes + 1);
        size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                reason = std::strerror(errno);
                ok = false;
            }
            if (n <= 0) break;
            got += static_cast<size_t>(n);
            if (got == text.size()) break;
        }
        text.resize(got);
        if (ok && got > kMaxScriptBytes) {  // it grew since it was looked at
            reason = "the script is larger than 1 MiB, too large for an effects script";
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

// Reads the script and its sources, writes the graph and sets a renderer up for it; false with
// `reason` set.
std::unique_ptr<AvsRenderer> RendererOf(const std::string& path, AvsGraph& graph, std::string& reason) {
    std::string text;
    if (!ReadScriptText(path, text, reason)) {
        reason = "effects script " + path + ": " + reason;
        return {};
    }
    AvsScript script;
    if (!ParseAvsScript(text, script, reason)) {
        reason = "effects script " + path + ": " + reason;
        return {};
    }
    std::vector<AvsSourceFacts> facts(script.files.size());
    std::vector<AvsSourceFormat> formats(script.files.size());
    for (size_t i = 0; i < script.files.size(); ++i) {
        if (!Examine(script.files[i], facts[i], formats[i], reason)) return {};
    }
    if (!BuildAvsGraph(script, facts, graph, reason)) {
        reason = "effects script " + path + ": " + reason;
        return {};
    }
    auto renderer = std::make_unique<AvsRenderer>(script.files, std::move(formats));
    if (!renderer->Configure(graph.description, reason)) {
        reason = "effects script " + path + ": " + reason;
        return {};
    }
    return renderer;
}

}  // namespace

bool DescribeAvs(const std::string& path, AvsDescription& description, std::string& why) {
    AvsGraph graph;
    const std::unique_ptr<AvsRenderer> renderer = RendererOf(path, graph, why);
    if (!renderer) return false;
    description.width = av_buffersink_get_w(renderer->Sink(0));
    description.height = av_buffersink_get_h(renderer->Sink(0));
    description.fps = av_buffersink_get_frame_rate(renderer->Sink(0));
    description.sampleRate = av_buffersink_get_sample_rate(renderer->Sink(1));
    description.channels = av_buffersink_get_channels(renderer->Sink(1));
    description.seconds = graph.seconds;
    return true;
}

InputPtr OpenAvsInput(const std::string& path, int& error, std::string* why) {
    AvsGraph graph;
    std::string reason;
    std::unique_ptr<AvsRenderer> renderer = RendererOf(path, graph, reason);
    if (!renderer) return Refuse(error, why, reason);
    AVFormatContext* streams = renderer->DescribeStreams(graph.seconds);
    if (!streams) {
        error = AVERROR(ENOMEM);
        return {};
    }
    error = 0;
    return AdoptPacketSource(streams, std::move(renderer));
}

}  // namespace quorvex::ff
