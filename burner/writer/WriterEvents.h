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
};

}  // namespace tavrin
