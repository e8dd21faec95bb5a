/*
 * Implements the media helpers for the tests. Generated runs a shell command once to make a file
 * in the shared media folder, names the file by a hash of the command, writes it under a
 * per-process temporary name and renames it into place only after success. Ffmpeg and Sox build
 * those commands. Scratch files go in a per-process temporary folder that is removed at exit, and
 * the remaining helpers read and write bytes, turn them into samples, build RIFF chunks and
 * compare sample runs.
 */
#include "burner/audio/tests/TestMediaFiles.h"

#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace tavrin::audio::test {
namespace fs = std::filesystem;

namespace {

// create_directories succeeds when the folder already exists, so every call may make sure of it.
std::string MediaDir() {
    const fs::path dir = fs::path(TAVRIN_AUDIO_MEDIA_DIR);
    fs::create_directories(dir);
    return dir.string();
}

// A nonzero status from std::system, whether the shell failed or the command did, throws with the
// command text.
void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

// The search resumes after the inserted text, so a replacement that contains `from` is never
// rescanned.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::string Generated(const std::string& name, const std::string& command) {
    // The command is part of the name, so a changed recipe never reuses an old file.
    char recipe[17];
    // Sixteen zero-padded hex digits and the terminator fill the 17 chars.
    std::snprintf(recipe, sizeof recipe, "%016zx", std::hash<std::string>{}(command));
    const fs::path target = fs::path(MediaDir()) / (std::string(recipe) + "-" + name);
    // A file made earlier by any run with the same name and command is reused as it is.
    if (fs::exists(target)) return target.string();
    // The process id keeps parallel test programs from writing the same temporary file. Run throws
    // before the rename, so a failed command never leaves a file under the target name.
    const fs::path temp = fs::path(MediaDir()) / (".tmp-" + std::to_string(::getpid()) + "-" + name);
    // The path is quoted for the shell.
    Run(Replace(command, "{out}", "'" + temp.string() + "'"));
    fs::rename(temp, target);
    return target.string();
}

std::string Ffmpeg(const std::string& name, const std::string& args) {
    // -nostdin keeps ffmpeg from reading the terminal, -v error silences all but errors, and -y
    // overwrites an existing output.
    return Generated(name, "ffmpeg -nostdin -v error -y " + args + " {out}");
}

std::string Sox(const std::string& name, const std::string& args) { return Generated(name, "sox " + args); }

std::string DataFile(const std::string& name) {
    return std::string(QUORVEX_SOURCE_DIR) + "/burner/audio/tests/data/" + name;
}

fs::path ScratchDir() {
    // Never destroyed: the clean-up at exit runs after static objects are gone.
    static const fs::path* dir = [] {
        // The folder is named by the process id, so each test program gets its own.
        auto* d = new fs::path(fs::temp_directory_path() / ("tavrin-audio-test-" + std::to_string(::getpid())));
        fs::create_directories(*d);
        // The handler reaches the folder through ScratchDir again, which returns the path already
        // built.
        std::atexit([] {
            std::error_code ignored;
            // Errors are swallowed, so clean-up at exit cannot throw.
            fs::remove_all(ScratchDir(), ignored);
        });
        return d;
    }();
    return *dir;
}

std::string ScratchPath(const std::string& name) {
    const fs::path dir = ScratchDir();
    return (dir / name).string();
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the file; a file that cannot be opened yields an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<int16_t> AsS16(const std::vector<uint8_t>& bytes) {
    // An odd last byte is dropped. Bytes are copied in host order, which matches little-endian s16
    // data on a little-endian host.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<uint8_t*>(samples.data()));
    return samples;
}

std::vector<int16_t> FfmpegS16(const std::string& path, const std::string& outputOptions,
                               const std::string& inputOptions) {
    // Every call writes the same scratch file, which -y overwrites, and then reads it back.
    const std::string out = ScratchPath("reference.s16");
    Run("ffmpeg -nostdin -v error -y " + inputOptions + " -i '" + path + "' " + outputOptions +
        " -f s16le -acodec pcm_s16le '" + out + "'");
    return AsS16(ReadFileBytes(out));
}

std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    // The i / 251 term shifts the values once every 251 bytes, breaking the 256-byte period of i *
    // 7. For example, byte 251 is (1757 + 1) mod 256 = 222 rather than 221.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

int MaxAbsDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    int most = 0;
    // Only the common length is compared; callers check the sizes separately.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(id, id + 4);
    const uint32_t size = static_cast<uint32_t>(body.size());
    // The size is written little-endian, lowest byte first.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(size >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte follows the body but is not counted in the size.
    if (size & 1) out.push_back(0);
    return out;
}

std::vector<uint8_t> RiffForm(const char* form, const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> body(form, form + 4);
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    // The RIFF size covers the form id and all chunks. For example, "WAVE" with one 4-byte data
    // chunk gives 4 + 8 + 4 = 16.
    return Chunk("RIFF", body);
}

}  // namespace tavrin::audio::test
