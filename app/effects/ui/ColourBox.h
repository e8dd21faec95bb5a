#pragma once
// A colour field that cannot be typed into: a click asks for a colour, and the box then shows
// it as its background and holds it as a decimal 0xRRGGBB number.

#include <QLineEdit>

namespace quorvex {

class IUserDialogs;

class ColourBox : public QLineEdit {
public:
    ColourBox(IUserDialogs& dialogs, QWidget* parent);

    // Puts a colour number in the box (empty clears it) and shows it when it is one.
    void setColourText(const QString& text);
    // What a click does: the colour chooser; cancelling it changes nothing.
    void chooseColour();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    IUserDialogs& dialogs_;
};

}  // namespace quorvex
