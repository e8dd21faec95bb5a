// ".cda" track files, their paths and drive TOC answers are bytes from outside: any of them
// must parse to a result or a refusal, never read beyond what was given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "burner/audio/CdaTrackFile.h"
#include "burner/audio/CdaTrackPath.h"
#include "burner/audio/cTOC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavrin::audio;
    const auto track = ParseCdaTrackFile(data, size);
    const std::string path(reinterpret_cast<const char*>(data), size);
    if (IsDriveRootPath(path)) (void)ParseDriveTrackPath(path);
    cTOC toc;
    if (toc.FromReadTocAnswer(data, size) || toc.FromReadTocMsfAnswer(data, size)) {
        for (size_t i = 1; i <= toc.TrackCount(); ++i) (void)toc.Track(i)->StartLBA();
        if (track) (void)toc.FindTrack(track->startSector, track->lengthSectors);
    }
    return 0;
}
