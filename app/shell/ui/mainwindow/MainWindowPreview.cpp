// The preview area of the main window: the picture, the position slider with its labels and
// the Play / Pause / Stop / External Player toolbar.

#include "app/shell/ui/mainwindow/MainWindow.h"

#include "app/lists/ItemProperties.h"
#include "app/lists/ui/ItemGridView.h"
#include "platform/player/MpvModule.h"
#include "platform/player/QtMediaPreviewPlayer.h"
#include "platform/player/ScriptPlayback.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QShortcut>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>

namespace quorvex {

namespace {

// Sliders of this style move straight to a clicked point.
class JumpClickStyle : public QProxyStyle {
public:
    explicit JumpClickStyle(QStyle* base) : QProxyStyle(base->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

QWidget* MainWindow::buildPreview() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("previewBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    previewArea_ = new QWidget(box);
    previewArea_->setObjectName(QStringLiteral("previewArea"));
    previewArea_->setMinimumSize(160, 90);
    previewArea_->setAutoFillBackground(true);
    QPalette black = previewArea_->palette();
    black.setColor(QPalette::Window, Qt::black);
    previewArea_->setPalette(black);
    auto* areaLayout = new QVBoxLayout(previewArea_);
    areaLayout->setContentsMargins(0, 0, 0, 0);

    slider_ = new QSlider(Qt::Horizontal, box);
    slider_->setRange(0, 0);
    slider_->setMinimumWidth(80);  // room to point at a position, however narrow the panel
    positionLabel_ = new QLabel(QStringLiteral("0:00:00"), box);
    totalLabel_ = new QLabel(QStringLiteral("0:00:00"), box);
    auto* bar = new QToolBar(box);
    bar->setObjectName(QStringLiteral("previewToolbar"));
    bar->setIconSize(QSize(18, 18));
    auto* controls = new QHBoxLayout;
    controls->setSpacing(4);
    controls->addWidget(bar);
    controls->addWidget(slider_, 1);
    controls->addWidget(positionLabel_);
    controls->addWidget(new QLabel(QStringLiteral("/"), box));
    controls->addWidget(totalLabel_);
    layout->addWidget(previewArea_, 1);
    layout->addLayout(controls);

    connect(preview_.get(), &PreviewController::sliderMaximumChanged, slider_, &QSlider::setMaximum);
    connect(preview_.get(), &PreviewController::sliderValueChanged, this, [this](int s) {
        if (!slider_->isSliderDown()) slider_->setValue(s);
    });
    connect(preview_.get(), &PreviewController::positionTextChanged, positionLabel_, &QLabel::setText);
    connect(preview_.get(), &PreviewController::totalTextChanged, totalLabel_, &QLabel::setText);
    connect(slider_, &QSlider::sliderMoved, preview_.get(), &PreviewController::sliderMovedByUser);

    // A click on the bar jumps there instead of stepping a page; the click ends as a release.
    connect(slider_, &QSlider::sliderReleased, this, [this] { preview_->sliderMovedByUser(slider_->value()); });
    auto* jumpStyle = new JumpClickStyle(slider_->style());
    jumpStyle->setParent(slider_);
    slider_->setStyle(jumpStyle);
    // Keys while the preview has the focus (a click in the picture gives it): Space plays or
    // pauses, Left and Right jump five seconds.
    previewArea_->setFocusPolicy(Qt::ClickFocus);
    slider_->setFocusPolicy(Qt::ClickFocus);
    const auto key = [box](QKeySequence sequence, std::function<void()> run) {
        auto* shortcut = new QShortcut(sequence, box);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, box, std::move(run));
    };
    key(QKeySequence(Qt::Key_Space), [this] {
        const IPreviewPlayer* player = preview_->player();
        previewCommand(player && player->state() == IPreviewPlayer::State::Playing ? 1 : 0);
    });
    key(QKeySequence(Qt::Key_Left), [this] { preview_->seekBy(-5); });
    key(QKeySequence(Qt::Key_Right), [this] { preview_->seekBy(5); });
    return box;
}

std::unique_ptr<IPreviewPlayer> MainWindow::createPlayer(int mode) {
    // Effects scripts reach either player as the media module's rendering of them.
    return std::make_unique<ScriptRenderingPlayer>(createPlainPlayer(mode), [this](const QString& problem) {
        dialogs_.message(problem, MessageButtons::Ok, MessageIcon::Exclamation);
    });
}

std::unique_ptr<IPreviewPlayer> MainWindow::createPlainPlayer(int mode) {
    if (services_.players) return services_.players(mode);
    if (mode == 0) {
        if (std::unique_ptr<IPreviewPlayer> mpv = MakeMpvPreviewPlayer(previewArea_)) return mpv;
        if (!mpvProblemTold_) {
            mpvProblemTold_ = true;
            dialogs_.message(QStringLiteral("The mpv player cannot be used, so the preview plays with "
                                            "the Qt Multimedia player. ") +
                                 MpvModuleProblem(),
                             MessageButtons::Ok, MessageIcon::Exclamation);
        }
    }
    return std::make_unique<QtMediaPreviewPlayer>(previewArea_);
}

void MainWindow::previewCommand(int command) {
    // The player toolbar acts only on a list with items.
    if (!listHasItems()) return;
    const int row = qMax(0, grid_->selectedRow());
    const QString source = model_.cell(row, ItemColumn::Source);
    switch (command) {
        case 0:
            preview_->PlayStart(source, ItemPreviewStartSeconds(model_, row));
            break;
        case 1:
            preview_->PlayPause();
            break;
        case 2:
            preview_->PlayStop();
            break;
        case 3:
            preview_->playExternal(source, model_.cell(row, ItemColumn::File));
            break;
    }
}

}  // namespace quorvex
