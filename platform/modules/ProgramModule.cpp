#include "platform/modules/ProgramModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace quorvex {

namespace {

QStringList Candidates(const ProgramModuleSearch& search) {
    const QString chosen = qEnvironmentVariable(search.variable);
    if (!chosen.isEmpty()) return {chosen};
    // Code that runs before the application object exists (a test) has no program folder.
    if (!QCoreApplication::instance()) return {search.builtPath};
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/" QUORVEX_LIBDIR "/") + search.fileName,
            programFolder + QLatin1Char('/') + search.fileName, search.builtPath};
}

}  // namespace

LoadedProgramModule LoadProgramModule(const ProgramModuleSearch& search) {
    LoadedProgramModule result;
    QStringList tried;
    for (const QString& path : Candidates(search)) {
        if (!QFileInfo::exists(path)) {
            tried << path;
            continue;
        }
        auto library = std::make_unique<QLibrary>(path);
        if (library->load())
            result.library = std::move(library);
        else
            result.problem = library->errorString();
        return result;
    }
    result.problem = QStringLiteral("%1 was not found (looked for %2).")
                         .arg(search.description.left(1).toUpper() + search.description.mid(1),
                              tried.join(QStringLiteral(", ")));
    return result;
}

}  // namespace quorvex
