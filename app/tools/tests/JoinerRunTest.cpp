// The joiner's run over a list, driven by a scripted control and a scripted user; the bridging
// and joined outputs are small files the test writes where the control was told to write.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "app/common/AppConstants.h"
#include "app/common/TextFiles.h"
#include "app/tools/JoinerRun.h"
#include "app/tools/RunErrorFlag.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "app/tools/tests/ToolsTestApp.h"

namespace quorvex {
namespace {

constexpr char kBridge[] = "A Joining Bridge";
constexpr char kMp4Scenario[] = "Video MP4 - MPEG4 Container";

class JoinerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureCoreApplication();
        ASSERT_TRUE(root_.isValid());
        const QString app = testing::PrepareToolFolders(root_.path(), {"A General", kBridge, kMp4Scenario});
        ASSERT_FALSE(app.isEmpty());
        destination = root_.path() + "/out";
        ASSERT_TRUE(QDir().mkpath(destination));
        sources = root_.path() + "/media";
        host = std::make_unique<FakeToolHost>(app);
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        run = std::make_unique<JoinerRun>(*host, control);
        RunSession& s = run->session();
        QObject::connect(&s, &RunSession::logLine, [this](const QString& l) { log << l; });
        QObject::connect(&s, &RunSession::statusChanged, [this](const QString& t) { statuses << t; });
        QObject::connect(&s, &RunSession::barsChanged, [this](const RunBars& b) { bars = b; });
        QObject::connect(&s, &RunSession::buttonsChanged, [this](const RunButtons& b) { buttons = b; });
        QObject::connect(&s, &RunSession::runEnded, [this](bool aborted) { ended << aborted; });
        QObject::connect(run.get(), &JoinerRun::stageChanged, [this](JoinStage st) { stages << st; });
    }
    void TearDown() override {
        run.reset();
        testing::ForgetToolFolders();
    }

