#pragma once
// frmOptions, the Options dialog: a page tree on the left, the page's name in a title bar on
// the application colour, the four pages, OK and Cancel. OK stores every page; Cancel stores
// nothing.

#include "app/common/PathHistory.h"
#include "app/settings/GetOptions.h"
#include "app/settings/OptionsPages.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace quorvex {

class ISystemActions;
class IUserDialogs;
class OptionsEventsPage;
class OptionsGeneralPage;
class OptionsTagsPage;
class OptionsViewPage;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(IUserDialogs& dialogs, ISystemActions& system, const QString& appFolder, QWidget* parent);

    // GetOptions' part on the controls: every page shows these options, the title bar their
    // colours.
    void loadOptions(const AppOptions& options);

    void showPage(OptionsPage page);
    OptionsPage currentPage() const;

    // OK: the pages' values become the current options and go to the settings store.
    void storeAndClose();
    const OptionsStoreResult& storeResult() const { return result_; }

    OptionsGeneralPage* generalPage() const { return general_; }
    OptionsEventsPage* eventsPage() const { return events_; }
    OptionsViewPage* viewPage() const { return view_; }
    OptionsTagsPage* tagsPage() const { return tags_; }

    void done(int result) override;

signals:
    // A font colour picked on the View page, for the main window's title text; nothing is
    // stored until OK.
    void fontColourPreview(qint64 colour);

private:
    void showTitleColours(qint64 back, qint64 fore);

    ISystemActions& system_;
    QString appFolder_;
    PathHistory history_;
    QTreeWidget* tree_;
    QLabel* title_;
    QStackedWidget* pages_;
    OptionsGeneralPage* general_;
    OptionsEventsPage* events_;
    OptionsViewPage* view_;
    OptionsTagsPage* tags_;
    QPushButton* ok_;
    QPushButton* cancel_;
    OptionsStoreResult result_;
};

// Opens the Options dialog modally on a page (0 General, 1 Events, 2 View, 3 IDv Tags) over
// the current options. True when OK was pressed: CurrentOptions() then holds the new options
// (stored, unless the store refused a write) and the caller re-applies its view;
// `listsFolderChanged` (may be null) tells it to rebuild its lists tree on the new folder.
// `fontColourPreview`, when given, receives each font colour picked while the dialog is open.
bool OpenOptionsDialog(int page, IUserDialogs& dialogs, ISystemActions& system, QWidget* parent,
                       bool* listsFolderChanged, const std::function<void(qint64)>& fontColourPreview = {});

// The same dialog over the current options on a page, not shown and not run: for pictures of
// the pages. Deleted with `parent`, or by the caller when there is none.
OptionsDialog* CreateOptionsDialog(int page, IUserDialogs& dialogs, ISystemActions& system, QWidget* parent);

}  // namespace quorvex
