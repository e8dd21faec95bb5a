/*
 * Builds the main window in a fixed order, reporting each stage to the splash through the
 * services' status callback. First come the scenario folder check and the stored size and colours,
 * the caption and a hidden destination path box. Then the lists tree, the grid stacked with an
 * empty-list panel, the information table and preview, the tool button column and the status bar.
 * Menus, scenarios, tool windows and the lists tree follow. A list is read in two parts: the rest
 * after the first paint or on hiding. Saves go through ListSaver without blocking. Closing asks
 * first, cancels adding, waits for pending saves, stores the size and scenario, and quits.
 */
#include "app/shell/ui/mainwindow/MainWindow.h"

#include "app/lists/AddFilesRun.h"
#include "app/lists/ItemCommands.h"
#include "app/lists/ItemListFile.h"
#include "app/lists/ListSaver.h"
#include "app/lists/ListsFolder.h"
#include "app/lists/ui/AddingWindow.h"
#include "app/lists/ui/EmptyListPanel.h"
#include "app/lists/ui/ItemGridDelegate.h"
#include "app/lists/ui/ItemGridView.h"
#include "app/lists/ui/ListsTree.h"
#include "app/common/AppConstants.h"
#include "app/common/AppFolder.h"
#include "app/common/AppOptions.h"
#include "app/common/HelpPages.h"
#include "app/common/ProgramLog.h"
#include "app/common/PathHistory.h"
#include "app/common/ui/ComboPathAdapter.h"
#include "app/common/ui/WindowHelpers.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/player/MpvModule.h"
#include "platform/player/ScriptPlayback.h"
#include "app/shell/ui/mainwindow/MainWindowToolHost.h"
#include "app/shell/ui/mainwindow/MainWindowCaptureHost.h"
#include "app/shell/ui/mainwindow/MainWindowEffectsHost.h"
#include "app/shell/ui/mainwindow/NotesWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace quorvex {

namespace {

// Integer division, so any remainder below a whole pixel is dropped; twips from the options go
// through here before they size anything.
int Pixels(int twips) { return twips / kTwipsPerPixel; }

// One row of the information table each, in order. GetFileInfoToGridInfo fills the first ten from
// item columns listed in the same order, and the last with the 1-based item number.
const char* const kInfoProperties[] = {"File Name",        "Total Time",    "File Size", "Video Codec",
                                       "Video Resolution", "Video FPS",     "Bitrate",   "Audio Codec",
                                       "Audio Sample",     "Audio Bitrate", "Item"};

}  // namespace

// A title bar in the application colour with the title text colour.
void MainWindow::styleTitleBar(QLabel* label) {
    const AppOptions& o = CurrentOptions();
    const QColor back = ColourFromStored(o.AppColour);
    const QColor fore = ColourFromStored(o.FontColour);
    // Black on black (both options unset) would hide the text: keep it readable.
    const QColor textColour = back == fore ? (back.lightness() < 128 ? Qt::white : Qt::black) : fore;
    // Example: with both colours black, lightness 0 is below 128 and the text turns white; two
    // equal pale colours give black text.
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 3px 8px; font-weight: bold; }")
                             .arg(back.name(), textColour.name()));
}

namespace {

QLabel* TitleBar(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    MainWindow::styleTitleBar(label);
    // Every title bar has the same fixed height, 375 twips in pixels.
    label->setFixedHeight(Pixels(375));
    return label;
}

}  // namespace

