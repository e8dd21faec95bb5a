#pragma once
// `quorvex-convert --split-parts N | --split-seconds S --scenario NAME [--dest DIR] [--overwrite]
// FILE...`: cuts each file into parts with the splitter's own run, as the splitter window does,
// each part converted with a stored scenario and named "1.AVI", "2.AVI", … One file's parts go
// into the destination; with several files each file's parts go into a folder of its own there,
// named after the file without its extension, so that no file's parts replace another's.

#include "app/convert-cli/ScenarioConversion.h"
#include "app/tools/SplitPlan.h"

namespace quorvex {

// Exit status as for conversions: 0 when every part of every file was made, 1 when any file
// could not be split or any part failed or was left alone, 2 when the scenario or the
// destination is unusable.
int SplitWithScenario(const ScenarioJob& job, SplitMode mode, int number, QTextStream& out, QTextStream& err);

}  // namespace quorvex
