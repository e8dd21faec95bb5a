#pragma once
// Guards for the paths a run writes: a name taken from a user's file stays one name inside its
// folder, and an output never lands on a file the run reads.

#include <QString>
#include <QStringList>

namespace quorvex {

// `name` as one entry of a folder: every "/" becomes "_", and a name that would point at the
// folder itself or its parent ("", ".", "..") gets a leading "_".
QString SafeEntryName(const QString& name);

// A name for a run's own working file made from a user's file name (a bridging MPEG, a track's
// WAV): its part before the last "." cut, between characters, so that the whole name has at most
// 255 bytes less `room` (kept for a "-2" that tells alike names apart). The extension stays.
QString WorkingFileName(const QString& name, int room = 8);

// Whether both names reach one existing file (the same name, a link, another spelling of the
// path). False when either does not exist.
bool IsSameFile(const QString& a, const QString& b);

// The first of `files` that `output` would write over; empty when none.
QString InputAt(const QString& output, const QStringList& files);

}  // namespace quorvex
