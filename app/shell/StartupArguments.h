#pragma once
// The one command-line switch: "-st" alone starts with the main window hidden.

#include <QStringList>

namespace quorvex {

// arguments without the program name. True only for exactly one argument "-st" (case-sensitive);
// everything else, file names included, is ignored.
bool StartsHidden(const QStringList& arguments);

}  // namespace quorvex
