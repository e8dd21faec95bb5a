#pragma once
// Runs a cFileTools join on a worker thread so that the window stays live while gigabytes are
// copied. Its events arrive on the thread that owns this object, in the order they were raised;
// ProgressFileJoin at most once per interval, the latest one always before Done or Error.

#include "app/tools/FileTools.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <mutex>
#include <thread>

namespace quorvex {

class BackgroundJoin : public QObject {
    Q_OBJECT
public:
    static constexpr int kProgressIntervalMs = 100;

    explicit BackgroundJoin(QObject* parent = nullptr);
    // Stops a join still going and waits for its thread.
    ~BackgroundJoin() override;

    // Set the sources, destination and chunk size here before start().
    cFileTools& tools() { return tools_; }
    void start();
    // Stops the copy after the current chunk; Aborted and Done follow.
    void abort();
    bool running() const { return running_; }

signals:
    void ProgressFileJoin(const QString& sFile, int lFile, int lPercent, qint64 lPosition);
    void Done();
    void Aborted();
    void Error(int lErrNum, const QString& sErrDescription);

private:
    struct Progress {
        QString file;
        int number = 0;
        int percent = 0;
        qint64 position = 0;
    };
    // Worker thread: hands the latest progress to the owner's thread.
    void forwardProgress();
    void onWorkerProgress(const QString& file, int number, int percent, qint64 position);

    cFileTools tools_;
    std::thread worker_;
    std::atomic<bool> abortWanted_{false};
    bool running_ = false;
    std::mutex mutex_;
    Progress latest_;
    bool unsent_ = false;
    QElapsedTimer sinceSent_;
};

}  // namespace quorvex
