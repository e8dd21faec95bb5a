// cFileTools and its worker-thread runner: chunked progress, the result codes, abort, sizes past
// 2 GiB, and what reaches the owner's thread.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include "app/tools/BackgroundJoin.h"
#include "app/tools/FileTools.h"
#include "app/tools/tests/ToolsTestApp.h"

namespace quorvex {
namespace {

// Records each signal of a watched source as one string, in arrival order. A test can then compare
// the whole sequence in one check, including that "done" comes last.
struct Seen {
    QStringList events;  // "progress n percent position", "aborted", "done", "error code text"
    // This is an abbreviated template. It works for any type with ProgressFileJoin, Aborted, Done
    // and Error signals of these signatures; here that means cFileTools and BackgroundJoin.
    void watch(auto& source) {
        using S = std::remove_reference_t<decltype(source)>;
        QObject::connect(&source, &S::ProgressFileJoin, [this](const QString&, int n, int p, qint64 pos) {
            events << QString("progress %1 %2 %3").arg(n).arg(p).arg(pos);
        });
        QObject::connect(&source, &S::Aborted, [this] { events << "aborted"; });
        QObject::connect(&source, &S::Done, [this] { events << "done"; });
        QObject::connect(&source, &S::Error, [this](int code, const QString& text) {
            events << QString("error %1 %2").arg(code).arg(text);
        });
    }
};

class FileToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureCoreApplication();
        ASSERT_TRUE(dir.isValid());
    }
    // Writes size bytes of fill and returns the path. Failures are reported with EXPECT rather
    // than ASSERT because gtest's ASSERT macros return void and cannot be used in a function that
    // returns a value.
    QString file(const QString& name, qint64 size, char fill) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(QByteArray(size, fill)), size);
        return path;
    }
    // On failure it returns a marker instead of an empty array, so a missing file cannot match an
    // expected empty content.
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir;
};

TEST_F(FileToolsTest, CopiesEachSourceInChunksAndReportsEveryChunk) {
    cFileTools tools;
    Seen seen;
    seen.watch(tools);
    tools.Init();
    tools.FilesAdd(file("a.mpeg", 50000, 'a'));
    tools.FilesAdd(file("b.mpeg", 10, 'b'));
    EXPECT_EQ(tools.FilesCounter(), 2);
    // With a 24576-byte buffer the 50000-byte source takes three chunks. 24576 bytes is 49.15 %
    // and 49152 is 98.30 %, reported as 49 and 98; the last 848 bytes bring it to 100. The 10-byte
    // source fits in one chunk.
    tools.SetBufferSize(24576);
    tools.SetDestinationFile(dir.filePath("joined.mpeg"));
    EXPECT_EQ(tools.JoinFiles(), 0);
    EXPECT_EQ(seen.events, (QStringList{"progress 1 49 24576", "progress 1 98 49152", "progress 1 100 50000",
                                        "progress 2 100 10", "done"}));
    EXPECT_EQ(contents(dir.filePath("joined.mpeg")), QByteArray(50000, 'a') + QByteArray(10, 'b'));
}

