/*
 * An event filter owned by its field: key presses go through keyPressed, and a focus gained by a
 * mouse click is remembered so that the release ending that click selects the whole text. Refused
 * input shows the tip through the injected dialogs, anchored at the watched widget.
 */
#include "app/common/ui/NumbersOnlyFilter.h"

#include "app/common/KeyFilter.h"
#include "platform/dialogs/UserDialogs.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace quorvex {

NumbersOnlyFilter::NumbersOnlyFilter(IUserDialogs& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs) {}

void NumbersOnlyFilter::install(QObject* field, IUserDialogs& dialogs) {
    field->installEventFilter(new NumbersOnlyFilter(dialogs, field));
}

bool NumbersOnlyFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return keyPressed(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            // Focus that comes from Tab or from code does not arm the select-on-release.
            focusedByClick_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            return false;
        case QEvent::MouseButtonRelease:
            if (focusedByClick_) {
                focusedByClick_ = false;
                auto* field = qobject_cast<QLineEdit*>(watched);
                // The selection is made on release rather than on press, so a drag that brought
                // the focus keeps its own selection, which hasSelectedText detects.
                if (field && !field->hasSelectedText()) field->selectAll();
            }
            return false;
        default:
            return false;
    }
}

bool NumbersOnlyFilter::keyPressed(QObject* watched, const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste)) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field) return false;
        const QString pasted = QGuiApplication::clipboard()->text();
        QString kept;
        for (const QChar c : pasted)
            if (NumbersOnlyKey(c.unicode()) != 0 && c.unicode() != kBackspaceKey) kept += c;
        field->insert(kept);
        // The trimmed length is compared, so spaces around a number drop silently: " 12 " inserts
        // "12" with no tip, while "1a2" inserts "12" and shows the tip.
        if (kept.size() != pasted.trimmed().size()) refuse(watched);
        return true;
    }
    // Shortcuts type nothing: select all, copy, cut, undo and the like keep working.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return false;
        default:
            break;
    }
    const QString text = key.text();
    if (text.isEmpty()) return false;
    // Only a single accepted character reaches the field; text of two or more characters from one
    // key is refused whole, and returning true swallows the event.
    if (NumbersOnlyKey(text.at(0).unicode()) != 0 && text.size() == 1) return false;
    refuse(watched);
    return true;
}

void NumbersOnlyFilter::refuse(QObject* watched) {
    dialogs_.tip(QString::fromLatin1(NumbersOnlyTipText), qobject_cast<QWidget*>(watched));
}

}  // namespace quorvex
