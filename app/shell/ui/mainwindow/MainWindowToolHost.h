/*
 * Adapts the main window to the IToolHost interface that the tool windows use. It is a nested
 * class holding a reference to the window, so it reaches the window's private item model, scenario
 * lists, working scenario, held lists, dialogs and system actions. Calls that hand out the item
 * list or hold a list first finish any list still being read. Progress for a list other than the
 * shown one goes to the held lists, and the end of a run becomes an end-events request.
 */
#pragma once
// What the tool windows see of the main window (see app/tools/ToolHost.h).

#include "app/common/AppFolder.h"
#include "app/scenarios/ui/ScenarioEditorWindow.h"
#include "app/settings/ui/EndEventsUi.h"
#include "app/shell/ui/mainwindow/MainWindow.h"
#include "app/tools/ToolHost.h"

#include <QFileInfo>

namespace quorvex {

class MainWindow::ToolHost final : public IToolHost {
public:
    explicit ToolHost(MainWindow& window) : window_(window) {}

    // A run takes the whole list, never the first items of one still being read.
    ItemListModel& items() override {
        window_.finishListLoad();
        return window_.model_;
    }
    ScenarioList& mainScenarios() override { return window_.scenarios_; }
    WorkingScenario& workingScenario() override { return window_.working_; }
    QString applicationFolder() const override { return AppFolder(); }
    QString listName() const override { return QFileInfo(window_.currentListPath()).completeBaseName(); }
    QString listKey() const override { return window_.shownList_; }
    std::shared_ptr<void> holdList(const QString& list) override {
        window_.finishListLoad();
        // When heldLists_ releases a list, the callback set in loadToolWindows saves its items to
        // that list's file, but only if the list is no longer the current one.
        return window_.heldLists_.hold(list);
    }
    void showItemProgress(const QString& list, quint64 id, const QString& text, bool isPercent) override {
        // A list shown again has its items back from the kept ones, identities and all.
        if (list == listKey()) {
            IToolHost::showItemProgress(list, id, text, isPercent);
        } else {
            window_.heldLists_.showProgress(list, id, text, isPercent);
        }
    }
    IUserDialogs& dialogs() override { return window_.dialogs_; }
    ISystemActions& system() override { return window_.system_; }
    void setConvertEnabled(bool enabled) override { window_.setCommandEnabled(QStringLiteral("Converter"), enabled); }
    void setHostCaption(const QString& caption) override { window_.setWindowTitle(caption); }
    void openScenarioEditor(int position) override { window_.scenarioEditor().openModal(position); }
    void runEnded(const ToolRunEnd& end, QWidget* window) override {
        EndEventsRequest request;
        request.playSound = end.playSound;
        request.openFolder = end.openFolder;
        request.turnOff = end.turnOff;
        request.destination = end.destination;
        request.runFailed = end.runFailed;
        request.openCdDoor = end.openCdDoor;
        // The third argument is true both for aborted runs and for runs that set skipEndEvents.
        RunEnded(request, RunEndNotice{end.toolTitle, end.outcome, end.windowActive}, end.aborted || end.skipEndEvents,
                 window_.dialogs_, window_.system_, window);
    }

private:
    MainWindow& window_;
};

}  // namespace quorvex
