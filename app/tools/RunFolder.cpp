/*
 * Makes a run's working folder with QTemporaryDir under a parent, creating the parent when missing
 * and first removing earlier run folders whose process id names no live process. The destructor
 * removes the folder and, if Create made the parent, tries to remove the parent too.
 */
#include "app/tools/RunFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

namespace quorvex {

namespace {

const QString kPrefix = QStringLiteral("quorvex-");

bool ProcessExists(qint64 pid) {
    // Zero or negative ids count as gone, so kill is never called with a process-group id.
    if (pid <= 0) return false;
    // Signal 0 only asks whether the process is there; EPERM means it is, owned by another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::unique_ptr<RunFolder> RunFolder::Create(const QString& parent) {
    // Checked before mkpath, so the destructor later removes only a parent this call created.
    const bool existed = QDir(parent).exists();
    if (!existed && !QDir().mkpath(parent)) return nullptr;
    RemoveLeftovers(parent);
    std::unique_ptr<RunFolder> folder(new RunFolder(parent, !existed));
    // QTemporaryDir replaces the XXXXXX with its own characters; an invalid one means the folder
    // could not be made.
    if (!folder->dir_.isValid()) return nullptr;
    return folder;
}

RunFolder::RunFolder(const QString& parent, bool parentMade)
    : parent_(parent),
      parentMade_(parentMade),
      dir_(QDir(parent).filePath(kPrefix + QString::number(QCoreApplication::applicationPid()) +
                                 QStringLiteral("-XXXXXX"))) {}

RunFolder::~RunFolder() {
    dir_.remove();
    // rmdir fails on a folder that holds anything: the user's files there are safe.
    if (parentMade_) QDir().rmdir(parent_);
}

QString RunFolder::path() const { return dir_.path() + QLatin1Char('/'); }

int RunFolder::RemoveLeftovers(const QString& parent) {
    // Matches the names the constructor makes, group 1 being the process id: "quorvex-4121-a1B2c3"
    // is removed unless process 4121 still exists.
    static const QRegularExpression name(QStringLiteral("^quorvex-(\\d+)-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QDir folder(parent);
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch() || ProcessExists(match.captured(1).toLongLong())) continue;
        if (QDir(folder.filePath(entry)).removeRecursively()) ++removed;
    }
    return removed;
}

}  // namespace quorvex
