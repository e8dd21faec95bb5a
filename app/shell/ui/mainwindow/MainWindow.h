#pragma once
// The main window: the lists tree, the item grid of the current list, the information panel and
// the preview, the tool buttons, the status bar, and every menu and toolbar command by its key.
// Its code is split by concern: layout and load/close (MainWindow.cpp), menus and toolbars
// (MainWindowCommands.cpp), item commands and adding files (MainWindowItems.cpp), the lists
// tree (MainWindowLists.cpp), the preview (MainWindowPreview.cpp), the tool windows
// (MainWindowTools.cpp) and the Options dialog (MainWindowOptions.cpp).

#include "app/lists/ItemListFile.h"
#include "app/lists/ItemListModel.h"
#include "app/lists/MediaExaminer.h"
#include "app/lists/ui/AddingWindow.h"
#include "app/shell/ui/mainwindow/HelpWindow.h"
#include "app/shell/ui/mainwindow/NotesWindow.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/shell/PreviewController.h"
#include "app/tools/HeldLists.h"
#include "app/common/ui/AppIcons.h"

#include <QFuture>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QSlider;
class QSplitter;
class QStackedWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;

namespace quorvex {

class AddFilesRun;
class AddingWindow;
class EmptyListPanel;
class ISystemActions;
class IUserDialogs;
class ItemGridView;
class ListFileLoad;
class ListSaver;
class ListsFolder;
class ListsTree;
class NotesWindow;
class ScenarioEditorWindow;

// What the window works with; tests pass fakes.
struct MainWindowServices {
    IUserDialogs* dialogs = nullptr;
    ISystemActions* system = nullptr;
    IMediaExaminer* examiner = nullptr;
    PreviewController::PlayerFactory players;      // by mode; the real players when empty
    PreviewController::ExternalFactory externals;  // the real external player when empty
    // Shows a start-up status line on the splash (may be empty).
    std::function<void(const QString&)> splashStatus;
    // List files beyond this size are read only in part and shown read-only (tests make it small).
    qint64 largestListFile = kLargestListFile;
};

// The help's support page (in "help/" of the application folder), opened by "Support".
inline constexpr char kSupportPage[] = "Support.html";

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Every command by its key ("AddFromLocal", "Move Up", …); null for an unknown key.
    QAction* action(const QString& key) const { return actions_.value(key); }
    // Runs a command as its menu entry or button would.
    void runCommand(const QString& key);
    // A window of a later tool: the command (and its buttons) is enabled once an opener exists.
    // "Converter", "Joiner" and "Splitter" run their checks first (empty list, destination).
    void setCommandOpener(const QString& key, std::function<void()> opener);
    // Enables or disables a command with its buttons (a run disables Convert while it goes).
    void setCommandEnabled(const QString& key, bool enabled);

    // The parts, for the tools and for tests.
    ItemListModel& items() { return model_; }
    ItemGridView* grid() const { return grid_; }
    ListsTree* tree() const { return tree_; }
    QSplitter* listsSplitter() const { return splitter_; }
    EmptyListPanel* emptyPanel() const { return emptyPanel_; }
    bool emptyMessageShown() const;
    QString statusPaneText(int pane) const;  // 1..3
    QTableWidget* infoPanel() const { return info_; }
    QLabel* listTitle() const { return listTitle_; }
    QMenu* menuByName(const QString& name) const { return menus_.value(name); }
    QToolBar* mainToolbar() const { return mainToolbar_; }
    PreviewController& preview() { return *preview_; }
    QWidget* previewArea() const { return previewArea_; }
    QSlider* previewSlider() const { return slider_; }
    QLabel* previewPositionLabel() const { return positionLabel_; }
    QLabel* previewTotalLabel() const { return totalLabel_; }
    const ScenarioList& scenarios() const { return scenarios_; }
    ScenarioList& scenarios() { return scenarios_; }
    QComboBox* destinationCombo() const { return destination_; }
    // The selected list's file, empty when the root is selected.
    QString currentListPath() const;
    // True while the shown list could not be read whole: it is shown but never saved.
    bool listReadOnly() const { return !readOnlyList_.isEmpty(); }
    // True while the rest of the shown list is read and parsed away from the window: the grid
    // shows the items of its beginning, and the count and total wait for the rest.
    bool listLoading() const { return listRest_ != nullptr; }
    // Waits for the rest of the shown list and shows it. Every command, save and run does this
    // first, so that none of them works on, or writes, only part of a list.
    void finishListLoad();
    AddFilesRun* addingRun() const { return addRun_.get(); }
    AddingWindow* addingWindow() const { return addingWindow_; }
    NotesWindow* notesWindow() const { return notes_; }
    HelpWindow* helpWindow() const { return help_; }
    // The scenario editor, built the first time it is asked for and kept, hidden, until exit.
    ScenarioEditorWindow& scenarioEditor();

