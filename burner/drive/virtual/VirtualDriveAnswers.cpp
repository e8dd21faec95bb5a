// What the virtual drive tells a host: identity, mode pages, features, disc, tracks, TOC, ATIP,
// and the sectors of the disc.

#include <algorithm>

#include "burner/drive/ByteView.h"
#include "burner/drive/SenseCodes.h"
#include "burner/drive/virtual/VirtualDrive.h"

namespace tavrin {

namespace {

using Data = std::vector<std::uint8_t>;

// Check condition with sense key illegal request, ASC invalid field in CDB and qualifier 0; each
// answer below uses it when it refuses a CDB bit or value.
ScsiOutcome InvalidField() { return ScsiOutcome::Check(sense::kIllegalRequest, sense::kAscInvalidFieldInCdb, 0); }

// Writes exactly `width` bytes at `at`: the text is cut to the width and padded with spaces, so
// `d` must already hold at + width bytes.
void PutText(Data& d, std::size_t at, std::size_t width, const std::string& text) {
    for (std::size_t i = 0; i < width; ++i) d[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

// 00 M S F of an LBA, as the MSF form of addresses.
void PutMsf(std::uint8_t* p, std::int32_t lba) {
    // MSF 00:02:00 is LBA 0, so 150 frames are added first. Example: lba 4350 gives a = 4500,
    // which is 01:00:00 (4500 frames to a minute, 75 to a second).
    const std::int32_t a = lba + 150;
    p[0] = 0;
    p[1] = static_cast<std::uint8_t>(a / 4500);
    p[2] = static_cast<std::uint8_t>(a / 75 % 60);
    p[3] = static_cast<std::uint8_t>(a % 75);
}

// ATIP lead-in starts of the virtual blanks (Taiyo Yuden CD-R, CMC Magnetics CD-RW).
constexpr std::uint8_t kLeadInCdR[3] = {97, 24, 0};
// Used the same way as kLeadInCdR, for rewritable discs.
constexpr std::uint8_t kLeadInCdRw[3] = {97, 26, 60};
// Last possible lead-out start, as M S F; the disc information and ATIP answers report it for both
// blank kinds.
constexpr std::uint8_t kLeadOutLimit[3] = {79, 59, 74};

// MMC profile numbers; CurrentProfile returns one of them, or 0 when there is no medium.
constexpr std::uint16_t kProfileCdRom = 0x08, kProfileCdR = 0x09, kProfileCdRw = 0x0A, kProfileDvdRom = 0x10;

struct SpeedDescriptor {
    std::uint16_t speed;
    std::uint8_t rotation;  // 0 constant linear, 1 constant angular velocity
};
// The first entry spins at constant angular velocity at the top speed, and the rest are constant
// linear steps. Page 2A lists them only when options_.speedDescriptors is set.
constexpr SpeedDescriptor kWriteSpeedDescriptors[] = {{7056, 1}, {5645, 0}, {4234, 0}, {2822, 0}};

}  // namespace

// An open tray hides the disc even while disc_ holds one. A finished CD reports the CD-R profile,
// like a blank CD-R.
std::uint16_t VirtualDrive::CurrentProfile() const {
    if (trayOpen_ || !disc_) return 0;
    switch (disc_->kind()) {
        case DiscKind::BlankCdR:
        case DiscKind::FinishedCd:
            return kProfileCdR;
        case DiscKind::BlankCdRw:
            return kProfileCdRw;
        case DiscKind::PressedAudioCd:
            return kProfileCdRom;
        case DiscKind::Dvd:
            return kProfileDvdRom;
    }
    return 0;
}

VirtualDrive::Reply VirtualDrive::Inquiry(const ScsiCommand& c) const {
    // Byte 1 bit 0 is EVPD; a request for a vital product data page is refused.
    if (c.cdb[1] & 0x01) return {InvalidField(), {}};  // no vital product data pages
    Data d(96, 0);
    d[0] = 0x05;  // CD/DVD device
    d[1] = 0x80;  // removable
    // Response data format 2. Byte 4 is the additional length, 96 - 5 = 91. Vendor, product and
    // revision sit at bytes 8, 16 and 32 with widths 8, 16 and 4.
    d[3] = 0x02;
    d[4] = static_cast<std::uint8_t>(d.size() - 5);
    PutText(d, 8, 8, options_.vendor);
    PutText(d, 16, 16, options_.product);
    PutText(d, 32, 4, options_.revision);
    return {ScsiOutcome::Good(), d};
}

std::array<std::uint8_t, 56> VirtualDrive::DefaultWriteParameters() {
    // Track at once, data mode 1, two-second pause: a burner has to set the audio fields itself.
    std::array<std::uint8_t, 56> p{};
    p[0] = 0x05;
    // Page length 0x36 = 54, so page code, length byte and body make 56 bytes. Byte 2 low nibble 1
    // is track at once, byte 3 is track mode 4, byte 4 is data block type 8, and bytes 14–15 hold
    // the pause of 150 sectors.
    p[1] = 0x36;
    p[2] = 0x01;
    p[3] = 0x04;
    p[4] = 0x08;
    p[15] = 150;
    return p;
}

// control is the MODE SENSE page control field: 0 current values, 1 changeable mask, 2 defaults, 3
// saved values, and saved values are answered with the defaults. An unknown page returns an empty
// vector, which ModeSense turns into an error.
VirtualDrive::Data VirtualDrive::ModePage(std::uint8_t page, int control) const {
    const bool changeable = control == 1;
    const bool defaults = control == 2 || control == 3;
    Data p;
    switch (page) {
        case 0x05:
            if (changeable) {
                p.assign(56, 0);
                p[0] = 0x05;
                p[1] = 0x36;
                // The changeable mask: bits set here are the ones a host may change with MODE
                // SELECT.
                p[2] = 0x7F;
                p[3] = 0xFF;
                p[4] = 0x0F;
                p[5] = 0xFF;
                p[7] = 0x3F;
                p[8] = 0xFF;
                std::fill(p.begin() + 10, p.begin() + 56, 0xFF);
            } else if (defaults) {
                const auto page = DefaultWriteParameters();
                p.assign(page.begin(), page.end());
            } else {
                p.assign(page05_.begin(), page05_.end());
            }
            return p;
        case 0x0D:
            p.assign(8, 0);
            p[0] = 0x0D;
            // CD parameters page, 6 bytes long after the header. Bytes 4–5 are seconds per minute
            // (60) and bytes 6–7 frames per second (75).
            p[1] = 0x06;
            if (!changeable) {
                p[3] = 0x08;  // inactivity timer: 16 s
                PutBE16(&p[4], 60);
                PutBE16(&p[6], 75);
            }
            return p;
        case 0x1A:
            p.assign(12, 0);
            p[0] = 0x1A;
            p[1] = 0x0A;
            if (!changeable) {
                // Enables both the idle and the standby timer; the timers count in 100 ms units.
                p[3] = 0x03;
                PutBE32(&p[4], 50);    // idle after 5 s
                PutBE32(&p[8], 3000);  // standby after 5 min
            }
            return p;
        case 0x2A: {
            const std::size_t n = options_.speedDescriptors ? std::size(kWriteSpeedDescriptors) : 0;
            // Four descriptors give 32 + 16 = 48 bytes, and then byte 1 is 46.
            p.assign(32 + 4 * n, 0);
            p[0] = 0x2A;
            p[1] = static_cast<std::uint8_t>(p.size() - 2);
            // The changeable mask of this page is all zero: a host cannot change anything in it.
            if (changeable) return p;
            p[2] = 0x03;  // reads CD-R, CD-RW
            // writes CD-R, CD-RW; test write when the drive has it
            p[3] = static_cast<std::uint8_t>(0x03 | (options_.testWrite ? 0x04 : 0));
            // underrun protection, multi-session, mode 2 forms, audio play
            p[4] = static_cast<std::uint8_t>(options_.underrunProtection ? 0xF1 : 0x71);
            p[5] = 0x33;  // ISRC, C2 pointers, accurate CD-DA stream, CD-DA commands
            // The lock bit follows locked_, so the answer changes after PREVENT/ALLOW.
            p[6] = static_cast<std::uint8_t>(0x29 | (locked_ ? 0x02 : 0));  // tray, eject, lock
            PutBE16(&p[8], options_.maxReadSpeed);
            // Bytes 10–11 give the number of volume levels and bytes 12–13 the buffer size in KB.
            // The current write speed appears both in bytes 20–21 and in bytes 28–29, next to the
            // rotation control in byte 27.
            PutBE16(&p[10], 256);
            PutBE16(&p[12], 2048);
            PutBE16(&p[14], readSpeed_);
            PutBE16(&p[18], options_.maxWriteSpeed);
            PutBE16(&p[20], writeSpeed_);
            p[27] = rotation_;
            PutBE16(&p[28], writeSpeed_);
            PutBE16(&p[30], static_cast<std::uint32_t>(n));
            for (std::size_t i = 0; i < n; ++i) {
                p[32 + 4 * i + 1] = kWriteSpeedDescriptors[i].rotation;
                PutBE16(&p[32 + 4 * i + 2], kWriteSpeedDescriptors[i].speed);
            }
            return p;
        }
        default:
            return p;
    }
}

VirtualDrive::Reply VirtualDrive::ModeSense(const ScsiCommand& c) const {
    // The low 6 bits select the page and the top 2 bits give the page control.
    const std::uint8_t code = c.cdb[2] & 0x3F;
    const int control = c.cdb[2] >> 6;
    Data pages;
    if (code == 0x3F) {
        // Page 0x3F returns every page the drive has, joined in this order.
        for (std::uint8_t p : {0x05, 0x0D, 0x1A, 0x2A}) {
            const Data one = ModePage(p, control);
            pages.insert(pages.end(), one.begin(), one.end());
        }
    } else {
        pages = ModePage(code, control);
        // A single unknown page is refused, while 0x3F only ever asks for known pages.
        if (pages.empty()) return {InvalidField(), {}};
    }
    // Eight-byte MODE SENSE(10) header with no block descriptors. The length excludes its own 2
    // bytes: page 2A alone gives 8 + 48 = 56 bytes, with 54 in the length.
    Data d(8, 0);
    d.insert(d.end(), pages.begin(), pages.end());
    PutBE16(&d[0], static_cast<std::uint32_t>(d.size() - 2));
    return {ScsiOutcome::Good(), d};
}

std::int32_t VirtualDrive::LeadInStart() const {
    const std::uint8_t* msf = disc_ && disc_->Rewritable() ? kLeadInCdRw : kLeadInCdR;
    // Minutes from 90 on are the lead-in's, before sector 0.
    return std::int32_t{msf[0]} * 4500 + msf[1] * 75 + msf[2] - 450150;
}

VirtualDrive::Reply VirtualDrive::GetConfiguration(const ScsiCommand& c) const {
    // Request type 0 lists every feature from `start`, 1 only the current ones from `start`, and 2
    // only the feature numbered `start`.
    const int requestType = c.cdb[1] & 0x03;
    const std::uint16_t start = ByteView(c.cdb, 10).be16(2);
    const std::uint16_t profile = CurrentProfile();
    struct Feature {
        std::uint16_t code;
        bool current;
        Data data;
    };
    std::vector<Feature> features;
    Data profiles;
    // Profile list feature: each profile takes 4 bytes, and the current flag is set only on the
    // one matching the medium.
    for (std::uint16_t p : {kProfileCdRw, kProfileCdR, kProfileCdRom}) {
        profiles.insert(profiles.end(), {static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                                         static_cast<std::uint8_t>(p == profile ? 1 : 0), 0});
    }
    features.push_back({0x0000, true, profiles});
    features.push_back({0x0001, true, {0, 0, 0, 1, 0, 0, 0, 0}});  // core: SCSI
    // Removable medium feature; the lock bit (0x04) follows locked_.
    features.push_back({0x0003, true, {static_cast<std::uint8_t>(0x29 | (locked_ ? 0x04 : 0)), 0, 0, 0}});
    const bool cd = profile == kProfileCdR || profile == kProfileCdRw || profile == kProfileCdRom;
    features.push_back({0x001E, cd, {0x03, 0, 0, 0}});  // CD read: CD-Text, C2
    const bool writable = profile == kProfileCdR || profile == kProfileCdRw;
    // Track at once feature: 0x40 is buffer underrun protection, 0x04 test write and 0x02 CD-RW
    // writing.
    features.push_back(
        {0x002D,
         writable,
         {static_cast<std::uint8_t>((options_.underrunProtection ? 0x40 : 0) | (options_.testWrite ? 0x04 : 0) | 0x02),
          0, 0, 0x01}});
    // The session at once feature ends with the longest cue sheet the drive takes, 8 × 200 = 1600
    // bytes, in three bytes.
    if (options_.sessionAtOnce)
        features.push_back(
            {0x002E,
             writable,
             {static_cast<std::uint8_t>(0x40 | 0x20 | (options_.testWrite ? 0x04 : 0)),
              static_cast<std::uint8_t>(kMaxCueSheetBytes >> 16), static_cast<std::uint8_t>(kMaxCueSheetBytes >> 8),
              static_cast<std::uint8_t>(kMaxCueSheetBytes)}});  // BUF, SAO; longest cue sheet

    Data d(8, 0);
    PutBE16(&d[6], profile);
    for (const Feature& f : features) {
        // Example: request type 1, start 0x001E, a blank CD-R inserted. The reply holds 001E, 002D
        // and 002E if session at once is enabled. With no disc the profile is 0, so none of those
        // three are current.
        const bool wanted = requestType == 2 ? f.code == start : (f.code >= start && (requestType == 0 || f.current));
        if (!wanted) continue;
        d.push_back(static_cast<std::uint8_t>(f.code >> 8));
        d.push_back(static_cast<std::uint8_t>(f.code));
        // Byte 2 sets the persistent bit (0x02), plus the current bit when the feature applies to
        // the present medium.
        d.push_back(static_cast<std::uint8_t>(0x02 | (f.current ? 1 : 0)));
        d.push_back(static_cast<std::uint8_t>(f.data.size()));
        d.insert(d.end(), f.data.begin(), f.data.end());
    }
    // The data length excludes its own 4 bytes; bytes 6–7 carry the current profile.
    PutBE32(&d[0], static_cast<std::uint32_t>(d.size() - 4));
    return {ScsiOutcome::Good(), d};
}

VirtualDrive::Reply VirtualDrive::EventStatus(const ScsiCommand& c) const {
    // Only the polled form is answered. In byte 4 of the request, bit 0x10 asks for the media
    // class.
    if (!(c.cdb[1] & 0x01)) return {InvalidField(), {}};                       // only polled operation
    // Header alone: no event available (0x80), and media (0x10) as the only supported class.
    if (!(c.cdb[4] & 0x10)) return {ScsiOutcome::Good(), {0, 2, 0x80, 0x10}};  // no event of the asked classes
    Data d = {0, 6, 0x04, 0x10, 0, 0, 0, 0};
    // Media status: bit 0 means the tray is open, bit 1 means a disc is present with the tray
    // closed. The event code in byte 4 stays 0 (no change).
    d[5] = static_cast<std::uint8_t>((trayOpen_ ? 0x01 : 0) | (disc_ && !trayOpen_ ? 0x02 : 0));
    return {ScsiOutcome::Good(), d};
}

VirtualDrive::Reply VirtualDrive::ReadDiscInformation() const {
    Data d(34, 0);
    PutBE16(&d[0], 32);
    // Needs a disc: disc_ is dereferenced without a check.
    const VirtualDisc& disc = *disc_;
    const int status = disc.Status();
    // Byte 2 holds the erasable bit, the last session state in bits 3–2 and the disc status in
    // bits 1–0. An incomplete CD-R gives 0x05; a complete CD-RW gives 0x10 | 0x0C | 0x02 = 0x1E.
    const int sessionBits = status == 2 ? 3 : status;  // empty 00, incomplete 01, complete 11
    d[2] = static_cast<std::uint8_t>((disc.Rewritable() ? 0x10 : 0) | (sessionBits << 2) | status);
    d[3] = 1;
    d[4] = 1;
    d[5] = 1;
    // A complete disc reports its track count. Otherwise the open track number is reported, never
    // below 1.
    const int lastTrack = status == 2 ? static_cast<int>(disc.Tracks().size()) : disc.OpenTrackNumber();
    d[6] = static_cast<std::uint8_t>(std::max(lastTrack, 1));
    d[7] = 0x20;  // unrestricted use
    // Bytes 16–19 give the lead-in start of the next session and bytes 20–23 the last possible
    // lead-out start, as MSF. A disc that cannot be appended to gets all 0xFF there.
    if (disc.CanAppend()) {
        const std::uint8_t* leadIn = disc.Rewritable() ? kLeadInCdRw : kLeadInCdR;
        d[17] = leadIn[0];
        d[18] = leadIn[1];
        d[19] = leadIn[2];
        d[21] = kLeadOutLimit[0];
        d[22] = kLeadOutLimit[1];
        d[23] = kLeadOutLimit[2];
    } else {
        std::fill(d.begin() + 16, d.begin() + 24, 0xFF);
    }
    return {ScsiOutcome::Good(), d};
}

VirtualDrive::Reply VirtualDrive::ReadTrackInformation(const ScsiCommand& c) const {
    // Needs a disc, like ReadDiscInformation.
    const VirtualDisc& disc = *disc_;
    if (!disc.IsCd()) return {InvalidField(), {}};
    const int addressType = c.cdb[1] & 0x03;
    const std::uint32_t value = ByteView(c.cdb, 10).be32(2);
    const auto& tracks = disc.Tracks();
    int number = -1;
    if (addressType == 1) {
        // Address type 1 is a track number, and 0xFF means the open track. Type 0 is an LBA,
        // matched from a track's pregap start to its end. Other types leave number at -1 and end
        // in an invalid field error.
        number = value == 0xFF ? disc.OpenTrackNumber() : static_cast<int>(value);
    } else if (addressType == 0) {
        for (const DiscTrack& t : tracks)
            if (static_cast<std::int32_t>(value) >= t.pregapStart &&
                static_cast<std::int32_t>(value) < t.start + t.length)
                number = t.number;
        // An LBA past every recorded track belongs to the open track when the disc can still be
        // written.
        if (number < 0 && disc.CanAppend() && static_cast<std::int32_t>(value) >= disc.OpenTrackStart())
            number = disc.OpenTrackNumber();
    }
    Data d(36, 0);
    PutBE16(&d[0], 34);
    d[3] = 1;
    if (number >= 1 && number <= static_cast<int>(tracks.size())) {
        const DiscTrack& t = tracks[static_cast<std::size_t>(number - 1)];
        d[2] = static_cast<std::uint8_t>(number);
        // Track mode 4 and data mode 1 for data tracks, 0 for audio. Bytes 8, 24 and 28 hold the
        // start, the size and the last recorded sector.
        d[5] = t.audio ? 0x00 : 0x04;
        d[6] = t.audio ? 0x00 : 0x01;
        PutBE32(&d[8], static_cast<std::uint32_t>(t.start));
        PutBE32(&d[24], static_cast<std::uint32_t>(t.length));
        PutBE32(&d[28], static_cast<std::uint32_t>(t.start + t.length - 1));
        d[7] = 0x02;  // last recorded address valid
    } else if (disc.CanAppend() && number == disc.OpenTrackNumber()) {
        d[2] = static_cast<std::uint8_t>(number);
        d[6] = 0x40;  // blank
        d[7] = 0x01;  // next writable address valid
        // Free blocks run from the next writable sector through the lead-out limit inclusive, and
        // are clamped at 0 once writing has passed the limit.
        const std::int32_t free = disc.LeadOutLimit() + 1 - disc.NextWritable();
        PutBE32(&d[8], static_cast<std::uint32_t>(disc.OpenTrackStart()));
        PutBE32(&d[12], static_cast<std::uint32_t>(disc.NextWritable()));
        PutBE32(&d[16], static_cast<std::uint32_t>(std::max(free, 0)));
        PutBE32(&d[24], static_cast<std::uint32_t>(disc.LeadOutLimit() + 1 - disc.OpenTrackStart()));
    } else {
        return {InvalidField(), {}};
    }
    return {ScsiOutcome::Good(), d};
}

VirtualDrive::Reply VirtualDrive::ReadToc(const ScsiCommand& c) const {
    const VirtualDisc& disc = *disc_;
    const int format = c.cdb[2] & 0x0F;
    const bool msf = c.cdb[1] & 0x02;
    // Format 4 is ATIP, which only recordable discs have. Byte 6 marks the disc as rewritable with
    // 0x40, and bytes 8–10 and 12–14 repeat the lead-in start and the lead-out limit.
    if (format == 4) {
        if (!disc.Recordable()) return {InvalidField(), {}};
        Data d(28, 0);
        PutBE16(&d[0], 26);
        d[4] = 0x50;  // indicative target writing power
        d[6] = static_cast<std::uint8_t>(0x80 | (disc.Rewritable() ? 0x40 : 0));
        const std::uint8_t* leadIn = disc.Rewritable() ? kLeadInCdRw : kLeadInCdR;
        std::copy(leadIn, leadIn + 3, &d[8]);
        std::copy(kLeadOutLimit, kLeadOutLimit + 3, &d[12]);
        return {ScsiOutcome::Good(), d};
    }
    // Beyond ATIP only format 0, the plain TOC, is answered, and only for a CD with at least one
    // track.
    if (format != 0 || !disc.IsCd() || disc.Tracks().empty()) return {InvalidField(), {}};
    const auto& tracks = disc.Tracks();
    const int first = tracks.front().number, last = tracks.back().number;
    // Starting track 0 means the first track. 0xAA returns only the lead-out descriptor; a number
    // past the last track is refused.
    const int from = c.cdb[6] == 0 ? first : c.cdb[6];
    if (from != 0xAA && from > last) return {InvalidField(), {}};
    Data d(4, 0);
    d[2] = static_cast<std::uint8_t>(first);
    d[3] = static_cast<std::uint8_t>(last);
    auto descriptor = [&](int number, bool audio, std::int32_t lba) {
        // Control 0x10 marks an audio track and 0x14 a data track, both with ADR 1. The lead-out
        // is always given as audio.
        std::uint8_t e[8] = {0, static_cast<std::uint8_t>(audio ? 0x10 : 0x14), static_cast<std::uint8_t>(number), 0};
        if (msf)
            PutMsf(e + 4, lba);
        else
            PutBE32(e + 4, static_cast<std::uint32_t>(lba));
        d.insert(d.end(), e, e + 8);
    };
    for (const DiscTrack& t : tracks)
        if (from != 0xAA && t.number >= from) descriptor(t.number, t.audio, t.start);
    descriptor(0xAA, true, disc.LeadOut());
    // Two tracks from the start give 4 + 3 × 8 = 28 bytes, with 26 in the length.
    PutBE16(&d[0], static_cast<std::uint32_t>(d.size() - 2));
    return {ScsiOutcome::Good(), d};
}

VirtualDrive::Reply VirtualDrive::ReadCapacity() const {
    Data d(8, 0);
    // Last LBA is the lead-out minus one, clamped at 0 for an empty disc. The block size is always
    // 2048.
    PutBE32(&d[0], static_cast<std::uint32_t>(std::max(disc_->LeadOut() - 1, 0)));
    PutBE32(&d[4], 2048);
    return {ScsiOutcome::Good(), d};
}

VirtualDrive::Reply VirtualDrive::ReadDvdStructure(const ScsiCommand& c) const {
    // On a CD this answers incompatible medium with qualifier 2; only format 0 (byte 7) is
    // answered for a DVD.
    if (disc_->IsCd()) return {ScsiOutcome::Check(sense::kIllegalRequest, sense::kAscIncompatibleMedium, 0x02), {}};
    if (c.cdb[7] != 0) return {InvalidField(), {}};
    // A 4-byte header plus a 2048-byte physical format descriptor; bytes 8–15 are fixed values.
    Data d(2052, 0);
    PutBE16(&d[0], 2050);
    d[4] = 0x01;  // DVD-ROM, part version 1
    d[5] = 0x02;
    d[6] = 0x01;
    d[7] = 0x10;
    PutBE32(&d[8], 0x030000);
    PutBE32(&d[12], 0x26053F);
    return {ScsiOutcome::Good(), d};
}

VirtualDrive::Reply VirtualDrive::ReadCd(const ScsiCommand& c) const {
    const ByteView cdb(c.cdb, static_cast<std::size_t>(c.cdbLength));
    // Expected sector type in bits 4–2 of byte 1: only 0 (any) and 1 (CD-DA) are accepted.
    const int sectorType = (cdb.at(1) >> 2) & 0x07;
    const std::uint8_t fields = cdb.at(9);
    if (!disc_->IsCd() || (sectorType != 0 && sectorType != 1))
        return {ScsiOutcome::Check(sense::kIllegalRequest, sense::kAscIllegalModeForTrack, 0), {}};
    // Audio sectors are 2352 bytes of samples whichever main-channel fields are asked for.
    if (fields == 0 || cdb.at(10) != 0) return {InvalidField(), {}};
    const auto lba = static_cast<std::int32_t>(cdb.be32(2));
    // The count is the 24 bits in bytes 6–8. It must fit the host's buffer: 27 sectors need 63504
    // bytes.
    const std::uint32_t count = cdb.be32(5) & 0xFFFFFF;
    if (std::uint64_t{count} * kCdSectorBytes > c.bufferLength) return {InvalidField(), {}};
    Data d(std::size_t{count} * kCdSectorBytes);
    // A zero count returns no data and reads nothing; a range the disc cannot supply gives LBA out
    // of range.
    if (count > 0 && !disc_->Read(lba, count, d.data()))
        return {ScsiOutcome::Check(sense::kIllegalRequest, sense::kAscLbaOutOfRange, 0), {}};
    return {ScsiOutcome::Good(), d};
}

}  // namespace tavrin
