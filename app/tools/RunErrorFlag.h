#pragma once
// The one job-failed flag of the program, shared by every tool run: set when a job fails,
// cleared when a run starts. While it is set a run logs no success lines and the end-of-job
// events do not turn the computer off.

namespace quorvex {

bool& RunErrorFlag();

}  // namespace quorvex
