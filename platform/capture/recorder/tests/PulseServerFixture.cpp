/*
 * Brings up a throw-away PulseAudio daemon and tears it down again. start checks the command-line
 * tools, points four environment variables at folders in a temporary directory, launches the
 * daemon, reads its PID, builds the virtual microphone, starts the silence feed and warms the
 * source up, returning the first failure as text. run executes each helper to completion, and
 * Alive and stopDaemon handle the daemon by PID because it detaches. The destructor kills the
 * feed, stops the daemon and restores the environment.
 */
#include "platform/capture/recorder/tests/PulseServerFixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace quorvex::testing {
namespace {

// start and the destructor index savedEnv_ and the new values in this same order.
const char* const kEnv[4] = {"PULSE_RUNTIME_PATH", "HOME", "XDG_RUNTIME_DIR", "PULSE_SERVER"};

// A daemon that ended may linger as a zombie nobody reaps: that counts as gone.
bool Alive(qint64 pid) {
    // Signal 0 only tests whether the PID exists; a zombie still passes it, hence the stat check.
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    // The state letter follows the command name in parentheses, which may itself contain ')', so
    // the last one is used; a stat with none counts as alive.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

}  // namespace

QString PulseServer::start() {
    for (const char* tool : {"pulseaudio", "pactl", "pacat", "paplay", "parec"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (Debian: pulseaudio pulseaudio-utils)").arg(tool);
    if (!dir_.isValid()) return QStringLiteral("no temporary folder");
    const QString root = dir_.path();
    for (const char* sub : {"run", "home", "xdg"}) QDir(root).mkpath(QString::fromLatin1(sub));
    const QString values[4] = {root + "/run", root + "/home", root + "/xdg", "unix:" + root + "/run/native"};
    for (int i = 0; i < 4; ++i) {
        // Saved before overwriting so the destructor can put back, or unset again, what was there.
        savedEnv_[i] = qgetenv(kEnv[i]);
        qputenv(kEnv[i], values[i].toLocal8Bit());
    }
    // Set before anything can fail, so an early return still gets the environment restored.
    envSet_ = true;

    // -D makes the daemon detach, which is why its PID is read from the file in the runtime folder
    // rather than taken from a QProcess.
    if (!run("pulseaudio", {"-D", "--system=false", "--exit-idle-time=-1", "--disallow-exit", "-n",
                            "--load=module-native-protocol-unix", "--load=module-null-sink sink_name=nullsink"}))
        return QStringLiteral("the pulseaudio daemon did not start");
    QFile pidFile(root + "/run/pid");
    // Waits up to 50 × 100 ms = 5 s for the daemon to write its PID file.
    for (int i = 0; i < 50 && !pidFile.exists(); ++i) QThread::msleep(100);
    if (pidFile.open(QIODevice::ReadOnly)) daemonPid_ = pidFile.readAll().trimmed().toLongLong();
    if (!Alive(daemonPid_)) return QStringLiteral("the pulseaudio daemon left no PID");
    if (!run("pactl", {"load-module", "module-remap-source", "master=nullsink.monitor", "source_name=virtmic"}))
        return QStringLiteral("the virtual microphone could not be made");
    silence_ = std::make_unique<QProcess>();
    // /dev/zero never runs out, so pacat keeps feeding zeros until it is killed.
    silence_->setStandardInputFile(QStringLiteral("/dev/zero"));
    silence_->start(QStringLiteral("pacat"), {"--playback", "--device=nullsink", "--latency-msec=20"});
    if (!silence_->waitForStarted(5000)) return QStringLiteral("pacat did not start");
    // The first stream a fresh daemon opens on the remapped source loses its first second or
    // so; a throw-away recording takes that loss instead of the test. It lasts a second and a
    // half of the stream's own sound, however long a busy machine takes to deliver that.
    constexpr qint64 kWarmUpBytes = 44100 * 2 * 2 * 3 / 2;
    QProcess warmUp;
    warmUp.start(QStringLiteral("parec"),
                 {"--device=virtmic", "--latency-msec=20", "--format=s16le", "--rate=44100", "--channels=2"});
    if (!warmUp.waitForStarted(5000)) return QStringLiteral("parec did not start");
    qint64 heard = 0;
    while (heard < kWarmUpBytes && warmUp.waitForReadyRead(30000)) heard += warmUp.readAllStandardOutput().size();
    warmUp.kill();
    warmUp.waitForFinished(5000);
    if (heard < kWarmUpBytes) return QStringLiteral("the virtual microphone delivers no sound");
    return {};
}

bool PulseServer::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // False on a 15 s timeout, on a crash or on any non-zero exit code.
    return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PulseServer::playIntoSink(const QString& wavPath) {
    return run("paplay", {"--device=nullsink", "--latency-msec=20", wavPath});
}

void PulseServer::stopDaemon() {
    // Returns at once if the daemon never started or has already ended, so a test's call and the
    // destructor's call can both happen.
    if (!Alive(daemonPid_)) return;
    ::kill(static_cast<pid_t>(daemonPid_), SIGTERM);
    // SIGTERM first, up to 5 s to exit, then SIGKILL.
    for (int i = 0; i < 50 && Alive(daemonPid_); ++i) QThread::msleep(100);
    if (Alive(daemonPid_)) ::kill(static_cast<pid_t>(daemonPid_), SIGKILL);
}

PulseServer::~PulseServer() {
    // silence_ is null when start returned before creating the feed.
    if (silence_) {
        silence_->kill();
        silence_->waitForFinished(5000);
    }
    stopDaemon();
    if (envSet_)
        for (int i = 0; i < 4; ++i) {
            // A null saved value means the variable was unset, as distinct from set to an empty
            // value.
            if (savedEnv_[i].isNull())
                qunsetenv(kEnv[i]);
            else
                qputenv(kEnv[i], savedEnv_[i]);
        }
}

}  // namespace quorvex::testing
