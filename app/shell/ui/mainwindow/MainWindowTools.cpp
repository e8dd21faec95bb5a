// The tool windows the main window opens, and what they see of the main window (IToolHost):
// the current list, the scenario lists, the one working scenario, the scenario editor, the
// Convert command and the caption.

#include "app/shell/ui/mainwindow/MainWindowToolHost.h"

#include "app/common/AppFolder.h"
#include "app/scenarios/ui/ScenarioEditorWindow.h"
#include "app/tools/ui/ConverterWindow.h"

namespace quorvex {

void MainWindow::loadToolWindows() {
    toolHost_ = std::make_unique<ToolHost>(*this);
    // The editor lives, hidden, from start-up to exit: its state is the working scenario.
    editor_ = new ScenarioEditorWindow(working_, AppFolder(), scenarios_, dialogs_, this);
    setCommandOpener(QStringLiteral("Converter"), [this] { OpenConverterWindow(*toolHost_, this); });
}

IToolHost& MainWindow::toolHost() { return *toolHost_; }

}  // namespace quorvex