// services.dialogs and services.system are dereferenced here, so both must be non-null; externals
// and splashStatus may be left empty.
MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      dialogs_(*services_.dialogs),
      system_(*services_.system),
      saver_(std::make_unique<ListSaver>()) {
    // Save failures come back from the saver as a reason, which is logged and shown as a message.
    connect(saver_.get(), &ListSaver::saveFailed, this, [this](const QString& reason) {
        qCWarning(logLists).noquote() << reason;
        dialogs_.message(reason, MessageButtons::Ok, MessageIcon::Exclamation);
    });
    const QString appFolder = AppFolder();
    // 1. Scenario folder, options (read at start-up), colours and size.
    ScenarioStore store(appFolder, dialogs_);
    store.CheckScens();
    applyView();
    // 2. Caption.
    setWindowTitle(AppTitle());
    SetWindowIconByName(this, QStringLiteral("AAA"));
    // 3. The destination folder the tools start from.
    destination_ = new QComboBox(this);
    // Hidden: it holds the path history for the tools, and with no history it starts at the
    // program folder with a trailing slash.
    destination_->setEditable(true);
    destination_->hide();
    ComboPathAdapter combo(destination_);
    FillCombInLast(combo, PathHistory(appFolder + QStringLiteral("/PathHistory")));
    if (destination_->currentText().isEmpty()) destination_->setEditText(appFolder + QLatin1Char('/'));
    // 4. Grid, information panel, status bar.
    splash(QStringLiteral("Loading GUI..."));
    // Without a supplied external player, the default one reports its problems as message boxes.
    if (!services_.externals)
        services_.externals = [this] {
            return std::make_unique<MpvExternalPlayer>([this](const QString& problem) {
                dialogs_.message(problem, MessageButtons::Ok, MessageIcon::Exclamation);
            });
        };
    // Effects scripts reach the external player as the media module's rendering of them.
    const PreviewController::ExternalFactory externals =
        [this, plain = services_.externals]() -> std::unique_ptr<IExternalPlayer> {
        return std::make_unique<ScriptRenderingExternalPlayer>(plain(), [this](const QString& problem) {
            dialogs_.message(problem, MessageButtons::Ok, MessageIcon::Exclamation);
        });
    };
    // The controller asks this window for preview players by mode, and goes through the wrapping
    // factory above for the external one.
    preview_ = std::make_unique<PreviewController>([this](int mode) { return createPlayer(mode); }, externals);
    // Any stored PlayerMode other than 1 runs mode 0.
    preview_->setMode(CurrentOptions().PlayerMode == 1 ? 1 : 0);
    buildLayout();
    buildStatusBar();
    // The panes exist only after buildStatusBar, so these texts must follow it; the middle pane
    // stays blank here.
    panes_[0]->setText(ItemCountStatusText(model_.itemCount()));
    panes_[2]->setText(QString::fromLatin1(kReadyStatusText));
    // 5. Menus, toolbars, player, tool buttons.
    createActions();
    createMenus();
    createMainToolbar();
    splash(QStringLiteral("Loading bars..."));
    splash(QStringLiteral("Loading player..."));
    // 6. Scenarios.
    splash(QStringLiteral("Loading scenarios..."));
    // The combo is filled before the stored main scenario is selected, so the name can be found in
    // it.
    store.FillScenarioCombo(scenarios_, 0);
    scenarios_.selectName(ReadMainScenario());
    splash(QStringLiteral("Loading properties..."));
    loadToolWindows();
    // 7. Lists; loading one shows its count and total.
    setTree();
}

MainWindow::~MainWindow() {
    SetHelpWindowOpener({});
    // An unfinished add run is cancelled before the window goes, as in closeEvent.
    if (addRun_) addRun_->cancel();
    deleteRunningToolWindows();
}

void MainWindow::splash(const QString& text) {
    // A window built outside Startup has no callback, and the status text is then dropped.
    if (services_.splashStatus) services_.splashStatus(text);
}

