// Checking the whole track list before the first command that writes: a burn that cannot end
// well must not start, or it leaves an open session (on a CD-R, a wasted disc).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "burner/audio/FfmpegLibraries.h"
#include "burner/audio/PcmResampler.h"
#include "burner/audio/SourceSelection.h"
#include "burner/audio/cPCM.h"
#include "burner/writer/clsCDCDWriter.h"

namespace tavrin {

namespace {

constexpr int kMostTracks = 99;
constexpr std::int64_t kPauseSectors = 150;
constexpr std::int64_t kSectorsPerSecond = 75;
// Enough of a track to know its decoder works on it.
constexpr std::uint32_t kFirstBlockBytes = 64 * 1024;

std::string MinutesSeconds(std::int64_t sectors) {
    const std::int64_t seconds = sectors / kSectorsPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

bool clsCDCDWriter::Refuse(const std::string& path, const std::string& reason) {
    failureReason_ = path + ": " + reason;
    return false;
}

bool clsCDCDWriter::MeasureTrack(const std::string& entry, std::int64_t& sectors) {
    // Nothing is opened before the file is known to be a regular one: a FIFO would block.
    if (const std::string problem = audio::TrackFileProblem(entry); !problem.empty()) return Refuse(entry, problem);
    if (!bDecode) {
        const int fd = ::open(entry.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return Refuse(entry, std::strerror(errno));
        struct stat st {};
        const bool known = ::fstat(fd, &st) == 0;
        const int error = errno;
        ::close(fd);
        if (!known) return Refuse(entry, std::strerror(error));
        if (!S_ISREG(st.st_mode)) return Refuse(entry, "not a regular file");
        sectors = std::max<std::int64_t>(1, (st.st_size + kSectorBytes - 1) / kSectorBytes);
        return true;
    }
    // FFmpeg is loaded only when a track needs it; when it cannot be, the refusal says so.
    const audio::FfmpegMissMark ffmpeg;
    audio::cSoundSTRM* source = OpenSourceFor(entry);
    if (!source) return Refuse(entry, ffmpeg.Explain("not a sound file this burner can open"));
    const std::uint32_t rate = source->Info().SampleRate();
    if (!audio::SampleRateSupported(rate))
        return Refuse(entry, "a sample rate of " + std::to_string(rate) + " Hz is not supported");
    audio::cPCM converter;
    if (!converter.InitConversion(*source, nullptr, true))
        return Refuse(entry, ffmpeg.Explain("its encoding cannot be decoded"));
    // The cache writer converts to CD audio with libswresample, which may be missing: found out
    // only at the track's turn, that would leave the tracks before it on an unfinished disc.
    audio::PcmResampler toCdAudio;
    const bool convertible = toCdAudio.Open(
        audio::MakePcmFormat(converter.OutputSamplerate(), converter.OutputChannels(), converter.OutputBitsPerSample()),
        audio::MakePcmFormat(44100, 2, 16));
    toCdAudio.Close();
    std::vector<std::uint8_t> block(kFirstBlockBytes);
    std::uint32_t got = 0;
    const bool decoded = convertible && converter.GetSamples(block.data(), kFirstBlockBytes, got);
    converter.CloseConverter();
    source->SeekTo(0, audio::kSeekSeconds);
    if (!convertible) return Refuse(entry, ffmpeg.Explain("its audio cannot be converted to CD audio"));
    if (!decoded) return Refuse(entry, "decoding failed at its start");
    const std::int64_t ms = source->Info().Duration();
    sectors = std::max<std::int64_t>(1, (ms * kSectorsPerSecond + 999) / 1000);
    return true;
}

std::int32_t clsCDCDWriter::CheckTracks(const std::vector<std::string>& tracks, std::int32_t discSectors) {
    if (tracks.size() > kMostTracks) {
        failureReason_ =
            "too many tracks: " + std::to_string(tracks.size()) + ", a CD holds " + std::to_string(kMostTracks);
        return kBurnInvalidMedium;
    }
    std::int64_t total = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        std::int64_t sectors = 0;
        if (!MeasureTrack(tracks[i], sectors)) return kBurnFileError;
        // A short track is padded to four seconds; every track after the first starts with a
        // two-second pause.
        sectors = std::max<std::int64_t>(sectors, kMinTrackSectors);
        total += sectors + (i > 0 ? kPauseSectors : 0);
    }
    if (discSectors > 0 && total > discSectors) {
        failureReason_ = MinutesSeconds(total) + " of audio does not fit on a " + MinutesSeconds(discSectors) + " disc";
        return kBurnInvalidMedium;
    }
    return kBurnDone;
}

}  // namespace tavrin
