/*
 * The process-wide transport turns a drive id and a command block into a call on a ScsiTarget. An
 * id is a drive letter or, once the address route is chosen, a two-character host/target string.
 * TargetOf resolves it through a DriveTable that is rebuilt whenever the attached-drives
 * generation changes. ExecCMD runs the command, on a thread's helper when it is a long wait and
 * the host has a pump. It then keeps key, ASC, ASCQ and the transferred count per thread, so burns
 * on different threads each read their own last sense.
 */
#include "burner/drive/cCDROM.h"

#include <cctype>
#include <vector>

#include "burner/drive/AddressMath.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/ByteView.h"
#include "burner/drive/CommandThread.h"
#include "burner/drive/HostWait.h"
#include "burner/drive/MmcCommands.h"
#include "burner/drive/virtual/VirtualDriveSettings.h"

namespace tavrin {

namespace {
constexpr std::uint32_t kLongWaitSeconds = 9999;
// A TimeOut of 0 becomes this value. A long wait always uses kLongWaitSeconds instead.
constexpr std::uint32_t kDefaultSeconds = 10;

// Only the first character counts: "d:" gives 'D', and empty text gives '\0'.
char UpperLetter(const std::string& text) {
    return text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}
// A long command (a write, closing a session) can take minutes on a real drive. When the host
// has a message pump, the command runs on this thread's helper while the host's messages keep
// running here; the call still returns only after the command has ended.
ScsiOutcome ExecuteWhileHostRuns(ScsiTarget& target, const ScsiCommand& command) {
    // thread_local gives each thread that sends long commands its own helper.
    thread_local CommandThread helper;
    ScsiOutcome outcome;
    // A long command sent from inside the pump finds the helper busy and runs here.
    if (!helper.Run([&] { outcome = target.Execute(command); }, [] { LetHostMessagesRun(); }))
        outcome = target.Execute(command);
    return outcome;
}

// The sense data of each thread's last completed command.
struct LastSense {
    std::uint16_t key = 0, asc = 0, ascq = 0;
    std::uint32_t transferred = 0;
};
LastSense& ThreadSense() {
    thread_local LastSense sense;
    return sense;
}

// Host and target each become one char, and TargetOf reads them back as unsigned char. Target 0
// puts a NUL into the id, which still has two characters.
std::string AddressId(const ScsiAddress& a) {
    return std::string{static_cast<char>(a.host), static_cast<char>(a.target)};
}
}  // namespace

cCDROM& cCDROM::Instance() {
    static cCDROM instance;
    return instance;
}

cCDROM::cCDROM() : devices_(MakeLinuxDeviceSystem()) {
    // A user without a writer enables software writers through the environment.
    AttachVirtualDrivesFromEnvironment();
}

std::uint16_t cCDROM::LastSK() const { return ThreadSense().key; }
std::uint16_t cCDROM::LastASC() const { return ThreadSense().asc; }
std::uint16_t cCDROM::LastASCQ() const { return ThreadSense().ascq; }
std::uint32_t cCDROM::LastTransferred() const { return ThreadSense().transferred; }

// Each shown caller holds tableMutex_. A new generation closes the old table and starts a fresh
// one from devices_.
DriveTable& cCDROM::Table() {
    const std::uint64_t generation = AttachedDrivesGeneration();
    if (!table_ || generation != attachedGeneration_) {
        if (table_) table_->Close();
        table_ = std::make_unique<DriveTable>(devices_);
        attachedGeneration_ = generation;
    }
    return *table_;
}

void cCDROM::SetDeviceSystem(std::shared_ptr<DeviceSystem> devices) {
    std::lock_guard lock(tableMutex_);
    Goodbye();
    table_.reset();
    devices_ = std::move(devices);
    addressRoute_ = false;
    // Only the calling thread's sense is cleared.
    ThreadSense() = LastSense{};
}

void cCDROM::Goodbye() {
    std::lock_guard lock(tableMutex_);
    if (table_) table_->Close();
}

std::shared_ptr<ScsiTarget> cCDROM::TargetOf(const std::string& DrvID) {
    if (DrvID.empty()) return nullptr;
    std::lock_guard lock(tableMutex_);
    // On the address route the first character is the host and the last is the target, so a
    // one-character id has host equal to target.
    if (!addressRoute_) return Table().ByLetter(UpperLetter(DrvID));
    const auto host = static_cast<unsigned char>(DrvID.front());
    const auto target = static_cast<unsigned char>(DrvID.back());
    return Table().ByAddress(ScsiAddress{host, target});
}

bool cCDROM::ExecCMD(const std::string& strDrvID, const std::uint8_t* cdb, int CmdLen, bool longWait, int eDir,
                     void* BufPtr, std::uint32_t buflen, std::uint32_t TimeOut) {
    const std::shared_ptr<ScsiTarget> target = TargetOf(strDrvID);
    if (!target || !cdb || CmdLen <= 0) return false;
    ScsiCommand command;
    command.cdb = cdb;
    command.cdbLength = CmdLen;
    command.dataIn = eDir == kDirIn;
    command.buffer = static_cast<std::uint8_t*>(BufPtr);
    command.bufferLength = BufPtr ? buflen : 0;
    // For example, longWait gives 9999 s, TimeOut 0 gives 10 s, and anything else uses TimeOut.
    command.timeoutSeconds = longWait ? kLongWaitSeconds : (TimeOut == 0 ? kDefaultSeconds : TimeOut);
    const ScsiOutcome outcome =
        longWait && HasMessagePump() ? ExecuteWhileHostRuns(*target, command) : target->Execute(command);
    LastSense& last = ThreadSense();
    if (!outcome.completed) {
        last.transferred = 0;
        // Only the count is cleared; key, ASC and ASCQ keep the values of the last completed
        // command.
        return false;
    }
    const auto& s = outcome.sense;
    // Response codes 72h/73h carry key, ASC and ASCQ in bytes 1–3, and fixed format carries them
    // in bytes 2, 12 and 13. ScsiOutcome::Good leaves sense zeroed, so all three read 0.
    if ((s[0] & 0x7F) == 0x72 || (s[0] & 0x7F) == 0x73) {  // descriptor-format sense
        last.key = s[1] & 0x0F;
        last.asc = s[2];
        last.ascq = s[3];
    } else {
        last.key = s[2] & 0x0F;
        last.asc = s[12];
        last.ascq = s[13];
    }
    last.transferred = outcome.transferred;
    // CHECK CONDITION (2) returns false with its sense kept.
    return outcome.status == 0;
}

// Only the first optical letter is tried. A missing handle fails, and otherwise the result is
// whether the TEST UNIT READY reached the drive, whatever its status, so a drive without a disc
// still counts.
bool cCDROM::LetterRouteWorks() {
    std::lock_guard lock(tableMutex_);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!Table().IsOptical(letter)) continue;
        const std::shared_ptr<ScsiTarget> target = Table().ByLetter(letter);
        if (!target) return false;
        const std::uint8_t testUnitReady[6] = {};
        ScsiCommand command;
        command.cdb = testUnitReady;
        command.cdbLength = 6;
        command.timeoutSeconds = kDefaultSeconds;
        return target->Execute(command).sent;
    }
    return false;
}

