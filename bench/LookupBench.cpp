// The whole lookup on the largest database: 10000 breakers per catalogue,
// selectivity tables of a million records whose matching pair is the last
// record. Each measure of the program runs beside a plain baseline that
// does the same reading or searching with nothing around it; the ratios
// are printed after the run.
//
// Run: LookupBench [google benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Rapport.h"
#include "catalog/Catalogue.h"
#include "catalog/Model.h"
#include "tools/Writer.h"

namespace {

using namespace trev;

// Device numbers of the matching pair; no other record holds it.
constexpr int16_t kNoAmont = writer::kGrandeBaseNoAmont, kNoAval = writer::kGrandeBaseNoAval;

// The database directory, written once and removed at exit.
class Base {
public:
    static Base& Get() {
        static Base base;
        return base;
    }
    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + name; }

    ~Base() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    Base() {
        std::random_device rd;
        const auto tmp = std::filesystem::temp_directory_path();
        std::filesystem::path p;
        do p = tmp / ("trev-bench-" + std::to_string(rd()));
        while (!std::filesystem::create_directory(p));
        dir_ = p.string() + "/";

        writer::EcritGrandeBase(p);
    }

    std::string dir_;
};

// Reads a whole file into one buffer: what any reading of it costs at least.
std::vector<char> LectureBrute(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    f.seekg(0, std::ios::end);
    std::vector<char> buf(static_cast<std::size_t>(f.tellg()));
    f.seekg(0);
    f.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    return buf;
}

// ---- Reading a catalogue ---------------------------------------------------

void BM_LitFichierAppareils(benchmark::State& state) {
    const std::string path = Base::Get().Path("ABC.dug");
    for (auto _ : state) {
        auto liste = std::make_unique<TListeDisjoncteurs>();
        TEnteteFichier entete;
        const uint16_t n = LitFichierAppareils(path, kTailleDisjoncteur, *liste, entete);
        if (n != 10000) state.SkipWithError("catalogue not read");
        benchmark::DoNotOptimize(liste->Get(n));
        LibereListeDisjoncteurs(n, liste);
    }
}
BENCHMARK(BM_LitFichierAppareils)->Unit(benchmark::kMillisecond);

