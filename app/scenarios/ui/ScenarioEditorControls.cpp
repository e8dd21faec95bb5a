/*
 * Creates and lays out the scenario editor's widgets without connecting any signal. Top to bottom
 * the window gets the scenario chooser with its toolbar, the destination format and file-name
 * lists, a Video frame, an Audio frame and a row of Help, OK and Exit buttons. FrameBuilder places
 * each caption and control pair on a six-column grid. It records the control in the per-field
 * lists or numbers array and in the group that the codec choices enable and disable. Object names
 * come from ControlNameOf, so each control carries the name of its scenario field.
 */
#include "app/scenarios/ui/ScenarioEditorControls.h"

#include "app/common/ui/AppIcons.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quorvex {

namespace {

using F = ScenarioField;

// Label, field, label, field, label, field: the column plan of both frames.
constexpr int kColumns = 6;

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A drop-down list the user can only choose from. Its box stays narrow enough for the frame;
// the opened list is wide enough for the longest entry.
QComboBox* ChoiceList(const QString& name, const QStringList& entries, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->addItems(entries);
    // The closed box sizes to about eight characters; the popup view is then widened to its widest
    // entry plus 24 pixels, which needs the entries added first.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(8);
    list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 24);
    return list;
}

QLineEdit* NumberBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(52);
    return box;
}

// Adds controls to one frame's grid and records each in the shared ScenarioEditorControls at the
// FieldIndex of its field.
struct FrameBuilder {
    ScenarioEditorControls& controls;
    QGroupBox* frame;
    QGridLayout* grid;

    // A null group leaves the caption and list out of every enable group; `span` counts columns
    // from column + 1.
    QComboBox* list(F field, int row, int column, int span, QList<QWidget*>* group, const QString& caption) {
        QComboBox* combo = ChoiceList(ControlNameOf(field), ListEntries(field), frame);
        controls.lists[FieldIndex(field)] = combo;
        place(caption, combo, row, column, span, group);
        return combo;
    }

    // Given a parent, the box is only created and recorded and the caller lays it out; row,
    // column, group and caption are then unused.
    QLineEdit* number(F field, int row, int column, QList<QWidget*>* group, const QString& caption,
                      QWidget* parent = nullptr) {
        QLineEdit* box = NumberBox(ControlNameOf(field), parent ? parent : frame);
        controls.numbers[FieldIndex(field)] = box;
        if (parent == nullptr) place(caption, box, row, column, 1, group);
        return box;
    }

    // The caption in `column`, the control right of it over `span` columns.
    void place(const QString& caption, QWidget* control, int row, int column, int span, QList<QWidget*>* group) {
        QLabel* label = Caption(caption, frame);
        label->setBuddy(control);
        grid->addWidget(label, row, column);
        grid->addWidget(control, row, column + 1, 1, span);
        // Caption and control go into the group together, so disabling the group greys both.
        if (group) *group << label << control;
    }
};

FrameBuilder Frame(ScenarioEditorControls& controls, const QString& title, QWidget* parent) {
    auto* frame = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);
    // Only the control columns 1, 3 and 5 stretch; the caption columns 0, 2 and 4 keep their
    // natural width.
    for (int column = 1; column < kColumns; column += 2) grid->setColumnStretch(column, 1);
    return {controls, frame, grid};
}

QToolBar* BuildToolbar(ScenarioEditorControls& c, QWidget* parent) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("tlbrConvertButtons"));
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setFloatable(false);
    bar->setMovable(false);
    const auto button = [bar](const QString& name, IconId icon, const QString& text, const QString& tip) {
        QAction* action = bar->addAction(AppIcon(icon), text);
        action->setObjectName(name);
        action->setToolTip(tip);
        return action;
    };
    // With a separator after each of the first two, the actions sit at toolbar positions 0, 2 and
    // 4.
    c.saveScenario = button(QStringLiteral("SaveScenario"), IconId::Save, QStringLiteral("Save Scenario"),
                            QStringLiteral("Save current values to current scenario"));
    bar->addSeparator();
    c.newScenario = button(QStringLiteral("NewScenario"), IconId::Add, QStringLiteral("New Scenario"),
                           QStringLiteral("Save current values to a new scenario"));
    bar->addSeparator();
    c.eraseScenario = button(QStringLiteral("EraseScenario"), IconId::Remove, QStringLiteral("Erase Scenario"),
                             QStringLiteral("Erase current scenario"));
    return bar;
}

