#pragma once
// The part of every tool window that shows a run: the status line, the current job's bar, the
// "Total (i/n)" line and the run's bar, the frame rate, the time left and the error link. It
// shows what its RunSession says.

#include <QGroupBox>

class QLabel;
class QProgressBar;

namespace quorvex {

class RunSession;
struct RunBars;

class RunProgressPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit RunProgressPanel(QWidget* parent);

    void bind(RunSession& session);

    QLabel* statusLabel() const { return lblProgressCurrent_; }
    QProgressBar* currentBar() const { return currentBar_; }
    QLabel* totalLabel() const { return lblProgressTotal_; }
    QProgressBar* runBar() const { return runBar_; }
    QLabel* fpsLabel() const { return lblFPS_; }
    QLabel* timeLeftLabel() const { return lblTimeLeft_; }
    QLabel* errorLink() const { return lblError_; }

private:
    void showBars(const RunBars& bars);

    QLabel* lblProgressCurrent_ = nullptr;
    QProgressBar* currentBar_ = nullptr;
    QLabel* lblProgressTotal_ = nullptr;
    QProgressBar* runBar_ = nullptr;
    QLabel* lblFPS_ = nullptr;
    QLabel* lblTimeLeft_ = nullptr;
    QLabel* lblError_ = nullptr;
};

}  // namespace quorvex
