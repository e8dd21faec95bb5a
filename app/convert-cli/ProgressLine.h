#pragma once
// The progress line of a script run. On a terminal it is one line rewritten in place; written
// to a file or a pipe, every update is a line of its own, so logs stay readable. A frame rate
// of 0 (sound only) is not shown.

#include <QString>
#include <QTextStream>

namespace quorvex {

// True when standard output is a terminal.
bool StandardOutputIsTerminal();

class ProgressLine {
public:
    ProgressLine(QTextStream& out, bool terminal) : out_(out), terminal_(terminal) {}
    ~ProgressLine() { end(); }

    // "label: 40 % (25.0 fps)"; the same percent twice in a row is shown once.
    void show(const QString& label, int percent, double framesPerSecond = 0);
    // Ends a line rewritten in place, before other output.
    void end();

private:
    QTextStream& out_;
    bool terminal_;
    QString lastLabel_;
    int lastPercent_ = -1;
    bool open_ = false;
};

}  // namespace quorvex