TEST_F(FileToolsTest, ResultCodesAndTheirEvents) {
    const QString source = file("a.mpeg", 100, 'a');
    struct Case {
        const char* name;
        QStringList sources;
        QString destination;
        qint64 buffer;
        int result;
        QString firstEvent;
        bool done;
    };
    // Each row gives the inputs, the expected return value and the start of the first Error text.
    // Only the zero-buffer row still copies: it uses the size its message names and so also emits
    // done.
    const Case cases[] = {
        {"no destination", {source}, "", 10, -1, "error -1 Destination file is not deaclered", false},
        {"no sources", {}, dir.filePath("o1"), 10, -2, "error -2 Nothing to join", false},
        {"no chunk size", {source}, dir.filePath("o2"), 0, 0, "error -3 Buffer size has not set. Set to 8192", true},
        {"destination not creatable",
         {source},
         dir.filePath("none/o3"),
         10,
         -4,
         "error -4 Cannot open detination file: " + dir.filePath("none/o3"),
         false},
        {"source missing",
         {source, dir.filePath("gone.mpeg")},
         dir.filePath("o4"),
         10,
         -5,
         "error -5 Cannot open source file: " + dir.filePath("gone.mpeg"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cFileTools tools;
        Seen seen;
        QStringList errors;
        // This separate list keeps only Error texts, so the first error is found even if progress
        // events come before it.
        QObject::connect(&tools, &cFileTools::Error,
                         [&](int code, const QString& text) { errors << QString("error %1 %2").arg(code).arg(text); });
        seen.watch(tools);
        for (const QString& s : c.sources) tools.FilesAdd(s);
        tools.SetDestinationFile(c.destination);
        tools.SetBufferSize(c.buffer);
        EXPECT_EQ(tools.JoinFiles(), c.result);
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors.first().startsWith(c.firstEvent)) << errors.first().toStdString();
        EXPECT_EQ(seen.events.contains("done"), c.done);
    }
}

TEST_F(FileToolsTest, AbortStopsTheCopyAndLaterSourcesAreNotCopied) {
    cFileTools tools;
    Seen seen;
    seen.watch(tools);
    tools.FilesAdd(file("a.mpeg", 3000, 'a'));
    tools.FilesAdd(file("b.mpeg", 3000, 'b'));
    tools.SetBufferSize(1000);
    tools.SetDestinationFile(dir.filePath("joined.mpeg"));
    // Aborting inside the first progress slot stops the join after its first 1000-byte chunk of
    // 3000 (33 %). b.mpeg is never copied, and the return value is still 0.
    QObject::connect(&tools, &cFileTools::ProgressFileJoin, [&] { tools.Abort(); });
    EXPECT_EQ(tools.JoinFiles(), 0);
    EXPECT_EQ(seen.events, (QStringList{"progress 1 33 1000", "aborted", "done"}));
    EXPECT_EQ(contents(dir.filePath("joined.mpeg")).size(), 1000);

    // The next join starts afresh.
    seen.events.clear();
    QObject::disconnect(&tools, &cFileTools::ProgressFileJoin, nullptr, nullptr);
    seen.watch(tools);
    // The destination ends with 6000 bytes, not 7000, so a new join rewrites the file rather than
    // appending to what the aborted join left.
    EXPECT_EQ(tools.JoinFiles(), 0);
    EXPECT_EQ(seen.events.last(), "done");
    EXPECT_EQ(contents(dir.filePath("joined.mpeg")).size(), 6000);
}

TEST_F(FileToolsTest, SourcesOfTwoGibibytesAndMoreAreCountedInFull) {
    // A sparse source costs no disk; the copy goes to the null device.
    const QString big = dir.filePath("big.mpeg");
    // 2^31 + 50000 bytes does not fit in a 32-bit int, so positions and percentages must be
    // counted in 64 bits.
    const qint64 size = (qint64{1} << 31) + 50000;
    {
        // POSIX open and ftruncate give the file its full length without writing any data; its
        // content reads as zeros.
        const int fd = ::open(QFile::encodeName(big).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ASSERT_EQ(::close(fd), 0);
    }
    cFileTools tools;
    QList<qint64> positions;
    QList<int> percents;
    QObject::connect(&tools, &cFileTools::ProgressFileJoin, [&](const QString&, int, int p, qint64 pos) {
        positions << pos;
        percents << p;
    });
    tools.FilesAdd(big);
    // Chunks are 64 MiB. 2^31 / 2^26 = 32 full chunks, plus one of 50000 bytes, gives the 33
    // events; the sixteenth ends at 16 x 2^26 = 2^30.
    tools.SetBufferSize(qint64{64} << 20);
    tools.SetDestinationFile("/dev/null");
    EXPECT_EQ(tools.JoinFiles(), 0);
    ASSERT_EQ(positions.size(), 33);
    EXPECT_EQ(positions[15], qint64{1} << 30);
    // 2^30 of 2^31 + 50000 is 49.9988 % and is expected as 50, while the first test expects 49 for
    // 49.15 %. The expected values therefore follow rounding to the nearest percent.
    EXPECT_EQ(percents[15], 50);
    EXPECT_EQ(positions.last(), size);
    EXPECT_EQ(percents.last(), 100);
    // One byte short of the full size still comes to 100 under that rounding. The operands of
    // several terabytes check that the arithmetic stays exact far past 2^31.
    EXPECT_EQ(CopiedPercent(size - 1, size), 100);
    EXPECT_EQ(CopiedPercent(qint64{3} << 40, qint64{4} << 40), 75);
}

TEST_F(FileToolsTest, OnAWorkerThreadProgressIsThinnedAndTheLastStateArrivesBeforeDone) {
    BackgroundJoin join;
    Seen seen;
    seen.watch(join);
    join.tools().FilesAdd(file("a.mpeg", 4 << 20, 'a'));
    // 4 MiB in 512-byte chunks would be 8192 progress signals, yet fewer than 200 events may reach
    // this thread.
    join.tools().SetBufferSize(512);  // 8192 chunks
    join.tools().SetDestinationFile(dir.filePath("joined.mpeg"));
    join.start();
    EXPECT_TRUE(join.running());
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return seen.events.contains("done"); }));
    EXPECT_FALSE(join.running());
    EXPECT_LT(seen.events.size(), 200);
    ASSERT_GE(seen.events.size(), 2);
    // The event just before "done" must be the final 100 % progress, so thinning never drops the
    // last state.
    EXPECT_EQ(seen.events[seen.events.size() - 2], QString("progress 1 100 %1").arg(4 << 20));
    EXPECT_EQ(contents(dir.filePath("joined.mpeg")).size(), 4 << 20);
}

TEST_F(FileToolsTest, OnAWorkerThreadAnAbortRightAfterTheStartIsNotLost) {
    BackgroundJoin join;
    Seen seen;
    seen.watch(join);
    join.tools().FilesAdd(file("a.mpeg", 8 << 20, 'a'));
    join.tools().SetBufferSize(4096);
    join.tools().SetDestinationFile(dir.filePath("joined.mpeg"));
    join.start();
    // This abort may run before the worker has begun copying. The run must still end with
    // "aborted" then "done" and leave less than the full 8 MiB.
    join.abort();
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return seen.events.contains("done"); }));
    EXPECT_EQ(seen.events.mid(seen.events.size() - 2), (QStringList{"aborted", "done"}));
    EXPECT_LT(QFile(dir.filePath("joined.mpeg")).size(), 8 << 20);
}

}  // namespace
}  // namespace quorvex
