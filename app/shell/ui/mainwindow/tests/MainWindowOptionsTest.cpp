// The Options dialog as the main window opens it, and the options it shows after OK.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/settings/ui/OptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace quorvex {
namespace {

// Each command key is paired with the Options page it must open. Destination and Options both
// expect the General page.
TEST_F(MainWindowTest, OptionsCommandsOpenTheDialogOnTheirPageAndOkShowsTheNewOptions) {
    open();
    const std::pair<const char*, OptionsPage> commands[] = {{"General", OptionsPage::General},
                                                            {"Events", OptionsPage::Events},
                                                            {"Destination", OptionsPage::General},
                                                            {"View", OptionsPage::View},
                                                            {"Options", OptionsPage::General}};
    for (const auto& [key, page] : commands) {
        // runCommand opens the dialog modally and returns only once it is closed, so the check is
        // queued with a zero-delay timer. That timer fires inside the dialog's own event loop,
        // where the dialog is the active modal widget. page is copied so each lambda checks its
        // own expected page.
        QTimer::singleShot(0, [&, page = page] {
            auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->currentPage(), page);
            dialog->findChild<QPushButton*>("cmdCancel")->click();
        });
        window->runCommand(key);
    }

    // OK with the title bar turned off hides it at once.
    CurrentOptions().DisplayTitle = true;
    // The title bar is shown first, so the checks below show that OK hid it rather than the
    // starting state.
    window->applyOptions();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* title = dialog->findChild<QCheckBox*>("chkDisplayTitle");
        ASSERT_NE(title, nullptr);
        title->setChecked(false);
        dialog->findChild<QPushButton*>("cmdOK")->click();
    });
    window->runCommand("View");
    // runCommand has returned, so the dialog is already closed through OK.
    EXPECT_FALSE(CurrentOptions().DisplayTitle);
    EXPECT_FALSE(window->findChild<QLabel*>("titleBar")->isVisible());
}

}  // namespace
}  // namespace quorvex
