/*
 * A modeless window that converts the marked list items and burns them as an audio CD: its
 * constructor makes the burner, the drive list (AudioCdDrives) and, when none is given, its own
 * converter control, then hands all of them to an AudioCdRun that does the work. The window only
 * carries signals across: list model changes refresh the size bar, drive combo changes refresh the
 * disc labels, and the run session's signals drive the labels, bars and buttons. The image writer
 * must be attached before the burner's Init, and the run must be destroyed before the objects it
 * references. Closing is refused while a run is busy; the first close that goes through shuts the
 * burner down.
 */
#include "app/audiocd/ui/AudioCdWindow.h"

#include "app/audiocd/AudioCdChecks.h"
#include "app/audiocd/AudioCdDrives.h"
#include "app/audiocd/AudioCdRun.h"
#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "app/common/DestinationDefaults.h"
#include "app/common/FolderActions.h"
#include "app/common/PathHistory.h"
#include "app/common/RunLog.h"
#include "app/lists/ItemCommands.h"
#include "app/lists/ItemListModel.h"
#include "app/tools/ConverterControlAdapter.h"
#include "app/tools/ToolHost.h"
#include "app/tools/ui/LinkLabel.h"
#include "app/tools/ui/ToolWindowParts.h"
#include "burner/control/cAudioBurner.h"
#include "platform/converter/ConverterControl.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/screen/ScreenPlacement.h"
#include "platform/system/SystemActions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>

namespace quorvex {

namespace {

// Used as the session's tool title, in the run-started log line and in the end-of-run data, so all
// three show the same name.
const QString kToolTitle = QStringLiteral("Video To Audio CD Burner");

// The destination folder as the other tools take it: the newest folder the user chose in the
// path history, else the Music folder (the disc is sound); always ending in "/".
QString DestinationFolder(const QString& applicationFolder) {
    return DefaultDestination(PathHistory(applicationFolder + QStringLiteral("/PathHistory")),
                              CurrentOptions().ListsFolder, applicationFolder, true);
}

// Real drives have letters from D in device order: /dev/sr0 is D.
QString DevicePathOf(const QString& letter) {
    const QChar l = letter.isEmpty() ? QChar() : letter.at(0).toUpper();
    // An empty string or a letter outside D–Z yields an empty path; lower case is accepted because
    // of toUpper. For example, "f" gives /dev/sr2.
    if (l < QLatin1Char('D') || l > QLatin1Char('Z')) return {};
    return QStringLiteral("/dev/sr") + QString::number(l.unicode() - 'D');
}

// Green, non-bold text marks a ready disc and red bold text a disc that is not ready (see
// driveChosen); only the WindowText colour and the bold flag are changed.
void SetLabelColour(QLabel* label, const QColor& colour, bool bold) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

}  // namespace

void OpenAudioCdWindow(IToolHost& host, QWidget* parent) {
    // An empty list opens nothing, and an open window is not raised either.
    if (host.items().itemCount() == 0) return;
    // Only a direct child of the parent is reused, so each parent has at most one such window;
    // with no parent a new window is always made.
    AudioCdWindow* window = parent ? parent->findChild<AudioCdWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (window == nullptr) {
        window = new AudioCdWindow(host, parent);
        // Closing deletes the window, so the next call builds a new one and re-reads drives and
        // options.
        window->setAttribute(Qt::WA_DeleteOnClose);
        PlaceFullyOnScreen(window);
    }
    // A reused window may show a stale size if the marks changed while it was hidden, so the size
    // is recounted before showing.
    window->showMarkedListSize();
    window->show();
    window->raise();
    window->activateWindow();
}

AudioCdWindow::AudioCdWindow(IToolHost& host, QWidget* parent, IConversionControl* control)
    : QWidget(parent, Qt::Window), host_(host), destination_(DestinationFolder(host.applicationFolder())) {
    setObjectName(QStringLiteral("g_frmVideoCDBurner"));
    burner_ = std::make_unique<tavrin::cAudioBurner>();
    drives_ = std::make_unique<AudioCdDrives>(*burner_, AudioCdDrives::imagePathIn(destination_));
    if (control == nullptr) {
        ownControl_ = std::make_unique<ConverterControl>();
        ownAdapter_ = std::make_unique<ConverterControlAdapter>(*ownControl_);
        control = ownAdapter_.get();
    }
    // The image writer is there before the burner looks for drives: without a CD writer it is
    // the one route the burner has.
    drives_->attachImageWriter();
    // Init comes after attachImageWriter, as the existing comment requires, and before the run is
    // built on the burner.
    burner_->Init();
    run_ = std::make_unique<AudioCdRun>(host_, *control, *burner_, *drives_, destination_ + QStringLiteral("tmpcd/"));
    // The run loop may make further controls of the same kind only when the window owns its
    // control; with an injected control the loop is left unchanged.
    if (ownAdapter_) run_->loop().setControlMaker(MakeConverterControl);
    // The window is modeless: the size line follows the list as the user changes it.
    ItemListModel& items = host_.items();
    // Inserted and removed rows and model resets all change which items are marked, so each of
    // them triggers a full recount.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&items, signal, this, &AudioCdWindow::showMarkedListSize);
    connect(&items, &QAbstractItemModel::modelReset, this, &AudioCdWindow::showMarkedListSize);
    connect(&items, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        // Progress cells change many times a second during a run and never the size.
        for (const ItemColumn column : {ItemColumn::Inc, ItemColumn::Time, ItemColumn::RangeAll,
                                        ItemColumn::RangeStartTime, ItemColumn::RangeLengthTime}) {
            // A change counts if its column range [from, to] covers any of the five columns;
            // changes to other columns never recount.
            if (from.column() <= ColumnIndex(column) && to.column() >= ColumnIndex(column)) {
                showMarkedListSize();
                return;
            }
        }
    });
    // The run's questions come up over this window, not over the main window.
    run_->session().setDialogs(host_.dialogs().forWindow(this));
    // The widgets must exist before bindRun connects to them and before the check boxes below are
    // set.
    buildControls();
    bindRun();

