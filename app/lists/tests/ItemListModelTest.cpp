/*
 * Tests the item grid model without any file: finding columns by key, reading and writing cells by
 * column or key, the icon role, progress drawing, moving rows and the two-line item summary. Each
 * test builds a fresh ItemListModel and fills it with rows from NamedItem. A row index past the
 * end or an unknown key is expected to read as empty text and to change nothing.
 */
#include "app/lists/ItemListModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace quorvex {
namespace {

// Only the File cell is set and every other cell stays empty, which is enough for tests that check
// order or lookup.
ItemRow NamedItem(const QString& name) {
    ItemRow row;
    row.cell(ItemColumn::File) = name;
    return row;
}

TEST(ItemColumns, KeysAreFoundByExactTextOnly) {
    EXPECT_EQ(ColumnByKey("Inc"), ItemColumn::Inc);
    EXPECT_EQ(ColumnByKey("COL_SOURCE"), ItemColumn::Source);
    EXPECT_EQ(ColumnByKey("COL_FILEPROP_VIDEO_AUDIO_CHANNELS"), ItemColumn::AudioChannels);
    EXPECT_EQ(ColumnByKey("COL_PERCENT"), ItemColumn::Percent);
    EXPECT_FALSE(ColumnByKey("col_percent").has_value());
    EXPECT_FALSE(ColumnByKey("File Name").has_value());  // a header, not a key
}

TEST(ItemListModel, CellsByKeyAndOutOfRangeAccessAreHarmless) {
    ItemListModel model;
    model.appendItem(NamedItem("a.avi"));
    model.setCell(0, "COL_TAG_TITLE", "Title");
    EXPECT_EQ(model.cell(0, ItemColumn::TagTitle), "Title");
    EXPECT_EQ(model.cell(0, "File"), "a.avi");
    EXPECT_EQ(model.cell(1, ItemColumn::File), "");
    EXPECT_EQ(model.cell(0, "NoSuchKey"), "");
    model.setCell(5, ItemColumn::File, "x");  // ignored
    model.DrowProgress(-1, "x", false);       // ignored
    EXPECT_EQ(model.itemCount(), 1);
}

TEST(ItemListModel, IconsTravelInTheirOwnRole) {
    ItemListModel model;
    model.appendItem(NamedItem("a.avi"));
    model.setMarked(0, false);
    model.setKindIcon(0, kIconSoundOnly);
    // The mark icon travels on column 0 and the kind icon on column 1, both as numbers in
    // IconNumberRole. The display role of column 0 stays empty text.
    EXPECT_EQ(model.data(model.index(0, 0), ItemListModel::IconNumberRole).toInt(), kIconNotMarked);
    EXPECT_EQ(model.data(model.index(0, 1), ItemListModel::IconNumberRole).toInt(), kIconSoundOnly);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "File Name");
}

TEST(ItemListModel, DrowProgressTextOrPercent) {
    struct Case {
        QString text;
        bool isPercent;
        QString shown;
        double fraction;
    };
    // Percent text gets a "%" sign, "0" shows only the sign, and "99.6" is rounded to "100%" while
    // the fraction keeps 0.996. Text that is not a number, such as "abc", counts as zero. The
    // Percent cell starts at "0.7", so even plain text like "Ready." proves the stored fraction is
    // reset to 0.
    const Case cases[] = {
        {"Ready.", false, "Ready.", 0.0},
        {"45", true, "45%", 0.45},
        {"0", true, "%", 0.0},  // a zero percent shows only the sign
        {"99.6", true, "100%", 0.996},
        {"100", true, "100%", 1.0},
        {"abc", true, "%", 0.0},
    };
    for (const Case& c : cases) {
        ItemListModel model;
        model.appendItem(NamedItem("a.avi"));
        model.setCell(0, ItemColumn::Percent, "0.7");
        QSignalSpy changed(&model, &ItemListModel::dataChanged);
        model.DrowProgress(0, c.text, c.isPercent);
        EXPECT_EQ(model.cell(0, ItemColumn::Progress), c.shown) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(model.progressFraction(0), c.fraction) << c.text.toStdString();
        EXPECT_FALSE(changed.isEmpty());  // the cell is redrawn
    }
}

TEST(ItemListModel, MoveItemUpAndDown) {
    ItemListModel model;
    for (const char* name : {"a", "b", "c"}) model.appendItem(NamedItem(name));
    // Moving row 0 to 2 takes "a" out and puts it last, giving "bca"; moving 2 to 0 undoes that. A
    // target of 3 equals the row count and is refused.
    ASSERT_TRUE(model.moveItem(0, 2));
    EXPECT_EQ(model.cell(0, ItemColumn::File) + model.cell(1, ItemColumn::File) + model.cell(2, ItemColumn::File),
              "bca");
    ASSERT_TRUE(model.moveItem(2, 0));
    EXPECT_EQ(model.cell(0, ItemColumn::File), "a");
    EXPECT_FALSE(model.moveItem(0, 3));
}

TEST(ItemSummary, TwoLinesAndChannelWord) {
    // A channel count of 2 gives STEREO and any other count, 1 or 6 alike, gives MONO. Empty video
    // fields still keep their commas and spaces.
    EXPECT_EQ(BuildItemSummary("mpeg4", "640x480", "25", "mp3", "44100", "128", 2),
              "Video: mpeg4, 640x480, 25\r\nAudio: mp3, 44100, 128, STEREO");
    EXPECT_EQ(BuildItemSummary("", "", "", "pcm", "8000", "64", 1), "Video: , , \r\nAudio: pcm, 8000, 64, MONO");
    EXPECT_TRUE(BuildItemSummary("", "", "", "", "", "", 6).endsWith("MONO"));
}

}  // namespace
}  // namespace quorvex
