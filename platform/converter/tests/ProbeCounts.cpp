/*
 * Runs the ffmpeg and ffprobe programs through the shell and turns what they print into facts a
 * test can check. ProbeCounts reads ffprobe's compact output one line at a time, splits each line
 * with Fields and Number, and folds stream lines and frame lines into one StreamCounts.
 * TinyPicture reads a frame's raw bytes straight from a pipe, and RunFfmpeg only reports the exit
 * status. Paths pass through Quoted before they join a command; RunFfmpeg's arguments go in as
 * given.
 */
#include "platform/converter/tests/ProbeCounts.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace quorvex::testing {
namespace {

// Wraps the path in single quotes and turns each quote inside it into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and spaces stay part of the one argument.
std::string Quoted(const std::string& path) {
    std::string q = "'";
    for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// "frame|media_type=audio|nb_samples=1152|…" as a map of its fields.
std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, '|')) {
        const auto eq = part.find('=');
        // Parts without '=', such as the leading "frame", are skipped. The key ends at the first
        // '=', so a value may hold '=' itself, and a repeated key keeps its last value.
        if (eq != std::string::npos) fields[part.substr(0, eq)] = part.substr(eq + 1);
    }
    return fields;
}

double Number(const std::map<std::string, std::string>& fields, const char* key) {
    const auto it = fields.find(key);
    // A missing key gives 0, and so does a value atof cannot read, such as "N/A".
    return it == fields.end() ? 0 : std::atof(it->second.c_str());
}

}  // namespace

bool RunFfmpeg(const std::string& arguments) {
    // -y lets a run write over the output of an earlier run; only an exit status of 0 counts as
    // success.
    const std::string line = "ffmpeg -nostdin -v error -y " + arguments;
    return std::system(line.c_str()) == 0;
}

std::string TinyPicture(const std::string& path) {
    const std::string command = "ffmpeg -nostdin -v error -i " + Quoted(path) +
                                " -frames:v 1 -vf scale=2:2 -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    // A 2x2 picture in rgb24 is 2*2*3 = 12 bytes. A short read, a failed pipe or a non-zero exit
    // all give the empty string.
    std::string bytes(12, '\0');
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), pipe);
    const bool ok = pclose(pipe) == 0 && read == bytes.size();
    return ok ? bytes : std::string();
}

StreamCounts ProbeCounts(const std::string& path) {
    StreamCounts counts;
    const std::string command =
        "ffprobe -v error -of compact -show_entries "
        "stream=codec_type,width,height,sample_rate:frame=media_type,nb_samples,best_effort_timestamp_time " +
        Quoted(path) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return counts;
    char buffer[1024];
    std::string line;
    // fgets hands over at most 1023 bytes at a time, so a longer line is gathered in `line` until
    // its newline arrives and is parsed only then.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (line.empty() || line.back() != '\n') continue;
        line.pop_back();
        const auto f = Fields(line);
        const bool frame = line.rfind("frame|", 0) == 0;
        const std::string type = frame                   ? f.count("media_type") ? f.at("media_type") : ""
                                 : f.count("codec_type") ? f.at("codec_type")
                                                         : "";
        const auto timeField = f.find("best_effort_timestamp_time");
        // A missing time or "N/A" gives -1, the same "none" value the first and last times start
        // with.
        const bool timed = timeField != f.end() && timeField->second != "N/A";
        const double time = timed ? Number(f, "best_effort_timestamp_time") : -1;
        // The zero checks keep only the first video stream's size and the first audio stream's
        // rate, but frames of every video and audio stream are counted.
        if (!frame && type == "video" && counts.width == 0) {
            counts.width = static_cast<int>(Number(f, "width"));
            counts.height = static_cast<int>(Number(f, "height"));
        } else if (!frame && type == "audio" && counts.sampleRate == 0) {
            counts.sampleRate = static_cast<int>(Number(f, "sample_rate"));
        } else if (frame && type == "video") {
            if (counts.videoFrames++ == 0) counts.firstVideo = time;
        } else if (frame && type == "audio") {
            const long samples = static_cast<long>(Number(f, "nb_samples"));
            // The first audio time is taken again while no samples have been counted, so frames of
            // 0 samples ahead of it don't fix it.
            if (counts.audioSamples == 0) counts.firstAudio = time;
            counts.audioSamples += samples;
            // Samples after the last timed frame are counted on from that frame. A timed frame at
            // 5.0 s of 1024 samples, followed by an untimed one of 1024, gives 2048, so audioEnd
            // is 5.0 + 2048/48000 ≈ 5.043 s.
            if (timed) {
                counts.lastAudio = time;
                counts.samplesFromLastAudio = 0;
            }
            counts.samplesFromLastAudio += samples;
        }
        line.clear();
    }
    // Readable only when ffprobe exited with 0 and at least one stream gave a width or a sample
    // rate.
    counts.readable = pclose(pipe) == 0 && (counts.width > 0 || counts.sampleRate > 0);
    return counts;
}

}  // namespace quorvex::testing
