#pragma once
// Test media files made at test time with the ffmpeg and sox programs, kept in the build tree so
// that every test program shares one copy, and helpers for their bytes and samples. Links
// nothing of the burner nor of FFmpeg, so a test program can use it beside libtavrin.so alone.
#include <cstdint>
#include <string>
#include <vector>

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
// (e.g. "-ar 44100 -ac 2") and input options (for headerless files) allowed.
std::vector<int16_t> FfmpegS16(const std::string& path, const std::string& outputOptions = "",
                               const std::string& inputOptions = "");
std::vector<int16_t> AsS16(const std::vector<uint8_t>& bytes);

// Bytes that never repeat in a short period, so a shifted or dropped byte shows.
std::vector<uint8_t> Pattern(size_t size);

int MaxAbsDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b);

// A RIFF chunk: id, little-endian size, body, pad byte when odd.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body);
std::vector<uint8_t> RiffForm(const char* form, const std::vector<std::vector<uint8_t>>& chunks);

}  // namespace tavrin::audio::test
