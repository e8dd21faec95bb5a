// How long an item command holds up the main window on a list of 100 000 items: the command
// itself and the hand-over of its save, which then runs on the saver's worker. The worker's
// writing is waited for outside the timed part, so each command starts with no save pending.

#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "app/lists/ItemListFile.h"
#include "app/lists/ui/ItemGridView.h"
#include "app/shell/ui/mainwindow/MainWindow.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/registry/RegistryRoutines.h"
#include "platform/system/testing/FakeSystemActions.h"
#include "testing/QtApplication.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

using namespace quorvex;

constexpr int kItems = 100000;

class NoExaminer : public IMediaExaminer {
public:
    MediaFacts examine(const QString&) override { return {}; }
};

// A main window over a scratch store, application folder and a list of kItems items.
struct BigListWindow {
    QTemporaryDir store, app, lists;
    ScriptedDialogs dialogs;
    FakeSystemActions system;
    NoExaminer examiner;
    std::unique_ptr<MainWindow> window;

    BigListWindow() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        quorvex::testing::EnsureApplication();
        ::setenv(kRegistryRootVariable, store.path().toLocal8Bit().constData(), 1);
        ::setenv("QUORVEX_APP_FOLDER", app.path().toLocal8Bit().constData(), 1);
        for (const char* sub : {GeneralSubkey, EventsSubkey, TagsSubkey})
            QDir().mkpath(store.path() + "/SOFTWARE/" + CompanyKey + "/" + ProductName + "/" + sub);
        CurrentOptions() = AppOptions();
        CurrentOptions().ListsFolder = lists.path() + "/";

        const QString source = app.filePath("clip.avi");
        QFile(source).open(QIODevice::WriteOnly);
        std::vector<ItemRow> rows(kItems);
        for (int i = 0; i < kItems; ++i) {
            ItemRow& row = rows[size_t(i)];
            row.cell(ItemColumn::File) = QStringLiteral("Holiday clip %1.avi").arg(i);
            row.cell(ItemColumn::Time) = QStringLiteral("0:03:25");
            row.cell(ItemColumn::Size) = QStringLiteral("24.6 MB");
            row.cell(ItemColumn::Range) = QStringLiteral("All");
            row.cell(ItemColumn::Progress) = QStringLiteral("Ready.");
            row.cell(ItemColumn::Source) = source;
            row.cell(ItemColumn::RangeAll) = QStringLiteral("1");
            row.cell(ItemColumn::FileInfo) = BuildItemSummary("mpeg4", "640x480", "25", "mp3", "44100", "128", 2);
            row.cell(ItemColumn::VideoCodec) = QStringLiteral("mpeg4");
            row.cell(ItemColumn::AudioCodec) = QStringLiteral("mp3");
            row.cell(ItemColumn::Percent) = QStringLiteral("0");
        }
        if (!SaveItemsToFile(rows, lists.filePath("Big.flst")).isEmpty()) std::abort();

        MainWindowServices services;
        services.dialogs = &dialogs;
        services.system = &system;
        services.examiner = &examiner;
        window = std::make_unique<MainWindow>(std::move(services));
        window->show();
        QApplication::processEvents();
        // The commands are timed on the whole list, not on the wait for its rest.
        window->finishListLoad();
    }
    ~BigListWindow() {
        window->waitForListSaves();
        dialogs.answerMessage(DialogAnswer::Yes);
        window->close();
    }
};

void RunCommand(benchmark::State& state, const char* command, int row) {
    BigListWindow big;
    if (big.window->items().itemCount() != kItems) state.SkipWithError("the list did not load");
    for (auto _ : state) {
        big.window->grid()->selectRow(row, 3);
        big.window->runCommand(QString::fromLatin1(command));
        state.PauseTiming();
        big.window->waitForListSaves();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items_left"] = big.window->items().itemCount();
    if (!big.dialogs.messages().isEmpty()) state.SkipWithError("a save failed");
}

void BM_MoveDownIn100000(benchmark::State& state) { RunCommand(state, "Move Down", kItems / 2); }
BENCHMARK(BM_MoveDownIn100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_MarkUnmarkAllIn100000(benchmark::State& state) { RunCommand(state, "MarkUnmark All", 0); }
BENCHMARK(BM_MarkUnmarkAllIn100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Each iteration removes one item from the middle, so the list shrinks by the iteration count.
void BM_RemoveIn100000(benchmark::State& state) { RunCommand(state, "Remove", kItems / 2); }
BENCHMARK(BM_RemoveIn100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// What every command cost before saves left the window: the whole list written on its thread.
void BM_SaveOnTheWindowsThread100000(benchmark::State& state) {
    BigListWindow big;
    for (auto _ : state) {
        if (!SaveGridToFile(big.window->items(), big.lists.filePath("Big.flst")).isEmpty())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOnTheWindowsThread100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
