#pragma once
// A run never writes over a file it reads: an output name that reaches one of the run's sources
// (its own, another item's, through a link or another spelling) fails that output instead.

#include <QString>
#include <QStringList>

namespace quorvex {

class RunSession;
struct RunItems;

// The Source cells of a run's items, the files the run reads.
QStringList ItemSources(const RunItems& items);

// What the user is told about such an output.
QString OutputIsASourceText(const QString& output);

// When `output` is one of `sources`: tells the user, logs it, marks the run failed and returns
// true. The caller then goes on as after any failed output.
bool RefuseOutputOverSource(RunSession& session, const QString& output, const QStringList& sources);

}  // namespace quorvex
