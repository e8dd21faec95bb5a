#pragma once
// The log lines of a tool run, in one place, so that every tool (converter, joiner, splitter,
// audio CD, and the command-line runs) reports its start, its skipped items and its end alike
// and the log can be searched for them.

#include <QString>

namespace quorvex {

// "<tool> run started: <items> items -> <destination>".
void LogRunStarted(const QString& tool, int items, const QString& destination);
// "<tool> run ended: <outcome>", a warning when the run failed or was aborted.
void LogRunEnded(const QString& tool, const QString& outcome, bool failed, bool aborted);
// "<tool> skips <source>: <reason>" (a missing source, a source that cannot be opened).
void LogItemSkipped(const QString& tool, const QString& source, const QString& reason);

}  // namespace quorvex
