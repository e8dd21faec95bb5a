/*
 * Tests the command-line side of QtSystemActions: how SplitCommandLine breaks text into words,
 * that runCommandLine starts a program in the given folder without waiting, and the codes and
 * texts PowerOffFailure builds. Nothing here plays, opens or powers off.
 */
#include "platform/system/QtSystemActions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(SplitCommandLine, QuotesGroupAndBlanksSeparate) {
    EXPECT_EQ(SplitCommandLine("notify-send done"), (QStringList{"notify-send", "done"}));
    EXPECT_EQ(SplitCommandLine("\"/opt/my app/run\" -x \"a b\""), (QStringList{"/opt/my app/run", "-x", "a b"}));
    EXPECT_EQ(SplitCommandLine("sh -c 'x; y' z"), (QStringList{"sh", "-c", "x; y", "z"}));
    // Shell characters stay literal: ;, > and $HOME reach the program unchanged.
    EXPECT_EQ(SplitCommandLine("echo a;b $HOME >f"), (QStringList{"echo", "a;b", "$HOME", ">f"}));
    EXPECT_EQ(SplitCommandLine(R"(a\ b "c\"d" '' e)"), (QStringList{"a b", "c\"d", "", "e"}));
    EXPECT_TRUE(SplitCommandLine("say \"unclosed").isEmpty());
    EXPECT_TRUE(SplitCommandLine("   ").isEmpty());
}

TEST(RunCommandLine, StartsInTheWorkingFolderWithoutWaiting) {
    QTemporaryDir dir;
    QtSystemActions system;
    // touch runs detached, so the test polls up to ten seconds for the file it makes in the
    // working folder.
    ASSERT_TRUE(system.runCommandLine("touch \"made here\"", dir.path()));
    const QString made = dir.path() + "/made here";
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(made) && !deadline.hasExpired()) QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(made));

    EXPECT_FALSE(system.runCommandLine("", dir.path()));
    // A missing program cannot be started, so startDetached reports false.
    EXPECT_FALSE(system.runCommandLine("/no/such/program --flag", dir.path()));
}

TEST(PowerOffFailure, CarriesTheCodeAndText) {
    const PowerOffResult denied = PowerOffFailure(true, "Access denied");
    EXPECT_FALSE(denied.ok);
    EXPECT_EQ(denied.code, int(0x80040000LL + 1582));
    EXPECT_EQ(denied.text,
              "Can't enable shutdown: You do not have the privileges to shutdown "
              "this system. [Access denied]");
    // Three hundred characters are cut to 255 after the prefix.
    const PowerOffResult failed = PowerOffFailure(false, QString(300, 'x'));
    EXPECT_EQ(failed.code, int(0x80040000LL + 1579));
    EXPECT_EQ(failed.text, "ShutdownSystem failed: " + QString(255, 'x'));
}

}  // namespace
}  // namespace quorvex
