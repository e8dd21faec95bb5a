#pragma once
// The notes window: one text field filling a resizable window. It shows the "Notes" file of
// the application folder and writes the text back when it closes.

#include <QWidget>

class QPlainTextEdit;

namespace quorvex {

class IUserDialogs;

class NotesWindow : public QWidget {
public:
    // A failed write is told through `dialogs` and keeps the window open.
    NotesWindow(QString path, IUserDialogs& dialogs, QWidget* owner);

    QPlainTextEdit* editor() const { return editor_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString path_;
    IUserDialogs& dialogs_;
    QPlainTextEdit* editor_;
};

}  // namespace quorvex
