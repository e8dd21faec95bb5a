#pragma once
// Showing a page of the program's help (HTML files in "help/" of the application folder). The
// desktop's browser is tried first; where none can be started the page opens in the program's
// own help window, which the main window provides, so a Help button never does nothing.

#include <QString>

#include <functional>

namespace quorvex {

class ISystemActions;

// The program's own help window, showing `page`; set once by the main window.
void SetHelpWindowOpener(std::function<void(const QString& page)> opener);

// The desktop's browser on the page, or the help window when no browser starts. A page that
// neither can show is logged.
void ShowHelpPage(ISystemActions& system, const QString& page);

}  // namespace quorvex
