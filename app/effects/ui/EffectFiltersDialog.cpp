/*
 * Builds the effect dialog as a stack of pages created in EffectPage order, so a page's stack
 * index equals its enum value; fields() and showPage rely on this. Every text and colour box is
 * recorded in texts_ with the EffectFields member it mirrors, so fields() and setFields() copy all
 * boxes in one loop without page-specific code. Radio groups and the AudioDubEx box are copied
 * separately. Editing runs through SetFunction, which reads the current fields, lets the parser
 * fill them, and writes them back only when the text was recognised.
 */
#include "app/effects/ui/EffectFiltersDialog.h"

#include "app/common/ui/AppIcons.h"
#include "app/common/ui/NumbersOnlyFilter.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/effects/EffectReaders.h"
#include "app/effects/ui/ColourBox.h"
#include "platform/dialogs/UserDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvex {

// The title label and the page stack must exist before showPage, which is called last and touches
// both.
EffectFiltersDialog::EffectFiltersDialog(IUserDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("gavs_frmFilters"));
    setWindowTitle(QStringLiteral("Effects"));
    setWindowIcon(AppIcon(IconId::Effects));
    ApplyBackColour(this);

    lblTitle_ = new QLabel(this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle_->font();
    // The page name above the form is bold and 1.3 times the default size.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    lblTitle_->setFont(titleFont);

    pages_ = new QStackedWidget(this);
    // Page i is added at stack index i, which keeps index and enum value equal for every page.
    for (int i = 0; i < kEffectPageCount; ++i) pages_->addWidget(buildPage(static_cast<EffectPage>(i)));

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // OK goes through the accept() override, so the subtitle check runs before the dialog can
    // close.
    connect(cmdOK_, &QPushButton::clicked, this, &EffectFiltersDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &EffectFiltersDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(lblTitle_);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    resize(400, 340);
    // Opens on Rotates, whose Turn Left option starts checked.
    showPage(EffectPage::Rotates);
}

// Each box is created with the dialog as parent, and addRow then moves it into this page's widget.
// A page's radio buttons end up sharing one parent, which makes them exclusive within that page
// only. The first option of each group starts checked.
QWidget* EffectFiltersDialog::buildPage(EffectPage page) {
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("fra") + EffectPageName(page));
    auto* form = new QFormLayout(widget);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    switch (page) {
        case EffectPage::Rotates:
            rotates_[TurnLeft] = addOption(form, "Turn Left", "ptnTurnLeft", true);
            rotates_[TurnRight] = addOption(form, "Turn Right", "ptnTurnRight", false);
            rotates_[Turn180] = addOption(form, "Turn 180", "ptnTurn180", false);
            break;
        case EffectPage::SubTitle:
            addField(form, "Text :", "txtSubTitle", &EffectFields::subtitleText, false);
            addField(form, "X :", "txtSubX", &EffectFields::subtitleX, true);
            addField(form, "Y :", "txtSubY", &EffectFields::subtitleY, true);
            addField(form, "Font :", "txtSubFont", &EffectFields::subtitleFont, false);
            addField(form, "Size :", "txtSubSize", &EffectFields::subtitleSize, true);
            addColour(form, "Color :", "txtSubColor", &EffectFields::subtitleColor);
            addField(form, "First Frame :", "txtSubFirstFrame", &EffectFields::firstFrame, true);
            addField(form, "Last Frame :", "txtSubLastFrame", &EffectFields::lastFrame, true);
            break;
        case EffectPage::Reverse:
            form->addRow(new QLabel(QStringLiteral("Plays the video backwards."), widget));
            break;
        case EffectPage::Flip:
            flips_[FlipHorizontal] = addOption(form, "Flip Horizontal", "ptnFlipHorizontal", true);
            flips_[FlipVertical] = addOption(form, "Flip Vertical ", "ptnFlipVertical", false);
            break;
        case EffectPage::Borders:
            addField(form, "Left :", "txtBordersLeft", &EffectFields::bordersLeft, true);
            addField(form, "Top :", "txtBordersTop", &EffectFields::bordersTop, true);
            addField(form, "Right :", "txtBordersRight", &EffectFields::bordersRight, true);
            addField(form, "Bottom :", "txtBordersBottom", &EffectFields::bordersBottom, true);
            addColour(form, "Color :", "txtBordersColor", &EffectFields::bordersColor);
            break;
        case EffectPage::Crop:
            addField(form, "Left :", "txtCropLeft", &EffectFields::cropLeft, true);
            addField(form, "Top :", "txtCropTop", &EffectFields::cropTop, true);
            addField(form, "Width :", "txtCropWidth", &EffectFields::cropWidth, true);
            addField(form, "Height :", "txtCropHeight", &EffectFields::cropHeight, true);
            break;
        case EffectPage::Letterbox:
            addField(form, "Top :", "txtLetterboxTop", &EffectFields::letterboxTop, true);
            addField(form, "Bottom :", "txtLetterboxBottom", &EffectFields::letterboxBottom, true);
            addField(form, "X1 :", "txtLetterboxX1", &EffectFields::letterboxX1, true);
            addField(form, "X2 :", "txtLetterboxX2", &EffectFields::letterboxX2, true);
            addColour(form, "Color :", "txtLetterboxColor", &EffectFields::letterboxColor);
            break;
        case EffectPage::Blur:
            addField(form, "Amount (-1 to 1.58) :", "txtBlurAmount", &EffectFields::blurAmount, true);
            break;
        case EffectPage::Sharpen:
            addField(form, "Sharpen Amount (-1.58 to 1):", "txtSharpenAmount", &EffectFields::sharpenAmount, true);
            break;
        case EffectPage::Fade:
            fades_[FadeIn] = addOption(form, "Fade In", "ptnFadeIn", true);
            fades_[FadeOut] = addOption(form, "Fade Out", "ptnFadeOut", false);
            addField(form, "Frames :", "txtFadeFrames", &EffectFields::fadeFrames, true);
            addColour(form, "Color :", "txtFadeColor", &EffectFields::fadeColor);
            addField(form, "Fps :", "txtFadeFps", &EffectFields::fadeFps, true);
            break;
        // The WAV box is created without a form, so addField adds no row for it but still records
        // it in texts_; it is then placed in one row with the browse button.
        case EffectPage::AudioDub: {
            auto* row = new QHBoxLayout;
            QLineEdit* wav = addField(nullptr, nullptr, "txtWavFile", &EffectFields::wavFile, false);
            wav->setParent(widget);
            cmdBrowseWav_ = new QPushButton(QStringLiteral("..."), widget);
            cmdBrowseWav_->setObjectName(QStringLiteral("cmdBrowseWav"));
            cmdBrowseWav_->setFixedWidth(32);
            connect(cmdBrowseWav_, &QPushButton::clicked, this, &EffectFiltersDialog::browseWav);
            row->addWidget(wav, 1);
            row->addWidget(cmdBrowseWav_);
            form->addRow(QStringLiteral("WAV File :"), row);
            chkAudioDubEx_ = new QCheckBox(QStringLiteral("AudioDubEx"), widget);
            chkAudioDubEx_->setObjectName(QStringLiteral("chkAudioDubEx"));
            form->addRow(chkAudioDubEx_);
            break;
        }
    }
    return widget;
}

