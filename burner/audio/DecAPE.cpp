/*
 * DecAPE reads the same file in two ways: a FileByteSource checks that it opens and supplies the
 * APEv2 tag, and FfmpegAudioReader decodes the audio. OpenSource sets the PCM format, duration and
 * bitrate that the other methods use. Read hands out whole sample blocks, SeekTo turns a percent
 * or seconds value into a frame, and Position turns the reader's frame back into milliseconds.
 */
#include "burner/audio/DecAPE.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "burner/audio/ApeTag.h"
#include "burner/audio/ByteSource.h"

namespace tavrin::audio {

int32_t DecAPE::OpenSource(const std::string& source) {
    const FileByteSource file(source);
    // This check comes before CloseSource, so a path that cannot be opened leaves the current
    // source open.
    if (!file.ok()) return 1;
    CloseSource();
    if (reader_.Open(source, AV_SAMPLE_FMT_NONE) != FfmpegAudioReader::OpenResult::Ok) return 1;
    const AVSampleFormat delivered = reader_.DeliveredFormat();
    // Any delivered format other than unsigned 8-bit or signed 16-bit is treated as 24-bit.
    uint16_t bits = delivered == AV_SAMPLE_FMT_U8 ? 8 : delivered == AV_SAMPLE_FMT_S16 ? 16 : 24;
    format_ = MakePcmFormat(reader_.SampleRate(), reader_.Channels(), bits);
    duration_ = static_cast<uint32_t>(std::clamp<int64_t>(reader_.DurationMs(), 0, UINT32_MAX));
    // Rounds to the nearest kbps: 705 600 b/s gives (705 600 + 500) / 1000 = 706. The cap keeps
    // Bitrate()'s multiplication by 1000 inside 32 bits.
    bitrateKbps_ = static_cast<uint32_t>(std::clamp<int64_t>((reader_.BitRate() + 500) / 1000, 0, UINT32_MAX / 1000));
    ReadApeTag(file, tags_);
    ended_ = false;
    return 0;
}

int32_t DecAPE::CloseSource() {
    reader_.Close();
    return 0;
}

int32_t DecAPE::Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) {
    cBytesRead = 0;
    if (!reader_.IsOpen() || format_.nBlockAlign == 0) {
        ended_ = true;
        return kReadEnd;
    }
    // Only whole blocks are asked for: 1000 bytes with a 4-byte block give 250 blocks.
    const uint32_t blocks = cBytes / format_.nBlockAlign;
    FfmpegAudioReader::ReadState state;
    size_t retrieved = 0;
    if (format_.wBitsPerSample == 24) {
        // The decoder gives 24-bit audio in 32-bit samples; the stream carries the top three bytes.
        wide_.resize(static_cast<size_t>(blocks) * format_.nChannels * 4);
        const size_t got = reader_.Read(wide_.data(), wide_.size(), state);
        auto* out = static_cast<uint8_t*>(pBuffer);
        // Stereo example: 16 decoded bytes are 4 wide samples, which become 12 packed bytes, so 16
        // / 4 / 2 = 2 blocks are retrieved.
        for (size_t i = 0; i < got / 4; ++i) std::copy_n(&wide_[i * 4 + 1], 3, out + i * 3);
        retrieved = got / 4 / format_.nChannels;
    } else {
        retrieved =
            reader_.Read(static_cast<uint8_t*>(pBuffer), static_cast<size_t>(blocks) * format_.nBlockAlign, state) /
            format_.nBlockAlign;
    }
    if (retrieved > 0) {
        cBytesRead = static_cast<uint32_t>(retrieved * format_.nBlockAlign);
        return 0;
    }
    // A buffer smaller than one block returns 0 and leaves the end flag as it was. No audio for a
    // real request marks the end and returns kReadEnd.
    ended_ = blocks > 0 || ended_;
    return blocks > 0 ? kReadEnd : 0;
}

int32_t DecAPE::SeekTo(int32_t value, int32_t mode) {
    if (!reader_.IsOpen()) return 0;
    const double total = static_cast<double>(reader_.TotalFrames());
    int64_t block = 0;
    if (mode == kSeekPercent) {
        if (value < 0 || value > 100) return 3;
        // 50 percent of 44 100 frames seeks to frame 22 050.
        block = std::llround(value * total / 100.0);
    } else if (mode == kSeekSeconds) {
        const double seconds = duration_ / 1000.0;
        if (value < 0 || value > seconds) return 3;
        // Seconds are checked against the duration in seconds. With 10 000 ms, 441 000 frames and
        // a value of 5, the seek goes to frame 220 500.
        block = seconds > 0 ? std::llround(value / seconds * total) : 0;
    }
    reader_.SeekToFrame(block);
    // After a seek back the stream has audio to give again, so it no longer reports its end.
    ended_ = false;
    return 0;
}

uint32_t DecAPE::Position() const {
    // The reader's frame position becomes milliseconds at the file's sample rate.
    return RoundedMilliseconds(static_cast<double>(reader_.PositionFrames()), format_.nSamplesPerSec);
}

}  // namespace tavrin::audio
