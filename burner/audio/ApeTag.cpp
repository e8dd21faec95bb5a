/*
 * ReadApeTag checks the footer at the very end of the source, reads the whole tag block that the
 * footer's size gives, then walks the items in order and passes each key and value to `tags`. Any
 * length that does not fit the block stops the walk, so the items added before it stay.
 */
#include "burner/audio/ApeTag.h"

#include <cstring>
#include <string>
#include <vector>

namespace tavrin::audio {
namespace {

// Little-endian: bytes 01 02 00 00 give 0x0201 = 513.
uint32_t LE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The text up to the first zero byte (or the end), kept as the bytes the file holds (UTF-8).
std::string CutAtZero(const uint8_t* p, size_t size) {
    const void* zero = std::memchr(p, 0, size);
    return std::string(reinterpret_cast<const char*>(p), zero ? static_cast<const uint8_t*>(zero) - p : size);
}

}  // namespace

void ReadApeTag(const ByteSource& file, StrmTags& tags) {
    tags.Clear();
    const uint64_t fileSize = file.Size();
    if (fileSize < 32) return;
    uint8_t footer[32];
    // A short read or a missing "APETAGEX" signature means there is no tag, and `tags` stays
    // empty.
    if (file.ReadAt(fileSize - 32, footer, 32) != 32 || std::memcmp(footer, "APETAGEX", 8) != 0) return;
    const uint32_t tagSize = LE32(footer + 12);
    const uint32_t itemCount = LE32(footer + 16);
    // The tag size includes the 32-byte footer, so a smaller value cannot be right, and a larger
    // value than the file cannot be read.
    if (tagSize < 32 || tagSize > fileSize) return;
    std::vector<uint8_t> block(tagSize);
    if (file.ReadAt(fileSize - tagSize, block.data(), block.size()) != block.size()) return;

    size_t at = 0;
    for (uint32_t i = 0; i < itemCount; ++i) {
        // Each item starts with 8 bytes: the value length and the flags.
        if (block.size() - at < 8) return;
        const uint32_t valueLength = LE32(block.data() + at);
        at += 8;  // value length and flags
        const uint8_t* keyStart = block.data() + at;
        const void* keyEnd = std::memchr(keyStart, 0, block.size() - at);
        if (!keyEnd) return;
        const size_t keyLength = static_cast<size_t>(static_cast<const uint8_t*>(keyEnd) - keyStart);
        std::string key(reinterpret_cast<const char*>(keyStart), keyLength);
        at += keyLength + 1;
        // The length is compared with what is left of the block, not added to `at`, so a huge
        // value length cannot overflow the sum.
        if (valueLength > block.size() - at) return;
        // The value is cut at its first zero byte: "abc\0x" is stored as "abc".
        tags.Add(std::move(key), CutAtZero(block.data() + at, valueLength));
        at += valueLength;
    }
}

}  // namespace tavrin::audio
