#pragma once
// A home folder of the test's own, whose desktop folders for videos and music are "Films" and
// "Sound" (named in user-dirs.dirs, made when `makeFolders`); HOME comes back when it goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace quorvex::testing {

class ScratchHome {
public:
    explicit ScratchHome(bool makeFolders) : oldHome_(qgetenv("HOME")) {
        ::setenv("HOME", path().toLocal8Bit().constData(), 1);
        ::setenv("XDG_CONFIG_HOME", (path() + "/.config").toLocal8Bit().constData(), 1);
        QDir(path()).mkpath(".config");
        if (makeFolders) {
            QDir(path()).mkpath("Films");
            QDir(path()).mkpath("Sound");
        }
        QFile dirs(path() + "/.config/user-dirs.dirs");
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_VIDEOS_DIR=\"$HOME/Films\"\nXDG_MUSIC_DIR=\"$HOME/Sound\"\n");
    }
    ~ScratchHome() {
        ::setenv("HOME", oldHome_.constData(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
};

}  // namespace quorvex::testing