// The starting text is read from a default EffectFields through the member pointer, so an
// untouched page writes the same text as default fields. Numeric boxes get NumbersOnlyFilter.
// Returns the box for callers that place it themselves.
QLineEdit* EffectFiltersDialog::addField(QFormLayout* form, const char* label, const char* name,
                                         QString EffectFields::*member, bool numeric) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setText(EffectFields{}.*member);
    if (numeric) NumbersOnlyFilter::install(box, dialogs_);
    if (form) form->addRow(QLatin1String(label), box);
    texts_.push_back({box, member});
    return box;
}

// Same as addField but with a ColourBox, whose setColourText also paints the colour. Unlike
// addField, `form` must not be null.
ColourBox* EffectFiltersDialog::addColour(QFormLayout* form, const char* label, const char* name,
                                          QString EffectFields::*member) {
    auto* box = new ColourBox(dialogs_, this);
    box->setObjectName(QLatin1String(name));
    box->setColourText(EffectFields{}.*member);
    form->addRow(QLatin1String(label), box);
    texts_.push_back({box, member});
    return box;
}

// The option is reparented into the page by addRow; `checked` picks the group's starting choice.
QRadioButton* EffectFiltersDialog::addOption(QFormLayout* form, const char* caption, const char* name, bool checked) {
    auto* option = new QRadioButton(QLatin1String(caption), this);
    option->setObjectName(QLatin1String(name));
    option->setChecked(checked);
    form->addRow(option);
    return option;
}

