/*
 * Implements IUserDialogs on Qt's standard message box, file, folder, colour and tooltip dialogs,
 * all parented to parent_. The file dialogs translate the "|" filter pairs with QtFileFilter,
 * start at the requested folder or else the remembered last path, and write the chosen folder back
 * with SetLastPath. Colours cross the interface as the stored 0x00BBGGRR value through
 * StoredColour and ColourFromStored. forWindow hands out a separate QtUserDialogs for each other
 * window, kept in owned_ until that window is destroyed.
 */
#include "platform/dialogs/QtUserDialogs.h"

#include "platform/dialogs/FileFilter.h"
#include "platform/registry/UserSettings.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolTip>
#include <QWidget>

namespace quorvex {

namespace {

// Adds "/" only when it is missing and leaves an empty folder empty, so callers can still tell
// that no folder was given.
QString WithSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
    }
    // Reached only when icon holds a value outside the enumerators.
    return QMessageBox::Information;
}

// An empty start folder falls back to the remembered last path.
QString StartFolder(const QString& requested) { return requested.isEmpty() ? LastPath() : requested; }

}  // namespace

QtUserDialogs::QtUserDialogs(QWidget* parent, QString defaultTitle)
    : parent_(parent), defaultTitle_(std::move(defaultTitle)) {}

DialogAnswer QtUserDialogs::message(const MessageRequest& request) {
    QMessageBox box(IconOf(request.icon), request.title.isEmpty() ? defaultTitle_ : request.title, request.text,
                    QMessageBox::NoButton, parent_);
    // Plain text shows the request text exactly as given; otherwise any markup in it could be
    // taken as rich text.
    box.setTextFormat(Qt::PlainText);
    switch (request.buttons) {
        case MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    box.exec();
    // Maps the clicked button back to its standard kind; anything that is not one of the four
    // falls through to the default.
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok:
            return DialogAnswer::Ok;
        case QMessageBox::Yes:
            return DialogAnswer::Yes;
        case QMessageBox::No:
            return DialogAnswer::No;
        case QMessageBox::Cancel:
            return DialogAnswer::Cancel;
        default:
            break;
    }
    // Closed without a button (Escape on a box without Cancel): the answer that changes nothing.
    if (request.buttons == MessageButtons::Ok) return DialogAnswer::Ok;
    if (request.buttons == MessageButtons::YesNo) return DialogAnswer::No;
    return DialogAnswer::Cancel;
}

OpenFileResult QtUserDialogs::openFiles(const OpenFileRequest& request) {
    const QString filter = QtFileFilter(request.filter);
    const QString start = StartFolder(request.startFolder);
    // Hides the patterns in the filter list so that only the descriptions show.
    const QFileDialog::Options options = QFileDialog::HideNameFilterDetails;
    QStringList files;
    if (request.multiSelect) {
        files = QFileDialog::getOpenFileNames(parent_, request.title, start, filter, nullptr, options);
    } else {
        const QString file = QFileDialog::getOpenFileName(parent_, request.title, start, filter, nullptr, options);
        // A cancelled single-file dialog returns an empty name, which is not added, so both modes
        // reach the same empty check.
        if (!file.isEmpty()) files << file;
    }
    OpenFileResult result;
    // The default result is cancelled and has no files.
    if (files.isEmpty()) return result;
    result.cancelled = false;
    result.fileNames = files;
    // The folder is taken from the first chosen file only.
    result.folder = WithSlash(QFileInfo(files.first()).absolutePath());
    SetLastPath(result.folder);
    return result;
}

QString QtUserDialogs::saveFile(const SaveFileRequest& request) {
    // The suggested name is joined onto the start folder, so the dialog opens there with the name
    // filled in: "C:/out" and "a.avi" give "C:/out/a.avi".
    const QString start = WithSlash(StartFolder(request.startFolder)) + request.suggestedName;
    const QString file = QFileDialog::getSaveFileName(parent_, request.title, start, QtFileFilter(request.filter),
                                                      nullptr, QFileDialog::HideNameFilterDetails);
    // Only a confirmed save updates the remembered last path.
    if (!file.isEmpty()) SetLastPath(WithSlash(QFileInfo(file).absolutePath()));
    return file;
}

QString QtUserDialogs::browseFolder(const QString& title, const QString& startFolder) {
    // Qt's own dialog rather than the desktop's, so it can show the current choice in a
    // status line below the folders.
    QFileDialog dialog(parent_, title, startFolder);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The label is a child of the dialog and is destroyed with it.
    auto* status = new QLabel(&dialog);
    status->setObjectName(QStringLiteral("folderStatus"));
    const auto showChoice = [status](const QString& path) { status->setText(QStringLiteral("Auswahl: ") + path); };
    showChoice(dialog.directory().absolutePath());
    // Both a highlighted entry and an entered folder update the status line.
    QObject::connect(&dialog, &QFileDialog::currentChanged, status, showChoice);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, status, showChoice);
    // The label goes on a new row spanning all columns only when the layout is a QGridLayout;
    // otherwise no status line is shown.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    // Cancel or an empty selection gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return WithSlash(dialog.selectedFiles().first());
}

qint64 QtUserDialogs::chooseColour(qint64 current) {
    // -1 means no colour yet, so the dialog starts at white.
    const QColor start = current < 0 ? QColor(Qt::white) : ColourFromStored(current);
    const QColor colour = QColorDialog::getColor(start, parent_);
    // An invalid colour means the user cancelled and is reported as -1; a valid colour never
    // encodes to -1 because only the low 24 bits are set.
    return colour.isValid() ? StoredColour(colour) : -1;
}

void QtUserDialogs::tip(const QString& text, void* anchor) {
    auto* widget = static_cast<QWidget*>(anchor);
    if (widget == nullptr) widget = parent_;
    // The tip is placed just below the widget's horizontal centre; with no widget at all it goes
    // to the screen origin.
    const QPoint at = widget != nullptr ? widget->mapToGlobal(QPoint(widget->width() / 2, widget->height())) : QPoint();
    // The tip disappears after 3000 ms.
    QToolTip::showText(at, text, widget, QRect(), 3000);
}

qint64 StoredColour(const QColor& colour) {
    // Red takes the lowest byte: pure blue (0, 0, 255) stores as 0xFF0000.
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

QColor ColourFromStored(qint64 stored) {
    // Anything above the low 24 bits is masked off.
    return QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

IUserDialogs& QtUserDialogs::forWindow(QWidget* window) {
    // A null window or the own parent needs no separate set; these dialogs serve it directly.
    if (window == nullptr || window == parent_) return *this;
    // Entries whose window was destroyed read as null through QPointer and are dropped before the
    // search.
    std::erase_if(owned_, [](const auto& entry) { return entry.first.isNull(); });
    for (const auto& [owner, dialogs] : owned_) {
        if (owner == window) return *dialogs;
    }
    // The new set keeps this default title and is parented to the window.
    owned_.emplace_back(window, std::make_unique<QtUserDialogs>(window, defaultTitle_));
    return *owned_.back().second;
}

}  // namespace quorvex
