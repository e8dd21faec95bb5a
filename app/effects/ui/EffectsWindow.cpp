// The effects window's commands; EffectsWindowLayout.cpp builds its controls.

#include "app/effects/ui/EffectsWindow.h"

#include "app/common/HelpPages.h"

#include "app/common/AppOptions.h"
#include "app/common/TextFiles.h"
#include "app/effects/AvsScriptText.h"
#include "app/effects/EffectReaders.h"
#include "app/effects/EffectsHost.h"
#include "app/effects/ui/EffectFiltersDialog.h"
#include "app/effects/ui/EffectIconPictures.h"
#include "app/lists/AddFilesRun.h"
#include "app/lists/ItemCommands.h"
#include "app/lists/ui/AddingWindow.h"
#include "app/lists/ui/ItemGridView.h"
#include "app/scenarios/OutputNames.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/screen/ScreenPlacement.h"
#include "platform/system/SystemActions.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace quorvex {

namespace {

// This is the idle status text. eventFilter compares against it, so a status showing anything else
// is clickable and opens the requirements page.
constexpr char kReady[] = "Ready.";
// Run writes its scratch script under this name into the application folder, overwriting it each
// time.
constexpr char kScriptName[] = "effects.avs";
// Effects grid columns: the icon number, the effect text, and a hidden one.
constexpr int kIconColumn = 0;
// Column 2 has no constant: putEffect gives it an empty item on insert, and buildControls hides
// it.
constexpr int kEffectColumn = 1;

}  // namespace

