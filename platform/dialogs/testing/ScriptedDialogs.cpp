#include "platform/dialogs/testing/ScriptedDialogs.h"

namespace quorvex {

DialogAnswer DismissAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return DialogAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return DialogAnswer::Cancel;
    case MessageButtons::YesNo: return DialogAnswer::No;
    }
    return DialogAnswer::Cancel;
}

void ScriptedDialogs::answerOpenFiles(const QStringList& paths) {
    OpenFileResult result;
    result.cancelled = paths.isEmpty();
    result.fileNames = paths;
    if (!paths.isEmpty()) result.folder = paths.first().left(paths.first().lastIndexOf('/') + 1);
    openAnswers_.enqueue(result);
}

QStringList ScriptedDialogs::messageTexts() const {
    QStringList texts;
    for (const MessageRequest& m : messages_) texts << m.text;
    return texts;
}

bool ScriptedDialogs::scriptDone() const {
    return messageAnswers_.isEmpty() && openAnswers_.isEmpty() && saveAnswers_.isEmpty() &&
           folderAnswers_.isEmpty() && colourAnswers_.isEmpty();
}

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
    entries_.append({Kind::Message, request.text});
    messages_.append(request);
    if (request.buttons == MessageButtons::Ok) return DialogAnswer::Ok;
    if (messageAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("message: ") + request.text;
        return DismissAnswer(request.buttons);
    }
    return messageAnswers_.dequeue();
}

OpenFileResult ScriptedDialogs::openFiles(const OpenFileRequest& request) {
    entries_.append({Kind::OpenFiles, request.title});
    openRequests_.append(request);
    if (openAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("open files: ") + request.title;
        return {};
    }
    return openAnswers_.dequeue();
}

QString ScriptedDialogs::saveFile(const SaveFileRequest& request) {
    entries_.append({Kind::SaveFile, request.title});
    saveRequests_.append(request);
    if (saveAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("save file: ") + request.title;
        return {};
    }
    return saveAnswers_.dequeue();
}

QString ScriptedDialogs::browseFolder(const QString& title, const QString& startFolder) {
    entries_.append({Kind::BrowseFolder, title});
    folderRequests_.append({title, startFolder});
    if (folderAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("browse folder: ") + title;
        return {};
    }
    return folderAnswers_.dequeue();
}

qint64 ScriptedDialogs::chooseColour(qint64 current) {
    entries_.append({Kind::ChooseColour, QString()});
    ++colourRequests_;
    colourStarts_ << current;
    if (colourAnswers_.isEmpty()) {
        unexpected_ << QStringLiteral("choose colour");
        return -1;
    }
    return colourAnswers_.dequeue();
}

void ScriptedDialogs::tip(const QString& text, void*) {
    entries_.append({Kind::Tip, text});
    tips_ << text;
}

}  // namespace quorvex
