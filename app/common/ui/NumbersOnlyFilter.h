#pragma once
// Lets only digits, "-" and backspace into a text field; any other typed character is dropped
// and the tip "Numbers only." appears at the field. Keys that type nothing (arrows, Delete,
// Tab, Enter, Escape) and the editing shortcuts (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z, ...) pass;
// a paste keeps only the digits and "-" of what is pasted. A click that brings the focus into
// the field selects its number, so that typing replaces it (a click then "40" on "0" gives
// "40", not "040"); dragging still selects what it covers.

#include <QObject>

class QKeyEvent;

namespace quorvex {

class IUserDialogs;

class NumbersOnlyFilter : public QObject {
public:
    NumbersOnlyFilter(IUserDialogs& dialogs, QObject* parent);

    // Installs a filter owned by the field.
    static void install(QObject* field, IUserDialogs& dialogs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QObject* watched, const QKeyEvent& key);
    void refuse(QObject* watched);

    IUserDialogs& dialogs_;
    bool focusedByClick_ = false;
};

}  // namespace quorvex
