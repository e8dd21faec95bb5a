#pragma once
// Writes the working scenario into a converter control, in the order every tool uses: the list
// positions first, then the numbers, so a number stored in the scenario overrides the preset of
// its list entry and "-1" leaves the preset's value.

#include <optional>

class QString;

namespace quorvex {

class IConversionControl;
class WorkingScenario;

void ApplyScenario(const WorkingScenario& scenario, IConversionControl& control);

// A number box's text as the control takes it: nothing for "-1" or a text that is not a number,
// otherwise the number rounded to a whole number (a half to the even neighbour).
std::optional<int> StoredWholeNumber(const QString& text);

}  // namespace quorvex
