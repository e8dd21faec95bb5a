#pragma once
// FFmpeg's libraries, loaded by name at run time: bound at start-up they cost every program that
// links libtavrin dozens of libraries before main, though most burns never decode with them.
// They load when a source FFmpeg decodes is opened or audio has to be resampled; a burn of WAV
// files of CD audio never loads them. Without them only what needs them fails.
#include <cstdint>
#include <optional>
#include <string>

#include "burner/audio/FfmpegApi.h"
#include "burner/audio/cDLL.h"

namespace tavrin::audio {

// The libraries' file names: their sonames, from the major versions the headers declare, so that
// the libraries loaded are the ones this code was compiled against.
struct FfmpegLibraryNames {
    std::string avutil, swresample, avcodec, avformat;
    static FfmpegLibraryNames FromHeaders();
};

// The four libraries and their table, or why they cannot be used.
class FfmpegLibraries {
public:
    explicit FfmpegLibraries(const FfmpegLibraryNames& names);
    FfmpegLibraries(const FfmpegLibraries&) = delete;
    FfmpegLibraries& operator=(const FfmpegLibraries&) = delete;

    // nullptr when a library could not be loaded or lacks an export.
    const FfmpegApi* Api() const { return api_ ? &*api_ : nullptr; }
    // The dynamic loader's message for a library that did not load, or which export is missing;
    // "" when the table is complete.
    const std::string& Failure() const { return failure_; }

private:
    cDLL avutil_, swresample_, avcodec_, avformat_;
    std::optional<FfmpegApi> api_;
    std::string failure_;
};

// The process's FFmpeg, loaded by the first call (from any thread) and kept until the process
// ends: decoders on any thread may hold FFmpeg objects to the last. nullptr when FFmpeg cannot
// be used; later calls answer the same without trying again.
const FfmpegApi* Ffmpeg();
// Why Ffmpeg() answers nullptr, "" when it does not. Loads the libraries as Ffmpeg() does.
const std::string& FfmpegFailure();

// For callers that keep the reason a file was refused: tells whether work on this thread since
// the mark needed FFmpeg and found it unusable, in which case the file alone is not to blame.
class FfmpegMissMark {
public:
    FfmpegMissMark();
    // `reason`, followed by why FFmpeg is unusable when this thread met that since the mark.
    std::string Explain(const std::string& reason) const;

private:
    uint64_t missesAtMark_;
};

}  // namespace tavrin::audio
