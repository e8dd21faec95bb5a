#pragma once
// What a script run says about a scenario name that is not in the folder: the names it may have
// meant.

#include <QStringList>
#include <QTextStream>

namespace quorvex {

class ScenarioStore;
class WorkingScenario;

// At most `count` names closest to `typed`, best first: names that hold the typed text or that
// the typed text holds (letter case ignored), then the fewest edits away; names too far from
// it are left out.
QStringList ClosestScenarioNames(const QStringList& names, const QString& typed, int count = 3);

// "no scenario named …" with the closest names, on `err`.
void ReportUnknownScenario(const ScenarioStore& store, const QString& name, QTextStream& err);

// Loads scenario `name` into `working`. False, with the reason on `err`, when there is no such
// scenario or its file cannot be read: a run with whatever part of a damaged scenario could be
// read would make files the user did not ask for. Every command refuses such a run alike.
bool LoadUsableScenario(ScenarioStore& store, const QString& name, WorkingScenario& working, QTextStream& err);

}  // namespace quorvex
