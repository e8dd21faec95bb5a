#pragma once
// What the preview needs of a player, whichever one plays: Qt Multimedia's player in the
// preview area (player mode 1) or libmpv drawing into it (mode 0). Tests use a fake.

#include <QString>

namespace quorvex {

class IPreviewPlayer {
public:
    enum class State { Idle, Playing, Paused };

    virtual ~IPreviewPlayer() = default;

    // Loads a file for playing in the preview area; a file that cannot be opened simply never
    // plays. Releases a file opened before.
    virtual void open(const QString& path) = 0;
    virtual void play() = 0;
    // Starts the open file at `seconds` (an item's range start); 0 is the beginning.
    virtual void playFrom(double seconds) {
        play();
        if (seconds > 0) seek(seconds);
    }
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void seek(double seconds) = 0;
    // Releases the open file; harmless when none is open.
    virtual void close() = 0;

    virtual State state() const = 0;
    virtual double position() const = 0;  // seconds
    virtual double duration() const = 0;  // seconds; 0 while unknown

    // Lets the player do its pending work; called often while it plays.
    virtual void service() {}
};

// Opens files in a player window of their own, outside the main window.
class IExternalPlayer {
public:
    virtual ~IExternalPlayer() = default;
    // `argument` is a command-line argument: a path in double quotes stays one argument.
    // `title` names the window (the item's name); empty, the file's name does.
    virtual void playExternal(const QString& argument, const QString& title) = 0;
};

// The path in an external player's argument: surrounding double quotes removed.
QString PathOfPlayerArgument(const QString& argument);

}  // namespace quorvex
