/*
 * Free helpers that each adjust one window, widget or painter in place. None keeps state except
 * the icon resource, which is registered once, on the first icon request, before any ":/icons/"
 * path is read.
 */
#include "app/common/ui/WindowHelpers.h"

#include "app/common/AppConstants.h"
#include "platform/dialogs/QtUserDialogs.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QWidget>

// Q_INIT_RESOURCE must be used outside any namespace.
static bool RegisterShellIcons() {
    Q_INIT_RESOURCE(icons);
    return true;
}

namespace quorvex {

QLabel* MakeWindowHeading(const QString& text, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    QFont font = heading->font();
    // The current size is scaled, so 10 pt becomes 14 pt.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

void SetTopMost(QWidget* window, bool topMost) {
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible) window->show();  // changing flags hides a shown window
}

void SetWindowIconByName(QWidget* window, const QString& name) {
    // The icons live in this library; a static library's resources must be registered by hand.
    static const bool registered = RegisterShellIcons();
    (void)registered;
    const QIcon icon(QStringLiteral(":/icons/") + name + QStringLiteral(".png"));
    // A path that names no resource gives an icon with no sizes, which is how an unknown name is
    // detected and the current icon kept.
    if (!icon.availableSizes().isEmpty()) window->setWindowIcon(icon);
}

void SetLayeredOpacity(QWidget* window, int alpha) {
    // Platforms without a compositor (offscreen, minimal) cannot fade; they only complain.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
    // The alpha is clamped first, so 300 gives full opacity and 128 gives about 0.5.
    window->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

void ApplyBackColour(QWidget* widget) {
    const QString colour = QString::fromLatin1(AppBackColour);
    if (colour.isEmpty()) return;
    QPalette palette = widget->palette();
    // The stored colour text is read as an integer and converted by ColourFromStored; without
    // autofill, a plain QWidget does not paint its Window colour.
    palette.setColor(QPalette::Window, ColourFromStored(colour.toLongLong()));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// There is always at least one row, so 0 or a negative count still shows one entry.
void SetComboDropDownRows(QComboBox* combo, int rows) { combo->setMaxVisibleItems(qMax(1, rows)); }

void FillHorizontalGradient(QPainter& painter, const QRect& rect, const QColor& left, const QColor& right) {
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    painter.fillRect(rect, gradient);
}

}  // namespace quorvex
