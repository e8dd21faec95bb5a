#pragma once
// The camera window g_frmCamera: the live preview of the chosen device, the device list with
// Connect / Disconnect, the device's settings dialogs, the destination file, Capture (a click on
// the preview stops it) and Add, which hands the recording to the main list and closes.

#include "app/capture/camera/CameraSession.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvex {

class CameraControl;
class ICameraControl;
class ICaptureHost;

class CameraWindow;
// Opens the window over `owner`, or brings the one already open to the front (a device serves
// one window at a time).
CameraWindow* OpenCameraWindow(ICaptureHost& host, QWidget* owner);

class CameraWindow : public QWidget {
    Q_OBJECT
public:
    // Without `control` the window makes a real camera control as its preview area.
    CameraWindow(ICaptureHost& host, QWidget* owner = nullptr, ICameraControl* control = nullptr);
    ~CameraWindow() override;

    CameraSession& session() { return *session_; }
    // The real control, when the window made one.
    CameraControl* cameraControl() const { return camera_; }
    QWidget* preview() const { return preview_; }
    QComboBox* devicesBox() const { return cboDevices_; }
    QLineEdit* destinationBox() const { return txtCaptureFile_; }
    QCheckBox* audioBox() const { return chkIncludeAudio_; }
    QPushButton* captureButton() const { return cmdCapture_; }
    QPushButton* addButton() const { return cmdAdd_; }
    QLabel* statusLabel() const { return lblStatus_; }

    // The commands, as their links and buttons run them.
    void connectDevice();
    void disconnectDevice();
    void selectFile();
    void capture();
    void add();
    // Changes to the device of that name as a user does (Disconnect, choose, Connect); false
    // when there is none.
    bool useDevice(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QLabel* link(const QString& name, const QString& text, void (CameraWindow::*run)());
    QPushButton* button(const QString& name, const QString& text);
    void showState();

    ICaptureHost& host_;
    ICameraControl* control_ = nullptr;
    CameraControl* camera_ = nullptr;
    std::unique_ptr<CameraSession> session_;
    bool closed_ = false;

    QWidget* preview_ = nullptr;
    QComboBox* cboDevices_ = nullptr;
    QLineEdit* txtCaptureFile_ = nullptr;
    QCheckBox* chkIncludeAudio_ = nullptr;
    QPushButton* cmdCapture_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QTimer elapsedTicker_;  // redraws the status line's elapsed time while capturing
};

}  // namespace quorvex
