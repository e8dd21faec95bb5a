#pragma once
// A main window as a tool sees it, for tests: a list of items, the scenario lists and working
// scenario, a scratch application folder, the scripted user and the fake machine. It records
// the Convert command's state, the captions it was given and the editor openings.

#include "app/lists/ItemListModel.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ToolHost.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/system/testing/FakeSystemActions.h"

#include <QStringList>

#include <functional>

namespace quorvex {

class FakeToolHost : public IToolHost {
public:
    explicit FakeToolHost(QString appFolder) : appFolder_(std::move(appFolder)) {}

    ItemListModel model;
    ScenarioList scenarios;
    WorkingScenario working;
    ScriptedDialogs userDialogs;
    FakeSystemActions machine;
    bool convertEnabled = true;
    QStringList captions;
    QList<int> editorOpenings;
    QList<ToolRunEnd> runEnds;
    // What the editor does while it is open (e.g. saves a new scenario).
    std::function<void(int position)> editorAction;

    // Items whose File cell is the name and Source cell the folder and name.
    void addItems(const QString& folder, const QStringList& names);
    // Progress cell texts of every item, in order.
    QStringList progressCells() const;

    ItemListModel& items() override { return model; }
    ScenarioList& mainScenarios() override { return scenarios; }
    WorkingScenario& workingScenario() override { return working; }
    QString applicationFolder() const override { return appFolder_; }
    IUserDialogs& dialogs() override { return userDialogs; }
    ISystemActions& system() override { return machine; }
    void setConvertEnabled(bool enabled) override { convertEnabled = enabled; }
    void setHostCaption(const QString& caption) override { captions << caption; }
    void openScenarioEditor(int position) override;
    void runEnded(const ToolRunEnd& end, QWidget*) override { runEnds << end; }

private:
    QString appFolder_;
};

}  // namespace quorvex
