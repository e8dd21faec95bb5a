#pragma once
// The notes window: one text field filling a resizable window. It shows the "Notes" file of
// the application folder and writes the text back when it closes.

#include <QWidget>

class QPlainTextEdit;

namespace quorvex {

class NotesWindow : public QWidget {
public:
    NotesWindow(QString path, QWidget* owner);

    QPlainTextEdit* editor() const { return editor_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString path_;
    QPlainTextEdit* editor_;
};

}  // namespace quorvex
