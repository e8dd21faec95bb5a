#pragma once
// The start-up splash: borderless, centred, kept above other windows, faded in; it shows the
// program's name and version and a status line while the windows load.

#include <QStringList>
#include <QWidget>

class QLabel;

namespace quorvex {

class SplashWindow : public QWidget {
public:
    SplashWindow();

    // Shows the text in the status line at once.
    void setStatus(const QString& text);
    const QStringList& statusHistory() const { return statusHistory_; }

    // Opacity 0, 10, … 250 with a pause of more than 5 ms each, processing events, then opaque.
    void fadeIn();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* status_;
    QStringList statusHistory_;
};

}  // namespace quorvex
