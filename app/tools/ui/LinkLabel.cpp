#include "app/tools/ui/LinkLabel.h"

#include <QLabel>

namespace quorvex {

QLabel* MakeLinkLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAccessibleName(text);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    SetLinkEnabled(label, true);
    return label;
}

void SetLinkEnabled(QLabel* link, bool enabled) {
    const QString text = link->accessibleName().toHtmlEscaped();
    // A rich-text link keeps its link colour when disabled, so a disabled one is plain text.
    link->setText(enabled ? QStringLiteral("<a href=\"#\">") + text + QStringLiteral("</a>") : text);
    link->setEnabled(enabled);
}

}  // namespace quorvex
