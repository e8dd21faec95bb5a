// What the main window tells when something fails: lists that cannot be read whole or made, help
// and folders that nothing can show, and the log a run leaves.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/common/FolderActions.h"
#include "app/common/ProgramLog.h"
#include "app/common/TextFiles.h"
#include "app/lists/ListsFolder.h"
#include "app/shell/ui/mainwindow/HelpWindow.h"
#include "app/tools/testing/TestClips.h"
#include "app/tools/ui/ConverterWindow.h"
#include "testing/Eventually.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <sys/stat.h>

namespace quorvex {
namespace {

QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A list file that cannot be read whole (here a FIFO: reading it would wait for ever) is shown
// read-only with a message naming it, its item commands rest, and no save ever replaces it.
TEST_F(MainWindowTest, AListThatCannotBeReadWholeIsShownReadOnlyAndNeverSaved) {
    writeList("A films", {"a"});
    const QString fifo = lists.path() + "/B odd.flst";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    open();
    EXPECT_FALSE(window->listReadOnly());
    window->tree()->selectNode(window->tree()->listAt(1));
    emit window->tree()->nodeClicked(window->tree()->listAt(1));
    ASSERT_EQ(window->currentListPath(), fifo);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{ListReadOnlyMessage(fifo, "it is not a regular file")});
    EXPECT_TRUE(window->listReadOnly());
    for (const char* key : {"AddFromLocal", "Remove", "Remove All", "MarkUnmark All", "Move Up"})
        EXPECT_FALSE(window->action(key)->isEnabled()) << key;
    window->SaveGridToFile();
    window->waitForListSaves();
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());  // still the FIFO

    // Another list is whole again, with its commands.
    window->tree()->selectNode(window->tree()->listAt(0));
    emit window->tree()->nodeClicked(window->tree()->listAt(0));
    EXPECT_FALSE(window->listReadOnly());
    EXPECT_TRUE(window->action("Move Up")->isEnabled());
}

// Ctrl+N in a lists folder that can no longer take a file says why instead of doing nothing.
TEST_F(MainWindowTest, ANewListThatCannotBeCreatedIsTold) {
    open();
    const int before = window->tree()->listCount();
    ASSERT_TRUE(QDir(lists.path()).removeRecursively());
    window->runCommand("New Items List");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].startsWith("The list " + lists.path() +
                                                     "/New Items List 1.flst cannot be "
                                                     "created: "))
        << dialogs.messageTexts()[0].toStdString();
    EXPECT_EQ(window->tree()->listCount(), before);
}

// Support opens the help's own support page; without a browser the help window shows it. The
// log folder is shown by the file manager, and when none starts the user hears it.
TEST_F(MainWindowTest, SupportAndTheLogFolderAlwaysShowSomething) {
    ASSERT_TRUE(QDir().mkpath(app.path() + "/help"));
    EXPECT_EQ(WriteTextFile("<h1>Support page</h1>", app.path() + "/help/Support.html"), "");
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", (store.path() + "/state").toLocal8Bit());
    open();
    system.shellOpenWorks = false;
    window->runCommand("Support");
    EXPECT_EQ(system.opened, QStringList{app.path() + "/help/Support.html"});
    ASSERT_NE(window->helpWindow(), nullptr);
    EXPECT_TRUE(window->helpWindow()->browser()->toPlainText().contains("Support page"));

    window->runCommand("Show log folder");
    EXPECT_EQ(system.opened.last(), store.path() + "/state/quorvex");
    EXPECT_EQ(dialogs.messageTexts(), QStringList{FolderNotShownMessage(store.path() + "/state/quorvex")});
    qputenv("XDG_STATE_HOME", savedState);
}

// A run of the converter, started from the main window with the real engine, leaves its start
// and its end (with its outcome) in the program's log.
TEST_F(MainWindowTest, ARunLeavesItsStartAndEndInTheLog) {
    const QString logPath = store.path() + "/state/quorvex/quorvex.log";
    InstallProgramLog(logPath);
    ASSERT_TRUE(QDir().mkpath(app.path() + "/Scens"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/A General.xml"),
                            app.path() + "/Scens/A General.xml"));
    ASSERT_TRUE(QDir().mkpath(mediaDir.path() + "/clips"));
    const QStringList clips = MakeTestClips(mediaDir.path() + "/clips", 1, 0.5);
    ASSERT_EQ(clips.size(), 1);
    writeList("Films", {"clip1.mp4"});
    open();
    window->items().setCell(0, ItemColumn::Source, clips[0]);
    QTimer::singleShot(0, [&] {
        auto* converter = qobject_cast<ConverterWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(converter, nullptr);
        converter->destinationCombo()->setCurrentText(mediaDir.path() + "/out/");
        dialogs.answerMessage(DialogAnswer::Yes);  // create the destination folder
        converter->startButton()->click();
        ASSERT_EVENTUALLY(converter->startButton()->isEnabled(), 60000);
        converter->exitButton()->click();
    });
    window->runCommand("Converter");
    RemoveProgramLog();
    const QByteArray log = Content(logPath);
    EXPECT_TRUE(log.contains("info quorvex.runs: Video Converter run started: 1 items -> " +
                             (mediaDir.path() + "/out/").toUtf8()))
        << log.constData();
    EXPECT_TRUE(log.contains("info quorvex.runs: Video Converter run ended: ")) << log.constData();
    EXPECT_LT(log.indexOf("run started"), log.indexOf("run ended"));
}

}  // namespace
}  // namespace quorvex
