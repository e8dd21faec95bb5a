/*
 * Builds the run panel from top to bottom: the status label and the current job's bar, a gap, the
 * total label and the run's bar, then a row holding the frame rate, the hidden error link and the
 * time left. The constructor only creates and places the widgets. bind then wires a RunSession to
 * them: text signals go straight to the labels, and barsChanged goes through showBars. Until bind
 * is called, the panel shows its opening texts: "Ready", "FPS:0" and "Time Left: 00:00:00".
 */
#include "app/tools/ui/RunProgressPanel.h"

#include "app/tools/RunSession.h"
#include "app/tools/ui/LinkLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quorvex {
namespace {

// The fixed format has no placeholder, so the text stays "0 %" until showBars sets the session's
// text.
QProgressBar* MakeRunBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFormat(QStringLiteral("0 %"));
    return bar;
}

}  // namespace

RunProgressPanel::RunProgressPanel(QWidget* parent) : QGroupBox(parent) {
    lblProgressCurrent_ = new QLabel(QStringLiteral("Ready"), this);
    lblProgressCurrent_->setTextFormat(Qt::PlainText);
    lblProgressCurrent_->setMinimumWidth(1);  // a long file name does not widen the window
    currentBar_ = MakeRunBar(this);
    lblProgressTotal_ = new QLabel(this);
    runBar_ = MakeRunBar(this);
    lblFPS_ = new QLabel(QStringLiteral("FPS:0"), this);
    lblTimeLeft_ = new QLabel(QStringLiteral("Time Left: 00:00:00"), this);
    lblError_ = MakeLinkLabel(QStringLiteral("An error appears, click here for more details."), this);
    // Hidden until the session emits errorLinkVisible(true).
    lblError_->setVisible(false);

    auto* figures = new QHBoxLayout;
    figures->addWidget(lblFPS_);
    // The stretches on both sides keep the error link centred between the frame rate and the time
    // left.
    figures->addStretch(1);
    figures->addWidget(lblError_);
    figures->addStretch(1);
    figures->addWidget(lblTimeLeft_);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(lblProgressCurrent_);
    layout->addWidget(currentBar_);
    layout->addSpacing(6);
    layout->addWidget(lblProgressTotal_);
    layout->addWidget(runBar_);
    layout->addLayout(figures);

    const std::pair<QWidget*, const char*> names[] = {
        {currentBar_, "XP_ProgressBarCurrent"}, {runBar_, "XP_ProgressBar1"},
        {lblProgressCurrent_, "lblProgressCurrent"}, {lblProgressTotal_, "lblProgressTotal"},
        {lblFPS_, "lblFPS"}, {lblTimeLeft_, "lblTimeLeft"}, {lblError_, "lblError"},
    };
    for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
}

// Every signal carries ready-made text, so the labels take it unchanged. Only the bars need
// showBars, because one signal updates several widgets.
void RunProgressPanel::bind(RunSession& s) {
    connect(&s, &RunSession::statusChanged, lblProgressCurrent_, &QLabel::setText);
    connect(&s, &RunSession::totalChanged, lblProgressTotal_, &QLabel::setText);
    connect(&s, &RunSession::timeLeftChanged, lblTimeLeft_, &QLabel::setText);
    connect(&s, &RunSession::barsChanged, this, &RunProgressPanel::showBars);
    connect(&s, &RunSession::errorLinkVisible, lblError_, &QWidget::setVisible);
}

// The current bar keeps its 0 to 100 range, so bars.current is a percentage. The run bar's maximum
// is set before its value because QProgressBar ignores values outside its range. With an old
// maximum of 100, a new maximum of 500 and a value of 250, setting the value first would leave the
// bar where it was.
void RunProgressPanel::showBars(const RunBars& bars) {
    currentBar_->setValue(bars.current);
    currentBar_->setFormat(bars.currentText);
    runBar_->setMaximum(bars.runMaximum);
    runBar_->setValue(bars.run);
    runBar_->setFormat(bars.runText);
    lblFPS_->setText(bars.fps);
}

}  // namespace quorvex
