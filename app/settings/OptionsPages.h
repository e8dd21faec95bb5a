#pragma once
// The Options dialog's pages: their tree keys (also their texts) and headings, and which page
// each of the main window's commands opens.

#include <QString>

namespace quorvex {

enum class OptionsPage { General = 0, Events = 1, View = 2, Tags = 3 };
inline constexpr int kOptionsPageCount = 4;

struct OptionsPageInfo {
    const char* key;      // tree key and text, shown in the dialog's title bar too
    const char* heading;  // the line above the page's controls
};

const OptionsPageInfo& PageInfo(OptionsPage page);

// A page number 0..3 as a page; anything else is the General page.
OptionsPage PageFromIndex(int index);

// "General", "Events" and "View" open their pages. "Destination" opens General: the lists
// folder there is the only destination the dialog holds. Unknown keys open General too.
OptionsPage PageForCommand(const QString& commandKey);

}  // namespace quorvex
