/*
 * Picks the decoder for a track by matching the lower-cased extension of its file name against
 * each source's extension list, in a fixed order, and checks beforehand whether a path can be read
 * at all. cAudioSources owns one instance of each source and keeps a parallel list of raw
 * pointers, in the order they were added, which ForFile searches. Paths that ParseDriveTrackPath
 * accepts count as present without any file-system check.
 */
#include "burner/audio/SourceSelection.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <filesystem>

#include "burner/audio/CdaTrackPath.h"
#include "burner/audio/DecAPE.h"
#include "burner/audio/DecCDA.h"
#include "burner/audio/DecOGG.h"
#include "burner/audio/DecSND.h"
#include "burner/audio/DecWAV.h"
#include "burner/audio/DecWMAMP3.h"
#include "burner/audio/FfmpegFallbackSource.h"

namespace tavrin::audio {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string TrackFileExtension(const std::string& path) {
    // Only '/' separates folders, so a dot in a folder name is ignored: "dir.v2/track" has no
    // extension.
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return {};
    return path.substr(dot + 1, 12);
}

bool TrackFileExists(const std::string& path) {
    std::error_code error;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    return std::filesystem::exists(path, error) || ParseDriveTrackPath(path).has_value();
}

std::string TrackFileProblem(const std::string& path) {
    if (ParseDriveTrackPath(path).has_value()) return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    return {};
}

cSoundSTRM* SelectSourceByExtension(const std::string& path, std::span<cSoundSTRM* const> sources) {
    // An empty extension would be "contained" in every list; a file without one has no source.
    const std::string extension = Lower(TrackFileExtension(path));
    if (extension.empty()) return nullptr;
    for (cSoundSTRM* source : sources) {
        std::string joined;
        // The list is joined with ';' and searched as a substring, so "mp3" matches "wma;mp3;wmv".
        for (const std::string& e : source->Extensions()) joined += (joined.empty() ? "" : ";") + e;
        if (Lower(joined).find(extension) != std::string::npos) return source;
    }
    return nullptr;
}

cAudioSources::cAudioSources() {
    // The first match wins, so a source added earlier takes any extension it shares with a later
    // one.
    Append(std::make_unique<DecAPE>());
    Append(std::make_unique<DecWMAMP3>());
    Append(std::make_unique<FfmpegFallbackSource>(std::make_unique<DecOGG>()));
    Append(std::make_unique<DecWAV>());
    Append(std::make_unique<FfmpegFallbackSource>(std::make_unique<DecSND>()));
    Append(std::make_unique<DecCDA>());
}

cAudioSources::~cAudioSources() = default;

void cAudioSources::Append(std::unique_ptr<cSoundSTRM> source) {
    // The pointer is taken before the move empties `source`; moving a unique_ptr keeps the
    // object's address, so order_ stays valid as owned_ grows.
    order_.push_back(source.get());
    owned_.push_back(std::move(source));
}

cSoundSTRM* cAudioSources::ForFile(const std::string& path) const { return SelectSourceByExtension(path, order_); }

}  // namespace tavrin::audio