void MainWindow::applyView() {
    ApplyBackColour(this);
    const AppOptions& options = CurrentOptions();
    QSize size(Pixels(MainWindowWidthTwips(options)), Pixels(MainWindowHeightTwips(options)));
    // A size stored on a larger (or less scaled) screen must not push the window off this one.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    titleBar_ = TitleBar(AppTitle(), central);
    titleBar_->setObjectName(QStringLiteral("titleBar"));
    titleBar_->setVisible(CurrentOptions().DisplayTitle);
    layout->addWidget(titleBar_);

    splitter_ = new QSplitter(Qt::Horizontal, central);
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(5);
    QWidget* lists = buildListsPane();
    splitter_->addWidget(lists);
    auto* right = new QSplitter(Qt::Vertical, splitter_);
    right->setChildrenCollapsible(false);
    right->addWidget(buildGridArea());
    right->addWidget(buildBottomPanel());
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    // The right side splits the stored height 3 to 2 between grid and bottom panel: 500 pixels
    // gives 300 and 200.
    right->setSizes({Pixels(MainWindowHeightTwips(CurrentOptions())) * 3 / 5,
                     Pixels(MainWindowHeightTwips(CurrentOptions())) * 2 / 5});
    splitter_->addWidget(right);
    splitter_->setStretchFactor(1, 1);
    // The lists pane starts 2535 twips wide and the rest goes to the right side; width() here is
    // the size applyView gave.
    splitter_->setSizes({Pixels(2535), width() - Pixels(2535)});
    // ShowListsPane, not an option, decides whether the lists pane shows; the list title follows
    // the same value.
    lists->setVisible(ShowListsPane == 1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 4, 4, 0);
    body->setSpacing(4);
    body->addWidget(splitter_, 1);
    body->addWidget(buildToolButtons());
    layout->addLayout(body, 1);
    setCentralWidget(central);
}

QWidget* MainWindow::buildListsPane() {
    auto* pane = new QWidget(this);
    // The tree never gets narrower than 1000 twips.
    pane->setMinimumWidth(Pixels(1000));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    listTitle_ = TitleBar(QString(), pane);
    listTitle_->setVisible(ShowListsPane == 1);
    tree_ = new ListsTree(pane);
    connect(tree_, &ListsTree::nodeClicked, this, &MainWindow::nodeClicked);
    auto* toolbar = new QToolBar(pane);
    toolbar->setObjectName(QStringLiteral("listsToolbar"));
    toolbar->setIconSize(QSize(18, 18));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(listTitle_);
    layout->addWidget(tree_, 1);
    layout->addWidget(toolbar);
    return pane;
}

QWidget* MainWindow::buildGridArea() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QToolBar(area);
    toolbar->setObjectName(QStringLiteral("gridToolbar"));
    toolbar->setIconSize(QSize(18, 18));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    grid_ = new ItemGridView(&model_, area);
    grid_->setShowGrid(CurrentOptions().GridLines);
    grid_->setHotTracking(CurrentOptions().GridHotTrack);
    // An unset application colour (0, black) would bury the centred text under a black bar.
    const qint64 appColour = CurrentOptions().AppColour;
    if (appColour != 0) grid_->gridDelegate()->setBarColour(ColourFromStored(appColour));
    // Selecting another item refills the information table.
    connect(grid_, &ItemGridView::selectedItemChanged, this, &MainWindow::GetFileInfoToGridInfo);
    connect(grid_, &ItemGridView::mouseReleased, this, &MainWindow::gridMouseReleased);
    connect(grid_, &ItemGridView::cellDoubleClicked, this, &MainWindow::gridDoubleClicked);
    connect(grid_, &ItemGridView::filesDropped, this, &MainWindow::dropFiles);
    emptyPanel_ = new EmptyListPanel(area);
    connect(emptyPanel_, &EmptyListPanel::filesDropped, this, &MainWindow::dropFiles);
    // updateEmptyMessage chooses between the grid and the empty-list panel; both accept dropped
    // files.
    gridStack_ = new QStackedWidget(area);
    gridStack_->addWidget(grid_);
    gridStack_->addWidget(emptyPanel_);
    layout->addWidget(toolbar);
    layout->addWidget(gridStack_, 1);
    return area;
}

QWidget* MainWindow::buildBottomPanel() {
    bottomPanel_ = new QWidget(this);
    auto* layout = new QHBoxLayout(bottomPanel_);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(6);
    // Every row gets an item in both columns at once, so item(r, 1) is never null when the table
    // is filled later.
    info_ = new QTableWidget(int(std::size(kInfoProperties)), 2, bottomPanel_);
    info_->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    info_->verticalHeader()->hide();
    info_->verticalHeader()->setDefaultSectionSize(info_->fontMetrics().height() + 4);
    info_->horizontalHeader()->setStretchLastSection(true);
    info_->setColumnWidth(0, 120);
    info_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    info_->setSelectionMode(QAbstractItemView::NoSelection);
    info_->setFocusPolicy(Qt::NoFocus);
    info_->setAlternatingRowColors(true);
    for (int r = 0; r < info_->rowCount(); ++r) {
        info_->setItem(r, 0, new QTableWidgetItem(QString::fromLatin1(kInfoProperties[r])));
        info_->setItem(r, 1, new QTableWidgetItem);
    }
    layout->addWidget(info_, 1);
    previewBox_ = buildPreview();
    previewBox_->setVisible(CurrentOptions().DisplayPlayer);
    // The information table and the preview share the panel width equally when both show.
    layout->addWidget(previewBox_, 1);
    return bottomPanel_;
}