    // Writes the items to the current list's file (nothing when the root is selected). The
    // file is written in the background; a failure is told when it happens.
    void SaveGridToFile();
    // Returns once every save asked for is on disk (or told as failed).
    void waitForListSaves();
    // Adds files as items (the paths are taken as they are); returns at once while the
    // "Adding..." window works. Ignored while another adding runs.
    void AddVideoFilesToList(const QStringList& paths);
    // Status bar panes 1 and 2.
    void DisplayGridInfoStatusBar();
    // Fills the information panel for the selected item.
    void GetFileInfoToGridInfo();
    // Rebuilds the tree from the lists folder and loads the first list.
    void setTree();
    // Ends the program without asking (a logout): the windows close, and with them the runs,
    // which stop their jobs and remove what they made.
    void quitNow();
    // The title of the tool window whose run must not be cut short without asking (a burn), or
    // empty.
    QString busyToolTitle() const;
    // Shows the current options: colours, title bar, grid lines, player (after the Options dialog).
    void applyOptions();
    static void styleTitleBar(QLabel* label);

signals:
    // An adding run ended (the "Adding..." window has closed).
    void addingFinished(int added);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Layout (MainWindow.cpp).
    void buildLayout();
    QWidget* buildListsPane();
    QWidget* buildGridArea();
    QWidget* buildBottomPanel();
    QWidget* buildToolButtons();
    void buildStatusBar();
    void applyView();
    void updateEmptyMessage();
    void splash(const QString& text);

    // Menus, toolbars and dispatch (MainWindowCommands.cpp).
    void createActions();
    void createMenus();
    void createMainToolbar();
    QAction* defineCommand(const QString& key, const QString& caption, IconId icon, std::function<void()> run);
    QAction* defineCommand(const QString& key, const QString& caption, std::function<void()> run);
    QToolButton* toolbarButton(const QString& key, const QString& caption, IconId icon, QMenu* dropDown);
    void popupUnder(QMenu* menu, QWidget* button);
    void afterToolbarCommand();
    void openModalTool(const QString& key);
    // Tells the user the list is empty and offers to add files; true while it stays empty.
    bool askForItems();
    void openHelp();
    // The program's own help window on `page`, for when no browser can be started.
    void showHelpWindow(const QString& page);
    void openAbout();
    void openNotes();

    // Item commands and adding (MainWindowItems.cpp).
    void addButton();
    void editButton();
    void AddFromLocal();
    void dropFiles(const QStringList& paths);
    void addingDone(int added);
    void setListCommandsEnabled(bool enabled);
    void removeSelected();
    void removeAll();
    void moveItem(int command);
    void markUnmarkAll();
    void gridMouseReleased(Qt::MouseButton button, const QPoint& globalPos);
    void gridDoubleClicked(int row, int column);
    void openItemProperties(int page);
    void playSelectedExternally();
    bool listHasItems() const { return model_.itemCount() > 0; }
    void prepareItemMenu();