    const AppOptions& options = CurrentOptions();
    chkPlaySound_->setChecked(options.EndPlaySound);
    chkTurnOffComputer_->setChecked(options.EndTurnOff);
    chkOpenDestinationFolder_->setChecked(options.EndOpenFolder);
    // The boxes are set before their toggled signals are connected, so loading the saved values
    // does not save them again.
    const AudioCdChecks checks = LoadAudioCdChecks();
    chkSimulate_->setChecked(checks.simulate);
    chkVerify_->setChecked(checks.verify);
    // Kept as the user leaves them, for the next time the window opens.
    for (QCheckBox* box : {chkSimulate_, chkVerify_})
        connect(box, &QCheckBox::toggled, this, [this] {
            SaveAudioCdChecks({chkSimulate_->isChecked(), chkVerify_->isChecked()});
        });
    tabs_->setCurrentIndex(0);
    run_->session().appendLog(QStringLiteral("Loading properties..."));
    // Fills both combos and the disc labels before the first size or state is shown.
    refreshDrives();
    run_->announce();
    setWindowTitle(run_->session().caption());
    // Asked when a burn starts, so the target is whatever the combos show at that moment. The
    // combo's bool data marks the image entry, which is named by imageEntryText rather than by its
    // displayed text.
    run_->setTargetSource([this] {
        BurnTarget target;
        target.drive = cboDrv_->currentData().value<bool>() ? DriveChoice{AudioCdDrives::imageEntryText(), true}
                                                            : DriveChoice{cboDrv_->currentText(), false};
        target.speed = cboSpeed_->currentData().toInt();
        return target;
    });
}

AudioCdWindow::~AudioCdWindow() {
    // The run goes before the burner and the control it listens to.
    run_.reset();
}

QString AudioCdWindow::temporaryFolder() const { return run_->workParent(); }
QString AudioCdWindow::imagePath() const { return drives_->imagePath(); }

void AudioCdWindow::showMarkedListSize() {
    // For example, two marked items of 240 s and 300 s give 540 seconds and a count of 2; unmarked
    // rows add nothing.
    qint64 seconds = 0;
    int count = 0;
    const ItemListModel& items = host_.items();
    for (int row = 0; row < items.itemCount(); ++row) {
        if (!items.isMarked(row)) continue;
        seconds += AudioCdItemSeconds(items.item(row));
        ++count;
    }
    showListSize(seconds, count);
}

void AudioCdWindow::showListSize(qint64 totalSeconds, int itemCount) {
    const AudioCdCapacity capacity = AudioCdCapacityOf(totalSeconds, itemCount);
    // The range is set again on every call, and the value is capped at 83, so a list longer than
    // the disc shows a full bar, coloured red.
    prgSize_->setRange(0, 83);
    prgSize_->setValue(qMin(capacity.barValue, 83));
    QPalette bar = prgSize_->palette();
    // When the list fits, the bar takes the window's own highlight colour, which undoes an earlier
    // red.
    bar.setColor(QPalette::Highlight, capacity.tooBig ? QColor(255, 0, 0) : palette().color(QPalette::Highlight));
    prgSize_->setPalette(bar);
    lblDataSize_->setText(capacity.line);
    QFont font = lblDataSize_->font();
    font.setBold(capacity.tooBig);
    lblDataSize_->setFont(font);
}