bool cCDROM::InterfaceAvailable(int which) {
    std::lock_guard lock(tableMutex_);
    if (which == kInterfaceAddressRoute) return devices_->GenericDriverPresent();
    if (which == kInterfaceLetterRoute) return LetterRouteWorks();
    return false;
}

// The address route is set first, and an available letter route then overrides it unless
// ForceASPI. With both available and ForceASPI false, letters win.
bool cCDROM::ChooseInterface(bool ForceASPI) {
    std::lock_guard lock(tableMutex_);
    bool chosen = false;
    if (InterfaceAvailable(kInterfaceAddressRoute)) {
        addressRoute_ = true;
        chosen = true;
    }
    if (!ForceASPI && InterfaceAvailable(kInterfaceLetterRoute)) {
        addressRoute_ = false;
        chosen = true;
    }
    return chosen;
}

bool cCDROM::IsCDROM(const std::string& drive) {
    std::lock_guard lock(tableMutex_);
    return Table().IsOptical(UpperLetter(drive));
}

std::string cCDROM::DrvIDFromDrvChr(const std::string& letter) {
    const char l = UpperLetter(letter);
    if (l == '\0') return {};
    if (!addressRoute_) return std::string(1, l);
    std::lock_guard lock(tableMutex_);
    const auto address = Table().AddressOf(l);
    // An address with no target in the generic table yields two NUL characters instead of an id.
    if (address && Table().ByAddress(*address)) return AddressId(*address);
    return std::string(2, '\0');
}

std::string cCDROM::DrvChrFromDrvID(const std::string& DrvID) {
    if (!addressRoute_) return DrvID;
    if (DrvID.empty()) return {};
    const ScsiAddress address{static_cast<unsigned char>(DrvID.front()), static_cast<unsigned char>(DrvID.back())};
    std::lock_guard lock(tableMutex_);
    const auto letter = Table().LetterAt(address);
    return letter ? std::string(1, *letter) : std::string{};
}

std::string cCDROM::HAIDFromDrvChr(const std::string& letter) {
    std::lock_guard lock(tableMutex_);
    // This works on either route, since it reads the letter table directly.
    const auto address = Table().AddressOf(UpperLetter(letter));
    return address ? AddressId(*address) : std::string{};
}

std::string cCDROM::CDROMGetName(const std::string& DrvID, int Flags) {
    std::vector<std::uint8_t> answer;
    if (!mmc::Inquiry(DrvID, answer, true, 5)) return {};
    const ByteView view(answer);
    auto text = [&](std::size_t from, std::size_t to) {
        std::string s;
        for (std::size_t i = from; i <= to && i < view.size() && view.at(i) != 0; ++i)
            s += static_cast<char>(view.at(i));
        return s;
    };
    std::string name;
    // Bit 1 gives vendor, bit 2 product and bit 4 revision. Each part stops at a NUL or the
    // answer's end and keeps its padding spaces, and the parts join without separators.
    if (Flags & 1) name += text(8, 15);
    if (Flags & 2) name += text(16, 31);
    if (Flags & 4) name += text(32, 35);
    return name;
}

std::int32_t cCDROM::MSF2LBA(std::int32_t mins, std::int32_t secs, std::int32_t Frames, bool positive) {
    return tavrin::MSF2LBA(mins, secs, Frames, positive);
}
std::string cCDROM::LBA2MSF(std::int32_t lba) { return tavrin::LBA2MSF(lba); }
std::int32_t cCDROM::LShift(std::int32_t lThis, std::int32_t lBits) { return tavrin::LShift(lThis, lBits); }
std::int32_t cCDROM::RShift(std::int32_t lThis, std::int32_t lBits) { return tavrin::RShift(lThis, lBits); }
bool cCDROM::IsBitSet(std::uint8_t InByte, int bit) { return tavrin::IsBitSet(InByte, bit); }

}  // namespace tavrin
