#pragma once
// The help pages in a window of the program, for a machine where no browser can be started.

#include <QWidget>

class QTextBrowser;

namespace quorvex {

class HelpWindow : public QWidget {
public:
    // `page` is the HTML file to show first; links between the pages are followed inside.
    HelpWindow(const QString& page, QWidget* owner);

    QTextBrowser* browser() const { return browser_; }
    void showPage(const QString& page);

private:
    QTextBrowser* browser_;
};

}  // namespace quorvex