    bool start(const QString& pattern = "joined.[dest_extension]") {
        JoinChoice choice{kBridge, 1, kMp4Scenario, 2, pattern, "My List"};
        return run->start(destination, choice);
    }
    // The scripted job writes `content` where it was told to and ends.
    void finish(const QByteArray& content) {
        QFile f(control.OutputFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << control.OutputFileName().toStdString();
        f.write(content);
        f.close();
        control.done();
    }
    bool waitForStage(JoinStage stage) {
        return testing::RunEventsFor(10000, [&] { return run->stage() == stage; });
    }
    QString out(const QString& name) const { return destination + name; }
    int logged(const QString& text) const {
        int n = 0;
        for (const QString& line : log) n += line.endsWith(':' + text + "\r\n") ? 1 : 0;
        return n;
    }
    bool idle() const { return buttons.start && buttons.exit && !buttons.abort && host->convertEnabled; }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir root_;
    QString destination;
    QString sources;
    ScriptedControl control;
    std::unique_ptr<FakeToolHost> host;
    std::unique_ptr<JoinerRun> run;
    QStringList log;
    QStringList statuses;
    RunBars bars;
    RunButtons buttons;
    QList<bool> ended;
    QList<JoinStage> stages;
};

TEST_F(JoinerRunTest, BridgesEachItemJoinsTheBridgesAndConvertsTheJoinedFile) {
    host->addItems(sources, {"a.avi", "b.avi"});
    host->model.setCell(0, ItemColumn::TagTitle, "[file_name] of [123]");
    ASSERT_TRUE(start());
    EXPECT_EQ(destination, root_.path() + "/out/");
    EXPECT_EQ(stages, QList<JoinStage>{JoinStage::Bridging});
    EXPECT_EQ(host->working.formatCode(), "MPEG");
    EXPECT_EQ(host->scenarios.selectedName(), kMp4Scenario);  // the destination is the default
    EXPECT_EQ(control.started, QStringList{out("tmp/a.avi.mpeg")});
    EXPECT_FALSE(host->convertEnabled);
    EXPECT_TRUE(buttons.abort && !buttons.start && !buttons.exit);
    EXPECT_EQ(logged(" - Start bridging..."), 1);
    EXPECT_EQ(statuses.last(), "Bridging - a.avi");

    control.progress(50, 5);
    finish("AAAA");
    finish("BB");
    ASSERT_TRUE(waitForStage(JoinStage::Converting));
    EXPECT_EQ(logged(" - Start joining..."), 1);
    EXPECT_EQ(logged(" - Done."), 1);  // the end of bridging
    EXPECT_EQ(contents(out("tmp/TempJoinedFile.mpeg")), "AAAABB");
    EXPECT_EQ(host->working.formatCode(), "MP4");
    EXPECT_EQ(control.opened.last(), out("tmp/TempJoinedFile.mpeg"));
    EXPECT_EQ(control.last("InputFileName"), out("tmp/TempJoinedFile.mpeg"));
    EXPECT_EQ(control.OutputFileName(), out("joined.mp4"));
    EXPECT_EQ(control.last("TagTitle"), "a of 1");
    EXPECT_FALSE(control.wrote("RangeStartSeconds"));
    EXPECT_EQ(statuses.last(), "Finishing - This may take some time, please wait... ");

    // The joined MPEG's header length is of no use; the bridged 2 x 10 s are the measure.
    control.progress(100, 8);
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return bars.run == 40; }));
    EXPECT_EQ(bars.runMaximum, 100);
    EXPECT_EQ(bars.runText, "40 %");
    EXPECT_EQ(bars.currentText, "40 %");
    finish("JOINED");
    EXPECT_EQ(stages, (QList<JoinStage>{JoinStage::Bridging, JoinStage::Joining, JoinStage::Converting,
                                        JoinStage::Idle}));
    EXPECT_EQ(ended, QList<bool>{false});
    EXPECT_TRUE(run->finishedConverting());
    EXPECT_EQ(run->joinedFile(), out("joined.mp4"));
    EXPECT_EQ(contents(out("joined.mp4")), "JOINED");
    EXPECT_EQ(statuses.last(), "Ready");
    EXPECT_TRUE(idle());
    EXPECT_EQ(host->progressCells(), (QStringList{"", ""}));  // the joiner leaves the cells alone
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());

    // Closing the window clears the temporary folder but keeps the joined file.
    ClearJoinTempFolder(destination);
    EXPECT_TRUE(QDir(out("tmp")).exists());
    EXPECT_TRUE(QDir(out("tmp")).isEmpty());
    EXPECT_TRUE(QFile::exists(out("joined.mp4")));
}

TEST_F(JoinerRunTest, FewerThanTwoItemsStartNothing) {
    host->addItems(sources, {"a.avi"});
    EXPECT_FALSE(start());
    EXPECT_EQ(host->userDialogs.messageTexts(),
              QStringList{"Nothing to join.\n\nAdd more then one file to the 'My List' items list." +
                          QString(13, ' ')});
    EXPECT_TRUE(control.started.isEmpty());
    EXPECT_FALSE(QDir(out("tmp")).exists());
}

TEST_F(JoinerRunTest, AbortDuringJoiningStopsTheCopyAndTheNextJoinBeginsWithBridging) {
    host->addItems(sources, {"a.avi", "b.avi"});
    ASSERT_TRUE(start());
    finish(QByteArray(64 << 20, 'a'));
    finish(QByteArray(64 << 20, 'b'));
    ASSERT_EQ(run->stage(), JoinStage::Joining);
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    run->abort();
    ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !run->running(); }));
    EXPECT_EQ(run->stage(), JoinStage::Idle);
    EXPECT_EQ(ended, QList<bool>{true});
    EXPECT_EQ(statuses.last(), "Aborted");
    EXPECT_LT(QFile(out("tmp/TempJoinedFile.mpeg")).size(), qint64{128} << 20);
    EXPECT_EQ(control.started.size(), 2);  // nothing was converted
    EXPECT_FALSE(run->finishedConverting());
    EXPECT_TRUE(idle());

    // The bridging files are there; answer "no" twice to keep them.
    host->userDialogs.answerMessage(DialogAnswer::No);
    host->userDialogs.answerMessage(DialogAnswer::No);
    ASSERT_TRUE(start());
    const QStringList texts = host->userDialogs.messageTexts();
    EXPECT_EQ(texts.mid(texts.size() - 2),
              (QStringList{"The file: \n" + out("tmp/a.avi.mpeg") + "\nis already exists, overwrite it?",
                           "The file: \n" + out("tmp/b.avi.mpeg") + "\nis already exists, overwrite it?"}));
    EXPECT_EQ(stages.mid(stages.size() - 2), (QList<JoinStage>{JoinStage::Bridging, JoinStage::Joining}));
    ASSERT_TRUE(waitForStage(JoinStage::Converting));
    EXPECT_EQ(QFile(out("tmp/TempJoinedFile.mpeg")).size(), qint64{128} << 20);
}

