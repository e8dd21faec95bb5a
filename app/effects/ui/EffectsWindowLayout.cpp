// The effects window's controls and their places; EffectsWindow.cpp holds the commands.

#include "app/effects/ui/EffectsWindow.h"

#include "app/common/ui/AppIcons.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/effects/EffectFields.h"
#include "app/lists/ui/ItemGridView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvex {

namespace {

// The object name lets tests find the action with findChild.
QAction* AddCommand(QToolBar* bar, IconId icon, const QString& caption, const char* name) {
    QAction* action = bar->addAction(AppIcon(icon), caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// This is the bold caption placed above each list.
QLabel* SectionTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

// The constructor relies on this running first. It creates the grids, hints, buttons and status
// itself, and the build helpers called from the layout create the strip, toolbars, effects button
// and menu.
void EffectsWindow::buildControls() {
    setObjectName(QStringLiteral("gavs_frmMain"));
    setWindowTitle(QStringLiteral("Video Effects"));
    setWindowIcon(AppIcon(IconId::Effects));
    ApplyBackColour(this);

    QLabel* heading = MakeWindowHeading(QStringLiteral("Video Effects (AVS File Creator)"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));

    cGrid1_ = new ItemGridView(&videos_, this);
    cGrid1_->setObjectName(QStringLiteral("cGrid1"));
    // Each hint is a child of its grid's viewport, so it sits over the empty list area;
    // updateHints shows or hides it.
    videoHint_ = new QLabel(QStringLiteral("Add video files to here."), cGrid1_->viewport());
    placeHint(videoHint_, cGrid1_);

    // The grid has three columns: the icon, the effect text, and a hidden spare that putEffect
    // fills with an empty item.
    cGrid2_ = new QTableWidget(0, 3, this);
    cGrid2_->setObjectName(QStringLiteral("cGrid2"));
    cGrid2_->setHorizontalHeaderLabels({QStringLiteral("Icon"), QStringLiteral("Effect"), QString()});
    cGrid2_->setColumnHidden(2, true);
    cGrid2_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cGrid2_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells cannot be edited in place; changes go through the effect dialog, which a double click
    // opens.
    cGrid2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cGrid2_->verticalHeader()->hide();
    cGrid2_->setIconSize(QSize(20, 20));
    // The icon column is fixed at 40 pixels and the effect column stretches. Stretching the last
    // section is turned off because that section is the hidden one.
    cGrid2_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    cGrid2_->setColumnWidth(0, 40);
    cGrid2_->horizontalHeader()->setStretchLastSection(false);
    cGrid2_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(cGrid2_, &QTableWidget::cellDoubleClicked, this, [this] { editEffect(); });
    effectsHint_ = new QLabel(QStringLiteral("Add video effects to here."), cGrid2_->viewport());
    placeHint(effectsHint_, cGrid2_);

    cmdAdd_ = new QPushButton(QStringLiteral("Add"), this);
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    // As the default button, Add runs addToList when Enter is pressed.
    cmdAdd_->setDefault(true);
    cmdExit_ = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdAdd_, &QPushButton::clicked, this, &EffectsWindow::addToList);
    connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAdd_);
    buttons->addWidget(cmdExit_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setFrameShadow(QFrame::Sunken);
    // The window filters clicks on the status: any text other than kReady opens the requirements
    // page.
    status_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 4);
    layout->setSpacing(6);
    layout->addWidget(heading);
    layout->addWidget(buildWarningStrip());
    layout->addWidget(SectionTitle(QStringLiteral("Video Files"), this));
    layout->addWidget(buildVideoToolbar());
    // Stretch factors 3 and 2 split spare height between the grids; for example, 100 extra pixels
    // give 60 to the videos and 40 to the effects.
    layout->addWidget(cGrid1_, 3);
    layout->addWidget(SectionTitle(QStringLiteral("Video Effects"), this));
    layout->addWidget(buildEffectsToolbar());
    layout->addWidget(cGrid2_, 2);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    resize(720, 600);
}

QWidget* EffectsWindow::buildWarningStrip() {
    // The strip starts visible, and the constructor's checkRenderer decides whether it stays.
    strip_ = new QFrame(this);
    strip_->setObjectName(QStringLiteral("picWarning"));
    strip_->setStyleSheet(QStringLiteral("#picWarning { background: #FFF4C2; border: 1px solid #E0C060; }"));
    strip_->setCursor(Qt::PointingHandCursor);
    auto* image = new QLabel(strip_);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(20, 20));
    auto* text =
        new QLabel(QStringLiteral("AviSynth is not installed on this machine. Click here for more details..."), strip_);
    text->setObjectName(QStringLiteral("lblWarning"));
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(image);
    row->addWidget(text, 1);
    // The filter goes on the frame and both labels, so a click anywhere on the strip reaches
    // eventFilter.
    for (QObject* part : {static_cast<QObject*>(strip_), static_cast<QObject*>(image), static_cast<QObject*>(text)})
        part->installEventFilter(this);
    return strip_;
}

