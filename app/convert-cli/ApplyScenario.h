#pragma once
// Writes the working scenario into a converter control, in the order every tool uses: the list
// positions first, then the numbers, so a number stored in the scenario overrides the preset of
// its list entry and "-1" leaves the preset's value.

namespace quorvex {

class ConverterControl;
class WorkingScenario;

void ApplyScenario(const WorkingScenario& scenario, ConverterControl& control);

}  // namespace quorvex
