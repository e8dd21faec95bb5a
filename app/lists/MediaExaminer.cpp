#include "app/lists/MediaExaminer.h"

#include "platform/converter/ConverterControl.h"

namespace quorvex {

MediaFacts ConverterMediaExaminer::examine(const QString& path) {
    // A control of its own: this runs on a worker thread while the window's control stays free.
    ConverterControl control;
    MediaFacts facts;
    facts.result = control.OpenMedia(path);
    if (facts.result != 0) return facts;
    facts.lengthText = control.SourceLengthText();
    facts.videoCodec = control.SourceVideoCodec();
    facts.videoResolution = control.SourceVideoResolution();
    facts.videoFps = control.SourceVideoFps();
    facts.videoBitrate = control.SourceVideoBitrate();
    facts.audioCodec = control.SourceAudioCodec();
    facts.audioSample = control.SourceAudioSample();
    facts.audioBitrate = control.SourceAudioBitrate();
    facts.audioChannels = control.SourceAudioChannels();
    return facts;
}

}  // namespace quorvex