QToolBar* EffectsWindow::buildVideoToolbar() {
    videoBar_ = new QToolBar(this);
    videoBar_->setObjectName(QStringLiteral("tbVideo"));
    videoBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    videoBar_->setIconSize(QSize(16, 16));
    connect(AddCommand(videoBar_, IconId::AddFile, QStringLiteral("Add Video File(s)"), "cmdAddVideo"),
            &QAction::triggered, this, &EffectsWindow::addVideoFiles);
    connect(AddCommand(videoBar_, IconId::Remove, QStringLiteral("Remove"), "cmdRemoveVideo"), &QAction::triggered,
            this, &EffectsWindow::removeVideos);
    connect(AddCommand(videoBar_, IconId::MoveUp, QStringLiteral("Move Up"), "cmdMoveUp"), &QAction::triggered, this,
            [this] { moveVideo(-1); });
    connect(AddCommand(videoBar_, IconId::MoveDown, QStringLiteral("Move Down"), "cmdMoveDown"), &QAction::triggered,
            this, [this] { moveVideo(1); });
    QAction* help = AddCommand(videoBar_, IconId::Help, QStringLiteral("Help"), "cmdHelp");
    help->setShortcut(QKeySequence::HelpContents);  // F1, as in the main window
    connect(help, &QAction::triggered, this, &EffectsWindow::openHelp);
    return videoBar_;
}

QToolBar* EffectsWindow::buildEffectsToolbar() {
    effectsBar_ = new QToolBar(this);
    effectsBar_->setObjectName(QStringLiteral("tbEffects"));
    effectsBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    effectsBar_->setIconSize(QSize(16, 16));

    effectsMenu_ = new QMenu(this);
    effectsMenu_->setObjectName(QStringLiteral("mnuEffects"));
    // There is one menu entry per effect page, in page order. Each action's object name is the
    // page name, which tests use to trigger it.
    for (int i = 0; i < kEffectPageCount; ++i) {
        const auto page = static_cast<EffectPage>(i);
        QAction* choice = effectsMenu_->addAction(EffectPageName(page));
        choice->setObjectName(EffectPageName(page));
        connect(choice, &QAction::triggered, this, [this, page] { openEffect(page); });
    }
    effectsButton_ = new QToolButton(effectsBar_);
    effectsButton_->setObjectName(QStringLiteral("cmdEffects"));
    effectsButton_->setText(QStringLiteral("Effects"));
    effectsButton_->setIcon(AppIcon(IconId::Effects));
    effectsButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    effectsButton_->setMenu(effectsMenu_);
    // With InstantPopup, any press on the button opens the menu. The button is a widget added to
    // the bar, not an action.
    effectsButton_->setPopupMode(QToolButton::InstantPopup);
    effectsBar_->addWidget(effectsButton_);

    connect(AddCommand(effectsBar_, IconId::Edit, QStringLiteral("Edit"), "cmdEditEffect"), &QAction::triggered, this,
            &EffectsWindow::editEffect);
    connect(AddCommand(effectsBar_, IconId::Remove, QStringLiteral("Remove"), "cmdRemoveEffect"), &QAction::triggered,
            this, &EffectsWindow::removeEffects);
    QAction* run = AddCommand(effectsBar_, IconId::PlayItem, QStringLiteral("Run"), "cmdRun");
    run->setToolTip(QStringLiteral("Test"));
    connect(run, &QAction::triggered, this, &EffectsWindow::runScript);
    connect(AddCommand(effectsBar_, IconId::Save, QStringLiteral("Save As AVS"), "cmdSaveAs"), &QAction::triggered,
            this, &EffectsWindow::saveAsAvs);
    return effectsBar_;
}

void EffectsWindow::placeHint(QLabel* hint, QWidget* over) {
    hint->setStyleSheet(QStringLiteral("color: #808080;"));
    // Mouse clicks pass through the hint to the grid beneath.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The hint is placed one text line plus 16 pixels down; a font height of 16 puts it at (12,
    // 32). adjustSize fits it to its text, since it is in no layout.
    hint->move(12, over->fontMetrics().height() + 16);
    hint->adjustSize();
}

}  // namespace quorvex
