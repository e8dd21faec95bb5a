// What a host sends the virtual writer for a session written at once: the cue sheet (first
// byte 0) or the lead-in's sub-channel with CD-TEXT (any other first byte). Both must be
// refused or read without harm, and CD-TEXT that was read must make a CUE sheet that reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "burner/drive/CdTextPacks.h"
#include "burner/drive/virtual/CueSheet.h"
#include "burner/drive/virtual/SessionCueSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const tavrin::ByteView rest(data + 1, size - 1);
    std::string error;
    if (data[0] == 0) {
        const auto plan = tavrin::ParseSessionCueSheet(rest, error);
        if (!plan) return 0;
        for (const auto& t : plan->tracks)
            if (t.start < t.pregapStart || t.length <= 0 || t.start + t.length > plan->leadOut) std::abort();
        return 0;
    }
    const auto text = tavrin::DecodeLeadInSubchannel(rest);
    if (!text) return 0;
    std::vector<tavrin::CueTrack> tracks;
    for (int i = 0; i < 99; ++i) tracks.push_back(tavrin::CueTrack{i + 1, true, -1, i * 300});
    const auto sheet = tavrin::ParseCueSheet(tavrin::FormatCueSheet("disc.bin", tracks, &*text), error);
    if (!sheet || sheet->tracks.size() != tracks.size()) std::abort();
    return 0;
}
