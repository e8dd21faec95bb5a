#include "platform/player/MpvModule.h"

#include "platform/player/MpvModuleEntry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace quorvex {

namespace {

struct LoadedModule {
    MakeMpvPreviewPlayerFunction makePreview = nullptr;
    PlayMpvExternalFunction playExternal = nullptr;
    QString problem;
};

QStringList ModuleCandidates() {
    const QString chosen = qEnvironmentVariable("QUORVEX_MPV_MODULE");
    if (!chosen.isEmpty()) return {chosen};
    const QString name = QStringLiteral("libquorvex_mpv.so");
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList candidates{programFolder + QStringLiteral("/" QUORVEX_LIBDIR "/") + name,
                           programFolder + QLatin1Char('/') + name};
    // Programs run from the build tree (tests, tools) find the module where it was built.
    candidates << QStringLiteral(QUORVEX_MPV_BUILT_MODULE);
    return candidates;
}

// Loaded once, on first use, and kept for the life of the program.
const LoadedModule& Module() {
    static const LoadedModule module = [] {
        LoadedModule result;
        QStringList tried;
        for (const QString& path : ModuleCandidates()) {
            if (!QFileInfo::exists(path)) {
                tried << path;
                continue;
            }
            auto* library = new QLibrary(path);
            if (!library->load()) {
                result.problem = library->errorString();
                delete library;
                return result;
            }
            result.makePreview = reinterpret_cast<MakeMpvPreviewPlayerFunction>(
                library->resolve(kMakeMpvPreviewPlayerSymbol));
            result.playExternal =
                reinterpret_cast<PlayMpvExternalFunction>(library->resolve(kPlayMpvExternalSymbol));
            if (!result.makePreview || !result.playExternal)
                result.problem = path + QStringLiteral(" is not the mpv player module of this program.");
            return result;
        }
        result.problem = QStringLiteral("The mpv player module was not found (looked for ") +
                         tried.join(QStringLiteral(", ")) + QStringLiteral(").");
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
