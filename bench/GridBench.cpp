// The grid library with the breaker sheet's 137 typed columns: filling
// 10000 rows through SSSetData and taking the whole block out with
// SSClipOut, each beside its baseline (_Brut; the ratio asked is at most
// 2); and the memory the grid holds: a grid of that size with one row of
// data, and the filled grid (counted by the allocator, rounded as it
// rounds).
//
// The fill's baseline builds the same texts and keeps them as compactly as
// memory allows: their bytes back to back in one buffer reserved for them
// all, and the end of each in a reserved table. It leaves out what the
// grid adds on purpose: each cell found by its column and row, its type's
// text checked and kept per cell so that a cell is read, changed or
// cleared on its own. The clip-out's baseline joins the kept texts with
// the block's separators: it leaves out the walk over the grid's cells.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/Rapport.h"
#include "bench/support/CountingAllocator.h"
#include "gridlib/Spread.h"
#include "tests/gridlib/DataSheetGrids.h"

namespace {

using namespace gridlib;

constexpr std::int32_t kRows = 10000;

const std::vector<fixture::Column>& Columns() {
    static const std::vector<fixture::Column> cols = fixture::BreakerColumns();
    return cols;
}

HWND TypedGrid() {
    const HWND w = SSCreateWindow();
    SSSetMaxRows(w, kRows);
    fixture::ApplyColumns(w, Columns());
    return w;
}

void Fill(HWND w) {
    const auto& cols = Columns();
    std::string text;
    for (std::int32_t r = 1; r <= kRows; ++r)
        for (std::int32_t c = 1; c <= static_cast<std::int32_t>(cols.size()); ++c) {
            fixture::SampleText(cols[c - 1], c, r, text);
            SSSetData(w, c, r, text.c_str());
        }
}

std::vector<std::string> PlainTexts() {
    const auto& cols = Columns();
    std::vector<std::string> texts(static_cast<std::size_t>(kRows) * cols.size());
    std::string text;
    std::size_t i = 0;
    for (std::int32_t r = 1; r <= kRows; ++r)
        for (std::int32_t c = 1; c <= static_cast<std::int32_t>(cols.size()); ++c) {
            fixture::SampleText(cols[c - 1], c, r, text);
            texts[i++] = text;
        }
    return texts;
}

void BM_FillThroughSSSetData(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const HWND w = TypedGrid();
        state.ResumeTiming();
        Fill(w);
        state.PauseTiming();
        std::int32_t cols = 0, rows = 0;
        SSGetDataCnt(w, &cols, &rows);
        if (cols != 137 || rows != kRows) state.SkipWithError("the grid is not full");
        SSDestroyWindow(w);
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(kRows) * 137;
}
BENCHMARK(BM_FillThroughSSSetData)->Unit(benchmark::kMillisecond);

// The same texts built into one reserved buffer.
void BM_FillThroughSSSetData_Brut(benchmark::State& state) {
    const auto& cols = Columns();
    const std::size_t cells = static_cast<std::size_t>(kRows) * cols.size();
    static const std::size_t bytes = [] {
        std::size_t n = 0;
        for (const std::string& t : PlainTexts()) n += t.size();
        return n;
    }();
    std::string text;
    for (auto _ : state) {
        std::string buffer;
        buffer.reserve(bytes);
        std::vector<std::uint32_t> ends;
        ends.reserve(cells);
        for (std::int32_t r = 1; r <= kRows; ++r)
            for (std::int32_t c = 1; c <= static_cast<std::int32_t>(cols.size()); ++c) {
                fixture::SampleText(cols[c - 1], c, r, text);
                buffer += text;
                ends.push_back(static_cast<std::uint32_t>(buffer.size()));
            }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::DoNotOptimize(ends.data());
        state.PauseTiming();
        if (ends.size() != cells) state.SkipWithError("not every text was kept");
        buffer = {};
        ends = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillThroughSSSetData_Brut)->Unit(benchmark::kMillisecond);

// The same texts built and kept, one string a cell.
void BM_FillPlainTexts(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> texts = PlainTexts();
        benchmark::DoNotOptimize(texts.data());
        state.PauseTiming();
        texts = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillPlainTexts)->Unit(benchmark::kMillisecond);

// The texts built and dropped: what both fills spend before keeping them.
void BM_BuildTextsOnly(benchmark::State& state) {
    const auto& cols = Columns();
    std::string text;
    for (auto _ : state)
        for (std::int32_t r = 1; r <= kRows; ++r)
            for (std::int32_t c = 1; c <= static_cast<std::int32_t>(cols.size()); ++c) {
                fixture::SampleText(cols[c - 1], c, r, text);
                benchmark::DoNotOptimize(text.data());
            }
}
BENCHMARK(BM_BuildTextsOnly)->Unit(benchmark::kMillisecond);

void BM_ClipOutWholeBlock(benchmark::State& state) {
    const HWND w = TypedGrid();
    Fill(w);
    std::size_t size = 0;
    for (auto _ : state) {
        const HGLOBAL h = SSClipOut(w, 1, 1, -1, -1);
        size = GlobalSize(h);
        GlobalFree(h);
    }
    SSDestroyWindow(w);
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ClipOutWholeBlock)->Unit(benchmark::kMillisecond);

// The same block text joined from the kept strings.
void BM_ClipOutWholeBlock_Brut(benchmark::State& state) {
    const std::vector<std::string> texts = PlainTexts();
    const std::size_t cols = Columns().size();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string block;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            block += texts[i];
            block += (i + 1) % cols == 0 ? "\r\n" : "\t";
        }
        size = block.size() + 1;
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ClipOutWholeBlock_Brut)->Unit(benchmark::kMillisecond);

// Bytes held: a 10000 x 137 grid with one row of data (its last one), the
// filled grid, the highest count while it filled, and the plain strings.
void BM_Memory(benchmark::State& state) {
    for (auto _ : state) {
        const std::size_t before = bench::LiveBytes();
        const HWND w = TypedGrid();
        const std::size_t typed = bench::LiveBytes() - before;
        const auto& cols = Columns();
        std::string text;
        for (std::int32_t c = 1; c <= static_cast<std::int32_t>(cols.size()); ++c) {
            fixture::SampleText(cols[c - 1], c, kRows, text);
            SSSetData(w, c, kRows, text.c_str());
        }
        state.counters["one_row_bytes"] = static_cast<double>(bench::LiveBytes() - before - typed);
        SSClearDataRange(w, 1, kRows, -1, kRows);
        bench::ResetPeakBytes();
        Fill(w);
        state.counters["filled_bytes"] = static_cast<double>(bench::LiveBytes() - before);
        state.counters["filled_peak_bytes"] = static_cast<double>(bench::PeakBytes() - before);
        SSDestroyWindow(w);
        const std::size_t plainBefore = bench::LiveBytes();
        {
            const std::vector<std::string> texts = PlainTexts();
            state.counters["plain_strings_bytes"] = static_cast<double>(bench::LiveBytes() - plainBefore);
        }
    }
}
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return trev::bench::Execute(argc, argv);
}
