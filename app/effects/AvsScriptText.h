#pragma once
// The effects script as the effects window writes and reads it: the numbered source lines, their
// join, one line per effect and the return line. Lines are separated by CR LF; the last line has
// no line end of its own (the file writer adds one).

#include <QString>
#include <QStringList>

namespace quorvex {

// True when the effect text is the sound-track effect: the text before its first "(" is, blanks
// removed, exactly "WavSource".
bool IsAudioEffect(const QString& effectText);

// The whole script for the video paths (joined in order) and the effect texts (applied in
// order). `audioDubEx` picks AudioDubEx over AudioDub when a sound-track effect is present.
QString CreateAVS(const QStringList& videoPaths, const QStringList& effectTexts, bool audioDubEx);

// What a script gives back to the window: its video paths and its "videoclip =" effects in file
// order. Sound-track lines are not read back.
struct AvsScriptContents {
    QStringList videoPaths;
    QStringList effects;
};
AvsScriptContents ReadAvsScriptLines(const QStringList& lines);

// Reads a script file line by line: the whole text (each line followed by CR LF) and, through
// `contents`, what ReadAvsScriptLines finds. Empty text for a file that cannot be read.
QString ReadAvsScriptFile(const QString& path, AvsScriptContents& contents);

// Replaces the file with the script and a final CR LF. False when any step failed; the file is
// then left as it was.
bool WriteAvsScriptFile(const QString& script, const QString& path);

}  // namespace quorvex
