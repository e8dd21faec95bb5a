#pragma once
// The program's FFmpeg work (reading a source's facts, converting it, capturing from a camera)
// lives in a module of its own, libquorvex_media.so, which the program loads the first time it
// needs one of them (ProgramModule.h): FFmpeg and the many libraries it pulls in are not bound
// at every start. Nothing of FFmpeg crosses this interface.

#include "platform/capture/camera/ICaptureEngine.h"
#include "platform/converter/ConversionSettings.h"
#include "platform/converter/EngineCallbacks.h"
#include "platform/converter/MediaInfo.h"
#include "platform/converter/StreamJoin.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace quorvex {

// A source opened by a probe and handed over for the conversion that follows.
class OpenedSource {
public:
    virtual ~OpenedSource() = default;
};

class IMediaEngine {
public:
    virtual ~IMediaEngine() = default;

    // As ProbeMedia: 0 when `path` is a readable media file, `info` filled; with `reusable`, the
    // source left open for a conversion right after.
    virtual int Probe(const std::string& path, MediaInfo& info, std::unique_ptr<OpenedSource>* reusable) = 0;
    // As TranscodeEngine::Run; `opened` comes from Probe on the same path, or is empty.
    virtual EngineOutcome Convert(const ConversionSettings& settings, const EngineCallbacks& callbacks,
                                  const std::atomic<bool>& stop, std::unique_ptr<OpenedSource> opened) = 0;
    // As CheckStreamJoin and JoinStreams (StreamJoin.h): joining files by copying their streams.
    virtual StreamJoinCheck CheckJoin(const std::vector<std::string>& sources, int outputFormatIndex) = 0;
    virtual EngineOutcome Join(const std::vector<std::string>& sources, const ConversionSettings& settings,
                               const EngineCallbacks& callbacks, const std::atomic<bool>& stop) = 0;
    virtual std::unique_ptr<camera::ICaptureEngine> MakeCaptureEngine(camera::CaptureEvents events) = 0;
};

// The module's one entry: the engine, which lives as long as the module.
using MediaEngineEntry = IMediaEngine* (*)();
inline constexpr const char* kMediaEngineSymbol = "quorvex_media_engine";
// The media module's interface version (ProgramModule.h): raise it whenever IMediaEngine or the
// entry changes, so that a module from an older install is refused instead of called.
inline constexpr int kMediaModuleInterfaceVersion = 2;

// The engine, the module loaded on the first call; null when the module cannot be loaded.
IMediaEngine* MediaEngine();
// Why the module could not be loaded, empty while nothing failed.
std::string MediaModuleProblem();

}  // namespace quorvex
