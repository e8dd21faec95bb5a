#pragma once
// The camera's settings dialogs: picture format (the sizes and rates the device offers), the
// device's own settings, the compression and the sound format. Each edits a value in place and
// returns whether the user accepted.

#include "platform/capture/camera/CameraDevices.h"
#include "platform/capture/camera/CaptureFormat.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace quorvex {

class CameraFormatDialog : public QDialog {
public:
    CameraFormatDialog(const std::vector<camera::FrameSize>& sizes, const camera::CaptureFormat& current,
                       QWidget* parent);
    // The chosen size and rate written into `format`.
    void apply(camera::CaptureFormat& format) const;
    QComboBox* sizeBox() const { return size_; }
    QComboBox* rateBox() const { return rate_; }

private:
    void fillRates();
    std::vector<camera::FrameSize> sizes_;
    QComboBox* size_ = nullptr;
    QComboBox* rate_ = nullptr;
    int wantedRate_ = 0;
};

// The device's adjustable settings; a change goes to the device at once.
class CameraSourceDialog : public QDialog {
public:
    CameraSourceDialog(const camera::CameraDevice* device, QWidget* parent);
};

class CameraCompressionDialog : public QDialog {
public:
    CameraCompressionDialog(const camera::CaptureFormat& current, QWidget* parent);
    void apply(camera::CaptureFormat& format) const;
    QComboBox* codecBox() const { return codec_; }
    QSpinBox* qualityBox() const { return quality_; }

private:
    QComboBox* codec_ = nullptr;
    QSpinBox* quality_ = nullptr;
};

class CameraAudioFormatDialog : public QDialog {
public:
    CameraAudioFormatDialog(const camera::CaptureFormat& current, QWidget* parent);
    void apply(camera::CaptureFormat& format) const;
    QComboBox* rateBox() const { return rate_; }
    QComboBox* channelsBox() const { return channels_; }

private:
    QComboBox* rate_ = nullptr;
    QComboBox* channels_ = nullptr;
};

}  // namespace quorvex
