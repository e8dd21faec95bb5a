#pragma once
// Modules of the program: parts that pull in many libraries (libmpv, FFmpeg) are built as
// modules of their own and loaded the first time they are needed, so that a start which never
// uses them does not bind those libraries. A module is looked for in the program's lib folder,
// then beside the program, then where the build made it (for programs run from the build tree);
// an environment variable can name the one file to use instead.

#include <QLibrary>
#include <QString>

#include <memory>

namespace quorvex {

struct ProgramModuleSearch {
    QString fileName;          // "libquorvex_mpv.so"
    const char* variable;      // names the one file to use instead, when set
    QString builtPath;         // where the build put the module
    QString description;       // "the mpv player module", for messages
};

struct LoadedProgramModule {
    // For resolving the module's entries; null on failure. Dropping it does not unload the
    // module: it stays loaded for the life of the program.
    std::unique_ptr<QLibrary> library;
    QString problem;  // why it could not be loaded
};

// Finds and loads the module; call once and keep what was resolved from it.
LoadedProgramModule LoadProgramModule(const ProgramModuleSearch& search);

}  // namespace quorvex
