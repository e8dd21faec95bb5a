// The main window's item commands: adding files, removing, moving and marking items, the grid's
// mouse events and the item properties dialog.

#include "app/shell/ui/mainwindow/MainWindow.h"

#include "app/lists/AddFilesRun.h"
#include "app/lists/ItemCommands.h"
#include "app/lists/ItemListFile.h"
#include "app/lists/ui/AddingWindow.h"
#include "app/lists/ui/ItemGridView.h"
#include "app/lists/ui/ItemPropertiesDialog.h"
#include "app/lists/ui/ListsTree.h"
#include "app/scenarios/OutputNames.h"
#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "app/common/ui/WindowHelpers.h"
#include "platform/dialogs/UserDialogs.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QMenu>
#include <QToolButton>

namespace quorvex {

// When the lists tree has its root selected, the first list is opened before anything else, so
// added files go into a list and not into the root view. The CurrentOptions().OpenAddMenu option
// then picks between showing the Add menu under the button and opening the file dialog straight
// away.
void MainWindow::addButton() {
    if (tree_->rootSelected() && tree_->listCount() > 0) switchToList(tree_->listAt(0));
    if (CurrentOptions().OpenAddMenu)
        popupUnder(menus_.value(QStringLiteral("Add")), addButton_);
    else
        AddFromLocal();
}

// Called by editButton just before the Item menu pops up, so the menu matches the row selected at
// that moment. The script test reads the File cell of the selected row and is case-insensitive.
// When FeatureEffects is false, the action and its separator stay hidden.
void MainWindow::prepareItemMenu() {
    // "Edit Effects" only for an item that is an effects script.
    const bool script =
        FeatureEffects &&
        model_.cell(grid_->selectedRow(), ItemColumn::File).endsWith(QLatin1String(".avs"), Qt::CaseInsensitive);
    QMenu* item = menus_.value(QStringLiteral("Item"));
    for (QAction* a : item->actions()) {
        // Actions are matched by objectName, so the menu's actions must carry exactly these two
        // names for the toggle to reach them.
        if (a->objectName() == QLatin1String("Edit Effects") || a->objectName() == QLatin1String("effectsSeparator"))
            a->setVisible(script);
    }
}

void MainWindow::editButton() {
    if (!listHasItems()) return;
    prepareItemMenu();
    popupUnder(menus_.value(QStringLiteral("Item")), editButton_);
}

void MainWindow::AddFromLocal() {
    gridStack_->setCurrentWidget(grid_);
    // Changing window flags re-creates the native window; only do it when there is a change.
    if (windowFlags() & Qt::WindowStaysOnTopHint) SetTopMost(this, false);
    OpenFileRequest request;
    request.title = QStringLiteral("Add all supported media files");
    request.filter = SupportedFilesDialogFilter();
    request.multiSelect = true;
    const OpenFileResult chosen = dialogs_.openFiles(request);
    // A cancelled dialog adds nothing. Only the empty-list message is refreshed, because the grid
    // was brought to the front above.
    if (chosen.cancelled) {
        updateEmptyMessage();
        return;
    }
    // Dialog choices and drops both go through ExistingNonEmptyFiles before the run sees them.
    AddVideoFilesToList(ExistingNonEmptyFiles(chosen.fileNames));
}

void MainWindow::dropFiles(const QStringList& paths) { AddVideoFilesToList(ExistingNonEmptyFiles(paths)); }

// This is the common entry for dialog picks, drops and the effects window. A running add makes the
// call return with nothing done, and a read-only list refuses with a message. Otherwise an
// AddFilesRun is built over the model, with default tags from the options and SaveGridToFile as
// its save callback. Its finished signal leads to addingDone.
void MainWindow::AddVideoFilesToList(const QStringList& paths) {
    // One run at a time: a second one would interleave its questions and rows with the first.
    if (addRun_ && addRun_->isRunning()) return;
    // Items are added after the whole list, not after its first items.
    finishListLoad();
    if (listReadOnly()) {
        dialogs_.message(QStringLiteral("The list ") + readOnlyList_ +
                             QStringLiteral(" is shown read-only because it could not be read whole: nothing is "
                                            "added to it."),
                         MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    const AppOptions& options = CurrentOptions();
    // Assigning here destroys the previous run. The check above guarantees that run is no longer
    // running.
    addRun_ = std::make_unique<AddFilesRun>(model_, dialogs_, *services_.examiner,
                                            DefaultTags{options.TagTitle, options.TagAuthor, options.TagComment},
                                            [this] { SaveGridToFile(); });
    connect(addRun_.get(), &AddFilesRun::finished, this, &MainWindow::addingDone);
    // The adding window deletes itself when closed. addingDone closes it when the run finishes.
    addingWindow_ = new AddingWindow(*addRun_, this);
    addingWindow_->setAttribute(Qt::WA_DeleteOnClose);
    addingWindow_->show();
    // While items arrive the list must stay the one they are added to.
    setListCommandsEnabled(false);
    gridStack_->setCurrentWidget(grid_);
    addRun_->start(paths);
}

// This disables the tree and the four list-level actions. addingDone is what turns them back on.
void MainWindow::setListCommandsEnabled(bool enabled) {
    tree_->setEnabled(enabled);
    for (const char* key : {"New Items List", "Rename Items List", "Remove Items List", "Items List Properties"})
        action(QString::fromLatin1(key))->setEnabled(enabled);
}

void MainWindow::addingDone(int added) {
    setListCommandsEnabled(true);
    // The current column is kept when one is selected; with no selection (-1) column 1 is used.
    // For example, a selected column of 3 selects row 0, column 3.
    if (listHasItems()) grid_->selectRow(0, grid_->selectedColumn() < 0 ? 1 : grid_->selectedColumn());
    updateEmptyMessage();
    DisplayGridInfoStatusBar();
    GetFileInfoToGridInfo();
    activateWindow();
    if (addingWindow_) addingWindow_->close();
    // Listeners receive the count reported by the run's finished signal.
    emit addingFinished(added);
}

void MainWindow::removeSelected() {
    if (!listHasItems()) return;
    const int selected = grid_->selectedRow();
    // Playback stops first only when the previewed file is the Source of the selected row.
    if (!preview_->previewedFile().isEmpty() && preview_->previewedFile() == model_.cell(selected, ItemColumn::Source))
        preview_->PlayStop();
    // A negative result from RemoveRows means there is no row left to select.
    const int keep = RemoveRows(model_, grid_->selectedRows());
    if (keep >= 0) grid_->selectRow(keep, qMax(0, grid_->selectedColumn()));
    panes_[0]->setText(ItemCountStatusText(model_.itemCount()));
    panes_[2]->setText(QString::fromLatin1(kReadyStatusText));
    GetFileInfoToGridInfo();
    SaveGridToFile();
    updateEmptyMessage();
}

void MainWindow::removeAll() {
    if (!listHasItems() || listReadOnly()) return;
    // The spaces are appended to the question text itself, before it is shown.
    const QString question = QStringLiteral("Remove all the items from the list?") + QString(43, QLatin1Char(' '));
    if (dialogs_.message(question, MessageButtons::YesNo) != DialogAnswer::Yes) return;
    preview_->PlayStop();
    const QString path = currentListPath();
    // Pending saves are waited for before the file is deleted, so no save still in flight writes
    // the list file after its removal. SaveGridToFile then runs on the cleared model.
    waitForListSaves();
    if (!path.isEmpty()) QFile::remove(path);
    model_.clearItems();
    SaveGridToFile();
    GetFileInfoToGridInfo();
    DisplayGridInfoStatusBar();
    updateEmptyMessage();
}

void MainWindow::moveItem(int command) {
    if (!listHasItems()) return;
    const int column = qMax(0, grid_->selectedColumn());
    // The int command is cast to MoveCommand. MoveSelectedItem returns the row the item ends up
    // on, and that row is reselected in the same column.
    const int row = MoveSelectedItem(model_, static_cast<MoveCommand>(command), grid_->selectedRow());
    grid_->selectRow(row, column);
    // Saved even when nothing moved.
    SaveGridToFile();
}

void MainWindow::markUnmarkAll() {
    MarkUnmarkAll(model_);
    SaveGridToFile();
}

// A right click shows the item list menu only when the list has items. A left click on the Inc
// column toggles that row's mark and saves, except on a read-only list.
void MainWindow::gridMouseReleased(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::RightButton) {
        if (!listHasItems()) return;
        // A script item can be opened again in the effects window from here.
        if (QAction* effects = action(QStringLiteral("RCEdit Effects"))) {
            // This test looks at the Source cell, while the Edit menu's test in prepareItemMenu
            // looks at the File cell.
            const QString source = model_.cell(qMax(0, grid_->selectedRow()), ItemColumn::Source);
            effects->setVisible(source.endsWith(QLatin1String(".avs"), Qt::CaseInsensitive));
        }
        menus_.value(QStringLiteral("ItemList"))->popup(globalPos);
        return;
    }
    if (button == Qt::LeftButton && grid_->selectedColumn() == ColumnIndex(ItemColumn::Inc) &&
        grid_->selectedRow() >= 0 && !listReadOnly()) {
        ToggleMark(model_, grid_->selectedRow());
        SaveGridToFile();
    }
}

void MainWindow::gridDoubleClicked(int, int column) {
    // Double-clicking the Range column opens page 1 of the properties dialog; any other column
    // opens page 0.
    openItemProperties(column == ColumnIndex(ItemColumn::Range) ? 1 : 0);
}

void MainWindow::openItemProperties(int page) {
    if (!listHasItems()) return;
    // With no selection the first row is used.
    const int row = qMax(0, grid_->selectedRow());
    ItemPropertiesDialog::Hooks hooks;
    hooks.save = [this] { SaveGridToFile(); };
    hooks.selectRow = [this](int r) { grid_->selectRow(r, qMax(0, grid_->selectedColumn())); };
    hooks.playExternal = [this](const QString& source, const QString& name) { preview_->playExternal(source, name); };
    auto* dialog = new ItemPropertiesDialog(model_, row, static_cast<ItemPropertiesDialog::Page>(page), dialogs_,
                                            std::move(hooks), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the dialog window-modal and returns immediately. WA_DeleteOnClose frees the
    // dialog once it is closed.
    dialog->open();
}

void MainWindow::playSelectedExternally() {
    if (!listHasItems()) return;
    const int row = qMax(0, grid_->selectedRow());
    // The Source cell is what gets played, and the File cell is passed along as its name.
    preview_->playExternal(model_.cell(row, ItemColumn::Source), model_.cell(row, ItemColumn::File));
}

}  // namespace quorvex
