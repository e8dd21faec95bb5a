/*
 * Routes FFmpeg's log through Capture, set once per process, which drops anything less severe than
 * an error and keeps the latest line in a thread-local string, so each thread reads and clears
 * only its own and nothing is printed.
 */
#include "platform/converter/FfmpegLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace quorvex::ff {
namespace {

thread_local std::string lastError;

void Capture(void* avcl, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR) return;
    char line[1024];
    int prefix = 0;  // without "[muxer @ 0x…]": the text goes to users
    av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // A blank line never hides the one before it.
    if (!text.empty()) lastError = text;
}

}  // namespace

void InstallLogCapture() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(Capture); });
}

std::string LastLogError() { return lastError; }
void ClearLastLogError() { lastError.clear(); }

}  // namespace quorvex::ff
