// Joins three generated files of 700 MB each with cFileTools, in the joiner's own chunk size,
// and with `cat` into the same folder, alternating which goes first, and prints the best wall time
// of each and their ratio. Goal: at most 1.2. For comparison it also times 24576-byte chunks,
// the size the joiner used before it copied on a thread of its own. The files are written under the system's temporary
// folder (or FOLDER) and deleted at the end.
//
//   bench_file_join [ROUNDS] [FOLDER]      (default 3, the temporary folder)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/tools/FileTools.h"
#include "app/tools/JoinerRun.h"

namespace quorvex {
namespace {

constexpr qint64 kFileBytes = qint64{700} * 1000 * 1000;
constexpr int kFiles = 3;

// A file of `bytes` that compresses badly, written in 8 MiB blocks.
bool WriteSource(const QString& path, qint64 bytes, quint32 seed) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray block(8 << 20, Qt::Uninitialized);
    quint32 x = seed | 1;
    for (qint64 written = 0; written < bytes;) {
        for (int i = 0; i + 4 <= block.size(); i += 4) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            std::memcpy(block.data() + i, &x, 4);
        }
        const qint64 n = qMin<qint64>(block.size(), bytes - written);
        if (f.write(block.constData(), n) != n) return false;
        written += n;
    }
    return f.flush() && (f.close(), f.error() == QFileDevice::NoError);
}

double WithFileTools(const QStringList& sources, const QString& destination, qint64 chunk) {
    cFileTools tools;
    tools.Init();
    for (const QString& s : sources) tools.FilesAdd(s);
    tools.SetBufferSize(chunk);
    tools.SetDestinationFile(destination);
    QElapsedTimer t;
    t.start();
    if (tools.JoinFiles() != 0) return -1;
    return t.nsecsElapsed() / 1e9;
}

double WithCat(const QStringList& sources, const QString& destination) {
    QProcess cat;
    cat.setStandardOutputFile(destination);
    QElapsedTimer t;
    t.start();
    cat.start(QStringLiteral("cat"), sources);
    if (!cat.waitForFinished(-1) || cat.exitCode() != 0) return -1;
    return t.nsecsElapsed() / 1e9;
}

int Run(int rounds, const QString& base) {
    QTemporaryDir dir(base + QStringLiteral("/bench_file_join-XXXXXX"));
    if (!dir.isValid()) return 1;
    QStringList sources;
    for (int i = 1; i <= kFiles; ++i) {
        const QString path = dir.filePath(QStringLiteral("part%1.mpeg").arg(i));
        if (!WriteSource(path, kFileBytes, static_cast<quint32>(i) * 2654435761u)) return 1;
        sources << path;
    }
    const QString out = dir.filePath(QStringLiteral("joined.mpeg"));
    // 0: cFileTools in the joiner's chunks, 1: cat, 2: cFileTools in 24576-byte chunks.
    double best[3] = {1e9, 1e9, 1e9};
    const char* names[3] = {"cFileTools", "cat", "24576"};
    for (int r = 0; r < rounds; ++r) {
        for (int step = 0; step < 3; ++step) {
            const int which = r % 2 == 0 ? step : 2 - step;
            QFile::remove(out);
            const double s = which == 1 ? WithCat(sources, out)
                                        : WithFileTools(sources, out, which == 0 ? JoinerRun::kJoinChunkBytes : 24576);
            if (s < 0 || QFileInfo(out).size() != kFiles * kFileBytes) {
                std::fprintf(stderr, "%s failed\n", names[which]);
                return 1;
            }
            best[which] = qMin(best[which], s);
            std::printf("round %d %-10s %.3f s\n", r + 1, names[which], s);
        }
    }
    std::printf(
        "3 x 700 MB: cFileTools (%lld-byte chunks) %.3f s, cat %.3f s, ratio %.3f (goal <= 1.2); "
        "24576-byte chunks %.3f s, ratio %.3f\n",
        static_cast<long long>(JoinerRun::kJoinChunkBytes), best[0], best[1], best[0] / best[1], best[2],
        best[2] / best[1]);
    return 0;
}

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    return quorvex::Run(rounds > 0 ? rounds : 3, base);
}
