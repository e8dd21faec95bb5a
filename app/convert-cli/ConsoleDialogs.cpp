/*
 * Answers message requests on the console. The stop confirmation is confirmed automatically only
 * after a stop signal; every other message is printed to standard error and gets the declining
 * answer for its buttons.
 */
#include "app/convert-cli/ConsoleDialogs.h"

namespace quorvex {

bool ConsoleDialogs::isStopQuestion(const MessageRequest& request) const {
    return stopping && request.buttons == MessageButtons::YesNo &&
           request.text.trimmed() == QLatin1String("Abort operation?");
}

DialogAnswer ConsoleDialogs::message(const MessageRequest& request) {
    if (isStopQuestion(request)) return DialogAnswer::Yes;
    err_ << "quorvex-convert: " << request.text.trimmed() << "\n";
    err_.flush();
    switch (request.buttons) {
        case MessageButtons::Ok:
            return DialogAnswer::Ok;
        case MessageButtons::OkCancel:
            return DialogAnswer::Cancel;
        case MessageButtons::YesNo:
            return DialogAnswer::No;
        case MessageButtons::YesNoCancel:
            return DialogAnswer::Cancel;
    }
    // Reached only for a buttons value outside the listed cases.
    return DialogAnswer::Cancel;
}

}  // namespace quorvex
