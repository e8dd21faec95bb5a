// The main window's commands: one QAction per key, the menus and toolbars that show them, and
// the commands that open other windows.

#include "app/shell/ui/mainwindow/MainWindow.h"

#include "app/lists/ItemCommands.h"
#include "app/lists/ui/ItemGridView.h"
#include "app/lists/ui/ListsTree.h"
#include "app/common/AppConstants.h"
#include "app/common/AppFolder.h"
#include "app/common/AppOptions.h"
#include "app/common/FolderActions.h"
#include "app/common/HelpPages.h"
#include "app/common/ProgramLog.h"
#include "app/common/PathHistory.h"
#include "app/common/ui/ComboPathAdapter.h"
#include "app/shell/ui/mainwindow/AboutBox.h"
#include "app/shell/ui/mainwindow/NotesWindow.h"
#include "app/shell/ui/mainwindow/HelpWindow.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/system/SystemActions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QKeySequence>
#include <QToolBar>
#include <QToolButton>

namespace quorvex {

namespace {

// Returns a string of n spaces; Blanks(3) gives "   ". The menu captions and messages use it as
// padding.
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Commands that open windows built elsewhere; they stay disabled until an opener is set.
const QStringList& WindowCommands() {
    // A function-local static, so the list is built once, on the first call, and then shared. It
    // is used twice: createActions disables these actions after defining them, and it also
    // disables the tool buttons whose "commandKey" is in the list.
    static const QStringList keys{QStringLiteral("Converter"),
                                  QStringLiteral("Joiner"),
                                  QStringLiteral("Splitter"),
                                  QStringLiteral("Audio Burner"),
                                  QStringLiteral("Camera Capture"),
                                  QStringLiteral("Audio Recorder"),
                                  QStringLiteral("Video Effects (AVS Creator)"),
                                  QStringLiteral("AddFromCamera"),
                                  QStringLiteral("AddFromMic"),
                                  QStringLiteral("AddWithEffects"),
                                  QStringLiteral("Edit Effects"),
                                  QStringLiteral("RCEdit Effects"),
                                  QStringLiteral("General"),
                                  QStringLiteral("Events"),
                                  QStringLiteral("Destination"),
                                  QStringLiteral("View"),
                                  QStringLiteral("Options")};
    return keys;
}

}  // namespace

// Defines the command as the overload below does, then gives the action its icon.
QAction* MainWindow::defineCommand(const QString& key, const QString& caption, IconId icon, std::function<void()> run) {
    QAction* action = defineCommand(key, caption, std::move(run));
    action->setIcon(AppIcon(icon));
    return action;
}

// Each action goes into actions_ under its key, and action() and runCommand look it up there.
// Because the key is both the object name and the data, the key can be read back from the action
// itself.
QAction* MainWindow::defineCommand(const QString& key, const QString& caption, std::function<void()> run) {
    auto* action = new QAction(caption, this);
    action->setObjectName(key);
    action->setData(key);
    // With an empty run, no handler is connected here. "mnuConvert" is defined this way and only
    // shows in the Edit menu.
    if (run) {
        // The connection's context is `this`, so the handler goes away with the window.
        connect(action, &QAction::triggered, this, [this, action, run = std::move(run)] {
            // Commands work on the whole list, never on the first items of one still being
            // read; the rest may show it cannot be read whole, which ends commands that change it.
            finishListLoad();
            // The enabled check comes after finishListLoad. Finishing the load can mark the list
            // read-only, and that disables item commands. A command disabled that way does not
            // run, even though it was enabled when the user chose it.
            if (action->isEnabled()) run();
        });
    }
    // A second definition under the same key replaces the hash entry. The earlier action stays a
    // child of the window.
    actions_.insert(key, action);
    return action;
}

// A disabled or unknown command does nothing. An enabled one goes through the same triggered
// handler as its menu entry, which checks again after finishListLoad.
void MainWindow::runCommand(const QString& key) {
    if (QAction* found = action(key)) {
        if (found->isEnabled()) found->trigger();
    }
}

// A later opener for the same key replaces the earlier one.
void MainWindow::setCommandOpener(const QString& key, std::function<void()> opener) {
    openers_.insert(key, std::move(opener));
    // Commands that open the same window come alive with it.
    static const QHash<QString, QString> sameWindow{
        {QStringLiteral("Camera Capture"), QStringLiteral("AddFromCamera")},
        {QStringLiteral("Audio Recorder"), QStringLiteral("AddFromMic")},
        {QStringLiteral("Video Effects (AVS Creator)"), QStringLiteral("AddWithEffects")},
        {QStringLiteral("General"), QStringLiteral("Options")},
    };
    // For example, setting the opener for "Camera Capture" enables that action and its buttons,
    // and also "AddFromCamera". Setting it for "General" also enables "Options", and with it the
    // main toolbar's Options button, whose commandKey is "Options".
    setCommandEnabled(key, true);
    if (sameWindow.contains(key)) setCommandEnabled(sameWindow.value(key), true);
}

// Buttons are matched through the "commandKey" property, which toolbarButton sets. The grid
// toolbar's buttons have no such property and are left alone. They still do nothing while their
// command is disabled, because they go through runCommand.
void MainWindow::setCommandEnabled(const QString& key, bool enabled) {
    if (QAction* found = action(key)) found->setEnabled(enabled);
    // The search walks all QToolButton descendants on each call. Only buttons that exist at that
    // moment are affected.
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->property("commandKey").toString() == key) button->setEnabled(enabled);
}

