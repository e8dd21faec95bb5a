#pragma once
// A window's help page: F1 anywhere in the window and its Help button open it.

#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

namespace quorvex {

// The file of a shipped help page: "<application folder>/help/<page>".
QString HelpPagePath(const QString& applicationFolder, const QString& page);

// F1 while the window (or any control in it) has the focus, and a click on `button` when one is
// given, run `open`.
void BindHelp(QWidget* window, QAbstractButton* button, std::function<void()> open);

}  // namespace quorvex
