#include "app/effects/ui/ColourBox.h"

#include "app/effects/EffectFields.h"
#include "platform/dialogs/UserDialogs.h"

#include <QColor>
#include <QLabel>
#include <QMouseEvent>

#include <optional>

namespace quorvex {

namespace {

// The box's number as a colour, when it is one.
std::optional<QColor> ColourOf(const QString& text) {
    bool number = false;
    const qint64 value = text.toLongLong(&number);
    if (!number || value < 0 || value > 0xFFFFFF) return std::nullopt;
    return QColor(int(value >> 16) & 0xFF, int(value >> 8) & 0xFF, int(value) & 0xFF);
}

}  // namespace

ColourBox::ColourBox(IUserDialogs& dialogs, QWidget* parent)
    : QLineEdit(parent), dialogs_(dialogs), name_(new QLabel(this)) {
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    name_->setObjectName(QStringLiteral("colourName"));
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    name_->hide();
}

void ColourBox::setColourText(const QString& text) {
    setText(text);
    if (const std::optional<QColor> colour = ColourOf(text)) {
        // The text stays readable on dark and light colours alike.
        const QString ink = colour->lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black");
        setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; }").arg(colour->name(), ink));
        name_->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(ink));
        name_->setText(colour->name().toUpper());
        name_->show();
    } else {
        setStyleSheet({});
        name_->clear();
        name_->hide();
    }
    placeName();
}

QString ColourBox::colourName() const { return name_->text(); }

void ColourBox::chooseColour() {
    // The chooser speaks the stored form (0x00BBGGRR); the box holds 0xRRGGBB.
    const std::optional<QColor> current = ColourOf(text());
    const qint64 chosen = dialogs_.chooseColour(current ? ColourBoxValue(text().toLongLong()) : -1);
    if (chosen < 0) return;
    setColourText(QString::number(ColourBoxValue(chosen)));
}

void ColourBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        chooseColour();
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void ColourBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeName();
}

void ColourBox::placeName() {
    // The name sits at the right end, and the number keeps clear of it.
    const int width = name_->isVisible() || !name_->text().isEmpty() ? name_->sizeHint().width() + 6 : 0;
    setTextMargins(0, 0, width, 0);
    name_->setGeometry(this->width() - width, 0, width, height());
}

}  // namespace quorvex
