#pragma once
// The parts every tool window has in the same form: the title and caption at the top, the log
// box, the progress panel (status, item bar, run bar, time left, error link), and the Start /
// Abort / Exit row, with the small routines that show a run in them.

#include <QString>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace quorvex {

struct RunBars;
struct RunButtons;

// A bar from 0 to 100 that shows its own text, "0 %" at first.
QProgressBar* MakeRunBar(QWidget* parent);
// The window's title in large bold type over its one-line caption.
QVBoxLayout* MakeToolHeader(const QString& title, const QString& caption, QWidget* parent);
// The read-only log box of the "Log" tab.
QPlainTextEdit* MakeRunLog(QWidget* parent);

struct RunButtonRow {
    QPushButton* start = nullptr;  // the default button
    QPushButton* abort = nullptr;  // disabled until a run starts
    QPushButton* exit = nullptr;
    QPushButton* help = nullptr;  // at the left end of the row
    QHBoxLayout* layout = nullptr;
};
RunButtonRow MakeRunButtons(QWidget* parent);

struct RunProgressPanel {
    QWidget* box = nullptr;
    QLabel* current = nullptr;  // lblProgressCurrent
    QProgressBar* currentBar = nullptr;
    QLabel* total = nullptr;  // lblProgressTotal
    QProgressBar* runBar = nullptr;
    QLabel* fps = nullptr;  // only when asked for
    QLabel* timeLeft = nullptr;
    QLabel* error = nullptr;  // hidden link to last_error.txt
};
RunProgressPanel MakeRunProgressPanel(QWidget* parent, const QString& readyText, bool withFps);

// "Events when done:" with its three boxes; the middle one opens the destination folder (the
// audio CD window calls it "Open the CD door").
struct EndEventBoxes {
    QWidget* box = nullptr;
    QCheckBox* playSound = nullptr;
    QCheckBox* openFolder = nullptr;
    QCheckBox* turnOff = nullptr;
};
EndEventBoxes MakeEndEventBoxes(QWidget* parent, const QString& openFolderText);

// A log line (CR LF form) at the end of the box, shown as a plain line.
void AppendRunLogLine(QPlainTextEdit* log, const QString& line);
void ShowRunBars(const RunBars& bars, QProgressBar* currentBar, QProgressBar* runBar);
void ShowRunButtons(const RunButtons& buttons, const RunButtonRow& row);

}  // namespace quorvex
