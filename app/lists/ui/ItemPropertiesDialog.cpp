/*
 * Builds the modal item properties dialog with three tabs: read-only information, the range to
 * convert, and tags. load fills every field from one model row while loading_ is set, which stops
 * the handlers from enabling Apply or clamping times; any later edit enables Apply. apply passes
 * the collected values to ApplyItemProperties and, once they are accepted, calls the save hook and
 * disables Apply. The arrow buttons move to a neighbouring row, first asking about unapplied
 * changes, and keep the grid's selection in step through the selectRow hook.
 */
#include "app/lists/ui/ItemPropertiesDialog.h"

#include "app/common/ui/NumbersOnlyFilter.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/lists/ItemListModel.h"
#include "platform/dialogs/UserDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace quorvex {

namespace {

// Ten captions, in the order load fills info_: index 0 is the file name link and 9 the audio
// channels.
const char* const kInfoCaptions[] = {
    "File Name:", "Total Time:",  "Bitrate:",      "Video Codec:",   "Video Resolution:",
    "Video FPS:", "Audio Codec:", "Audio Sample:", "Audio Bitrate:", "Audio Channels:"};

// Clamped to one day less a second, the largest time a QTime holds: 90000 seconds gives 23:59:59
// and -5 gives 00:00:00.
QTime TimeOf(int seconds) { return QTime(0, 0).addSecs(qBound(0, seconds, 86399)); }
// The inverse of TimeOf for times in range: 01:02:03 gives 3723.
int SecondsOf(const QTime& time) { return time.hour() * 3600 + time.minute() * 60 + time.second(); }

QTimeEdit* NewPicker(QWidget* parent) {
    auto* picker = new QTimeEdit(parent);
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return picker;
}

}  // namespace