void AudioCdWindow::refreshDrives() {
    const QString before = cboDrv_->currentText();
    {
        // With signals blocked, clearing and refilling the combo does not call driveChosen for
        // each index in between; it is called once, below.
        const QSignalBlocker quiet(cboDrv_);
        cboDrv_->clear();
        for (const DriveChoice& choice : drives_->list()) cboDrv_->addItem(choice.text, choice.imageFile);
        const int again = cboDrv_->findText(before);
        // The previously chosen drive stays selected if it is still listed; otherwise the first
        // entry is chosen. With no entries the index is -1.
        cboDrv_->setCurrentIndex(again >= 0 ? again : 0);
    }
    driveChosen(cboDrv_->currentIndex());
}

QString AudioCdWindow::selectedLetter() const {
    // With no entry selected there is no letter; otherwise the drive list resolves the letter from
    // the text together with the image flag.
    if (cboDrv_->currentIndex() < 0) return {};
    const bool image = cboDrv_->currentData().value<bool>();
    return drives_->letterOf({cboDrv_->currentText(), image});
}

void AudioCdWindow::driveChosen(int index) {
    cboSpeed_->clear();
    // With no drive the speed combo stays empty and the disc labels keep their old texts.
    if (index < 0) return;
    const QString letter = selectedLetter();
    for (const SpeedChoice& speed : drives_->speeds(letter)) cboSpeed_->addItem(speed.text, speed.data);
    // The last speed entry is preselected.
    cboSpeed_->setCurrentIndex(cboSpeed_->count() - 1);
    const DiscFacts disc = drives_->disc(letter);
    lblDiskSize_->setText(disc.size);
    lblDiskCapacity_->setText(disc.capacity);
    const bool image = cboDrv_->currentData().value<bool>();
    lblState_->setText(disc.state);
    // Where the image goes is shown before the burn, not only after it.
    lblImageFile_->setText(image ? QStringLiteral("Image file: ") + imagePath() : QString());
    lblImageFile_->setVisible(image);
    // Green for a ready disc; red and bold otherwise.
    SetLabelColour(lblState_, disc.ready ? QColor(0, 0x80, 0) : QColor(255, 0, 0), !disc.ready);
    // The image file has no door; browsing shows its folder.
    cmdOpenCD_->setEnabled(!image);
    cmdClose_->setEnabled(!image);
    // Browsing stays enabled for both kinds of entry; browse() tells them apart.
    SetLinkEnabled(lblBrowse_, true);
}

void AudioCdWindow::openDoor() {
    burner_->OpenDrive(selectedLetter().toStdString());
    // The door move changes the disc, so the labels are read again.
    driveChosen(cboDrv_->currentIndex());
}

void AudioCdWindow::closeDoor() {
    burner_->CloseDrive(selectedLetter().toStdString());
    driveChosen(cboDrv_->currentIndex());
}

void AudioCdWindow::browse() {
    if (cboDrv_->currentData().value<bool>()) {
        // For the image entry this opens the folder that holds the image file.
        ShellOpen(host_.system(), QFileInfo(imagePath()).absolutePath());
        return;
    }
    const QString letter = selectedLetter();
    const QString mountPoint = host_.system().mountPointOf(DevicePathOf(letter));
    // An empty mount point, for example from an empty device path, shows a message instead of
    // opening anything.
    if (mountPoint.isEmpty()) {
        host_.dialogs().forWindow(this).message(
            QStringLiteral("The disc in drive ") + letter + QStringLiteral(" is not mounted."), MessageButtons::Ok,
            MessageIcon::Information);
        return;
    }
    ShellOpen(host_.system(), mountPoint);
}

