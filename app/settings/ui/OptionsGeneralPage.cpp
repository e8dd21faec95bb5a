/*
 * Builds the General page and moves its options between the controls and an AppOptions record. The
 * lists-folder combo is wrapped in a ComboPathAdapter, through which load fills it from the path
 * history and through which "..." and the Open link act; store reads the combo's text directly.
 * The player radio pair maps to PlayerMode 1 or 0, and the convert-at-once combo's row number is
 * the stored count, row 0 meaning automatic.
 */
#include "app/settings/ui/OptionsGeneralPage.h"

#include "app/common/AppOptions.h"
#include "app/common/ConvertAtOnce.h"
#include "app/common/FolderActions.h"
#include "app/common/PathHistory.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/settings/OptionsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvex {

OptionsGeneralPage::OptionsGeneralPage(IUserDialogs& dialogs, ISystemActions& system, const PathHistory& history,
                                       QWidget* parent)
    : OptionsPageWidget(OptionsPage::General, parent),
      dialogs_(dialogs),
      system_(system),
      history_(history),
      folder_(new QComboBox(this)),
      folderAdapter_(folder_) {
    folder_->setObjectName(QString::fromLatin1(setting::ListsFolder));
    folder_->setEditable(true);
    // With NoInsert, typing a folder adds no row, so the drop-down keeps only the history entries.
    folder_->setInsertPolicy(QComboBox::NoInsert);
    folder_->setMinimumWidth(300);
    // The drop-down shows as many rows as the history can hold, so a full history needs no
    // scrolling.
    SetComboDropDownRows(folder_, PathHistory::kMaxEntries);
    browse_ = new QPushButton(QStringLiteral("..."), this);
    browse_->setObjectName(QStringLiteral("cmdSelectFolder"));
    browse_->setToolTip(QStringLiteral("Select a new directory"));
    browse_->setFixedWidth(32);
    openFolder_ = new QLabel(QStringLiteral("<a href=\"open\">Open destination folder</a>"), this);
    openFolder_->setObjectName(QStringLiteral("lblOpenFolder"));
    // The link's "open" target is not used as an address; linkActivated just calls
    // openListsFolder.
    openFolder_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    // The word Add between typographic single quotes, as the desktop writes it.
    openAddMenu_ =
        checkBox(QStringLiteral("Open Add menu when click on ") + QChar(0x2018) + QStringLiteral("Add") + QChar(0x2019),
                 setting::OpenAddMenu);
    splash_ = checkBox(QStringLiteral("Display splash screen"), setting::DisplaySplash);
    closeAddWindow_ = checkBox(QStringLiteral("Close 'Add' window after adding files"), setting::CloseAddWindow);

    auto* player = new QGroupBox(QStringLiteral("Video Player:"), this);
    directShow_ = new QRadioButton(QStringLiteral("Based on Qt Multimedia (GStreamer)"), player);
    directShow_->setObjectName(QStringLiteral("ptnDirectShow"));
    ffmpeg_ = new QRadioButton(QStringLiteral("Based on FFMPEG"), player);
    ffmpeg_->setObjectName(QStringLiteral("ptnFFmpeg"));
    auto* playerLayout = new QVBoxLayout(player);
    playerLayout->addWidget(directShow_);
    playerLayout->addWidget(ffmpeg_);

    convertAtOnce_ = new QComboBox(this);
    convertAtOnce_->setObjectName(QString::fromLatin1(setting::ConvertAtOnce));
    convertAtOnce_->addItem(QStringLiteral("Automatic"));
    // Row 0 is "Automatic" and rows 1..kMaxItemsAtOnce carry their own count, so the row index
    // equals the count: row 3 means three items at once.
    for (int count = 1; count <= kMaxItemsAtOnce; ++count) convertAtOnce_->addItem(QString::number(count));
    // The second number is this machine's automatic count, worked out once when the page is built.
    convertAtOnce_->setToolTip(QStringLiteral("Automatic: as many items as this computer has cores, at most %1 "
                                              "(%2 here). 1 converts one item after another.")
                                   .arg(kMaxAutomaticItemsAtOnce)
                                   .arg(AutomaticItemsAtOnce()));
    auto* atOnceRow = new QHBoxLayout;
    atOnceRow->addWidget(new QLabel(QStringLiteral("Convert at once:"), this));
    atOnceRow->addWidget(convertAtOnce_);
    atOnceRow->addWidget(new QLabel(QStringLiteral("items"), this));
    atOnceRow->addStretch(1);

    body()->addWidget(new QLabel(QStringLiteral("Items List Main Directory:"), this));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    body()->addLayout(folderRow);
    body()->addWidget(openFolder_, 0, Qt::AlignRight);
    body()->addSpacing(8);
    body()->addWidget(openAddMenu_);
    body()->addWidget(splash_);
    body()->addWidget(closeAddWindow_);
    body()->addSpacing(8);
    body()->addWidget(player);
    body()->addSpacing(8);
    body()->addLayout(atOnceRow);

    connect(browse_, &QPushButton::clicked, this, &OptionsGeneralPage::selectNewDirectory);
    connect(openFolder_, &QLabel::linkActivated, this, &OptionsGeneralPage::openListsFolder);
}

void OptionsGeneralPage::load(const AppOptions& options) {
    // The list is the history, but the text is the stored folder even when the history has a
    // newer first entry.
    FillCombInLast(folderAdapter_, history_);
    folderAdapter_.setCurrentText(options.ListsFolder);
    openAddMenu_->setChecked(options.OpenAddMenu);
    splash_->setChecked(options.DisplaySplash);
    closeAddWindow_->setChecked(options.CloseAddWindow);
    (options.PlayerMode == 1 ? directShow_ : ffmpeg_)->setChecked(true);
    // The combo's row is the count, row 0 automatic.
    convertAtOnce_->setCurrentIndex(qBound(0, options.ConvertAtOnce, kMaxItemsAtOnce));
}

void OptionsGeneralPage::store(AppOptions& options) const {
    // Whatever text the combo holds, typed or picked, is stored as it stands; it need not be a
    // history entry.
    options.ListsFolder = folder_->currentText();
    options.OpenAddMenu = openAddMenu_->isChecked();
    options.DisplaySplash = splash_->isChecked();
    options.CloseAddWindow = closeAddWindow_->isChecked();
    // Stores 1 for the first radio and 0 otherwise; load shows the second radio for any stored
    // value but 1, so such a value comes back as 0.
    options.PlayerMode = directShow_->isChecked() ? 1 : 0;
    // Load clamped the stored count into 0..kMaxItemsAtOnce, so this always writes a value in that
    // range; a stored 99 comes back as kMaxItemsAtOnce, a negative one as 0.
    options.ConvertAtOnce = convertAtOnce_->currentIndex();
}

// Goes through the adapter, so the chosen folder lands in the combo, alongside the same history
// load fills the list from.
void OptionsGeneralPage::selectNewDirectory() { SelectNewDirectory(dialogs_, folderAdapter_, history_); }

void OptionsGeneralPage::openListsFolder() {
    // Opens the folder as currently typed, even before OK stores it.
    OpenFolder(folder_->currentText(), dialogs_, system_, &folderAdapter_, &history_);
}

}  // namespace quorvex
