/*
 * Builds the camera's four settings dialogs on a form layout with a button box made by
 * StartDialog. The format, compression and sound dialogs read a CaptureFormat when constructed and
 * write it back only in apply, so the caller applies the choice only after the user accepts. The
 * source dialog instead sends each change to the device as it is made and offers only Close. The
 * format dialog refills its rate list whenever the chosen size changes.
 */
#include "platform/capture/camera/CameraDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvex {
namespace {

// The form, then OK and Cancel, in a dialog titled `title`.
QFormLayout* StartDialog(QDialog* dialog, const QString& title, bool cancellable = true) {
    // The layouts and button box are parented to the dialog, so Qt deletes them with it; Close has
    // the rejecting role and so ends the dialog through reject.
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    column->addLayout(form);
    auto* buttons = new QDialogButtonBox(
        cancellable ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    return form;
}

}  // namespace

// wantedRate_ starts at the current rate so that fillRates can select it again each time a size
// offering it is chosen.
CameraFormatDialog::CameraFormatDialog(const std::vector<camera::FrameSize>& sizes,
                                       const camera::CaptureFormat& current, QWidget* parent)
    : QDialog(parent), sizes_(sizes), wantedRate_(current.rate) {
    QFormLayout* form = StartDialog(this, QStringLiteral("Video Format"));
    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("cboSize"));
    rate_ = new QComboBox(this);
    rate_->setObjectName(QStringLiteral("cboRate"));
    // Item 0 means "leave it to the device", so size item i + 1 stands for sizes_[i]; fillRates
    // and apply subtract 1.
    size_->addItem(QStringLiteral("As the device gives it"));
    for (const camera::FrameSize& size : sizes_) {
        size_->addItem(QStringLiteral("%1 x %2").arg(size.width).arg(size.height));
        if (size.width == current.width && size.height == current.height) size_->setCurrentIndex(size_->count() - 1);
    }
    form->addRow(QStringLiteral("Picture size:"), size_);
    form->addRow(QStringLiteral("Frames per second:"), rate_);
    if (sizes_.empty())
        form->addRow(new QLabel(QStringLiteral("The device does not say which sizes it offers."), this));
    // Runs once after the current size is selected and before the signal is connected, so the
    // initial selection fills the rates only this once.
    fillRates();
    connect(size_, &QComboBox::currentIndexChanged, this, [this] { fillRates(); });
    // `activated` fires only on a user choice, not on the clear and refill in fillRates, so the
    // wanted rate survives a size that lacks it: with 30 wanted, a size offering only 10 and 15
    // shows item 0, and returning to a size with 30 selects 30 again.
    connect(rate_, &QComboBox::activated, this, [this] { wantedRate_ = rate_->currentData().toInt(); });
}

void CameraFormatDialog::fillRates() {
    rate_->clear();
    rate_->addItem(QStringLiteral("As the device gives it"), 0);
    // Item 0 or no selection (-1) leaves only the "as the device gives it" rate, whose data is 0.
    const int chosen = size_->currentIndex() - 1;
    if (chosen < 0 || chosen >= int(sizes_.size())) return;
    for (int rate : sizes_[size_t(chosen)].rates) {
        rate_->addItem(QString::number(rate), rate);
        if (rate == wantedRate_) rate_->setCurrentIndex(rate_->count() - 1);
    }
}

// A size left to the device writes 0 x 0 and rate item 0 writes 0; CaptureEngine::open passes size
// and rate to the device only when they are positive.
void CameraFormatDialog::apply(camera::CaptureFormat& format) const {
    const int chosen = size_->currentIndex() - 1;
    const bool known = chosen >= 0 && chosen < int(sizes_.size());
    format.width = known ? sizes_[size_t(chosen)].width : 0;
    format.height = known ? sizes_[size_t(chosen)].height : 0;
    format.rate = rate_->currentData().toInt();
}

