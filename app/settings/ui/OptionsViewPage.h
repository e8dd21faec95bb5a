#pragma once
// The "View" page: title bar, preview player and grid boxes, and the two colour swatches.

#include "app/settings/ui/OptionsPageWidget.h"

class QCheckBox;

namespace quorvex {

class ColourSwatch;
class IUserDialogs;

class OptionsViewPage : public OptionsPageWidget {
public:
    OptionsViewPage(IUserDialogs& dialogs, QWidget* parent);

    void load(const AppOptions& options) override;
    void store(AppOptions& options) const override;

    ColourSwatch* appColour() const { return appColour_; }
    ColourSwatch* fontColour() const { return fontColour_; }

private:
    QCheckBox* displayTitle_;
    QCheckBox* displayPlayer_;
    QCheckBox* hotTrack_;
    QCheckBox* gridLines_;
    ColourSwatch* appColour_;
    ColourSwatch* fontColour_;
};

}  // namespace quorvex
