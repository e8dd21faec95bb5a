#include "app/lists/ItemListFile.h"
#include "app/lists/ItemListModel.h"
#include "app/common/FileSizeText.h"
#include "app/common/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ListFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // An item whose source file exists, so it survives a reload.
    ItemRow ExistingItem(const QString& name) {
        const QString source = path(name);
        WriteBytes(source, "media");
        ItemRow row;
        row.cell(ItemColumn::File) = name;
        row.cell(ItemColumn::Time) = "0:00:05";
        row.cell(ItemColumn::Size) = "5 bytes";
        row.cell(ItemColumn::Range) = "All";
        row.cell(ItemColumn::Progress) = "Ready.";
        row.cell(ItemColumn::Source) = source;
        row.cell(ItemColumn::RangeAll) = "1";
        row.cell(ItemColumn::FileInfo) = BuildItemSummary("mpeg4", "320x240", "25", "mp3", "44100", "128", 2);
        row.cell(ItemColumn::TagTitle) = "[file_name]";
        row.cell(ItemColumn::AudioChannels) = "2";
        row.cell(ItemColumn::Percent) = "0";
        return row;
    }

    // Two items with existing sources, saved to the list file `name`.
    void SaveTwoItems(ItemListModel& model, const QString& name) {
        model.appendItem(ExistingItem("a.avi"));
        model.appendItem(ExistingItem("b.avi"));
        EXPECT_EQ(SaveGridToFile(model, path(name)), "");
    }

    QTemporaryDir dir;
};

TEST(GetTagValue, MatchesTagsExactly) {
    struct Case {
        const char* tag;
        const char* record;
        const char* value;
    };
    const Case cases[] = {
        {"Range", "<RangeAll>1</RangeAll><Range>All</Range>", "All"},
        {"Range", "<RangeAll>1</RangeAll>", ""},  // never matches the longer tag
        {"range", "<Range>All</Range>", ""},      // letter case counts
        {"Time", "<Time></Time>", ""},
        {"Time", "</Time><Time>5", ""},                           // closing tag first
        {"Time", "<Time>5", ""},                                  // no closing tag
        {"A", "<A>", ""},                                         // too short to hold a field
        {"TagTitle", "<TagTitle>a</TagTitle>b</TagTitle>", "a"},  // cut at the first close
        {"Info", "<Info>x\r\ny</Info>", "x\r\ny"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetTagValue(c.tag, QString(c.record)), c.value) << c.tag << " in " << c.record;
    }
}

TEST_F(ListFileTest, TwoItemsAreOneTextWithOneFinalLineEnd) {
    ItemListModel model;
    SaveTwoItems(model, "two.flst");
    const QByteArray bytes = ReadBytes(path("two.flst"));
    const QString first = BuildItemRecord(model.item(0));
    ASSERT_TRUE(first.startsWith("<ITEM><Inc>1</Inc><Type>2</Type><Item Name>a.avi</Item Name>"));
    ASSERT_TRUE(first.endsWith("<COL_PERCENT>0</COL_PERCENT></ITEM>"));
    EXPECT_EQ(bytes, (first + BuildItemRecord(model.item(1)) + "\r\n").toUtf8());
    // Record order differs from column order: Progress, Source, then Range.
    EXPECT_LT(first.indexOf("<Progress>"), first.indexOf("<Source>"));
    EXPECT_LT(first.indexOf("<Source>"), first.indexOf("<Range>"));
}

TEST_F(ListFileTest, SaveAndReloadGivesTheSameItems) {
    ItemListModel model;
    ItemRow item = ExistingItem("My.Clip.avi");
    item.markIcon = kIconNotMarked;
    item.kindIcon = kIconSoundOnly;
    item.cell(ItemColumn::TagComment) = QString::fromUtf8("Grüße & <b>");
    model.appendItem(item);
    model.appendItem(ExistingItem("b.avi"));
    EXPECT_EQ(SaveGridToFile(model, path("list.flst")), "");

    ItemListModel reloaded;
    LoadGridFromFile(reloaded, path("list.flst"));
    ASSERT_EQ(reloaded.itemCount(), 2);
    EXPECT_EQ(reloaded.item(0), item);  // the summary's line break comes back as it was
    EXPECT_EQ(reloaded.cell(1, ItemColumn::File), "b.avi");
    // Nothing but the list file is left in the folder after a save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(".flst").size(), 1);
}

