#pragma once
// The user dialogs of a program without windows: messages go to standard error, questions get
// the answer that changes nothing (No, Cancel), and nothing is ever chosen from a dialog.

#include <QTextStream>

#include "platform/dialogs/UserDialogs.h"

namespace quorvex {

class ConsoleDialogs : public IUserDialogs {
public:
    explicit ConsoleDialogs(QTextStream& err) : err_(err) {}

    using IUserDialogs::message;
    DialogAnswer message(const MessageRequest& request) override;
    OpenFileResult openFiles(const OpenFileRequest&) override { return {}; }
    QString saveFile(const SaveFileRequest&) override { return {}; }
    QString browseFolder(const QString&, const QString&) override { return {}; }
    qint64 chooseColour(qint64) override { return -1; }
    void tip(const QString&, void*) override {}

    // Set when a stop signal came: the run's "Abort operation?" is then answered yes, silently.
    bool stopping = false;

protected:
    bool isStopQuestion(const MessageRequest& request) const;

private:
    QTextStream& err_;
};

}  // namespace quorvex