void BM_LitFichierAppareils_Brut(benchmark::State& state) {
    const std::string path = Base::Get().Path("ABC.dug");
    for (auto _ : state) {
        auto buf = LectureBrute(path);
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_LitFichierAppareils_Brut)->Unit(benchmark::kMillisecond);

// ---- Loading a pair table --------------------------------------------------

void ChargeTable(benchmark::State& state, const char* name, uint16_t taille) {
    const std::string path = Base::Get().Path(name);
    std::vector<uint8_t> flux;
    for (auto _ : state) {
        // A fresh stream each time, as a new table replaces the old one.
        std::vector<uint8_t>().swap(flux);
        if (TForm1Model::ChargeFichierFlux(path, taille, flux) != 1000000) state.SkipWithError("table not read");
        benchmark::DoNotOptimize(flux.data());
    }
}
void BrutTable(benchmark::State& state, const char* name) {
    const std::string path = Base::Get().Path(name);
    for (auto _ : state) {
        auto buf = LectureBrute(path);
        benchmark::DoNotOptimize(buf.data());
    }
}
void BM_ChargeFichierFlux_Sel(benchmark::State& s) { ChargeTable(s, "ABC380.sel", sizeof(TLigneTable)); }
void BM_ChargeFichierFlux_Sel_Brut(benchmark::State& s) { BrutTable(s, "ABC380.sel"); }
void BM_ChargeFichierFlux_Csr(benchmark::State& s) { ChargeTable(s, "ABC380.csr", sizeof(TLigneTable2)); }
void BM_ChargeFichierFlux_Csr_Brut(benchmark::State& s) { BrutTable(s, "ABC380.csr"); }
BENCHMARK(BM_ChargeFichierFlux_Sel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeFichierFlux_Sel_Brut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeFichierFlux_Csr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeFichierFlux_Csr_Brut)->Unit(benchmark::kMillisecond);

// ---- The verdict -----------------------------------------------------------

// A main window over the database: scanned, the upstream manufacturer
// `constructeur` chosen, both sides filled with the first breakers of its
// catalogue, the function set to `code`.
struct Fenetre {
    TParametresDemarrage params;
    TForm1Model m{params};

    explicit Fenetre(int code, const std::string& constructeur = "ABC") {
        params.BaseDonnees = Base::Get().Dir();
        params.LimiteCalibre = 2147483647;  // as the first show sets it without a stored limit
        m.ConstructeurAmont = "Fabricant " + constructeur + " 2024 ";
        m.Init();
        auto& col = m.SmoothSpinner.Colonnes;
        col[0].Selection = 1;
        col[2].Selection = code - 11;
        m.Pret = true;
        ChangeConstructeur();
    }

    // What the upstream manufacturer handler does.
    void ChangeConstructeur() {
        m.ChoisitCote(true);
        m.TypeBase = 0;
        m.CalibreAmont = m.RemplitListesAppareils(true);
        Note(m.CmbxRefAmont, m.RefAmont);
        m.RemplitConstructeursAval();
        m.ChoisitCote(false);
        m.CalibreAval = m.RemplitListesAppareils(false);
        Note(m.CmbxRefAval, m.RefAval);
        m.ChargeTables();
        m.AfficheResultat();
    }

    // The verdict of the pair of the table's last record: the upstream
    // device is record 1, the downstream one record 2.
    void ChoisitPaire() {
        Choisit(m.CmbxRefAmont, 1);
        Choisit(m.CmbxRefAval, 2);
    }

private:
    static void Note(const TListe<TItemReference>& refs, std::string& ref) {
        if (!refs.SelectedText().empty())
            if (const TItemReference* item = refs.SelectedObject()) ref = item->RefCoupureCopie;
    }
    void Choisit(TListe<TItemReference>& refs, int index) {
        const TDisjoncteurRec* r = m.Cache[1].ListeDisj ? m.Cache[1].ListeDisj->Get(index) : nullptr;
        if (!r) return;
        refs.Clear();
        refs.Add("REF", std::make_unique<TItemReference>(TItemReference{index, Utf8Left(r->Ref_Interne.Value(), 15), ""}));
        refs.SetItemIndex(0);
    }
};

void Verdict(benchmark::State& state, int code, const char* attendu) {
    Fenetre f(code);
    f.ChoisitPaire();
    f.m.AfficheResultat();
    if (f.m.MmResultat.Text().find(attendu) == std::string::npos) {
        state.SkipWithError(("unexpected verdict: " + f.m.MmResultat.Text()).c_str());
        return;
    }
    for (auto _ : state) {
        f.m.AfficheResultat();
        benchmark::DoNotOptimize(f.m.MmResultat.Lines.data());
    }
}

template <class Ligne>
void BoucleBrute(benchmark::State& state, const char* name) {
    const auto buf = LectureBrute(Base::Get().Path(name));
    std::vector<Ligne> lignes(buf.size() / sizeof(Ligne));
    std::memcpy(lignes.data(), buf.data(), lignes.size() * sizeof(Ligne));
    int32_t amont = kNoAmont, aval = kNoAval;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amont);
        benchmark::DoNotOptimize(aval);
        const Ligne* trouve = nullptr;
        for (const Ligne& l : lignes)
            if (l.NoAmont == amont && l.NoAval == aval) {
                trouve = &l;
                break;
            }
        benchmark::DoNotOptimize(trouve);
    }
}

void BM_AfficheResultat_Sel(benchmark::State& s) { Verdict(s, 12, "2500 A"); }
void BM_AfficheResultat_Sel_Brut(benchmark::State& s) { BoucleBrute<TLigneTable>(s, "ABC380.sel"); }
void BM_AfficheResultat_Csr(benchmark::State& s) { Verdict(s, 13, " kA"); }
void BM_AfficheResultat_Csr_Brut(benchmark::State& s) { BoucleBrute<TLigneTable2>(s, "ABC380.csr"); }
BENCHMARK(BM_AfficheResultat_Sel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfficheResultat_Sel_Brut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfficheResultat_Csr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfficheResultat_Csr_Brut)->Unit(benchmark::kMillisecond);

// ---- A change of upstream manufacturer, every file already in memory -------

// Argument 0: the catalogue of 400 references per rating; 1: the one of a
// single rating with 10000 references.
void BM_ChangementConstructeurAmont(benchmark::State& state) {
    Fenetre f(12, state.range(0) == 0 ? "ABC" : "XYZ");
    if (f.m.CmbxRefAmont.Count() == 0 || !f.m.TableSelOk) {
        state.SkipWithError("database not loaded");
        return;
    }
    for (auto _ : state) {
        f.ChangeConstructeur();
        benchmark::DoNotOptimize(f.m.MmResultat.Lines.data());
    }
    state.counters["references"] = f.m.CmbxRefAmont.Count();
}
BENCHMARK(BM_ChangementConstructeurAmont)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The ratios, then the time of a change of upstream manufacturer against
// its target.
class Rapport : public bench::Rapport {
protected:
    void Complete(const std::map<std::string, double>& temps) override {
        for (const auto& [name, t] : temps)
            if (name.rfind("BM_ChangementConstructeurAmont", 0) == 0)
                std::printf("%-36s %9.3f ms  (target: under 20 ms)\n", name.c_str(), t);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Base::Get();  // written before any measure
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
