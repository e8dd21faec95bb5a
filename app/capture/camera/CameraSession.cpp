/*
 * Keeps the camera window's state and logic apart from its widgets. Commands become calls on the
 * camera control, questions through the current dialogs, and additions to the host's main list.
 * The control's two events come back through handlers set in the constructor: errors become
 * messages, and capture on/off starts the clock or records the finished length. Each state change
 * ends in changed(), so the window can redraw.
 */
#include "app/capture/camera/CameraSession.h"

#include "app/capture/CaptureHost.h"
#include "app/common/FileSizeText.h"
#include "app/common/HelpPages.h"
#include "app/common/TextFiles.h"
#include "app/common/TimeText.h"
#include "platform/capture/camera/ICameraControl.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/registry/UserSettings.h"
#include "platform/system/SystemActions.h"

#include <QFileInfo>

namespace quorvex {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A recording this small holds no picture.
constexpr qint64 kEmptyRecordingBytes = 64;

}  // namespace

CameraSession::CameraSession(ICameraControl& control, ICaptureHost& host)
    : control_(control), host_(host), dialogs_(&host.dialogs()) {
    // The error handler shows the text with its code in parentheses and no space before it: code 5
    // with "No space left on device" shows "Error: No space left on device(5)".
    control_.setEvents(ICameraControl::Events{[this](qint32 code, const QString& text) {
                                                  dialogs_->message(QStringLiteral("Error: ") + text +
                                                                    QStringLiteral("(") + QString::number(code) +
                                                                    QStringLiteral(")"));
                                              },
                                              [this](bool capturing) {
                                                  // Only a transition counts. A repeated true keeps
                                                  // the running clock, and the length is taken on
                                                  // true→false in whole seconds, so 12500 ms gives 12.
                                                  if (capturing && !capturing_) captureClock_.start();
                                                  if (!capturing && capturing_)
                                                      capturedSeconds_ = captureClock_.elapsed() / 1000;
                                                  capturing_ = capturing;
                                                  changed();
                                              }});
}

void CameraSession::changed() {
    if (onChanged) onChanged();
}

void CameraSession::open() {
    devices_ = control_.GetDevices();
    // An empty device list leaves -1, which both connectDevice and chooseDevice refuse.
    selected_ = devices_.isEmpty() ? -1 : 0;
    // Releases any earlier connection first, so that connected_ = false also holds for the control
    // and connectDevice is not skipped when the window opens again.
    control_.Disconnect();
    connected_ = false;
    if (selected_ >= 0) connectDevice();
    // The destination comes from the stored setting, not from what the window last held.
    destination_ = CaptureFile();
    loaded_ = true;
    changed();
}

void CameraSession::close() {
    // There is no member of this name, so the unqualified call is the settings function: it stores
    // the destination for the next open, and the control's own SetCaptureFile is not called.
    SetCaptureFile(destination_);
    control_.Disconnect();
    connected_ = false;
    capturing_ = false;
}

void CameraSession::chooseDevice(int index) {
    if (index < 0 || index >= devices_.size()) return;
    selected_ = index;
    // Before open, only the index is kept. After open, a connect is tried, but connectDevice does
    // nothing while another device is still connected.
    if (loaded_) connectDevice();
}

void CameraSession::connectDevice() {
    if (connected_ || selected_ < 0) return;
    if (onBusy) onBusy(true);
    // A device that could not be opened stays disconnected, so Connect can try it again.
    connected_ = control_.Connect(selected_);
    if (onBusy) onBusy(false);
    changed();
}

void CameraSession::disconnectDevice() {
    control_.Disconnect();
    connected_ = false;
    capturing_ = false;
    changed();
}

void CameraSession::selectFile() {
    SaveFileRequest request;
    request.title = QStringLiteral("Save as AVI file");
    request.filter = QStringLiteral("Audio Video Interleave (*.avi)|*.avi");
    QString path = dialogs_->saveFile(request);
    if (path.isEmpty()) return;
    // "clip" becomes "clip.avi"; a name with any suffix, such as "clip.mp4", is kept as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".avi");
    if (FileExists(path) &&
        dialogs_->message(QStringLiteral("The file ") + path + QStringLiteral(" is already exists, overwrite it?"),
                          MessageButtons::YesNo, MessageIcon::Question) != DialogAnswer::Yes)
        return;
    destination_ = path;
    changed();
}

void CameraSession::capture() {
    const QString path = destination_;
    if (FileExists(path) && dialogs_->message(QStringLiteral("The file:") + path + QStringLiteral(" already exists.") +
                                                  kCrLf + kCrLf + QStringLiteral("Overwrite it?"),
                                              MessageButtons::YesNo, MessageIcon::Question) != DialogAnswer::Yes)
        return;
    // Repeated captures to the same file hand it over once. A start cancelled below still counts
    // as handed over.
    if (path != handedOver_) {
        control_.SetCaptureFile(path);
        handedOver_ = path;
    }
    const QString question = QStringLiteral("Click OK to start capture of sequence video to:") + kCrLf + path + kCrLf +
                             kCrLf +
                             QStringLiteral("* Mouse click on the 'camera preview' will stop the capture mode *");
    if (dialogs_->message(question, MessageButtons::OkCancel) != DialogAnswer::Ok) return;
    // Only the fourth argument varies, and it carries the Include Audio choice; the rest are
    // fixed.
    control_.StartCapture(15, false, 30, includeAudio_, false, true, true, true, -1);
}

QString CameraSession::statusText() const {
    if (capturing_)
        return QStringLiteral("Capturing ") + SecondsAsTimeString(captureClock_.elapsed() / 1000) +
               QStringLiteral("... click the preview to stop.");
    // The summary describes the file last handed to the control, which may differ from the
    // destination now set.
    const QFileInfo file(handedOver_);
    // Nothing shows before the first capture ends, or once the written file is gone.
    if (capturedSeconds_ < 0 || !file.isFile()) return {};
    return QStringLiteral("Captured ") + SecondsAsTimeString(capturedSeconds_) + QStringLiteral(", ") +
           FormatFileSize(quint64(file.size())) + QStringLiteral(" to ") + handedOver_ + QStringLiteral(".");
}

bool CameraSession::add() {
    const QString path = destination_;
    // A directory path also fails this check and is reported as not found.
    if (path.isEmpty() || !FileExists(path)) {
        dialogs_->message(QStringLiteral("The source file:") + path + QStringLiteral(" was not found."));
        return false;
    }
    // Sizes up to kEmptyRecordingBytes are refused: 64 bytes counts as empty, 65 is added.
    if (QFileInfo(path).size() <= kEmptyRecordingBytes) {
        dialogs_->message(QStringLiteral("The file:") + path + QStringLiteral(" is empty."));
        return false;
    }
    host_.addToMainList(QStringList{path});
    return true;
}

void CameraSession::help() {
    ShowHelpPage(host_.system(), host_.applicationFolder() + QStringLiteral("/help/Camera Capture.html"));
}

}  // namespace quorvex
