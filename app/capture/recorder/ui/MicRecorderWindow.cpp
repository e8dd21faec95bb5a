/*
 * Builds the audio recorder window and binds its controls to a MicRecorder, which drives the wave
 * recorder control the window owns. OpenMicRecorderWindow reuses a visible recorder window under
 * the owner, or creates one that deletes itself when closed. Commands that depend on the device,
 * format or file first copy the lists and the file box into the recorder through takeChoices. The
 * recorder's signals then update the meter, slider, position labels and log. closed_ lets
 * closeEvent and the destructor share one call to recorder_.closing().
 */
#include "app/capture/recorder/ui/MicRecorderWindow.h"

#include "app/capture/CaptureHost.h"
#include "app/common/ui/AppIcons.h"
#include "app/common/ui/WindowHelpers.h"
#include "platform/capture/recorder/MeterLevel.h"
#include "platform/capture/recorder/WaveRecorderControl.h"
#include "platform/dialogs/UserDialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextCursor>
#include <QVBoxLayout>

namespace quorvex {

MicRecorderWindow* OpenMicRecorderWindow(ICaptureHost& host, QWidget* owner,
                                         std::unique_ptr<IWaveRecorderControl> control) {
    // Without an owner there is nothing to search, so every call without one creates a new window.
    if (owner) {
        // One recorder at a time: two would record over the same file.
        // A closed one may still wait for its deletion: only a shown one counts.
        for (auto* open : owner->findChildren<MicRecorderWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!open->isVisible()) continue;
            open->raise();
            open->activateWindow();
            // When an open window is reused, the control passed in is dropped unused when this
            // function returns.
            return open;
        }
    }
    if (!control) control = std::make_unique<WaveRecorderControl>();
    auto* window = new MicRecorderWindow(host, std::move(control), owner);
    // Exit, Add and the title bar's close button all end in deletion, so closeEvent runs before
    // the destructor; closed_ keeps closing() from running twice.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// recorder_ is bound to *control_ here, which works only because control_ is declared before
// recorder_ and so is built first; swapping the two members would pass the recorder a null
// control.
MicRecorderWindow::MicRecorderWindow(ICaptureHost& host, std::unique_ptr<IWaveRecorderControl> control, QWidget* owner)
    : QWidget(owner, Qt::Window), control_(std::move(control)), recorder_(*control_, host) {
    setObjectName(QStringLiteral("g_frmMicRecorder"));
    // Its questions come up over this window, not over the main window.
    recorder_.setDialogs(host.dialogs().forWindow(this));
    setWindowTitle(QStringLiteral("Audio Recorder"));
    setWindowIcon(AppIcon(IconId::Recorder));
    ApplyBackColour(this);
    // The connects below need prgLevel_, sldPosition_ and the two labels, which exist only after
    // buildControls.
    buildControls();
    connect(&recorder_, &MicRecorder::logged, this, &MicRecorderWindow::appendLog);
    // Meter values go straight to the bar, whose range buildControls sets to 0..kMeterMaximum, so
    // MicRecorder reports levels on that scale.
    connect(&recorder_, &MicRecorder::meterChanged, prgLevel_, &QProgressBar::setValue);
    connect(&recorder_, &MicRecorder::sliderChanged, sldPosition_, &QSlider::setValue);
    connect(&recorder_, &MicRecorder::positionChanged, lblPosition_, &QLabel::setText);
    connect(&recorder_, &MicRecorder::totalChanged, lblTotal_, &QLabel::setText);

    // Each list is filled first and then set to the recorder's current value, so the window opens
    // showing the recorder's defaults (16 bits, 44100, Stereo in the tests).
    cboBits_->addItems(MicRecorder::bitsChoices());
    cboBits_->setCurrentText(recorder_.bits);
    cboRate_->addItems(MicRecorder::rateChoices());
    cboRate_->setCurrentText(recorder_.rate);
    cboChannels_->addItems(MicRecorder::channelChoices());
    cboChannels_->setCurrentText(recorder_.channels);
    cboDevice_->addItems(recorder_.deviceEntries());
    // An empty device list stays at index -1; takeChoices later turns that into device 0.
    cboDevice_->setCurrentIndex(cboDevice_->count() > 0 ? 0 : -1);
    txtFile_->setText(recorder_.destination);
}

MicRecorderWindow::~MicRecorderWindow() {
    // Covers a window destroyed without a close event, for example with its owner; after a normal
    // close closed_ is already set and nothing more is done.
    if (!closed_) recorder_.closing();
}

// The object names let tests and findChild locate each button; an empty tip leaves the button
// without a tool tip.
QPushButton* MicRecorderWindow::button(const QString& name, const QString& text, const QString& tip) {
    auto* made = new QPushButton(text, this);
    made->setObjectName(name);
    if (!tip.isEmpty()) made->setToolTip(tip);
    return made;
}

// Lays out, top to bottom: heading, description, choice grid, recorder group, player group, log,
// and the Help/Add/Exit row; the log alone takes extra height.
void MicRecorderWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    QLabel* heading = MakeWindowHeading(QStringLiteral("Audio Recorder"), this);
    heading->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(heading);
    auto* about = new QLabel(QStringLiteral("Record audio from any audio device to a standard PCM wav files."), this);
    about->setObjectName(QStringLiteral("lblAbout"));
    layout->addWidget(about);

