// The whole lookup on the largest database: 10000 breakers per catalogue,
// selectivity tables of a million records whose matching pair is the last
// record. Each measure of the program runs beside a plain baseline that
// does the same reading or searching with nothing around it; the ratios
// are printed after the run. The reads are measured with the file in the
// system's cache and, as at the first start after the machine's, out of it
// (_Froid).
//
// Run: LookupBench [google benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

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
        // ABC's upstream-only catalogue: its moulded-case breakers (to be
        // listed upstream) and its motor breakers, the same records as
        // ABC's under a header of its own.
        for (const char* ext : {".dug", ".dmt"}) {
            const auto variante = p / (std::string("ABCa") + ext);
            std::filesystem::copy_file(p / (std::string("ABC") + ext), variante);
            const TEnteteFichier e = writer::Entete("Fabricant ABC amont", "2024");
            std::fstream f(variante, std::ios::binary | std::ios::in | std::ios::out);
            f.write(reinterpret_cast<const char*>(&e), sizeof e);
        }
    }

    std::string dir_;
};

// Reads a whole file in one read into one buffer that is not cleared
// first: what any reading of it costs at least.
std::unique_ptr<char[]> LectureBrute(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    f.seekg(0, std::ios::end);
    const auto taille = static_cast<std::size_t>(f.tellg());
    std::unique_ptr<char[]> buf(new char[taille]);
    f.seekg(0);
    f.read(buf.get(), static_cast<std::streamsize>(taille));
    return buf;
}

// Drops the file's pages from the system's cache, so that the next read
// goes to the disk as the first read after the machine's start does.
void Evince(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Runs `lecture` with the file `path` out of the system's cache (cold) or
// in it (warm).
template <class F>
void Lecture(benchmark::State& state, const std::string& path, bool froid, F lecture) {
    for (auto _ : state) {
        if (froid) {
            state.PauseTiming();
            Evince(path);
            state.ResumeTiming();
        }
        lecture();
    }
}

// ---- Reading a catalogue ---------------------------------------------------
// Warm (the file in the system's cache, as a start after another finds it)
// and cold (_Froid: the file read from the disk), each beside the plain
// read of the same file (_Brut).

void LitCatalogue(benchmark::State& state, bool froid) {
    const std::string path = Base::Get().Path("ABC.dug");
    Lecture(state, path, froid, [&] {
        auto liste = std::make_unique<TListeDisjoncteurs>();
        TEnteteFichier entete;
        const uint16_t n = LitFichierAppareils(path, kTailleDisjoncteur, *liste, entete);
        if (n != 10000) state.SkipWithError("catalogue not read");
        benchmark::DoNotOptimize(liste->Get(n));
        LibereListeDisjoncteurs(n, liste);
    });
}
void LitBrut(benchmark::State& state, const char* name, bool froid) {
    const std::string path = Base::Get().Path(name);
    Lecture(state, path, froid, [&] {
        auto buf = LectureBrute(path);
        benchmark::DoNotOptimize(buf.get());
    });
}
void BM_LitFichierAppareils(benchmark::State& s) { LitCatalogue(s, false); }
void BM_LitFichierAppareils_Brut(benchmark::State& s) { LitBrut(s, "ABC.dug", false); }
void BM_LitFichierAppareils_Froid(benchmark::State& s) { LitCatalogue(s, true); }
void BM_LitFichierAppareils_Froid_Brut(benchmark::State& s) { LitBrut(s, "ABC.dug", true); }
BENCHMARK(BM_LitFichierAppareils)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LitFichierAppareils_Brut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LitFichierAppareils_Froid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LitFichierAppareils_Froid_Brut)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- Loading a pair table --------------------------------------------------

void ChargeTable(benchmark::State& state, const char* name, uint16_t taille, bool froid) {
    const std::string path = Base::Get().Path(name);
    TFlux flux;
    Lecture(state, path, froid, [&] {
        // A fresh buffer each time, as a new table replaces the old one.
        TFlux().swap(flux);
        if (TForm1Model::ChargeFichierFlux(path, taille, flux) != 1000000) state.SkipWithError("table not read");
        benchmark::DoNotOptimize(flux.data());
    });
}
void BM_ChargeFichierFlux_Sel(benchmark::State& s) { ChargeTable(s, "ABC380.sel", sizeof(TLigneTable), false); }
void BM_ChargeFichierFlux_Sel_Brut(benchmark::State& s) { LitBrut(s, "ABC380.sel", false); }
void BM_ChargeFichierFlux_Csr(benchmark::State& s) { ChargeTable(s, "ABC380.csr", sizeof(TLigneTable2), false); }
void BM_ChargeFichierFlux_Csr_Brut(benchmark::State& s) { LitBrut(s, "ABC380.csr", false); }
void BM_ChargeFichierFlux_Sel_Froid(benchmark::State& s) { ChargeTable(s, "ABC380.sel", sizeof(TLigneTable), true); }
void BM_ChargeFichierFlux_Sel_Froid_Brut(benchmark::State& s) { LitBrut(s, "ABC380.sel", true); }
BENCHMARK(BM_ChargeFichierFlux_Sel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeFichierFlux_Sel_Brut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeFichierFlux_Csr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeFichierFlux_Csr_Brut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeFichierFlux_Sel_Froid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChargeFichierFlux_Sel_Froid_Brut)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- The verdict -----------------------------------------------------------

