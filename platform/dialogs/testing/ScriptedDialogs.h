#pragma once
// The user, as a test scripts it: every request a window makes is recorded in order, answers
// come from queues the test fills beforehand. A request that finds no queued answer is
// recorded in unexpected() and gets the harmless answer (No / Cancel / cancelled / empty / -1),
// so a test that forgot a question fails on EXPECT_TRUE(dialogs.unexpected().isEmpty())
// instead of hanging or guessing.
//
// A message with only an OK button needs no scripted answer: it has only one.

#include "platform/dialogs/UserDialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorvex {

class ScriptedDialogs : public IUserDialogs {
public:
    enum class Kind { Message, OpenFiles, SaveFile, BrowseFolder, ChooseColour, Tip };

    // One request in the order the windows made it. `text` is the message text, the dialog
    // title, or the tip text.
    struct Entry {
        Kind kind;
        QString text;
        const QWidget* owner = nullptr;  // the window it was asked over (forWindow), if any
    };

    struct FolderRequest {
        QString title;
        QString startFolder;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers, consumed first in first out, one queue per kind of dialog.
    void answerMessage(DialogAnswer answer) { messageAnswers_.enqueue(answer); }
    void answerOpenFiles(const OpenFileResult& result) { openAnswers_.enqueue(result); }
    void answerOpenFiles(const QStringList& paths);  // chosen files; folder taken from the first
    void answerSaveFile(const QString& path) { saveAnswers_.enqueue(path); }
    void answerBrowseFolder(const QString& folder) { folderAnswers_.enqueue(folder); }
    void answerColour(qint64 colour) { colourAnswers_.enqueue(colour); }

    // What was asked.
    const QList<Entry>& entries() const { return entries_; }
    const QList<MessageRequest>& messages() const { return messages_; }
    QStringList messageTexts() const;
    const QList<OpenFileRequest>& openRequests() const { return openRequests_; }
    const QList<SaveFileRequest>& saveRequests() const { return saveRequests_; }
    const QList<FolderRequest>& folderRequests() const { return folderRequests_; }
    int colourRequests() const { return colourRequests_; }
    // The colour each chooser opened at (stored form; -1: white), in order.
    const QList<qint64>& colourStarts() const { return colourStarts_; }
    const QStringList& tips() const { return tips_; }

    // Requests that found no scripted answer, e.g. "message: Overwrite x?".
    const QStringList& unexpected() const { return unexpected_; }
    // True when every queued answer was used.
    bool scriptDone() const;
    void clear();

    DialogAnswer message(const MessageRequest& request) override;
    using IUserDialogs::message;
    OpenFileResult openFiles(const OpenFileRequest& request) override;
    QString saveFile(const SaveFileRequest& request) override;
    QString browseFolder(const QString& title, const QString& startFolder) override;
    qint64 chooseColour(qint64 current = -1) override;
    void tip(const QString& text, void* anchor) override;
    // Requests through the returned dialogs are recorded here with `window` as their owner.
    IUserDialogs& forWindow(QWidget* window) override;

private:
    class Owned;
    void record(Kind kind, const QString& text);

    std::vector<std::unique_ptr<Owned>> owned_;
    const QWidget* owner_ = nullptr;
    QList<Entry> entries_;
    QList<MessageRequest> messages_;
    QList<OpenFileRequest> openRequests_;
    QList<SaveFileRequest> saveRequests_;
    QList<FolderRequest> folderRequests_;
    int colourRequests_ = 0;
    QList<qint64> colourStarts_;
    QStringList tips_;
    QStringList unexpected_;

    QQueue<DialogAnswer> messageAnswers_;
    QQueue<OpenFileResult> openAnswers_;
    QQueue<QString> saveAnswers_;
    QQueue<QString> folderAnswers_;
    QQueue<qint64> colourAnswers_;
};

// The answer a message box gives when it is simply closed: Cancel where there is one, else No,
// else OK.
DialogAnswer DismissAnswer(MessageButtons buttons);

}  // namespace quorvex