QWidget* MainWindow::buildToolButtons() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("toolButtons"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Pixels(20) + 2);
    struct Tool {
        int feature;
        const char* caption;
        const char* key;
        IconId icon;
    };
    const Tool tools[] = {
        {FeatureConverter, "Video Converter", "Converter", IconId::Converter},
        {FeatureJoiner, "Video Joiner", "Joiner", IconId::Joiner},
        {FeatureSplitter, "Video Splitter", "Splitter", IconId::Splitter},
        {FeatureAudioCD, "Audio Burner", "Audio Burner", IconId::AudioBurner},
        {FeatureEffects, "Video Effects", "Video Effects (AVS Creator)", IconId::Effects},
        {FeatureCamera, "Camera Capture", "Camera Capture", IconId::Camera},
        {FeatureRecorder, "Audio Recorder", "Audio Recorder", IconId::Recorder},
        {FeatureNotes, "Notes", "Notes", IconId::Notes},
    };
    for (const Tool& tool : tools) {
        // A feature value of 0 leaves that tool without a button.
        if (!tool.feature) continue;
        auto* button = new QToolButton(column);
        // The key names the button and is what runCommand receives on a click; it can differ from
        // the caption, as with the effects tool.
        button->setObjectName(QStringLiteral("tool:") + QLatin1String(tool.key));
        button->setText(QString::fromLatin1(tool.caption));
        button->setToolTip(QString::fromLatin1(tool.caption));
        button->setIcon(AppIcon(tool.icon));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedWidth(112);
        button->setProperty("commandKey", QString::fromLatin1(tool.key));
        // The key is copied into the lambda, since tool lives only for this loop.
        connect(button, &QToolButton::clicked, this, [this, key = QString::fromLatin1(tool.key)] { runCommand(key); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return column;
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    // Three panes, the third taking the spare width; the load progress bar is a permanent widget,
    // hidden until used.
    for (int i = 0; i < 3; ++i) {
        panes_[i] = new QLabel(bar);
        panes_[i]->setContentsMargins(4, 0, 4, 0);
    }
    panes_[0]->setMinimumWidth(150);
    panes_[1]->setMinimumWidth(300);
    bar->addWidget(panes_[0]);
    bar->addWidget(panes_[1]);
    bar->addWidget(panes_[2], 1);
    loadProgress_ = new QProgressBar(bar);
    loadProgress_->setMaximumWidth(200);
    loadProgress_->setMaximumHeight(16);
    loadProgress_->setTextVisible(false);
    loadProgress_->hide();
    bar->addPermanentWidget(loadProgress_);
}

// Panes are numbered from 1, so pane 1 is panes_[0]; 0 or 4 gives an empty string.
QString MainWindow::statusPaneText(int pane) const {
    return pane >= 1 && pane <= 3 ? panes_[pane - 1]->text() : QString();
}

bool MainWindow::emptyMessageShown() const { return gridStack_->currentWidget() == emptyPanel_; }

void MainWindow::updateEmptyMessage() {
    // A short window has no room for the message; the (empty) grid shows instead.
    const bool show = !listHasItems() && height() >= Pixels(6000);
    // With items in the list the grid always shows, whatever the height.
    gridStack_->setCurrentWidget(show ? static_cast<QWidget*>(emptyPanel_) : grid_);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The check keeps a resize that comes before buildGridArea from touching the stack.
    if (gridStack_) updateEmptyMessage();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The panes have their real sizes only now.
    fitListsPane();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // Only the first paint queues the rest of the list.
    if (paintedOnce_) return;
    paintedOnce_ = true;
    // Queued, so that this paint is done and shown before the rest of the list is read.
    QMetaObject::invokeMethod(this, &MainWindow::runListRest, Qt::QueuedConnection);
}

void MainWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // A window started hidden is not drawn: its list is read whole all the same.
    paintedOnce_ = true;
    // With paintedOnce_ already set, a paint after the window is shown again queues nothing more.
    runListRest();
}

void MainWindow::DisplayGridInfoStatusBar() {
    // Only the first items are here yet: the count and total come with the rest.
    if (listLoading()) {
        panes_[0]->clear();
        panes_[1]->clear();
        return;
    }
    // Example: with the whole list read, pane 1 gets the item count and pane 2 the total of the
    // item times.
    panes_[0]->setText(ItemCountStatusText(model_.itemCount()));
    panes_[1]->setText(TotalTimeStatusText(TotalItemSeconds(model_)));
}

void MainWindow::GetFileInfoToGridInfo() {
    // Any row outside 0 to itemCount − 1 clears every value cell.
    const int row = grid_->selectedRow();
    const bool valid = row >= 0 && row < model_.itemCount();
    const ItemColumn columns[] = {ItemColumn::File,
                                  ItemColumn::Time,
                                  ItemColumn::Size,
                                  ItemColumn::VideoCodec,
                                  ItemColumn::VideoResolution,
                                  ItemColumn::VideoFps,
                                  ItemColumn::VideoBitrate,
                                  ItemColumn::AudioCodec,
                                  ItemColumn::AudioSample,
                                  ItemColumn::AudioBitrate};
    for (int r = 0; r < int(std::size(columns)); ++r)
        info_->item(r, 1)->setText(valid ? model_.cell(row, columns[r]) : QString());
    // Row 10 is the Item row: the selected row 2 shows as 3.
    info_->item(10, 1)->setText(valid ? QString::number(row + 1) : QString());
}

void MainWindow::SaveGridToFile() {
    const QString path = currentListPath();
    if (path.isEmpty()) return;
    // Never only the first items of a list: the rest would be lost from its file.
    finishListLoad();
    // The file holds more (or other) than the window shows: a save would replace it with that.
    if (path == readOnlyList_) return;
    // A copy of the items goes to the saver; writing it never holds up the window.
    saver_->save(path, model_.items());
}

void MainWindow::waitForListSaves() { saver_->waitForPending(); }

void MainWindow::quitNow() {
    // Skips the question closeEvent would ask; the rest of closing runs as usual.
    closeConfirmed_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closeConfirmed_) {
        // With no burning tool the plain exit question is asked; otherwise the question names the
        // busy tool's window.
        const QString busy = busyToolTitle();
        // Closing ends every window of the program, and a burn cut short spoils the disc.
        const QString question =
            busy.isEmpty() ? QStringLiteral("Are you sure you want to exit '") + AppTitle() + QStringLiteral("' ?")
                           : QStringLiteral("An audio CD is being burned in '") + busy +
                                 QStringLiteral("'. Stop the burn and exit '") + AppTitle() + QStringLiteral("' ?");
        // Any answer but Yes ignores the close and leaves the window open.
        if (dialogs_.message(question, MessageButtons::YesNo) != DialogAnswer::Yes) {
            event->ignore();
            return;
        }
    }
    // Set on every accepted close, so a close that comes again does not ask a second time.
    closeConfirmed_ = true;
    // Adding is stopped before the wait, and the wait holds closing until the saver's pending
    // writes are done.
    if (addRun_) addRun_->cancel();
    waitForListSaves();
    preview_->PlayStop();
    // Only a normal window stores its size, because a maximised or minimised window's size is not
    // the one to restore; pixels go back to twips here.
    if (windowState() == Qt::WindowNoState) {
        WriteWindowSize(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
    }
    WriteMainScenario(scenarios_.selectedName());
    if (notes_) notes_->close();
    event->accept();
    // The program ends with its main window, whatever other window is still open (a tool
    // window, or one a refused power-off left): no process stays without its window.
    QCoreApplication::quit();
}

}  // namespace quorvex
