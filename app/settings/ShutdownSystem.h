#pragma once
// Turning the computer off at the end of a job, and the error reported when the system refuses.

#include <QString>

#include <functional>

namespace quorvex {

class ISystemActions;
class IUserDialogs;

struct ShutdownError {
    qint64 code = 0;  // counted from the object error base 0x80040000
    QString source;   // the program's executable name followed by ".mShutDown"
    QString text;
};

// Asks the system to power off. True when the request was accepted; otherwise `error` (when
// given) says why.
bool ShutdownSystem(ISystemActions& system, ShutdownError* error = nullptr);

// The shut-down of the turn-off window: ShutdownSystem, its error text shown when refused, then
// the program ends either way through `endProgram`.
void RunShutDown(ISystemActions& system, IUserDialogs& dialogs, const std::function<void()>& endProgram);

}  // namespace quorvex
