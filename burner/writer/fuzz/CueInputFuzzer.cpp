// CUE sheets given to burn come from the user's files: the parser must refuse anything odd
// without harm, and what it accepts must make sense (tracks in order, starts not going back
// within a file, files for every track).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "burner/writer/CueInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto cue =
        tavrin::ParseCueInput(std::string_view(reinterpret_cast<const char*>(data), size), "folder", error);
    if (!cue) return 0;
    if (cue->tracks.empty() || cue->tracks.size() > 99) std::abort();
    for (std::size_t i = 0; i < cue->tracks.size(); ++i) {
        const auto& t = cue->tracks[i];
        if (t.file >= cue->files.size() || t.start < 0 || t.pregap < 0) std::abort();
        if (i > 0 && t.number != cue->tracks[i - 1].number + 1) std::abort();
        if (i > 0 && cue->tracks[i - 1].file == t.file && cue->tracks[i - 1].start >= t.start) std::abort();
    }
    return 0;
}
