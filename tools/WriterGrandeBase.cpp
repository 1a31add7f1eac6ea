/*
 * Fills a directory with a large synthetic database. It writes two breaker catalogues under four
 * extensions each, one switch catalogue, four pair tables per manufacturer and the marker file.
 * Catalogues and tables share record numbers so that only one pair, the first two breakers,
 * matches, and that pair sits in the last row of each table.
 */
#include <cstdio>
#include <iterator>

#include "tools/Writer.h"

namespace trev::writer {

void EcritGrandeBase(const std::filesystem::path& dir, const TTaillesBase& tailles) {
    const int kDisjoncteurs = tailles.Disjoncteurs;
    const int kInterrupteurs = tailles.Interrupteurs;
    const int kLignes = tailles.Lignes;
    constexpr double kCalibres[] = {1,  2,  3,   4,   6,   10,  13,  16,  20,  25,  32,  40,   50,
                                    63, 80, 100, 125, 160, 200, 250, 320, 400, 630, 800, 1000};

    for (const bool uneSeule : {false, true}) {
        std::vector<TDisjoncteurRec> disj;
        disj.reserve(kDisjoncteurs);
        for (int i = 0; i < kDisjoncteurs; ++i) {
            // ABC cycles through the 25 ratings (breaker 30 gets kCalibres[5] = 10); XYZ gives
            // every breaker 63.
            const double cal = uneSeule ? 63 : kCalibres[i % std::size(kCalibres)];
            char ref[32];
            std::snprintf(ref, sizeof ref, "REF-%05d", i);
            TDisjoncteurRec r = Disjoncteur(ref, ref, 1, cal);
            r.Ref_Decl.Set("DECL");
            r._3P3D = r._4P4D = 1;
            r.IInstOffable = 1;
            // Breakers 0 and 1 get the pair numbers. Every other breaker gets 100 + i % 30000, a
            // value from 100 to 30099, which fits in int16_t and is never 7 or 9.
            r.NoCoord = r.NoSel = r.NoCoordSelRenf = r.NoCDI =
                i == 0 ? kGrandeBaseNoAmont : i == 1 ? kGrandeBaseNoAval : 100 + i % 30000;
            disj.push_back(r);
        }
        const std::string nom = uneSeule ? "XYZ" : "ABC";
        for (const char* ext : {".dug", ".dmi", ".dmt", ".dst"})
            EcritCatalogue(dir / (nom + ext), Entete("Fabricant " + nom, "2024"), disj);
    }

    std::vector<TInterrupteurRec> inter;
    inter.reserve(kInterrupteurs);
    for (int i = 0; i < kInterrupteurs; ++i) {
        char ref[32];
        std::snprintf(ref, sizeof ref, "INT-%05d", i);
        TInterrupteurRec r = Interrupteur(ref, ref, 2, kCalibres[i % std::size(kCalibres)]);
        // Switch 0 refers to the downstream breaker's number.
        r.NoAsIcmDisj = i == 0 ? kGrandeBaseNoAval : 100 + i;
        inter.push_back(r);
    }
    EcritCatalogue(dir / "ABC.itr", Entete("Fabricant ABC", "2024"), inter);

    std::vector<TLigneTable> simple(kLignes);
    std::vector<TLigneTable2> double_(kLignes);
    // Filler rows have downstream -1, so none of them matches the pair, even when k % 32000 is 7.
    for (int k = 0; k < kLignes - 1; ++k) {
        const auto a = static_cast<int16_t>(k % 32000);
        simple[static_cast<std::size_t>(k)] = {a, -1, 1500};
        double_[static_cast<std::size_t>(k)] = {a, -1, 25, 1500};
    }
    simple.back() = {kGrandeBaseNoAmont, kGrandeBaseNoAval, 2500};
    double_.back() = {kGrandeBaseNoAmont, kGrandeBaseNoAval, 25, 2500};
    for (const char* nom : {"ABC", "XYZ"}) {
        // The 380 in the name marks the 400 V tables.
        const std::string base = std::string(nom) + "380";
        EcritTable(dir / (base + ".sel"), simple);
        EcritTable(dir / (base + ".cor"), simple);
        EcritTable(dir / (base + ".csr"), double_);
        EcritTable(dir / (base + ".cdi"), double_);
    }
    EcritFichier(dir / "Trevalonder7DB.inf", "");
}

}  // namespace trev::writer
