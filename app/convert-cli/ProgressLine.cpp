#include "app/convert-cli/ProgressLine.h"

#include <unistd.h>

namespace quorvex {

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

void ProgressLine::show(const QString& label, int percent, double framesPerSecond) {
    if (percent == lastPercent_ && label == lastLabel_) return;
    lastPercent_ = percent;
    lastLabel_ = label;
    if (terminal_) out_ << "\r";
    out_ << label << ": " << percent << " %";
    if (framesPerSecond > 0) out_ << " (" << QString::number(framesPerSecond, 'f', 1) << " fps)";
    if (terminal_) {
        open_ = true;
    } else {
        out_ << "\n";
    }
    out_.flush();
}

void ProgressLine::end() {
    if (open_) out_ << "\n";
    open_ = false;
    lastPercent_ = -1;
    out_.flush();
}

}  // namespace quorvex
