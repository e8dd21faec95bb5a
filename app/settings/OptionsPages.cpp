/*
 * Maps page numbers and command keys to the Options dialog's four pages. A fixed table in enum
 * order gives each page's tree text and heading.
 */
#include "app/settings/OptionsPages.h"

namespace quorvex {

namespace {

// Entries are indexed by the enum's value, so their order must stay General, Events, View, Tags.
constexpr OptionsPageInfo kPages[kOptionsPageCount] = {
    {"General", "General:"},
    {"Events", "The default events when the converting process has done:"},
    {"View", "General view settings:"},
    {"IDv Tags", "Default IDv tags:"},
};

}  // namespace

// No range check here: `page` must be one of the four enum values.
const OptionsPageInfo& PageInfo(OptionsPage page) { return kPages[int(page)]; }

OptionsPage PageFromIndex(int index) {
    // Example: 3 gives Tags, while 7 or -1 give General.
    return index >= 0 && index < kOptionsPageCount ? OptionsPage(index) : OptionsPage::General;
}

OptionsPage PageForCommand(const QString& commandKey) {
    if (commandKey == QLatin1String("Events")) return OptionsPage::Events;
    if (commandKey == QLatin1String("View")) return OptionsPage::View;
    return OptionsPage::General;
}

}  // namespace quorvex
