/*
 * Builds and wires the non-modal "Items List Properties" window: a name field, a contents label, a
 * read-only path and a folder link, laid out as a form above right-aligned OK and Cancel buttons.
 * The caller's two callbacks do the real work: OK hands the typed name to `rename` and closes only
 * when it answers true, and the link hands the folder of the shown path to `openFolder`.
 */
#include "app/lists/ui/ListPropertiesDialog.h"

#include "app/common/PathNames.h"
#include "app/common/ui/WindowHelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvex {

ListPropertiesDialog::ListPropertiesDialog(const QString& name, const QString& path, const QString& contents,
                                           std::function<bool(const QString&)> rename,
                                           std::function<void(const QString&)> openFolder, QWidget* owner)
    : QDialog(owner) {
    // The window deletes itself once closed, so no pointer to it or to its fields may be used
    // after OK or Cancel.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Items List Properties"));
    setModal(false);
    ApplyBackColour(this);
    name_ = new QLineEdit(name, this);
    contents_ = new QLabel(contents, this);
    path_ = new QLineEdit(path, this);
    path_->setReadOnly(true);
    path_->setMinimumWidth(360);
    link_ = new QLabel(QStringLiteral("<a href=\"open\">Open destination folder</a>"), this);
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Items List Name:"), name_);
    form->addRow(QStringLiteral("This items list contains:"), contents_);
    form->addRow(QStringLiteral("Path:"), path_);
    form->addRow(QString(), link_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Opened to rename: the name is ready to be typed over.
    name_->selectAll();
    name_->setFocus();

    // On a false answer the dialog stays open with the name focused and selected again, ready to
    // be corrected.
    connect(ok_, &QPushButton::clicked, this, [this, rename] {
        if (rename(name_->text())) {
            accept();
        } else {
            name_->setFocus();
            name_->selectAll();
        }
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(link_, &QLabel::linkActivated, this, [this, openFolder] { openFolder(FolderOfPath(path_->text())); });
}

}  // namespace quorvex