void MainWindow::createActions() {
    // Makes a handler for each tool key. Each handler first waits for the check for gone sources,
    // so the tool sees which items are missing.
    const auto tool = [this](const QString& key) {
        return [this, key] {
            settleSourceCheck();
            // The three modal tools go through openModalTool, which puts the destination into the
            // path history and checks that the list is not empty.
            if (key == QLatin1String("Converter") || key == QLatin1String("Joiner") ||
                key == QLatin1String("Splitter")) {
                openModalTool(key);
            } else if (key == QLatin1String("Audio Burner")) {
                // The burner opens when the list has items. Otherwise it opens only if askForItems
                // reports that the list is no longer empty.
                if (listHasItems() || !askForItems()) openers_.value(key)();
            } else if (openers_.contains(key)) {
                openers_.value(key)();
            }
        };
    };
    // File / main toolbar.
    defineCommand(QStringLiteral("AddFile"), QStringLiteral("&Add") + Blanks(7), IconId::Add, [this] { addButton(); });
    defineCommand(QStringLiteral("AddFromLocal"), QStringLiteral("Add from Local..."), IconId::AddFile,
                  [this] { AddFromLocal(); });
    defineCommand(QStringLiteral("AddFromCamera"), QStringLiteral("Add from Camera"), IconId::Camera,
                  tool(QStringLiteral("Camera Capture")));
    defineCommand(QStringLiteral("AddFromMic"), QStringLiteral("Add from Microphone"), IconId::Recorder,
                  tool(QStringLiteral("Audio Recorder")));
    defineCommand(QStringLiteral("AddWithEffects"), QStringLiteral("Add with Effects"), IconId::Effects,
                  tool(QStringLiteral("Video Effects (AVS Creator)")));
    defineCommand(QStringLiteral("Edit"), QStringLiteral("&Info"), IconId::Edit, [this] { editButton(); });
    defineCommand(QStringLiteral("Remove"), QStringLiteral("&Remove"), IconId::Remove, [this] { removeSelected(); });
    defineCommand(QStringLiteral("Remove All"), QStringLiteral("Remove All"), [this] { removeAll(); });
    defineCommand(QStringLiteral("Exit"), QStringLiteral("&Exit") + Blanks(7), [this] { close(); });
    defineCommand(QStringLiteral("mnuConvert"), QStringLiteral("&Convert"), {});
    defineCommand(QStringLiteral("Range"), QStringLiteral("&Range"), [this] { openItemProperties(0); });
    // Item pages.
    defineCommand(QStringLiteral("Information"), QStringLiteral("Information"), [this] { openItemProperties(0); });
    defineCommand(QStringLiteral("Range To Convert"), QStringLiteral("Range To Convert"),
                  [this] { openItemProperties(1); });
    defineCommand(QStringLiteral("IDv Tags"), QStringLiteral("IDv Tags"), [this] { openItemProperties(2); });
    defineCommand(QStringLiteral("Edit Effects"), QStringLiteral("Edit Effects"), IconId::Effects,
                  tool(QStringLiteral("Edit Effects")));
    // The same, in the item's right-click menu, where it shows for a script item only.
    defineCommand(QStringLiteral("RCEdit Effects"), QStringLiteral("Edit Effects"), IconId::Effects,
                  tool(QStringLiteral("Edit Effects")));
    defineCommand(QStringLiteral("Rename Item"), QStringLiteral("Edit"), IconId::EditItem, [this] {
        if (!listHasItems()) return;
        // When the selected grid column is the Range column, page 1 (Range To Convert) opens. From
        // any other column, page 0 (Information) opens.
        openItemProperties(grid_->selectedColumn() == ColumnIndex(ItemColumn::Range) ? 1 : 0);
    });
    defineCommand(QStringLiteral("Play"), QStringLiteral("Play"), IconId::PlayItem,
                  [this] { playSelectedExternally(); });
    // Item list.
    defineCommand(QStringLiteral("MarkUnmark All"), QStringLiteral("Mark/Unmark All"), IconId::MarkAll,
                  [this] { markUnmarkAll(); });
    defineCommand(QStringLiteral("Move Up"), QStringLiteral("Move Up"), IconId::MoveUp,
                  [this] { moveItem(int(MoveCommand::Up)); });
    defineCommand(QStringLiteral("Move Down"), QStringLiteral("Move Down"), IconId::MoveDown,
                  [this] { moveItem(int(MoveCommand::Down)); });
    defineCommand(QStringLiteral("Move To First"), QStringLiteral("Move To First"), IconId::MoveFirst,
                  [this] { moveItem(int(MoveCommand::ToFirst)); });
    defineCommand(QStringLiteral("Move To Last"), QStringLiteral("Move To Last"), IconId::MoveLast,
                  [this] { moveItem(int(MoveCommand::ToLast)); });
    // Lists.
    defineCommand(QStringLiteral("New Items List"), QStringLiteral("New Items List"), IconId::NewList,
                  [this] { newList(NewListNaming::AskForName); });
    defineCommand(QStringLiteral("Rename Items List"), QStringLiteral("Rename Items List"), IconId::RenameList,
                  [this] { renameList(); });
    defineCommand(QStringLiteral("Remove Items List"), QStringLiteral("Remove Items List"), IconId::RemoveList,
                  [this] { removeList(); });
    defineCommand(QStringLiteral("Items List Properties"), QStringLiteral("Items List Properties"),
                  IconId::ListProperties, [this] { listProperties(); });
    // Tools.
    defineCommand(QStringLiteral("Converter"), QStringLiteral("Converter"), IconId::Converter,
                  tool(QStringLiteral("Converter")));
    defineCommand(QStringLiteral("Joiner"), QStringLiteral("Joiner"), IconId::Joiner, tool(QStringLiteral("Joiner")));
    defineCommand(QStringLiteral("Splitter"), QStringLiteral("Splitter"), IconId::Splitter,
                  tool(QStringLiteral("Splitter")));
    defineCommand(QStringLiteral("Camera Capture"), QStringLiteral("Camera Capture"), IconId::Camera,
                  tool(QStringLiteral("Camera Capture")));
    defineCommand(QStringLiteral("Audio Recorder"), QStringLiteral("Audio Recorder"), IconId::Recorder,
                  tool(QStringLiteral("Audio Recorder")));
    defineCommand(QStringLiteral("Audio Burner"), QStringLiteral("Audio CD Burner"), IconId::AudioBurner,
                  tool(QStringLiteral("Audio Burner")));
    defineCommand(QStringLiteral("Video Effects (AVS Creator)"), QStringLiteral("Video Effects (AVS Creator)"),
                  IconId::Effects, tool(QStringLiteral("Video Effects (AVS Creator)")));
    defineCommand(QStringLiteral("Notes"), QStringLiteral("Notes"), IconId::Notes, [this] { openNotes(); });
    // Options.
    defineCommand(QStringLiteral("General"), QStringLiteral("&General"), IconId::Options,
                  tool(QStringLiteral("General")));
    defineCommand(QStringLiteral("Events"), QStringLiteral("&Events"), tool(QStringLiteral("Events")));
    defineCommand(QStringLiteral("Destination"), QStringLiteral("&Destination"), tool(QStringLiteral("Destination")));
    defineCommand(QStringLiteral("View"), QStringLiteral("&View"), tool(QStringLiteral("View")));
    defineCommand(QStringLiteral("Options"), QStringLiteral("Options"), IconId::Options,
                  tool(QStringLiteral("General")));
    // Help.
    defineCommand(QStringLiteral("HelpTopic"), QStringLiteral("Help Topics") + Blanks(5), IconId::Help,
                  [this] { openHelp(); });
    defineCommand(QStringLiteral("Support"), QStringLiteral("Support"), [this] {
        // Opens Support.html from the "help" folder under the application folder.
        ShowHelpPage(system_, AppFolder() + QStringLiteral("/help/") + QLatin1String(kSupportPage));
    });
    defineCommand(QStringLiteral("Show log folder"), QStringLiteral("Show log folder"), [this] {
        // The folder exists once the log is written; a program started without it still shows it.
        QDir().mkpath(LogFolder());
        // Shows the log folder, through the system actions and dialogs, now that it is known to
        // exist.
        ShowFolder(system_, dialogs_, LogFolder());
    });
    defineCommand(QStringLiteral("About"), QStringLiteral("About ") + AppTitle() + QStringLiteral("..."),
                  [this] { openAbout(); });

    // This must come after every definition above, because actions_.value(key) needs each action
    // to exist. Each key in WindowCommands is defined before this line.
    for (const QString& key : WindowCommands()) actions_.value(key)->setEnabled(false);

    // Preview toolbar.
    defineCommand(QStringLiteral("PreviewPlay"), QStringLiteral("Play"), IconId::Play, [this] { previewCommand(0); });
    defineCommand(QStringLiteral("PreviewPause"), QStringLiteral("Pause"), IconId::Pause,
                  [this] { previewCommand(1); });
    defineCommand(QStringLiteral("PreviewStop"), QStringLiteral("Stop"), IconId::Stop, [this] { previewCommand(2); });
    defineCommand(QStringLiteral("External Player"), QStringLiteral("External Player"), IconId::ExternalPlayer,
                  [this] { previewCommand(3); });

    // The preview toolbar is found by its object name. When the window has no such child yet, the
    // preview commands are defined but placed on no toolbar.
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("previewToolbar"))) {
        bar->addAction(action(QStringLiteral("PreviewPlay")));
        bar->addAction(action(QStringLiteral("PreviewPause")));
        bar->addAction(action(QStringLiteral("PreviewStop")));
        bar->addSeparator();
        bar->addAction(action(QStringLiteral("External Player")));
    }

    // Lists toolbar and grid toolbar.
    if (auto* lists = findChild<QToolBar*>(QStringLiteral("listsToolbar"))) {
        lists->addAction(action(QStringLiteral("New Items List")));
        lists->addAction(action(QStringLiteral("Rename Items List")));
        lists->addAction(action(QStringLiteral("Remove Items List")));
        lists->addSeparator();
        lists->addAction(action(QStringLiteral("Items List Properties")));
    }
    if (auto* gridBar = findChild<QToolBar*>(QStringLiteral("gridToolbar"))) {
        // Each grid toolbar entry is a QAction of its own, named "grid:" plus the command key. Its
        // handler runs the command through runCommand and then refreshes the empty-list message
        // and the status panes.
        const auto button = [&](const char* caption, const char* key, IconId icon) {
            QAction* a = gridBar->addAction(AppIcon(icon), QString::fromLatin1(caption));
            a->setObjectName(QStringLiteral("grid:") + QLatin1String(key));
            connect(a, &QAction::triggered, this, [this, key = QString::fromLatin1(key)] {
                runCommand(key);
                afterToolbarCommand();
            });
        };
        button("Add File(s)", "AddFromLocal", IconId::AddFile);
        gridBar->addSeparator();
        button("Mark/Unmark All", "MarkUnmark All", IconId::MarkAll);
        gridBar->addSeparator();
        button("Move Item Up", "Move Up", IconId::MoveUp);
        button("Move Item Down", "Move Down", IconId::MoveDown);
        button("Move Item To First", "Move To First", IconId::MoveFirst);
        button("Move Item To Last", "Move To Last", IconId::MoveLast);
        gridBar->addSeparator();
        button("Edit Item", "Rename Item", IconId::EditItem);
        button("Play Item", "Play", IconId::PlayItem);
    }
    // Only tool buttons that exist when createActions runs are disabled here. A button made later
    // starts enabled unless its own code disables it.
    for (QToolButton* b : findChildren<QToolButton*>()) {
        const QString key = b->property("commandKey").toString();
        if (WindowCommands().contains(key)) b->setEnabled(false);
    }
    // The keys a Linux desktop user tries first; the menus show them beside the captions.
    const std::pair<const char*, QKeySequence> keys[] = {
        {"AddFromLocal", QKeySequence::Open},    {"Remove", QKeySequence(Qt::Key_Delete)},
        {"New Items List", QKeySequence::New},   {"Rename Items List", QKeySequence(Qt::Key_F2)},
        {"HelpTopic", QKeySequence(Qt::Key_F1)}, {"Exit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    // Qt::WindowShortcut makes each key work while this window is the active window, and not while
    // a separate tool window is active.
    for (const auto& [key, sequence] : keys) {
        if (QAction* a = action(QString::fromLatin1(key))) {
            a->setShortcut(sequence);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);  // live even when no menu shows the entry
        }
    }
}

