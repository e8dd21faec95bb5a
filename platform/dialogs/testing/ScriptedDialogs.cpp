/*
 * Plays a scripted user for tests: every request is recorded in entries_ with its kind, text and
 * current owner and in a list of its own kind, then answered from a queue of its kind filled
 * beforehand. A request that finds its queue empty is logged in unexpected_ and gets a dismissing
 * answer, so unexpected_ and scriptDone together show whether the script matched the run.
 * forWindow returns an Owned wrapper per window that routes each request back here with owner_ set
 * to that window for the length of the call.
 */
#include "platform/dialogs/testing/ScriptedDialogs.h"

namespace quorvex {

// The answer for closing a box without pressing a button: Ok when it is the only button, No for
// Yes/No, Cancel otherwise.
DialogAnswer DismissAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return DialogAnswer::Ok;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            return DialogAnswer::Cancel;
        case MessageButtons::YesNo:
            return DialogAnswer::No;
    }
    // Reached only for a value outside the enumerators.
    return DialogAnswer::Cancel;
}

ScriptedDialogs::ScriptedDialogs() = default;

void ScriptedDialogs::answerOpenFiles(const QStringList& paths) {
    OpenFileResult result;
    result.cancelled = paths.isEmpty();
    result.fileNames = paths;
    // The folder is the first path up to and including its last "/": "/a/b.avi" gives "/a/"; a
    // path without "/" gives an empty folder.
    if (!paths.isEmpty()) result.folder = paths.first().left(paths.first().lastIndexOf('/') + 1);
    openAnswers_.enqueue(result);
}

QStringList ScriptedDialogs::messageTexts() const {
    QStringList texts;
    for (const MessageRequest& m : messages_) texts << m.text;
    return texts;
}

bool ScriptedDialogs::scriptDone() const {
    // True once every queued answer has been used; tips and Ok-only messages never take answers.
    return messageAnswers_.isEmpty() && openAnswers_.isEmpty() && saveAnswers_.isEmpty() && folderAnswers_.isEmpty() &&
           colourAnswers_.isEmpty();
}

// Resets what was recorded and what remains scripted alike, so a test can start over with a fresh
// script.
void ScriptedDialogs::clear() {
    entries_.clear();
    messages_.clear();
    openRequests_.clear();
    saveRequests_.clear();
    folderRequests_.clear();
    colourRequests_ = 0;
    tips_.clear();
    unexpected_.clear();
    messageAnswers_.clear();
    openAnswers_.clear();
    saveAnswers_.clear();
    folderAnswers_.clear();
    colourAnswers_.clear();
}

DialogAnswer ScriptedDialogs::message(const MessageRequest& request) {
    record(Kind::Message, request.text);
    messages_.append(request);
    // An Ok-only box needs no scripted answer and takes none from the queue.
    if (request.buttons == MessageButtons::Ok) return DialogAnswer::Ok;
    if (messageAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("message: ") + request.text;
        return DismissAnswer(request.buttons);
    }
    return messageAnswers_.dequeue();
}

OpenFileResult ScriptedDialogs::openFiles(const OpenFileRequest& request) {
    record(Kind::OpenFiles, request.title);
    openRequests_.append(request);
    if (openAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("open files: ") + request.title;
        // The empty default result counts as cancelled.
        return {};
    }
    return openAnswers_.dequeue();
}

QString ScriptedDialogs::saveFile(const SaveFileRequest& request) {
    record(Kind::SaveFile, request.title);
    saveRequests_.append(request);
    if (saveAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("save file: ") + request.title;
        return {};
    }
    return saveAnswers_.dequeue();
}

QString ScriptedDialogs::browseFolder(const QString& title, const QString& startFolder) {
    record(Kind::BrowseFolder, title);
    folderRequests_.append({title, startFolder});
    if (folderAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("browse folder: ") + title;
        return {};
    }
    return folderAnswers_.dequeue();
}

qint64 ScriptedDialogs::chooseColour(qint64 current) {
    record(Kind::ChooseColour, QString());
    ++colourRequests_;
    // Records the start value the caller passed, so a test can check for example that -1 asked for
    // white.
    colourStarts_ << current;
    if (colourAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("choose colour");
        return -1;
    }
    return colourAnswers_.dequeue();
}

void ScriptedDialogs::tip(const QString& text, void*) {
    record(Kind::Tip, text);
    tips_ << text;
}

// owner_ is null unless an Owned wrapper is forwarding the call.
void ScriptedDialogs::record(Kind kind, const QString& text) { entries_.append({kind, text, owner_}); }

// The scripted user seen through one window: every request is the scripted user's own, marked
// with the window.
class ScriptedDialogs::Owned final : public IUserDialogs {
    // Asks the scripted user with this window as the owner of the request.
    template <typename F>
    auto as(F ask) {
        // The previous owner is saved and restored around the call, so a request made from inside
        // another still leaves the right owner afterwards.
        const QWidget* before = user_.owner_;
        user_.owner_ = window_;
        auto answer = ask();
        user_.owner_ = before;
        return answer;
    }

public:
    Owned(ScriptedDialogs& user, const QWidget* window) : user_(user), window_(window) {}
    const QWidget* window() const { return window_; }

    DialogAnswer message(const MessageRequest& request) override {
        return as([&] { return user_.message(request); });
    }
    using IUserDialogs::message;
    OpenFileResult openFiles(const OpenFileRequest& request) override {
        return as([&] { return user_.openFiles(request); });
    }
    QString saveFile(const SaveFileRequest& request) override {
        return as([&] { return user_.saveFile(request); });
    }
    QString browseFolder(const QString& title, const QString& startFolder) override {
        return as([&] { return user_.browseFolder(title, startFolder); });
    }
    qint64 chooseColour(qint64 current) override {
        return as([&] { return user_.chooseColour(current); });
    }
    void tip(const QString& text, void* anchor) override {
        as([&] {
            user_.tip(text, anchor);
            // Returns a dummy value because as needs one to return.
            return 0;
        });
    }
    // Window requests always go back to the scripted user, so wrappers are never wrapped again.
    IUserDialogs& forWindow(QWidget* window) override { return user_.forWindow(window); }

private:
    ScriptedDialogs& user_;
    const QWidget* window_;
};

// Each window gets one wrapper, found by its address and kept until this object is destroyed.
IUserDialogs& ScriptedDialogs::forWindow(QWidget* window) {
    if (window == nullptr) return *this;
    for (const std::unique_ptr<Owned>& owned : owned_) {
        if (owned->window() == window) return *owned;
    }
    owned_.push_back(std::make_unique<Owned>(*this, window));
    return *owned_.back();
}

// The destructor is defined here, where Owned is complete, as destroying the unique_ptr<Owned>
// entries requires.
ScriptedDialogs::~ScriptedDialogs() = default;

}  // namespace quorvex
