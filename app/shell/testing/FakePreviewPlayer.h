/*
 * Stands in for the preview and external players in tests. Both write into one FakePlayerLog that
 * the test owns and that must outlive them. FakePreviewPlayer adds a text entry for each call and
 * changes state at once: play has no effect before open, pause works only from Playing, and resume
 * only from Paused. FakeExternalPlayer only records each argument and title it gets.
 */
#pragma once
// A player as a test drives it: it records every call and changes state as a real player would,
// instantly. The external player records its arguments.

#include "platform/player/PreviewPlayer.h"

#include <QStringList>

namespace quorvex {

struct FakePlayerLog {
    QStringList calls;  // "open <path>", "play", "pause", "resume", "stop", "seek <s>", "close"
    // Counts of players built and destroyed, so a test can check that each player created was also
    // torn down.
    int created = 0;
    int destroyed = 0;
    QStringList externalArguments;
    QStringList externalTitles;
};

class FakePreviewPlayer : public IPreviewPlayer {
public:
    // A duration of 120 seconds is used unless given, and it is reported only while a file is
    // open.
    explicit FakePreviewPlayer(FakePlayerLog& log, double duration = 120) : log_(log), duration_(duration) {
        ++log_.created;
    }
    ~FakePreviewPlayer() override { ++log_.destroyed; }

    void open(const QString& path) override {
        log_.calls << "open " + path;
        open_ = true;
        // Opening resets the position to 0 but leaves the state alone, so reopening while Playing
        // stays Playing.
        position_ = 0;
    }
    void play() override {
        log_.calls << "play";
        if (open_) state_ = State::Playing;
    }
    void pause() override {
        log_.calls << "pause";
        if (state_ == State::Playing) state_ = State::Paused;
    }
    void resume() override {
        log_.calls << "resume";
        if (state_ == State::Paused) state_ = State::Playing;
    }
    void stop() override {
        log_.calls << "stop";
        state_ = State::Idle;
    }
    void seek(double seconds) override {
        log_.calls << "seek " + QString::number(seconds);
        position_ = seconds;
    }
    void close() override {
        log_.calls << "close";
        open_ = false;
        state_ = State::Idle;
    }
    State state() const override { return state_; }
    double position() const override { return position_; }
    // Gives 0 before any open and after close.
    double duration() const override { return open_ ? duration_ : 0; }

    // Moves the position without logging, so a test can act out playback progress without adding a
    // "seek" entry.
    void setPosition(double seconds) { position_ = seconds; }

private:
    FakePlayerLog& log_;
    double duration_;
    bool open_ = false;
    State state_ = State::Idle;
    double position_ = 0;
};

class FakeExternalPlayer : public IExternalPlayer {
public:
    explicit FakeExternalPlayer(FakePlayerLog& log) : log_(log) {}
    void playExternal(const QString& argument, const QString& title) override {
        log_.externalArguments << argument;
        log_.externalTitles << title;
    }

private:
    FakePlayerLog& log_;
};

}  // namespace quorvex