ItemPropertiesDialog::ItemPropertiesDialog(ItemListModel& model, int row, Page page, IUserDialogs& dialogs, Hooks hooks,
                                           QWidget* owner)
    : QDialog(owner), model_(model), dialogs_(dialogs), hooks_(std::move(hooks)), row_(row) {
    setModal(true);
    ApplyBackColour(this);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildInformationPage(), QStringLiteral("Information"));
    tabs_->addTab(buildRangePage(), QStringLiteral("Range To Convert"));
    tabs_->addTab(buildTagsPage(), QStringLiteral("IDv Tags"));

    previous_ = new QPushButton(QStringLiteral("<<"), this);
    previous_->setToolTip(QStringLiteral("Previous item"));
    next_ = new QPushButton(QStringLiteral(">>"), this);
    next_->setToolTip(QStringLiteral("Next item"));
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    applyButton_ = new QPushButton(QStringLiteral("Apply"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(applyButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    // OK closes only when apply accepts the values; a refused apply keeps the dialog open on the
    // same item.
    connect(okButton_, &QPushButton::clicked, this, [this] {
        if (apply()) accept();
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(applyButton_, &QPushButton::clicked, this, &ItemPropertiesDialog::apply);
    connect(previous_, &QPushButton::clicked, this, &ItemPropertiesDialog::goToPrevious);
    connect(next_, &QPushButton::clicked, this, &ItemPropertiesDialog::goToNext);

    load(row);
    tabs_->setCurrentIndex(page);
    resize(sizeHint().expandedTo(QSize(460, 0)));
}

QWidget* ItemPropertiesDialog::buildInformationPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    for (const char* caption : kInfoCaptions) {
        auto* value = new QLabel(page);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
        form->addRow(QString::fromLatin1(caption), value);
        info_ << value;
    }
    info_[0]->setToolTip(QStringLiteral("Open file with the external player"));
    // The source and name are read at click time, so the link follows the row that << and >> moved
    // to. Nothing happens without a playExternal hook.
    connect(info_[0], &QLabel::linkActivated, this, [this] {
        if (hooks_.playExternal)
            hooks_.playExternal(model_.cell(row_, ItemColumn::Source), model_.cell(row_, ItemColumn::File));
    });
    return page;
}

QWidget* ItemPropertiesDialog::buildRangePage() {
    auto* page = new QWidget;
    all_ = new QRadioButton(QStringLiteral("Convert all the file range"), page);
    byTime_ = new QRadioButton(QStringLiteral("Convert range by time"), page);
    bySize_ = new QRadioButton(QStringLiteral("Convert range by size"), page);
    start_ = NewPicker(page);
    until_ = NewPicker(page);
    startLabel_ = new QLabel(QStringLiteral("Start after:"), page);
    untilLabel_ = new QLabel(QStringLiteral("Until:"), page);
    startReset_ = new QPushButton(QStringLiteral("<<"), page);
    untilToEnd_ = new QPushButton(QStringLiteral(">>"), page);
    size_ = new QLineEdit(page);
    NumbersOnlyFilter::install(size_, dialogs_);
    sizeLabel_ = new QLabel(QStringLiteral("File size limit (MB):"), page);
    presets_ = new QComboBox(page);
    for (const SizePreset& preset : SizePresets()) presets_->addItem(QString::fromLatin1(preset.caption));
    presets_->setPlaceholderText(QStringLiteral("Presets"));
    // With no current index the placeholder shows; picking a preset only fills the size field.
    presets_->setCurrentIndex(-1);

    auto* grid = new QGridLayout(page);
    grid->addWidget(all_, 0, 0, 1, 4);
    grid->addWidget(byTime_, 1, 0, 1, 4);
    grid->addWidget(startLabel_, 2, 1);
    grid->addWidget(start_, 2, 2);
    grid->addWidget(startReset_, 2, 3);
    grid->addWidget(untilLabel_, 3, 1);
    grid->addWidget(until_, 3, 2);
    grid->addWidget(untilToEnd_, 3, 3);
    grid->addWidget(bySize_, 4, 0, 1, 4);
    grid->addWidget(sizeLabel_, 5, 1);
    grid->addWidget(size_, 5, 2);
    grid->addWidget(presets_, 5, 3);
    grid->setColumnMinimumWidth(0, 18);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);

    // Choosing a range kind switches which fields are enabled and counts as a change.
    for (QRadioButton* choice : {all_, byTime_, bySize_}) {
        connect(choice, &QRadioButton::clicked, this, [this] {
            enableRangeFields();
            changed();
        });
    }
    connect(startReset_, &QPushButton::clicked, this, [this] { start_->setTime(QTime(0, 0)); });
    // Sets Until to the item's total length, kept within one day by TimeOf.
    connect(untilToEnd_, &QPushButton::clicked, this, [this] { until_->setTime(TimeOf(totalSeconds_)); });
    // Times are clamped to the item's length before they count as a change. A clamping setTime
    // fires timeChanged once more, and that second call finds nothing to clamp.
    connect(start_, &QTimeEdit::timeChanged, this, [this] {
        clampPicker(start_);
        changed();
    });
    connect(until_, &QTimeEdit::timeChanged, this, [this] {
        clampPicker(until_);
        changed();
    });
    // textEdited rather than textChanged, so setText from load or from a preset does not fire it;
    // the preset handler calls changed itself.
    connect(size_, &QLineEdit::textEdited, this, &ItemPropertiesDialog::changed);
    connect(presets_, &QComboBox::activated, this, [this](int i) {
        size_->setText(QString::fromLatin1(SizePresets()[size_t(i)].megabytes));
        changed();
    });
    return page;
}

QWidget* ItemPropertiesDialog::buildTagsPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    title_ = new QLineEdit(page);
    author_ = new QLineEdit(page);
    comment_ = new QLineEdit(page);
    form->addRow(QStringLiteral("Tag Title:"), title_);
    form->addRow(QStringLiteral("Tag Author:"), author_);
    form->addRow(QStringLiteral("Tag Comment:"), comment_);
    for (QLineEdit* field : {title_, author_, comment_})
        connect(field, &QLineEdit::textEdited, this, &ItemPropertiesDialog::changed);
    return page;
}

QLabel* ItemPropertiesDialog::infoValue(int line) const { return info_.value(line); }

void ItemPropertiesDialog::clampPicker(QTimeEdit* picker) {
    // Skipped during load, so stored start and until times show as saved even when longer than the
    // item.
    if (loading_) return;
    if (SecondsOf(picker->time()) > totalSeconds_) picker->setTime(TimeOf(totalSeconds_));
}

void ItemPropertiesDialog::changed() {
    if (!loading_) applyButton_->setEnabled(true);
}

// loading_ brackets every setter because setTime fires the handlers connected in buildRangePage.
// Apply is disabled at the end, so a freshly loaded row counts as unchanged.
void ItemPropertiesDialog::load(int row) {
    loading_ = true;
    row_ = row;
    const QString name = model_.cell(row, ItemColumn::File);
    setWindowTitle(name);
    // The name is escaped before it is wrapped in the link, so characters such as < or & in a file
    // name show as text.
    info_[0]->setText(QStringLiteral("<a href=\"play\">") + ShortItemName(name).toHtmlEscaped() +
                      QStringLiteral("</a>"));
    info_[1]->setText(model_.cell(row, ItemColumn::Time));
    info_[2]->setText(model_.cell(row, ItemColumn::VideoBitrate));
    info_[3]->setText(model_.cell(row, ItemColumn::VideoCodec));
    info_[4]->setText(model_.cell(row, ItemColumn::VideoResolution));
    info_[5]->setText(model_.cell(row, ItemColumn::VideoFps));
    info_[6]->setText(model_.cell(row, ItemColumn::AudioCodec));
    info_[7]->setText(model_.cell(row, ItemColumn::AudioSample));
    info_[8]->setText(model_.cell(row, ItemColumn::AudioBitrate));
    info_[9]->setText(ChannelsText(model_.cell(row, ItemColumn::AudioChannels)));

    // totalSeconds_ is set before the pickers, and they clamp against it only once loading ends.
    totalSeconds_ = ItemTotalSeconds(model_, row);
    const ItemPropertiesValues v = ReadItemProperties(model_, row);
    start_->setTime(TimeOf(v.startSeconds));
    until_->setTime(TimeOf(v.untilSeconds));
    title_->setText(v.title);
    author_->setText(v.author);
    comment_->setText(v.comment);
    size_->setText(v.sizeText);
    all_->setChecked(v.choice == RangeChoice::All);
    byTime_->setChecked(v.choice == RangeChoice::ByTime);
    bySize_->setChecked(v.choice == RangeChoice::BySize);
    enableRangeFields();
    // << and >> are off at the list's ends, so a one-item list disables both.
    next_->setEnabled(row < model_.itemCount() - 1);
    previous_->setEnabled(row > 0);
    applyButton_->setEnabled(false);
    loading_ = false;
}

void ItemPropertiesDialog::enableRangeFields() {
    const bool time = byTime_->isChecked();
    const bool size = bySize_->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{start_, until_, startLabel_, untilLabel_, startReset_, untilToEnd_})
        w->setEnabled(time);
    for (QWidget* w : std::initializer_list<QWidget*>{size_, sizeLabel_, presets_}) w->setEnabled(size);
}

