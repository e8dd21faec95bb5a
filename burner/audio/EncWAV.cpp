/*
 * Writes a WAVE file from PCM blocks, converting them to a target format through a resampler. The
 * target is set first: CD audio by default, or a caller's format block. Init opens the output and
 * reserves zeroed room for the header, and Encode converts and writes each block in slices. DeInit
 * flushes the resampler's tail, fills in the header from the final file length and closes the
 * file. Errors from the system calls are kept in lastErrno_.
 */
#include "burner/audio/EncWAV.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

namespace tavrin::audio {
namespace {

// Lengths beyond 32 bits are written as 0xFFFFFFFF, the largest value the RIFF size fields hold.
void PutLE32(uint8_t* at, uint64_t value) {
    const uint32_t v = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

// Example: 44100 Hz, 2 channels and 16 bits give 44.1 kHz 16 Bit Stereo.
std::string DescribePcm(uint32_t rate, uint16_t channels, uint16_t bits) {
    char text[64];
    const char* layout = channels == 1 ? "Mono" : channels == 2 ? "Stereo" : nullptr;
    if (layout)
        std::snprintf(text, sizeof text, "%g kHz %u Bit %s", rate / 1000.0, bits, layout);
    else
        std::snprintf(text, sizeof text, "%g kHz %u Bit %u Channels", rate / 1000.0, bits, channels);
    return text;
}

}  // namespace

EncWAV::EncWAV() { SetFormatX(44100, 2, 16); }

void EncWAV::SetFormatX(uint32_t lSampleRate, uint16_t nChannels, uint16_t nBitsPerSample) {
    const WAVEFORMATEX f = MakePcmFormat(lSampleRate, nChannels, nBitsPerSample);
    target_.assign(reinterpret_cast<const uint8_t*>(&f), reinterpret_cast<const uint8_t*>(&f) + sizeof f);
    formatTag_ = "PCM";
    formatId_ = DescribePcm(lSampleRate, nChannels, nBitsPerSample);
}

// A block shorter than WAVEFORMATEX is ignored, and the earlier target stays.
void EncWAV::SetFormat(const void* format, size_t length, const std::string& strFmtID, const std::string& strFmtTag) {
    if (!format || length < sizeof(WAVEFORMATEX)) return;
    const auto* bytes = static_cast<const uint8_t*>(format);
    target_.assign(bytes, bytes + length);
    formatId_ = strFmtID;
    formatTag_ = strFmtTag;
}

int32_t EncWAV::Init(const std::string& dstFilename, uint32_t srcSampleRate, uint16_t srcChannels,
                     uint16_t srcBitsPerSample, uint32_t& cbPCMData) {
    // An output that is still open is finished first, header and all.
    DeInit();
    WAVEFORMATEX target;
    std::memcpy(&target, target_.data(), sizeof target);
    if (!resampler_.Open(MakePcmFormat(srcSampleRate, srcChannels, srcBitsPerSample), target)) return 4;
    output_.reserve(
        resampler_.MaxOutputFor(std::min<size_t>(kEncoderInputBlock, resampler_.InputBytesFor(kEncoderInputBlock))));
    lastErrno_ = 0;
    fd_ = ::open(dstFilename.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        lastErrno_ = errno;
        resampler_.Close();
        return 1;
    }
    if (writeHeader_) {
        // Room for the header, written when the length is known.
        const std::vector<uint8_t> room(target_.size() + 28, 0);
        // The 28 bytes cover RIFF and its size, WAVE, "fmt " and its size, and data and its size;
        // WriteHeader later fills exactly this many bytes plus the format block.
        if (!WriteAll(room.data(), room.size())) {
            ::close(fd_);
            fd_ = -1;
            resampler_.Close();
            return 9;
        }
    }
    // This tells the caller the largest block Encode accepts.
    cbPCMData = kEncoderInputBlock;
    bytesProcessed_ = 0;
    return 0;
}

bool EncWAV::WriteAll(const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        // An interrupted write is tried again; a write of 0 bytes is counted as a full disk.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            lastErrno_ = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int32_t EncWAV::Encode(const void* ptr, uint32_t bytes) {
    if (bytes > kEncoderInputBlock) return 6;
    if (fd_ < 0 || (!ptr && bytes > 0)) return 8;
    // A low rate grows many times over on its way to CD audio: a block goes through in slices
    // whose output stays about one block, so memory does not grow with the ratio.
    const auto* input = static_cast<const uint8_t*>(ptr);
    const size_t slice = resampler_.InputBytesFor(kEncoderInputBlock);
    for (size_t at = 0; at < bytes; at += slice) {
        std::span<const uint8_t> converted;
        if (!resampler_.Convert(input + at, std::min<size_t>(slice, bytes - at), output_, converted)) return 8;
        // A cache file that silently lost audio would be burned as if it were whole.
        if (!WriteAll(converted.data(), converted.size())) return 9;
        // The count is of converted output bytes, not input bytes.
        bytesProcessed_ += static_cast<double>(converted.size());
    }
    return 0;
}

bool EncWAV::WriteHeader() {
    const off_t total = ::lseek(fd_, 0, SEEK_END);
    if (total < 0) return false;
    const size_t f = target_.size();
    std::vector<uint8_t> header(f + 28);
    std::memcpy(&header[0], "RIFF", 4);
    // Example: with an 18-byte format block the header is 46 bytes, and a 1000046-byte file gets
    // RIFF size 1000038 and data size 1000000.
    PutLE32(&header[4], static_cast<uint64_t>(total) - 8);
    std::memcpy(&header[8], "WAVE", 4);
    std::memcpy(&header[12], "fmt ", 4);
    PutLE32(&header[16], f);
    std::memcpy(&header[20], target_.data(), f);
    std::memcpy(&header[20 + f], "data", 4);
    PutLE32(&header[24 + f], static_cast<uint64_t>(total) - 28 - f);
    // pwrite at offset 0 overwrites the zeroed room without moving the file offset.
    return ::pwrite(fd_, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size());
}

int32_t EncWAV::DeInit() {
    if (fd_ < 0) return 0;
    // The resampler's last samples belong to the track: without them the track comes out short.
    output_.clear();
    resampler_.Finish(output_);
    bool ok = WriteAll(output_.data(), output_.size());
    bytesProcessed_ += static_cast<double>(output_.size());
    if (writeHeader_) ok = WriteHeader() && ok;
    if (!ok && lastErrno_ == 0) lastErrno_ = errno;
    // close can still report a failed write, so its error also fails the file, without replacing
    // an earlier error.
    if (::close(fd_) != 0) {
        if (ok) lastErrno_ = errno;
        ok = false;
    }
    fd_ = -1;
    resampler_.Close();
    // Assigning an empty vector also gives back the memory reserved in Init.
    output_ = {};
    return ok ? 0 : 9;
}

}  // namespace tavrin::audio