    // Column 0 of the grid holds the captions; the device list and the file row span columns 1 to
    // 5, and row 1 pairs three captions with their lists.
    auto* choices = new QGridLayout;
    cboDevice_ = new QComboBox(this);
    cboDevice_->setObjectName(QStringLiteral("cboDevice"));
    cboBits_ = new QComboBox(this);
    cboBits_->setObjectName(QStringLiteral("cboBits"));
    cboRate_ = new QComboBox(this);
    // The rate list is named "cboSamples", not after its member; tests look it up by that name.
    cboRate_->setObjectName(QStringLiteral("cboSamples"));
    cboChannels_ = new QComboBox(this);
    cboChannels_->setObjectName(QStringLiteral("cboChannels"));
    txtFile_ = new QLineEdit(this);
    txtFile_->setObjectName(QStringLiteral("txtFile"));
    QPushButton* browse = button(QStringLiteral("cmdBrowse"), QStringLiteral("..."), {});
    choices->addWidget(new QLabel(QStringLiteral("Device:"), this), 0, 0);
    choices->addWidget(cboDevice_, 0, 1, 1, 5);
    choices->addWidget(new QLabel(QStringLiteral("Bits:"), this), 1, 0);
    choices->addWidget(cboBits_, 1, 1);
    choices->addWidget(new QLabel(QStringLiteral("Samples/sec:"), this), 1, 2);
    choices->addWidget(cboRate_, 1, 3);
    choices->addWidget(new QLabel(QStringLiteral("Channels:"), this), 1, 4);
    choices->addWidget(cboChannels_, 1, 5);
    choices->addWidget(new QLabel(QStringLiteral("File:"), this), 2, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFile_, 1);
    fileRow->addWidget(browse);
    choices->addLayout(fileRow, 2, 1, 1, 5);
    layout->addLayout(choices);

    auto* recorderBox = new QGroupBox(QStringLiteral("Recorder"), this);
    auto* recorderRow = new QHBoxLayout(recorderBox);
    QPushButton* record =
        button(QStringLiteral("cmdRecord"), QStringLiteral("\u25CF Record"), QStringLiteral("Record"));
    QPushButton* stopRecord =
        button(QStringLiteral("cmdStopRecord"), QStringLiteral("\u25A0 Stop"), QStringLiteral("Stop"));
    QPushButton* pauseRecord =
        button(QStringLiteral("cmdPauseRecord"), QStringLiteral("Pause"), QStringLiteral("Pause Record"));
    QPushButton* unpauseRecord =
        button(QStringLiteral("cmdUnpauseRecord"), QStringLiteral("Unpause"), QStringLiteral("Unpause Record"));
    prgLevel_ = new QProgressBar(this);
    prgLevel_->setObjectName(QStringLiteral("prgLevel"));
    // The bar's top matches the meter scale (120 in the tests), and the text is hidden because the
    // value is a level, not a percentage.
    prgLevel_->setRange(0, kMeterMaximum);
    prgLevel_->setValue(0);
    prgLevel_->setTextVisible(false);
    for (QPushButton* b : {record, stopRecord, pauseRecord, unpauseRecord}) recorderRow->addWidget(b);
    recorderRow->addWidget(prgLevel_, 1);
    layout->addWidget(recorderBox);

    auto* playerBox = new QGroupBox(QStringLiteral("Player"), this);
    auto* playerRow = new QHBoxLayout(playerBox);
    QPushButton* play = button(QStringLiteral("cmdPlay"), QStringLiteral("\u25B6 Play"), QStringLiteral("Play"));
    QPushButton* stopPlay =
        button(QStringLiteral("cmdStopPlay"), QStringLiteral("\u25A0 Stop"), QStringLiteral("Stop"));
    QPushButton* pausePlay =
        button(QStringLiteral("cmdPausePlay"), QStringLiteral("Pause"), QStringLiteral("Pause Play"));
    QPushButton* unpausePlay =
        button(QStringLiteral("cmdUnpausePlay"), QStringLiteral("Unpause"), QStringLiteral("Unpause Play"));
    sldPosition_ = new QSlider(Qt::Horizontal, this);
    sldPosition_->setObjectName(QStringLiteral("sldPosition"));
    // The slider's 0..100 range is the scale sliderChanged is expected to use.
    sldPosition_->setRange(0, 100);
    lblPosition_ = new QLabel(QStringLiteral("0:00:00"), this);
    lblPosition_->setObjectName(QStringLiteral("lblPosition"));
    lblTotal_ = new QLabel(QStringLiteral("0:00:00"), this);
    lblTotal_->setObjectName(QStringLiteral("lblTotal"));
    for (QPushButton* b : {play, stopPlay, pausePlay, unpausePlay}) playerRow->addWidget(b);
    playerRow->addWidget(lblPosition_);
    playerRow->addWidget(sldPosition_, 1);
    playerRow->addWidget(lblTotal_);
    layout->addWidget(playerBox);

    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setObjectName(QStringLiteral("txtLog"));
    // Read-only, so appendLog is the only writer and the caret can be moved freely without the
    // user's edits getting mixed into the log.
    txtLog_->setReadOnly(true);
    layout->addWidget(txtLog_, 1);

