#pragma once
// The effect dialog gavs_frmFilters: one page per effect, the page of the chosen effect shown,
// its fields turned into the effect text on OK. It edits fields only; the effects window puts
// the accepted text into its list.

#include "app/effects/EffectFields.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace quorvex {

class ColourBox;
class IUserDialogs;

class EffectFiltersDialog : public QDialog {
    Q_OBJECT
public:
    EffectFiltersDialog(IUserDialogs& dialogs, QWidget* parent = nullptr);

    // True: OK overwrites the selected effect; false: OK adds one (read by the effects window).
    bool g_bEdit = false;

    // Shows the page and puts its name in the title label.
    void showPage(EffectPage page);
    EffectPage page() const { return fields().page; }
    // Reads an effect text back into its page and shows it; `audioDubEx` is the window's choice.
    void SetFunction(const QString& sFunValue, bool audioDubEx);

    // The fields as the controls hold them, and the other way round.
    EffectFields fields() const;
    void setFields(const EffectFields& fields);
    // The accepted effect: its text and icon number.
    QString effectText() const { return EffectText(fields()); }
    int effectIcon() const { return EffectIcon(page()); }

    // A field by its object name ("txtCropLeft", …), for tests and the window pictures.
    QLineEdit* field(const QString& name) const;
    QLabel* titleLabel() const { return lblTitle_; }
    QPushButton* okButton() const { return cmdOK_; }
    QPushButton* cancelButton() const { return cmdCancel_; }
    QPushButton* wavBrowseButton() const { return cmdBrowseWav_; }
    QCheckBox* audioDubExBox() const { return chkAudioDubEx_; }

    // OK: a SubTitle without text is refused with a message and the dialog stays open.
    void accept() override;

private:
    struct TextField {
        QLineEdit* box;
        QString EffectFields::*member;
    };
    QWidget* buildPage(EffectPage page);
    QLineEdit* addField(QFormLayout* form, const char* label, const char* name, QString EffectFields::*member,
                        bool numeric);
    ColourBox* addColour(QFormLayout* form, const char* label, const char* name, QString EffectFields::*member);
    QRadioButton* addOption(QFormLayout* form, const char* caption, const char* name, bool checked);
    void browseWav();

    IUserDialogs& dialogs_;
    QLabel* lblTitle_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::vector<TextField> texts_;
    QRadioButton* rotates_[3] = {};
    QRadioButton* flips_[2] = {};
    QRadioButton* fades_[2] = {};
    QCheckBox* chkAudioDubEx_ = nullptr;
    QPushButton* cmdBrowseWav_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace quorvex
