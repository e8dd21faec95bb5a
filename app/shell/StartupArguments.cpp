/*
 * Answers the two questions start-up asks of its command line: whether to start hidden, and
 * whether to print help or the version instead of starting.
 */
#include "app/shell/StartupArguments.h"

#include "app/common/AppConstants.h"

namespace quorvex {

namespace {

const char kUsage[] =
    "usage: quorvex [-st]\n"
    "       quorvex --help | --version\n"
    "\n"
    "Keeps lists of media files and converts, joins, splits, previews and records them, and\n"
    "burns their sound to audio CDs.\n"
    "\n"
    "  -st        start with the main window hidden (exactly this, alone)\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Any other argument is ignored. See quorvex(1).\n";

}  // namespace

bool StartsHidden(const QStringList& arguments) {
    // "-st" together with any other argument does not start hidden.
    return arguments.size() == 1 && arguments.first() == QLatin1String("-st");
}

std::optional<QString> InformationRequested(const QStringList& arguments) {
    // Help is checked first, so "--version --help" prints the usage text.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h")))
        return QString::fromLatin1(kUsage);
    if (arguments.contains(QLatin1String("--version")))
        return QStringLiteral("quorvex %1\n").arg(QLatin1String(FullVersion));
    return std::nullopt;
}

}  // namespace quorvex
