#include "app/effects/ui/ColourBox.h"

#include "app/effects/EffectFields.h"
#include "platform/dialogs/UserDialogs.h"

#include <QColor>
#include <QMouseEvent>

namespace quorvex {

ColourBox::ColourBox(IUserDialogs& dialogs, QWidget* parent) : QLineEdit(parent), dialogs_(dialogs) {
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
}

void ColourBox::setColourText(const QString& text) {
    setText(text);
    bool number = false;
    const qint64 value = text.toLongLong(&number);
    if (number && value >= 0 && value <= 0xFFFFFF) {
        const QColor colour(int(value >> 16) & 0xFF, int(value >> 8) & 0xFF, int(value) & 0xFF);
        // The text stays readable on dark and light colours alike.
        const QString ink = colour.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black");
        setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; }").arg(colour.name(), ink));
    } else {
        setStyleSheet({});
    }
}

void ColourBox::chooseColour() {
    const qint64 chosen = dialogs_.chooseColour();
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

}  // namespace quorvex