void MainWindow::createMenus() {
    // Every menu gets its name as the object name and is kept in menus_ under that name, so
    // menuByName and the toolbar drop-downs can find it.
    const auto menu = [this](const QString& name, const QString& title) {
        auto* m = new QMenu(title, this);
        m->setObjectName(name);
        menus_.insert(name, m);
        return m;
    };
    // Adds the action defined under the key. The actions must already exist, so createActions runs
    // before this.
    const auto add = [this](QMenu* m, const char* key) { m->addAction(action(QString::fromLatin1(key))); };

    QMenu* file = menu(QStringLiteral("File"), QStringLiteral("&File"));
    add(file, "AddFile");
    add(file, "Remove");
    file->addSeparator();
    add(file, "Exit");

    QMenu* edit = menu(QStringLiteral("Edit"), QStringLiteral("&Edit"));
    add(edit, "mnuConvert");
    edit->addSeparator();
    add(edit, "Edit");
    add(edit, "Range");

    QMenu* tools = menu(QStringLiteral("Tools"), QStringLiteral("Tools"));
    // Separators only where an entry follows.
    struct Entry {
        // A zero value drops the entry. Separators use 1 so that they always pass the feature
        // filter.
        int feature;
        const char* key;  // null: separator
    };
    const Entry toolEntries[] = {
        {FeatureConverter, "Converter"},
        {1, nullptr},
        {FeatureJoiner, "Joiner"},
        {FeatureSplitter, "Splitter"},
        {1, nullptr},
        {FeatureCamera, "Camera Capture"},
        {FeatureRecorder, "Audio Recorder"},
        {FeatureAudioCD, "Audio Burner"},
        {1, nullptr},
        {FeatureEffects, "Video Effects (AVS Creator)"},
        {1, nullptr},
        {FeatureNotes, "Notes"},
    };
    // A separator is only remembered and is added in front of the next entry that shows. This way
    // the menu never starts or ends with one, and two in a row collapse into one. For example,
    // with the Converter feature off, the first separator meets an empty menu, so Joiner is placed
    // at the top with nothing above it.
    bool pendingSeparator = false;
    for (const Entry& entry : toolEntries) {
        if (!entry.feature) continue;
        if (!entry.key) {
            // A separator met while the menu is still empty is dropped.
            pendingSeparator = !tools->actions().isEmpty();
            continue;
        }
        if (pendingSeparator) tools->addSeparator();
        pendingSeparator = false;
        add(tools, entry.key);
    }

    QMenu* options = menu(QStringLiteral("Options"), QStringLiteral("&Options"));
    add(options, "General");
    options->addSeparator();
    add(options, "Events");
    add(options, "Destination");
    options->addSeparator();
    add(options, "View");

    QMenu* help = menu(QStringLiteral("Help"), QStringLiteral("&Help"));
    add(help, "HelpTopic");
    add(help, "Support");
    help->addSeparator();
    add(help, "Show log folder");
    add(help, "About");

    // Only these five menus go on the menu bar, in this order. The menus below are kept only in
    // menus_, where the toolbar drop-downs and other menus look them up by name.
    for (QMenu* m : {file, edit, tools, options, help}) menuBar()->addMenu(m);

    QMenu* item = menu(QStringLiteral("Item"), QStringLiteral("Item"));
    add(item, "Information");
    item->addSeparator();
    add(item, "Range To Convert");
    add(item, "IDv Tags");
    if (FeatureEffects) {
        // The separator gets an object name so that other code can find it by that name.
        item->addSeparator()->setObjectName(QStringLiteral("effectsSeparator"));
        add(item, "Edit Effects");
    }

    QMenu* remove = menu(QStringLiteral("Remove"), QStringLiteral("Remove"));
    add(remove, "Remove All");

    QMenu* addMenu = menu(QStringLiteral("Add"), QStringLiteral("Add"));
    add(addMenu, "AddFromLocal");
    // The separator after "Add from Local..." is added only if camera or microphone entries follow
    // it.
    if (FeatureCamera || FeatureRecorder) addMenu->addSeparator();
    if (FeatureCamera) add(addMenu, "AddFromCamera");
    if (FeatureRecorder) add(addMenu, "AddFromMic");
    if (FeatureEffects) {
        addMenu->addSeparator();
        add(addMenu, "AddWithEffects");
    }

    QMenu* lists = menu(QStringLiteral("Lists"), QStringLiteral("Lists"));
    add(lists, "New Items List");
    add(lists, "Rename Items List");
    add(lists, "Remove Items List");
    lists->addSeparator();
    add(lists, "Items List Properties");

    QMenu* itemList = menu(QStringLiteral("ItemList"), QStringLiteral("Item List"));
    add(itemList, "Play");
    itemList->addSeparator();
    add(itemList, "MarkUnmark All");
    itemList->addSeparator();
    add(itemList, "Move Up");
    add(itemList, "Move Down");
    itemList->addSeparator();
    add(itemList, "Move To First");
    add(itemList, "Move To Last");
    itemList->addSeparator();
    add(itemList, "Rename Item");
    if (FeatureEffects) add(itemList, "RCEdit Effects");
}