TEST_F(ListFileTest, ReloadedItemShowsItsLastTextOverAnEmptyBar) {
    ItemListModel model;
    model.appendItem(ExistingItem("a.avi"));
    model.DrowProgress(0, "45", true);
    EXPECT_EQ(SaveGridToFile(model, path("p.flst")), "");
    ItemListModel reloaded;
    LoadGridFromFile(reloaded, path("p.flst"));
    ASSERT_EQ(reloaded.itemCount(), 1);
    EXPECT_EQ(reloaded.cell(0, ItemColumn::Progress), "45%");
    EXPECT_EQ(reloaded.cell(0, ItemColumn::Percent), "0");
}

TEST_F(ListFileTest, ValueHoldingItsClosingTagIsCutThere) {
    ItemListModel model;
    ItemRow item = ExistingItem("a.avi");
    item.cell(ItemColumn::TagTitle) = "My </TagTitle> title";
    model.appendItem(item);
    EXPECT_EQ(SaveGridToFile(model, path("cut.flst")), "");
    ItemListModel reloaded;
    LoadGridFromFile(reloaded, path("cut.flst"));
    ASSERT_EQ(reloaded.itemCount(), 1);
    EXPECT_EQ(reloaded.cell(0, ItemColumn::TagTitle), "My ");
}

// An item whose file has gone (an unplugged disk) stays in the list, marked as missing, so that
// the next save keeps it; it is whole again once its file is back.
TEST_F(ListFileTest, ItemsWhoseSourceIsGoneAreKeptAsMissing) {
    ItemListModel model;
    model.appendItem(ExistingItem("a.avi"));
    model.appendItem(ExistingItem("b.avi"));
    model.appendItem(ExistingItem("c.avi"));
    EXPECT_EQ(SaveGridToFile(model, path("gone.flst")), "");
    QFile::remove(path("b.avi"));
    ItemListModel reloaded;
    int maximum = -1, lastStep = 0, ends = 0;
    LoadGridFromFile(reloaded, path("gone.flst"),
                     {[&](int m) { maximum = m; }, [&](int n) { lastStep = n; }, [&] { ++ends; }});
    ASSERT_EQ(reloaded.itemCount(), 3);
    EXPECT_EQ((QList<bool>{reloaded.isSourceMissing(0), reloaded.isSourceMissing(1), reloaded.isSourceMissing(2)}),
              (QList<bool>{false, true, false}));
    const QModelIndex progress = reloaded.index(1, ColumnIndex(ItemColumn::Progress));
    EXPECT_EQ(progress.data().toString(), "File not found.");
    EXPECT_EQ(progress.data(ItemListModel::SourceMissingRole).toBool(), true);
    EXPECT_EQ(reloaded.index(0, ColumnIndex(ItemColumn::Progress)).data().toString(), "Ready.");
    EXPECT_EQ(maximum, 3);
    EXPECT_EQ(lastStep, 3);
    EXPECT_EQ(ends, 1);

    // Saved again, the file keeps the item as it was; with its file back it is whole again.
    EXPECT_EQ(SaveGridToFile(reloaded, path("gone.flst")), "");
    WriteBytes(path("b.avi"), "media");
    LoadGridFromFile(reloaded, path("gone.flst"));
    ASSERT_EQ(reloaded.itemCount(), 3);
    EXPECT_FALSE(reloaded.isSourceMissing(1));
    EXPECT_EQ(reloaded.cell(1, ItemColumn::Progress), "Ready.");
}

TEST_F(ListFileTest, EmptyForms) {
    WriteBytes(path("zero.flst"), "");
    WriteBytes(path("crlf.flst"), "\r\n");
    ItemListModel model;
    model.appendItem(ExistingItem("a.avi"));
    for (const char* name : {"zero.flst", "crlf.flst", "missing.flst"}) {
        LoadGridFromFile(model, path(name));
        EXPECT_EQ(model.itemCount(), 0) << name;
    }
    EXPECT_EQ(SaveGridToFile(model, path("none.flst")), "");
    EXPECT_EQ(ReadBytes(path("none.flst")), "\r\n");
}

