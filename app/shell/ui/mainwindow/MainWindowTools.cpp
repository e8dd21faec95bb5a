// The tool windows the main window opens, and what they see of the main window (IToolHost):
// the current list, the scenario lists, the one working scenario, the scenario editor, the
// Convert command and the caption.

#include "app/shell/ui/mainwindow/MainWindow.h"

#include "app/common/AppConstants.h"
#include "app/common/AppFolder.h"
#include "app/scenarios/ui/ScenarioEditorWindow.h"
#include "app/tools/ToolHost.h"
#include "app/tools/ui/ConverterWindow.h"

namespace quorvex {

class MainWindow::ToolHost final : public IToolHost {
public:
    explicit ToolHost(MainWindow& window) : window_(window) {}

    ItemListModel& items() override { return window_.model_; }
    ScenarioList& mainScenarios() override { return window_.scenarios_; }
    WorkingScenario& workingScenario() override { return window_.working_; }
    QString applicationFolder() const override { return AppFolder(); }
    IUserDialogs& dialogs() override { return window_.dialogs_; }
    ISystemActions& system() override { return window_.system_; }
    void setConvertEnabled(bool enabled) override {
        window_.setCommandEnabled(QStringLiteral("Converter"), enabled);
    }
    void setHostCaption(const QString& caption) override { window_.setWindowTitle(caption); }
    void openScenarioEditor(int position) override { window_.editor_->openModal(position); }

private:
    MainWindow& window_;
};

void MainWindow::loadToolWindows() {
    toolHost_ = std::make_unique<ToolHost>(*this);
    // The editor lives, hidden, from start-up to exit: its state is the working scenario.
    editor_ = new ScenarioEditorWindow(working_, AppFolder(), scenarios_, dialogs_, this);
    setCommandOpener(QStringLiteral("Converter"), [this] { OpenConverterWindow(*toolHost_, this); });
}

IToolHost& MainWindow::toolHost() { return *toolHost_; }

}  // namespace quorvex
