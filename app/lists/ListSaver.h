#pragma once
// Saves list files on a worker thread, so that an edit of a long list never waits for the
// file. Each save writes a copy of the items taken when it was asked for, atomically (see
// SaveItemsToFile). Saves are written in the order they were asked for; a save still waiting
// when a newer one for the same file arrives is dropped, so the newest items always land last.

#include "app/lists/ItemListFile.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvex {

class ListSaver : public QObject {
    Q_OBJECT
public:
    explicit ListSaver(QObject* parent = nullptr);
    // Finishes every save asked for before going.
    ~ListSaver() override;

    void save(const QString& path, std::vector<ItemRow> items, qint64 maxBytes = kLargestListFile);

    // Blocks until every save asked for so far is on disk or has failed, and reports the
    // failures (saveFailed) before it returns. For closing the program, switching lists and
    // anything else that reads, renames or removes a list file.
    void waitForPending();

signals:
    // Why a save failed (SaveItemsToFile's reason), on the thread that owns the saver.
    void saveFailed(const QString& reason);

private:
    struct Job {
        QString path;
        std::vector<ItemRow> items;
        qint64 maxBytes = 0;
    };

    void work();
    void reportFailures();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    QStringList failures_;
    std::thread worker_;
};

}  // namespace quorvex
