#pragma once
// The tool windows' progress bars: 0 to 100, their own text in the middle ("0 %").

class QProgressBar;
class QWidget;

namespace quorvex {

QProgressBar* MakeRunBar(QWidget* parent);

}  // namespace quorvex
