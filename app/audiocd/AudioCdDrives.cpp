/*
 * Wraps the burner's drive queries for the drive panel. The software image writer is attached
 * first and its letter remembered. list() hides that writer's raw entry and appends the named
 * image entry. letterOf() turns any entry back into the letter that speeds() and disc() take.
 */
#include "app/audiocd/AudioCdDrives.h"

#include "app/audiocd/AudioCdTexts.h"

#include "burner/control/cAudioBurner.h"

#include <exception>

namespace quorvex {
namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }
std::string Std(const QString& s) { return s.toStdString(); }
}  // namespace

AudioCdDrives::AudioCdDrives(tavrin::cAudioBurner& burner, QString imagePath)
    : burner_(burner), imagePath_(std::move(imagePath)) {}

bool AudioCdDrives::attachImageWriter() {
    // An empty answer means no letter was free; imageLetter_ stays empty and list() then offers no
    // image entry.
    imageLetter_ = Text(burner_.AttachImageWriter(Std(imagePath_)));
    return !imageLetter_.isEmpty();
}

void AudioCdDrives::renewImageDisc() {
    if (imageLetter_.isEmpty()) return;
    // Passing the current letter asks for a fresh blank disc on that same writer, and the burner's
    // answer replaces the letter.
    imageLetter_ = Text(burner_.AttachImageWriter(Std(imagePath_), Std(imageLetter_)));
}

QList<DriveChoice> AudioCdDrives::list() {
    QList<DriveChoice> choices;
    const std::int32_t count = burner_.GetCdsX();
    // The burner numbers drives from 1, so i runs from 1 to count inclusive; a count of 0 gives no
    // real drives.
    for (std::int32_t i = 1; i <= count; ++i) {
        // A drive whose entry cannot be read is skipped, and the rest of the list still builds.
        try {
            const QString entry = Text(burner_.GetCdsXVal(i));
            // The image writer is offered under its own name, below the real ones.
            if (!imageLetter_.isEmpty() && entry.startsWith(imageLetter_ + QLatin1Char(':'))) continue;
            choices.append({entry, false});
        } catch (const std::exception&) {}
    }
    if (!imageLetter_.isEmpty()) choices.append({imageEntryText(), true});
    return choices;
}

QString AudioCdDrives::letterOf(const DriveChoice& choice) const {
    // A real entry's letter is its first character, so "D: vendor ..." gives "D"; the image
    // entry's text has no letter, so the remembered one is used.
    return choice.imageFile ? imageLetter_ : choice.text.left(1);
}

QList<SpeedChoice> AudioCdDrives::speeds(const QString& letter) {
    QList<SpeedChoice> speeds;
    const std::int32_t count = burner_.GetSpeedsX(Std(letter));
    for (std::int32_t i = 1; i <= count; ++i) {
        try {
            const int speed = Text(burner_.GetSpeedsXVal(i)).toInt();
            speeds.append({SpeedEntryText(speed), speed});
        } catch (const std::exception&) {}
    }
    // "Max." is always last, whatever speeds the drive reported.
    speeds.append({QStringLiteral("Max."), kMaxSpeedData});
    return speeds;
}

DiscFacts AudioCdDrives::disc(const QString& letter) {
    DiscFacts facts;
    const std::string drive = Std(letter);
    facts.size = QString::number(burner_.DiskSize(drive));
    facts.capacityBytes = burner_.DiskCapacity(drive);
    facts.capacity = CapacityText(facts.capacityBytes);
    const QString answer = Text(burner_.IsLegalMedia(drive));
    // An empty answer means the disc can be burned; any other text is the reason, turned into the
    // shown state.
    facts.ready = answer.isEmpty();
    facts.state = DiscStateText(answer);
    return facts;
}

}  // namespace quorvex
