/*
 * Loads the media module on the first call to either function and gives every later caller the
 * same result: the engine from the module's entry, or the reason there is none. A module that
 * loads and passes the version check but lacks the entry, or whose entry returns null, is reported
 * as not this program's media module.
 */
#include "platform/media/MediaEngine.h"

#include "platform/modules/ProgramModule.h"

#include <QLibrary>

namespace quorvex {

namespace {

struct LoadedEngine {
    IMediaEngine* engine = nullptr;
    std::string problem;
};

// Loaded once, on first use, and kept for the life of the program.
const LoadedEngine& Loaded() {
    // The function-local static runs the load exactly once, even when first reached from several
    // threads.
    static const LoadedEngine loaded = [] {
        LoadedEngine result;
        const LoadedProgramModule module = LoadProgramModule(
            {QStringLiteral("libquorvex_media.so"), "QUORVEX_MEDIA_MODULE", QStringLiteral(QUORVEX_MEDIA_BUILT_MODULE),
             QStringLiteral("the media module"), kMediaModuleInterfaceVersion});
        if (!module.library) {
            result.problem = module.problem.toStdString();
            return result;
        }
        const auto entry = reinterpret_cast<MediaEngineEntry>(module.library->resolve(kMediaEngineSymbol));
        if (entry) result.engine = entry();
        if (!result.engine)
            result.problem = (module.library->fileName() + QStringLiteral(" is not the media module of this program."))
                                 .toStdString();
        return result;
    }();
    return loaded;
}

}  // namespace

IMediaEngine* MediaEngine() { return Loaded().engine; }

std::string MediaModuleProblem() { return Loaded().problem; }

}  // namespace quorvex
