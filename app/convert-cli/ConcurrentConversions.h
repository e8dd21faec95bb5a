#pragma once
// `quorvex-convert --scenario NAME --jobs N`: the files convert on up to N converter controls at
// once, started in file order as controls come free. What is printed about each file is what a
// one-after-another run prints (without the progress line, which cannot show several files),
// and in file order: a file's lines wait for those of the files before it.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace quorvex {

struct ScenarioJob;
class WorkingScenario;

// `sources` are absolute; `destination` ends in "/". Returns 0 when every file converted, else 1.
int ConvertAtOnce(const WorkingScenario& working, const QStringList& sources, const QString& destination,
                  const ScenarioJob& job, QTextStream& out, QTextStream& err);

}  // namespace quorvex
