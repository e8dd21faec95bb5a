/*
 * Builds a disc's CD-TEXT from a list name and item tags, cleaning every string to fit a CUE
 * sheet, and gives the album a performer only when all tracks share one.
 */
#include "app/audiocd/AudioCdDiscText.h"

namespace quorvex {

namespace {
QString Fit(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('"')) c = QLatin1Char('\'');
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    }
    return text.trimmed();
}
}  // namespace

AudioCdDiscText DiscTextOf(const QString& listName, const QList<AudioCdTrackTags>& tracks) {
    AudioCdDiscText text;
    text.title = Fit(listName);
    // Starts false for an empty list, so no tracks means no album performer.
    bool shared = !tracks.isEmpty();
    for (const AudioCdTrackTags& t : tracks) {
        text.trackTitles << Fit(t.title);
        text.trackPerformers << Fit(t.author);
        // Compares cleaned text, so authors differing only in edge spaces still count as shared.
        shared = shared && text.trackPerformers.last() == text.trackPerformers.first();
    }
    if (shared) text.performer = text.trackPerformers.first();
    return text;
}

}  // namespace quorvex
