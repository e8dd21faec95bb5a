// CUE sheets come from the user's files: the parser must refuse anything odd without harm,
// and whatever it accepts must survive being written and read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "burner/drive/virtual/CueSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto sheet = tavrin::ParseCueSheet(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!sheet) return 0;
    bool allAudio = true;
    for (const auto& t : sheet->tracks) allAudio = allAudio && t.audio;
    if (!allAudio || sheet->binFile.find('"') != std::string::npos) return 0;
    const auto again = tavrin::ParseCueSheet(tavrin::FormatCueSheet(sheet->binFile, sheet->tracks), error);
    if (!again || again->tracks.size() != sheet->tracks.size()) std::abort();
    for (std::size_t i = 0; i < sheet->tracks.size(); ++i)
        if (again->tracks[i].index1 != sheet->tracks[i].index1) std::abort();
    return 0;
}
