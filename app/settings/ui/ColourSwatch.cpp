/*
 * A fixed-size framed box filled with the stored colour. A left click released inside it asks the
 * dialogs interface for a colour. Unless that is cancelled, the box shows the new value and
 * signals it.
 */
#include "app/settings/ui/ColourSwatch.h"

#include "platform/dialogs/QtUserDialogs.h"
#include "platform/dialogs/UserDialogs.h"

#include <QMouseEvent>

namespace quorvex {

ColourSwatch::ColourSwatch(IUserDialogs& dialogs, QWidget* parent) : QFrame(parent), dialogs_(dialogs) {
    setFrameShape(QFrame::Box);
    setFixedSize(48, 20);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    // Starts at stored colour 0 until the owner sets one.
    setColour(0);
}

void ColourSwatch::setColour(qint64 colour) {
    colour_ = colour;
    QPalette palette = this->palette();
    // ColourFromStored converts the stored form for the palette, and the frame paints it because
    // auto-fill is on.
    palette.setColor(QPalette::Window, ColourFromStored(colour));
    setPalette(palette);
}

void ColourSwatch::choose() {
    const qint64 chosen = dialogs_.chooseColour(colour_);
    // A negative answer means no colour was chosen, so nothing changes and no signal goes out.
    if (chosen < 0) return;
    setColour(chosen);
    emit colourChosen(chosen);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the box, as when the user drags away, does not open the dialog.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) choose();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace quorvex
