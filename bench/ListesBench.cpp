// Filling one side's lists from the record cache in the worst case: a
// catalogue of 10000 breakers of one rating with distinct references, so
// that every record gives a reference entry.
//
// The baseline (_Brut) builds the same reference texts from the same
// records and makes the duplicate search the reference lists make: each
// text looked for in a hash set of the texts kept so far (reserved for
// them all) and kept there as a copy of its own when it is new. It leaves
// out what the lists add on purpose: the ratings list, the record number
// and references each entry carries, and the selection restored.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "bench/Rapport.h"
#include "catalog/Model.h"
#include "tools/Writer.h"

namespace {

constexpr int kNombre = 10000;

void RemplitCache(trev::TEntreeCache& entry) {
    entry.Nom = "bench.dug";
    entry.Entete = trev::writer::Entete("Banc", "2024");
    entry.ListeDisj = std::make_unique<trev::TListeDisjoncteurs>();
    for (int i = 1; i <= kNombre; ++i) {
        trev::TDisjoncteurRec* rec = entry.ListeDisj->Create(i);
        *rec = trev::writer::Disjoncteur("INT" + std::to_string(i), "REF" + std::to_string(i), 1, 250);
        rec->Ref_Decl.Set("DECL");
        rec->_3P3D = 1;
        rec->_4P4D = 1;
    }
    entry.Nombre = kNombre;
}

void BM_RemplitListesAppareils(benchmark::State& state) {
    trev::TParametresDemarrage params;
    params.LimiteCalibre = 2147483647;
    trev::TForm1Model m(params);
    RemplitCache(m.Cache[1]);
    m.Cmbx_Constructeur.Add("Banc 2024 ", std::make_unique<trev::TEntreeConstructeur>(trev::TEntreeConstructeur{"bench.dug"}));
    m.Cmbx_Constructeur.SetItemIndex(0);
    m.TypeIndex = 0;
    m.CalibreAmont = 250;
    for (auto _ : state) {
        const double r = m.RemplitListesAppareils(true);
        benchmark::DoNotOptimize(r);
    }
    if (m.CmbxRefAmont.Count() != kNombre) state.SkipWithError("unexpected reference count");
    state.counters["references"] = m.CmbxRefAmont.Count();
}
BENCHMARK(BM_RemplitListesAppareils)->Unit(benchmark::kMicrosecond);

// The same reference texts, each kept once through a hash set.
void BM_RemplitListesAppareils_Brut(benchmark::State& state) {
    trev::TEntreeCache entry;
    RemplitCache(entry);
    const char* const noms[7] = {"1P1D", "2P1D", "2P2D", "3P3D", "4P3D", "4P4D", "4P3D+N"};
    std::size_t gardes = 0;
    for (auto _ : state) {
        std::unordered_set<std::string> vus;
        vus.reserve(kNombre);
        std::string texte;
        for (int i = 1; i <= kNombre; ++i) {
            const trev::TDisjoncteurRec* rec = entry.ListeDisj->Get(i);
            if (rec->Calibre != 250 || rec->Technologie != 1) continue;
            texte.clear();
            texte += rec->Ref_Coupure.Value();
            texte += "  ";
            if (!rec->Ref_Decl.Empty()) texte += rec->Ref_Decl.Value() + "  ";
            if (!rec->Ref_DR.Empty()) texte += rec->Ref_DR.Value() + "  ";
            const uint8_t drapeaux[7] = {rec->_1P1D, rec->_2P1D, rec->_2P2D, rec->_3P3D,
                                         rec->_4P3D, rec->_4P4D, rec->_4P3DN};
            std::string poles;
            for (int k = 0; k < 7; ++k)
                if (drapeaux[k]) {
                    if (!poles.empty()) poles += ", ";
                    poles += noms[k];
                }
            texte += poles;
            if (vus.find(texte) == vus.end()) vus.emplace(texte);
        }
        gardes = vus.size();
        benchmark::DoNotOptimize(gardes);
    }
    if (gardes != kNombre) state.SkipWithError("unexpected reference count");
    trev::LibereListeDisjoncteurs(kNombre, entry.ListeDisj);
}
BENCHMARK(BM_RemplitListesAppareils_Brut)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return trev::bench::Execute(argc, argv);
}
