/*
 * Carries out ISystemActions with Qt and D-Bus: QDesktopServices opens, SplitCommandLine feeds
 * detached processes, Qt Multimedia plays sounds, logind on the system bus powers off,
 * SendDesktopNotification on the session bus notifies and QStorageInfo finds mounts. The sound
 * objects are the only state kept between calls; playSound replaces them and stopSound stops what
 * remains. PowerOffFailure turns each power-off refusal into a PowerOffResult.
 */
#include "platform/system/QtSystemActions.h"

#include "platform/system/DesktopNotification.h"

#include <QAudioOutput>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QProcess>
#include <QSoundEffect>
#include <QStorageInfo>
#include <QUrl>

namespace quorvex {

QStringList SplitCommandLine(const QString& commandLine) {
    // The words a POSIX shell would see, without running a shell: nothing is expanded and
    // ; | & > stay ordinary characters, so a stored command can only start one program.
    QStringList words;
    QString word;
    bool inWord = false;
    enum { Plain, Single, Double } quote = Plain;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine[i];
        if (quote == Single) {
            if (c == QLatin1Char('\''))
                quote = Plain;
            else
                word += c;
            continue;
        }
        if (quote == Double) {
            if (c == QLatin1Char('"')) {
                quote = Plain;
            } else if (c == QLatin1Char('\\') && i + 1 < commandLine.size() &&
                       QStringLiteral("\"\\$`").contains(commandLine[i + 1])) {
                word += commandLine[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c.isSpace()) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        // Outside quotes a backslash takes the next character literally; one at the very end
        // escapes nothing and is kept.
        if (c == QLatin1Char('\''))
            quote = Single;
        else if (c == QLatin1Char('"'))
            quote = Double;
        else if (c == QLatin1Char('\\') && i + 1 < commandLine.size())
            word += commandLine[++i];
        else
            word += c;
    }
    if (quote != Plain) return {};  // an unclosed quote: better to run nothing than a guess
    if (inWord) words << word;
    return words;
}

QtSystemActions::QtSystemActions() = default;
QtSystemActions::~QtSystemActions() = default;

bool QtSystemActions::shellOpen(const QString& pathOrUrl) {
    if (pathOrUrl.isEmpty()) return false;
    // An absolute path becomes a file URL without parsing, so # or ? stay part of the name;
    // anything else is read by QUrl::fromUserInput.
    const QUrl url =
        QFileInfo(pathOrUrl).isAbsolute() ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

bool QtSystemActions::runCommandLine(const QString& commandLine, const QString& workingFolder) {
    // An empty, blank or unbalanced command line gives no words, so nothing is started.
    QStringList parts = SplitCommandLine(commandLine);
    if (parts.isEmpty()) return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts, workingFolder);
}

void QtSystemActions::playSound(const QString& path) {
    // Stopping first keeps two sounds from overlapping; the objects made below replace and destroy
    // the previous ones.
    stopSound();
    if (!QFileInfo(path).isFile()) return;
    // WAV files go through the low-latency effect player; anything else through the media player.
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(path));
        effect_->play();
        return;
    }
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
}

void QtSystemActions::stopSound() {
    if (effect_) effect_->stop();
    if (player_) player_->stop();
}

PowerOffResult PowerOffFailure(bool accessDenied, const QString& systemMessage) {
    // A 300-character message keeps only its first 255 characters after either prefix.
    const QString message = systemMessage.left(255);
    PowerOffResult result;
    if (accessDenied) {
        result.code = kNoShutdownPrivilegeCode;
        result.text = QStringLiteral("Can't enable shutdown: You do not have the privileges to ") +
                      QStringLiteral("shutdown this system. [") + message + QLatin1Char(']');
    } else {
        result.code = kShutdownFailedCode;
        result.text = QStringLiteral("ShutdownSystem failed: ") + message;
    }
    return result;
}

PowerOffResult QtSystemActions::powerOff() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return PowerOffFailure(false, bus.lastError().message());
    QDBusInterface logind(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                          QStringLiteral("org.freedesktop.login1.Manager"), bus);
    if (!logind.isValid()) return PowerOffFailure(false, logind.lastError().message());

    // "no" means this user may not power the machine off at all; "challenge" would need an
    // interactive authentication, which a finished unattended job cannot give.
    const QDBusReply<QString> can = logind.call(QStringLiteral("CanPowerOff"));
    // An invalid CanPowerOff reply does not stop the attempt; only an answer other than yes, such
    // as no or challenge, is reported as denied.
    if (can.isValid() && can.value() != QLatin1String("yes"))
        return PowerOffFailure(true, QStringLiteral("Power off is not allowed (") + can.value() + ')');

    // The false argument asks logind not to prompt for authentication, so a refusal comes back as
    // an error reply.
    const QDBusReply<void> reply = logind.call(QStringLiteral("PowerOff"), false);
    if (!reply.isValid()) {
        const QDBusError error = reply.error();
        // Access denied, or an error name about interactive authorization, counts as a missing
        // privilege; any other error as a failed request.
        const bool denied =
            error.type() == QDBusError::AccessDenied || error.name().contains(QLatin1String("Interactive"));
        return PowerOffFailure(denied, error.message());
    }
    PowerOffResult ok;
    ok.ok = true;
    return ok;
}

void QtSystemActions::notify(const QString& title, const QString& body) {
    SendDesktopNotification(QDBusConnection::sessionBus(), title, body);
}

QString QtSystemActions::mountPointOf(const QString& device) {
    // Devices match by their name as given or by canonical path, so a symlink such as /dev/cdrom
    // finds the volume mounted from /dev/sr0.
    const QString wanted = QFileInfo(device).canonicalFilePath();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString source = QString::fromLocal8Bit(volume.device());
        // canonicalFilePath is empty for a path that does not exist; the emptiness check keeps
        // such a device from matching every source that likewise resolves to nothing.
        if (source == device || (!wanted.isEmpty() && QFileInfo(source).canonicalFilePath() == wanted))
            return volume.rootPath();
    }
    return {};
}

}  // namespace quorvex