// A list that cannot be read whole says why, so the window can keep from saving over it; a list
// read whole, or no file at all, has nothing to say.
TEST_F(ListFileTest, AListNotReadWholeSaysWhy) {
    ItemListModel model;
    SaveTwoItems(model, "two.flst");
    const qint64 size = QFileInfo(path("two.flst")).size();
    ASSERT_TRUE(QDir().mkpath(path("folder.flst")));
    ASSERT_EQ(::mkfifo(path("fifo.flst").toLocal8Bit().constData(), 0600), 0);
    const struct {
        QString path;
        qint64 limit;
        int items;
        QString problem;
    } cases[] = {
        {path("two.flst"), size, 2, ""},
        {path("missing.flst"), size, 0, ""},
        {path("two.flst"), size - 10, 2,
         "it is larger than " + FormatFileSize(quint64(size - 10)) + " and only its beginning was read"},
        {path("folder.flst"), size, 0, "it is not a regular file"},
        {path("fifo.flst"), size, 0, "it is not a regular file"},  // never waits for a writer
        {"/dev/zero", size, 0, "it is not a regular file"},
    };
    for (const auto& c : cases) {
        ItemListModel loaded;
        EXPECT_EQ(LoadListItems(loaded, c.path, {}, c.limit), c.problem) << c.path.toStdString();
        EXPECT_EQ(loaded.itemCount(), c.items) << c.path.toStdString();
    }
    EXPECT_EQ(ListReadOnlyMessage("/l/a.flst", "it is not a regular file"),
              "The list /l/a.flst cannot be read whole: it is not a regular file.\n\nIt is shown read-only and "
              "is not saved, so that the file stays as it is.");
}

TEST_F(ListFileTest, DamagedFileGivesWhatCanBeRecognised) {
    ItemListModel model;
    SaveTwoItems(model, "full.flst");
    QByteArray bytes = ReadBytes(path("full.flst"));
    // Cut in the middle of the second record's fields, after its Source.
    const qsizetype cut = bytes.lastIndexOf("<Range>");
    WriteBytes(path("cut.flst"), bytes.left(cut) + QByteArray("\0\xff\xfe<Tag", 8));
    ItemListModel reloaded;
    LoadGridFromFile(reloaded, path("cut.flst"));
    ASSERT_EQ(reloaded.itemCount(), 2);
    EXPECT_EQ(reloaded.cell(1, ItemColumn::File), "b.avi");
    EXPECT_EQ(reloaded.cell(1, ItemColumn::Range), "");
    EXPECT_EQ(reloaded.markIcon(1), kIconMarked);  // fields before the cut are kept
}

TEST_F(ListFileTest, OversizedFileGivesTheItemsOfItsBeginning) {
    ItemListModel model;
    SaveTwoItems(model, "big.flst");
    const QByteArray bytes = ReadBytes(path("big.flst"));
    const qint64 firstRecord = bytes.indexOf("<ITEM>", 1);
    const QString text = ReadListFileText(path("big.flst"), firstRecord + 40);
    const auto rows = ParseListFileText(text, [](const QString&) { return true; });
    ASSERT_EQ(rows.size(), 2u);  // the second record is cut short but still recognised
    EXPECT_EQ(rows[0].cell(ItemColumn::FileInfo), model.item(0).cell(ItemColumn::FileInfo));
    EXPECT_EQ(rows[1].cell(ItemColumn::File), "");
    EXPECT_EQ(ReadListFileText(path("big.flst")), ReadTextFile(path("big.flst")));
}

TEST_F(ListFileTest, ASaveNeverWritesMoreThanALoadReads) {
    ItemListModel two;
    SaveTwoItems(two, "list.flst");
    const QByteArray twoBytes = ReadBytes(path("list.flst"));
    ItemListModel three;
    for (const char* name : {"a.avi", "b.avi", "c.avi"}) three.appendItem(ExistingItem(name));
    const qint64 threeSize = (BuildListFileText(three.items()) + "\r\n").toUtf8().size();

    const struct {
        qint64 limit;
        bool saved;
    } cases[] = {{threeSize, true}, {threeSize - 1, false}, {twoBytes.size(), false}};
    for (const auto& c : cases) {
        WriteBytes(path("list.flst"), twoBytes);
        const QString reason = SaveGridToFile(three, path("list.flst"), c.limit);
        EXPECT_EQ(reason.isEmpty(), c.saved) << c.limit << ": " << reason.toStdString();
        // Whatever the save did, a load with the same limit gets every item of one whole list.
        const auto rows =
            ParseListFileText(ReadListFileText(path("list.flst"), c.limit), [](const QString&) { return true; });
        EXPECT_EQ(rows.size(), c.saved ? 3u : 2u) << c.limit;
        if (!c.saved) {
            EXPECT_TRUE(reason.contains("too large")) << reason.toStdString();
            EXPECT_EQ(ReadBytes(path("list.flst")), twoBytes);
        }
    }

    // A failed write is reported too, and the items stay in the model for the next save.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.flst"));
    EXPECT_FALSE(SaveGridToFile(three, path("taken.flst")).isEmpty());
    EXPECT_EQ(three.itemCount(), 3);
}

