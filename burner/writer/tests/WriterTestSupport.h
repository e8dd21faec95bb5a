#pragma once
// The writer's tests burn to a virtual writer seen through a proxy that records every command
// block (and what each WRITE carried), and they collect the engine's events as short texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "burner/drive/AttachedDrives.h"
#include "burner/drive/tests/DriveTestSupport.h"
#include "burner/drive/virtual/VirtualDrive.h"
#include "burner/writer/WriterEvents.h"

namespace tavrin::writertest {

struct SentCommand {
    std::vector<std::uint8_t> cdb;
    bool good = false;
    std::uint8_t opcode() const { return cdb.empty() ? 0 : cdb[0]; }
};

inline constexpr std::uint8_t kWrite10 = 0x2A, kSyncCache = 0x35, kCloseTrackSession = 0x5B, kModeSelect10 = 0x55,
                              kPreventAllow = 0x1E, kStartStop = 0x1B;

class RecordingProxy final : public ScsiTarget {
public:
    explicit RecordingProxy(std::shared_ptr<VirtualDrive> drive) : drive_(std::move(drive)) {}
    ScsiOutcome Execute(const ScsiCommand& c) override {
        const ScsiOutcome outcome = drive_->Execute(c);
        sent.push_back({{c.cdb, c.cdb + c.cdbLength}, outcome.completed && outcome.status == 0});
        if (c.cdb[0] == kWrite10 && !c.dataIn) written.insert(written.end(), c.buffer, c.buffer + c.bufferLength);
        return outcome;
    }
    std::vector<SentCommand> sent;
    std::vector<std::uint8_t> written;  // the data of every WRITE(10), in order

    // (address, blocks) of every WRITE(10) the drive took.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> Writes() const {
        std::vector<std::pair<std::uint32_t, std::uint16_t>> w;
        for (const SentCommand& c : sent)
            if (c.opcode() == kWrite10 && c.good)
                w.emplace_back((std::uint32_t{c.cdb[2]} << 24) | (std::uint32_t{c.cdb[3]} << 16) |
                                   (std::uint32_t{c.cdb[4]} << 8) | c.cdb[5],
                               static_cast<std::uint16_t>((c.cdb[7] << 8) | c.cdb[8]));
        return w;
    }
    // Opcodes in the order sent, from the first command with `from` on.
    std::vector<std::uint8_t> OpcodesAfter(std::uint8_t from) const {
        std::vector<std::uint8_t> ops;
        bool on = false;
        for (const SentCommand& c : sent) {
            on = on || c.opcode() == from;
            if (on) ops.push_back(c.opcode());
        }
        return ops;
    }
    int Count(std::uint8_t opcode) const {
        int n = 0;
        for (const SentCommand& c : sent) n += c.opcode() == opcode;
        return n;
    }

private:
    std::shared_ptr<VirtualDrive> drive_;
};

// Events as texts: "caching", "cache 1", "writing", "write 1", "closing track 1", "closing
// session", "verifying", "verify 1", "verified", "simulated", "finished". Progress repeats are
// collapsed into one entry per track.
class EventLog : public clsCDCDWriterEvents {
public:
    void StartCaching() override { Add("caching"); }
    void StartWriting() override { Add("writing"); }
    void CacheProgress(std::int16_t p, std::int16_t t) override {
        cachePercents.push_back(p);
        Add("cache " + std::to_string(t));
    }
    void WriteProgress(std::int16_t p, std::int16_t t) override {
        writePercents.push_back(p);
        Add("write " + std::to_string(t));
    }
    void Finished() override { Add("finished"); }
    void ClosingTrack(std::int16_t t) override { Add("closing track " + std::to_string(t)); }
    void ClosingSession() override { Add("closing session"); }
    void StartVerifying() override { Add("verifying"); }
    void VerifyProgress(std::int16_t, std::int16_t t) override { Add("verify " + std::to_string(t)); }
    void Verified() override { Add("verified"); }
    void Simulated() override { Add("simulated"); }

    std::vector<std::string> entries;
    std::vector<int> cachePercents, writePercents;

private:
    void Add(const std::string& e) {
        if (entries.empty() || entries.back() != e) entries.push_back(e);
    }
};

// A writer 'V' with a blank CD-R whose image goes to a fresh folder of this test.
class VirtualWriterTest : public tavrin::testing::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        folder = tavrin::testing::FreshTestFolder("tavrin-writer-");
        std::filesystem::create_directories(folder / "cache");
        drive = std::make_shared<VirtualDrive>();
        drive->InsertBlank(false, (folder / "disc.cue").string());
        proxy = std::make_shared<RecordingProxy>(drive);
        AttachDrive('V', proxy);
    }
    void TearDown() override {
        DriveTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    std::shared_ptr<VirtualDrive> drive;
    std::shared_ptr<RecordingProxy> proxy;
};

}  // namespace tavrin::writertest
