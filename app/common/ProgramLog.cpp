/*
 * Sends every Qt message of the program through one handler that appends a timestamped line, with
 * its level and category, to a capped file and then passes the message on to the handler that was
 * in place before. All state sits in one LogState reached through State() and guarded by its
 * mutex. InstallProgramLog opens the file and installs the handler once, and WriteMessage formats
 * each line, rotates through MakeRoomFor and writes. RemoveProgramLog restores the earlier
 * handler, and rotation keeps one previous file beside the current one.
 */
#include "app/common/ProgramLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <mutex>

namespace quorvex {

Q_LOGGING_CATEGORY(logStartup, "quorvex.startup")
Q_LOGGING_CATEGORY(logLists, "quorvex.lists")
Q_LOGGING_CATEGORY(logScenarios, "quorvex.scenarios")
Q_LOGGING_CATEGORY(logRuns, "quorvex.runs")
Q_LOGGING_CATEGORY(logSystem, "quorvex.system")

namespace {

// Messages come from worker threads too (list saves, runs), so the file is shared under a lock.
struct LogState {
    // Guards file and limit. It is held while a line is rotated and written, so lines from
    // different threads never interleave.
    std::mutex mutex;
    QFile file;
    qint64 limit = kLogFileLimit;
    // The handler returned when ours was installed; each message is forwarded to it after being
    // written.
    QtMessageHandler previous = nullptr;
    // Keeps a second InstallProgramLog from installing WriteMessage over itself, which would make
    // previous point at WriteMessage and forward each message to itself without end.
    bool installed = false;
};

LogState& State() {
    static LogState* state = new LogState;  // outlives every static that may still log at exit
    return *state;
}

const char* LevelName(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return "debug";
        case QtInfoMsg:
            return "info";
        case QtWarningMsg:
            return "warning";
        case QtCriticalMsg:
            return "critical";
        case QtFatalMsg:
            return "fatal";
    }
    return "?";
}

// Called with the lock held: a full file becomes the previous one, and a new one starts.
void MakeRoomFor(LogState& state, qint64 bytes) {
    // An empty file takes the line whatever its size, so a line longer than the limit is written
    // rather than rotated again and again. With the 1 MiB default, a 1 048 000-byte file and a
    // 600-byte line give 1 048 600 > 1 048 576, so the file is rotated first.
    if (state.file.size() + bytes <= state.limit || state.file.size() == 0) return;
    const QString path = state.file.fileName();
    state.file.close();
    const QString previous = PreviousLogFilePath(path);
    // QFile::rename does not replace an existing file, so the older previous file is removed
    // first.
    QFile::remove(previous);
    QFile::rename(path, previous);
    state.file.setFileName(path);
    if (!state.file.open(QIODevice::WriteOnly | QIODevice::Append))
        std::fprintf(stderr, "quorvex: the log %s cannot be written: %s\n", qPrintable(path),
                     qPrintable(state.file.errorString()));
}

void WriteMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LogState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.file.isOpen()) {
            const QByteArray line = (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                                     QLatin1String(LevelName(type)) + QLatin1Char(' ') +
                                     QLatin1String(context.category ? context.category : "default") +
                                     QStringLiteral(": ") + message + QLatin1Char('\n'))
                                        .toUtf8();
            MakeRoomFor(state, line.size());
            // Checked again because MakeRoomFor may have closed the file and then failed to reopen
            // it.
            if (state.file.isOpen()) {
                state.file.write(line);
                // Flushed after each line, so what was logged reaches the operating system before
                // a crash.
                state.file.flush();
            }
        }
    }
    // Forwarded after the lock is released, so the earlier handler never runs while the log's
    // mutex is held.
    if (state.previous) state.previous(type, context, message);
}

}  // namespace

QString LogFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quorvex");
}

QString LogFilePath() { return LogFolder() + QStringLiteral("/quorvex.log"); }

QString PreviousLogFilePath(const QString& logPath) { return logPath + QStringLiteral(".1"); }

void InstallProgramLog(const QString& path, qint64 limitBytes) {
    LogState& state = State();
    QString problem;
    {
        std::lock_guard lock(state.mutex);
        state.file.close();
        state.limit = limitBytes;
        state.file.setFileName(path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A FIFO or a device named as the log would hold every message up or swallow it.
        const QFileInfo info(path);
        if (info.exists() && !info.isFile())
            problem = QStringLiteral("not a regular file");
        else if (!state.file.open(QIODevice::WriteOnly | QIODevice::Append))
            problem = state.file.errorString();
        if (!state.installed) {
            state.previous = qInstallMessageHandler(WriteMessage);
            state.installed = true;
        }
    }
    // Warned only after the lock is released, because the warning itself goes through
    // WriteMessage, which takes the same non-recursive mutex.
    if (!problem.isEmpty()) qCWarning(logStartup).noquote() << "The log" << path << "cannot be written:" << problem;
}

void RemoveProgramLog() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.installed) return;
    qInstallMessageHandler(state.previous);
    state.previous = nullptr;
    state.installed = false;
    state.file.close();
}

}  // namespace quorvex
