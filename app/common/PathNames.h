#pragma once
// Taking names and paths apart. The folder separator is "/" throughout.

#include <QString>

namespace quorvex {

// False when the text holds any of ? * : > < | \ " /. The empty text is legal here; callers
// that need a name check for emptiness themselves.
bool IsLegalName(const QString& text);

// The text after the last "/" (the whole text when there is none).
QString FileNameOfPath(const QString& path);

// The text before the last "."; empty when there is no "." ("a.b.c" -> "a.b").
QString BaseNameOf(const QString& name);

// The text after the last "."; the whole text when there is no ".".
QString ExtensionOf(const QString& name);

// Everything up to and including the last "/"; empty when there is none.
QString FolderOfPath(const QString& path);

}  // namespace quorvex
