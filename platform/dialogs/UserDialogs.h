#pragma once
// The one way every window and every piece of logic asks or tells the user something.
// Windows get an IUserDialogs from their owner; tests pass a scripted fake
// (platform/dialogs/testing/ScriptedDialogs.h) that records every text and plays back answers.

#include <QString>
#include <QStringList>

class QWidget;

namespace quorvex {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { Information, Question, Exclamation, Critical };
enum class DialogAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;  // shown exactly as given (trailing blanks included)
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Information;
    QString title;  // empty: the product name and version
};

struct OpenFileRequest {
    QString title;
    QString filter;  // "Description|*.a;*.b|…" pairs as the lists use them
    bool multiSelect = false;
    QString startFolder;  // empty: the remembered "last_path"
};

struct OpenFileResult {
    bool cancelled = true;
    QString folder;         // folder of the chosen files, ending in "/"
    QStringList fileNames;  // full paths
};

struct SaveFileRequest {
    QString title;
    QString filter;
    QString suggestedName;
    QString startFolder;  // empty: the remembered "last_path"
};

class IUserDialogs {
public:
    virtual ~IUserDialogs() = default;

    virtual DialogAnswer message(const MessageRequest& request) = 0;
    // Shorthand for the common case.
    DialogAnswer message(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                         MessageIcon icon = MessageIcon::Information, const QString& title = {}) {
        return message(MessageRequest{text, buttons, icon, title});
    }

    // A chosen location is remembered as the per-user "last_path" by the implementation.
    virtual OpenFileResult openFiles(const OpenFileRequest& request) = 0;
    // Empty when cancelled.
    virtual QString saveFile(const SaveFileRequest& request) = 0;
    // Empty when cancelled; the folder ends in "/".
    virtual QString browseFolder(const QString& title, const QString& startFolder) = 0;
    // Colours travel as the stored 32-bit value (0x00BBGGRR, as the settings keep them);
    // -1 when cancelled. The dialog starts at `current` (stored form), at white when it is -1.
    virtual qint64 chooseColour(qint64 current = -1) = 0;
    // A short tip at a field, e.g. "Numbers only."; anchor is the field (a QWidget*), may be null.
    virtual void tip(const QString& text, void* anchor) = 0;

    // The same dialogs shown over `window` and owned by it: a tool window asks over itself, so
    // that its Abort, progress and preview stay in sight. Valid while the window lives.
    virtual IUserDialogs& forWindow(QWidget* window) {
        (void)window;
        return *this;
    }
};

}  // namespace quorvex
