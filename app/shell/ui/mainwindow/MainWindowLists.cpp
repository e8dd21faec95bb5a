// The lists tree of the main window: building it, switching lists, and the list commands.

#include "app/shell/ui/mainwindow/MainWindow.h"

#include "app/lists/ItemCommands.h"
#include "app/lists/ItemListFile.h"
#include "app/lists/ListFileLoad.h"
#include "app/lists/ListSaver.h"
#include "app/lists/ListsFolder.h"
#include "app/lists/ui/EmptyListPanel.h"
#include "app/lists/ui/ItemGridView.h"
#include "app/lists/ui/ListPropertiesDialog.h"
#include "app/lists/ui/ListsTree.h"
#include "app/common/AppOptions.h"
#include "app/common/FolderActions.h"
#include "platform/registry/UserSettings.h"
#include "app/common/ProgramLog.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>

#include <atomic>
#include <optional>

namespace quorvex {

QString MainWindow::currentListPath() const {
    const QString key = tree_->selectedKey();
    return key.isEmpty() || IsMainNode(key) ? QString() : key;
}

void MainWindow::setTree() {
    waitForListSaves();
    // The lists folder may have changed in the options since the last build.
    folder_ = std::make_unique<ListsFolder>(CurrentOptions().ListsFolder, dialogs_);
    const std::vector<ListEntry> lists = folder_->prepare();
    tree_->rebuild(folder_->rootKey(), lists);
    fitListsPane();
    if (tree_->listCount() == 0) {
        // The folder or its first list could not be made, and the user was told why.
        showRoot();
        return;
    }
    // The list used last opens again; the first one when it is gone (or the lists folder changed).
    QTreeWidgetItem* last = tree_->findList(LastList());
    switchToList(last ? last : tree_->listAt(0));
}

void MainWindow::fitListsPane() {
    if (!isVisible()) return;  // showing the window fits it
    // Wide enough for the longest list name, up to two fifths of the window; the splitter
    // widens it further.
    int widest = tree_->fontMetrics().horizontalAdvance(tree_->root() ? tree_->root()->text(0) : QString());
    for (int i = 0; i < tree_->listCount(); ++i)
        widest = qMax(widest, tree_->fontMetrics().horizontalAdvance(tree_->listAt(i)->text(0)));
    const int wanted = widest + 2 * tree_->indentation() + tree_->iconSize().width() + 32;
    QList<int> sizes = splitter_->sizes();
    if (sizes.size() != 2 || sizes[0] >= wanted) return;
    const int width = qMin(wanted, (sizes[0] + sizes[1]) * 2 / 5);
    sizes[1] -= width - sizes[0];
    sizes[0] = width;
    splitter_->setSizes(sizes);
}

void MainWindow::nodeClicked(QTreeWidgetItem* node) {
    if (!node) return;
    if (node == tree_->root())
        showRoot();
    else
        switchToList(node);
}

void MainWindow::leaveShownList() {
    // Kept items are written to the list's file when their run ends: they must be all of them.
    if (!shownList_.isEmpty() && heldLists_.held(shownList_)) finishListLoad();
    dropListRest();
    if (!shownList_.isEmpty()) heldLists_.leave(shownList_, model_.items());
    shownList_.clear();
}

void MainWindow::setListReadOnly(const QString& path) {
    readOnlyList_ = path;
    // Every command that changes the items of the list (and so would save it) rests while a
    // list that could not be read whole is shown.
    for (const char* key : {"Add", "AddFile", "AddFromLocal", "Remove", "Remove All", "MarkUnmark All", "Move Up",
                            "Move Down", "Move To First", "Move To Last"})
        setCommandEnabled(QString::fromLatin1(key), path.isEmpty());
}

void MainWindow::showRoot() {
    waitForListSaves();
    leaveShownList();
    setListReadOnly({});
    ++listLoad_;
    sourceCheckApplied_ = true;  // the look at the earlier list's sources no longer applies
    tree_->selectNode(tree_->root());
    model_.clearItems();
    GetFileInfoToGridInfo();
    DisplayGridInfoStatusBar();
}

namespace {

// The beginning of a list read at once, on the window's thread: about a hundred items of the
// size the program writes, more than a screen shows.
constexpr qint64 kFirstScreenBytes = 64 * 1024;

}  // namespace

struct MainWindow::ListRest {
    int load = 0;
    std::shared_ptr<ListFileLoad> file;
    // Set when the list is left before its rest is read: a worker not yet started skips it.
    std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);
    struct Result {
        std::vector<ItemRow> items;
        qint64 seconds = 0;
    };
    QFuture<Result> future;
    bool started = false;
};