// Makes a main toolbar button for a command key. The key is kept both in the object name ("main:"
// plus the key) and in the "commandKey" property that setCommandEnabled matches on.
QToolButton* MainWindow::toolbarButton(const QString& key, const QString& caption, IconId icon, QMenu* dropDown) {
    auto* button = new QToolButton(mainToolbar_);
    button->setObjectName(QStringLiteral("main:") + key);
    button->setProperty("commandKey", key);
    // Large toolbar: captions padded with three blanks.
    button->setText((SmallToolbar ? QString() : Blanks(3)) + caption);
    button->setIcon(AppIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // With a drop-down, the button shows a separate arrow next to its face. Without one, the
    // button is a plain button.
    if (dropDown) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // The arrow shows the menu; a click on the button runs the command.
        auto* arrowMenu = new QMenu(button);
        // The arrow menu is rebuilt each time it opens, from the actions of the named menu, so
        // enabled states and entries are current.
        connect(arrowMenu, &QMenu::aboutToShow, this, [this, arrowMenu, dropDown, key] {
            arrowMenu->clear();
            if (key == QLatin1String("Edit")) {
                // For the Edit button with an empty list, the arrow opens an empty menu. Otherwise
                // prepareItemMenu first adjusts the item menu, and then its actions are copied.
                if (!listHasItems()) return;
                prepareItemMenu();
            }
            arrowMenu->addActions(dropDown->actions());
        });
        button->setMenu(arrowMenu);
    }
    mainToolbar_->addWidget(button);
    return button;
}

