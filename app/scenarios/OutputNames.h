#pragma once
// How the tools name what they write, which input files they accept, and the two questions
// every run asks about its destination.

#include "platform/dialogs/UserDialogs.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace quorvex {

class WorkingScenario;

// The output file name (no folder) of item `position` (counted from 1) whose File cell is
// `fileCell`: the name pattern with "[123]", "[file_name]", "[source_extension]" and
// "[convert_extension]" replaced in that order, then lower-cased; always one name inside the
// destination folder (see SafeEntryName).
QString BuildOutputName(const QString& pattern, const QString& formatCode, const QString& fileCell, int position);
QString BuildOutputName(const WorkingScenario& scenario, const QString& fileCell, int position);

// A title, author or comment tag with the same four replacements, letter case kept.
QString ExpandTagText(const QString& text, const QString& formatCode, const QString& fileCell, int position);

// The joined file's name (no folder) from the joiner's pattern. The time is taken before the
// date, as the clock is read; the date uses the locale's short form with "/" turned into "-".
QString BuildJoinedName(const QString& pattern, const QString& formatCode, const QTime& time, const QDate& date,
                        const QLocale& locale);
// The same with the current time and date and the system's locale.
QString BuildJoinedName(const QString& pattern, const QString& formatCode);

inline constexpr char kInitialJoinedPattern[] = "Joined_File-[date]-[time].[dest_extension]";

// Full path of split part `part` (from 1): folder, number, ".", the format code with capitals.
QString BuildPartName(const QString& destinationFolder, int part, const QString& formatCode);

// The open-file dialog's filter: description / pattern pairs (the original 25 first), each
// element followed by NUL.
QString SupportedFilesFilter();
// The same pairs as IUserDialogs takes them, "Description|patterns|Description|patterns…", and
// last "All files (*)".
QString SupportedFilesDialogFilter();
// True when "*." and the name's lower-cased last extension occur in the filter text.
bool CheckFormatSupported(const QString& fileName);

// Makes sure the destination folder exists: adds a missing final "/" to `destination` (the
// caller shows the new text), offers to create a missing folder and reports a failure.
bool EnsureDestinationFolder(QString& destination, IUserDialogs& dialogs);

enum class OverwriteChoice {
    Write,   // no file there, or the user said yes
    Skip,    // no: go on as if this job had just ended
    Cancel,  // cancel: stop the run
};

// Asked before any output file is written; asks only when a file exists at the path.
OverwriteChoice AskOverwrite(const QString& outputPath, IUserDialogs& dialogs);

}  // namespace quorvex
