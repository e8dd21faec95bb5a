#include "burner/drive/cCDROM.h"

#include <cctype>
#include <vector>

#include "burner/drive/AddressMath.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/ByteView.h"
#include "burner/drive/MmcCommands.h"
#include "burner/drive/virtual/VirtualDriveSettings.h"

namespace tavrin {

namespace {
constexpr std::uint32_t kLongWaitSeconds = 9999;
constexpr std::uint32_t kDefaultSeconds = 10;

char UpperLetter(const std::string& text) {
    return text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}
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
    Goodbye();
    table_.reset();
    devices_ = std::move(devices);
    addressRoute_ = false;
    lastSK_ = lastASC_ = lastASCQ_ = 0;
    lastTransferred_ = 0;
}

void cCDROM::Goodbye() {
    if (table_) table_->Close();
}

std::shared_ptr<ScsiTarget> cCDROM::TargetOf(const std::string& DrvID) {
    if (DrvID.empty()) return nullptr;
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
    command.timeoutSeconds = longWait ? kLongWaitSeconds : (TimeOut == 0 ? kDefaultSeconds : TimeOut);
    const ScsiOutcome outcome = target->Execute(command);
    if (!outcome.completed) {
        lastTransferred_ = 0;
        return false;
    }
    const auto& s = outcome.sense;
    if ((s[0] & 0x7F) == 0x72 || (s[0] & 0x7F) == 0x73) {  // descriptor-format sense
        lastSK_ = s[1] & 0x0F;
        lastASC_ = s[2];
        lastASCQ_ = s[3];
    } else {
        lastSK_ = s[2] & 0x0F;
        lastASC_ = s[12];
        lastASCQ_ = s[13];
    }
    lastTransferred_ = outcome.transferred;
    return outcome.status == 0;
}

bool cCDROM::LetterRouteWorks() {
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
    if (which == kInterfaceAddressRoute) return devices_->GenericDriverPresent();
    if (which == kInterfaceLetterRoute) return LetterRouteWorks();
    return false;
}

bool cCDROM::ChooseInterface(bool ForceASPI) {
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

bool cCDROM::IsCDROM(const std::string& drive) { return Table().IsOptical(UpperLetter(drive)); }

std::string cCDROM::DrvIDFromDrvChr(const std::string& letter) {
    const char l = UpperLetter(letter);
    if (!addressRoute_) return std::string(1, l);
    const auto address = Table().AddressOf(l);
    if (address && Table().ByAddress(*address)) return AddressId(*address);
    return std::string(2, '\0');
}

std::string cCDROM::DrvChrFromDrvID(const std::string& DrvID) {
    if (!addressRoute_) return DrvID;
    if (DrvID.empty()) return {};
    const ScsiAddress address{static_cast<unsigned char>(DrvID.front()), static_cast<unsigned char>(DrvID.back())};
    const auto letter = Table().LetterAt(address);
    return letter ? std::string(1, *letter) : std::string{};
}

std::string cCDROM::HAIDFromDrvChr(const std::string& letter) {
    const auto address = Table().AddressOf(UpperLetter(letter));
    return address ? AddressId(*address) : std::string{};
}

std::string cCDROM::CDROMGetName(const std::string& DrvID, int Flags) {
    std::vector<std::uint8_t> answer;
    if (!mmc::Inquiry(DrvID, answer, true, 5)) return {};
    const ByteView view(answer);
    auto text = [&](std::size_t from, std::size_t to) {
        std::string s;
        for (std::size_t i = from; i <= to && i < view.size() && view.at(i) != 0; ++i) s += static_cast<char>(view.at(i));
        return s;
    };
    std::string name;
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
