/*
 * Holds the shared test helpers. ReadAll drains a source with repeated Read calls, and
 * ReadAllThroughPcm drains it through a cPCM conversion. Md5Hex digests bytes with libavutil, and
 * PcmFmtChunk builds a "fmt " chunk from a PCM format structure.
 */
#include "burner/audio/tests/AudioTestMedia.h"

#include <cstdio>
#include <stdexcept>

#include "burner/audio/WaveFormat.h"
#include "burner/audio/cPCM.h"

extern "C" {
#include <libavutil/md5.h>
}

namespace tavrin::audio::test {

std::vector<uint8_t> ReadAll(cSoundSTRM& source, uint32_t chunk) {
    std::vector<uint8_t> all;
    std::vector<uint8_t> buffer(chunk);
    // The call cap stops a source that never reports an end. Bytes from the last, nonzero call are
    // still kept, since a Read may deliver part of a block as it ends.
    for (int calls = 0; calls < 10'000'000; ++calls) {
        uint32_t got = 0;
        const int32_t rc = source.Read(buffer.data(), chunk, got);
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
        if (rc != 0) break;
    }
    return all;
}

std::vector<uint8_t> ReadAllThroughPcm(cSoundSTRM& source, bool force16Bit) {
    cPCM pcm;
    if (!pcm.InitConversion(source, nullptr, force16Bit)) throw std::runtime_error("InitConversion failed");
    std::vector<uint8_t> all;
    std::vector<uint8_t> buffer(65536);
    while (!pcm.EndOfStream()) {
        uint32_t got = 0;
        pcm.GetSamples(buffer.data(), static_cast<uint32_t>(buffer.size()), got);
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
        // A short block means the converter has run dry, even if EndOfStream has not said so yet.
        if (got < buffer.size()) break;
    }
    pcm.CloseConverter();
    return all;
}

std::string Md5Hex(const std::vector<uint8_t>& bytes) {
    uint8_t digest[16];
    av_md5_sum(digest, bytes.data(), static_cast<int>(bytes.size()));
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + i * 2, 3, "%02x", digest[i]);
    return hex;
}

std::vector<uint8_t> PcmFmtChunk(uint32_t rate, uint16_t channels, uint16_t bits, bool withCbSize) {
    const WAVEFORMATEX f = MakePcmFormat(rate, channels, bits);
    const auto* p = reinterpret_cast<const uint8_t*>(&f);
    // The first 16 bytes of WAVEFORMATEX are the PCM fields; 18 also takes in cbSize.
    return Chunk("fmt ", std::vector<uint8_t>(p, p + (withCbSize ? 18 : 16)));
}

}  // namespace tavrin::audio::test
