#pragma once
// The program's icons, drawn at run time so they are sharp at every scale and need no theme.

#include <QIcon>

namespace quorvex {

enum class IconId {
    NotMarked,
    Marked,
    VideoItem,
    SoundItem,  // item grid (icon numbers 0..3)
    ListsRoot,
    List,
    ListSelected,  // lists tree
    Add,
    Edit,
    Remove,
    Tools,
    Notes,
    Options,
    Help,  // main toolbar
    Converter,
    Joiner,
    Splitter,
    AudioBurner,
    Effects,
    Camera,
    Recorder,  // tools
    NewList,
    RenameList,
    RemoveList,
    ListProperties,  // lists toolbar
    AddFile,
    MarkAll,
    MoveUp,
    MoveDown,
    MoveFirst,
    MoveLast,
    EditItem,
    PlayItem,  // grid toolbar
    Play,
    Pause,
    Stop,
    ExternalPlayer,  // preview
    Save,            // scenario editor
};

QIcon AppIcon(IconId id);

}  // namespace quorvex
