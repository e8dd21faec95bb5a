/*
 * Builds the progress window for an AddFilesRun and wires it both ways. The run drives the bar's
 * range and value and the status text, while Cancel, Escape and closing the window all call the
 * run's cancel. The window holds the run by reference, so the run must outlive it.
 */
#include "app/lists/ui/AddingWindow.h"

#include "app/lists/AddFilesRun.h"
#include "app/common/ui/WindowHelpers.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvex {

AddingWindow::AddingWindow(AddFilesRun& run, QWidget* owner) : QDialog(owner), run_(run) {
    setWindowTitle(QStringLiteral("Adding..."));
    SetWindowIconByName(this, QStringLiteral("replace2"));
    setModal(false);
    ApplyBackColour(this);
    status_ = new QLabel(QStringLiteral("Adding..."), this);
    status_->setTextFormat(Qt::PlainText);
    status_->setMinimumWidth(420);
    status_->setWordWrap(false);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, [this] { run_.cancel(); });
    connect(&run, &AddFilesRun::progressRange, bar_, &QProgressBar::setRange);
    connect(&run, &AddFilesRun::progressValue, bar_, &QProgressBar::setValue);
    // The full text goes into the window title. The label gets a middle-elided copy fitted to its
    // current width, so both the start and the end of a long path stay visible.
    connect(&run, &AddFilesRun::statusText, this, [this](const QString& text) {
        setWindowTitle(text);
        status_->setText(fontMetrics().elidedText(text, Qt::ElideMiddle, status_->width()));
    });
}

void AddingWindow::closeEvent(QCloseEvent* event) {
    run_.cancel();
    QDialog::closeEvent(event);
}

// Escape reaches the dialog through reject, so it cancels the run here rather than only hiding the
// window.
void AddingWindow::reject() {
    run_.cancel();
    QDialog::reject();
}

}  // namespace quorvex
