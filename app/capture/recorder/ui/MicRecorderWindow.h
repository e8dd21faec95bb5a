#pragma once
// The recorder window g_frmMicRecorder: device and format lists, the destination file, a
// recorder row with the level meter, a player row with the position, the log, Add, Help and
// Exit. Its rules live in MicRecorder; this binds the controls to them.

#include "app/capture/recorder/MicRecorder.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace quorvex {

class ICaptureHost;
class MicRecorderWindow;

// Opens the window over `owner`, or raises the one already open. Without a control it records
// with the real wave recorder.
MicRecorderWindow* OpenMicRecorderWindow(ICaptureHost& host, QWidget* owner,
                                         std::unique_ptr<IWaveRecorderControl> control = {});

class MicRecorderWindow : public QWidget {
    Q_OBJECT
public:
    MicRecorderWindow(ICaptureHost& host, std::unique_ptr<IWaveRecorderControl> control, QWidget* owner = nullptr);
    ~MicRecorderWindow() override;

    MicRecorder& recorder() { return recorder_; }
    IWaveRecorderControl& control() { return *control_; }
    QComboBox* deviceList() const { return cboDevice_; }
    QLineEdit* destinationBox() const { return txtFile_; }
    QPlainTextEdit* logBox() const { return txtLog_; }
    QProgressBar* meter() const { return prgLevel_; }
    QSlider* positionSlider() const { return sldPosition_; }
    QLabel* positionLabel() const { return lblPosition_; }
    QLabel* totalLabel() const { return lblTotal_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QPushButton* button(const QString& name, const QString& text, const QString& tip);
    // The lists and the box are read when a command needs them.
    void takeChoices();
    void appendLog(const QString& entry);

    std::unique_ptr<IWaveRecorderControl> control_;
    MicRecorder recorder_;
    bool closed_ = false;

    QComboBox* cboDevice_ = nullptr;
    QComboBox* cboBits_ = nullptr;
    QComboBox* cboRate_ = nullptr;
    QComboBox* cboChannels_ = nullptr;
    QLineEdit* txtFile_ = nullptr;
    QPlainTextEdit* txtLog_ = nullptr;
    QProgressBar* prgLevel_ = nullptr;
    QSlider* sldPosition_ = nullptr;
    QLabel* lblPosition_ = nullptr;
    QLabel* lblTotal_ = nullptr;
};

}  // namespace quorvex