ItemPropertiesValues ItemPropertiesDialog::values() const {
    ItemPropertiesValues v;
    // With neither time nor size checked the choice is All, even when no button is checked at all.
    v.choice = byTime_->isChecked()   ? RangeChoice::ByTime
               : bySize_->isChecked() ? RangeChoice::BySize
                                      : RangeChoice::All;
    v.startSeconds = SecondsOf(start_->time());
    v.untilSeconds = SecondsOf(until_->time());
    v.sizeText = size_->text();
    v.title = title_->text();
    v.author = author_->text();
    v.comment = comment_->text();
    return v;
}

bool ItemPropertiesDialog::apply() {
    // A refusal returns false before saving, and Apply stays enabled, so the edits remain pending.
    if (!ApplyItemProperties(model_, row_, values(), dialogs_)) return false;
    if (hooks_.save) hooks_.save();
    applyButton_->setEnabled(false);
    return true;
}

void ItemPropertiesDialog::moveTo(int row) {
    // Rows outside the list, such as << on the first item, do nothing.
    if (row < 0 || row >= model_.itemCount()) return;
    // Only pending changes prompt. Answering No drops them, since load overwrites every field with
    // the new row.
    if (applyButton_->isEnabled() &&
        dialogs_.message(SaveChangesQuestion(), MessageButtons::YesNo) == DialogAnswer::Yes) {
        // A refused apply keeps the dialog on this item, so the user sees what was wrong.
        if (!apply()) return;
    }
    // The grid selection moves before the dialog reloads, keeping both on the same row.
    if (hooks_.selectRow) hooks_.selectRow(row);
    load(row);
}

void ItemPropertiesDialog::goToPrevious() { moveTo(row_ - 1); }
void ItemPropertiesDialog::goToNext() { moveTo(row_ + 1); }

}  // namespace quorvex
