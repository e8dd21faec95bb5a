#pragma once
// What the writing engine reports while it burns. Tracks are numbered from 1.

#include <cstdint>
#include <string>

namespace tavrin {

class clsCDCDWriterEvents {
public:
    virtual ~clsCDCDWriterEvents() = default;
    virtual void StartCaching() {}
    virtual void StartWriting() {}
    virtual void CacheProgress(std::int16_t /*Percent*/, std::int16_t /*Track*/) {}
    virtual void WriteProgress(std::int16_t /*Percent*/, std::int16_t /*Track*/) {}
    virtual void Finished() {}
    virtual void ClosingTrack(std::int16_t /*Track*/) {}
    virtual void ClosingSession() {}
    // The track holds less than four seconds of audio (audioSectors) and is padded with
    // silence to kMinTrackSectors. Raised before its StartWriting.
    virtual void TrackPadded(std::int16_t /*Track*/, std::uint32_t /*audioSectors*/) {}
    // Something the user should know of a track that is burned all the same (a WAV file whose
    // recording never finished). Raised before its StartWriting. Track 0: about the whole
    // burn (disc at once asked of a drive that only writes track at once).
    virtual void TrackWarning(std::int16_t /*Track*/, const std::string& /*text*/) {}

    // Reading the disc back after the session was closed (when asked): once before the first
    // track, then after each block read.
    virtual void StartVerifying() {}
    virtual void VerifyProgress(std::int16_t /*Percent*/, std::int16_t /*Track*/) {}
    // Every track read back as it was sent. Raised before Finished.
    virtual void Verified() {}
    // The burn was a test write: the drive went through it with its laser off and the disc is
    // as blank as before. Raised before Finished.
    virtual void Simulated() {}
};

}  // namespace tavrin
