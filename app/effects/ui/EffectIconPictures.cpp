/*
 * Turns an effect's icon number into a 32-pixel picture. Numbers in the badge table become a
 * rounded coloured tile with two bold white letters, drawn fresh on each call. Any other number
 * falls back to the general effects icon.
 */
#include "app/effects/ui/EffectIconPictures.h"

#include "app/common/ui/AppIcons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace quorvex {

namespace {

// One table entry holds the letters drawn on the tile and the tile colour as an RGB value;
// QColor(QRgb) makes it opaque.
struct Badge {
    const char* letters;
    QRgb colour;
};

// Two letters on a coloured tile tell the effects apart at a glance.
const QHash<int, Badge>& Badges() {
    // This is a function-local static, so it is built once on the first call and every later
    // lookup reuses it.
    static const QHash<int, Badge> badges{
        {17, {"Au", 0x2E7D32}}, {21, {"Ro", 0x1565C0}}, {22, {"Tx", 0x6A1B9A}}, {23, {"Re", 0xAD1457}},
        {24, {"Fl", 0x00838F}}, {25, {"Bo", 0x4E342E}}, {26, {"Cr", 0xEF6C00}}, {27, {"Lb", 0x37474F}},
        {28, {"Bl", 0x5C6BC0}}, {29, {"Sh", 0xC62828}}, {30, {"Fa", 0x455A64}},
    };
    return badges;
}

}  // namespace

QIcon EffectIconPicture(int number) {
    const auto found = Badges().constFind(number);
    if (found == Badges().constEnd()) return AppIcon(IconId::Effects);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(found->colour));
    painter.setPen(Qt::NoPen);
    // The 1-pixel margin keeps the antialiased edge inside the 32x32 pixmap, so the tile spans 1
    // to 31.
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text is centred on the whole pixmap rather than the tile; with an even margin the two
    // centres agree.
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QLatin1String(found->letters));
    painter.end();
    return QIcon(pixmap);
}

}  // namespace quorvex
