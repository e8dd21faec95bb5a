// Decoding a track file into its cache file of bare CD audio (44 100 Hz, 16-bit, stereo).
#include <cmath>
#include <filesystem>
#include <vector>

#include "burner/audio/EncWAV.h"
#include "burner/audio/FfmpegLibraries.h"
#include "burner/audio/SourceSelection.h"
#include "burner/audio/cPCM.h"
#include "burner/drive/HostWait.h"
#include "burner/writer/clsCDCDWriter.h"

namespace tavrin {

namespace {
std::int16_t CachePercent(const audio::cSoundInf& info) {
    if (info.Duration() == 0) return 0;
    const double percent = std::nearbyint(double(info.Position()) * 100 / info.Duration());
    return static_cast<std::int16_t>(std::min(percent, 100.0));
}
}  // namespace

bool clsCDCDWriter::DecodeToCache(const std::string& path, const std::string& cachePath, std::int16_t track) {
    // A CD track named by drive letter ("D:/Track01.cda") is not a file on disk.
    if (!audio::TrackFileExists(path)) return Refuse(path, "no such file");
    // FFmpeg is loaded only when a track needs it; when it cannot be, the refusal says so.
    const audio::FfmpegMissMark ffmpeg;
    audio::cSoundSTRM* source = OpenSourceFor(path);
    if (!source) return Refuse(path, ffmpeg.Explain("not a sound file this burner can open"));

    encoder_->SetFormatX(44100, 2, 16);
    encoder_->WriteWAVHeader(false);
    audio::cPCM converter;
    if (!converter.InitConversion(*source, nullptr, true))
        return Refuse(path, ffmpeg.Explain("its encoding cannot be decoded"));
    std::uint32_t blockBytes = 0;
    if (encoder_->Init(cachePath, converter.OutputSamplerate(), converter.OutputChannels(),
                       converter.OutputBitsPerSample(), blockBytes) != 0 ||
        blockBytes == 0) {
        converter.CloseConverter();
        return Refuse(cachePath, ffmpeg.Explain("the cache file cannot be made"));
    }
    std::vector<std::uint8_t> block(blockBytes);
    // A cache file that could not be written completely would burn a cut-off track as if all
    // were well, so every encoder failure fails the track.
    bool written = true;
    bool decodeFailed = false;
    for (;;) {
        LetHostMessagesRun();
        if (bCancel) break;
        std::uint32_t got = 0;
        if (!converter.GetSamples(block.data(), blockBytes, got)) {
            written = false;
            decodeFailed = true;
            break;
        }
        if (converter.EndOfStream()) {
            if (got > 0 && encoder_->Encode(block.data(), got) != 0) written = false;
            break;
        }
        if (encoder_->Encode(block.data(), got) != 0) {
            written = false;
            break;
        }
        Events().CacheProgress(CachePercent(source->Info()), track);
    }
    converter.CloseConverter();
    if (encoder_->DeInit() != 0) written = false;
    source->SeekTo(0, audio::kSeekSeconds);
    if (decodeFailed) return Refuse(path, "decoding failed");
    if (!written) return Refuse(cachePath, "the cache file could not be written whole (is the disk full?)");
    return true;
}

}  // namespace tavrin
