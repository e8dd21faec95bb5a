#pragma once
// Lets only digits, "-" and backspace into a text field; any other typed character is dropped
// and the tip "Numbers only." appears at the field. Keys that type nothing (arrows, Delete,
// Tab, Enter, Escape) pass.

#include <QObject>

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
    IUserDialogs& dialogs_;
};

}  // namespace quorvex