TEST_F(JoinerRunTest, AMissingBridgingFileEndsTheRunWithTheJoinError) {
    host->addItems(sources, {"a.avi", "broken.avi"});
    control.unreadable << sources + "/broken.avi";
    ASSERT_TRUE(start());
    finish("A");
    ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !run->running(); }));
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{"Error opening the source file."});
    const QString line = "Cannot open source file: " + out("tmp/broken.avi.mpeg");
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_TRUE(statuses.last().startsWith(line)) << statuses.last().toStdString();
    EXPECT_TRUE(statuses.last().endsWith("(-5)"));
    EXPECT_TRUE(RunErrorFlag());
    EXPECT_EQ(ended, QList<bool>{false});
    EXPECT_FALSE(run->finishedConverting());
    EXPECT_EQ(run->stage(), JoinStage::Idle);
    EXPECT_TRUE(idle());
}

TEST_F(JoinerRunTest, AnAbortedOrFailedConversionLeavesNoJoinedFile) {
    host->addItems(sources, {"a.avi", "b.avi"});
    for (const bool abort : {false, true}) {
        SCOPED_TRACE(abort ? "aborted" : "failed");
        if (abort) {  // the bridging files of the first round are replaced
            host->userDialogs.answerMessage(DialogAnswer::Yes);
            host->userDialogs.answerMessage(DialogAnswer::Yes);
        }
        ASSERT_TRUE(start(abort ? "joined-a.[dest_extension]" : "joined-f.[dest_extension]"));
        finish("A");
        finish("B");
        ASSERT_TRUE(waitForStage(JoinStage::Converting));
        if (abort) {
            host->userDialogs.answerMessage(DialogAnswer::Yes);
            run->abort();
        } else {
            control.error(5, "Muxer Error");
        }
        finish("PARTIAL");  // what a stopped or failed job may leave
        EXPECT_FALSE(QFile::exists(run->joinedFile()));
        EXPECT_EQ(run->finishedConverting(), !abort);
        EXPECT_EQ(ended.last(), abort);
        EXPECT_TRUE(idle());
    }
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

TEST_F(JoinerRunTest, AnUnreadableJoinedFileEndsTheRunInsteadOfWaiting) {
    host->addItems(sources, {"a.avi", "b.avi"});
    control.unreadable << destination + "/tmp/TempJoinedFile.mpeg";
    ASSERT_TRUE(start());
    finish("A");
    finish("B");
    ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !run->running(); }));
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{"Error opening the source file."});
    EXPECT_TRUE(RunErrorFlag());
    EXPECT_TRUE(idle());
    EXPECT_FALSE(QFile::exists(out("joined.mp4")));
}

TEST(SelectCbo, TheBridgeIsLookedForFromTheSecondEntry) {
    EXPECT_EQ(SelectCbo({"Joining Bridge", "B", "A Joining Bridge 2"}, kBridgeScenarioText), 2);
    EXPECT_EQ(SelectCbo({"A General", "Audio AAC", "Video MP4"}, kBridgeScenarioText), 1);
    EXPECT_EQ(SelectCbo({"A General"}, kBridgeScenarioText), 0);
    EXPECT_EQ(SelectCbo({}, kBridgeScenarioText), -1);
}

}  // namespace
}  // namespace quorvex
