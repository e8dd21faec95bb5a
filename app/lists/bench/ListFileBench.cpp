// Loading and saving lists of 1 000, 10 000 and 100 000 items. The main window loads on every
// list switch and saves on every change, so the time per item must not grow with the list:
// compare the per_item figures of the three sizes in one run.
#include "app/lists/ItemListFile.h"
#include "app/lists/ItemListModel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

quorvex::ItemRow SampleItem(int i, const QString& source) {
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
    return row;
}

// One list file per size, each item with a source file of its own (so that the look for gone
// sources touches as many files as a real list does).
struct ListFixture {
    QTemporaryDir dir;
    QString listPath;
    std::vector<quorvex::ItemRow> rows;

    explicit ListFixture(int items) {
        QDir(dir.path()).mkdir("media");
        rows.reserve(size_t(items));
        for (int i = 0; i < items; ++i) {
            const QString source = dir.filePath(QStringLiteral("media/clip%1.avi").arg(i));
            QFile media(source);
            media.open(QIODevice::WriteOnly);
            rows.push_back(SampleItem(i, source));
        }
        listPath = dir.filePath("big.flst");
        if (!quorvex::SaveItemsToFile(rows, listPath).isEmpty()) std::abort();
    }
};

ListFixture& Fixture(int items) {
    static std::map<int, std::unique_ptr<ListFixture>> fixtures;
    auto& fixture = fixtures[items];
    if (!fixture) fixture = std::make_unique<ListFixture>(items);
    return *fixture;
}

void SetPerItem(benchmark::State& state, int items) {
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What a list switch does: a new model filled from the file read from disk.
void BM_LoadList(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    ListFixture& fixture = Fixture(items);
    for (auto _ : state) {
        quorvex::ItemListModel model;
        if (!quorvex::LoadListItems(model, fixture.listPath).isEmpty()) state.SkipWithError("list not read whole");
        if (model.itemCount() != items) state.SkipWithError("items lost");
        benchmark::DoNotOptimize(model.itemCount());
    }
    SetPerItem(state, items);
    state.counters["file_MB"] = QFileInfo(fixture.listPath).size() / 1e6;
}
BENCHMARK(BM_LoadList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The load with every source looked up, as the look for gone sources does it after the load.
void BM_LoadListCheckingSources(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    ListFixture& fixture = Fixture(items);
    for (auto _ : state) {
        quorvex::ItemListModel model;
        quorvex::LoadGridFromFile(model, fixture.listPath);
        if (model.itemCount() != items) state.SkipWithError("items lost");
    }
    SetPerItem(state, items);
}
BENCHMARK(BM_LoadListCheckingSources)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveList(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    ListFixture& fixture = Fixture(items);
    const QString out = fixture.dir.filePath("saved.flst");
    for (auto _ : state) {
        if (!quorvex::SaveItemsToFile(fixture.rows, out).isEmpty()) state.SkipWithError("save failed");
    }
    SetPerItem(state, items);
}
BENCHMARK(BM_SaveList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
