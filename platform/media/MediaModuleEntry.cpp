// The media module's entry: the engine the program reaches through MediaEngine.h.

#include "platform/capture/camera/ScaledCaptureEngine.h"
#include "platform/converter/MediaProbe.h"
#include "platform/converter/StreamJoin.h"
#include "platform/converter/TranscodeEngine.h"
#include "platform/media/MediaEngine.h"
#include "platform/modules/ModuleInterface.h"

namespace quorvex {

namespace {

// Carries the FFmpeg input a probe opened over to the conversion that follows; outside the module
// it is only an OpenedSource.
class OpenedInput : public OpenedSource {
public:
    explicit OpenedInput(ff::InputPtr input) : input(std::move(input)) {}
    ff::InputPtr input;
};

class FfmpegMediaEngine : public IMediaEngine {
public:
    int Probe(const std::string& path, MediaInfo& info, std::unique_ptr<OpenedSource>* reusable) override {
        // Emptying it first means a probe that opens nothing never leaves a source from an earlier
        // call.
        if (reusable) reusable->reset();
        ff::InputPtr opened;
        // An input is asked for only when the caller wants to reuse it. It is wrapped whenever
        // ProbeMedia opened one, whatever result code it returns.
        const int result = ProbeMedia(path, info, reusable ? &opened : nullptr);
        if (reusable && opened) *reusable = std::make_unique<OpenedInput>(std::move(opened));
        return result;
    }

    EngineOutcome Convert(const ConversionSettings& settings, const EngineCallbacks& callbacks,
                          const std::atomic<bool>& stop, std::unique_ptr<OpenedSource> opened) override {
        ff::InputPtr input;
        // Any other OpenedSource type, or none, leaves `input` empty for Run; otherwise the input
        // is moved out, and the emptied wrapper is destroyed when Convert returns.
        if (auto* source = dynamic_cast<OpenedInput*>(opened.get())) input = std::move(source->input);
        return TranscodeEngine::Run(settings, callbacks, stop, std::move(input));
    }

    StreamJoinCheck CheckJoin(const std::vector<std::string>& sources, int outputFormatIndex) override {
        return CheckStreamJoin(sources, outputFormatIndex);
    }

    EngineOutcome Join(const std::vector<std::string>& sources, const ConversionSettings& settings,
                       const EngineCallbacks& callbacks, const std::atomic<bool>& stop) override {
        return JoinStreams(sources, settings, callbacks, stop);
    }

    std::unique_ptr<camera::ICaptureEngine> MakeCaptureEngine(camera::CaptureEvents events) override {
        return std::make_unique<camera::ScaledCaptureEngine>(std::move(events));
    }
};

}  // namespace

}  // namespace quorvex

// Exports the interface version that LoadProgramModule checks before the program resolves
// quorvex_media_engine.
QUORVEX_MODULE_INTERFACE(quorvex::kMediaModuleInterfaceVersion)

extern "C" __attribute__((visibility("default"))) quorvex::IMediaEngine* quorvex_media_engine() {
    // A function-local static, so every call returns the same engine, which lasts as long as the
    // module stays loaded.
    static quorvex::FfmpegMediaEngine engine;
    return &engine;
}