void MainWindow::switchToList(QTreeWidgetItem* node) {
    if (!node) return;
    // The list's own file may still be on its way to disk.
    waitForListSaves();
    leaveShownList();
    const int load = ++listLoad_;
    sourceCheckApplied_ = true;  // the look at the earlier list's sources no longer applies
    tree_->selectNode(node);
    SetLastList(ListsTree::keyOf(node));
    listTitle_->setText(node->text(0));
    model_.clearItems();
    // The first screen of items is shown at once; the rest of a long list is read and parsed on
    // a worker and joins them when it is ready. Items whose source has gone are marked missing
    // once a worker has looked at every source, so the window never waits for one look per item.
    // A list a run still reports to comes back as the run left it, not as its file was.
    shownList_ = ListsTree::keyOf(node);
    const QString path = shownList_;
    QString problem;
    if (std::optional<std::vector<ItemRow>> held = heldLists_.takeBack(path)) {
        model_.setItems(std::move(*held));
    } else {
        auto file = std::make_shared<ListFileLoad>(path, services_.largestListFile);
        model_.setItems(file->readBeginning(kFirstScreenBytes));
        if (file->complete())
            problem = file->problem();
        else
            startListRest(load, std::move(file));
    }
    setListReadOnly(problem.isEmpty() ? QString() : path);
    showLoadedList();
    if (!problem.isEmpty()) {
        qCWarning(logLists).noquote() << "The list" << path << "cannot be read whole:" << problem;
        dialogs_.message(ListReadOnlyMessage(path, problem), MessageButtons::Ok, MessageIcon::Exclamation);
    }
    if (!listLoading()) startSourceCheck(load);
}

void MainWindow::startListRest(int load, std::shared_ptr<ListFileLoad> file) {
    auto rest = std::make_shared<ListRest>();
    rest->load = load;
    rest->file = std::move(file);
    listRest_ = rest;
    // The bar only says that the list is still being read.
    loadProgress_->setRange(0, 0);
    loadProgress_->show();
    // At start-up the window draws its first screen before the rest is read: reading and
    // parsing a long list takes the memory and processors the first paint needs.
    if (paintedOnce_) runListRest();
}

void MainWindow::runListRest() {
    if (!listRest_ || listRest_->started) return;
    const std::shared_ptr<ListRest> rest = listRest_;
    rest->started = true;
    const int load = rest->load;
    rest->future = QtConcurrent::run([file = rest->file, dropped = rest->dropped] {
        ListRest::Result result;
        if (dropped->load()) return result;
        result.items = file->readRest();
        // Summed here, so that the window never goes through every item to show the total.
        result.seconds = TotalItemSeconds(result.items);
        return result;
    });
    auto* watcher = new QFutureWatcher<ListRest::Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, load] {
        watcher->deleteLater();
        // A command may have waited for the rest and shown it already, or the list was left.
        if (listRest_ && listRest_->load == load) showListRest();
    });
    watcher->setFuture(rest->future);
}

void MainWindow::finishListLoad() {
    if (!listRest_) return;
    runListRest();
    listRest_->future.waitForFinished();
    showListRest();
}

void MainWindow::dropListRest() {
    if (!listRest_) return;
    listRest_->dropped->store(true);
    listRest_.reset();
    loadProgress_->hide();
}

void MainWindow::showListRest() {
    const std::shared_ptr<ListRest> rest = std::move(listRest_);
    listRest_.reset();
    loadProgress_->hide();
    ListRest::Result result = rest->future.takeResult();
    const bool firstScreenEmpty = !listHasItems();
    // The items shown so far may have been changed meanwhile (a mark, a removal): the rest goes
    // after them, and their time is summed as they are now.
    const qint64 seconds = TotalItemSeconds(model_) + result.seconds;
    model_.appendItems(std::move(result.items));
    const QString problem = rest->file->problem();
    if (!problem.isEmpty()) setListReadOnly(shownList_);
    if (firstScreenEmpty) {
        showLoadedList();
    } else {
        panes_[0]->setText(ItemCountStatusText(model_.itemCount()));
        panes_[1]->setText(TotalTimeStatusText(seconds));
        updateEmptyMessage();
    }
    if (!problem.isEmpty()) {
        qCWarning(logLists).noquote() << "The list" << shownList_ << "cannot be read whole:" << problem;
        dialogs_.message(ListReadOnlyMessage(shownList_, problem), MessageButtons::Ok, MessageIcon::Exclamation);
    }
    startSourceCheck(rest->load);
}

