/*
 * Loads the mpv module on first need through LoadProgramModule and resolves its two entry points
 * by name into one cached LoadedModule that the three functions below share. A failed load leaves
 * both pointers null with the loader's problem text; a library missing an entry gets a problem
 * naming its file. Each caller checks only the pointer it needs and turns a missing one into a
 * null player, a returned message or a call of tell_.
 */
#include "platform/player/MpvModule.h"

#include "platform/player/MpvModuleEntry.h"

#include "platform/modules/ProgramModule.h"

#include <QLibrary>

namespace quorvex {

namespace {

struct LoadedModule {
    MakeMpvPreviewPlayerFunction makePreview = nullptr;
    PlayMpvExternalFunction playExternal = nullptr;
    QString problem;
};

// Loaded once, on first use, and kept for the life of the program.
const LoadedModule& Module() {
    // A function-local static is initialised only once, even when first calls race, so the lookup
    // runs on the first call alone.
    static const LoadedModule module = [] {
        LoadedModule result;
        const LoadedProgramModule loaded = LoadProgramModule(
            {QStringLiteral("libquorvex_mpv.so"), "QUORVEX_MPV_MODULE", QStringLiteral(QUORVEX_MPV_BUILT_MODULE),
             QStringLiteral("the mpv player module"), kMpvModuleInterfaceVersion});
        if (!loaded.library) {
            result.problem = loaded.problem;
            return result;
        }
        result.makePreview =
            reinterpret_cast<MakeMpvPreviewPlayerFunction>(loaded.library->resolve(kMakeMpvPreviewPlayerSymbol));
        result.playExternal =
            reinterpret_cast<PlayMpvExternalFunction>(loaded.library->resolve(kPlayMpvExternalSymbol));
        // Both entries must resolve for the module to count as whole.
        if (!result.makePreview || !result.playExternal)
            result.problem =
                loaded.library->fileName() + QStringLiteral(" is not the mpv player module of this program.");
        return result;
    }();
    return module;
}

}  // namespace

std::unique_ptr<IPreviewPlayer> MakeMpvPreviewPlayer(QWidget* area, bool silent) {
    const LoadedModule& module = Module();
    if (!module.makePreview) return nullptr;
    return std::unique_ptr<IPreviewPlayer>(module.makePreview(area, silent));
}

QString MpvModuleProblem() {
    const LoadedModule& module = Module();
    // The stored problem only counts while an entry is missing, so a fully resolved module reports
    // an empty string.
    return module.makePreview && module.playExternal ? QString() : module.problem;
}

void MpvExternalPlayer::playExternal(const QString& argument, const QString& title) {
    const LoadedModule& module = Module();
    if (module.playExternal) {
        module.playExternal(argument, title);
    } else if (tell_) {
        tell_(MpvModuleProblem());
    }
}

}  // namespace quorvex
