#include "app/convert-cli/ConsoleDialogs.h"

namespace quorvex {

DialogAnswer ConsoleDialogs::message(const MessageRequest& request) {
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
    return DialogAnswer::Cancel;
}

}  // namespace quorvex
