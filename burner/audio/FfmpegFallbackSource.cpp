/*
 * Sends each file to the library's source first, and to FFmpeg only when that source refuses it.
 */
#include "burner/audio/FfmpegFallbackSource.h"

namespace tavrin::audio {

FfmpegFallbackSource::FfmpegFallbackSource(std::unique_ptr<cSoundSTRM> primary)
    : primary_(std::move(primary)), active_(primary_.get()) {}

int32_t FfmpegFallbackSource::OpenSource(const std::string& source) {
    if (active_ == &fallback_) fallback_.CloseSource();
    active_ = primary_.get();
    const int32_t refusal = primary_->OpenSource(source);
    if (refusal == 0) return 0;
    // When FFmpeg fails as well, the caller sees the library's own refusal, and active_ stays on
    // the primary.
    if (fallback_.OpenSource(source) != 0) return refusal;
    active_ = &fallback_;
    return 0;
}

}  // namespace tavrin::audio
