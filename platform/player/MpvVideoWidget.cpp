/*
 * Runs one libmpv instance per widget and draws its frames with mpv's software renderer into
 * frame_, which paintEvent then paints. mpv calls back on its own threads, and both callbacks only
 * queue work onto the widget's thread: update() leads to paintEvent, drainEvents reads property
 * changes. The observed "idle-active" flag is what clears the picture and emits idle() when a file
 * ends or is stopped. Construction can fail at mpv_create, mpv_initialize or the render context;
 * every public method then checks mpv_ and returns, and paintEvent paints black.
 */
#include "platform/player/MpvVideoWidget.h"

#include <QPainter>

#include <mpv/client.h>
#include <mpv/render.h>

#include <clocale>

namespace quorvex {

// Only the exact value 1 counts; unset, unparsable or any other number plays with sound.
bool PlayerSilentByEnvironment() { return qEnvironmentVariableIntValue("QUORVEX_PLAYER_SILENT") == 1; }

MpvVideoWidget::MpvVideoWidget(QWidget* parent, bool silent) : QWidget(parent) {
    // The widget paints every pixel itself, black or a frame, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(32, 24);
    // mpv parses numbers with the C library and refuses to start under another numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_) return;
    // vo=libmpv makes mpv draw only through the render context below; idle=yes keeps the instance
    // alive with no file, and keep-open=no unloads a file at its end, which turns idle-active on.
    mpv_set_option_string(mpv_, "vo", "libmpv");
    mpv_set_option_string(mpv_, "hwdec", "no");
    mpv_set_option_string(mpv_, "idle", "yes");
    mpv_set_option_string(mpv_, "keep-open", "no");
    mpv_set_option_string(mpv_, "osc", "no");
    mpv_set_option_string(mpv_, "terminal", "no");
    mpv_set_option_string(mpv_, "input-default-bindings", "no");
    // ao=null discards all sound output.
    if (silent || PlayerSilentByEnvironment()) mpv_set_option_string(mpv_, "ao", "null");
    // A failed initialize destroys the handle and leaves mpv_ null, which isValid reports as
    // false.
    if (mpv_initialize(mpv_) < 0) {
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return;
    }
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // Without a render context the file still plays, but paintEvent paints black.
    if (mpv_render_context_create(&render_, mpv_, params) < 0) render_ = nullptr;
    if (render_) {
        mpv_render_context_set_update_callback(
            render_,
            [](void* self) {
                // mpv's thread: hand the repaint to the widget's thread.
                auto* widget = static_cast<MpvVideoWidget*>(self);
                QMetaObject::invokeMethod(
                    widget, [widget] { widget->update(); }, Qt::QueuedConnection);
            },
            this);
    }
    // drainEvents tells events apart only by format, so this must stay the one flag property
    // observed.
    mpv_observe_property(mpv_, 0, "idle-active", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(
        mpv_,
        [](void* self) {
            auto* widget = static_cast<MpvVideoWidget*>(self);
            QMetaObject::invokeMethod(
                widget, [widget] { widget->drainEvents(); }, Qt::QueuedConnection);
        },
        this);
}

MpvVideoWidget::~MpvVideoWidget() {
    if (render_) {
        // Both callbacks are cleared first so mpv cannot queue work for a widget being destroyed,
        // and the render context is freed before the handle it belongs to.
        mpv_render_context_set_update_callback(render_, nullptr, nullptr);
        mpv_render_context_free(render_);
    }
    if (mpv_) {
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
        mpv_terminate_destroy(mpv_);
    }
}

void MpvVideoWidget::loadFile(const QString& path, double startSeconds) {
    if (!mpv_) return;
    const QByteArray file = path.toUtf8();
    // The start goes with the load: a seek sent while the file is still opening is dropped.
    const QByteArray start = "start=" + QByteArray::number(qMax(0.0, startSeconds), 'f', 3);
    const char* command[] = {"loadfile", file.constData(), "replace", start.constData(), nullptr};
    mpv_command(mpv_, command);
    // The pause property outlasts a load, so a file loaded after pause() would otherwise open
    // paused.
    setPaused(false);
}

void MpvVideoWidget::setPaused(bool paused) {
    if (!mpv_) return;
    int flag = paused ? 1 : 0;
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvVideoWidget::stop() {
    if (!mpv_) return;
    const char* command[] = {"stop", nullptr};
    mpv_command(mpv_, command);
    // The old frame is dropped so the next paint is black instead of the last picture.
    frame_ = QImage();
    update();
}

void MpvVideoWidget::seek(double seconds) {
    if (!mpv_) return;
    const QByteArray target = QByteArray::number(seconds, 'f', 3);
    const char* command[] = {"seek", target.constData(), "absolute", nullptr};
    mpv_command(mpv_, command);
}

// No handle counts as idle, so a widget that failed to start reads as having no file.
bool MpvVideoWidget::isIdle() const { return !mpv_ || flagProperty("idle-active"); }
bool MpvVideoWidget::isPaused() const { return flagProperty("pause"); }
double MpvVideoWidget::position() const { return doubleProperty("time-pos"); }
double MpvVideoWidget::duration() const { return doubleProperty("duration"); }

double MpvVideoWidget::doubleProperty(const char* name) const {
    double value = 0;
    // Any failure, such as no file being loaded, reads as 0.
    if (!mpv_ || mpv_get_property(mpv_, name, MPV_FORMAT_DOUBLE, &value) < 0) return 0;
    return value;
}

bool MpvVideoWidget::flagProperty(const char* name) const {
    int value = 0;
    if (!mpv_ || mpv_get_property(mpv_, name, MPV_FORMAT_FLAG, &value) < 0) return false;
    return value != 0;
}

void MpvVideoWidget::drainEvents() {
    if (!mpv_) return;
    for (;;) {
        // A timeout of 0 returns at once; the loop empties the queue because one wakeup can stand
        // for several events.
        mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
            auto* property = static_cast<mpv_event_property*>(event->data);
            // Only a flag turning on is acted on; idle-active turning off when a file loads is
            // ignored.
            if (property->format == MPV_FORMAT_FLAG && *static_cast<int*>(property->data)) {
                frame_ = QImage();
                update();
                emit idle();
            }
        }
    }
}

void MpvVideoWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!render_ || isIdle()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Rendering in device pixels keeps the picture sharp: a 160x120 widget at ratio 2 renders
    // 320x240.
    const QSize size = this->size() * devicePixelRatioF();
    // The image is reallocated only when the size changes; Format_RGB32 lays each pixel out in
    // memory as the "bgr0" bytes mpv writes on little-endian machines.
    if (frame_.size() != size) frame_ = QImage(size, QImage::Format_RGB32);
    int pixels[2] = {size.width(), size.height()};
    // mpv writes each line at the image's own bytesPerLine, whatever the width.
    size_t stride = size_t(frame_.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, pixels},    {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride}, {MPV_RENDER_PARAM_SW_POINTER, frame_.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(render_, params) < 0) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // With the ratio set, drawImage scales the device-pixel image back to the widget's logical
    // size.
    frame_.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(QPoint(0, 0), frame_);
}

}  // namespace quorvex
