#pragma once
// Adding media files to the open list: each file is checked, examined by the converter and
// appended as an item; duplicates and unreadable files are asked about. Examining runs on a
// worker thread so the window stays responsive and Cancel is heard while a file is examined
// (that file is still finished; the items added so far stay and are saved).

#include "app/lists/ItemRow.h"
#include "app/lists/MediaExaminer.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>

namespace quorvex {

class IUserDialogs;
class ItemListModel;

// The default tags a new item gets.
struct DefaultTags {
    QString title;
    QString author;
    QString comment;
};

// The item row for an accepted file.
ItemRow BuildNewItem(const QString& path, qint64 fileLength, const MediaFacts& facts, const DefaultTags& tags);

// The item name: the file name with : ? < > \ / * | removed.
QString getLegaName(const QString& name);

// The questions asked while adding.
QString UnsupportedFileQuestion(const QString& path);
QString DuplicateFileQuestion(const QString& path);

// The paths worth handing to a run: files that exist and hold at least one byte (folders are
// not expanded), in the given order.
QStringList ExistingNonEmptyFiles(const QStringList& paths);

class AddFilesRun : public QObject {
    Q_OBJECT
public:
    // `save` writes the list when the run ends (it decides whether there is a list file).
    AddFilesRun(ItemListModel& model, IUserDialogs& dialogs, IMediaExaminer& examiner, DefaultTags tags,
                std::function<void()> save, QObject* parent = nullptr);
    ~AddFilesRun() override;

    // Starts adding; returns at once. finished() follows, also for an empty list of files.
    void start(const QStringList& files);
    // The Cancel button and closing the progress window.
    void cancel() { cancelled_ = true; }
    bool isRunning() const { return running_; }
    int addedCount() const { return added_; }

signals:
    void progressRange(int minimum, int maximum);
    void progressValue(int value);
    // "Adding " + path: the progress window's caption and status line.
    void statusText(const QString& text);
    void finished(int added);

private:
    void next();
    void examined();
    void accept(const QString& path, const MediaFacts& facts);
    void finish();
    bool isDuplicate(const QString& path) const;

    ItemListModel& model_;
    IUserDialogs& dialogs_;
    IMediaExaminer& examiner_;
    DefaultTags tags_;
    std::function<void()> save_;
    QStringList files_;
    int index_ = 0;
    int added_ = 0;
    bool running_ = false;
    std::atomic<bool> cancelled_{false};
    QFutureWatcher<MediaFacts> watcher_;
};

}  // namespace quorvex