    // Lists tree (MainWindowLists.cpp).
    void fitListsPane();
    void nodeClicked(QTreeWidgetItem* node);
    void switchToList(QTreeWidgetItem* node);
    void showLoadedList();
    // Reads the rest of the list `load` showed the beginning of on a worker; showListRest shows it.
    void startListRest(int load, std::shared_ptr<ListFileLoad> file);
    void runListRest();
    void showListRest();
    // The shown list is left: the rest of it, still being read, is no longer wanted.
    void dropListRest();
    // Looks for the shown list's gone sources on a worker.
    void startSourceCheck(int load);
    void markMissingSources(const QSet<QString>& missing);
    // The shown list is about to be replaced: a run that took its items keeps reporting to them.
    void leaveShownList();
    // Applies the look for gone sources of the shown list once, when it is done.
    void applySourceCheck();
    // Waits for that look and applies it, so that a tool that starts sees which items are
    // missing.
    void settleSourceCheck();
    void showRoot();
    // Marks the shown list as one that could not be read whole (empty: none is): it is never
    // saved and its item commands rest.
    void setListReadOnly(const QString& path);
    enum class NewListNaming { AskForName, KeepNumberedName };
    void newList(NewListNaming naming);
    void renameList();
    void listProperties();
    void removeList();

    // Tool windows (MainWindowTools.cpp).
    class ToolHost;
    class EffectsHost;
    class CaptureHost;
    void loadToolWindows();
    // The modeless tool windows go before this window's parts: a run still going (a burn when
    // the program is told to end) stops and reports through the tool host, which must be there.
    void deleteRunningToolWindows();
    void openEffects(bool editSelected);
    void openOptions(const QString& key);

    // Preview (MainWindowPreview.cpp).
    QWidget* buildPreview();
    std::unique_ptr<IPreviewPlayer> createPlayer(int mode);
    std::unique_ptr<IPreviewPlayer> createPlainPlayer(int mode);
    void previewCommand(int command);

    MainWindowServices services_;
    IUserDialogs& dialogs_;
    ISystemActions& system_;
    ItemListModel model_;
    std::unique_ptr<ListSaver> saver_;
    // The lists runs still report to; the items of those not shown (MainWindowLists.cpp).
    HeldLists heldLists_;
    // The list whose items the grid shows (the tree's selection moves before they do).
    QString shownList_;
    // Counts list loads, so that the look for gone sources of an earlier list is not applied.
    int listLoad_ = 0;
    QFuture<QSet<QString>> sourceCheck_;
    struct ListRest;
    std::shared_ptr<ListRest> listRest_;
    // The window has drawn itself once; until then the rest of a list waits (see startListRest).
    bool paintedOnce_ = false;
    bool sourceCheckApplied_ = true;
    std::unique_ptr<ListsFolder> folder_;
    // The shown list when it could not be read whole; saving it would lose what was not read.
    QString readOnlyList_;
    ScenarioList scenarios_;
    WorkingScenario working_;
    std::unique_ptr<ToolHost> toolHost_;
    std::unique_ptr<EffectsHost> effectsHost_;
    std::unique_ptr<CaptureHost> captureHost_;  // camera and recorder windows
    ScenarioEditorWindow* editor_ = nullptr;
    std::unique_ptr<PreviewController> preview_;
    std::unique_ptr<AddFilesRun> addRun_;
    QPointer<AddingWindow> addingWindow_;
    QPointer<NotesWindow> notes_;
    QPointer<HelpWindow> help_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, std::function<void()>> openers_;
    bool closeConfirmed_ = false;
    // The preview falls back to the Qt player without mpv; the user is told once.
    bool mpvProblemTold_ = false;

    QLabel* titleBar_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QLabel* listTitle_ = nullptr;
    ListsTree* tree_ = nullptr;
    ItemGridView* grid_ = nullptr;
    EmptyListPanel* emptyPanel_ = nullptr;
    QStackedWidget* gridStack_ = nullptr;
    QTableWidget* info_ = nullptr;
    QWidget* bottomPanel_ = nullptr;
    QWidget* previewBox_ = nullptr;
    QWidget* previewArea_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    QToolBar* mainToolbar_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QToolButton* editButton_ = nullptr;
    QLabel* panes_[3] = {nullptr, nullptr, nullptr};
    QProgressBar* loadProgress_ = nullptr;
    QComboBox* destination_ = nullptr;
};

}  // namespace quorvex
