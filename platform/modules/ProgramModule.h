#pragma once
// Modules of the program: parts that pull in many libraries (libmpv, FFmpeg) are built as
// modules of their own and loaded the first time they are needed, so that a start which never
// uses them does not bind those libraries. A module is looked for in the program's lib folder,
// then beside the program, then where the build made it (for programs run from the build tree);
// an environment variable can name the one file to use instead.
//
// Every module exports the version of the interface it was built for (QUORVEX_MODULE_INTERFACE);
// a module whose version is not the program's (a stale one from an older install) is refused
// before any of its entries is called.

#include "platform/modules/ModuleInterface.h"

#include <QLibrary>
#include <QString>

#include <memory>

namespace quorvex {

struct ProgramModuleSearch {
    QString fileName;          // "libquorvex_mpv.so"
    const char* variable;      // names the one file to use instead, when set
    QString builtPath;         // where the build put the module
    QString description;       // "the mpv player module", for messages
    int interfaceVersion = 0;  // what the module must export; raise it when the entries change
};

struct LoadedProgramModule {
    // For resolving the module's entries; null on failure. Dropping it does not unload the
    // module: it stays loaded for the life of the program.
    std::unique_ptr<QLibrary> library;
    QString problem;  // why it could not be loaded
};

// Finds and loads the module and checks its interface version; call once and keep what was
// resolved from it.
LoadedProgramModule LoadProgramModule(const ProgramModuleSearch& search);

// The problem told for a module that exports another interface version (0: none).
QString ModuleVersionProblem(const ProgramModuleSearch& search, const QString& path, int foundVersion);

}  // namespace quorvex
