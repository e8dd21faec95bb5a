/*
 * Builds the camera capture window around a CameraSession, which holds the state and logic. The
 * window lays out widgets, forwards their actions, and redraws through showState whenever the
 * session reports a change. With no control passed in, a real CameraControl is created as a child
 * and also serves as the preview; a passed-in control gets a black frame in its place. The text
 * box is copied into the session before capture, add and close, and a one-second timer refreshes
 * the status while capturing. Calls to OpenCameraWindow share one window.
 */
#include "app/capture/camera/ui/CameraWindow.h"

#include "app/capture/CaptureHost.h"
#include "app/common/ui/AppIcons.h"
#include "app/common/ui/WindowHelpers.h"
#include "platform/capture/camera/CameraControl.h"
#include "platform/dialogs/UserDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvex {

CameraWindow* OpenCameraWindow(ICaptureHost& host, QWidget* owner) {
    // The QPointer becomes null when the window is deleted on close, so the next call builds a
    // fresh one. While one is open, the host and owner passed to later calls are ignored.
    static QPointer<CameraWindow> open;
    if (!open) {
        open = new CameraWindow(host, owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

CameraWindow::CameraWindow(ICaptureHost& host, QWidget* owner, ICameraControl* control)
    : QWidget(owner, Qt::Window), host_(host), control_(control) {
    if (!control_) {
        // A child of the window; camera_, control_ and preview_ all refer to this one object.
        camera_ = new CameraControl(this);
        control_ = camera_;
        preview_ = camera_;
    } else {
        // Used when a control is passed in, so the layout still has a preview area.
        auto* placeholder = new QFrame(this);
        placeholder->setStyleSheet(QStringLiteral("background: black;"));
        preview_ = placeholder;
    }
    preview_->setObjectName(QStringLiteral("picPreview"));
    session_ = std::make_unique<CameraSession>(*control_, host_);
    // Its questions come up over this window: the preview is the only stop control.
    session_->setDialogs(host_.dialogs().forWindow(this));
    // The override cursor is a stack, so each busy-on must be matched by the busy-off that
    // connectDevice always sends.
    session_->onBusy = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    session_->onChanged = [this] { showState(); };
    // While capturing, this redraws the status each second so the elapsed time moves on; showState
    // starts and stops it.
    elapsedTicker_.setInterval(1000);
    connect(&elapsedTicker_, &QTimer::timeout, this, [this] { lblStatus_->setText(session_->statusText()); });
    // The widgets must exist before open, because open ends in changed(), which runs showState on
    // them.
    buildControls();
    session_->open();
    {
        // Blocks currentIndexChanged while the box fills, so the session's own selection is not
        // fed back into chooseDevice.
        const QSignalBlocker quiet(cboDevices_);
        cboDevices_->addItems(session_->devices());
        cboDevices_->setCurrentIndex(session_->selectedDevice());
    }
    showState();
}

CameraWindow::~CameraWindow() {
    // The control may outlive the session by a moment; it must not call into it.
    control_->setEvents({});
    // A normal close has already released the device; this covers a window destroyed without a
    // close event.
    if (!closed_) control_->Disconnect();
}

QLabel* CameraWindow::link(const QString& name, const QString& text, void (CameraWindow::*run)()) {
    auto* label = new QLabel(QStringLiteral("<a href=\"#\">") + text + QStringLiteral("</a>"), this);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The link's href is ignored; activating it runs the given member function on this window.
    connect(label, &QLabel::linkActivated, this, [this, run] { (this->*run)(); });
    return label;
}

QPushButton* CameraWindow::button(const QString& name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    return b;
}

void CameraWindow::buildControls() {
    setObjectName(QStringLiteral("g_frmCamera"));
    setWindowTitle(QStringLiteral("Camera Capture"));
    setWindowIcon(AppIcon(IconId::Camera));
    ApplyBackColour(this);

    QLabel* heading = MakeWindowHeading(QStringLiteral("Camera Capture"), this);
    heading->setObjectName(QStringLiteral("lblTitle"));
    auto* about =
        new QLabel(QStringLiteral("Capture videos from the selected camera device to AVI video format."), this);
    about->setObjectName(QStringLiteral("lblAbout"));

    preview_->setMinimumSize(320, 240);

    cboDevices_ = new QComboBox(this);
    cboDevices_->setObjectName(QStringLiteral("cboDevices"));
    connect(cboDevices_, &QComboBox::currentIndexChanged, this, [this](int index) { session_->chooseDevice(index); });
    auto* devices = new QHBoxLayout;
    devices->addWidget(cboDevices_, 1);
    devices->addWidget(link(QStringLiteral("lblConnect"), QStringLiteral("Connect"), &CameraWindow::connectDevice));
    devices->addWidget(
        link(QStringLiteral("lblDisconnect"), QStringLiteral("Disconnect"), &CameraWindow::disconnectDevice));

    auto* settings = new QGridLayout;
    const struct {
        const char* name;
        const char* text;
        void (ICameraControl::*show)();
    } dialogs[] = {
        {"cmdFormat", "Format", &ICameraControl::ShowFormatDialog},
        {"cmdSource", "Source", &ICameraControl::ShowSourceDialog},
        {"cmdCompression", "Compression", &ICameraControl::ShowCompressionDialog},
        {"cmdAudioFormat", "Audio Format", &ICameraControl::ShowAudioFormatDialog},
    };
    int at = 0;
    for (const auto& d : dialogs) {
        QPushButton* b = button(QString::fromLatin1(d.name), QString::fromLatin1(d.text));
        // These settings dialogs go straight to the control, not through the session.
        connect(b, &QPushButton::clicked, this, [this, show = d.show] { (control_->*show)(); });
        // Two per row: Format at (0,0), Source at (0,1), Compression at (1,0), Audio Format at
        // (1,1).
        settings->addWidget(b, at / 2, at % 2);
        ++at;
    }

    txtCaptureFile_ = new QLineEdit(this);
    txtCaptureFile_->setObjectName(QStringLiteral("txtCaptureFile"));
    // textEdited fires only on user edits, not on the setText in showState, so the box and the
    // session do not echo each other.
    connect(txtCaptureFile_, &QLineEdit::textEdited, this,
            [this](const QString& text) { session_->setDestination(text); });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Destination file:"), this));
    fileRow->addStretch(1);
    fileRow->addWidget(link(QStringLiteral("lblSelectFile"), QStringLiteral("Select File"), &CameraWindow::selectFile));

    chkIncludeAudio_ = new QCheckBox(QStringLiteral("Include Audio"), this);
    chkIncludeAudio_->setObjectName(QStringLiteral("chkIncludeAudio"));
    // Set before the connection exists, so no toggled call is made; it matches the session's
    // default of true.
    chkIncludeAudio_->setChecked(true);
    connect(chkIncludeAudio_, &QCheckBox::toggled, this, [this](bool on) { session_->setIncludeAudio(on); });

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setWordWrap(true);

    cmdCapture_ = button(QStringLiteral("cmdCapture"), QStringLiteral("Capture"));
    cmdAdd_ = button(QStringLiteral("cmdAdd"), QStringLiteral("Add"));
    QPushButton* help = button(QStringLiteral("cmdHelp"), QStringLiteral("Help"));
    help->setShortcut(QKeySequence::HelpContents);  // F1, as in the main window
    QPushButton* exit = button(QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    connect(cmdCapture_, &QPushButton::clicked, this, &CameraWindow::capture);
    connect(cmdAdd_, &QPushButton::clicked, this, &CameraWindow::add);
    connect(help, &QPushButton::clicked, this, [this] { session_->help(); });
    // Exit goes through closeEvent like any other close, so the destination is stored.
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Capture device:"), this));
    side->addLayout(devices);
    side->addLayout(settings);
    side->addSpacing(8);
    side->addLayout(fileRow);
    side->addWidget(txtCaptureFile_);
    side->addWidget(chkIncludeAudio_);
    side->addWidget(lblStatus_);
    side->addStretch(1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdCapture_, 0, 0);
    buttons->addWidget(cmdAdd_, 0, 1);
    buttons->addWidget(help, 1, 0);
    buttons->addWidget(exit, 1, 1);
    side->addLayout(buttons);

    auto* body = new QHBoxLayout;
    body->addWidget(preview_, 1);
    body->addLayout(side);
    auto* column = new QVBoxLayout(this);
    column->addWidget(heading);
    column->addWidget(about);
    column->addLayout(body, 1);
    resize(760, 420);
}

void CameraWindow::showState() {
    // The text is replaced only when it differs, so an unchanged path does not reset the box under
    // the user's cursor.
    if (txtCaptureFile_->text() != session_->destination()) txtCaptureFile_->setText(session_->destination());
    const bool capturing = session_->capturing();
    // Capture and Add stay disabled until the control reports that capturing has ended.
    cmdCapture_->setEnabled(!capturing);
    cmdAdd_->setEnabled(!capturing);
    lblStatus_->setText(session_->statusText());
    // The elapsed time moves on while capturing.
    if (capturing && !elapsedTicker_.isActive()) elapsedTicker_.start();
    if (!capturing) elapsedTicker_.stop();
}

void CameraWindow::connectDevice() { session_->connectDevice(); }
void CameraWindow::disconnectDevice() { session_->disconnectDevice(); }
void CameraWindow::selectFile() { session_->selectFile(); }

bool CameraWindow::useDevice(const QString& name) {
    // Matches the exact text shown in the box. An unknown name returns false and leaves the
    // connection alone.
    const int index = cboDevices_->findText(name);
    if (index < 0) return false;
    // If the index changes, setCurrentIndex fires chooseDevice, which connects the new device
    // right after the disconnect, and the connectDevice that follows does nothing. If only the
    // connection was missing, no signal fires, and connectDevice does the connecting.
    if (index != cboDevices_->currentIndex() || !session_->connected()) {
        disconnectDevice();
        cboDevices_->setCurrentIndex(index);
        connectDevice();
    }
    return true;
}

void CameraWindow::capture() {
    // Takes the box as it is shown, including text put there without a textEdited signal.
    session_->setDestination(txtCaptureFile_->text());
    session_->capture();
}

void CameraWindow::add() {
    session_->setDestination(txtCaptureFile_->text());
    // A refused file leaves the window open, with the session's message shown.
    if (session_->add()) close();
}

void CameraWindow::closeEvent(QCloseEvent* event) {
    // Runs once, however many close events arrive; the destructor reads closed_ to skip a second
    // Disconnect.
    if (!closed_) {
        session_->setDestination(txtCaptureFile_->text());
        session_->close();
        closed_ = true;
    }
    QWidget::closeEvent(event);
}

}  // namespace quorvex
