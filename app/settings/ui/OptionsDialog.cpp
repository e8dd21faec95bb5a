/*
 * Builds the Options dialog: a tree of the four pages beside a stack of page widgets, a title line
 * in the chosen colours, and Help, OK and Cancel buttons. loadOptions fills every page. showPage
 * keeps the tree selection, the stack and the title in step. OK has each page write into a copy of
 * the current options, which StoreOptions then saves. CreateOptionsDialog and OpenOptionsDialog
 * wrap construction, loading, the modal run and the lists-folder report.
 */
#include "app/settings/ui/OptionsDialog.h"

#include "app/common/AppFolder.h"
#include "app/common/AppOptions.h"
#include "app/common/ui/AppIcons.h"
#include "app/common/ui/HelpBinding.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/settings/ui/ColourSwatch.h"
#include "app/settings/ui/OptionsEventsPage.h"
#include "app/settings/ui/OptionsGeneralPage.h"
#include "app/settings/ui/OptionsTagsPage.h"
#include "app/settings/ui/OptionsViewPage.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "platform/system/SystemActions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvex {

namespace {

IconId PageIcon(OptionsPage page) {
    // Covers every enum value; the return after the switch is reached only for a value outside the
    // enum.
    switch (page) {
        case OptionsPage::General:
            return IconId::Options;
        case OptionsPage::Events:
            return IconId::Notes;
        case OptionsPage::View:
            return IconId::EditItem;
        case OptionsPage::Tags:
            return IconId::ListProperties;
    }
    return IconId::Options;
}

}  // namespace

OptionsDialog::OptionsDialog(IUserDialogs& dialogs, ISystemActions& system, const QString& appFolder, QWidget* parent)
    : QDialog(parent), system_(system), appFolder_(appFolder), history_(appFolder + QStringLiteral("/PathHistory")) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    SetWindowIconByName(this, QStringLiteral("gears"));
    ApplyBackColour(this);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tvwOptions"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setFixedWidth(150);
    pages_ = new QStackedWidget(this);
    general_ = new OptionsGeneralPage(dialogs, system, history_, pages_);
    events_ = new OptionsEventsPage(dialogs, system, pages_);
    view_ = new OptionsViewPage(dialogs, pages_);
    tags_ = new OptionsTagsPage(pages_);
    // Added in enum order, so a page's stack index equals its enum value.
    for (OptionsPageWidget* page : {static_cast<OptionsPageWidget*>(general_), static_cast<OptionsPageWidget*>(events_),
                                    static_cast<OptionsPageWidget*>(view_), static_cast<OptionsPageWidget*>(tags_)})
        pages_->addWidget(page);
    // One tree item per page in the same order, so tree row, stack index and enum value agree.
    for (int i = 0; i < kOptionsPageCount; ++i) {
        const OptionsPage page = PageFromIndex(i);
        auto* item = new QTreeWidgetItem(tree_, {QString::fromLatin1(PageInfo(page).key)});
        item->setIcon(0, AppIcon(PageIcon(page)));
    }

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("lblTitle"));
    title_->setAutoFillBackground(true);
    title_->setMargin(4);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* right = new QVBoxLayout;
    right->addWidget(title_);
    right->addWidget(pages_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(tree_);
    top->addLayout(right, 1);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    // Not auto-default, so Enter pressed while Help has focus still presses OK rather than Help.
    help->setAutoDefault(false);
    BindHelp(this, help, [this] { system_.shellOpen(HelpPagePath(appFolder_, QStringLiteral("Options.html"))); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(620, 420);

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item's row maps back to a page; a null item, as when the selection is cleared, is
        // ignored.
        if (item != nullptr) showPage(PageFromIndex(tree_->indexOfTopLevelItem(item)));
    });
    // The title previews the colours as soon as they are chosen, before OK is pressed.
    connect(view_->appColour(), &ColourSwatch::colourChosen, this,
            [this](qint64 colour) { showTitleColours(colour, view_->fontColour()->colour()); });
    connect(view_->fontColour(), &ColourSwatch::colourChosen, this, [this](qint64 colour) {
        showTitleColours(view_->appColour()->colour(), colour);
        // Only the font colour is announced outside the dialog, through fontColourPreview.
        emit fontColourPreview(colour);
    });
    connect(ok_, &QPushButton::clicked, this, &OptionsDialog::storeAndClose);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // General is shown first; CreateOptionsDialog may switch to another page afterwards.
    showPage(OptionsPage::General);
}

