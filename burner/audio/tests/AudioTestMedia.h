#pragma once
// Test media (TestMediaFiles.h) plus helpers that read sources of the library under test and
// checksum what they deliver.
#include <cstdint>
#include <string>
#include <vector>

#include "burner/audio/cSoundSTRM.h"
#include "burner/audio/tests/TestMediaFiles.h"

namespace tavrin::audio::test {

// Everything a source delivers from its current position, read in `chunk`-byte calls.
std::vector<uint8_t> ReadAll(cSoundSTRM& source, uint32_t chunk = 10000);
// The whole source through cPCM.
std::vector<uint8_t> ReadAllThroughPcm(cSoundSTRM& source, bool force16Bit);

std::string Md5Hex(const std::vector<uint8_t>& bytes);

// A "fmt " chunk of PCM, 18 bytes long or, without cbSize, 16.
std::vector<uint8_t> PcmFmtChunk(uint32_t rate, uint16_t channels, uint16_t bits, bool withCbSize = true);

}  // namespace tavrin::audio::test
