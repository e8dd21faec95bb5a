/*
 * Forwards each IPathCombo call to the QComboBox it wraps but does not own, keeping the typed path
 * apart from the drop-down entries so that refilling the history never loses it.
 */
#include "app/common/ui/ComboPathAdapter.h"

#include <QComboBox>

namespace quorvex {

QString ComboPathAdapter::currentText() const { return combo_->currentText(); }

// A non-editable combo cannot show free text: setCurrentText only selects an entry with matching
// text and leaves the combo unchanged when there is none.
void ComboPathAdapter::setCurrentText(const QString& text) {
    if (combo_->isEditable())
        combo_->setEditText(text);
    else
        combo_->setCurrentText(text);
}

void ComboPathAdapter::clearEntries() {
    // Clearing the list must not clear what the user typed.
    const QString text = combo_->currentText();
    combo_->clear();
    if (combo_->isEditable()) combo_->setEditText(text);
}

void ComboPathAdapter::addEntry(const QString& text) { combo_->addItem(text); }

void ComboPathAdapter::selectFirstEntry() {
    if (combo_->count() > 0) combo_->setCurrentIndex(0);
}

int ComboPathAdapter::entryCount() const { return combo_->count(); }

}  // namespace quorvex
