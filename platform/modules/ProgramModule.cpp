#include "platform/modules/ProgramModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

namespace quorvex {

namespace {

// The program's log takes every category; a module that cannot be used is worth a line there
// even when no window asks for it.
Q_LOGGING_CATEGORY(logModules, "quorvex.modules")

QStringList Candidates(const ProgramModuleSearch& search) {
    const QString chosen = qEnvironmentVariable(search.variable);
    if (!chosen.isEmpty()) return {chosen};
    // Code that runs before the application object exists (a test) has no program folder.
    if (!QCoreApplication::instance()) return {search.builtPath};
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/" QUORVEX_LIBDIR "/") + search.fileName,
            programFolder + QLatin1Char('/') + search.fileName, search.builtPath};
}

QString Capitalised(const QString& text) { return text.left(1).toUpper() + text.mid(1); }

}  // namespace

QString ModuleVersionProblem(const ProgramModuleSearch& search, const QString& path, int foundVersion) {
    return QStringLiteral("%1 is from another version: reinstall (%2 has interface version %3, this program needs %4).")
        .arg(Capitalised(search.description), path)
        .arg(foundVersion)
        .arg(search.interfaceVersion);
}

namespace {

LoadedProgramModule FindAndLoad(const ProgramModuleSearch& search) {
    LoadedProgramModule result;
    QStringList tried;
    for (const QString& path : Candidates(search)) {
        if (!QFileInfo::exists(path)) {
            tried << path;
            continue;
        }
        auto library = std::make_unique<QLibrary>(path);
        if (!library->load()) {
            result.problem = library->errorString();
            return result;
        }
        // A module from before the versions were exported answers nothing: version 0.
        const auto version =
            reinterpret_cast<ModuleInterfaceVersionFunction>(library->resolve(kModuleInterfaceVersionSymbol));
        const int found = version ? version() : 0;
        if (found != search.interfaceVersion) {
            result.problem = ModuleVersionProblem(search, path, found);
            library->unload();
            return result;
        }
        result.library = std::move(library);
        return result;
    }
    result.problem = QStringLiteral("%1 was not found (looked for %2).")
                         .arg(Capitalised(search.description), tried.join(QStringLiteral(", ")));
    return result;
}

}  // namespace

LoadedProgramModule LoadProgramModule(const ProgramModuleSearch& search) {
    LoadedProgramModule result = FindAndLoad(search);
    if (!result.problem.isEmpty()) qCWarning(logModules).noquote() << result.problem;
    return result;
}

}  // namespace quorvex
