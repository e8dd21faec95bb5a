/*
 * Edits the three default tag texts in plain line edits and shows a fixed legend of the naming
 * tags. load and store copy the texts unchanged; the bracketed tags are not expanded on this page.
 */
#include "app/settings/ui/OptionsTagsPage.h"

#include "app/common/AppOptions.h"
#include "app/settings/OptionsPages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvex {

namespace {

// Names each field after the setting key it edits, as checkBox does for boxes.
QLineEdit* Field(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

}  // namespace

OptionsTagsPage::OptionsTagsPage(QWidget* parent) : OptionsPageWidget(OptionsPage::Tags, parent) {
    title_ = Field(setting::TagTitle, this);
    author_ = Field(setting::TagAuthor, this);
    comment_ = Field(setting::TagComment, this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tag Title:"), title_);
    form->addRow(QStringLiteral("Tag Author:"), author_);
    form->addRow(QStringLiteral("Tag Comment:"), comment_);
    body()->addLayout(form);

    // The legend is static text only; nothing checks the typed tags against it.
    auto* explanation = new QLabel(QStringLiteral("Explanation:\n\n"
                                                  "[file_name] - The source file name.\n"
                                                  "[source_extension] - The source file extension.\n"
                                                  "[convert_extension] - The destination file extension.\n"
                                                  "[123] - The item to convert number."),
                                   this);
    explanation->setObjectName(QStringLiteral("lblExplanation"));
    body()->addSpacing(12);
    body()->addWidget(explanation);
}

void OptionsTagsPage::load(const AppOptions& options) {
    title_->setText(options.TagTitle);
    author_->setText(options.TagAuthor);
    comment_->setText(options.TagComment);
}

void OptionsTagsPage::store(AppOptions& options) const {
    // Copies each text verbatim, bracketed tags included; an empty field is stored as an empty
    // string.
    options.TagTitle = title_->text();
    options.TagAuthor = author_->text();
    options.TagComment = comment_->text();
}

}  // namespace quorvex
