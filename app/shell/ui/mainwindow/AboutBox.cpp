/*
 * Builds a modal box that deletes itself when closed. It shows the window icon beside the
 * program's title and version, with one OK button that accepts it.
 */
#include "app/shell/ui/mainwindow/AboutBox.h"

#include "app/common/AppConstants.h"
#include "app/common/ui/WindowHelpers.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvex {

AboutBox::AboutBox(QWidget* owner) : QDialog(owner) {
    // With WA_DeleteOnClose the box is meant to be created with new and left to delete itself.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(QStringLiteral("About ") + AppTitle());
    ApplyBackColour(this);
    // Must come before the icon label below, which takes its picture from windowIcon().
    SetWindowIconByName(this, QStringLiteral("AAA"));
    auto* icon = new QLabel(this);
    icon->setPixmap(windowIcon().pixmap(48, 48));
    auto* text = new QLabel(QStringLiteral("<b style='font-size:14pt'>%1</b><br>Version %2<br><br>"
                                           "Media lists, conversion, preview and audio CDs.")
                                .arg(AppTitle(), QString::fromLatin1(FullVersion)),
                            this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

}  // namespace quorvex
