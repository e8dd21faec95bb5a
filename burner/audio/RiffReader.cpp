#include "burner/audio/RiffReader.h"

#include <algorithm>
#include <cstring>

namespace tavrin::audio {
namespace {

struct ChunkHeader {
    char id[4];
    uint32_t size;
};

bool ReadHeader(const ByteSource& file, uint64_t at, ChunkHeader& header) {
    uint8_t raw[8];
    if (file.ReadAt(at, raw, sizeof raw) != sizeof raw) return false;
    std::memcpy(header.id, raw, 4);
    header.size = static_cast<uint32_t>(raw[4]) | static_cast<uint32_t>(raw[5]) << 8 |
                  static_cast<uint32_t>(raw[6]) << 16 | static_cast<uint32_t>(raw[7]) << 24;
    return true;
}

uint64_t PaddedEnd(uint64_t dataStart, uint32_t size) { return dataStart + size + (size & 1u); }

}  // namespace

RiffChunk FindWaveSubChunk(const ByteSource& file, const char* id) {
    const uint64_t fileSize = file.Size();
    // Top level: the first RIFF chunk of form "WAVE".
    uint64_t at = 0;
    uint64_t formEnd = 0;
    bool haveForm = false;
    while (at + 12 <= fileSize) {
        ChunkHeader header;
        if (!ReadHeader(file, at, header)) break;
        char form[4];
        if (std::memcmp(header.id, "RIFF", 4) == 0 && file.ReadAt(at + 8, form, 4) == 4 &&
            std::memcmp(form, "WAVE", 4) == 0) {
            // Writers that stream often leave the RIFF size 0; the file's end is the only bound then.
            formEnd = header.size == 0 ? fileSize : std::min(PaddedEnd(at + 8, header.size), fileSize);
            at += 12;
            haveForm = true;
            break;
        }
        at = PaddedEnd(at + 8, header.size);
    }
    if (!haveForm) return {};
    // Inside the form: the first sub-chunk with the wanted identifier.
    while (at + 8 <= formEnd) {
        ChunkHeader header;
        if (!ReadHeader(file, at, header)) break;
        if (std::memcmp(header.id, id, 4) == 0) return {at + 8, header.size};
        at = PaddedEnd(at + 8, header.size);
    }
    return {};
}

}  // namespace tavrin::audio
