#pragma once
// A colour swatch that opens the colour dialog when clicked and shows the chosen colour.

#include <QFrame>

namespace quorvex {

class IUserDialogs;

class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    ColourSwatch(IUserDialogs& dialogs, QWidget* parent);

    qint64 colour() const { return colour_; }  // stored form, 0x00BBGGRR
    void setColour(qint64 colour);

    // What a click does: the colour dialog; a chosen colour is shown and announced.
    void choose();

signals:
    void colourChosen(qint64 colour);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    IUserDialogs& dialogs_;
    qint64 colour_ = 0;
};

}  // namespace quorvex
