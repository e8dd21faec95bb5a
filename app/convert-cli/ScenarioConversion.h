#pragma once
// `quorvex-convert --scenario NAME [--dest DIR] [--overwrite] FILE...`: converts each file with
// a stored scenario into the destination, named by the scenario's pattern as the converter
// window names its items (the file's position on the command line is its "[123]").

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

#include "app/convert-cli/StopSignals.h"

namespace quorvex {

struct ScenarioJob {
    QString scenario;
    QString destination;  // empty: the current folder
    QStringList files;
    bool overwrite = false;  // without it an existing output is left alone and counts as failed
    QString appFolder;       // where "Scens" is
    // --loudness: even loudness at this target (LUFS) whatever the scenario says.
    std::optional<double> loudness;
    StopSignals* stops = nullptr;  // a stop signal stops the job as Abort does, and the run
};

// Returns the exit status: 0 when every file converted, 1 when any failed, 2 when the scenario
// or the destination is unusable.
int ConvertWithScenario(const ScenarioJob& job, QTextStream& out, QTextStream& err);

}  // namespace quorvex
