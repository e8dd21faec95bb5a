#pragma once
// What the writing engine reports while it burns. Tracks are numbered from 1.

#include <cstdint>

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
};

}  // namespace tavrin