// A main window over the database: scanned, the upstream manufacturer
// `constructeur` chosen, both sides filled with the first breakers of its
// catalogue for the type `type`, the function set to `code`.
struct Fenetre {
    TParametresDemarrage params;
    TForm1Model m{params};

    explicit Fenetre(int code, const std::string& constructeur = "ABC", int type = 0) {
        params.BaseDonnees = Base::Get().Dir();
        params.LimiteCalibre = 2147483647;  // as the first show sets it without a stored limit
        m.ConstructeurAmont = "Fabricant " + constructeur + " 2024 ";
        m.CmbxTypeAmont.SetItemIndex(type);
        m.CmbxTypeAval.SetItemIndex(type);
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
    // device is record 1, the downstream one record 2, each of its side's
    // catalogue of the type (cache entry `entree`).
    void ChoisitPaire(int entree = 1) {
        Choisit(m.CmbxRefAmont, m.Cache[static_cast<std::size_t>(entree)], 1);
        Choisit(m.CmbxRefAval, m.CacheAval[static_cast<std::size_t>(entree)], 2);
    }

private:
    static void Note(const TListe<TItemReference>& refs, std::string& ref) {
        if (!refs.SelectedText().empty())
            if (const TItemReference* item = refs.SelectedObject()) ref = item->RefCoupureCopie;
    }
    static void Choisit(TListe<TItemReference>& refs, const TEntreeCache& e, int index) {
        const TDisjoncteurRec* r = e.ListeDisj && index <= e.Nombre ? e.ListeDisj->Get(index) : nullptr;
        if (!r) return;
        refs.Clear();
        refs.Add("REF", std::make_unique<TItemReference>(TItemReference{index, Utf8Left(r->Ref_Interne.Value(), 15), ""}));
        refs.SetItemIndex(0);
    }
};

void Verdict(benchmark::State& state, Fenetre& f, const char* attendu) {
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
    const std::string path = Base::Get().Path(name);
    const auto buf = LectureBrute(path);
    std::vector<Ligne> lignes(std::filesystem::file_size(path) / sizeof(Ligne));
    std::memcpy(lignes.data(), buf.get(), lignes.size() * sizeof(Ligne));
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

void Verdict(benchmark::State& state, int code, const char* attendu) {
    Fenetre f(code);
    f.ChoisitPaire();
    Verdict(state, f, attendu);
}

void BM_AfficheResultat_Sel(benchmark::State& s) { Verdict(s, 12, "2500 A"); }
void BM_AfficheResultat_Sel_Brut(benchmark::State& s) { BoucleBrute<TLigneTable>(s, "ABC380.sel"); }
// The two sides on two files of one kind: the upstream side on the motor
// breakers of ABC's upstream-only catalogue, the downstream side on ABC's
// own; the same table and pair as above, so its baseline is the same loop.
void BM_AfficheResultat_Sel_DeuxFichiers(benchmark::State& s) {
    Fenetre f(12, "ABC amont", 5);
    if (f.m.Cache[3].Nom != "ABCa.dmt" || f.m.CacheAval[3].Nom != "ABC.dmt") {
        s.SkipWithError("sides not on two motor catalogues");
        return;
    }
    f.ChoisitPaire(3);
    Verdict(s, f, "2500 A");
}
void BM_AfficheResultat_Sel_DeuxFichiers_Brut(benchmark::State& s) { BoucleBrute<TLigneTable>(s, "ABC380.sel"); }
void BM_AfficheResultat_Csr(benchmark::State& s) { Verdict(s, 13, " kA"); }
void BM_AfficheResultat_Csr_Brut(benchmark::State& s) { BoucleBrute<TLigneTable2>(s, "ABC380.csr"); }
BENCHMARK(BM_AfficheResultat_Sel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfficheResultat_Sel_Brut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfficheResultat_Sel_DeuxFichiers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfficheResultat_Sel_DeuxFichiers_Brut)->Unit(benchmark::kMillisecond);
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
