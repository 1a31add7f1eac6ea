// The grid's paste on the switch sheet's grid (61 columns): a clip text of
// 1000 switch rows pasted through the clipboard, with the paste's events,
// empty-cell defaults and the storing of every row (and as the Ctrl+V key
// pastes, without the defaults), beside the library's SSClipIn of the same
// text into the same grid without any of them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Rapport.h"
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
    mime->setData(QLatin1String(gridlib::SS_MIME_BLOCK), QByteArray::fromStdString(ClipText()));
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

// The same text written into the same grid by the library alone.
void ClipIn(benchmark::State& state) {
    const std::string& text = ClipText();
    for (auto _ : state) {
        state.PauseTiming();
        auto grille = std::make_unique<Grille>();
        const gridlib::HWND w = grille->g.Handle();
        state.ResumeTiming();
        gridlib::SSClipIn(w, 1, 1, 61, kRows, text.data(), static_cast<std::int32_t>(text.size()));
        state.PauseTiming();
        if (grille->g.GetData(61, kRows).empty()) state.SkipWithError("the rows were not written");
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
    benchmark::Initialize(&argc, argv);
    trev::bench::Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