CameraSourceDialog::CameraSourceDialog(const camera::CameraDevice* device, QWidget* parent) : QDialog(parent) {
    QFormLayout* form = StartDialog(this, QStringLiteral("Video Source"), false);
    if (!device) {
        form->addRow(new QLabel(QStringLiteral("No capture device is connected."), this));
        return;
    }
    const std::vector<camera::DeviceSetting> settings = camera::DeviceSettings(*device);
    if (settings.empty()) {
        form->addRow(
            new QLabel(QString::fromStdString(device->name) + QStringLiteral(" has no settings to adjust."), this));
        return;
    }
    // The lambdas capture this copy, so they do not use the `device` pointer after the constructor
    // returns.
    const camera::CameraDevice target = *device;
    for (const camera::DeviceSetting& setting : settings) {
        const QString name = QString::fromStdString(setting.name);
        const unsigned id = setting.id;
        QWidget* editor = nullptr;
        if (setting.kind == camera::DeviceSetting::Kind::Boolean) {
            auto* box = new QCheckBox(this);
            box->setChecked(setting.value != 0);
            connect(box, &QCheckBox::toggled, this,
                    [target, id](bool on) { camera::SetDeviceSetting(target, id, on ? 1 : 0); });
            editor = box;
        } else if (setting.kind == camera::DeviceSetting::Kind::Menu) {
            auto* box = new QComboBox(this);
            for (const auto& [value, text] : setting.choices) {
                box->addItem(QString::fromStdString(text), value);
                if (value == setting.value) box->setCurrentIndex(box->count() - 1);
            }
            // Connected with `activated`, so selecting the current value above sends nothing to
            // the device.
            connect(box, &QComboBox::activated, this,
                    [target, id, box] { camera::SetDeviceSetting(target, id, box->currentData().toInt()); });
            editor = box;
        } else {
            auto* box = new QSpinBox(this);
            box->setRange(setting.minimum, setting.maximum);
            box->setSingleStep(setting.step);
            box->setValue(setting.value);
            // Connected after setValue so the initial value is not written; afterwards every step,
            // including each typed digit, sends a write.
            connect(box, &QSpinBox::valueChanged, this,
                    [target, id](int value) { camera::SetDeviceSetting(target, id, value); });
            editor = box;
        }
        form->addRow(name + QLatin1Char(':'), editor);
    }
}

CameraCompressionDialog::CameraCompressionDialog(const camera::CaptureFormat& current, QWidget* parent)
    : QDialog(parent) {
    QFormLayout* form = StartDialog(this, QStringLiteral("Video Compression"));
    codec_ = new QComboBox(this);
    codec_->setObjectName(QStringLiteral("cboCodec"));
    codec_->addItem(QStringLiteral("Motion JPEG"), int(camera::VideoCodec::Mjpeg));
    codec_->addItem(QStringLiteral("MPEG-4 Visual"), int(camera::VideoCodec::Mpeg4));
    // The codec's index follows the item order above: MPEG-4 selects 1, any other codec 0.
    codec_->setCurrentIndex(current.codec == camera::VideoCodec::Mpeg4 ? 1 : 0);
    quality_ = new QSpinBox(this);
    quality_->setObjectName(QStringLiteral("txtQuality"));
    // The range is set before the value, so a stored quality outside 1..100 is clamped into it.
    quality_->setRange(1, 100);
    quality_->setValue(current.quality);
    form->addRow(QStringLiteral("Compressor:"), codec_);
    form->addRow(QStringLiteral("Quality (1-100):"), quality_);
}

void CameraCompressionDialog::apply(camera::CaptureFormat& format) const {
    format.codec = static_cast<camera::VideoCodec>(codec_->currentData().toInt());
    format.quality = quality_->value();
}

CameraAudioFormatDialog::CameraAudioFormatDialog(const camera::CaptureFormat& current, QWidget* parent)
    : QDialog(parent) {
    QFormLayout* form = StartDialog(this, QStringLiteral("Audio Format"));
    rate_ = new QComboBox(this);
    rate_->setObjectName(QStringLiteral("cboSampleRate"));
    // The first item added becomes current, so a stored sample rate not in this list shows 8000
    // Hz, which apply would then write back.
    for (int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000}) {
        rate_->addItem(QStringLiteral("%1 Hz").arg(rate), rate);
        if (rate == current.audioRate) rate_->setCurrentIndex(rate_->count() - 1);
    }
    channels_ = new QComboBox(this);
    channels_->setObjectName(QStringLiteral("cboChannels"));
    channels_->addItem(QStringLiteral("Mono"), 1);
    channels_->addItem(QStringLiteral("Stereo"), 2);
    // Any channel count other than 1 shows Stereo and is written back as 2.
    channels_->setCurrentIndex(current.audioChannels == 1 ? 0 : 1);
    form->addRow(QStringLiteral("Sample rate:"), rate_);
    form->addRow(QStringLiteral("Channels:"), channels_);
    form->addRow(new QLabel(QStringLiteral("16-bit PCM"), this));
}

void CameraAudioFormatDialog::apply(camera::CaptureFormat& format) const {
    format.audioRate = rate_->currentData().toInt();
    format.audioChannels = channels_->currentData().toInt();
}

}  // namespace quorvex
