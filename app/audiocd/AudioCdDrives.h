#pragma once
// The drive panel's facts from the burner: the CD writers, then the entry that burns to a disc
// image in the destination folder through a writer in software; each drive's write speeds and
// what its disc holds.

#include <QList>
#include <QString>

namespace tavrin {
class cAudioBurner;
}

namespace quorvex {

struct DriveChoice {
    QString text;            // "D: vendor product revision" or the image entry
    bool imageFile = false;  // burns to the image file
};

struct SpeedChoice {
    QString text;
    int data = 0;  // kilobytes per second
};

struct DiscFacts {
    QString size;      // bytes, -1 when the disc cannot be read
    QString capacity;  // "80 Min"
    qint64 capacityBytes = 0;
    QString state;  // "OK - Ready to be burn." or why not
    bool ready = false;
};

class AudioCdDrives {
public:
    static QString imageEntryText() { return QStringLiteral("Image file (BIN/CUE)"); }
    // The image's CUE sheet in the destination folder; its BIN goes beside it.
    static QString imagePathIn(const QString& destination) { return destination + QStringLiteral("AudioCD.cue"); }

    AudioCdDrives(tavrin::cAudioBurner& burner, QString imagePath);

    // The image entry's writer, attached before the burner looks for drives so that a machine
    // without a CD writer still has one. False when no letter was free.
    bool attachImageWriter();
    // A new blank disc in the image writer, for the next image.
    void renewImageDisc();

    // The writers, then the image entry (when its writer is there).
    QList<DriveChoice> list();
    // The letter the burner takes for an entry.
    QString letterOf(const DriveChoice& choice) const;
    // The entry's speeds and then "Max.".
    QList<SpeedChoice> speeds(const QString& letter);
    DiscFacts disc(const QString& letter);

    const QString& imagePath() const { return imagePath_; }

private:
    tavrin::cAudioBurner& burner_;
    QString imagePath_;
    QString imageLetter_;
};

}  // namespace quorvex
