/*
 * Trims the argument and removes one enclosing pair of double quotes, so "a b.mp4" in quotes
 * becomes a b.mp4.
 */
#include "platform/player/PreviewPlayer.h"

namespace quorvex {

QString PathOfPlayerArgument(const QString& argument) {
    QString path = argument.trimmed();
    // A lone quote character, of size 1, is kept as it is.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    return path;
}

}  // namespace quorvex
