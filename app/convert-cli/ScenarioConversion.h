#pragma once
// `quorvex-convert --scenario NAME [--jobs N] [--dest DIR] [--overwrite] FILE...`: converts each
// file with a stored scenario into the destination, named by the scenario's pattern as the
// converter window names its items (the file's position on the command line is its "[123]").
// With --jobs N up to N files convert at once; what is printed about them stays in file order.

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
    // Files converting at once (--jobs); 1 converts one after another with a progress line.
    int jobs = 1;
    StopSignals* stops = nullptr;  // a stop signal stops the running job as Abort does and ends the run
};

// Why `output` is not written for `source` (it exists and may not be replaced, or it is one of
// the run's `sources`), as the line printed; empty when it may be written.
QString OutputRefusal(const QString& source, const QString& output, const QStringList& sources, bool overwrite);

// Returns the exit status: 0 when every file converted, 1 when any failed, 2 when the scenario
// or the destination is unusable.
int ConvertWithScenario(const ScenarioJob& job, QTextStream& out, QTextStream& err);

}  // namespace quorvex