void AudioCdWindow::bindRun() {
    RunSession& s = run_->session();
    connect(&s, &RunSession::logLine, this, &AudioCdWindow::appendLogLine);
    connect(&s, &RunSession::statusChanged, lblProgressCurrent_, &QLabel::setText);
    connect(&s, &RunSession::totalChanged, lblProgressTotal_, &QLabel::setText);
    connect(&s, &RunSession::timeLeftChanged, lblTimeLeft_, &QLabel::setText);
    // The run and the session both write the time-left label; whichever emits last wins.
    connect(run_.get(), &AudioCdRun::timeLeftChanged, lblTimeLeft_, &QLabel::setText);
    connect(&s, &RunSession::barsChanged, this, &AudioCdWindow::showBars);
    connect(&s, &RunSession::captionChanged, this, &QWidget::setWindowTitle);
    connect(&s, &RunSession::errorLinkVisible, lblError_, &QWidget::setVisible);
    connect(&s, &RunSession::buttonsChanged, this, &AudioCdWindow::showButtons);
    connect(&s, &RunSession::restoreWindow, this, [this] {
        if (isMinimized()) showNormal();
    });
    // While a burn is running, the drive and speed choice cannot be changed under it.
    connect(run_.get(), &AudioCdRun::burnRunning, this, [this](bool running) { setDriveControlsEnabled(!running); });
    connect(run_.get(), &AudioCdRun::runFinished, this, &AudioCdWindow::runEnded);

    run_->session().setToolTitle(kToolTitle);
    connect(cmdStart_, &QPushButton::clicked, this, [this] {
        // The options are copied into the run on every click, so changes between runs take effect;
        // the run is logged as started only when start() returns true.
        run_->setSameLoudness(chkSameLoudness_->isChecked());
        run_->setSimulate(chkSimulate_->isChecked());
        run_->setVerify(chkVerify_->isChecked());
        run_->setPauseSeconds(spnPause_->value());
        if (run_->start()) LogRunStarted(kToolTitle, run_->session().items().count(), destination_);
    });
    connect(cmdAbort_, &QPushButton::clicked, this, [this] { run_->abort(); });
    connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdOpenCD_, &QPushButton::clicked, this, &AudioCdWindow::openDoor);
    connect(cmdClose_, &QPushButton::clicked, this, &AudioCdWindow::closeDoor);
    connect(lblBrowse_, &QLabel::linkActivated, this, &AudioCdWindow::browse);
    connect(cboDrv_, &QComboBox::currentIndexChanged, this, &AudioCdWindow::driveChosen);
    connect(lblError_, &QLabel::linkActivated, this,
            [this] { ShellOpen(host_.system(), run_->session().lastErrorPath()); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 1 is the Log tab, added second in buildControls; showing it scrolls to the newest
        // line.
        if (index == 1) txtLog_->moveCursor(QTextCursor::End);
    });
}

void AudioCdWindow::runEnded(const AudioCdRunEnd& end) {
    // The drive panel shows the disc as the burn left it.
    if (!end.letter.isEmpty()) driveChosen(cboDrv_->currentIndex());
    ToolRunEnd done;
    done.playSound = chkPlaySound_->isChecked();
    done.openFolder = chkOpenDestinationFolder_->isChecked();
    done.turnOff = chkTurnOffComputer_->isChecked();
    done.destination = destination_;
    done.runFailed = run_->session().failed();
    done.aborted = end.aborted;
    // End events (sound, folder, shutdown) are skipped unless the disc was burned.
    done.skipEndEvents = !end.burned;
    done.toolTitle = kToolTitle;
    done.outcome = end.outcome;
    done.windowActive = isActiveWindow();
    // The image file has no door, so only a real drive gets the open-door action. The lambda
    // copies the letter and keeps a raw burner pointer, so the burner must outlive that action.
    if (!end.imageFile) {
        const std::string letter = end.letter.toStdString();
        done.openCdDoor = [burner = burner_.get(), letter] { burner->OpenDrive(letter); };
    }
    host_.runEnded(done, this);
    emit runFinished(end.burned);
}

void AudioCdWindow::appendLogLine(const QString& line) { AppendRunLogLine(txtLog_, line); }

void AudioCdWindow::showBars(const RunBars& bars) { ShowRunBars(bars, currentBar_, runBar_); }

void AudioCdWindow::showButtons(const RunButtons& buttons) {
    // The fourth button slot is null; this window has no button for it.
    ShowRunButtons(buttons, {cmdStart_, cmdAbort_, cmdExit_, nullptr});
}

void AudioCdWindow::setDriveControlsEnabled(bool enabled) {
    cboDrv_->setEnabled(enabled);
    cboSpeed_->setEnabled(enabled);
    const bool image = cboDrv_->currentData().value<bool>();
    // Even when the controls are enabled, the door buttons stay off for the image entry, as in
    // driveChosen.
    cmdOpenCD_->setEnabled(enabled && !image);
    cmdClose_->setEnabled(enabled && !image);
    SetLinkEnabled(lblBrowse_, enabled);
}

void AudioCdWindow::closeEvent(QCloseEvent* event) {
    // A disabled Exit button or a busy run refuses the close, whether it comes from the button or
    // the title bar.
    if (!cmdExit_->isEnabled() || run_->busy()) {
        event->ignore();
        return;
    }
    // closed_ ensures DeInit runs only once, even when the window receives more than one accepted
    // close event.
    if (!closed_) {
        closed_ = true;
        burner_->DeInit();
    }
    QWidget::closeEvent(event);
}

}  // namespace quorvex
