/*
 * Builds the View page: four display check boxes and two colour swatches, moved to and from an
 * AppOptions record. Colours pass as qint64 values through each swatch's setColour and colour. The
 * swatches are reachable from outside the page through appColour() and fontColour(), while the
 * check boxes are only read by store.
 */
#include "app/settings/ui/OptionsViewPage.h"

#include "app/common/AppOptions.h"
#include "app/settings/OptionsPages.h"
#include "app/settings/ui/ColourSwatch.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace quorvex {

OptionsViewPage::OptionsViewPage(IUserDialogs& dialogs, QWidget* parent)
    : OptionsPageWidget(OptionsPage::View, parent) {
    // checkBox names each box after its setting key.
    displayTitle_ = checkBox(QStringLiteral("Display Title"), setting::DisplayTitle);
    // Shown, unlike on the Windows page: the preview area is the user's choice too.
    displayPlayer_ = checkBox(QStringLiteral("Display player"), setting::DisplayPlayer);
    hotTrack_ = checkBox(QStringLiteral("Display grid hot track"), setting::GridHotTrack);
    gridLines_ = checkBox(QStringLiteral("Display grid lines"), setting::GridLines);
    // Each swatch gets the dialogs interface and is named after the colour setting it edits.
    appColour_ = new ColourSwatch(dialogs, this);
    appColour_->setObjectName(QString::fromLatin1(setting::AppColour));
    fontColour_ = new ColourSwatch(dialogs, this);
    fontColour_->setObjectName(QString::fromLatin1(setting::FontColour));

    body()->addWidget(displayTitle_);
    body()->addWidget(displayPlayer_);
    body()->addWidget(hotTrack_);
    body()->addWidget(gridLines_);
    auto* colours = new QFormLayout;
    colours->addRow(QStringLiteral("Application Color"), appColour_);
    colours->addRow(QStringLiteral("Font Color"), fontColour_);
    body()->addSpacing(8);
    body()->addLayout(colours);
}

void OptionsViewPage::load(const AppOptions& options) {
    displayTitle_->setChecked(options.DisplayTitle);
    displayPlayer_->setChecked(options.DisplayPlayer);
    hotTrack_->setChecked(options.GridHotTrack);
    gridLines_->setChecked(options.GridLines);
    // The swatches start on the stored colours; picking a new one changes only the swatch until
    // store.
    appColour_->setColour(options.AppColour);
    fontColour_->setColour(options.FontColour);
}

void OptionsViewPage::store(AppOptions& options) const {
    options.DisplayTitle = displayTitle_->isChecked();
    options.DisplayPlayer = displayPlayer_->isChecked();
    options.GridHotTrack = hotTrack_->isChecked();
    options.GridLines = gridLines_->isChecked();
    // Reads each swatch's current colour, which may differ from the loaded one after a pick.
    options.AppColour = appColour_->colour();
    options.FontColour = fontColour_->colour();
}

}  // namespace quorvex
