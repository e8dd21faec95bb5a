/*
 * Builds the Events page and moves the end-of-job options between its controls and an AppOptions
 * record: load fills the controls and store reads them back, without touching the settings store.
 * The chosen sound's full path is kept in soundFile_, apart from the field that shows only its
 * name, so store writes the path and not the visible text. Add and the two Test buttons act at
 * once through the injected dialogs and system actions, while the check boxes only record choices
 * until OK.
 */
#include "app/settings/ui/OptionsEventsPage.h"

#include "app/common/AppOptions.h"
#include "app/common/PathNames.h"
#include "app/settings/EndEvents.h"
#include "app/settings/OptionsPages.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/system/SystemActions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvex {

namespace {

// Gives each button an object name, the way check boxes are named after the settings they edit, so
// it can be found by name.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

OptionsEventsPage::OptionsEventsPage(IUserDialogs& dialogs, ISystemActions& system, QWidget* parent)
    : OptionsPageWidget(OptionsPage::Events, parent), dialogs_(dialogs), system_(system) {
    // checkBox names each box after its setting key, so a control can be looked up by the option
    // it edits.
    playSound_ = checkBox(QStringLiteral("Play sound"), setting::EndPlaySound);
    soundField_ = new QLineEdit(this);
    soundField_->setObjectName(QString::fromLatin1(setting::EndSoundFile));
    // Read-only because the field shows only a file name; the path changes only through Add, which
    // keeps soundFile_ in step with it.
    soundField_->setReadOnly(true);
    addSound_ = Button(QStringLiteral("Add"), "cmdAddSound", this);
    testSound_ = Button(QStringLiteral("Test"), "cmdTestSound", this);
    noticeApp_ = checkBox(QStringLiteral("Notice application "), setting::EndNoticeApp);
    noticeCommand_ = new QPlainTextEdit(this);
    noticeCommand_->setObjectName(QString::fromLatin1(setting::EndNoticeCommand));
    noticeCommand_->setFixedHeight(60);
    testNotice_ = Button(QStringLiteral("Test"), "cmdTestNotice", this);
    openFolder_ = checkBox(QStringLiteral("Open destination folder"), setting::EndOpenFolder);
    turnOff_ = checkBox(QStringLiteral("Turn off computer"), setting::EndTurnOff);

    auto* grid = new QGridLayout;
    // Row 0 spans all three columns, row 1 puts field, Add and Test side by side, and the notice
    // edit spans two columns with its Test in the third, held to the top of the taller box.
    grid->addWidget(playSound_, 0, 0, 1, 3);
    grid->addWidget(soundField_, 1, 0);
    grid->addWidget(addSound_, 1, 1);
    grid->addWidget(testSound_, 1, 2);
    grid->addWidget(noticeApp_, 2, 0, 1, 3);
    grid->addWidget(noticeCommand_, 3, 0, 1, 2);
    grid->addWidget(testNotice_, 3, 2, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    body()->addLayout(grid);
    body()->addWidget(openFolder_);
    body()->addWidget(turnOff_);

    connect(playSound_, &QCheckBox::toggled, this, &OptionsEventsPage::enableSoundControls);
    connect(addSound_, &QPushButton::clicked, this, &OptionsEventsPage::addSound);
    connect(testSound_, &QPushButton::clicked, this, &OptionsEventsPage::testSound);
    connect(testNotice_, &QPushButton::clicked, this, &OptionsEventsPage::testNotice);
    // Sets the enabled state once at construction, because toggled fires only when the box
    // actually changes.
    enableSoundControls();
}

void OptionsEventsPage::load(const AppOptions& options) {
    playSound_->setChecked(options.EndPlaySound);
    showSoundFile(options.EndSoundFile);
    noticeApp_->setChecked(options.EndNoticeApp);
    noticeCommand_->setPlainText(options.EndNoticeCommand);
    openFolder_->setChecked(options.EndOpenFolder);
    turnOff_->setChecked(options.EndTurnOff);
    // Keeps the sound controls matching the loaded box whatever state the page was in before.
    enableSoundControls();
}

void OptionsEventsPage::store(AppOptions& options) const {
    options.EndPlaySound = playSound_->isChecked();
    // The full path kept by showSoundFile, not the field's text, which holds only the file name.
    options.EndSoundFile = soundFile_;
    options.EndNoticeApp = noticeApp_->isChecked();
    options.EndNoticeCommand = noticeCommand_->toPlainText();
    options.EndOpenFolder = openFolder_->isChecked();
    options.EndTurnOff = turnOff_->isChecked();
}

void OptionsEventsPage::addSound() {
    OpenFileRequest request;
    request.title = QStringLiteral("Select files");
    request.filter = QStringLiteral("media files (*.wav; *.mp3)|*.wav; *.mp3|mp3 (*.mp3)|*.mp3|wav (*.wav)|*.wav");
    request.startFolder = QString::fromLatin1(kSystemSoundsFolder);
    const OpenFileResult chosen = dialogs_.openFiles(request);
    // A cancelled dialog or an empty choice leaves the current sound as it was; with several files
    // chosen, only the first is kept.
    if (chosen.cancelled || chosen.fileNames.isEmpty()) return;
    showSoundFile(chosen.fileNames.first());
}

// Plays the path last loaded or added, which is not stored until OK.
void OptionsEventsPage::testSound() { system_.playSound(soundFile_); }

void OptionsEventsPage::testNotice() {
    // The command as typed, run as the end of a job runs it, so the user finds out now and not
    // after a long job that it does not start.
    const QString command = noticeCommand_->toPlainText();
    // The message is shown only when the command did not start.
    if (!RunNoticeCommand(command, system_))
        dialogs_.message(CommandNotStartedMessage(command), MessageButtons::Ok, MessageIcon::Exclamation);
}

// Path, shown name and tooltip are set together, so the tooltip gives the full path the field
// hides.
void OptionsEventsPage::showSoundFile(const QString& path) {
    soundFile_ = path;
    soundField_->setText(FileNameOfPath(path));
    soundField_->setToolTip(path);
}

// Only the sound field and its two buttons follow the Play sound box; the notice controls stay
// enabled.
void OptionsEventsPage::enableSoundControls() {
    const bool on = playSound_->isChecked();
    soundField_->setEnabled(on);
    addSound_->setEnabled(on);
    testSound_->setEnabled(on);
}

}  // namespace quorvex