// The script is read before the window is placed and shown, so it appears filled; its videos still
// arrive later through the adding run. The window deletes itself on close, after which the
// returned pointer no longer points at a live window.
EffectsWindow* OpenEffectsWindow(IEffectsHost& host, QWidget* owner, const QString& script) {
    auto* window = new EffectsWindow(host, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!script.isEmpty()) window->GetAVSFile(script);
    PlaceFullyOnScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// What this window asks and tells (file choosers, colours, questions), shown over it.
IUserDialogs& EffectsWindow::dialogs() { return host_.dialogs().forWindow(this); }

// buildControls must come first, because the timer lambdas and checkRenderer use the menu, button,
// strip and status. The 10 ms single shot moves the effects menu popup out of videosArrived into
// the event loop. checkRenderer runs once at once; the one-second timer starts only while the
// strip still shows.
EffectsWindow::EffectsWindow(IEffectsHost& host, QWidget* owner) : QWidget(owner, Qt::Window), host_(host) {
    buildControls();
    tmrDisplayEffectsMenu_.setSingleShot(true);
    tmrDisplayEffectsMenu_.setInterval(10);
    connect(&tmrDisplayEffectsMenu_, &QTimer::timeout, this,
            [this] { effectsMenu_->popup(effectsButton_->mapToGlobal(QPoint(0, effectsButton_->height()))); });
    tmrMsg_.setInterval(1000);
    connect(&tmrMsg_, &QTimer::timeout, this, &EffectsWindow::checkRenderer);
    checkRenderer();
    if (!strip_->isHidden()) tmrMsg_.start();
    updateHints();
}

EffectsWindow::~EffectsWindow() {
    // A run still examining a file finishes it before the list goes away.
    if (addRun_) addRun_->cancel();
}

// Script text and reading back.

QString EffectsWindow::CreateAVS() const {
    QStringList paths;
    // Rows are read in list order, so the script joins the videos in the order shown.
    for (int row = 0; row < videos_.itemCount(); ++row) paths << videos_.cell(row, ItemColumn::Source);
    return quorvex::CreateAVS(paths, effectTexts(), g_bAudioDubEx);
}

// Both lists are emptied first. The effects grid refills at once, but the videos go through
// addVideoPaths asynchronously, so videos_ may still be short when this returns. Each effect's
// icon is looked up from its text.
QString EffectsWindow::GetAVSFile(const QString& sFile) {
    AvsScriptContents contents;
    const QString text = ReadAvsScriptFile(sFile, contents);
    videos_.clearItems();
    addVideoPaths(contents.videoPaths);
    cGrid2_->setRowCount(0);
    // Passing false always appends, never replacing the current row.
    for (const QString& effect : contents.effects) putEffect(effect, GetIconEffectIdByName(effect), false);
    updateHints();
    return text;
}

QStringList EffectsWindow::effectTexts() const {
    QStringList texts;
    // Every row needs an item in kEffectColumn; putEffect sets one on each row it creates.
    for (int row = 0; row < cGrid2_->rowCount(); ++row) texts << cGrid2_->item(row, kEffectColumn)->text();
    return texts;
}

EffectFiltersDialog* EffectsWindow::filtersDialog() const { return filters_; }

int EffectsWindow::effectIcon(int row) const {
    const QTableWidgetItem* item = cGrid2_->item(row, kIconColumn);
    // A row without an icon item gives 0, which is not in the badge table and so shows the general
    // icon.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Video list.

void EffectsWindow::addVideoFiles() {
    // While the warning strip shows, the video commands open the requirements page instead.
    if (!strip_->isHidden()) return openRequirements();
    OpenFileRequest request;
    request.title = QStringLiteral("Add video files");
    request.filter = SupportedFilesDialogFilter();
    request.multiSelect = true;
    const OpenFileResult chosen = dialogs().openFiles(request);
    if (chosen.cancelled) return;
    // The user chose files to work on: the effects come next.
    offerEffects_ = true;
    // offerEffects_ is set before the run starts, so that videosArrived, run by the finish signal,
    // offers the effects menu once.
    addVideoPaths(ExistingNonEmptyFiles(chosen.fileNames));
}

void EffectsWindow::addVideoPaths(const QStringList& paths) {
    // A request made while a run is still going is dropped, paths and all.
    if (addRun_ && addRun_->isRunning()) return;
    const AppOptions& options = CurrentOptions();
    // Assigning a new run destroys the previous, finished one.
    addRun_ =
        std::make_unique<AddFilesRun>(videos_, dialogs(), host_.examiner(),
                                      DefaultTags{options.TagTitle, options.TagAuthor, options.TagComment}, [] {});
    connect(addRun_.get(), &AddFilesRun::finished, this, &EffectsWindow::videosArrived);
    // An empty path list still starts the run, but without a progress window.
    if (!paths.isEmpty()) {
        auto* progress = new AddingWindow(*addRun_, this);
        progress->setAttribute(Qt::WA_DeleteOnClose);
        connect(addRun_.get(), &AddFilesRun::finished, progress, &QWidget::close);
        progress->show();
    }
    addRun_->start(paths);
}

void EffectsWindow::videosArrived() {
    // The first row is selected only when nothing is selected, so a user's selection survives
    // later additions.
    if (videos_.itemCount() > 0 && cGrid1_->selectedRow() < 0) cGrid1_->selectRow(0, 1);
    updateHints();
    // offerEffects_ is cleared whatever happened, so a script read back or a run that added
    // nothing never pops the menu.
    if (offerEffects_ && videos_.itemCount() > 0) tmrDisplayEffectsMenu_.start();
    offerEffects_ = false;
    emit videosAdded();
}

void EffectsWindow::removeVideos() {
    if (!strip_->isHidden()) return openRequirements();
    // RemoveRows gives the row to select afterwards, or a negative value when none is left. The
    // selected column is kept, or 0 when there was none.
    const int keep = RemoveRows(videos_, cGrid1_->selectedRows());
    if (keep >= 0) cGrid1_->selectRow(keep, qMax(0, cGrid1_->selectedColumn()));
    updateHints();
}

void EffectsWindow::moveVideo(int step) {
    if (!strip_->isHidden()) return openRequirements();
    const int row = cGrid1_->selectedRow();
    if (row < 0) return;
    // Only the sign of step counts: any negative value moves up one row, anything else moves down
    // one.
    const int moved = MoveSelectedItem(videos_, step < 0 ? MoveCommand::Up : MoveCommand::Down, row);
    cGrid1_->selectRow(moved, qMax(0, cGrid1_->selectedColumn()));
}

void EffectsWindow::openHelp() {
    if (!strip_->isHidden()) return openRequirements();
    ShowHelpPage(host_.system(), host_.applicationFolder() + QStringLiteral("/help/About Video Effects.html"));
}

void EffectsWindow::openRequirements() {
    ShowHelpPage(host_.system(), host_.applicationFolder() + QStringLiteral("/help/Video Effects REQ.html"));
}

// Effects list.

void EffectsWindow::openEffect(EffectPage page) {
    // Only one dialog exists at a time. An open one is closed first and deletes itself, and
    // filters_, a QPointer, then goes null.
    if (filters_) filters_->close();
    filters_ = new EffectFiltersDialog(dialogs(), this);
    filters_->setAttribute(Qt::WA_DeleteOnClose);
    // With g_bEdit false, effectAccepted appends a new row.
    filters_->g_bEdit = false;
    filters_->showPage(page);
    connect(filters_, &QDialog::accepted, this, &EffectsWindow::effectAccepted);
    filters_->open();
}

void EffectsWindow::editEffect() {
    const int row = cGrid2_->currentRow();
    // There is nothing to edit without rows or a current row.
    if (cGrid2_->rowCount() == 0 || row < 0) return;
    if (filters_) filters_->close();
    filters_ = new EffectFiltersDialog(dialogs(), this);
    filters_->setAttribute(Qt::WA_DeleteOnClose);
    filters_->g_bEdit = true;
    // The row's script text is loaded into the dialog; because g_bEdit is true, effectAccepted
    // later replaces that same row.
    filters_->SetFunction(cGrid2_->item(row, kEffectColumn)->text(), g_bAudioDubEx);
    connect(filters_, &QDialog::accepted, this, &EffectsWindow::effectAccepted);
    filters_->open();
}

void EffectsWindow::effectAccepted() {
    // The AudioDubEx box only counts when the dialog ended on the AudioDub page.
    if (filters_->page() == EffectPage::AudioDub) g_bAudioDubEx = filters_->audioDubExBox()->isChecked();
    putEffect(filters_->effectText(), filters_->effectIcon(), filters_->g_bEdit);
    updateHints();
}

void EffectsWindow::putEffect(const QString& text, int icon, bool replaceSelected) {
    int row = cGrid2_->currentRow();
    // A row is appended when not replacing or when nothing is current. The hidden column gets an
    // empty item so the new row has an item in every column.
    if (!replaceSelected || row < 0) {
        row = cGrid2_->rowCount();
        cGrid2_->insertRow(row);
        cGrid2_->setItem(row, 2, new QTableWidgetItem);
    }
    auto* iconItem = new QTableWidgetItem(EffectIconPicture(icon), QString());
    // The icon number is kept under UserRole, where effectIcon reads it back.
    iconItem->setData(Qt::UserRole, icon);
    cGrid2_->setItem(row, kIconColumn, iconItem);
    cGrid2_->setItem(row, kEffectColumn, new QTableWidgetItem(text));
    cGrid2_->setCurrentCell(row, kEffectColumn);
}

void EffectsWindow::removeEffects() {
    QList<int> rows;
    for (const QModelIndex& index : cGrid2_->selectionModel()->selectedRows()) rows << index.row();
    // Rows are removed from the highest down so lower indices stay valid. For rows 1 and 3,
    // removing 1 first would shift 3 to 2 and delete the wrong row.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows) cGrid2_->removeRow(row);
    updateHints();
}

// Writing the script.

bool EffectsWindow::writeScript(const QString& path) {
    // On success the status goes back to kReady, which also makes it no longer clickable.
    if (WriteAvsScriptFile(CreateAVS(), path)) {
        status_->setText(QString::fromLatin1(kReady));
        return true;
    }
    // Nothing was written; the status line says so rather than pretending it worked.
    status_->setText(QStringLiteral("The script could not be written to ") + path);
    return false;
}

void EffectsWindow::runScript() {
    const QString path = host_.applicationFolder() + QLatin1Char('/') + QLatin1String(kScriptName);
    // The player is started only if the script was written.
    if (writeScript(path)) host_.playExternal(path);
}

QString EffectsWindow::askScriptPath() {
    SaveFileRequest request;
    request.title = QStringLiteral("Save as AVS file");
    request.filter = QStringLiteral("AviSynth File (*.avs)|*.avs");
    QString path = dialogs().saveFile(request);
    if (path.isEmpty()) return {};
    // A name typed without an extension gets .avs, so clip becomes clip.avs while clip.txt stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".avs");
    // The overwrite question comes after the extension is added, so it asks about the file that
    // will really be written.
    if (FileExists(path) &&
        dialogs().message(QStringLiteral("The file ") + path + QStringLiteral(" is already exists, overwrite it?"),
                          MessageButtons::YesNo, MessageIcon::Question) != DialogAnswer::Yes)
        return {};
    return path;
}

void EffectsWindow::saveAsAvs() {
    const QString path = askScriptPath();
    if (!path.isEmpty()) writeScript(path);
}

void EffectsWindow::addToList() {
    // Without the renderer the user is warned. OK opens the requirements page and stops; Cancel
    // carries on and saves anyway.
    if (!strip_->isHidden()) {
        const QString question = QStringLiteral(
            "AviSynth is not installed on this machine. The AVS script file may not be converted by the "
            "program. \r\n\r\nClick OK for more details...");
        if (dialogs().message(question, MessageButtons::OkCancel) == DialogAnswer::Ok) return openRequirements();
    }
    // An empty video list stops here, before any path is asked for.
    if (videos_.itemCount() == 0) {
        dialogs().message(QStringLiteral("Files list is empty."));
        return;
    }
    const QString path = askScriptPath();
    if (path.isEmpty() || !writeScript(path)) return;
    // The window closes only after the script was written and handed to the main list.
    host_.addToMainList({path});
    close();
}

// The renderer check and the hints.

void EffectsWindow::checkRenderer() {
    // Once the renderer is found, the strip hides and the timer stops; nothing here restarts it.
    if (host_.scriptRendererAvailable()) {
        strip_->hide();
        status_->setText(QString::fromLatin1(kReady));
        tmrMsg_.stop();
        return;
    }
    strip_->show();
    status_->setText(QStringLiteral("* AviSynth is not installed on this machine. Click here for more details... *"));
}

void EffectsWindow::updateHints() {
    // Each hint shows only over its own empty list.
    videoHint_->setVisible(videos_.itemCount() == 0);
    effectsHint_->setVisible(cGrid2_->rowCount() == 0);
}

bool EffectsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // Clicks on the strip or its direct children count. The layout code installs this filter
        // on the strip, its image and text labels, and the status label.
        const bool onStrip = watched == strip_ || (watched->parent() == strip_);
        const bool onStatus = watched == status_ && status_->text() != QLatin1String(kReady);
        if (onStrip || onStatus) {
            openRequirements();
            // Returning true consumes the release so it goes no further.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorvex
