// Painting the visible grid: one screen of a virtual grid of 1,000,000 rows
// and 61 columns (the switch sheet's width), and a page down with the rows
// it asks for loaded by the application (LoadRow: 61 SSSetData a row),
// against painting as many plain text cells with QPainter alone, and
// against the floor of bench/support/PaintFloor.h (the same screen's texts
// from cached static texts, the same grid lines and header cells), whose
// page down does the same loading. Offscreen, into an image of the view's
// size.
//
// Run: GridViewBench [google benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "bench/Rapport.h"
#include "bench/support/PaintFloor.h"
#include "gridlib/SpreadView.h"
#include "gridlib/UserActions.h"

namespace {

using namespace gridlib;

constexpr std::int32_t kCols = 61;
constexpr std::int32_t kRows = 1000000;
const QSize kScreen(1280, 800);

// A row as the application loads it: texts, numbers, check boxes, list items.
void LoadRow(HWND w, std::int32_t row) {
    for (std::int32_t c = 1; c <= kCols; ++c) {
        std::string text;
        switch (c % 5) {
            case 0: text = "Réf " + std::to_string(row) + "-" + std::to_string(c); break;
            case 1: text = std::to_string(row * 7 % 1000); break;
            case 2: text = std::to_string(row % 97) + ".25"; break;
            case 3: text = row % 2 ? '1' : '0'; break;
            default: text = row % 3 ? "Courbe C" : "Courbe D"; break;
        }
        SSSetData(w, c, row, text.c_str());
    }
}

// The grid, shown in a view that loads the rows it asks for.
class Grid {
public:
    Grid() : w(SSCreateWindow()) {
        SSSetMaxCols(w, kCols);
        SSSetMaxRows(w, kRows);
        SSSetBool(w, SSB_VIRTUALMODE, SS_TRUE);
        SS_CELLTYPE ct;
        for (std::int32_t c = 1; c <= kCols; ++c) {
            switch (c % 5) {
                case 1: SSSetTypeIntegerExt(w, &ct, 0, 0, 100000, 0, 1); break;
                case 2: SSSetTypeFloatExt(w, &ct, 0, 6, 2, 0, 1e6, nullptr); break;
                case 3: SSSetTypeCheckBox(w, &ct, 0, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); break;
                case 4: SSSetTypeComboBoxEx(w, &ct, 0, "Courbe B\tCourbe C\tCourbe D\t", 0, 0, 0, 0, 1); break;
                default: SSSetTypeEdit(w, &ct, 0, 30, SS_CHRSET_CHR, SS_CASE_NOCASE); break;
            }
            SSSetCellType(w, c, -1, &ct);
        }
        SSSetButtonDrawMode(w, 1);
        previous = SSSubclassWindow(w, [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            if (msg == SSM_QUERYDATA) {
                auto* q = reinterpret_cast<SS_QUERYDATA*>(lp);
                for (std::int32_t r = q->Row; r < q->Row + q->RowsNeeded; ++r) LoadRow(h, r);
                q->RowsLoaded = q->RowsNeeded;
                loaded += q->RowsNeeded;
            }
            return previous(h, msg, wp, lp);
        });
        view = std::make_unique<SpreadView>(w);
        view->resize(kScreen);
        view->show();
        QApplication::processEvents();
        image = QImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    ~Grid() {
        view.reset();
        SSDestroyWindow(w);
    }
    void Paint() { view->viewport()->render(&image); }
    std::int32_t VisibleCells() const {
        std::int32_t right = 0, bottom = 0, left = 0, top = 0;
        SSGetBottomRightCell(w, &right, &bottom);
        SSGetTopLeftCell(w, &left, &top);
        return (right - left + 1) * (bottom - top + 1);
    }

    HWND w;
    WindowProc previous;
    std::unique_ptr<SpreadView> view;
    QImage image;
    std::int64_t loaded = 0;
};

void BM_PaintScreen(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    for (auto _ : state) grid.Paint();
    state.counters["cells"] = grid.VisibleCells();
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

void BM_ScrollPageAndPaint(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    QScrollBar* bar = grid.view->verticalScrollBar();
    const std::int64_t first = grid.loaded;
    for (auto _ : state) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        grid.Paint();
    }
    state.counters["cells"] = grid.VisibleCells();
    state.counters["rows_loaded"] = static_cast<double>(grid.loaded);
    state.counters["rows_a_page"] = benchmark::Counter(static_cast<double>(grid.loaded - first), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScrollPageAndPaint)->Unit(benchmark::kMillisecond);

// As many plain text cells with QPainter alone: a background and a text
// each, the texts those of the grid's screen.
void BM_PlainTextCells(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    struct Cell {
        QRect rect;
        std::string text;
    };
    std::vector<Cell> cells;
    std::int32_t right = 0, bottom = 0;
    SSGetBottomRightCell(grid.w, &right, &bottom);
    for (std::int32_t r = 1; r <= bottom; ++r)
        for (std::int32_t c = 1; c <= right; ++c) {
            RECT rc{};
            SSGetCellRect(grid.w, c, r, &rc);
            std::string text(static_cast<std::size_t>(SSGetDataLen(grid.w, c, r)) + 1, '\0');
            text.resize(static_cast<std::size_t>(SSGetData(grid.w, c, r, text.data())));
            cells.push_back({QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)), text});
        }
    QImage image(grid.image.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        p.setFont(grid.view->font());
        for (const Cell& cell : cells) {
            p.fillRect(cell.rect, Qt::white);
            p.drawText(cell.rect.adjusted(2, 1, -3, -2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QString::fromUtf8(cell.text.data(), static_cast<qsizetype>(cell.text.size())));
        }
    }
    state.counters["cells"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_PlainTextCells)->Unit(benchmark::kMillisecond);

// The floor: one screen, and a page down. The page down does the
// application's loading of as many new rows as a page of the grid brings
// (LoadRow, into the same grid, the rows below those it has loaded), so
// that both sides count the same loading; then it paints the screen. What
// it leaves out is the grid's own work: finding the rows to ask for,
// scrolling, and laying out the new texts (the floor's texts are laid out
// once beforehand, the least a grid can do).
void BM_PaintScreen_Brut(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    const trev::bench::PaintFloor floor(grid.w, grid.view->viewport());
    QImage image(grid.image.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) floor.Paint(image);
    state.counters["cells"] = static_cast<double>(floor.Cells());
}
void BM_ScrollPageAndPaint_Brut(benchmark::State& state) {
    Grid grid;
    grid.Paint();
    const trev::bench::PaintFloor floor(grid.w, grid.view->viewport());
    QImage image(grid.image.size(), QImage::Format_ARGB32_Premultiplied);
    // The rows a page down brings: the scroll bar's page step (in rows).
    const std::int32_t page = grid.view->verticalScrollBar()->pageStep();
    std::int32_t next = static_cast<std::int32_t>(grid.loaded) + 1;
    std::int64_t loaded = 0;
    for (auto _ : state) {
        for (std::int32_t r = next; r < next + page; ++r) LoadRow(grid.w, r);
        next += page, loaded += page;
        floor.Paint(image);
    }
    state.counters["cells"] = static_cast<double>(floor.Cells());
    state.counters["rows_a_page"] = benchmark::Counter(static_cast<double>(loaded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintScreen_Brut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPageAndPaint_Brut)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return trev::bench::Execute(argc, argv);
}
