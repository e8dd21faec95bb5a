/*
 * Each test gets fresh temporary folders for the settings store, the application folder, the
 * lists, the media and the per-user config, and SetUp points the environment and the current
 * options at them. A test writes its list files with writeList, then calls open to build and show
 * the window over scripted dialogs, fake system actions, QuickExaminer and fake players. It then
 * drives the window and compares the names shown (order) or saved (storedOrder). Call open before
 * order, storedOrder and addAndWait, since all three go through window.
 */
#pragma once
// A main window over a scratch settings store, application folder and lists folder, with the
// scripted user, fake system actions, a fake media examiner and fake players.

#include "app/lists/ItemListFile.h"
#include "app/lists/ui/ItemGridView.h"
#include "app/lists/ui/ListsTree.h"
#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "app/shell/testing/FakePreviewPlayer.h"
#include "app/shell/ui/mainwindow/MainWindow.h"
#include "testing/QtApplication.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/registry/RegistryRoutines.h"
#include "platform/system/testing/FakeSystemActions.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace quorvex {

// Every file is a two-second video.
class QuickExaminer : public IMediaExaminer {
public:
    // The path is ignored and every file gets the same facts, so a few bytes of 'x' still read as
    // a two-second mpeg4 video.
    MediaFacts examine(const QString&) override {
        MediaFacts facts;
        facts.result = 0;
        facts.lengthText = "0:00:02";
        facts.videoCodec = "mpeg4";
        facts.videoResolution = "320x240";
        facts.audioChannels = 2;
        return facts;
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        ::setenv(kRegistryRootVariable, store.path().toLocal8Bit().constData(), 1);
        ::setenv("QUORVEX_APP_FOLDER", app.path().toLocal8Bit().constData(), 1);
        // The list shown last is remembered per user: never in the real user's settings.
        ::setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
        // The settings subkeys are made as folders under the scratch store; if one cannot be made,
        // the ASSERT skips the test body.
        for (const char* sub : {GeneralSubkey, EventsSubkey, TagsSubkey})
            ASSERT_TRUE(QDir().mkpath(store.path() + "/SOFTWARE/" + CompanyKey + "/" + ProductName + "/" + sub));
        // The options are global, so they are reset whole before this test's values go in;
        // otherwise a change such as AppColour would carry into the next test.
        CurrentOptions() = AppOptions();
        CurrentOptions().ListsFolder = lists.path() + "/";
        CurrentOptions().DisplayPlayer = true;
        CurrentOptions().TagAuthor = "Me";
    }
    // The Yes is queued before close because closing asks a question; a test that never called
    // open has no window and skips this.
    void TearDown() override {
        if (window) {
            dialogs.answerMessage(DialogAnswer::Yes);  // the closing question
            window->close();
            window.reset();
        }
        ::unsetenv(kRegistryRootVariable);
        ::unsetenv("QUORVEX_APP_FOLDER");
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // A media file of `bytes` bytes in the media folder.
    QString media(const QString& name, int bytes = 10) {
        const QString path = mediaDir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return path;
    }

    // A list file of items named after the given names (their media files are created).
    QString writeList(const QString& listName, const QStringList& names, const QString& time = "0:01:00") {
        // Each row gets the given time, so with the default of 0:01:00 five items total 00:05:00.
        // SaveGridToFile returns an empty string when it succeeds.
        ItemListModel model;
        for (const QString& name : names) {
            ItemRow row;
            row.cell(ItemColumn::File) = name;
            row.cell(ItemColumn::Source) = media(name);
            row.cell(ItemColumn::Time) = time;
            row.cell(ItemColumn::Range) = "All";
            row.cell(ItemColumn::RangeAll) = "1";
            row.cell(ItemColumn::Progress) = "Ready.";
            model.appendItem(row);
        }
        const QString path = lists.path() + "/" + listName + ".flst";
        EXPECT_EQ(SaveGridToFile(model, path), "");
        return path;
    }

    // With realPlayers the window plays through Qt Multimedia and libmpv itself.
    void open(bool realPlayers = false) {
        MainWindowServices services;
        services.dialogs = &dialogs;
        services.system = &system;
        services.examiner = &examiner;
        // Without realPlayers, each preview player, whatever its number, is a fake that logs into
        // playerLog; the external player is always a fake.
        if (!realPlayers) services.players = [this](int) { return std::make_unique<FakePreviewPlayer>(playerLog); };
        services.externals = [this] { return std::make_unique<FakeExternalPlayer>(playerLog); };
        window = std::make_unique<MainWindow>(std::move(services));
        window->show();
    }

    QString order() const {
        QStringList names;
        for (const ItemRow& item : window->items().items()) names << item.cell(ItemColumn::File);
        return names.join(',');
    }
    // Waiting for the list saves first makes the file read back hold what the last command saved.
    QString storedOrder(const QString& path) const {
        window->waitForListSaves();
        ItemListModel model;
        LoadGridFromFile(model, path);
        QStringList names;
        for (const ItemRow& item : model.items()) names << item.cell(ItemColumn::File);
        return names.join(',');
    }
    // The spy exists before the call, but wait needs an emission after the call returns, so this
    // fits adds that finish later, within ten seconds.
    void addAndWait(const QStringList& paths) {
        QSignalSpy done(window.get(), &MainWindow::addingFinished);
        window->AddVideoFilesToList(paths);
        ASSERT_TRUE(done.wait(10000));
    }

    // Each folder is removed with its contents when its QTemporaryDir is destroyed; window is
    // declared after them, so it is destroyed first.
    QTemporaryDir store, app, lists, mediaDir, config;
    ScriptedDialogs dialogs;
    FakeSystemActions system;
    QuickExaminer examiner;
    FakePlayerLog playerLog;
    std::unique_ptr<MainWindow> window;
};

}  // namespace quorvex
