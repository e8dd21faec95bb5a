#pragma once
// Loudness and true peak of a file as the ffmpeg program's own EBU R 128 meter reports them: an
// outside measure for the even-loudness checks.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>

namespace quorvex::testing {

struct Outside {
    double integrated = 0;
    double peak = 0;
};

inline std::string RunForOutput(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
}

// The summary the ffmpeg program's meter prints at the end.
inline Outside MeasureOutside(const std::string& path) {
    const std::string log =
        RunForOutput("ffmpeg -nostdin -nostats -hide_banner -i '" + path + "' -af ebur128=peak=true -f null - 2>&1");
    Outside m;
    std::smatch match;
    const std::string summary = log.substr(log.rfind("Summary:") == std::string::npos ? 0 : log.rfind("Summary:"));
    EXPECT_TRUE(std::regex_search(summary, match, std::regex(R"(I:\s+(-?[0-9.]+) LUFS)"))) << log;
    if (!match.empty()) m.integrated = std::stod(match[1]);
    EXPECT_TRUE(std::regex_search(summary, match, std::regex(R"(Peak:\s+(-?[0-9.]+|-inf) dBFS)"))) << log;
    if (!match.empty()) m.peak = match[1] == "-inf" ? -144 : std::stod(match[1]);
    return m;
}

}  // namespace quorvex::testing
