/*
 * Keeps one process-wide help window opener in a function-local static, and calls it only when the
 * desktop's open fails.
 */
#include "app/common/HelpPages.h"

#include "app/common/ProgramLog.h"
#include "platform/system/SystemActions.h"

namespace quorvex {

namespace {

std::function<void(const QString&)>& HelpWindowOpener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

}  // namespace

void SetHelpWindowOpener(std::function<void(const QString& page)> opener) { HelpWindowOpener() = std::move(opener); }

void ShowHelpPage(ISystemActions& system, const QString& page) {
    if (system.shellOpen(page)) return;
    // Until SetHelpWindowOpener is called, the std::function is empty, so the page is only logged.
    if (HelpWindowOpener()) {
        HelpWindowOpener()(page);
        return;
    }
    qCWarning(logSystem).noquote() << "No browser and no help window to show" << page;
}

}  // namespace quorvex
