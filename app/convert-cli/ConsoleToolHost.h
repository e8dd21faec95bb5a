#pragma once
// What a tool's run sees of a program without windows (the splitter's and the joiner's runs from
// a script): the files as the list's items, no desktop, nothing to enable or show.

#include "app/lists/ItemListModel.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ToolHost.h"
#include "platform/system/SystemActions.h"

#include <QString>

#include <utility>

namespace quorvex {

// A script does nothing at the end of a job: no sound, no folder, no turning off.
class NoSystemActions final : public ISystemActions {
public:
    bool shellOpen(const QString&) override { return false; }
    bool runCommandLine(const QString&, const QString&) override { return false; }
    void playSound(const QString&) override {}
    PowerOffResult powerOff() override { return {}; }
};

class ConsoleToolHost final : public IToolHost {
public:
    ConsoleToolHost(QString appFolder, IUserDialogs& dialogs) : appFolder_(std::move(appFolder)), dialogs_(dialogs) {}

    ItemListModel model;

    ItemListModel& items() override { return model; }
    ScenarioList& mainScenarios() override { return scenarios_; }
    WorkingScenario& workingScenario() override { return working_; }
    QString applicationFolder() const override { return appFolder_; }
    IUserDialogs& dialogs() override { return dialogs_; }
    ISystemActions& system() override { return system_; }
    void setConvertEnabled(bool) override {}
    void setHostCaption(const QString&) override {}
    void openScenarioEditor(int) override {}
    void runEnded(const ToolRunEnd&, QWidget*) override {}

private:
    QString appFolder_;
    IUserDialogs& dialogs_;
    ScenarioList scenarios_;
    WorkingScenario working_;
    NoSystemActions system_;
};

}  // namespace quorvex
