#pragma once
// The "Events" page: the defaults of the tool windows' end-of-run boxes, the end sound with
// "Add" and "Test", and the notice command with its "Test".

#include "app/settings/ui/OptionsPageWidget.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvex {

class ISystemActions;
class IUserDialogs;

class OptionsEventsPage : public OptionsPageWidget {
public:
    OptionsEventsPage(IUserDialogs& dialogs, ISystemActions& system, QWidget* parent);

    void load(const AppOptions& options) override;
    void store(AppOptions& options) const override;

    void addSound();    // "Add"
    void testSound();   // "Test" beside the sound
    void testNotice();  // "Test" beside the notice command: runs it, says when it cannot start

private:
    void showSoundFile(const QString& path);
    void enableSoundControls();

    IUserDialogs& dialogs_;
    ISystemActions& system_;
    QString soundFile_;  // full path; the field shows its name
    QCheckBox* playSound_;
    QLineEdit* soundField_;
    QPushButton* addSound_;
    QPushButton* testSound_;
    QCheckBox* noticeApp_;
    QPlainTextEdit* noticeCommand_;
    QPushButton* testNotice_;
    QCheckBox* openFolder_;
    QCheckBox* turnOff_;
};

// The folder the sound "Add" dialog starts in: the desktop's sound theme folder.
inline constexpr const char* kSystemSoundsFolder = "/usr/share/sounds";

}  // namespace quorvex
