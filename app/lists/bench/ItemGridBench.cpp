// How the item grid copes with a list of 10 000 items: filling it, and drawing one screen of it
// after a scroll (what a user feels while scrolling).

#include "app/lists/ItemListModel.h"
#include "app/lists/ui/ItemGridView.h"
#include "testing/QtApplication.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace quorvex;

// Chooses the offscreen platform unless the environment already names one (setenv's last argument
// 0 keeps an existing value). It must run before the application object is made.
void App() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    quorvex::testing::EnsureApplication();
}

// Each row gets its own file name; Progress and Percent repeat every 100 rows, e.g. row 250 gets
// "50%" and "0.5".
std::vector<ItemRow> Items(int count) {
    std::vector<ItemRow> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ItemRow& row = rows[static_cast<size_t>(i)];
        row.cell(ItemColumn::File) = QStringLiteral("Holiday film %1.avi").arg(i);
        row.cell(ItemColumn::Time) = QStringLiteral("0:03:20");
        row.cell(ItemColumn::Size) = QStringLiteral("21.4 MB");
        row.cell(ItemColumn::Range) = QStringLiteral("All");
        row.cell(ItemColumn::Progress) = QStringLiteral("%1%").arg(i % 100);
        row.cell(ItemColumn::Percent) = QString::number((i % 100) / 100.0);
    }
    return rows;
}

void BM_FillGrid(benchmark::State& state) {
    App();
    const std::vector<ItemRow> rows = Items(int(state.range(0)));
    ItemListModel model;
    ItemGridView view(&model);
    view.resize(900, 500);
    view.show();
    // Each pass refills the whole model and then processes events, so the measured time includes
    // the view's reaction, not only the model change.
    for (auto _ : state) {
        model.setItems(rows);
        view.selectRow(0, 1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillGrid)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScrollAndDraw(benchmark::State& state) {
    App();
    ItemListModel model;
    model.setItems(Items(10000));
    ItemGridView view(&model);
    view.resize(900, 500);
    view.show();
    QPixmap target(view.viewport()->size());
    int step = 0;
    for (auto _ : state) {
        // Steps of 997 modulo the scroll maximum jump across the list, so successive passes land
        // on far-apart rows: with a maximum of 9990, pass 11 goes to 10967 mod 9990 = 977.
        view.verticalScrollBar()->setValue((step++ * 997) % view.verticalScrollBar()->maximum());
        // Renders only the viewport into a pixmap of its size, which is one screen's worth of
        // drawing.
        view.viewport()->render(&target);
    }
}
BENCHMARK(BM_ScrollAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
