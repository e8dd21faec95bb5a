// Outside WAV files reach the chunk search first: it must end and stay in bounds on any bytes.
#include <cstddef>
#include <cstdint>

#include "burner/audio/RiffReader.h"
#include "burner/audio/WaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavrin::audio;
    const MemoryByteSource file(data, size);
    const RiffChunk fmt = FindWaveSubChunk(file, "fmt ");
    const RiffChunk wave = FindWaveSubChunk(file, "data");
    if (fmt.found() && fmt.offset <= size) {
        // The format block as the WAV source builds it from the chunk's bytes.
        const size_t held = size - static_cast<size_t>(fmt.offset);
        const size_t take = fmt.size < held ? fmt.size : held;
        if (take >= 16) {
            const FormatBlock block = FormatBlock::FromChunk(data + fmt.offset, take);
            (void)EffectiveFormatTag(block.get());
        }
    }
    // A found chunk's data never starts past the end of the bytes it was found in.
    if ((wave.found() && wave.offset > size) || (fmt.found() && fmt.offset > size)) __builtin_trap();
    return 0;
}
