// Loading and saving a list of 10 000 items: the main window does both on every list switch and
// every change, so neither may be noticeable.
#include "app/lists/ItemListFile.h"
#include "app/lists/ItemListModel.h"
#include "app/common/TextFiles.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int kItems = 10000;

struct ListFixture {
    QTemporaryDir dir;
    QString listPath;

    ListFixture() {
        // Every item points at the same existing source, so none is dropped on load and the
        // file check runs for each of them.
        const QString source = dir.filePath("clip.avi");
        QFile media(source);
        media.open(QIODevice::WriteOnly);
        media.write("media");
        media.close();
        quorvex::ItemListModel model;
        std::vector<quorvex::ItemRow> rows;
        for (int i = 0; i < kItems; ++i) {
            quorvex::ItemRow row;
            row.cell(quorvex::ItemColumn::File) = QStringLiteral("Holiday clip %1.avi").arg(i);
            row.cell(quorvex::ItemColumn::Time) = "0:03:25";
            row.cell(quorvex::ItemColumn::Size) = "24.6 MB";
            row.cell(quorvex::ItemColumn::Range) = "All";
            row.cell(quorvex::ItemColumn::Progress) = "Ready.";
            row.cell(quorvex::ItemColumn::Source) = source;
            row.cell(quorvex::ItemColumn::RangeAll) = "1";
            row.cell(quorvex::ItemColumn::FileInfo) =
                quorvex::BuildItemSummary("mpeg4", "640x480", "25", "mp3", "44100", "128", 2);
            row.cell(quorvex::ItemColumn::TagTitle) = "[file_name]";
            row.cell(quorvex::ItemColumn::TagAuth) = "Me";
            row.cell(quorvex::ItemColumn::VideoCodec) = "mpeg4";
            row.cell(quorvex::ItemColumn::VideoResolution) = "640x480";
            row.cell(quorvex::ItemColumn::VideoFps) = "25";
            row.cell(quorvex::ItemColumn::VideoBitrate) = "1200";
            row.cell(quorvex::ItemColumn::AudioCodec) = "mp3";
            row.cell(quorvex::ItemColumn::AudioSample) = "44100";
            row.cell(quorvex::ItemColumn::AudioBitrate) = "128";
            row.cell(quorvex::ItemColumn::AudioChannels) = "2";
            row.cell(quorvex::ItemColumn::Percent) = "0";
            rows.push_back(row);
        }
        model.setItems(std::move(rows));
        listPath = dir.filePath("big.flst");
        quorvex::SaveGridToFile(model, listPath);
    }
};

ListFixture& Fixture() {
    static ListFixture fixture;
    return fixture;
}

void BM_LoadList10000(benchmark::State& state) {
    ListFixture& fixture = Fixture();
    quorvex::ItemListModel model;
    for (auto _ : state) {
        quorvex::LoadGridFromFile(model, fixture.listPath);
        benchmark::DoNotOptimize(model.itemCount());
    }
    state.counters["items"] = model.itemCount();
    state.counters["file_MB"] = QFileInfo(fixture.listPath).size() / 1e6;
}
BENCHMARK(BM_LoadList10000)->Unit(benchmark::kMillisecond);

void BM_SaveList10000(benchmark::State& state) {
    ListFixture& fixture = Fixture();
    quorvex::ItemListModel model;
    quorvex::LoadGridFromFile(model, fixture.listPath);
    const QString out = fixture.dir.filePath("saved.flst");
    for (auto _ : state) quorvex::SaveGridToFile(model, out);
    state.counters["items"] = model.itemCount();
}
BENCHMARK(BM_SaveList10000)->Unit(benchmark::kMillisecond);

}  // namespace

// The two halves of a load, to see which one to work on.
void BM_ReadListText10000(benchmark::State& state) {
    ListFixture& fixture = Fixture();
    for (auto _ : state) benchmark::DoNotOptimize(quorvex::ReadTextFile(fixture.listPath).size());
}
BENCHMARK(BM_ReadListText10000)->Unit(benchmark::kMillisecond);

void BM_ParseListText10000(benchmark::State& state) {
    ListFixture& fixture = Fixture();
    const QString text = quorvex::ReadTextFile(fixture.listPath);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            quorvex::ParseListFileText(text, [](const QString&) { return true; }).size());
    }
}
BENCHMARK(BM_ParseListText10000)->Unit(benchmark::kMillisecond);
