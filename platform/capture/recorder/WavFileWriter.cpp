#include "platform/capture/recorder/WavFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvex {
namespace {

// RIFF sizes are 32 bits: a recording past 4 GiB keeps the largest size it can say.
void PutLE32(uint8_t* at, uint64_t value) {
    const uint32_t v = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

void Header(uint8_t (&h)[kWavHeaderBytes], const tavrin::audio::WAVEFORMATEX& format, uint64_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    PutLE32(h + 4, dataBytes + kWavHeaderBytes - 8);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLE32(h + 16, 16);
    // The 16 bytes of a plain PCM format block, little-endian like the struct.
    std::memcpy(h + 20, &format, 16);
    std::memcpy(h + 36, "data", 4);
    PutLE32(h + 40, dataBytes);
}

}  // namespace

WavFileWriter::~WavFileWriter() { finish(); }

bool WavFileWriter::open(const std::string& path, const tavrin::audio::WAVEFORMATEX& format) {
    finish();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    failed_ = false;
    dataBytes_ = 0;
    format_ = format;
    uint8_t h[kWavHeaderBytes];
    Header(h, format, 0);
    if (!writeAll(h, sizeof h)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

bool WavFileWriter::writeAll(const uint8_t* data, size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ::write(fd_, data, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

bool WavFileWriter::write(const void* data, size_t bytes) {
    if (fd_ < 0 || failed_) return false;
    const off_t before = static_cast<off_t>(kWavHeaderBytes + dataBytes_);
    if (writeAll(static_cast<const uint8_t*>(data), bytes)) {
        dataBytes_ += bytes;
        return true;
    }
    // A partly written block is cut off, so the data ends on a whole sample frame.
    failed_ = true;
    if (::ftruncate(fd_, before) != 0) { /* the header still says only what was whole */
    }
    return false;
}

bool WavFileWriter::finish() {
    if (fd_ < 0) return true;
    uint8_t h[kWavHeaderBytes];
    Header(h, format_, dataBytes_);
    bool ok = ::pwrite(fd_, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
    ok = ::fsync(fd_) == 0 && ok;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    return ok && !failed_;
}

}  // namespace quorvex