// A list of several megabytes is written in pieces: the file holds exactly the list's bytes, and
// a limit that falls in a later piece still leaves the old file whole and no temporary behind.
TEST_F(ListFileTest, ALongListIsWrittenWholeOrNotAtAll) {
    std::vector<ItemRow> rows;
    ItemRow item = ExistingItem("clip.avi");
    for (int i = 0; i < 4000; ++i) {
        item.cell(ItemColumn::File) = QStringLiteral("clip %1 \u00e9t\u00e9.avi").arg(i);
        rows.push_back(item);
    }
    const QByteArray whole = BuildListFileBytes(rows);
    ASSERT_GT(whole.size(), 2 << 20);
    const QByteArray old = "<ITEM><Item Name>old</Item Name></ITEM>\r\n";
    const struct {
        qint64 limit;
        bool saved;
    } cases[] = {{whole.size(), true}, {whole.size() - 1, false}, {qint64{5} << 18, false}};
    for (const auto& c : cases) {
        WriteBytes(path("long.flst"), old);
        const QString reason = SaveItemsToFile(rows, path("long.flst"), c.limit);
        EXPECT_EQ(reason.isEmpty(), c.saved) << c.limit << ": " << reason.toStdString();
        EXPECT_EQ(ReadBytes(path("long.flst")), c.saved ? whole : old) << c.limit;
        if (!c.saved) {
            EXPECT_TRUE(reason.contains(FormatFileSize(quint64(whole.size())))) << reason.toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList({"long.flst*"}, QDir::Files), QStringList{"long.flst"}) << c.limit;
    }
}

// A list of megabytes is read by several workers: every item comes back, in file order, exactly
// as the one-piece text reading gives it, with pieces that hold no record (junk, short ones)
// wherever the work is divided.
TEST_F(ListFileTest, ALongListLoadsEveryItemInFileOrder) {
    std::vector<ItemRow> rows;
    ItemRow item = ExistingItem("clip.avi");
    for (int i = 0; i < 4000; ++i) {
        item.cell(ItemColumn::File) = QStringLiteral("clip %1 \u00e9t\u00e9.avi").arg(i);
        item.markIcon = i % 3 == 0 ? kIconNotMarked : kIconMarked;
        rows.push_back(item);
    }
    QByteArray bytes;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i % 97 == 0) bytes += "<ITEM>ab";  // too short to be a record
        if (i % 89 == 0) bytes += "<ITEM>\r\nno fields here\r\n";
        bytes += BuildListFileBytes({rows[i]}).chopped(2);
    }
    bytes += "\r\n";
    ASSERT_GT(bytes.size(), 2 << 20);
    WriteBytes(path("long.flst"), bytes);

    ItemListModel loaded;
    EXPECT_EQ(LoadListItems(loaded, path("long.flst")), "");
    const auto asText = ParseListFileText(ReadTextFile(path("long.flst")), [](const QString&) { return true; });
    ASSERT_EQ(size_t(loaded.itemCount()), asText.size());
    EXPECT_TRUE(loaded.items() == asText);
    const auto records = std::count_if(asText.begin(), asText.end(),
                                       [](const ItemRow& row) { return !row.cell(ItemColumn::File).isEmpty(); });
    EXPECT_EQ(size_t(records), rows.size());
    for (size_t i = 0, at = 0; i < asText.size(); ++i) {
        if (asText[i].cell(ItemColumn::File).isEmpty()) continue;
        EXPECT_EQ(asText[i].cell(ItemColumn::File), rows[at].cell(ItemColumn::File));
        EXPECT_EQ(loaded.markIcon(int(i)), rows[at].markIcon);
        ++at;
    }
}

TEST(ParseListFileText, IconFieldsReadLeniently) {
    const auto always = [](const QString&) { return true; };
    const auto rows = ParseListFileText(
        u"<ITEM><Inc> 1</Inc><Type>x</Type><Source>s</Source></ITEM>"
        u"<ITEM><Inc>1</Inc><Type>3</Type><Source>s</Source></ITEM>",
        always);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].markIcon, kIconNotMarked);  // only exactly "1" marks
    EXPECT_EQ(rows[0].kindIcon, 0);
    EXPECT_EQ(rows[1].markIcon, kIconMarked);
    EXPECT_EQ(rows[1].kindIcon, kIconSoundOnly);
}

}  // namespace
}  // namespace quorvex