    auto* bottom = new QHBoxLayout;
    QPushButton* help = button(QStringLiteral("cmdHelp"), QStringLiteral("Help"), {});
    help->setShortcut(QKeySequence::HelpContents);  // F1, as in the main window
    QPushButton* add = button(QStringLiteral("cmdAdd"), QStringLiteral("Add"), {});
    QPushButton* exit = button(QStringLiteral("cmdExit"), QStringLiteral("Exit"), {});
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(add);
    bottom->addWidget(exit);
    layout->addLayout(bottom);
    resize(560, 440);

    // Record and Play read the lists first, so they use whatever the user chose after opening; in
    // the test, choosing device 1 and "/rec/take.wav" shows up in the RecordStart call.
    connect(record, &QPushButton::clicked, this, [this] {
        takeChoices();
        recorder_.record();
    });
    // Stop, pause and unpause do not depend on the choices, so they go straight to the recorder
    // without takeChoices.
    connect(stopRecord, &QPushButton::clicked, &recorder_, &MicRecorder::stopRecord);
    connect(pauseRecord, &QPushButton::clicked, &recorder_, &MicRecorder::pauseRecord);
    connect(unpauseRecord, &QPushButton::clicked, &recorder_, &MicRecorder::unpauseRecord);
    connect(play, &QPushButton::clicked, this, [this] {
        takeChoices();
        recorder_.play();
    });
    connect(stopPlay, &QPushButton::clicked, &recorder_, &MicRecorder::stopPlay);
    connect(pausePlay, &QPushButton::clicked, &recorder_, &MicRecorder::pausePlay);
    connect(unpausePlay, &QPushButton::clicked, &recorder_, &MicRecorder::unpausePlay);
    connect(browse, &QPushButton::clicked, this, [this] {
        takeChoices();
        // The file box changes only when the recorder reports a new choice; a cancelled choice
        // leaves the typed path in place.
        if (recorder_.chooseDestination()) txtFile_->setText(recorder_.destination);
    });
    connect(add, &QPushButton::clicked, this, [this] {
        takeChoices();
        // The window closes only when Add succeeds; a failed Add keeps it open so the user can
        // correct the file.
        if (recorder_.add()) close();
    });
    connect(help, &QPushButton::clicked, &recorder_, &MicRecorder::help);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

void MicRecorderWindow::takeChoices() {
    recorder_.destination = txtFile_->text();
    // qMax turns index -1 (no device listed or none selected) into device 0.
    recorder_.device = qMax(0, cboDevice_->currentIndex());
    recorder_.bits = cboBits_->currentText();
    recorder_.rate = cboRate_->currentText();
    recorder_.channels = cboChannels_->currentText();
}

void MicRecorderWindow::appendLog(const QString& entry) {
    // Moving the caret to the end first makes a click elsewhere in the log harmless: the entry is
    // still appended, not inserted where the user clicked.
    QTextCursor end = txtLog_->textCursor();
    end.movePosition(QTextCursor::End);
    txtLog_->setTextCursor(end);
    // The box breaks lines its own way; the entry's CR LF becomes one line break.
    QString line = entry;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtLog_->insertPlainText(line);
    txtLog_->ensureCursorVisible();
    // Pinning the scroll bar to its maximum keeps the newest line in view after long entries; the
    // test checks value equals maximum after sixty lines.
    txtLog_->verticalScrollBar()->setValue(txtLog_->verticalScrollBar()->maximum());
}

void MicRecorderWindow::closeEvent(QCloseEvent* event) {
    // Stops the recorder before the window disappears; with WA_DeleteOnClose the destructor
    // follows and sees closed_ already set.
    if (!closed_) recorder_.closing();
    closed_ = true;
    // The base handler accepts the event, so the close always goes ahead.
    QWidget::closeEvent(event);
}

}  // namespace quorvex
