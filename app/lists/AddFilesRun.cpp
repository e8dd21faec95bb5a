/*
 * Adds media files to an item list one file at a time. start() resets the counters and queues
 * next(). next() skips empty or missing paths, asks about unknown formats, then hands one file to
 * the examiner on a worker thread and returns. The watcher's finished signal calls examined(),
 * which asks about failures and duplicates, appends accepted items and calls next() again. files_
 * and index_ are shared by these steps and change only on the main thread. A run that ends, rather
 * than being destroyed, goes through finish(), which calls the save callback and emits the count.
 */
#include "app/lists/AddFilesRun.h"

#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/common/FileSizeText.h"
#include "app/common/PathNames.h"
#include "platform/dialogs/UserDialogs.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace quorvex {

// Each of the eight characters is removed wherever it appears, so "a:b?.mp4" becomes "ab.mp4".
QString getLegaName(const QString& name) {
    QString result = name;
    for (const QChar c : QStringLiteral(":?<>\\/*|")) result.remove(c);
    return result;
}

QString UnsupportedFileQuestion(const QString& path) {
    return QStringLiteral("Cannot add: \n") + path + QStringLiteral("\n\nFormat is not supported.");
}

QString DuplicateFileQuestion(const QString& path) {
    return QStringLiteral("The file: '") + path + QStringLiteral("' is already exists.\n\nAdd it anyway?");
}

QStringList ExistingNonEmptyFiles(const QStringList& paths) {
    QStringList kept;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // isFile rejects folders and missing paths, and size > 0 rejects empty files. The order of
        // the input is kept.
        if (info.isFile() && info.size() > 0) kept << path;
    }
    return kept;
}

ItemRow BuildNewItem(const QString& path, qint64 fileLength, const MediaFacts& facts, const DefaultTags& tags) {
    ItemRow row;
    row.markIcon = kIconMarked;
    // Any one non-empty video fact makes the item a video. With all three empty, it is marked
    // sound only.
    const bool hasVideo = !facts.videoCodec.isEmpty() || !facts.videoResolution.isEmpty() || !facts.videoFps.isEmpty();
    row.kindIcon = hasVideo ? kIconVideo : kIconSoundOnly;
    row.cell(ItemColumn::File) = getLegaName(FileNameOfPath(path));
    row.cell(ItemColumn::Time) = facts.lengthText;
    // A negative length is clamped to 0 before the unsigned conversion, so it cannot wrap to a
    // huge size.
    row.cell(ItemColumn::Size) = FormatFileSize(quint64(qMax<qint64>(0, fileLength)));
    row.cell(ItemColumn::Source) = path;
    row.cell(ItemColumn::Range) = QStringLiteral("All");
    row.cell(ItemColumn::RangeAll) = QStringLiteral("1");
    row.cell(ItemColumn::FileInfo) =
        BuildItemSummary(facts.videoCodec, facts.videoResolution, facts.videoFps, facts.audioCodec, facts.audioSample,
                         facts.audioBitrate, facts.audioChannels);
    row.cell(ItemColumn::TagTitle) = tags.title;
    row.cell(ItemColumn::TagAuth) = tags.author;
    row.cell(ItemColumn::TagComment) = tags.comment;
    row.cell(ItemColumn::VideoCodec) = facts.videoCodec;
    row.cell(ItemColumn::VideoResolution) = facts.videoResolution;
    row.cell(ItemColumn::VideoFps) = facts.videoFps;
    row.cell(ItemColumn::VideoBitrate) = facts.videoBitrate;
    row.cell(ItemColumn::AudioCodec) = facts.audioCodec;
    row.cell(ItemColumn::AudioSample) = facts.audioSample;
    row.cell(ItemColumn::AudioBitrate) = facts.audioBitrate;
    row.cell(ItemColumn::AudioChannels) = QString::number(facts.audioChannels);
    row.cell(ItemColumn::Percent) = QStringLiteral("0");
    row.cell(ItemColumn::Progress) = QStringLiteral("Ready.");
    return row;
}

