#pragma once
// The CD-TEXT of a disc burned from a list: the album's title is the list's name, each track's
// title and performer are its item's tags (title, author), and the album's performer is the
// author all tracks share (none when they differ).

#include <QString>
#include <QStringList>

namespace quorvex {

struct AudioCdDiscText {
    QString title, performer;
    QStringList trackTitles, trackPerformers;  // in track order
};

struct AudioCdTrackTags {
    QString title, author;
};

// A double quote becomes ' and a control character (a line break) a blank: a disc image keeps
// CD-TEXT in a CUE sheet, which has no room for them.
AudioCdDiscText DiscTextOf(const QString& listName, const QList<AudioCdTrackTags>& tracks);

}  // namespace quorvex
