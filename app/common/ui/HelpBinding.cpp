/*
 * Help page paths are built by plain string joining, and F1 and an optional button are wired to
 * one open callback.
 */
#include "app/common/ui/HelpBinding.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace quorvex {

QString HelpPagePath(const QString& applicationFolder, const QString& page) {
    return applicationFolder + QStringLiteral("/help/") + page;
}

void BindHelp(QWidget* window, QAbstractButton* button, std::function<void()> open) {
    // The shortcut is a child of the window, so it and its connection go away with the window.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, open);
    if (button) QObject::connect(button, &QAbstractButton::clicked, window, std::move(open));
}

}  // namespace quorvex
