#pragma once
// A private PulseAudio daemon for one test: temporary runtime folders, a null sink whose
// monitor is remapped as the input "virtmic", and a stream of silence that keeps the monitor
// delivering. This process is pointed at it through the environment; everything started is
// stopped by its PID at the end.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quorvex::testing {

class PulseServer {
public:
    // Empty when the server runs; otherwise why it could not be had (the test skips).
    QString start();
    ~PulseServer();

    // Stops the daemon (as a sound server that goes away).
    void stopDaemon();
    // Plays a file into the null sink and waits for it to end.
    bool playIntoSink(const QString& wavPath);
    QString folder() const { return dir_.path(); }

private:
    bool run(const QString& program, const QStringList& arguments);

    QTemporaryDir dir_;
    qint64 daemonPid_ = 0;
    std::unique_ptr<QProcess> silence_;
    QByteArray savedEnv_[4];
    bool envSet_ = false;
};

}  // namespace quorvex::testing
