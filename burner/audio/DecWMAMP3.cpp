/*
 * Decodes audio through FfmpegAudioReader, which is asked for 16-bit interleaved samples, and
 * reports position and seeks in milliseconds derived from the reader's frame counts. OpenSource
 * fills the PCM format, the duration and the tags from the reader. Read passes its buffer straight
 * through. ended_ is set only at the reader's real end.
 */
#include "burner/audio/DecWMAMP3.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace tavrin::audio {

int32_t DecWMAMP3::OpenSource(const std::string& source) {
    CloseSource();
    switch (reader_.Open(source, AV_SAMPLE_FMT_S16)) {
        case FfmpegAudioReader::OpenResult::CannotOpen:
            return 1;
        case FfmpegAudioReader::OpenResult::NoAudio:
            return 12;
        case FfmpegAudioReader::OpenResult::Ok:
            break;
    }
    format_ = MakePcmFormat(reader_.SampleRate(), reader_.Channels(), 16);
    duration_ = static_cast<uint32_t>(std::clamp<int64_t>(reader_.DurationMs(), 0, UINT32_MAX));
    ended_ = false;
    ReadTags();
    return 0;
}

void DecWMAMP3::ReadTags() {
    // The container's names (Windows Media attributes and ID3 frames as FFmpeg names them) to ours.
    static const std::map<std::string, std::string> names = {
        {"artist", "artist"},     {"author", "artist"},   {"album_artist", "artist"},
        {"album", "album"},       {"genre", "genre"},     {"title", "title"},
        {"track", "tracknumber"}, {"comment", "comment"}, {"description", "comment"},
        {"date", "year"},         {"year", "year"}};
    tags_.Clear();
    for (const auto& [key, value] : reader_.Metadata()) {
        std::string lower;
        // Keys are compared in lower case, so TITLE and Title both match.
        for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto found = names.find(lower);
        if (found != names.end()) tags_.Add(found->second, value);
    }
}

int32_t DecWMAMP3::CloseSource() {
    if (!reader_.IsOpen()) return 1;
    reader_.Close();
    ended_ = false;
    tags_.Clear();
    return 0;
}

int32_t DecWMAMP3::Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) {
    FfmpegAudioReader::ReadState state;
    cBytesRead = static_cast<uint32_t>(reader_.Read(static_cast<uint8_t*>(pBuffer), cBytes, state));
    if (state == FfmpegAudioReader::ReadState::More) return 0;
    // A read failure also returns 5 but leaves EndOfStream false, which tells it apart from the
    // true end.
    if (state == FfmpegAudioReader::ReadState::End) ended_ = true;
    return kReadEnd;
}

int32_t DecWMAMP3::SeekTo(int32_t value, int32_t mode) {
    double startMs = 0;
    if (mode == kSeekPercent) {
        if (value < 0 || value > 99) return 4;
        // Example: 25 % of a 200000 ms track starts at 50000 ms, which at 44100 Hz is frame
        // 2205000; any other mode seeks to frame 0.
        startMs = value * static_cast<double>(duration_) / 100.0;
    } else if (mode == kSeekSeconds) {
        if (value < 0 || value > duration_ / 1000.0) return 4;
        startMs = value * 1000.0;
    }
    const int64_t frame = std::llround(startMs * format_.nSamplesPerSec / 1000.0);
    if (!reader_.SeekToFrame(frame)) return 4;
    ended_ = false;
    return 0;
}

uint32_t DecWMAMP3::Position() const {
    return RoundedMilliseconds(static_cast<double>(reader_.PositionFrames()), format_.nSamplesPerSec);
}

}  // namespace tavrin::audio
