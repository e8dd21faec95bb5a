#include "app/shell/StartupArguments.h"

namespace quorvex {

bool StartsHidden(const QStringList& arguments) {
    return arguments.size() == 1 && arguments.first() == QLatin1String("-st");
}

}  // namespace quorvex