QLayout* BuildScenarioRows(ScenarioEditorControls& c, QDialog* window) {
    auto* grid = new QGridLayout;
    // Three columns hold caption, control and toolbar; only the control column stretches, and the
    // two lists below span columns 1 and 2, reaching under the toolbar.
    grid->setColumnStretch(1, 1);
    // The scenario list is created empty; no entries are added here.
    c.cboScens = ChoiceList(QStringLiteral("cboScens"), {}, window);
    c.tlbrConvertButtons = BuildToolbar(c, window);
    const auto row = [&](int at, const QString& caption, QWidget* control, int span) {
        QLabel* label = Caption(caption, window);
        label->setBuddy(control);
        grid->addWidget(label, at, 0);
        grid->addWidget(control, at, 1, 1, span);
    };
    row(0, QStringLiteral("Converting Scenarios:"), c.cboScens, 1);
    grid->addWidget(c.tlbrConvertButtons, 0, 2);
    QComboBox* format = ChoiceList(ControlNameOf(F::ConvertTo), ListEntries(F::ConvertTo), window);
    c.lists[FieldIndex(F::ConvertTo)] = format;
    row(1, QStringLiteral("Destination Format:"), format, 2);
    QComboBox* pattern = ChoiceList(ControlNameOf(F::Prefix), ListEntries(F::Prefix), window);
    c.lists[FieldIndex(F::Prefix)] = pattern;
    row(2, QStringLiteral("File Name:"), pattern, 2);
    return grid;
}

