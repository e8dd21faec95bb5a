#pragma once
// Finds sub-chunks of the RIFF form "WAVE" the way the multimedia file functions descend:
// the first top-level "RIFF" chunk whose form type is "WAVE", then the first sub-chunk with the
// wanted identifier inside it. Odd-sized chunks are followed by one pad byte.
#include <cstdint>

#include "burner/audio/ByteSource.h"

namespace tavrin::audio {

struct RiffChunk {
    uint64_t offset = 0;  // file offset of the chunk's data (right after its 8-byte header); 0: not found
    uint32_t size = 0;    // the chunk's size field, as stored
    bool found() const { return offset != 0; }
};

// `id` is four characters, e.g. "data" or "fmt ".
RiffChunk FindWaveSubChunk(const ByteSource& file, const char* id);

}  // namespace tavrin::audio
