#include "app/shell/ui/mainwindow/HelpWindow.h"

#include "app/common/AppConstants.h"
#include "app/common/ui/WindowHelpers.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvex {

HelpWindow::HelpWindow(const QString& page, QWidget* owner)
    : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
    setWindowTitle(AppTitle() + QStringLiteral(" Help"));
    SetWindowIconByName(this, QStringLiteral("AAA"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // Addresses outside the help pages go to whatever the desktop has; pages stay in here.
    browser_->setOpenExternalLinks(true);
    showPage(page);
    resize(760, 600);
}

void HelpWindow::showPage(const QString& page) { browser_->setSource(QUrl::fromLocalFile(page)); }

}  // namespace quorvex
