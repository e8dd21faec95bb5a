/*
 * Picks the conversion stream by the tag EffectiveFormatTag gives: integer or float PCM goes to
 * PcmWidthStream, and every other tag to FFmpeg.
 */
#include "burner/audio/PcmDecodeStream.h"

#include "burner/audio/FfmpegDecodeStream.h"
#include "burner/audio/PcmWidthStream.h"

namespace tavrin::audio {

std::unique_ptr<PcmDecodeStream> PcmDecodeStream::Open(const WAVEFORMATEX* source, const WAVEFORMATEX& output) {
    const uint16_t tag = EffectiveFormatTag(source);
    if (tag == kWaveFormatPcm || tag == kWaveFormatIeeeFloat) return PcmWidthStream::Open(source, output);
    return FfmpegDecodeStream::Open(source, output);
}

}  // namespace tavrin::audio
