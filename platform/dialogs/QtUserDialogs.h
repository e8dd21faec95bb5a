#pragma once
// The user dialogs on Qt's standard dialogs, owned by and centred on a parent window.

#include "platform/dialogs/UserDialogs.h"

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QColor;
class QWidget;

namespace quorvex {

class QtUserDialogs : public IUserDialogs {
public:
    // defaultTitle: the caption of message boxes that do not name one ("Quorvex 1.0").
    QtUserDialogs(QWidget* parent, QString defaultTitle);

    void setParent(QWidget* parent) { parent_ = parent; }

    DialogAnswer message(const MessageRequest& request) override;
    using IUserDialogs::message;
    OpenFileResult openFiles(const OpenFileRequest& request) override;
    QString saveFile(const SaveFileRequest& request) override;
    QString browseFolder(const QString& title, const QString& startFolder) override;
    qint64 chooseColour(qint64 current = -1) override;
    void tip(const QString& text, void* anchor) override;
    IUserDialogs& forWindow(QWidget* window) override;

private:
    QPointer<QWidget> parent_;
    // One set of dialogs per window that asked for its own, dropped when the window is gone.
    std::vector<std::pair<QPointer<QWidget>, std::unique_ptr<QtUserDialogs>>> owned_;
    QString defaultTitle_;
};

// Stored colours are 0x00BBGGRR.
qint64 StoredColour(const QColor& colour);
QColor ColourFromStored(qint64 stored);

}  // namespace quorvex
