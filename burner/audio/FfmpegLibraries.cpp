#include "burner/audio/FfmpegLibraries.h"

#include <utility>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
}

namespace tavrin::audio {
namespace {

// How often work on this thread asked for FFmpeg and was told it cannot be used.
thread_local uint64_t misses = 0;

const FfmpegLibraries& ProcessLibraries() {
    // Never freed: unloading at exit could pull the code from under a decoder still running on
    // another thread, or one in a static object destroyed later.
    static const FfmpegLibraries* const libraries = new FfmpegLibraries(FfmpegLibraryNames::FromHeaders());
    return *libraries;
}

}  // namespace

FfmpegLibraryNames FfmpegLibraryNames::FromHeaders() {
    return {"libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
            "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR),
            "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
            "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)};
}

FfmpegLibraries::FfmpegLibraries(const FfmpegLibraryNames& names) {
    // Each library before those that depend on it.
    for (auto [library, name] : {std::pair{&avutil_, &names.avutil}, std::pair{&swresample_, &names.swresample},
                                 std::pair{&avcodec_, &names.avcodec}, std::pair{&avformat_, &names.avformat}}) {
        if (!library->LoadDLL(*name)) {
            failure_ = library->LoadError();
            return;
        }
    }
    try {
        api_ = FfmpegApi::BindFrom(avutil_, swresample_, avcodec_, avformat_);
    } catch (const cDLLError& e) {
        failure_ = e.Missing();
    }
}

const FfmpegApi* Ffmpeg() {
    const FfmpegApi* api = ProcessLibraries().Api();
    if (!api) ++misses;
    return api;
}

const std::string& FfmpegFailure() { return ProcessLibraries().Failure(); }

FfmpegMissMark::FfmpegMissMark() : missesAtMark_(misses) {}

std::string FfmpegMissMark::Explain(const std::string& reason) const {
    if (misses == missesAtMark_) return reason;
    return reason + " (FFmpeg cannot be used: " + FfmpegFailure() + ")";
}

}  // namespace tavrin::audio
