/*
 * Records each runCommandLine call with its folder and counts powerOff calls, answering with
 * values the test set beforehand.
 */
#include "platform/system/testing/FakeSystemActions.h"

namespace quorvex {

bool FakeSystemActions::runCommandLine(const QString& commandLine, const QString& workingFolder) {
    commandLines.append({commandLine, workingFolder});
    return commandLineStarts;
}

PowerOffResult FakeSystemActions::powerOff() {
    ++powerOffCalls;
    return powerOffAnswer;
}

}  // namespace quorvex