void MainWindow::startSourceCheck(int load) {
    QStringList sources;
    sources.reserve(model_.itemCount());
    for (const ItemRow& item : model_.items()) sources << item.cell(ItemColumn::Source);
    sourceCheck_ = QtConcurrent::run(MissingSources, sources);
    sourceCheckApplied_ = false;
    auto* watcher = new QFutureWatcher<QSet<QString>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, load] {
        watcher->deleteLater();
        if (load == listLoad_) applySourceCheck();
    });
    watcher->setFuture(sourceCheck_);
}

void MainWindow::applySourceCheck() {
    if (sourceCheckApplied_) return;
    sourceCheckApplied_ = true;
    markMissingSources(sourceCheck_.result());
}

void MainWindow::settleSourceCheck() {
    finishListLoad();
    if (sourceCheckApplied_) return;
    sourceCheck_.waitForFinished();
    applySourceCheck();
}

void MainWindow::showLoadedList() {
    if (listHasItems()) {
        emptyPanel_->setHint(QStringLiteral("Add or Drag and Drop files to here."));
        grid_->selectRow(0, 1);
    } else {
        emptyPanel_->setHint(QStringLiteral("Add or Drag and Drop media items to here."));
    }
    GetFileInfoToGridInfo();
    // Every list shows its own count and total, an empty one too.
    DisplayGridInfoStatusBar();
    updateEmptyMessage();
}

void MainWindow::markMissingSources(const QSet<QString>& missing) {
    // Items whose file has gone stay in the list (and in its file): a disk that is plugged in
    // again or a folder renamed back brings them back at the next look.
    int count = 0;
    for (int row = 0; row < model_.itemCount(); ++row) {
        const bool gone = missing.contains(model_.cell(row, ItemColumn::Source));
        model_.setSourceMissing(row, gone);
        count += gone ? 1 : 0;
    }
    if (count > 0)
        qCInfo(logLists).noquote() << count << "items of" << currentListPath()
                                   << "have no source file; shown as missing";
}

void MainWindow::newList(NewListNaming naming) {
    const std::optional<ListEntry> created = folder_->createNewList();
    if (!created) return;
    switchToList(tree_->addList(*created));
    // A list the user made is named next, as a new folder is in a file manager.
    if (naming == NewListNaming::AskForName) listProperties();
}

void MainWindow::renameList() {
    if (!IsListNodeEditable(tree_->selectedKey(), tree_->selectedText())) return;
    listProperties();
}

void MainWindow::listProperties() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node || !IsListNodeEditable(ListsTree::keyOf(node), node->text(0))) return;
    const auto rename = [this, node](const QString& typed) {
        waitForListSaves();
        const RenameResult result = folder_->renameList({node->text(0), ListsTree::keyOf(node)}, typed);
        switch (result.outcome) {
            case RenameOutcome::Refused:
                return false;
            case RenameOutcome::Renamed:
                if (shownList_ == ListsTree::keyOf(node)) shownList_ = result.list.path;
                ListsTree::setKey(node, result.list.path);
                node->setText(0, result.list.name);
                if (tree_->currentItem() == node) listTitle_->setText(result.list.name);
                return true;
            case RenameOutcome::Unchanged:
            case RenameOutcome::Failed:
                // The file system refused: the list keeps the name its file really has.
                return true;
        }
        return true;
    };
    const auto openFolder = [this](const QString& folder) { OpenFolder(folder, dialogs_, system_); };
    auto* dialog = new ListPropertiesDialog(node->text(0), ListsTree::keyOf(node),
                                            ItemCountStatusText(model_.itemCount()), rename, openFolder, this);
    dialog->show();
}

void MainWindow::removeList() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node) return;
    waitForListSaves();
    const RemoveOutcome outcome = folder_->removeList(ListsTree::keyOf(node), tree_->listCount());
    if (outcome != RemoveOutcome::Removed) return;
    heldLists_.forget(ListsTree::keyOf(node));
    tree_->removeNode(node);
    switchToList(tree_->listAt(tree_->listCount() - 1));
}

}  // namespace quorvex
