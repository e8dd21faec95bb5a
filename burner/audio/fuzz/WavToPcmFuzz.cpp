// A damaged WAV file goes the whole way a track goes before burning: the WAV source, then the
// converter with whatever encoding and format block the file claims. Any bytes must end in PCM
// or a refusal.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "burner/audio/DecWAV.h"
#include "burner/audio/cPCM.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavrin::audio;
    if (size > 1 << 16) return 0;
    av_log_set_level(AV_LOG_QUIET);
    static const int fd = memfd_create("wav-fuzz", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);

    DecWAV wav;
    if (wav.OpenSource(path) != 0) return 0;
    for (bool force16 : {false, true}) {
        wav.SeekTo(0, kSeekPercent);
        cPCM pcm;
        if (!pcm.InitConversion(wav, nullptr, force16)) continue;
        std::vector<uint8_t> buffer(65536);
        for (int blocks = 0; blocks < 64 && !pcm.EndOfStream(); ++blocks) {
            uint32_t got = 0;
            pcm.GetSamples(buffer.data(), static_cast<uint32_t>(buffer.size()), got);
            if (got > buffer.size()) __builtin_trap();
            if (got < buffer.size()) break;
        }
        pcm.CloseConverter();
    }
    return 0;
}