// Works only because stack index and enum value are equal; the title shows the page's name.
void EffectFiltersDialog::showPage(EffectPage page) {
    pages_->setCurrentIndex(static_cast<int>(page));
    lblTitle_->setText(EffectPageName(page));
}

// Starting from the current fields keeps whatever the text does not mention. The call is qualified
// so it reaches the free parser rather than recursing into this member of the same name.
void EffectFiltersDialog::SetFunction(const QString& sFunValue, bool audioDubEx) {
    EffectFields read = fields();
    if (quorvex::SetFunction(sFunValue, audioDubEx, read)) setFields(read);
}

// The page comes from the visible stack index. Every registered box is copied into its member, and
// each radio group gives the index of its first checked option, or 0 when none is checked.
EffectFields EffectFiltersDialog::fields() const {
    EffectFields f;
    f.page = static_cast<EffectPage>(pages_->currentIndex());
    for (const TextField& t : texts_) f.*t.member = t.box->text();
    const auto checked = [](QRadioButton* const* options, int count) {
        for (int i = 0; i < count; ++i)
            if (options[i]->isChecked()) return i;
        return 0;
    };
    // The counts 3, 2 and 2 are the sizes of the radio arrays; the indices stored match the
    // TurnLeft…, FlipHorizontal… and FadeIn… slots the options were placed in.
    f.rotate = checked(rotates_, 3);
    f.flip = checked(flips_, 2);
    f.fade = checked(fades_, 2);
    f.audioDubEx = chkAudioDubEx_->isChecked();
    return f;
}

// Colour boxes go through setColourText so their background and #RRGGBB label follow the number.
// f.rotate must be 0–2 and f.flip and f.fade 0–1, since they index the radio arrays directly.
// Checking one option unchecks the others in its page by exclusivity.
void EffectFiltersDialog::setFields(const EffectFields& f) {
    for (const TextField& t : texts_) {
        if (auto* colour = dynamic_cast<ColourBox*>(t.box))
            colour->setColourText(f.*t.member);
        else
            t.box->setText(f.*t.member);
    }
    rotates_[f.rotate]->setChecked(true);
    flips_[f.flip]->setChecked(true);
    fades_[f.fade]->setChecked(true);
    chkAudioDubEx_->setChecked(f.audioDubEx);
    showPage(f.page);
}

// Linear search through the registered boxes by object name; nullptr when no box has that name.
QLineEdit* EffectFiltersDialog::field(const QString& name) const {
    for (const TextField& t : texts_)
        if (t.box->objectName() == name) return t.box;
    return nullptr;
}

// Only the SubTitle page is checked. An empty text shows a message, focuses the box and returns
// without closing, so the caller's exec() keeps waiting.
void EffectFiltersDialog::accept() {
    if (page() == EffectPage::SubTitle && field(QStringLiteral("txtSubTitle"))->text().isEmpty()) {
        dialogs_.message(QStringLiteral("SubTitle text must be specified."));
        field(QStringLiteral("txtSubTitle"))->setFocus();
        return;
    }
    QDialog::accept();
}

// Cancelling or choosing nothing leaves the WAV box unchanged; when several files come back, only
// the first is used.
void EffectFiltersDialog::browseWav() {
    OpenFileRequest request;
    request.title = QStringLiteral("Add WAV file");
    request.filter = QStringLiteral("Audio Wav File (*.wav)|*.wav");
    const OpenFileResult chosen = dialogs_.openFiles(request);
    if (chosen.cancelled || chosen.fileNames.isEmpty()) return;
    field(QStringLiteral("txtWavFile"))->setText(chosen.fileNames.first());
}

}  // namespace quorvex
