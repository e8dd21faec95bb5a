/*
 * ControlTest builds on DriveTest: each test gets a fresh folder, a virtual drive attached as 'V'
 * holding a blank disc whose cue image is written into that folder, and a cAudioBurner whose
 * events go to a RecordingListener. The listener appends every event, in the order it arrives, to
 * one vector, and Names and Errors read that vector back after a burn. ReaderOnlyDrive wraps a
 * VirtualDrive and edits its replies, so that the same virtual disc sits behind a drive that
 * reports no write capability.
 */
#pragma once
// The control's tests: a virtual writer 'V' with a blank CD-R (image in this test's folder),
// a listener that records every event, and a drive that reads CDs but cannot write them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "burner/control/cAudioBurner.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/tests/DriveTestSupport.h"
#include "burner/drive/virtual/VirtualDrive.h"

namespace tavrin::controltest {

struct Recorded {
    std::string name;
    int a = 0, b = 0;
    std::string text;
};

class RecordingListener : public cAudioBurnerEvents {
public:
    void BurnProgress(std::int16_t p, std::int16_t t) override { Add("BurnProgress", p, t); }
    void CacheProgress(std::int16_t p, std::int16_t t) override { Add("CacheProgress", p, t); }
    void ClosingSession() override { Add("ClosingSession"); }
    void ClosingTrack(std::int16_t t) override { Add("ClosingTrack", t); }
    void StartCaching() override { Add("StartCaching"); }
    void StartWriting() override { Add("StartWriting"); }
    void Finished() override { Add("Finished"); }
    void Error(std::int32_t n, const std::string& d) override { Add("Error", n, 0, d); }

    std::vector<Recorded> events;
    // Event names, progress repeats collapsed.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Recorded& e : events)
            if (names.empty() || names.back() != e.name) names.push_back(e.name);
        return names;
    }
    std::vector<std::pair<int, std::string>> Errors() const {
        std::vector<std::pair<int, std::string>> errors;
        for (const Recorded& e : events)
            if (e.name == "Error") errors.emplace_back(e.a, e.text);
        return errors;
    }

private:
    void Add(std::string name, int a = 0, int b = 0, std::string text = {}) {
        events.push_back({std::move(name), a, b, std::move(text)});
    }
};

// A CD reader: the virtual drive's answers with every write capability taken out of its
// capabilities page.
class ReaderOnlyDrive final : public ScsiTarget {
public:
    explicit ReaderOnlyDrive(std::shared_ptr<VirtualDrive> drive) : drive_(std::move(drive)) {}
    ScsiOutcome Execute(const ScsiCommand& c) override {
        ScsiOutcome outcome = drive_->Execute(c);
        // 0x5A is MODE SENSE(10), and the page code is the low six bits of cdb[2], so this matches
        // a request for page 0x2A.
        const bool capabilitiesPage = c.cdb[0] == 0x5A && (c.cdb[2] & 0x3F) == 0x2A;
        // The reply's 8-byte header comes first, so page byte 3 is buffer[11]; it is zeroed only
        // when the drive actually sent that byte. Only the returned data changes, not the
        // VirtualDrive.
        if (capabilitiesPage && c.dataIn && outcome.transferred > 11) c.buffer[8 + 3] = 0;
        return outcome;
    }

private:
    std::shared_ptr<VirtualDrive> drive_;
};

class ControlTest : public tavrin::testing::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        folder = tavrin::testing::FreshTestFolder("tavrin-control-");
        drive = std::make_shared<VirtualDrive>();
        drive->InsertBlank(false, (folder / "disc.cue").string());
        AttachDrive('V', drive);
        // The burner keeps a pointer to the listener; listener is declared before burner, so
        // burner is destroyed first.
        burner.SetListener(&listener);
    }
    void TearDown() override {
        // The base teardown runs first and the folder with the images is removed after it.
        DriveTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    std::shared_ptr<VirtualDrive> drive;
    RecordingListener listener;
    cAudioBurner burner;
};

}  // namespace tavrin::controltest
