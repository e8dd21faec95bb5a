/*
 * Shows the notes file in a plain text editor and saves it again. Each show reloads the file,
 * first creating it empty if it does not exist, and turns CRLF line ends into LF for the editor.
 * Each close writes the text back with CRLF line ends, and a failed write keeps the window open so
 * the text stays.
 */
#include "app/shell/ui/mainwindow/NotesWindow.h"

#include "app/common/TextFiles.h"
#include "app/common/ui/WindowHelpers.h"
#include "platform/dialogs/UserDialogs.h"

#include <QCloseEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quorvex {

NotesWindow::NotesWindow(QString path, IUserDialogs& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Window), path_(std::move(path)), dialogs_(dialogs), editor_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Notes"));
    ApplyBackColour(this);
    resize(480, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(editor_);
}

void NotesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The empty file is created so that the read below always finds a file; the temporary QFile
    // closes it again when it goes out of scope.
    if (!QFile::exists(path_)) QFile(path_).open(QIODevice::WriteOnly);
    QString text = ReadTextFile(path_);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    editor_->setPlainText(text);
}

void NotesWindow::closeEvent(QCloseEvent* event) {
    QString text = editor_->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString failure = WriteTextFile(text, path_);
    if (!failure.isEmpty()) {
        // Keep the window, and the text in it, until the notes are safe.
        dialogs_.message(QStringLiteral("The notes could not be saved: ") + failure, MessageButtons::Ok,
                         MessageIcon::Exclamation);
        // Ignoring the event cancels the close, so the window and the unsaved text stay after the
        // message.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace quorvex