void OptionsDialog::loadOptions(const AppOptions& options) {
    general_->load(options);
    events_->load(options);
    view_->load(options);
    tags_->load(options);
    // The title starts in the loaded colours, before any swatch is clicked.
    showTitleColours(options.AppColour, options.FontColour);
}

void OptionsDialog::showPage(OptionsPage page) {
    const int index = int(page);
    pages_->setCurrentIndex(index);
    title_->setText(QString::fromLatin1(PageInfo(page).key));
    QTreeWidgetItem* item = tree_->topLevelItem(index);
    // Setting a different item fires currentItemChanged, which calls showPage again with the same
    // page. The check stops a call that starts from the tree from setting the item a second time.
    if (tree_->currentItem() != item) tree_->setCurrentItem(item);
}

OptionsPage OptionsDialog::currentPage() const { return PageFromIndex(pages_->currentIndex()); }

void OptionsDialog::storeAndClose() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Starts from the current options, so fields that no page stores keep their values.
    AppOptions edited = CurrentOptions();
    general_->store(edited);
    events_->store(edited);
    view_->store(edited);
    tags_->store(edited);
    // CurrentOptions() binds to StoreOptions' non-const reference, so the program-wide options are
    // replaced in place.
    result_ = StoreOptions(edited, CurrentOptions(), appFolder_, history_);
    QApplication::restoreOverrideCursor();
    // Accepts even when the write failed; storeResult() tells the caller what happened.
    accept();
}

void OptionsDialog::done(int result) {
    // OK, Cancel and closing the window all pass through done, so a playing test sound stops in
    // every case.
    system_.stopSound();  // a "Test" sound ends with the dialog
    QDialog::done(result);
}

void OptionsDialog::showTitleColours(qint64 back, qint64 fore) {
    QPalette palette = title_->palette();
    palette.setColor(QPalette::Window, ColourFromStored(back));
    palette.setColor(QPalette::WindowText, ColourFromStored(fore));
    title_->setPalette(palette);
}

OptionsDialog* CreateOptionsDialog(int page, IUserDialogs& dialogs, ISystemActions& system, QWidget* parent) {
    auto* dialog = new OptionsDialog(dialogs, system, AppFolder(), parent);
    // Loaded with the program's current options before the starting page is chosen.
    dialog->loadOptions(CurrentOptions());
    // An out-of-range page number opens General.
    dialog->showPage(PageFromIndex(page));
    return dialog;
}

bool OpenOptionsDialog(int page, IUserDialogs& dialogs, ISystemActions& system, QWidget* parent,
                       bool* listsFolderChanged, const std::function<void(qint64)>& fontColourPreview) {
    OptionsDialog* dialog = CreateOptionsDialog(page, dialogs, system, parent);
    // The dialog is the connection's context, so the connection ends when the dialog is deleted.
    if (fontColourPreview) QObject::connect(dialog, &OptionsDialog::fontColourPreview, dialog, fontColourPreview);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // False when cancelled, whatever StoreOptions would have reported.
    if (listsFolderChanged != nullptr) *listsFolderChanged = accepted && dialog->storeResult().listsFolderChanged;
    // Deleted only after exec, because storeResult is read from the dialog once it has closed.
    delete dialog;
    return accepted;
}

}  // namespace quorvex
