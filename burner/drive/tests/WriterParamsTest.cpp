/*
 * Checks how clsWriterParams handles the write parameters mode page (05h), using a RecordingDrive
 * that answers every command with one canned buffer. GetData locates the page after the mode
 * header and any block descriptors. ExtractData decodes its fields, and SendData returns the whole
 * buffer with MODE SELECT. SamplePage gives every byte a distinct value, so the tests can verify
 * offsets, sizes and bounds against short or overlong answers. They also check that bytes the
 * burner did not change go back exactly as they were read.
 */
#include "burner/drive/clsWriterParams.h"
#include "burner/drive/tests/DriveTestSupport.h"

namespace tavrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A default page 05h as a drive might give it: distinctive bytes everywhere, so that anything
// the burner changes by accident shows.
Bytes SamplePage(std::uint8_t pageLength) {
    // pageLength counts the bytes after the page's two-byte header, so 0x32 makes a 52-byte page.
    Bytes page(pageLength + 2u);
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(0xA0 + i);
    page[0] = 0x85;  // parameters-savable bit set
    page[1] = pageLength;
    page[2] = 0x52;  // underrun protection, test write, write type 2
    page[3] = 0xE4;  // multi-session 3, fixed packet, track mode 4
    page[4] = 0x08;
    page[10] = 0x00;
    page[11] = 0x00;
    page[12] = 0x00;
    page[13] = 0x10;
    page[14] = 0x00;
    page[15] = 0x96;
    return page;
}

class WriterParams : public testing::DriveTest {
protected:
    // Attaches a new recorder that answers every command with `answer`. Calling it again, as the
    // truncated-page test does, swaps the answer.
    void Answer(Bytes answer) {
        drive = AttachRecorder('V');
        drive->respond = [answer](const ScsiCommand&, Bytes& out) {
            out = answer;
            return ScsiOutcome::Good();
        };
    }
    std::shared_ptr<testing::RecordingDrive> drive;
};

TEST_F(WriterParams, ShortPageAfterEightHeaderBytesIsFoundByTheScan) {
    Answer(testing::ModeAnswer(SamplePage(0x32)));
    clsWriterParams p;
    ASSERT_TRUE(p.GetData("V"));
    EXPECT_EQ(p.HeaderSize(), 7);
    // 60 is the 8 header bytes plus the 52-byte page.
    EXPECT_EQ(p.PageSize(), 60);
    EXPECT_EQ(drive->commands[0].cdb[2], 0x85);  // default values
    EXPECT_EQ(drive->commands[0].cdb[1], 0x00);  // block descriptors allowed
    p.ExtractData();
    EXPECT_EQ(p.WriteType, 2);
    EXPECT_TRUE(p.TestMode);
    EXPECT_TRUE(p.BURNProof);
    EXPECT_FALSE(p.LinkSizeValid);
    EXPECT_EQ(p.TrackMode, 4);
    EXPECT_EQ(p.Multisession, 3);
    EXPECT_TRUE(p.FixedPacket);
    EXPECT_EQ(p.DataBlockType, 8);
    EXPECT_EQ(p.PacketSize, 0x10u);
    EXPECT_EQ(p.AudioPauseLength, 150);
}

TEST_F(WriterParams, LongPageEndingTheAnswerAndBlockDescriptors) {
    Bytes answer = testing::ModeAnswer({});
    answer[7] = 8;  // one block descriptor
    answer.insert(answer.end(), {0, 0, 0, 0, 0, 0, 0x08, 0});
    const Bytes page = SamplePage(0x36);
    answer.insert(answer.end(), page.begin(), page.end());
    // The mode data length counts every byte after its own two.
    answer[1] = static_cast<std::uint8_t>(answer.size() - 2);
    Answer(answer);
    clsWriterParams p;
    ASSERT_TRUE(p.GetData("V"));
    // 8 header bytes plus 8 block-descriptor bytes, reported one lower in the same way as the 7
    // for an 8-byte header in the test above.
    EXPECT_EQ(p.HeaderSize(), 15);
    // 0x36 page bytes plus the page's 2 header bytes gives 56.
    EXPECT_EQ(p.DataSize(), 56);
    EXPECT_EQ(p.PageBytes(), page);
}

TEST_F(WriterParams, SendsBackEveryUntouchedByteAsRead) {
    const Bytes answer = testing::ModeAnswer(SamplePage(0x36));
    Answer(answer);
    clsWriterParams p;
    ASSERT_TRUE(p.GetData("V"));
    p.ExtractData();
    p.WriteType = 1;
    p.TestMode = false;
    p.BURNProof = true;
    p.Multisession = 0;
    p.FixedPacket = false;
    p.TrackMode = 0;
    p.DataBlockType = 0;
    p.LinkSize = 0xF7;
    p.AudioPauseLength = 150;
    ASSERT_TRUE(p.SendData("V"));
    const testing::RecordedCommand& select = drive->commands.back();
    EXPECT_EQ(select.cdb[0], 0x55);
    // cdb[8] is the parameter list length: the whole answer, header included, is sent back.
    EXPECT_EQ(select.cdb[8], answer.size());
    Bytes expected = answer;
    // 0x41 combines BURNProof set, TestMode cleared and WriteType 1. Byte 3 becomes 0 because
    // Multisession, FixedPacket and TrackMode are all 0. Bytes 8 to 15, including the pause of
    // 150, are left as they were.
    expected[8 + 2] = 0x41;
    expected[8 + 3] = 0x00;
    expected[8 + 4] = 0x00;
    expected[8 + 5] = 0x07;  // link size goes out as its low four bits
    EXPECT_EQ(select.dataOut, expected);
}

TEST_F(WriterParams, MissingOrTruncatedPageIsNotFound) {
    // An answer holding only a page 2Ah has no page 05h.
    Answer(testing::ModeAnswer({0x2A, 0x32, 1, 2, 3}));
    clsWriterParams p;
    EXPECT_FALSE(p.GetData("V"));
    EXPECT_FALSE(p.SendData("V"));
    // A page whose announced length runs past what arrived is not taken either.
    Bytes cut = testing::ModeAnswer(SamplePage(0x36));
    // Keeps the 8 header bytes and only 22 of the 56 page bytes.
    cut.resize(30);
    Answer(cut);
    EXPECT_FALSE(p.GetData("V"));
}

TEST_F(WriterParams, ALengthFieldLargerThanTheAnswerIsLimitedToWhatArrived) {
    Bytes answer = testing::ModeAnswer(SamplePage(0x36));
    // answer[0] is the high byte of the mode data length.
    answer[0] = 0x7F;  // claims 32 kB
    Answer(answer);
    clsWriterParams p;
    ASSERT_TRUE(p.GetData("V"));
    // 64 is the 8 header bytes plus 56 page bytes: everything that arrived.
    EXPECT_EQ(p.PageSize(), static_cast<int>(answer.size()));
    ASSERT_TRUE(p.SendData("V"));
    EXPECT_EQ(drive->commands.back().dataOut.size(), answer.size());
}

}  // namespace
}  // namespace tavrin
