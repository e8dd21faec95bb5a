#pragma once
// The tool windows' text links ("Open destination folder", "Set as default", …): a label that
// reads like a link while it can be used and like plain grey text while it cannot.

#include <QString>

class QLabel;
class QWidget;

namespace quorvex {

QLabel* MakeLinkLabel(const QString& text, QWidget* parent);
void SetLinkEnabled(QLabel* link, bool enabled);

}  // namespace quorvex
