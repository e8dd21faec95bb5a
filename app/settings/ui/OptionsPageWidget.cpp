/*
 * Base of every Options page: builds a bold heading from the page's info and an indented body
 * layout that derived pages fill, and names check boxes after the settings they edit.
 */
#include "app/settings/ui/OptionsPageWidget.h"

#include "app/settings/OptionsPages.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvex {

OptionsPageWidget::OptionsPageWidget(OptionsPage page, QWidget* parent) : QWidget(parent) {
    // The name is "page" plus the page key with its spaces removed, so a key of several words
    // still gives a single-word name.
    setObjectName(QStringLiteral("page") + QString::fromLatin1(PageInfo(page).key).remove(QLatin1Char(' ')));
    auto* heading = new QLabel(QString::fromLatin1(PageInfo(page).heading), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    body_ = new QVBoxLayout;
    // The body sits 12 pixels in from the left and 4 below the heading.
    body_->setContentsMargins(12, 4, 0, 0);
    layout->addLayout(body_);
    // The stretch keeps heading and controls at the top of a taller page.
    layout->addStretch(1);
}

QCheckBox* OptionsPageWidget::checkBox(const QString& caption, const char* objectName) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

}  // namespace quorvex
