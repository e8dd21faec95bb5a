#include "platform/converter/AvsInput.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/converter/AvsFilterGraph.h"
#include "platform/converter/AvsScript.h"
#include "platform/converter/FfmpegLog.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

namespace quorvex::ff {
namespace {

InputPtr Refuse(int& error, std::string* why, const std::string& reason) {
    error = AVERROR_INVALIDDATA;
    if (why) *why = reason;
    return {};
}

bool Examine(const std::string& path, AvsSourceFacts& facts, std::string& reason) {
    if (IsAvsPath(path)) {
        reason = path + ": a script cannot join another script";
        return false;
    }
    int err = 0;
    InputPtr input = OpenInput(path, err);
    if (!input) {
        reason = path + ": " + ErrorText(err);
        return false;
    }
    const int v = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int a = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    facts.hasAudio = a >= 0;
    facts.hasVideo = v >= 0;
    if (v >= 0) {
        const AVStream* st = input->streams[v];
        facts.width = st->codecpar->width;
        facts.height = st->codecpar->height;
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

}  // namespace

InputPtr OpenAvsInput(const std::string& path, int& error, std::string* why) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = AVERROR(ENOENT);
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    AvsScript script;
    std::string reason;
    if (!ParseAvsScript(text.str(), script, reason)) return Refuse(error, why, "effects script " + path + ": " + reason);
    std::vector<AvsSourceFacts> facts(script.files.size());
    for (size_t i = 0; i < script.files.size(); ++i) {
        if (!Examine(script.files[i], facts[i], reason)) return Refuse(error, why, reason);
    }
    AvsGraph graph;
    if (!BuildAvsGraph(script, facts, graph, reason)) return Refuse(error, why, "effects script " + path + ": " + reason);

    static std::once_flag devices;
    std::call_once(devices, [] { avdevice_register_all(); });
    AVFormatContext* raw = nullptr;
    ClearLastLogError();
    error = avformat_open_input(&raw, graph.description.c_str(), av_find_input_format("lavfi"), nullptr);
    if (error < 0) {
        return Refuse(error, why, "effects script " + path + ": " + LastLogError());
    }
    InputPtr input(raw);
    error = avformat_find_stream_info(raw, nullptr);
    if (error < 0) return {};
    raw->duration = static_cast<int64_t>(graph.seconds * AV_TIME_BASE);  // the graph cannot tell
    return input;
}

}  // namespace quorvex::ff
