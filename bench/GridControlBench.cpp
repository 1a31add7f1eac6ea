// The grid control on screen: one screen of a virtual grid of 1,000,000
// rows with the switch sheet's 61 columns, painted through the control (its
// paint hook assigned), and a page down whose new rows the application
// loads as records (TransferRow, as the data sheets bind them), against
// painting as many plain text cells with QPainter alone, and against the
// floor of bench/support/PaintFloor.h (cached static texts, the same grid
// lines and header cells), whose page down does the same loading.
// Offscreen, all into an image of the view's size (the copy of a window to the screen is
// the platform's, the same for any widget, and left out).
//
// Run: GridControlBench [google benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <chrono>
#include <string>
#include <vector>

#include "bench/Rapport.h"
#include "bench/support/PaintFloor.h"
#include "gridlib/SpreadView.h"
#include "tests/sheets/FichesCompletes.h"

namespace {

using namespace trev;
using namespace gridlib;

constexpr std::int32_t kRows = 1000000;
const QSize kScreen(1280, 800);

class Grid {
public:
    Grid() {
        g.resize(kScreen);
        g.SetMaxRows(kRows);
        fixture::GrilleInterrupteur(g);
        g.SetVirtualMode(-1);
        g.SetVirtualMaxRows(kRows);
        record = fixture::InterrupteurComplet();
        g.OnVReadData = [this](TCustomFSpread*, SS_QUERYDATA* q) {
            const auto start = std::chrono::steady_clock::now();
            Load(q->Row, q->RowsNeeded);
            q->RowsLoaded = q->RowsNeeded;
            loaded += q->RowsNeeded;
            loading += std::chrono::steady_clock::now() - start;
            return true;
        };
        g.OnPaint = [this](TCustomFSpread*, QPainter* canvas, const QRect& r) {
            canvas->setPen(Qt::NoPen);
            ++hooks;
            benchmark::DoNotOptimize(r);
        };
        g.show();
        QApplication::processEvents();
        image = QImage(Port()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    // The application's loading of `count` rows from `first`: a record each.
    void Load(std::int32_t first, std::int32_t count) {
        for (std::int32_t r = first; r < first + count; ++r) {
            record.Calibre = 1 + r % 1000;
            record.NoAsIcmDisj = r;
            g.TransferRow(r, &record, 2);
        }
    }
    QWidget* Port() const { return g.View()->viewport(); }
    // A frame: the view's paint, then the grid's posted messages (the
    // loading batch turns the redraw switch back on through one of them).
    void Paint() {
        Port()->render(&image);
        SSDispatchPostedMessages();
    }
    std::int32_t VisibleCells() {
        std::int32_t right = 0, bottom = 0, left = 0, top = 0;
        g.GetBottomRightCell(right, bottom);
        g.GetTopLeftCell(left, top);
        return (right - left + 1) * (bottom - top + 1);
    }

    TFSpread7 g;
    TInterrupteurRec record;
    QImage image;
    std::int64_t loaded = 0, hooks = 0;
    std::chrono::steady_clock::duration loading{};
};

void BM_PaintScreen(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    for (auto _ : state) grid.Paint();
    state.counters["cells"] = grid.VisibleCells();
    if (grid.hooks == 0) state.SkipWithError("the paint hook was not called");
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

// A page down as the user's click below the thumb, the rows it brings
// loaded and the screen painted.
void BM_ScrollPage(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    QScrollBar* bar = grid.g.View()->verticalScrollBar();
    const std::int64_t first = grid.loaded;
    for (auto _ : state) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        grid.Paint();
    }
    state.counters["cells"] = grid.VisibleCells();
    state.counters["rows_loaded"] = static_cast<double>(grid.loaded);
    state.counters["rows_a_page"] = benchmark::Counter(static_cast<double>(grid.loaded - first), benchmark::Counter::kAvgIterations);
    // The application's share: the records of the rows loaded, per page.
    state.counters["load_ms"] = benchmark::Counter(std::chrono::duration<double, std::milli>(grid.loading).count(),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);

// As many plain text cells with QPainter alone: a background and a text
// each, the texts those of the grid's screen.
void PlainTextCells(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    struct Cell {
        QRect rect;
        QString text;
    };
    std::vector<Cell> cells;
    std::int32_t right = 0, bottom = 0;
    grid.g.GetBottomRightCell(right, bottom);
    for (std::int32_t r = 1; r <= bottom; ++r)
        for (std::int32_t c = 1; c <= right; ++c) {
            RECT rc{};
            grid.g.GetCellRect(c, r, rc);
            cells.push_back({QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)),
                             QString::fromStdString(grid.g.GetData(c, r))});
        }
    QImage image(grid.image.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        p.setFont(grid.g.View()->font());
        for (const Cell& cell : cells) {
            p.fillRect(cell.rect, Qt::white);
            p.drawText(cell.rect.adjusted(2, 1, -3, -2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cell.text);
        }
    }
    state.counters["cells"] = static_cast<double>(cells.size());
}
// Kept for comparison only: QPainter lays each text out again at every
// call, more than a grid needs, so it is no floor.
void BM_PlainTextCells(benchmark::State& state) { PlainTextCells(state); }
BENCHMARK(BM_PlainTextCells)->Unit(benchmark::kMillisecond);

// The floor: one screen, and a page down. The page down does the
// application's loading of as many new rows as a page of the grid brings
// (Load: a record each, into the same grid, below the rows it has loaded),
// so that both sides count the same loading; then it paints the screen.
// What it leaves out is the grid's own work: finding the rows to ask for,
// scrolling, and laying out the new texts (the floor's texts are laid out
// once beforehand, the least a grid can do).
void BM_PaintScreen_Brut(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    const trev::bench::PaintFloor floor(grid.g.Handle(), grid.Port());
    QImage image(grid.image.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) floor.Paint(image);
    state.counters["cells"] = static_cast<double>(floor.Cells());
}
void BM_ScrollPage_Brut(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    const trev::bench::PaintFloor floor(grid.g.Handle(), grid.Port());
    QImage image(grid.image.size(), QImage::Format_ARGB32_Premultiplied);
    // The rows a page down brings: the scroll bar's page step (in rows).
    const std::int32_t page = grid.g.View()->verticalScrollBar()->pageStep();
    std::int32_t next = static_cast<std::int32_t>(grid.loaded) + 1;
    std::int64_t loaded = 0;
    for (auto _ : state) {
        grid.Load(next, page);
        next += page, loaded += page;
        floor.Paint(image);
    }
    state.counters["cells"] = static_cast<double>(floor.Cells());
    state.counters["rows_a_page"] = benchmark::Counter(static_cast<double>(loaded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintScreen_Brut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPage_Brut)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return trev::bench::Execute(argc, argv);
}
