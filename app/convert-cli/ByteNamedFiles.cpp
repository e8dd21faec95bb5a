/*
 * Maps a raw command-line path to a QString path that Qt can open. The link folder is created
 * lazily for the first name that needs one, and the QTemporaryDir deletes the links when this
 * object is destroyed.
 */
#include "app/convert-cli/ByteNamedFiles.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvex {

QString ByteNamedFiles::pathFor(const QByteArray& raw) {
    const QString decoded = QFile::decodeName(raw);
    struct stat info {};
    // A name that survives decodeName and encodeName unchanged, or one that stat cannot find, is
    // returned decoded with no link.
    if (QFile::encodeName(decoded) == raw || ::stat(raw.constData(), &info) != 0) return decoded;

    if (!links_) {
        links_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvex-convert-names-XXXXXX"));
        if (!links_->isValid()) {
            links_.reset();
            return decoded;
        }
    }
    QByteArray target = raw;
    // A relative symlink target would be resolved against the link's own folder, so it is made
    // absolute from the current directory.
    if (!target.startsWith('/')) {
        char* here = ::getcwd(nullptr, 0);
        if (!here) return decoded;
        target = QByteArray(here) + '/' + target;
        ::free(here);
    }
    // A folder of its own for each, so two names that show alike are still two links.
    const QString folder = links_->path() + '/' + QString::number(++count_);
    QString name = decoded.mid(decoded.lastIndexOf('/') + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("file");
    const QString link = folder + '/' + name;
    if (!QDir().mkpath(folder) || ::symlink(target.constData(), QFile::encodeName(link).constData()) != 0)
        return decoded;
    return link;
}

}  // namespace quorvex
