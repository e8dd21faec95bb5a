/*
 * Draws every application icon in code instead of loading image files. AppIcon hands out one QIcon
 * per IconId, kept in a static cache; each one wraps a DrawnIconEngine that paints only when a
 * size is asked for, and keeps the result per size and mode. Drawing picks a painter by id: check
 * boxes, the two item badges, the lists folder and the list sheets have their own shapes, and
 * every other id gets a coloured rounded badge with a white symbol from BadgeOf. Disabled and
 * selected modes pass the drawn pixmap through the application style.
 */
#include "app/common/ui/AppIcons.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace quorvex {

namespace {

// A rounded badge in `colour` with a white symbol, the look of every command icon.
struct Badge {
    QColor colour;
    QString symbol;
    // Fraction of the icon side used as the symbol's pixel size, 0.62 unless a badge sets its own;
    // for example, 0.5 on a 32-pixel icon gives a 16-pixel font.
    qreal symbolScale = 0.62;
};

void PaintBadge(QPainter& p, int side, const Badge& badge) {
    // A 6% margin on each side: on a 32-pixel icon the box runs from 1.92 to 30.08, leaving room
    // for the outline.
    const QRectF box(side * 0.06, side * 0.06, side * 0.88, side * 0.88);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    // The fill runs top to bottom, from 25% lighter to 10% darker than the badge colour.
    fill.setColorAt(0, badge.colour.lighter(125));
    fill.setColorAt(1, badge.colour.darker(110));
    p.setPen(QPen(badge.colour.darker(140), side / 32.0));
    p.setBrush(fill);
    p.drawRoundedRect(box, side * 0.2, side * 0.2);
    // The symbols are Unicode characters such as arrows and dingbats; if this font lacks one, Qt's
    // font matching draws it from another font.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(side * badge.symbolScale));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, badge.symbol);
}

// An unchecked box is a grey outline on white; a checked one is green with a white, round-capped
// tick.
void PaintCheckBox(QPainter& p, int side, bool checked) {
    const QRectF box(side * 0.12, side * 0.12, side * 0.76, side * 0.76);
    p.setPen(QPen(checked ? QColor(0x2e, 0x7d, 0x32) : QColor(0x90, 0x90, 0x90), side / 14.0));
    p.setBrush(checked ? QColor(0x43, 0xa0, 0x47) : QColor(Qt::white));
    p.drawRoundedRect(box, side * 0.14, side * 0.14);
    if (!checked) return;
    QPainterPath tick;
    tick.moveTo(side * 0.28, side * 0.52);
    tick.lineTo(side * 0.44, side * 0.68);
    tick.lineTo(side * 0.74, side * 0.34);
    p.setPen(QPen(Qt::white, side / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// The tab on the upper left steps down from 0.24 to 0.34 of the side before the body runs to the
// right edge.
void PaintFolder(QPainter& p, int side, const QColor& colour) {
    QPainterPath path;
    path.moveTo(side * 0.08, side * 0.24);
    path.lineTo(side * 0.40, side * 0.24);
    path.lineTo(side * 0.48, side * 0.34);
    path.lineTo(side * 0.92, side * 0.34);
    path.lineTo(side * 0.92, side * 0.84);
    path.lineTo(side * 0.08, side * 0.84);
    path.closeSubpath();
    p.setPen(QPen(colour.darker(150), side / 24.0));
    p.setBrush(colour);
    p.drawPath(path);
}

void PaintListSheet(QPainter& p, int side, const QColor& accent) {
    const QRectF sheet(side * 0.18, side * 0.08, side * 0.64, side * 0.84);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), side / 24.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, side * 0.06, side * 0.06);
    p.setPen(QPen(accent, side / 12.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal y = side * (0.28 + i * 0.16);
        p.drawLine(QPointF(side * 0.30, y), QPointF(side * 0.70, y));
    }
}

// Ids without a case here get a plain grey badge with no symbol.
Badge BadgeOf(IconId id) {
    const QColor blue(0x1e, 0x6f, 0xc8), green(0x2e, 0x9d, 0x4c), red(0xd0, 0x3b, 0x3b), orange(0xe8, 0x8a, 0x1a),
        purple(0x7b, 0x4a, 0xc4), teal(0x13, 0x8d, 0x90), grey(0x5f, 0x6b, 0x7a), pink(0xc8, 0x3e, 0x8e);
    switch (id) {
        case IconId::Add:
            return {green, QStringLiteral("+"), 0.8};
        case IconId::AddFile:
            return {green, QStringLiteral("+"), 0.8};
        case IconId::Edit:
            return {blue, QStringLiteral("\u270E")};
        case IconId::EditItem:
            return {blue, QStringLiteral("\u270E")};
        case IconId::Remove:
            return {red, QStringLiteral("\u2715")};
        case IconId::Tools:
            return {grey, QStringLiteral("\u2692")};
        case IconId::Notes:
            return {orange, QStringLiteral("\u270D")};
        case IconId::Options:
            return {grey, QStringLiteral("\u2699"), 0.7};
        case IconId::Help:
            return {blue, QStringLiteral("?"), 0.7};
        case IconId::Converter:
            return {blue, QStringLiteral("\u21C4")};
        case IconId::Joiner:
            return {teal, QStringLiteral("\u2295")};
        case IconId::Splitter:
            return {purple, QStringLiteral("\u2702")};
        case IconId::AudioBurner:
            return {orange, QStringLiteral("\u25C9")};
        case IconId::Effects:
            return {pink, QStringLiteral("\u2605")};
        case IconId::Camera:
            return {grey, QStringLiteral("\u25A3")};
        case IconId::Recorder:
            return {red, QStringLiteral("\u25CF")};
        case IconId::NewList:
            return {green, QStringLiteral("+"), 0.8};
        case IconId::RenameList:
            return {blue, QStringLiteral("\u270E")};
        case IconId::RemoveList:
            return {red, QStringLiteral("\u2715")};
        case IconId::ListProperties:
            return {grey, QStringLiteral("i"), 0.7};
        case IconId::MarkAll:
            return {green, QStringLiteral("\u2713"), 0.7};
        case IconId::MoveUp:
            return {teal, QStringLiteral("\u25B2"), 0.5};
        case IconId::MoveDown:
            return {teal, QStringLiteral("\u25BC"), 0.5};
        case IconId::MoveFirst:
            return {teal, QStringLiteral("\u21D1")};
        case IconId::MoveLast:
            return {teal, QStringLiteral("\u21D3")};
        case IconId::PlayItem:
            return {green, QStringLiteral("\u25B6"), 0.5};
        case IconId::Play:
            return {green, QStringLiteral("\u25B6"), 0.5};
        case IconId::Pause:
            // Two bar characters side by side need a smaller scale to fit inside the badge.
            return {orange, QStringLiteral("\u275A\u275A"), 0.38};
        case IconId::Stop:
            return {red, QStringLiteral("\u25A0"), 0.5};
        case IconId::ExternalPlayer:
            return {blue, QStringLiteral("\u2197")};
        case IconId::Save:
            return {blue, QStringLiteral("\u2B07"), 0.6};
        default:
            return {grey, QString()};
    }
}

QPixmap Draw(IconId id, int side) {
    QPixmap pixmap(side, side);
    // A new QPixmap's content is undefined, and the badge corners and folder outline leave parts
    // of it unpainted, so it is cleared to transparent first.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (id) {
        case IconId::NotMarked:
            PaintCheckBox(p, side, false);
            break;
        case IconId::Marked:
            PaintCheckBox(p, side, true);
            break;
        case IconId::VideoItem:
            PaintBadge(p, side, {QColor(0x1e, 0x6f, 0xc8), QStringLiteral("\u25B6"), 0.5});
            break;
        case IconId::SoundItem:
            PaintBadge(p, side, {QColor(0xe8, 0x8a, 0x1a), QStringLiteral("\u266A"), 0.7});
            break;
        case IconId::ListsRoot:
            PaintFolder(p, side, QColor(0xf2, 0xc1, 0x4e));
            break;
        case IconId::List:
            PaintListSheet(p, side, QColor(0x90, 0x9a, 0xa8));
            break;
        case IconId::ListSelected:
            PaintListSheet(p, side, QColor(0x1e, 0x6f, 0xc8));
            break;
        default:
            PaintBadge(p, side, BadgeOf(id));
            break;
    }
    return pixmap;
}

// Draws an icon when it is first shown, at the size it is shown at: a window full of commands
// costs nothing for the icons of menus that are never opened.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(IconId id) : id_(id) {}

    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

    // The answer is always square: a 32x16 request gets 16x16, the same side that pixmap() draws.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    // Only the sizes reported to Qt; pixmap() draws any size it is asked for.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {22, 22}, {28, 28}, {32, 32}, {48, 48}, {64, 64}};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = qMin(size.width(), size.height());
        // An empty or negative size gives a null pixmap, without drawing.
        if (side <= 0) return {};
        // The side sits above the mode, which fills the low 8 bits: side 32 in Normal mode (0)
        // gives 8192, and in Disabled mode (1) gives 8193.
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        if (const auto found = drawn_.constFind(key); found != drawn_.constEnd()) return *found;
        QPixmap pixmap = Draw(id_, side);
        // Disabled and selected looks come from the style, as for any other icon.
        if (mode != QIcon::Normal && mode != QIcon::Active && qApp) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        // The pixmap is stored after the style pass, so each mode is styled only once per side.
        drawn_.insert(key, pixmap);
        return pixmap;
    }

    // Draws at the target rectangle's own size, through the same cache.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    IconId id_;
    // A cache per engine; clone() copies it along with the id.
    QHash<quint64, QPixmap> drawn_;
};

}  // namespace

QIcon AppIcon(IconId id) {
    // Built on first use and never cleared, so repeated calls for one id share one engine and its
    // drawn pixmaps.
    static QHash<int, QIcon> cache;
    const auto found = cache.constFind(int(id));
    if (found != cache.constEnd()) return *found;
    // The QIcon takes ownership of the engine.
    const QIcon icon(new DrawnIconEngine(id));
    cache.insert(int(id), icon);
    return icon;
}

}  // namespace quorvex
