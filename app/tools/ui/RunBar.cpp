/*
 * Creates the tool windows' progress bars: range 0 to 100, value 0, centred fixed text "0 %".
 */
#include "app/tools/ui/RunBar.h"

#include <QProgressBar>

namespace quorvex {

QProgressBar* MakeRunBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFormat(QStringLiteral("0 %"));
    return bar;
}

}  // namespace quorvex
