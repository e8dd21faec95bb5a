/*
 * Builds a throwaway editor over an empty working scenario and main list, opens it modeless on the
 * named scenario, and returns a grab of it as an image before hiding it again.
 */
#include "app/scenarios/ui/ScenarioEditorSnapshot.h"

#include "app/scenarios/WorkingScenario.h"
#include "app/scenarios/ui/ScenarioEditorWindow.h"
#include "platform/dialogs/QtUserDialogs.h"

#include <QApplication>

namespace quorvex {

QImage DrawScenarioEditor(const QString& applicationFolder, const QString& scenarioName) {
    QtUserDialogs dialogs(nullptr, QString());
    WorkingScenario working;
    ScenarioList mainList;
    ScenarioEditorWindow editor(working, applicationFolder, mainList, dialogs, nullptr);
    const QStringList names = ScenarioStore(applicationFolder, dialogs).names();
    if (names.isEmpty()) return {};
    // indexOf gives -1 for an unknown name, which is raised to 0 so the first scenario opens.
    editor.openModeless(static_cast<int>(qMax<qsizetype>(0, names.indexOf(scenarioName))));
    QApplication::processEvents();
    const QImage image = editor.grab().toImage();
    editor.hide();
    return image;
}

}  // namespace quorvex
