// ".cda" track files and drive TOC answers are bytes from outside: any of them must parse to a
// result or a refusal, never read beyond what was given.
#include <cstddef>
#include <cstdint>

#include "burner/audio/CdaTrackFile.h"
#include "burner/audio/cTOC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavrin::audio;
  const auto track = ParseCdaTrackFile(data, size);
  cTOC toc;
  if (toc.FromReadTocAnswer(data, size) || toc.FromReadTocMsfAnswer(data, size)) {
    for (size_t i = 1; i <= toc.TrackCount(); ++i) (void)toc.Track(i)->StartLBA();
    if (track) (void)toc.FindTrack(track->startSector, track->lengthSectors);
  }
  return 0;
}
