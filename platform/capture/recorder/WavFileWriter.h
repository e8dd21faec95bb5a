#pragma once
// A PCM WAV file written as it is recorded: a 44-byte header with empty sizes first, the
// samples as they come, and the sizes put into the header when it is finished. Every write,
// the header and the close are checked; a file whose end could not be written is reported, so
// a short file is never taken for a whole one. Whatever was written before a failure is still
// described by the header that finish() puts in.

#include "burner/audio/WaveFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvex {

class WavFileWriter {
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Creates (or empties) the file and writes the header. False: nothing is open.
    bool open(const std::string& path, const tavrin::audio::WAVEFORMATEX& format);
    // False when not every byte reached the file; the writer then takes no more samples.
    bool write(const void* data, size_t bytes);
    // Puts the sizes of what was written into the header, syncs and closes. False when any of
    // that failed.
    bool finish();

    bool isOpen() const { return fd_ >= 0; }
    uint64_t dataBytes() const { return dataBytes_; }

private:
    bool writeAll(const uint8_t* data, size_t bytes);

    int fd_ = -1;
    tavrin::audio::WAVEFORMATEX format_{};
    bool failed_ = false;
    uint64_t dataBytes_ = 0;
};

inline constexpr size_t kWavHeaderBytes = 44;

}  // namespace quorvex
