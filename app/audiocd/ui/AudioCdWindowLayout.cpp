// The audio CD window's controls and their places; AudioCdWindow.cpp binds them.

#include "app/audiocd/ui/AudioCdWindow.h"

#include "app/common/ui/AppIcons.h"
#include "app/common/ui/HelpBinding.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/tools/ui/LinkLabel.h"
#include "app/tools/ui/ToolWindowParts.h"

#include "app/tools/ToolHost.h"
#include "platform/system/SystemActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quorvex {

// Builds the whole widget tree. The tab order, Properties at 0 and Log at 1, is what bindRun
// relies on, and the naming table at the end needs every pointer it lists, so it runs after both
// page builders.
void AudioCdWindow::buildControls() {
    setWindowIcon(AppIcon(IconId::AudioBurner));
    ApplyBackColour(this);

    // The header title repeats kToolTitle, which is private to AudioCdWindow.cpp.
    QVBoxLayout* header = MakeToolHeader(QStringLiteral("Video To Audio CD Burner"),
                                         QStringLiteral("Burn an Audio CD from Video Files"), this);

    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildPropertiesPage(), QStringLiteral("Properties"));
    txtLog_ = MakeRunLog(this);
    tabs_->addTab(txtLog_, QStringLiteral("Log"));

    prgSize_ = new QProgressBar(this);
    // The 0–83 range matches the one showListSize sets and caps at, so the bar is sized correctly
    // before the first count.
    prgSize_->setRange(0, 83);
    prgSize_->setTextVisible(false);
    prgSize_->setFixedHeight(12);
    lblDataSize_ = new QLabel(this);

    const RunButtonRow buttons = MakeRunButtons(this);
    cmdStart_ = buttons.start;
    cmdAbort_ = buttons.abort;
    cmdExit_ = buttons.exit;
    // Help opens the tool's HTML page under the application's help pages through the host's system
    // actions.
    BindHelp(this, buttons.help, [this] {
        host_.system().shellOpen(HelpPagePath(host_.applicationFolder(), QStringLiteral("Audio CD Burner.html")));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(header);
    // Only the tabs stretch, so the size line, the progress panel and the buttons keep their
    // heights when the window grows.
    layout->addWidget(tabs_, 1);
    layout->addWidget(lblDataSize_);
    layout->addWidget(prgSize_);
    layout->addWidget(buildProgressPanel());
    layout->addLayout(buttons.layout);
    resize(560, 600);

    // The controls carry their classic names, for tests and the window pictures.
    const std::pair<QWidget*, const char*> names[] = {
        {cboDrv_, "cboDrv"},
        {cboSpeed_, "cboSpeed"},
        {lblDiskSize_, "lblDiskSize"},
        {lblDiskCapacity_, "lblDiskCapacity"},
        {lblState_, "lblState"},
        {cmdOpenCD_, "cmdOpenCD"},
        {cmdClose_, "cmdClose"},
        {lblBrowse_, "lblBrowse"},
        {prgSize_, "prgSize"},
        {lblDataSize_, "lblDataSize"},
        {currentBar_, "XP_ProgressBarCurrent"},
        {runBar_, "XP_ProgressBar1"},
        {lblProgressCurrent_, "lblProgressCurrent"},
        {lblProgressTotal_, "lblProgressTotal"},
        {lblTimeLeft_, "lblTimeLeft"},
        {lblError_, "lblError"},
        {txtLog_, "txtLog"},
        {chkPlaySound_, "chkPlaySound"},
        {chkTurnOffComputer_, "chkTurnOffComputer"},
        {chkOpenDestinationFolder_, "chkOpenDestinationFolder"},
        {cmdStart_, "cmdStart"},
        {cmdAbort_, "cmdAbort"},
        {cmdExit_, "cmdExit"},
    };
    // Every listed pointer must be non-null by now; the widgets not listed (lblImageFile, the
    // loudness, simulate and verify boxes, spnPause) are named where they are made.
    for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
}

// Creates the drive panel, the sound and burn options, and the end-event boxes. It assigns the
// drive, speed, door, label and check box members that AudioCdWindow.cpp later reads.
QWidget* AudioCdWindow::buildPropertiesPage() {
    auto* page = new QWidget(this);

    cboDrv_ = new QComboBox(page);
    cboDrv_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cboSpeed_ = new QComboBox(page);
    cboSpeed_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmdOpenCD_ = new QPushButton(QStringLiteral("Open CD"), page);
    cmdClose_ = new QPushButton(QStringLiteral("Close CD"), page);
    lblBrowse_ = MakeLinkLabel(QStringLiteral("Browse with explorer"), page);
    lblDiskSize_ = new QLabel(page);
    lblDiskCapacity_ = new QLabel(page);
    lblState_ = new QLabel(page);
    lblImageFile_ = new QLabel(page);
    lblImageFile_->setObjectName(QStringLiteral("lblImageFile"));
    lblImageFile_->setWordWrap(true);  // an image's path runs long
    lblImageFile_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until driveChosen selects the image entry.
    lblImageFile_->hide();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("CDs:"), page), 0, 0);
    grid->addWidget(cboDrv_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Speeds:"), page), 1, 0);
    grid->addWidget(cboSpeed_, 1, 1, 1, 2);
    auto* doors = new QHBoxLayout;
    doors->addWidget(cmdOpenCD_);
    doors->addWidget(cmdClose_);
    doors->addStretch(1);
    doors->addWidget(lblBrowse_);
    grid->addLayout(doors, 2, 1, 1, 2);
    // Row 3 is left empty as a 6-pixel gap between the door buttons and the disc facts.
    grid->setRowMinimumHeight(3, 6);
    grid->addWidget(new QLabel(QStringLiteral("Disk size:"), page), 4, 0);
    grid->addWidget(lblDiskSize_, 4, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Capacity:"), page), 5, 0);
    grid->addWidget(lblDiskCapacity_, 5, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("State:"), page), 6, 0);
    grid->addWidget(lblState_, 6, 1, 1, 2);
    // Starts at column 0 and spans all three columns, so a long path can wrap across the full
    // width.
    grid->addWidget(lblImageFile_, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    const EndEventBoxes events = MakeEndEventBoxes(page, QStringLiteral("Open the CD door"));
    chkPlaySound_ = events.playSound;
    chkOpenDestinationFolder_ = events.openFolder;
    chkTurnOffComputer_ = events.turnOff;
    // The box is hidden, but the constructor still sets it from EndOpenFolder, and runEnded passes
    // its state on as openFolder.
    chkOpenDestinationFolder_->setVisible(false);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addLayout(grid);
    chkSameLoudness_ = new QCheckBox(QStringLiteral("Same loudness for every track"), page);
    chkSameLoudness_->setObjectName(QStringLiteral("chkSameLoudness"));
    chkSameLoudness_->setToolTip(
        QStringLiteral("Measure every track and give each its own gain, so that the disc "
                       "plays at one level without clipping"));
    spnPause_ = new QSpinBox(page);
    spnPause_->setObjectName(QStringLiteral("spnPause"));
    // 0 to 2 seconds, starting at 2; start() passes the value to the run as the pause length.
    spnPause_->setRange(0, 2);
    spnPause_->setValue(2);
    spnPause_->setSuffix(QStringLiteral(" s"));
    spnPause_->setToolTip(
        QStringLiteral("Silence before each track after the first; 0 lets a live album or a mix run on without a "
                       "gap. The disc is written at once when the drive can (else with two seconds), with the "
                       "list's name and the items' titles and authors as CD-TEXT."));
    auto* pauseLabel = new QLabel(QStringLiteral("Pause between tracks:"), page);
    pauseLabel->setBuddy(spnPause_);
    // How the disc sounds on one row, how it is burned on the next: the window stays short
    // enough for a small screen.
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(chkSameLoudness_);
    soundRow->addSpacing(24);
    soundRow->addWidget(pauseLabel);
    soundRow->addWidget(spnPause_);
    soundRow->addStretch(1);
    layout->addLayout(soundRow);
    // Simulate and Verify are saved and restored by the constructor through LoadAudioCdChecks and
    // SaveAudioCdChecks, unlike the sound options.
    chkSimulate_ = new QCheckBox(QStringLiteral("Simulate"), page);
    chkSimulate_->setObjectName(QStringLiteral("chkSimulate"));
    chkSimulate_->setToolTip(
        QStringLiteral("A test write: the drive goes through the whole burn with its laser off, "
                       "and the disc stays blank"));
    chkVerify_ = new QCheckBox(QStringLiteral("Verify after burning"), page);
    chkVerify_->setObjectName(QStringLiteral("chkVerify"));
    chkVerify_->setToolTip(QStringLiteral("Read every track back from the disc and compare it with what was burned"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkSimulate_);
    checks->addWidget(chkVerify_);
    checks->addStretch(1);
    layout->addLayout(checks);
    layout->addStretch(1);
    // The stretch above pushes the end-event box to the bottom of the page.
    layout->addWidget(events.box);
    return page;
}

QWidget* AudioCdWindow::buildProgressPanel() {
    // The panel starts with "Ready." as its text; the run session's signals replace it during a
    // run.
    const RunProgressPanel panel = MakeRunProgressPanel(this, QStringLiteral("Ready."), false);
    lblProgressCurrent_ = panel.current;
    currentBar_ = panel.currentBar;
    lblProgressTotal_ = panel.total;
    runBar_ = panel.runBar;
    lblTimeLeft_ = panel.timeLeft;
    lblError_ = panel.error;
    // The members are filled from the panel before it is returned, so buildControls can name them
    // right after.
    return panel.box;
}

}  // namespace quorvex
