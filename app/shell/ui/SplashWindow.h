#pragma once
// The start-up splash: borderless, centred, kept above other windows, faded in; it shows the
// program's name and version and a status line while the windows load.

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace quorvex {

class SplashWindow : public QWidget {
public:
    SplashWindow();

    // Shows the text in the status line at once.
    void setStatus(const QString& text);
    const QStringList& statusHistory() const { return statusHistory_; }

    // Opacity 0, 10, … 250 with a pause of more than 5 ms each, then opaque. startFadeIn
    // returns at once: the fade goes on by the clock while start-up works (each status line
    // and each pass of the event loop moves it on), so it never delays the work. fadeIn waits
    // for its end, processing events.
    void startFadeIn();
    void fadeIn();
    bool fading() const { return fadeTimer_.isActive(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void advanceFade();

    QLabel* status_;
    QElapsedTimer fadeClock_;
    QTimer fadeTimer_;
    QStringList statusHistory_;
};

}  // namespace quorvex
