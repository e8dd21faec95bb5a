// The control as the tools drive it: presets read back, source information, and the events of
// a job on the owner's thread.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/converter/ConverterControl.h"
#include "platform/converter/ConverterErrors.h"
#include "platform/converter/tests/MediaFixtures.h"
#include "testing/QtApplication.h"

namespace quorvex::testing {
namespace {

QCoreApplication& App() { return EnsureCoreApplication(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Records every event of one control and checks it arrives on the owner's thread.
struct EventLog {
    explicit EventLog(ConverterControl& control) {
        QObject::connect(&control, &ConverterControl::ConvertProgress, [this](int p, double, double) {
            percents.push_back(p);
            onOwnerThread = onOwnerThread && QThread::currentThread() == App().thread();
        });
        QObject::connect(&control, &ConverterControl::ConvertError, [this](int code, const QString& text) {
            errors.push_back({code, text});
            onOwnerThread = onOwnerThread && QThread::currentThread() == App().thread();
        });
        QObject::connect(&control, &ConverterControl::ConvertDone, [this] {
            ++done;
            errorsBeforeDone = static_cast<int>(errors.size());
            onOwnerThread = onOwnerThread && QThread::currentThread() == App().thread();
        });
    }
    // Runs the event loop until `count` ConvertDone arrived, then delivers what is posted
    // already: a job's Done is the last thing its worker posts, so a second, wrong Done (or a
    // late event) would be waiting by now.
    void WaitForDone(int count = 1) {
        QElapsedTimer timer;
        timer.start();
        while (done < count && timer.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::vector<int> percents;
    std::vector<std::pair<int, QString>> errors;
    int done = 0;
    int errorsBeforeDone = 0;
    bool onOwnerThread = true;
};

// Calls `act` once, at the first progress a third of the way or more into a job of the
// three-second fixture: by then both streams have reached the file.
void StopAtAThird(ConverterControl& c, std::function<void()> act) {
    auto once = std::make_shared<bool>(false);
    QObject::connect(&c, &ConverterControl::ConvertProgress, &c, [once, act](int percent, double, double) {
        if (percent < 34 || *once) return;
        *once = true;
        act();
    });
}

void PrepareJob(ConverterControl& c, const std::string& source, const std::string& output, int format) {
    ASSERT_EQ(c.OpenMedia(Q(source)), 0);
    c.SetOutputFormatIndex(format);
    c.SetInputFileName(Q(source));
    c.SetOutputFileName(Q(output));
}

TEST(ConverterControl, PresetsReadBackAndLaterWritesOverride) {
    ConverterControl c;
    c.SetVideoRateIndex(12);  // Avg/Max 700/1400 kbps (VCD Compliant)
    EXPECT_EQ(c.VideoBitrateValue(), 700);
    EXPECT_EQ(c.VideoMaxRateValue(), 1400);
    EXPECT_EQ(c.VideoMinRateValue(), -1);
    EXPECT_GT(c.VideoBufferSizeValue(), 0);
    EXPECT_EQ(c.VideoQMinValue(), -1);
    c.SetVideoBitrateValue(800);
    EXPECT_EQ(c.VideoBitrateValue(), 800);
    EXPECT_EQ(c.VideoRateIndex(), 12);
    c.SetVideoRateIndex(1);  // As Default sets nothing
    EXPECT_EQ(c.VideoBitrateValue(), -1);
    EXPECT_EQ(c.VideoMaxRateValue(), -1);

    c.SetAudioRateIndex(8);  // "288  kbps"
    EXPECT_EQ(c.AudioBitrateValue(), 288);
    c.SetAudioBitrateValue(100);
    EXPECT_EQ(c.AudioBitrateValue(), 100);
    c.SetAudioSampleIndex(4);  // 22.05 KHz
    EXPECT_EQ(c.AudioSampleRateValue(), 22050);
    c.SetAudioSampleIndex(1);
    EXPECT_EQ(c.AudioSampleRateValue(), -1);
}

TEST(ConverterControl, OpenMediaDescribesTheSource) {
    const Fixtures& f = GetFixtures();
    ConverterControl c;
    c.SetRangeStartSeconds(5);
    c.SetRangeLengthSeconds(5);
    c.SetRangeSizeLimitMB(5);
    ASSERT_EQ(c.OpenMedia(Q(f.av)), 0);
    EXPECT_EQ(c.RangeStartSeconds(), 0);  // a new source has no range yet
    EXPECT_EQ(c.RangeLengthSeconds(), 0);
    EXPECT_EQ(c.RangeSizeLimitMB(), 0);
    EXPECT_EQ(c.SourceLengthSeconds(), 3);
    EXPECT_EQ(c.SourceLengthText(), "0:00:03");
    EXPECT_EQ(c.SourceVideoCodec(), "h264");
    EXPECT_EQ(c.SourceVideoResolution(), "320x240");
    EXPECT_EQ(c.SourceVideoFps(), "25");
    EXPECT_EQ(c.SourceAudioCodec(), "aac");
    EXPECT_EQ(c.SourceAudioSample(), "48000 Hz");
    EXPECT_EQ(c.SourceAudioChannels(), 2);

    ASSERT_EQ(c.OpenMedia(Q(f.tone)), 0);
    EXPECT_EQ(c.SourceVideoCodec(), "");
    EXPECT_EQ(c.SourceVideoResolution(), "");
    EXPECT_EQ(c.SourceVideoFps(), "");
    EXPECT_EQ(c.SourceAudioCodec(), "pcm_s16le");
    EXPECT_EQ(c.SourceLengthSeconds(), 2);
    EXPECT_EQ(c.SourceAudioChannels(), 2);

    for (const std::string& bad : {f.text, f.truncated, f.missing, f.dir}) {
        EXPECT_NE(c.OpenMedia(Q(bad)), 0) << bad;
    }
}

TEST(ConverterControl, ACompletedJobRaisesProgressAndOneDone) {
    App();
    const std::string out = OutputPath("job.mp4");
    ConverterControl c;
    EventLog log(c);
    PrepareJob(c, GetFixtures().av, out, 7);
    c.SetTagsEnabled(true);
    c.SetTagTitle("Title");
    c.PrepareConversion();
    c.SetTagTitle("changed after PrepareConversion");
    c.StartConversion();
    EXPECT_TRUE(c.IsConverting());
    EXPECT_EQ(log.done, 0);  // StartConversion returned before the job ended
    log.WaitForDone();
    EXPECT_EQ(log.done, 1);
    EXPECT_TRUE(log.errors.empty());
    ASSERT_FALSE(log.percents.empty());
    EXPECT_EQ(log.percents.back(), 100);
    EXPECT_TRUE(log.onOwnerThread);
    EXPECT_FALSE(c.IsConverting());
    EXPECT_EQ(c.OutputFileName(), Q(out));
    // The job reads the source OpenMedia left open: nothing of its start may be lost.
    const OutputInfo info = ReadOutput(out);
    EXPECT_EQ(info.videoCodec, "h264");
    EXPECT_NEAR(info.duration, 3.0, 0.1);
    EXPECT_TRUE(info.decodes);
    EXPECT_EQ(info.tags.count("title") ? info.tags.at("title") : "", "Title");
}

TEST(ConverterControl, AFailedJobRaisesErrorThenOneDoneAndNoOutput) {
    App();
    const std::string out = OutputPath("failed.avi");
    ConverterControl c;
    EventLog log(c);
    PrepareJob(c, GetFixtures().av, out, 1);
    c.SetVideoCodecIndex(14);  // Microsoft MPEG-4 v1: no encoder
    c.PrepareConversion();
    c.StartConversion();
    log.WaitForDone();
    EXPECT_EQ(log.done, 1);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errorsBeforeDone, 1);
    EXPECT_EQ(log.errors[0].first, ErrorCode(ConverterError::VideoCodecUnavailable));
    EXPECT_TRUE(log.onOwnerThread);
    EXPECT_TRUE(c.OutputFileName().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(out));

    // A source that vanished between OpenMedia and the start fails the same way.
    c.SetVideoCodecIndex(1);
    c.SetInputFileName(Q(GetFixtures().missing));
    c.SetOutputFileName(Q(out));
    c.PrepareConversion();
    c.StartConversion();
    log.WaitForDone(2);
    EXPECT_EQ(log.done, 2);
    EXPECT_EQ(log.errors.back().first, ErrorCode(ConverterError::SourceUnreadable));
    EXPECT_TRUE(c.OutputFileName().isEmpty());
}

// Without its media module (a broken installation) the control cannot read or convert anything,
// and says so: the probe fails, and a job ends with the module's problem and no output. The
// module is loaded once per process, hence a process of its own.
TEST(ConverterControl, WithoutTheMediaModuleNothingIsReadAndAJobFailsSayingWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("QUORVEX_MEDIA_MODULE", "/nonexistent/libquorvex_media.so");
            App();
            const std::string out = OutputPath("no-module.avi");
            ConverterControl c;
            EventLog log(c);
            const bool probeFailed = c.OpenMedia(Q(GetFixtures().av)) == ErrorCode(ConverterError::SourceUnreadable);
            c.SetInputFileName(Q(GetFixtures().av));
            c.SetOutputFileName(Q(out));
            c.StartConversion();
            log.WaitForDone();
            const bool failed = log.done == 1 && log.errors.size() == 1 &&
                                log.errors[0].first == ErrorCode(ConverterError::SourceUnreadable) &&
                                log.errors[0].second.contains(QStringLiteral("/nonexistent/libquorvex_media.so")) &&
                                c.OutputFileName().isEmpty() && !std::filesystem::exists(out);
            std::fprintf(stderr, "%s\n", qPrintable(log.errors.empty() ? QString() : log.errors[0].second));
            std::_Exit(probeFailed && failed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "The media module was not found");
}

// Stopped a third of the way in, the job publishes nothing: the file that was at the output's
// name before (an earlier good conversion) stays as it was, no temporary is left, and the
// output name reads empty. A job that ignored the stop would run to the end and replace it.
TEST(ConverterControl, AStoppedJobRaisesOneDoneAndNoErrorAndKeepsTheEarlierFile) {
    App();
    const std::string out = OutputPath("stopped.ogm");
    std::ofstream(out) << "earlier output";
    ConverterControl c;
    EventLog log(c);
    StopAtAThird(c, [&c] { c.StopConversion(); });
    PrepareJob(c, GetFixtures().av, out, 11);
    c.SetVideoResolutionIndex(16);  // slow enough to be stopped midway
    c.PrepareConversion();
    c.StartConversion();
    log.WaitForDone();
    EXPECT_EQ(log.done, 1);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(log.onOwnerThread);
    ASSERT_FALSE(log.percents.empty());
    EXPECT_LT(log.percents.back(), 100);
    EXPECT_FALSE(TemporaryLeftBeside(out));
    EXPECT_TRUE(c.OutputFileName().isEmpty());
    EXPECT_EQ(std::filesystem::file_size(out), 14u);
}

// A join without re-encoding is a job like a conversion: one Done, the file under its name only
// when complete; a stopped one leaves no file and keeps what was there.
TEST(ConverterControl, AStreamJoinIsAJobAndAStoppedOneLeavesNoFile) {
    App();
    const QStringList sources(40, Q(GetFixtures().av));  // long enough to be stopped at once
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "completed");
        const std::string out = OutputPath(stop ? "join-stopped.mp4" : "join-done.mp4");
        std::ofstream(out) << "earlier output";
        ConverterControl c;
        EventLog log(c);
        c.SetOutputFormatIndex(7);
        c.SetOutputFileName(Q(out));
        EXPECT_EQ(c.CheckStreamJoin(sources).refusal, "");
        EXPECT_EQ(c.CheckStreamJoin(sources).lengthSeconds, 120);
        c.StartStreamJoin(sources);
        if (stop) c.StopConversion();
        log.WaitForDone();
        EXPECT_EQ(log.done, 1);
        EXPECT_TRUE(log.errors.empty());
        EXPECT_TRUE(log.onOwnerThread);
        EXPECT_FALSE(TemporaryLeftBeside(out));
        if (stop) {
            EXPECT_TRUE(c.OutputFileName().isEmpty());
            EXPECT_EQ(std::filesystem::file_size(out), 14u);
        } else {
            EXPECT_EQ(c.OutputFileName(), Q(out));
            ASSERT_FALSE(log.percents.empty());
            EXPECT_EQ(log.percents.back(), 100);
            EXPECT_NEAR(ReadOutput(out).duration, 120, 0.2);
        }
    }
}

TEST(ConverterControl, StartWhileBusyIsRefusedAndTheJobStillEndsOnce) {
    App();
    ConverterControl c;
    EventLog log(c);
    PrepareJob(c, GetFixtures().av, OutputPath("busy.avi"), 1);
    c.PrepareConversion();
    c.StartConversion();
    c.StartConversion();
    log.WaitForDone();
    EXPECT_EQ(log.done, 1);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].first, ErrorCode(ConverterError::Busy));
}

// Whether or not the program closed the control first, destruction stops the job rather than
// waiting for it to finish, and the file is complete (no temporary left) by the time it returns:
// destroyed a third of the way in, it leaves a valid file cut short.
TEST(ConverterControl, DestroyingTheControlStopsItsJobAndWaitsForIt) {
    App();
    for (const bool shutDownFirst : {false, true}) {
        for (const bool atOnce : {true, false}) {
            SCOPED_TRACE(std::string(shutDownFirst ? "shut down, then destroyed" : "destroyed") +
                         (atOnce ? " at once" : " a third of the way in"));
            const std::string out =
                OutputPath(std::string(shutDownFirst ? "shut" : "dropped") + (atOnce ? "-at-once.avi" : ".avi"));
            int events = 0;
            auto c = std::make_unique<ConverterControl>();
            bool destroyed = false;
            const auto destroy = [&] {
                events = 0;
                QObject::connect(c.get(), &ConverterControl::ConvertProgress, [&events] { ++events; });
                QObject::connect(c.get(), &ConverterControl::ConvertDone, [&events] { ++events; });
                if (shutDownFirst) c->ShutdownControl();
                c.reset();
                destroyed = true;
            };
            PrepareJob(*c, GetFixtures().av, out, 1);
            c->SetVideoResolutionIndex(16);  // a second at least, were it not stopped
            if (!atOnce) StopAtAThird(*c, [&] { QTimer::singleShot(0, destroy); });
            c->PrepareConversion();
            c->StartConversion();
            if (atOnce) destroy();
            QElapsedTimer timer;
            timer.start();
            while (!destroyed && timer.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ASSERT_TRUE(destroyed);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(events, 0);  // nothing reached the dead control
            EXPECT_FALSE(TemporaryLeftBeside(out));
            // A stopped job publishes nothing, however far it got.
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

}  // namespace
}  // namespace quorvex::testing
