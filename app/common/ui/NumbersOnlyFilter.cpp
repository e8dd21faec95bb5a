#include "app/common/ui/NumbersOnlyFilter.h"

#include "app/common/KeyFilter.h"
#include "platform/dialogs/UserDialogs.h"

#include <QKeyEvent>
#include <QWidget>

namespace quorvex {

NumbersOnlyFilter::NumbersOnlyFilter(IUserDialogs& dialogs, QObject* parent)
    : QObject(parent), dialogs_(dialogs) {}

void NumbersOnlyFilter::install(QObject* field, IUserDialogs& dialogs) {
    field->installEventFilter(new NumbersOnlyFilter(dialogs, field));
}

bool NumbersOnlyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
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
    const QString text = key->text();
    if (text.isEmpty()) return false;
    if (NumbersOnlyKey(text.at(0).unicode()) != 0 && text.size() == 1) return false;
    dialogs_.tip(QString::fromLatin1(NumbersOnlyTipText), qobject_cast<QWidget*>(watched));
    return true;
}

}  // namespace quorvex
