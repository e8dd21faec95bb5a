#pragma once
// The "General" page: the lists folder with its history, "..." and "Open destination folder",
// the Add menu, splash and Add window boxes, the player choice and how many items the tools
// convert at once.

#include "app/common/ui/ComboPathAdapter.h"
#include "app/settings/ui/OptionsPageWidget.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quorvex {

class ISystemActions;
class IUserDialogs;
class PathHistory;

class OptionsGeneralPage : public OptionsPageWidget {
public:
    OptionsGeneralPage(IUserDialogs& dialogs, ISystemActions& system, const PathHistory& history, QWidget* parent);

    void load(const AppOptions& options) override;
    void store(AppOptions& options) const override;

    void selectNewDirectory();  // "..."
    void openListsFolder();     // "Open destination folder"

private:
    IUserDialogs& dialogs_;
    ISystemActions& system_;
    const PathHistory& history_;
    QComboBox* folder_;
    ComboPathAdapter folderAdapter_;
    QPushButton* browse_;
    QLabel* openFolder_;
    QCheckBox* openAddMenu_;
    QCheckBox* splash_;
    QCheckBox* closeAddWindow_;
    QRadioButton* directShow_;
    QRadioButton* ffmpeg_;
    QComboBox* convertAtOnce_;  // "Automatic", then 1..kMaxItemsAtOnce
};

}  // namespace quorvex
