#pragma once
// A scratch settings store and application folder for tool tests: "<root>/store" holds the
// settings root, "<root>/app" the shipped scenarios asked for.

#include "app/common/AppConstants.h"
#include "platform/registry/RegistryRoutines.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdlib>

namespace quorvex::testing {

// Returns the application folder; empty when something could not be made.
inline QString PrepareToolFolders(const QString& root, const QStringList& scenarios) {
    ::setenv(kRegistryRootVariable, (root + "/store").toLocal8Bit().constData(), 1);
    const QString general = root + "/store/SOFTWARE/" + CompanyKey + "/" + ProductName + "/" + GeneralSubkey;
    const QString app = root + "/app";
    if (!QDir().mkpath(general) || !QDir().mkpath(app + "/Scens")) return {};
    const QString shipped = QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/");
    for (const QString& name : scenarios) {
        if (!QFile::copy(shipped + name + ".xml", app + "/Scens/" + name + ".xml")) return {};
    }
    return app;
}

inline void ForgetToolFolders() { ::unsetenv(kRegistryRootVariable); }

}  // namespace quorvex::testing
