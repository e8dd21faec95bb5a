/*
 * Formats a tool run's start, each skipped item and its end as lines in the runs category, and
 * raises the end to a warning when the run failed or was aborted.
 */
#include "app/common/RunLog.h"

#include "app/common/ProgramLog.h"

namespace quorvex {

void LogRunStarted(const QString& tool, int items, const QString& destination) {
    qCInfo(logRuns).noquote() << tool << "run started:" << items << "items ->" << destination;
}

void LogRunEnded(const QString& tool, const QString& outcome, bool failed, bool aborted) {
    // Aborted outranks failed, so a run that is both is marked aborted.
    const QString state = aborted ? QStringLiteral(" (aborted)") : failed ? QStringLiteral(" (failed)") : QString();
    if (failed || aborted)
        qCWarning(logRuns).noquote() << tool << "run ended:" << outcome + state;
    else
        qCInfo(logRuns).noquote() << tool << "run ended:" << outcome;
}

void LogItemSkipped(const QString& tool, const QString& source, const QString& reason) {
    qCWarning(logRuns).noquote() << tool << "skips" << source + QLatin1Char(':') << reason;
}

}  // namespace quorvex