AddFilesRun::AddFilesRun(ItemListModel& model, IUserDialogs& dialogs, IMediaExaminer& examiner, DefaultTags tags,
                         std::function<void()> save, QObject* parent)
    : QObject(parent),
      model_(model),
      dialogs_(dialogs),
      examiner_(examiner),
      tags_(std::move(tags)),
      save_(std::move(save)) {
    // Each finished future continues the run in examined() on this object's thread.
    connect(&watcher_, &QFutureWatcher<MediaFacts>::finished, this, &AddFilesRun::examined);
}

AddFilesRun::~AddFilesRun() {
    // Setting the flag first stops the loop from taking another file. Waiting keeps the worker
    // from still using the examiner after this object is gone. finish() is not called here, so
    // neither save nor finished happens.
    cancelled_ = true;
    watcher_.waitForFinished();
}

void AddFilesRun::start(const QStringList& files) {
    files_ = files;
    index_ = 0;
    added_ = 0;
    cancelled_ = false;
    running_ = true;
    // For three files the range is 1 to 4.
    emit progressRange(1, int(files_.size()) + 1);
    emit progressValue(1);
    // Queued, so the caller can show its window before the first question.
    QMetaObject::invokeMethod(this, &AddFilesRun::next, Qt::QueuedConnection);
}

void AddFilesRun::next() {
    while (index_ < files_.size()) {
        if (cancelled_) break;
        const QString& path = files_[index_];
        // A missing path has size 0, so this one test skips both missing and empty files without
        // asking anything.
        if (QFileInfo(path).size() < 1 || !QFileInfo(path).isFile()) {
            emit progressValue(++index_);
            continue;
        }
        if (!CheckFormatSupported(path)) {
            // An unknown extension is refused without examining the file: the answer would be
            // the same question.
            if (dialogs_.message(UnsupportedFileQuestion(path), MessageButtons::OkCancel) == DialogAnswer::Cancel)
                break;
            emit progressValue(++index_);
            continue;
        }
        // The path is captured by value, so the worker never reads files_, which belongs to the
        // main thread.
        IMediaExaminer* examiner = &examiner_;
        watcher_.setFuture(QtConcurrent::run([examiner, path] { return examiner->examine(path); }));
        // Returning here, not breaking, keeps finish() from running while a file is still being
        // examined.
        return;  // examined() carries on
    }
    finish();
}

void AddFilesRun::examined() {
    // index_ still points at the examined file, because next() returned before advancing it.
    const QString path = files_[index_];
    const MediaFacts facts = watcher_.result();
    // A non-zero result counts as unsupported and asks the same question as an unknown extension.
    if (facts.result != 0) {
        if (dialogs_.message(UnsupportedFileQuestion(path), MessageButtons::OkCancel) == DialogAnswer::Cancel) {
            finish();
            return;
        }
    } else {
        emit statusText(QStringLiteral("Adding ") + path);
        bool accepted = true;
        if (isDuplicate(path)) {
            const DialogAnswer answer = dialogs_.message(DuplicateFileQuestion(path), MessageButtons::YesNoCancel);
            if (answer == DialogAnswer::Cancel) {
                finish();
                return;
            }
            // No skips this file and goes on with the next one. Yes adds it as a second row with
            // the same path.
            accepted = answer == DialogAnswer::Yes;
        }
        if (accepted) accept(path, facts);
    }
    emit progressValue(++index_);
    // If cancel() was called meanwhile, next() stops at its flag check, so the file that was being
    // examined is still finished first.
    next();
}

void AddFilesRun::accept(const QString& path, const MediaFacts& facts) {
    model_.appendItem(BuildNewItem(path, QFileInfo(path).size(), facts, tags_));
    ++added_;
}

bool AddFilesRun::isDuplicate(const QString& path) const {
    // Paths are compared as exact strings, so another spelling of the same file is not a
    // duplicate.
    for (const ItemRow& item : model_.items())
        if (item.cell(ItemColumn::Source) == path) return true;
    return false;
}

void AddFilesRun::finish() {
    running_ = false;
    // Without a save callback the run only reports its count.
    if (save_) save_();
    emit finished(added_);
}

}  // namespace quorvex
