#pragma once
// An application folder whose "Scens" holds a few shipped scenarios and "a test", a copy of
// "A General" whose stored video bit rate (1234) differs from its rate preset's (1500).
// In list order: "A General", "A Joining Bridge", "a test",
// "Video AVI - Audio Video Interleave (DIVX)".

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvex::testing {

class ScenarioFolder {
public:
    ScenarioFolder() {
        const QString scens = folder() + "/Scens/";
        EXPECT_TRUE(QDir().mkpath(scens));
        for (const char* name : {"A General", "A Joining Bridge", "Video AVI - Audio Video Interleave (DIVX)"}) {
            EXPECT_TRUE(QFile::copy(Shipped(name), scens + name + ".xml"));
        }
        QFile general(Shipped("A General"));
        EXPECT_TRUE(general.open(QIODevice::ReadOnly));
        QByteArray text = general.readAll();
        text.replace("<VideoBitrate>1500<", "<VideoBitrate>1234<");
        QFile test(scens + "a test.xml");
        EXPECT_TRUE(test.open(QIODevice::WriteOnly));
        EXPECT_EQ(test.write(text), text.size());
    }

    QString folder() const { return dir_.path(); }
    QString pathOf(const QString& name) const { return folder() + "/Scens/" + name + ".xml"; }
    QByteArray bytesOf(const QString& name) const {
        QFile file(pathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static QString Shipped(const char* name) {
        return QStringLiteral(QUORVEX_SHIPPED_SCENARIOS_DIR "/") + name + ".xml";
    }

    QTemporaryDir dir_;
};

}  // namespace quorvex::testing
