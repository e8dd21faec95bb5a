#pragma once
// Turns a job's settings and a decoded source stream into an encoder configuration and the
// filter chain that brings the decoded frames to that configuration.

#include <string>

#include "platform/converter/ConversionSettings.h"
#include "platform/converter/FfmpegHandles.h"
#include "platform/converter/OutputFormats.h"

namespace quorvex {

struct EncoderPlan {
    ff::CodecPtr encoder;  // configured, not yet opened
    std::string filter;    // libavfilter chain from the decoder's frames to the encoder's
};

// Both return false with `why` set when the settings cannot be met by this encoder.
bool PlanVideoEncoder(const ConversionSettings& settings, const AVStream* source, const AVCodecContext* decoder,
                      const AVCodec* codec, const CodecChoice& choice, const AVOutputFormat* container,
                      EncoderPlan& plan, std::string& why);
bool PlanAudioEncoder(const ConversionSettings& settings, const AVCodecContext* decoder, const AVCodec* codec,
                      const FormatProfile& format, bool defaultCodec, const AVOutputFormat* container,
                      EncoderPlan& plan, std::string& why);

}  // namespace quorvex
