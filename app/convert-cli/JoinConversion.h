#pragma once
// `quorvex-convert --join [--copy] [--bridge NAME] --scenario NAME [--name PATTERN] [--dest DIR]
// [--overwrite] FILE...`: joins the files, in order, into one, through the joiner's own run
// (bridging MPEG per file, a byte join, one conversion with the destination scenario; with
// --copy, when the files allow it, their streams copied into the scenario's container).

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "app/convert-cli/StopSignals.h"
#include "app/tools/ConversionControl.h"

namespace quorvex {

struct JoinJob {
    QString bridge;  // empty: the first scenario (from the second on) whose name holds "Joining Bridge"
    QString scenario;
    QString namePattern;  // empty: the joiner's initial pattern
    QString destination;  // empty: the current folder
    QStringList files;
    bool overwrite = false;
    bool copyWhenPossible = false;
    QString appFolder;
    StopSignals* stops = nullptr;  // a stop signal aborts the join as Abort does
};

// 0 when the joined file was written, 1 when the join failed or its file exists without
// `overwrite`, 2 when a scenario or the destination is unusable or fewer than two files are given.
int JoinWithScenarios(const JoinJob& job, QTextStream& out, QTextStream& err);
// The same join through `control` (tests give a scripted one).
int JoinWithControl(const JoinJob& job, IConversionControl& control, QTextStream& out, QTextStream& err);

}  // namespace quorvex
