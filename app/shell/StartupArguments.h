#pragma once
// The program's command line: "-st" alone starts with the main window hidden; "--help" and
// "--version" answer on the terminal instead of starting.

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvex {

// arguments without the program name. True only for exactly one argument "-st" (case-sensitive);
// everything else, file names included, is ignored.
bool StartsHidden(const QStringList& arguments);

// The text to print when the command line asks about the program ("--help", "-h" or
// "--version" anywhere in it); the program prints it and ends without opening a window, so
// the answer needs no display. Nothing for every other command line.
std::optional<QString> InformationRequested(const QStringList& arguments);

}  // namespace quorvex
