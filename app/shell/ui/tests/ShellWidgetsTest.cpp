/*
 * Tests small shell widgets against real Qt events. A numbers-only key filter drops other keys and
 * reports each one as a tip through scripted dialogs. A combo adapter is filled from a path
 * history file, and the splash window fades, shows a status line and closes on a double-click.
 * Window icons are looked up by name. Each test builds its widgets on the stack after SetUp has
 * made sure a QApplication exists.
 */
#include "app/common/ui/ComboPathAdapter.h"
#include "app/common/ui/NumbersOnlyFilter.h"
#include "app/shell/ui/SplashWindow.h"
#include "app/common/ui/WindowHelpers.h"
#include "testing/QtApplication.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

class ShellWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { testing::EnsureApplication(); }
};

TEST_F(ShellWidgetsTest, NumericFieldDropsOtherKeysWithATip) {
    ScriptedDialogs dialogs;
    QLineEdit field;
    NumbersOnlyFilter::install(&field, dialogs);
    // From "12a-3", the letter is dropped with a tip and the minus passes, giving "12-3".
    QTest::keyClicks(&field, "12a-3");
    EXPECT_EQ(field.text(), "12-3");
    EXPECT_EQ(dialogs.tips(), QStringList{"Numbers only."});

    // Backspace removes "3", Left moves before "-", and Delete removes "-", which leaves "12".
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClick(&field, Qt::Key_Delete);  // keys that type nothing pass
    EXPECT_EQ(field.text(), "12");
    QTest::keyClicks(&field, ".,x ");
    EXPECT_EQ(field.text(), "12");
    // Five tips in all: one for "a" and one for each of the four characters in ".,x ".
    EXPECT_EQ(dialogs.tips().size(), 5);
}

TEST_F(ShellWidgetsTest, ComboFollowsThePathHistory) {
    QTemporaryDir dir;
    const PathHistory history(dir.path() + "/PathHistory");
    // add returns an empty string when it succeeds.
    ASSERT_EQ(history.add("/b/"), "");
    ASSERT_EQ(history.add("/a/"), "");
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("/typed/");
    ComboPathAdapter adapter(&combo);

    EXPECT_EQ(RangeComboLast(adapter, history), "");
    FillCombInLast(adapter, history);
    // Three entries: the typed text first, then the two paths from the history.
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "/typed/");
    EXPECT_EQ(combo.currentText(), "/typed/");

    QTemporaryDir empty;
    combo.setEditText("/kept/");
    // An empty history empties the item list, but the edit text is kept.
    FillCombInLast(adapter, PathHistory(empty.path() + "/PathHistory"));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentText(), "/kept/");
}

TEST_F(ShellWidgetsTest, SplashFadesInShowsStatusAndClosesOnDoubleClick) {
    SplashWindow splash;
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    splash.show();
    splash.fadeIn();
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0);
    splash.setStatus("Loading options...");
    EXPECT_EQ(splash.findChild<QLabel*>("splashStatus")->text(), "Loading options...");
    QTest::mouseDClick(&splash, Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());
}

// Start-up starts the fade and goes on with its work at once; the fade still ends opaque.
TEST_F(ShellWidgetsTest, SplashFadeRunsAlongsideTheWork) {
    SplashWindow splash;
    splash.show();
    splash.startFadeIn();
    EXPECT_TRUE(splash.fading());
    splash.setStatus("Loading options...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !splash.fading(); }));
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0);
}

TEST_F(ShellWidgetsTest, WindowIconsComeFromTheProgramsIconsByName) {
    QWidget window;
    SetWindowIconByName(&window, "AAA");
    EXPECT_FALSE(window.windowIcon().availableSizes().isEmpty());
    const qint64 key = window.windowIcon().cacheKey();
    // An unknown name leaves the icon unchanged, which the same cache key shows.
    SetWindowIconByName(&window, "no such icon");
    EXPECT_EQ(window.windowIcon().cacheKey(), key);
}

}  // namespace
}  // namespace quorvex
