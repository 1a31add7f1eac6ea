// The grid's paste on the switch sheet's grid (61 columns): a clip text of
// 1000 switch rows pasted through the clipboard, with the paste's events,
// empty-cell defaults and the storing of every row (and as the Ctrl+V key
// pastes, without the defaults).
//
// The baseline (_Brut) is the work no paste can do without: the library's
// SSClipIn of the same text into the same grid, then each pasted row read
// back into a record (TransferRow, mode 1) and handed to the same store.
// It leaves out what the paste adds on purpose: the clipboard's text taken
// from the system, the block and its size checked, the list-only drop-down
// cells opened and closed around the writing, each cell's lock asked, the
// paste's own cell writes with their change marks, the data-change message
// of every row and the pending row kept for a refused store.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Rapport.h"
#include "grid/fpSpread7.h"
#include "gridlib/SpreadView.h"
#include "tests/sheets/FichesCompletes.h"

namespace {

using namespace trev;

constexpr std::int32_t kRows = 1000;

// The clip text of 1000 switch rows, as the grid copies it.
const std::string& ClipText() {
    static const std::string text = [] {
        std::vector<std::uint8_t> all = fixture::Interrupteurs(kRows);
        TFSpread7 g;
        g.SetMaxRows(kRows);
        fixture::GrilleInterrupteur(g);
        g.TransferAll(all.data(), 2);
        const gridlib::HGLOBAL h = g.ClipOut(1, 1, 61, kRows);
        std::string clip(static_cast<const char*>(gridlib::GlobalLock(h)));
        gridlib::GlobalUnlock(h);
        gridlib::GlobalFree(h);
        return clip;
    }();
    return text;
}

struct Grille {
    TFSpread7 g;
    std::int32_t stored = 0;
    Grille() {
        g.SetMaxRows(kRows);
        fixture::GrilleInterrupteur(g);
        g.OnVSaveData = [this](TCustomFSpread*, std::int32_t, void*, std::uint16_t) { return ++stored > 0; };
    }
};

// Paste (the defaults of each pasted row's empty cells forced on), or the
// Ctrl+V key's PasteDefault (the grid's own setting: off).
void Paste(benchmark::State& state, bool defaults) {
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(trev::BlockClipFormat), QByteArray::fromStdString(ClipText()));
    QGuiApplication::clipboard()->setMimeData(mime);
    for (auto _ : state) {
        state.PauseTiming();
        auto grille = std::make_unique<Grille>();
        state.ResumeTiming();
        const bool pasted = defaults ? grille->g.Paste() : grille->g.PasteDefault();
        state.PauseTiming();
        if (!pasted || grille->stored != kRows || grille->g.GetData(61, kRows).empty())
            state.SkipWithError("the rows were not pasted");
        grille.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

// The same text written into the same grid by the library alone, then
// every row read into a record and stored.
void ClipIn(benchmark::State& state) {
    const std::string& text = ClipText();
    for (auto _ : state) {
        state.PauseTiming();
        auto grille = std::make_unique<Grille>();
        const gridlib::HWND w = grille->g.Handle();
        std::vector<std::uint8_t> record(static_cast<std::size_t>(grille->g.TransferRow(1, nullptr, 0)));
        state.ResumeTiming();
        gridlib::SSClipIn(w, 1, 1, 61, kRows, text.data(), static_cast<std::int32_t>(text.size()));
        for (std::int32_t r = 1; r <= kRows; ++r) {
            grille->g.TransferRow(r, record.data(), 1);
            grille->g.OnVSaveData(&grille->g, r, record.data(), static_cast<std::uint16_t>(record.size()));
        }
        state.PauseTiming();
        if (grille->stored != kRows || grille->g.GetData(61, kRows).empty())
            state.SkipWithError("the rows were not written");
        grille.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void BM_PasteSwitches(benchmark::State& state) { Paste(state, true); }
void BM_PasteSwitches_Brut(benchmark::State& state) { ClipIn(state); }
void BM_CtrlVSwitches(benchmark::State& state) { Paste(state, false); }
void BM_CtrlVSwitches_Brut(benchmark::State& state) { ClipIn(state); }
BENCHMARK(BM_PasteSwitches)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PasteSwitches_Brut)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CtrlVSwitches)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CtrlVSwitches_Brut)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return trev::bench::Execute(argc, argv);
}