void MainWindow::createMainToolbar() {
    // The menus must exist before this runs. menus_.value returns null for a missing name, and the
    // button then gets no arrow.
    mainToolbar_ = addToolBar(QStringLiteral("Main"));
    mainToolbar_->setObjectName(QStringLiteral("mainToolbar"));
    mainToolbar_->setMovable(false);
    const int iconSize = SmallToolbar ? 22 : 28;
    mainToolbar_->setIconSize(QSize(iconSize, iconSize));
    // The minimum height is a twips figure converted to pixels through kTwipsPerPixel.
    mainToolbar_->setMinimumHeight((SmallToolbar ? 600 : 900) / kTwipsPerPixel);

    addButton_ = toolbarButton(QStringLiteral("Add"), QStringLiteral("Add"), IconId::Add, menus_.value("Add"));
    // Each command button runs its command and then refreshes the empty-list message and the
    // status bar, as the grid toolbar's buttons do.
    connect(addButton_, &QToolButton::clicked, this, [this] {
        addButton();
        afterToolbarCommand();
    });
    editButton_ = toolbarButton(QStringLiteral("Edit"), QStringLiteral("Edit"), IconId::Edit, menus_.value("Item"));
    connect(editButton_, &QToolButton::clicked, this, [this] {
        editButton();
        afterToolbarCommand();
    });
    QToolButton* remove =
        toolbarButton(QStringLiteral("Remove"), QStringLiteral("Remove"), IconId::Remove, menus_.value("Remove"));
    connect(remove, &QToolButton::clicked, this, [this] {
        removeSelected();
        afterToolbarCommand();
    });
    mainToolbar_->addSeparator();
    QToolButton* tools =
        toolbarButton(QStringLiteral("Tools"), QStringLiteral("Tools"), IconId::Tools, menus_.value("Tools"));
    // A click on Tools runs no command. It opens the Tools menu under the button, as the arrow
    // does.
    connect(tools, &QToolButton::clicked, this, [this, tools] { popupUnder(menus_.value("Tools"), tools); });
    mainToolbar_->addSeparator();
    QToolButton* notes = toolbarButton(QStringLiteral("Notes"), QStringLiteral("Notes"), IconId::Notes, nullptr);
    connect(notes, &QToolButton::clicked, this, [this] {
        openNotes();
        afterToolbarCommand();
    });
    // The Notes button is enabled only when the Notes feature is on.
    notes->setEnabled(FeatureNotes);
    mainToolbar_->addSeparator();
    QToolButton* options =
        toolbarButton(QStringLiteral("Options"), QStringLiteral("Options"), IconId::Options, nullptr);
    // The button runs the "Options" command, which opens the General page.
    connect(options, &QToolButton::clicked, this, [this] { runCommand(QStringLiteral("Options")); });
    // The button stays disabled until setCommandOpener("General", …) enables the "Options" key,
    // which includes this button.
    options->setEnabled(false);
    mainToolbar_->addSeparator();
    QToolButton* help =
        toolbarButton(QStringLiteral("Help"), QStringLiteral("Help"), IconId::Help, menus_.value("Help"));
    connect(help, &QToolButton::clicked, this, [this, help] { popupUnder(menus_.value("Help"), help); });
}

