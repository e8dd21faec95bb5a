// The Options dialog as the main window opens it, and showing the options it stored.

#include "app/shell/ui/mainwindow/MainWindow.h"

#include "app/common/AppOptions.h"
#include "app/lists/ui/ItemGridDelegate.h"
#include "app/lists/ui/ItemGridView.h"
#include "app/settings/OptionsPages.h"
#include "app/settings/ui/OptionsDialog.h"
#include "platform/dialogs/QtUserDialogs.h"

#include <QLabel>

namespace quorvex {

// Opens the dialog on the page chosen for the key ("General", "Events", "Destination" or "View",
// as registered in loadToolWindows). A dialog that stores nothing leaves the window as it was.
void MainWindow::openOptions(const QString& key) {
    bool listsFolderChanged = false;
    const bool stored = OpenOptionsDialog(int(PageForCommand(key)), dialogs_, system_, this, &listsFolderChanged);
    if (!stored) return;
    applyOptions();
    // The tree is rebuilt only when the dialog reports a changed lists folder, and only after the
    // other options are shown.
    if (listsFolderChanged) setTree();
}

void MainWindow::applyOptions() {
    const AppOptions& options = CurrentOptions();
    styleTitleBar(titleBar_);
    styleTitleBar(listTitle_);
    titleBar_->setVisible(options.DisplayTitle);
    grid_->setShowGrid(options.GridLines);
    grid_->setHotTracking(options.GridHotTrack);
    // A stored colour of 0 keeps the bar colour already set.
    if (options.AppColour != 0) grid_->gridDelegate()->setBarColour(ColourFromStored(options.AppColour));
    // Repaints at once so the new grid lines and colour show without waiting for another paint.
    grid_->viewport()->update();
    previewBox_->setVisible(options.DisplayPlayer);
    // Any PlayerMode other than 1 falls back to mode 0.
    preview_->setMode(options.PlayerMode == 1 ? 1 : 0);
}

}  // namespace quorvex
