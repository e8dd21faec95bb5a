#pragma once
// A picture of the scenario editor showing one stored scenario, for the pictures of the
// program's windows. Needs a QApplication.

#include <QImage>
#include <QString>

namespace quorvex {

// The editor over the scenarios of `applicationFolder`, opened on `scenarioName` (the first
// scenario when there is no such name) and drawn. Null when the folder holds no scenario.
QImage DrawScenarioEditor(const QString& applicationFolder, const QString& scenarioName);

}  // namespace quorvex
