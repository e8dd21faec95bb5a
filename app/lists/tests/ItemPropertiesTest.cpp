/*
 * Tests how an item's range and title are read into ItemPropertiesValues and written back by
 * ApplyItemProperties. ApplyItemProperties either updates the row's range cells or refuses through
 * the scripted dialogs. The fixture row is a five-minute file set to the whole-file range. A
 * refused apply shows exactly one message and leaves the row unchanged, title included. The last
 * test checks the small text helpers for names, channels and times.
 */
#include "app/lists/ItemProperties.h"

#include "app/lists/ItemListModel.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

class ItemPropertiesTest : public ::testing::Test {
protected:
    // Time "0:05:00" is 300 seconds, which ReadItemProperties gives back as untilSeconds while the
    // choice is All.
    void SetUp() override {
        ItemRow row;
        row.cell(ItemColumn::File) = "film.avi";
        row.cell(ItemColumn::Time) = "0:05:00";
        row.cell(ItemColumn::Range) = "All";
        row.cell(ItemColumn::RangeAll) = "1";
        model.appendItem(row);
    }
    QString cell(ItemColumn c) const { return model.cell(0, c); }

    ItemListModel model;
    ScriptedDialogs dialogs;
};

TEST_F(ItemPropertiesTest, ATimeRangeIsStoredAsStartAndLength) {
    ItemPropertiesValues v = ReadItemProperties(model, 0);
    EXPECT_EQ(v.choice, RangeChoice::All);
    EXPECT_EQ(v.untilSeconds, 300);
    v.choice = RangeChoice::ByTime;
    v.startSeconds = 60;
    v.untilSeconds = 150;
    v.title = "T";
    ASSERT_TRUE(ApplyItemProperties(model, 0, v, dialogs));
    // Start 60 and until 150 are stored as a start of 60 and a length of 150 - 60 = 90. Range
    // shows both ends as hh:mm:ss, and RangeMB is cleared.
    EXPECT_EQ(cell(ItemColumn::RangeAll), "0");
    EXPECT_EQ(cell(ItemColumn::RangeStartTime), "60");
    EXPECT_EQ(cell(ItemColumn::RangeLengthTime), "90");
    EXPECT_EQ(cell(ItemColumn::RangeMB), "");
    EXPECT_EQ(cell(ItemColumn::Range), "00:01:00 - 00:02:30");
    EXPECT_EQ(cell(ItemColumn::TagTitle), "T");

    // Reading the row back recovers until as start plus length, 60 + 90 = 150.
    const ItemPropertiesValues back = ReadItemProperties(model, 0);
    EXPECT_EQ(back.choice, RangeChoice::ByTime);
    EXPECT_EQ(back.startSeconds, 60);
    EXPECT_EQ(back.untilSeconds, 150);

    // Back to the whole file: the time cells are cleared.
    v.choice = RangeChoice::All;
    // Going back to All clears both time cells and restores "All". No message was shown at any
    // step.
    ASSERT_TRUE(ApplyItemProperties(model, 0, v, dialogs));
    EXPECT_EQ(cell(ItemColumn::RangeAll), "1");
    EXPECT_EQ(cell(ItemColumn::RangeStartTime), "");
    EXPECT_EQ(cell(ItemColumn::RangeLengthTime), "");
    EXPECT_EQ(cell(ItemColumn::Range), "All");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ItemPropertiesTest, ASizeLimitIsStoredAsTyped) {
    ItemPropertiesValues v = ReadItemProperties(model, 0);
    v.choice = RangeChoice::BySize;
    // The preset's megabyte text is stored unchanged in RangeMB and shown with " MB" appended in
    // Range.
    v.sizeText = SizePresets()[2].megabytes;  // "700 MB CD"
    ASSERT_TRUE(ApplyItemProperties(model, 0, v, dialogs));
    EXPECT_EQ(cell(ItemColumn::RangeMB), "718");
    EXPECT_EQ(cell(ItemColumn::Range), "718 MB");
    EXPECT_EQ(cell(ItemColumn::RangeAll), "0");
    // 8616 is the largest accepted size; 8617 and 8616.01 are refused in the next test.
    v.sizeText = "8616";
    EXPECT_TRUE(ApplyItemProperties(model, 0, v, dialogs));
    EXPECT_EQ(ReadItemProperties(model, 0).choice, RangeChoice::BySize);
}

// Every refusal names the field and leaves the item exactly as it was.
TEST_F(ItemPropertiesTest, RefusedRangesLeaveTheItemAlone) {
    struct Case {
        RangeChoice choice;
        int start, until;
        QString size;
        QString message;
    };
    // The message texts are compared exactly, trailing spaces included.
    const QString startNotBefore = "'Start after' field is more or an equel to the 'Until' field.         ";
    const QString tooLarge = "'File size limit (MB)' field is to long.         ";
    const QString notANumber = "'File size limit (MB)' field must be a number of megabytes greater than 0.         ";
    // A start equal to until is refused just as a start after it is. A size must be a number above
    // zero and no more than 8616.
    const Case cases[] = {
        {RangeChoice::ByTime, 90, 90, "", startNotBefore},
        {RangeChoice::ByTime, 100, 90, "", startNotBefore},
        {RangeChoice::BySize, 0, 0, "", "'File size limit (MB)' field is empty.         "},
        {RangeChoice::BySize, 0, 0, "8617", tooLarge},
        {RangeChoice::BySize, 0, 0, "8616.01", tooLarge},
        {RangeChoice::BySize, 0, 0, "seven", notANumber},
        {RangeChoice::BySize, 0, 0, "0", notANumber},
    };
    // Each case also sets the title to "changed", so comparing against this snapshot would show
    // any partial write.
    const ItemRow before = model.item(0);
    for (const Case& c : cases) {
        dialogs.clear();
        ItemPropertiesValues v = ReadItemProperties(model, 0);
        v.choice = c.choice;
        v.startSeconds = c.start;
        v.untilSeconds = c.until;
        v.sizeText = c.size;
        v.title = "changed";
        EXPECT_FALSE(ApplyItemProperties(model, 0, v, dialogs)) << c.size.toStdString();
        EXPECT_EQ(dialogs.messageTexts(), QStringList{c.message});
        EXPECT_EQ(model.item(0), before);
    }
    // The message helpers return the same texts the dialog showed.
    EXPECT_EQ(StartNotBeforeUntilMessage(), startNotBefore);
    EXPECT_EQ(SizeLimitTooLargeMessage(), tooLarge);
}

TEST(ItemPropertiesTexts, NamesChannelsAndTimes) {
    // Names of up to 40 characters stay whole, and longer ones are cut to 40 plus "...". An empty
    // channel text reads as MONO, and 3723 seconds is 1 h 2 min 3 s, giving "01:02:03".
    EXPECT_EQ(ShortItemName(QString(40, 'a')), QString(40, 'a'));
    EXPECT_EQ(ShortItemName(QString(41, 'a')), QString(40, 'a') + "...");
    EXPECT_EQ(ChannelsText("2"), "STEREO");
    EXPECT_EQ(ChannelsText("1"), "MONO");
    EXPECT_EQ(ChannelsText(""), "MONO");
    EXPECT_EQ(RangeTimeText(3723), "01:02:03");
    EXPECT_EQ(SaveChangesQuestion(), "Save changes?" + QString(27, ' '));
}

}  // namespace
}  // namespace quorvex
