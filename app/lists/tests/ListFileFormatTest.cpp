// The ".flst" bytes themselves, written out by hand: lists saved by older builds and by other
// copies of the program must keep loading, so a renamed tag or a field moved in the record has
// to fail here even though the program would still read back its own files.

#include "app/lists/ItemListFile.h"
#include "app/lists/ItemListModel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

// Every field holds a value of its own, so a field written under another field's tag shows.
const char* const kRecordBeforeSource =
    "<ITEM><Inc>0</Inc><Type>3</Type><Item Name>clip.avi</Item Name><Time>0:01:05</Time>"
    "<Size>1.5 MB</Size><Progress>45%</Progress><Source>";
const char* const kRecordAfterSource =
    "</Source><Range>00:00:10 - 00:00:20</Range><RangeAll>0</RangeAll>"
    "<RangeStart>10</RangeStart><RangeLen>12</RangeLen><RangeMB>7</RangeMB>"
    "<Info>Video: mpeg4, 320x240, 25\r\nAudio: mp3, 44100, 128, STEREO</Info>"
    "<TagTitle>The title</TagTitle><TagAuth>An author</TagAuth><TagComment>A comment</TagComment>"
    "<VidCodec>mpeg4</VidCodec><VidResolution>320x240</VidResolution><VidFPS>25</VidFPS>"
    "<VidBitrate>800 kbps</VidBitrate><AudCodec>mp3</AudCodec><AudSamples>44100</AudSamples>"
    "<AudBitrate>128 kbps</AudBitrate><AudChannels>2</AudChannels><COL_PERCENT>0.45</COL_PERCENT>"
    "</ITEM>";

QByteArray Record(const QString& source) {
    return QByteArray(kRecordBeforeSource) + source.toUtf8() + kRecordAfterSource;
}

// The item the record above describes, as the grid holds it before a save.
ItemRow FixtureItem(const QString& source) {
    ItemRow row;
    row.markIcon = kIconNotMarked;
    row.kindIcon = kIconSoundOnly;
    row.cell(ItemColumn::File) = "clip.avi";
    row.cell(ItemColumn::Time) = "0:01:05";
    row.cell(ItemColumn::Size) = "1.5 MB";
    row.cell(ItemColumn::Range) = "00:00:10 - 00:00:20";
    row.cell(ItemColumn::Progress) = "45%";
    row.cell(ItemColumn::Source) = source;
    row.cell(ItemColumn::RangeAll) = "0";
    row.cell(ItemColumn::RangeStartTime) = "10";
    row.cell(ItemColumn::RangeLengthTime) = "12";
    row.cell(ItemColumn::RangeMB) = "7";
    row.cell(ItemColumn::FileInfo) = "Video: mpeg4, 320x240, 25\r\nAudio: mp3, 44100, 128, STEREO";
    row.cell(ItemColumn::TagTitle) = "The title";
    row.cell(ItemColumn::TagAuth) = "An author";
    row.cell(ItemColumn::TagComment) = "A comment";
    row.cell(ItemColumn::VideoCodec) = "mpeg4";
    row.cell(ItemColumn::VideoResolution) = "320x240";
    row.cell(ItemColumn::VideoFps) = "25";
    row.cell(ItemColumn::VideoBitrate) = "800 kbps";
    row.cell(ItemColumn::AudioCodec) = "mp3";
    row.cell(ItemColumn::AudioSample) = "44100";
    row.cell(ItemColumn::AudioBitrate) = "128 kbps";
    row.cell(ItemColumn::AudioChannels) = "2";
    row.cell(ItemColumn::Percent) = "0.45";
    return row;
}

class ListFileFormat : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath("clip.avi");
        QFile media(source);
        ASSERT_TRUE(media.open(QIODevice::WriteOnly));
        ASSERT_EQ(media.write("media"), 5);
    }
    QByteArray readFile(const QString& name) const {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir dir;
    QString source;
};

TEST_F(ListFileFormat, SavedItemsAreTheRecordsThenOneLineEnd) {
    ItemListModel model;
    model.appendItem(FixtureItem(source));
    ItemRow second = FixtureItem(source);
    second.markIcon = kIconMarked;
    second.kindIcon = kIconVideo;
    second.cell(ItemColumn::File) = QString::fromUtf8("Grüße.avi");
    model.appendItem(second);
    ASSERT_EQ(SaveGridToFile(model, dir.filePath("list.flst")), "");

    QByteArray secondRecord = Record(source);
    secondRecord.replace("<Inc>0</Inc><Type>3</Type><Item Name>clip.avi</Item Name>",
                         "<Inc>1</Inc><Type>2</Type><Item Name>Gr\xc3\xbc\xc3\x9f"
                         "e.avi</Item Name>");
    EXPECT_EQ(readFile("list.flst"), Record(source) + secondRecord + "\r\n");
}

TEST_F(ListFileFormat, EveryFieldOfAHandWrittenFileIsLoadedIntoItsColumn) {
    // The line break inside Info is the file's own; the load must keep it as CR LF.
    writeFile("list.flst", Record(source) + Record(source) + "\r\n");
    ItemListModel model;
    LoadGridFromFile(model, dir.filePath("list.flst"));
    ASSERT_EQ(model.itemCount(), 2);
    ItemRow expected = FixtureItem(source);
    expected.cell(ItemColumn::Percent) = "0";  // a loaded item starts with an empty bar
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(model.markIcon(row), kIconNotMarked);
        EXPECT_EQ(model.kindIcon(row), kIconSoundOnly);
        for (int column = 0; column < kItemColumnCount; ++column) {
            const auto c = static_cast<ItemColumn>(column);
            EXPECT_EQ(model.cell(row, c), expected.cell(c)) << ColumnKey(c).toStdString();
        }
    }
}

}  // namespace
}  // namespace quorvex
