#include "platform/modules/ProgramModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace quorvex {

namespace {

QStringList Candidates(const ProgramModuleSearch& search) {
    const QString chosen = qEnvironmentVariable(search.variable);
    if (!chosen.isEmpty()) return {chosen};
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
        auto* library = new QLibrary(path);
        if (!library->load()) {
            result.problem = library->errorString();
            delete library;
            return result;
        }
        result.library = library;
        return result;
    }
    result.problem = QStringLiteral("%1 was not found (looked for %2).")
                         .arg(search.description.left(1).toUpper() + search.description.mid(1),
                              tried.join(QStringLiteral(", ")));
    return result;
}

}  // namespace quorvex
