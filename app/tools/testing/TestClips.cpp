#include "app/tools/testing/TestClips.h"

#include <QFile>
#include <QProcess>

#include <algorithm>

namespace quorvex {

QStringList MakeTestClips(const QString& folder, int count, double seconds) {
    const QString first = folder + QStringLiteral("/clip1.mp4");
    const QString length = QString::number(seconds);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-v",    "error",     "-y",
                  "-f",       "lavfi", "-i",        "testsrc2=size=160x120:rate=25:duration=" + length,
                  "-f",       "lavfi", "-i",        "sine=frequency=440:sample_rate=44100:duration=" + length,
                  "-ac",      "2",     "-c:v",      "mpeg4",
                  "-c:a",     "aac",   "-shortest", first});
    // Bounded, but with room for a long clip on a machine busy with other tests: a ten-minute
    // clip took over a minute under three times as many tests as cores.
    const int limitMs = std::max(60000, static_cast<int>(seconds * 1000));
    if (!ffmpeg.waitForFinished(limitMs) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return {};
    QStringList clips{first};
    for (int i = 2; i <= count; ++i) {
        const QString copy = folder + QStringLiteral("/clip%1.mp4").arg(i);
        if (!QFile::copy(first, copy)) return {};
        clips << copy;
    }
    return clips;
}

}  // namespace quorvex
