#pragma once
// File names on Linux are bytes; Qt's file classes only name what decodes as UTF-8 (each other
// byte becomes U+FFFD, and "\xff\xfe.wav" is then a file that does not exist). A command-line
// name of such bytes is reached through a symbolic link of the program's own, in a folder that
// goes when the program ends. The link's name is the file's name as shown, with U+FFFD for each
// byte that is not UTF-8, so messages and the names of outputs made from it read that way.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quorvex {

class ByteNamedFiles {
public:
    // The path to give the rest of the program for the argument `raw`: the argument itself when
    // Qt can name it (or nothing exists there to link to), else a link to it.
    QString pathFor(const QByteArray& raw);

private:
    std::unique_ptr<QTemporaryDir> links_;
    int count_ = 0;
};

}  // namespace quorvex
