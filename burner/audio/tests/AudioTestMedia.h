#pragma once
// Test media made at test time with ffmpeg and sox, kept in the build tree so that every test
// program shares one copy, plus small helpers to read whole streams.
#include <cstdint>
#include <string>
#include <vector>

#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio::test {

// A file in the shared media folder, made once by `command` ("{out}" stands for the file; the
// file appears under its name only when the command succeeded, so parallel tests never see
// half a file).
std::string Generated(const std::string& name, const std::string& command);
// Shorthands: `ffmpeg -v error -y <args> {out}` and `sox <args>` (args hold "{out}").
std::string Ffmpeg(const std::string& name, const std::string& args);
std::string Sox(const std::string& name, const std::string& args);
// A file of the committed test data.
std::string DataFile(const std::string& name);
// A path for this test program's own scratch file.
std::string ScratchPath(const std::string& name);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// FFmpeg's own decoding of `path` as signed 16-bit little-endian samples, extra output options
// allowed (e.g. "-ar 44100 -ac 2").
std::vector<int16_t> FfmpegS16(const std::string& path, const std::string& outputOptions = "");
std::vector<int16_t> AsS16(const std::vector<uint8_t>& bytes);

// Everything a source delivers from its current position, read in `chunk`-byte calls.
std::vector<uint8_t> ReadAll(cSoundSTRM& source, uint32_t chunk = 10000);
// The whole source through cPCM.
std::vector<uint8_t> ReadAllThroughPcm(cSoundSTRM& source, bool force16Bit);

int MaxAbsDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b);
std::string Md5Hex(const std::vector<uint8_t>& bytes);

// A RIFF chunk: id, little-endian size, body, pad byte when odd.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body);
std::vector<uint8_t> RiffForm(const char* form, const std::vector<std::vector<uint8_t>>& chunks);
// A "fmt " chunk of PCM, 18 bytes long or, without cbSize, 16.
std::vector<uint8_t> PcmFmtChunk(uint32_t rate, uint16_t channels, uint16_t bits, bool withCbSize = true);

}  // namespace tavrin::audio::test
