#pragma once
// What a tool window (converter, joiner, splitter, audio CD) needs from the window that opens
// it, without knowing that window: the items of the current list, the main window's scenario
// list and the one working scenario, the main window's Convert command and caption, and the
// scenario editor. The main window implements it; tests pass a plain fake.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace quorvex {

class ItemListModel;
class IUserDialogs;
class ISystemActions;
class WorkingScenario;
struct ScenarioList;

// How a tool run ended and what its window asks for afterwards.
struct ToolRunEnd {
    // The window's "Events when done:" boxes and its destination folder.
    bool playSound = false;
    bool openFolder = false;
    bool turnOff = false;
    QString destination;
    bool runFailed = false;  // a job of this run failed (the run's own mark, not another run's)
    bool aborted = false;
    QString toolTitle;         // e.g. "Video Converter"
    QString outcome;           // "Done.", "Aborted" or the error line
    bool windowActive = true;  // the tool window was the active window when the run ended
    // The run stopped short without being aborted (a burn that failed, a join that ended before
    // its last stage): the notice only.
    bool skipEndEvents = false;
    // The audio CD window's "Open the CD door", run in place of opening the folder.
    std::function<void()> openCdDoor;
};

class IToolHost {
public:
    virtual ~IToolHost() = default;

    // The current list; a run updates its items' progress cells through it.
    virtual ItemListModel& items() = 0;
    // The main window's scenario list ("Set as default" selects in it) and the working scenario
    // that every run loads its scenario into.
    virtual ScenarioList& mainScenarios() = 0;
    virtual WorkingScenario& workingScenario() = 0;
    // The name of the current items list, as the lists tree shows it.
    virtual QString listName() const { return {}; }
    // Who the current list is (its file), for sending results back to it after a switch.
    virtual QString listKey() const { return {}; }
    // A run that took items from `list` holds this while it may still report to them, so that
    // the host keeps their results when the user has switched to another list.
    virtual std::shared_ptr<void> holdList(const QString& list) {
        (void)list;
        return nullptr;
    }
    // Shows a run's progress in the progress cell of the item `id` of `list`, wherever the item
    // is now; an item no longer in its list is left alone. By default only the current list.
    virtual void showItemProgress(const QString& list, quint64 id, const QString& text, bool isPercent);
    // The folder that holds "Scens", "last_error.txt", "PathHistory".
    virtual QString applicationFolder() const = 0;

    virtual IUserDialogs& dialogs() = 0;
    virtual ISystemActions& system() = 0;

    // The main window's Convert command and its buttons, disabled while a run goes.
    virtual void setConvertEnabled(bool enabled) = 0;
    // The main window's caption; a run shows its progress there and puts the title back.
    virtual void setHostCaption(const QString& caption) = 0;

    // Opens the scenario editor, modal, on the scenario at `position` (0-based) of the tools'
    // scenario lists (they all hold the same names in the same order); returns when it closes.
    virtual void openScenarioEditor(int position) = 0;

    // A run has ended (aborted ones too): the end-of-job events and the desktop notice.
    // `window` is the tool window, the owner of anything shown.
    virtual void runEnded(const ToolRunEnd& end, QWidget* window) = 0;
};

}  // namespace quorvex
