/*
 * Builds audio CD test fixtures and fakes device nodes over them. WriteAudioImage fills disc.bin
 * with SectorBytes patterns, so any delivered byte range can be compared against SectorRange, then
 * writes a cue sheet that RecordingCdDrive loads into a VirtualDrive. RecordingCdDrive logs each
 * READ CD before forwarding it. DeviceNodes::Ioctl turns SG_IO headers into ScsiCommand calls on
 * the mapped drive and hands kernel CD-ROM requests to ServeCdrom, which answers them with SCSI
 * commands of its own sent through Send.
 */
#include "burner/audio/tests/CdTestDiscs.h"

#include <gtest/gtest.h>
#include <linux/cdrom.h>
#include <scsi/sg.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "burner/audio/CdaTrackFile.h"
#include "burner/drive/virtual/CueSheet.h"

namespace tavrin::audio::testing {
namespace {

// Bytes in one raw audio sector: 588 stereo frames of four bytes each.
constexpr uint32_t kSector = 2352;
// Only this many leading sectors get the pattern; WriteAudioImage leaves the rest as zeros.
constexpr int32_t kLargestPatternedImage = 4000;

// The cdb vector is taken by value and lives until Execute returns, so the raw pointer stored in
// the command stays valid.
ScsiOutcome Send(ScsiTarget& drive, std::vector<uint8_t> cdb, uint8_t* buffer, uint32_t length) {
    ScsiCommand command;
    command.cdb = cdb.data();
    command.cdbLength = static_cast<int>(cdb.size());
    command.buffer = buffer;
    command.bufferLength = length;
    command.timeoutSeconds = 5;
    return drive.Execute(command);
}

// A command that did not complete counts as a failure whatever its status.
bool Good(const ScsiOutcome& outcome) { return outcome.completed && outcome.status == 0; }

// READ TOC with minute/second/frame addresses from `track`: the first descriptor.
bool TocEntry(ScsiTarget& drive, uint8_t track, uint8_t* descriptor, uint8_t* header) {
    // Bytes 7 and 8 of the command ask for 0x0324 = 804 bytes, the size of this buffer; only the
    // 4-byte header and the first 8-byte descriptor are kept.
    uint8_t answer[804] = {};
    if (!Good(Send(drive, {0x43, 0x02, 0, 0, 0, 0, track, 0x03, 0x24, 0}, answer, sizeof answer))) return false;
    std::memcpy(header, answer, 4);
    std::memcpy(descriptor, answer + 4, 8);
    return true;
}

// Returns -1 for any failed or unsupported request; the argument must point at the structure the
// request names.
int ServeCdrom(ScsiTarget& drive, unsigned long request, void* argument) {
    uint8_t header[4], descriptor[8];
    switch (request) {
        case CDROMREADTOCHDR: {
            if (!TocEntry(drive, 0, descriptor, header)) return -1;
            auto* h = static_cast<cdrom_tochdr*>(argument);
            h->cdth_trk0 = header[2];
            h->cdth_trk1 = header[3];
            return 0;
        }
        case CDROMREADTOCENTRY: {
            auto* e = static_cast<cdrom_tocentry*>(argument);
            if (e->cdte_format != CDROM_MSF || !TocEntry(drive, e->cdte_track, descriptor, header)) return -1;
            // Byte 1 holds the ADR in its upper nibble and the control bits in its lower one;
            // bytes 5 to 7 are minute, second and frame because TocEntry asks for MSF addresses.
            e->cdte_adr = descriptor[1] >> 4;
            e->cdte_ctrl = descriptor[1] & 0x0F;
            e->cdte_addr.msf = {descriptor[5], descriptor[6], descriptor[7]};
            return 0;
        }
        case CDROMREADAUDIO: {
            auto* r = static_cast<cdrom_read_audio*>(argument);
            // Limiting the count to CD_FRAMES lets it fit the single length byte the READ CD
            // command below uses.
            if (r->addr_format != CDROM_LBA || r->nframes < 1 || r->nframes > CD_FRAMES) return -1;
            const auto lba = static_cast<uint32_t>(r->addr.lba);
            const auto n = static_cast<uint32_t>(r->nframes);
            // LBA 451 with 4 frames becomes 00 00 01 C3 in bytes 2 to 5 and 4 in byte 8, reading 4
            // × 2352 = 9408 bytes into the caller's buffer.
            const ScsiOutcome o = Send(
                drive,
                {0xBE, 0, static_cast<uint8_t>(lba >> 24), static_cast<uint8_t>(lba >> 16),
                 static_cast<uint8_t>(lba >> 8), static_cast<uint8_t>(lba), 0, 0, static_cast<uint8_t>(n), 0xF8, 0, 0},
                r->buf, n * kSector);
            return Good(o) ? 0 : -1;
        }
        case CDROM_DRIVE_STATUS:
            // An all-zero six-byte command (TEST UNIT READY) decides the status: success reads as
            // a disc present, any failure as no disc.
            return Good(Send(drive, {0, 0, 0, 0, 0, 0}, nullptr, 0)) ? CDS_DISC_OK : CDS_NO_DISC;
        case CDROMEJECT:
            // START STOP UNIT with 2 in byte 4 ejects, and with 3 loads the tray.
            return Good(Send(drive, {0x1B, 0, 0, 0, 2, 0}, nullptr, 0)) ? 0 : -1;
        case CDROMCLOSETRAY:
            return Good(Send(drive, {0x1B, 0, 0, 0, 3, 0}, nullptr, 0)) ? 0 : -1;
        default:
            return -1;
    }
}

}  // namespace

// before_ is captured in the initializer list, before the folder changes, so the destructor can
// restore it.
InFolder::InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

InFolder::~InFolder() { std::filesystem::current_path(before_); }

void WriteTrackFile(const std::filesystem::path& path, uint8_t track, int32_t start, int32_t length) {
    const auto bytes = MakeCdaTrackFile(track, start, length);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Each frame stores the low 16 bits of lba, then of disc + frame, little-endian, so both wrap at
// 65536. Disc 0x1000 at LBA 451 gives frame 0 the bytes C3 01 00 10.
Bytes SectorBytes(uint16_t disc, int32_t lba) {
    Bytes sector(kSector);
    for (uint32_t frame = 0; frame < kSector / 4; ++frame) {
        const auto left = static_cast<uint16_t>(lba);
        const auto right = static_cast<uint16_t>(disc + frame);
        sector[frame * 4] = static_cast<uint8_t>(left);
        sector[frame * 4 + 1] = static_cast<uint8_t>(left >> 8);
        sector[frame * 4 + 2] = static_cast<uint8_t>(right);
        sector[frame * 4 + 3] = static_cast<uint8_t>(right >> 8);
    }
    return sector;
}

Bytes SectorRange(uint16_t disc, int32_t first, int32_t count) {
    Bytes bytes;
    for (int32_t lba = first; lba < first + count; ++lba) {
        const Bytes sector = SectorBytes(disc, lba);
        bytes.insert(bytes.end(), sector.begin(), sector.end());
    }
    return bytes;
}

std::string WriteAudioImage(const std::filesystem::path& folder, uint16_t disc, const std::vector<ImageTrack>& tracks,
                            int32_t sectors) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path bin = folder / "disc.bin";
    {
        std::ofstream out(bin, std::ios::binary | std::ios::trunc);
        for (int32_t lba = 0; lba < std::min(sectors, kLargestPatternedImage); ++lba) {
            const Bytes sector = SectorBytes(disc, lba);
            out.write(reinterpret_cast<const char*>(sector.data()), kSector);
        }
    }
    // Extends the file with zeros past the patterned part: 52500 sectors give 4000 patterned ones
    // in a file of 123480000 bytes.
    std::filesystem::resize_file(bin, static_cast<uintmax_t>(sectors) * kSector);
    std::vector<CueTrack> cue;
    for (size_t i = 0; i < tracks.size(); ++i)
        cue.push_back(CueTrack{static_cast<int>(i + 1), true, tracks[i].pauseStart, tracks[i].start});
    const std::filesystem::path cuePath = folder / "disc.cue";
    std::ofstream(cuePath) << FormatCueSheet("disc.bin", cue);
    return cuePath.string();
}

RecordingCdDrive::RecordingCdDrive(const std::string& cuePath, VirtualDriveOptions options)
    : drive_(std::move(options)) {
    std::string error;
    // A failed insert throws with the drive's error text, so no fixture holds an empty drive.
    if (!drive_.InsertAudioImage(cuePath, error)) throw std::runtime_error(error);
}

ScsiOutcome RecordingCdDrive::Execute(const ScsiCommand& command) {
    // Only READ CD commands of at least 12 bytes are logged; every command is still forwarded.
    if (command.cdb && command.cdbLength >= 12 && command.cdb[0] == 0xBE) {
        const uint8_t* c = command.cdb;
        // The start is big-endian in bytes 2 to 5 and the count a 24-bit value in bytes 6 to 8,
        // the layout ServeCdrom builds.
        reads.emplace_back(static_cast<int32_t>(c[2] << 24 | c[3] << 16 | c[4] << 8 | c[5]),
                           c[6] << 16 | c[7] << 8 | c[8]);
    }
    return drive_.Execute(command);
}

int DeviceNodes::Ioctl(const std::string& path, unsigned long request, void* argument) {
    const auto it = drives.find(path);
    if (it == drives.end()) return -1;
    ScsiTarget& drive = *it->second;
    if (request == SG_GET_SCSI_ID) {
        auto* id = static_cast<sg_scsi_id*>(argument);
        *id = {};
        id->host_no = 1;
        // The id is the node's position in the map, which orders paths as strings; type 5 is the
        // SCSI peripheral type for CD/DVD devices.
        id->scsi_id = static_cast<int>(std::distance(drives.begin(), it));
        id->scsi_type = 0x05;
        return 0;
    }
    if (request != SG_IO) return ServeCdrom(drive, request, argument);
    // With sgIo off, SG_IO fails only on paths beginning /dev/sr; other nodes still accept it.
    if (!sgIo && path.rfind("/dev/sr", 0) == 0) return -1;
    auto* h = static_cast<sg_io_hdr_t*>(argument);
    sgIoTimeouts.push_back(h->timeout);
    ScsiCommand command;
    command.cdb = h->cmdp;
    command.cdbLength = h->cmd_len;
    command.dataIn = h->dxfer_direction != SG_DXFER_TO_DEV;
    command.buffer = static_cast<uint8_t*>(h->dxferp);
    command.bufferLength = h->dxfer_len;
    // Milliseconds become whole seconds by truncation: 4500 ms gives 4 s, and anything under 1000
    // ms gives 0.
    command.timeoutSeconds = h->timeout / 1000;
    const ScsiOutcome outcome = drive.Execute(command);
    h->status = outcome.status;
    h->host_status = outcome.completed ? 0 : 0x03;  // DID_TIME_OUT
    // Status 2 (check condition) sets driver sense and copies up to 18 sense bytes, fewer if
    // mx_sb_len is smaller.
    h->driver_status = outcome.status == 2 ? 0x08 : 0;
    h->resid = static_cast<int>(h->dxfer_len - outcome.transferred);
    h->sb_len_wr = outcome.status == 2 ? std::min<uint8_t>(h->mx_sb_len, 18) : 0;
    std::memcpy(h->sbp, outcome.sense.data(), h->sb_len_wr);
    // The ioctl succeeds whenever the node exists; a failed command shows only in the header
    // fields.
    return 0;
}

std::pair<Bytes, int32_t> ReadToEnd(cSoundSTRM& source, uint32_t piece) {
    Bytes all;
    Bytes buffer(piece);
    // At most 100000 reads; if the source never returns non-zero, the bytes so far come back with
    // code 0.
    for (int guard = 0; guard < 100000; ++guard) {
        uint32_t got = 0;
        const int32_t code = source.Read(buffer.data(), piece, got);
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
        if (code != 0) return {all, code};
    }
    return {all, 0};
}

}  // namespace tavrin::audio::testing
