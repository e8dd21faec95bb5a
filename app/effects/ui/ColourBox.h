#pragma once
// A colour field that cannot be typed into: a click asks for a colour (the chooser opens at the
// box's colour), and the box then shows it as its background, holds it as the decimal 0xRRGGBB
// number the script needs, and shows it as #RRGGBB beside that number.

#include <QLineEdit>

class QLabel;

namespace quorvex {

class IUserDialogs;

class ColourBox : public QLineEdit {
public:
    ColourBox(IUserDialogs& dialogs, QWidget* parent);

    // Puts a colour number in the box (empty clears it) and shows it when it is one.
    void setColourText(const QString& text);
    // What a click does: the colour chooser; cancelling it changes nothing.
    void chooseColour();
    // "#RRGGBB" while the box holds a colour, else empty.
    QString colourName() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeName();

    IUserDialogs& dialogs_;
    QLabel* name_;
};

}  // namespace quorvex
