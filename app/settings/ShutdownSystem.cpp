/*
 * Asks the system interface to power off. On refusal it fills a ShutdownError with the code, a
 * source built from the executable's file name, and the system's text. RunShutDown shows that text
 * and ends the program through the callback whatever the outcome.
 */
#include "app/settings/ShutdownSystem.h"

#include "platform/dialogs/UserDialogs.h"
#include "platform/system/SystemActions.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorvex {

namespace {

QString ShutdownErrorSource() {
    // Without a QCoreApplication the file path is not asked for, and the fallback name is used
    // instead.
    const QString program = QCoreApplication::instance() != nullptr
                                ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                : QString();
    return (program.isEmpty() ? QStringLiteral("quorvex") : program) + QStringLiteral(".mShutDown");
}

}  // namespace

bool ShutdownSystem(ISystemActions& system, ShutdownError* error) {
    const PowerOffResult result = system.powerOff();
    if (result.ok) return true;
    if (error != nullptr) {
        // The system interface keeps the code in 32 bits; the error base is unsigned.
        error->code = qint64(quint32(result.code));
        error->source = ShutdownErrorSource();
        error->text = result.text;
    }
    return false;
}

void RunShutDown(ISystemActions& system, IUserDialogs& dialogs, const std::function<void()>& endProgram) {
    ShutdownError error;
    // An accepted request shows no message; the program ends through `endProgram` either way.
    if (!ShutdownSystem(system, &error)) dialogs.message(error.text, MessageButtons::Ok, MessageIcon::Information);
    if (endProgram) endProgram();
}

}  // namespace quorvex
