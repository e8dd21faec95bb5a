/*
 * Builds the pieces that every tool window shares and copies run state into them. Each Make
 * function creates its widgets with the given widget as parent, or with the group box it makes as
 * parent. It returns either one widget or a plain struct of pointers. The layouts it returns have
 * no parent, so the caller must insert them into a layout of its own. ShowRunBars and
 * ShowRunButtons take RunBars and RunButtons values computed elsewhere and write them into the
 * bars and the button row made here. AppendRunLogLine writes into the box made by MakeRunLog.
 */
#include "app/tools/ui/ToolWindowParts.h"

#include "app/tools/RunSession.h"
#include "app/tools/ui/LinkLabel.h"
#include "app/common/ui/WindowHelpers.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace quorvex {

QProgressBar* MakeRunBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    // The format is a literal with no percent placeholder, so the text stays "0 %" whatever the
    // value is. It changes only when a caller sets a new format, as ShowRunBars does.
    bar->setFormat(QStringLiteral("0 %"));
    return bar;
}

QVBoxLayout* MakeToolHeader(const QString& title, const QString& caption, QWidget* parent) {
    QLabel* titleLabel = MakeWindowHeading(title, parent);
    // The layout is made without a parent and gets one only when the caller adds it to a layout of
    // its own.
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    header->addWidget(titleLabel);
    header->addWidget(new QLabel(caption, parent));
    return header;
}

QPlainTextEdit* MakeRunLog(QWidget* parent) {
    auto* log = new QPlainTextEdit(parent);
    log->setReadOnly(true);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    return log;
}

RunButtonRow MakeRunButtons(QWidget* parent) {
    RunButtonRow row;
    row.start = new QPushButton(QStringLiteral("Start"), parent);
    // Start is the default button so that Enter starts a run. Help turns auto-default off below,
    // so giving it focus does not take Enter away from Start.
    row.start->setDefault(true);
    row.abort = new QPushButton(QStringLiteral("Abort"), parent);
    // Abort stays disabled until ShowRunButtons enables it.
    row.abort->setEnabled(false);
    row.exit = new QPushButton(QStringLiteral("Exit"), parent);
    row.help = new QPushButton(QStringLiteral("Help"), parent);
    row.help->setObjectName(QStringLiteral("cmdHelp"));
    row.help->setAutoDefault(false);
    row.layout = new QHBoxLayout;
    row.layout->addWidget(row.help);
    row.layout->addStretch(1);
    row.layout->addWidget(row.start);
    row.layout->addWidget(row.abort);
    row.layout->addWidget(row.exit);
    return row;
}

RunProgressPanel MakeRunProgressPanel(QWidget* parent, const QString& readyText, bool withFps) {
    RunProgressPanel p;
    auto* box = new QGroupBox(parent);
    p.box = box;
    p.current = new QLabel(readyText, box);
    p.current->setTextFormat(Qt::PlainText);
    p.current->setMinimumWidth(1);  // a long file name does not widen the window
    p.currentBar = MakeRunBar(box);
    p.total = new QLabel(box);
    p.runBar = MakeRunBar(box);
    // Without withFps this pointer stays null, so the figures row below and every caller must
    // check it before use.
    if (withFps) p.fps = new QLabel(QStringLiteral("FPS:0"), box);
    p.timeLeft = new QLabel(QStringLiteral("Time Left: 00:00:00"), box);
    p.error = MakeLinkLabel(QStringLiteral("An error appears, click here for more details."), box);
    p.error->setVisible(false);

    auto* figures = new QHBoxLayout;
    if (p.fps) figures->addWidget(p.fps);
    if (p.fps) figures->addStretch(1);
    figures->addWidget(p.error);
    figures->addStretch(1);
    figures->addWidget(p.timeLeft);

    // Installing the layout on the box also gives the figures row, added at the end, its parent.
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(4);
    layout->addWidget(p.current);
    layout->addWidget(p.currentBar);
    layout->addSpacing(6);
    layout->addWidget(p.total);
    layout->addWidget(p.runBar);
    layout->addLayout(figures);
    return p;
}

EndEventBoxes MakeEndEventBoxes(QWidget* parent, const QString& openFolderText) {
    EndEventBoxes e;
    auto* box = new QGroupBox(QStringLiteral("Events when done:"), parent);
    e.box = box;
    e.playSound = new QCheckBox(QStringLiteral("Play sound"), box);
    e.openFolder = new QCheckBox(openFolderText, box);
    e.turnOff = new QCheckBox(QStringLiteral("Turn off computer"), box);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(e.playSound);
    layout->addWidget(e.openFolder);
    layout->addWidget(e.turnOff);
    layout->addStretch(1);
    return e;
}

void AppendRunLogLine(QPlainTextEdit* log, const QString& line) {
    QString shown = line;
    shown.remove(QLatin1Char('\r'));
    // Moving to the end first puts the text at the end even if the user has clicked elsewhere in
    // the box. Moving again afterwards keeps the end in view. insertPlainText adds no newline, so
    // the line must carry its own; a CR LF line becomes a single line break once its CR is
    // removed.
    log->moveCursor(QTextCursor::End);
    log->insertPlainText(shown);
    log->moveCursor(QTextCursor::End);
}

void ShowRunBars(const RunBars& bars, QProgressBar* currentBar, QProgressBar* runBar) {
    currentBar->setValue(bars.current);
    currentBar->setFormat(bars.currentText);
    // The maximum is set before the value because QProgressBar ignores a value outside its current
    // range. With the qMin below, a run of 7 against a maximum of 5 shows 5, which is a full bar.
    runBar->setMaximum(bars.runMaximum);
    // A split can make more parts than it counted; its bar then stays full.
    runBar->setValue(qMin(bars.run, bars.runMaximum));
    runBar->setFormat(bars.runText);
}

void ShowRunButtons(const RunButtons& buttons, const RunButtonRow& row) {
    row.start->setEnabled(buttons.start);
    row.exit->setEnabled(buttons.exit);
    row.abort->setEnabled(buttons.abort);
}

}  // namespace quorvex