QWidget* BuildManualPanel(ScenarioEditorControls& c, FrameBuilder& b) {
    auto* panel = new QWidget(b.frame);
    panel->setObjectName(QStringLiteral("PicManualRes"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    for (F field : {F::ManualResX, F::ManualResY}) {
        QLabel* label = new QLabel(field == F::ManualResX ? QStringLiteral("X:") : QStringLiteral("Y:"), panel);
        // Passing the panel as parent makes number() skip the grid, so the zero row and column and
        // the empty caption are ignored.
        QLineEdit* box = b.number(field, 0, 0, nullptr, QString(), panel);
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box, 1);
    }
    c.PicManualRes = panel;
    return panel;
}

QGroupBox* BuildVideoFrame(ScenarioEditorControls& c, QWidget* parent) {
    FrameBuilder b = Frame(c, QStringLiteral("Video"), parent);
    QList<QWidget*>* group = &c.videoGroup;
    b.list(F::VideoCodec, 0, 0, 3, nullptr, QStringLiteral("Video Codec:"));
    // The codec list itself is never disabled, its caption is.
    c.videoGroup << b.grid->itemAtPosition(0, 0)->widget();

    QComboBox* resolution = ChoiceList(ControlNameOf(F::VideoResolution), ListEntries(F::VideoResolution), b.frame);
    c.lists[FieldIndex(F::VideoResolution)] = resolution;
    c.resolutionPlace = new QStackedWidget(b.frame);
    // Page 0 of the stack is the resolution list and page 1 the width and height panel; both share
    // one grid cell under one caption.
    c.resolutionPlace->addWidget(resolution);
    c.resolutionPlace->addWidget(BuildManualPanel(c, b));
    c.resolutionPlace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The stack spans columns 1 to 3, which leaves column 5 on this row for the Manual button.
    b.place(QStringLiteral("Video Resolution:"), c.resolutionPlace, 1, 0, 3, group);
    c.chkManualRes = new QPushButton(QStringLiteral("Manual"), b.frame);
    c.chkManualRes->setObjectName(ControlNameOf(F::ManualRes));
    // A checkable push button serves as the Manual toggle; with autoDefault off it never takes
    // Enter from the OK button.
    c.chkManualRes->setCheckable(true);
    c.chkManualRes->setAutoDefault(false);
    b.grid->addWidget(c.chkManualRes, 1, 5);
    c.videoGroup << c.chkManualRes;

    b.list(F::VideoRate, 2, 0, 5, group, QStringLiteral("Video Rate:"));
    b.list(F::VideoAspect, 3, 0, 1, group, QStringLiteral("Video Aspect:"));
    b.list(F::VideoFPS, 3, 2, 1, group, QStringLiteral("Video FPS:"));
    b.number(F::VideoFPSx, 3, 4, group, QStringLiteral("FPS:"));
    // The number rows put three caption and box pairs at columns 0, 2 and 4.
    b.number(F::VideoBitrate, 4, 0, group, QStringLiteral("Bitrate:"));
    b.number(F::VideoMinRate, 4, 2, group, QStringLiteral("Minrate:"));
    b.number(F::VideoMaxRate, 4, 4, group, QStringLiteral("Maxrate:"));
    b.number(F::VideoBufferSize, 5, 0, group, QStringLiteral("Buffer:"));
    b.number(F::VideoQMin, 5, 2, group, QStringLiteral("qMin:"));
    b.number(F::VideoQMax, 5, 4, group, QStringLiteral("qMax:"));
    return b.frame;
}

void BuildLoudnessRow(ScenarioEditorControls& c, FrameBuilder& b) {
    c.chkLoudness = new QCheckBox(QStringLiteral("Normalize loudness (EBU R 128)"), b.frame);
    c.chkLoudness->setObjectName(QStringLiteral("chkLoudness"));
    c.chkLoudness->setToolTip(
        QStringLiteral("Measure the sound first, then bring it to the target with true peaks "
                       "at most -1 dBTP"));
    // The loudness option spans columns 0 to 3 of row 4, below the channels row, with its target
    // caption and box in columns 4 and 5.
    b.grid->addWidget(c.chkLoudness, 4, 0, 1, 4);
    c.numLoudnessTarget = new QDoubleSpinBox(b.frame);
    c.numLoudnessTarget->setObjectName(QStringLiteral("numLoudnessTarget"));
    // The target is held between kLowestLoudnessTarget and kHighestLoudnessTarget, stepping by 1
    // and showing one decimal.
    c.numLoudnessTarget->setRange(kLowestLoudnessTarget, kHighestLoudnessTarget);
    c.numLoudnessTarget->setDecimals(1);
    c.numLoudnessTarget->setSingleStep(1);
    c.numLoudnessTarget->setSuffix(QStringLiteral(" LUFS"));
    c.numLoudnessTarget->setToolTip(QStringLiteral("-16 video, -14 music, -23 broadcast"));
    QLabel* label = new QLabel(QStringLiteral("Target:"), b.frame);
    label->setBuddy(c.numLoudnessTarget);
    b.grid->addWidget(label, 4, 4);
    b.grid->addWidget(c.numLoudnessTarget, 4, 5);
    c.audioGroup << c.chkLoudness;
}

QGroupBox* BuildAudioFrame(ScenarioEditorControls& c, QWidget* parent) {
    FrameBuilder b = Frame(c, QStringLiteral("Audio"), parent);
    QList<QWidget*>* group = &c.audioGroup;
    // The codec list joins no group, so it stays usable whatever codec is chosen.
    b.list(F::AudioCodec, 0, 0, 3, nullptr, QStringLiteral("Audio Codec:"));
    b.list(F::AudioProfile, 0, 4, 1, &c.aacProfile, QStringLiteral("AAC Profile:"));
    // Appending the whole aacProfile list adds the profile list and its caption to audioGroup as
    // well.
    c.audioGroup << c.aacProfile;
    b.list(F::AudioRate, 1, 0, 3, group, QStringLiteral("Audio Rate:"));
    b.number(F::AudioBitrate, 1, 4, group, QStringLiteral("Bitrate:"));
    b.list(F::AudioSample, 2, 0, 3, group, QStringLiteral("Audio Sample:"));
    b.number(F::TxtAudioSample, 2, 4, group, QStringLiteral("Sample:"));
    b.list(F::AudioChannels, 3, 0, 3, group, QStringLiteral("Audio Channels:"));
    BuildLoudnessRow(c, b);
    return b.frame;
}

QLayout* BuildButtons(ScenarioEditorControls& c, QDialog* window) {
    c.cmdOK = new QPushButton(QStringLiteral("OK"), window);
    c.cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default button, so Enter in controls that do not use it presses OK; Help and Exit
    // have autoDefault off so focus never hands that role to them.
    c.cmdOK->setDefault(true);
    c.cmdExit = new QPushButton(QStringLiteral("Exit"), window);
    c.cmdExit->setObjectName(QStringLiteral("cmdExit"));
    c.cmdExit->setAutoDefault(false);
    c.cmdHelp = new QPushButton(QStringLiteral("Help"), window);
    c.cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    c.cmdHelp->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(c.cmdHelp);
    row->addStretch(1);
    row->addWidget(c.cmdOK);
    row->addWidget(c.cmdExit);
    return row;
}

}  // namespace

QString ControlNameOf(ScenarioField field) {
    const QString element = ElementName(field);
    // An element that already starts with "txt" is used unchanged whatever its kind; otherwise the
    // kind picks the prefix, so the list field "ConvertTo" becomes "cboConvertTo".
    if (element.startsWith(QLatin1String("txt"))) return element;
    switch (FieldInfo(field).kind) {
        case FieldKind::List:
            return QStringLiteral("cbo") + element;
        case FieldKind::Check:
            return QStringLiteral("chk") + element;
        case FieldKind::Number:
            return QStringLiteral("txt") + element;
    }
    return element;
}

ScenarioEditorControls BuildScenarioEditorControls(QDialog* window) {
    ScenarioEditorControls c;
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(BuildScenarioRows(c, window));
    layout->addWidget(BuildVideoFrame(c, window));
    layout->addWidget(BuildAudioFrame(c, window));
    // The stretch takes spare height, keeping the frames at the top and the buttons at the bottom.
    layout->addStretch(1);
    layout->addLayout(BuildButtons(c, window));
    // The struct holds plain pointers; the widgets belong to the window through their Qt parents.
    return c;
}

}  // namespace quorvex