// Does nothing for a null menu or button. Otherwise the menu pops up at the button's lower-left
// corner, mapped to screen coordinates.
void MainWindow::popupUnder(QMenu* menu, QWidget* button) {
    if (!menu || !button) return;
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void MainWindow::afterToolbarCommand() {
    updateEmptyMessage();
    DisplayGridInfoStatusBar();
}

void MainWindow::openModalTool(const QString& key) {
    // The wait cursor covers only the path-history work. It is restored before any dialog appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destination ends in "/" and goes to the top of the path history.
    QString destination = destination_->currentText();
    // For example, "/home/u/out" becomes "/home/u/out/" and is written back to the combo box.
    if (!destination.endsWith(QLatin1Char('/'))) destination += QLatin1Char('/');
    destination_->setEditText(destination);
    ComboPathAdapter combo(destination_);
    const PathHistory history(AppFolder() + QStringLiteral("/PathHistory"));
    // Any problem reported while the destination is moved to the top of the history is told to the
    // user. The combo is then refilled from the history.
    TellHistoryProblem(dialogs_, RangeComboLast(combo, history));
    FillCombInLast(combo, history);
    QApplication::restoreOverrideCursor();
    // An empty list first gets the offer to add files. The tool opens only if the list then has
    // items.
    if (!listHasItems() && askForItems()) return;
    if (openers_.contains(key)) openers_.value(key)();
}

bool MainWindow::askForItems() {
    // The user is told first, and then the same add command as the Add button runs.
    dialogs_.message(QStringLiteral("The video files list is empty.") + Blanks(48));
    addButton();
    // Files are examined in the background, so the list is still empty here: the tool opens
    // only over a list that has items.
    return !listHasItems();
}

// Opens the help's index page from the "help" folder through the system actions.
void MainWindow::openHelp() { ShowHelpPage(system_, AppFolder() + QStringLiteral("/help/index.html")); }

void MainWindow::showHelpWindow(const QString& page) {
    // No browser could be started: the pages are plain HTML, shown here instead.
    if (!help_)
        help_ = new HelpWindow(page, this);
    else
        help_->showPage(page);
    help_->show();
    help_->raise();
}

void MainWindow::openAbout() {
    // A new box is made on each call, owned by this window. QDialog::open shows it window-modal
    // and returns at once.
    auto* box = new AboutBox(this);
    box->open();
}

void MainWindow::openNotes() {
    // The notes window is built once, on the notes file in the application folder, and then
    // reused. The QPointer lets a new one be built if it has been deleted. The calls after this
    // bring it to the front and give it focus.
    if (!notes_) notes_ = new NotesWindow(AppFolder() + QStringLiteral("/Notes"), dialogs_, this);
    notes_->show();
    notes_->raise();
    notes_->activateWindow();
}

}  // namespace quorvex
