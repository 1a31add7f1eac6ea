// A database whose file names come in capitals or in mixed case, as a
// Windows file system keeps them: every list and every verdict is the same
// as with the names in lower case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Model.h"
#include "common/TextCore.h"
#include "tests/support/Separateur.h"
#include "tests/support/TempDir.h"
#include "tools/Writer.h"

namespace trev {
namespace {

namespace fs = std::filesystem;
using Nommage = std::function<std::string(const std::string&)>;
using Lignes = std::vector<std::string>;

// An upstream-only catalogue is marked by a lower-case "a" at the end of its
// base name (an upper-case one does not count): that letter keeps its case.
bool EstMarqueAmont(const std::string& nom, std::size_t i) { return nom[i] == 'a' && i + 1 == nom.find('.'); }

std::string Capitales(const std::string& nom) {
    std::string out = UpperAscii(nom);
    for (std::size_t i = 0; i < nom.size(); ++i)
        if (EstMarqueAmont(nom, i)) out[i] = 'a';
    return out;
}

// Every other letter in capitals.
std::string CasseMelee(const std::string& nom) {
    std::string out = nom;
    for (std::size_t i = 0; i < nom.size(); ++i)
        if (i % 2 == 0 && !EstMarqueAmont(nom, i)) out[i] = UpperAscii(nom.substr(i, 1))[0];
    return out;
}

std::string Minuscules(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

TDisjoncteurRec Disj(const std::string& ref, uint8_t techno, double calibre, int numero, double irThMin = 0) {
    TDisjoncteurRec r = writer::Disjoncteur("I-" + ref, ref, techno, calibre);
    r._3P3D = 1;
    r.NoCoord = r.NoSel = r.NoCoordSelRenf = r.NoCDI = numero;
    r.IrThMin = irThMin;
    return r;
}

// Two manufacturers: Vorelec with every catalogue kind, an upstream-only
// catalogue, a motor catalogue offered downstream and the pair tables of
// every function at 400 V; Brantheim with one catalogue and no table. The
// names are given in lower case and written as `nom` makes them.
void EcritBase(const fs::path& dir, const Nommage& nom) {
    auto disj = [&](const std::string& fichier, const std::string& fabricant, uint16_t typeBase,
                    const std::vector<TDisjoncteurRec>& recs) {
        writer::EcritCatalogue(dir / nom(fichier), writer::Entete(fabricant, "2024", 0, typeBase), recs);
    };
    TDisjoncteurRec ouvert = Disj("VO16", 7, 1600, 3);
    ouvert.IInstOffable = 1;
    ouvert.NoSelInst = 503;
    disj("vor125.dug", "Vorelec", 3, {Disj("VX100", 1, 100, 1), Disj("VX160", 1, 160, 2), ouvert});
    disj("vor125a.dug", "Vorelec amont", 3, {Disj("VL250", 1, 250, 10)});
    disj("vor125.dmi", "Vorelec", 3,
         {Disj("VM32C", 2, 32, 20, 32), Disj("VM16C", 2, 16, 21, 16), Disj("VM10B", 3, 10, 22, 10),
          Disj("VM20D", 4, 20, 23, 20)});
    disj("vor125.dmd", "Vorelec", 3, {Disj("VM32C", 2, 32, 20, 30), Disj("VM20D", 4, 20, 23, 18)});
    disj("tl125.dmt", "Vorelec Moteurs", 4, {Disj("VMP6", 5, static_cast<float>(6.3), 30), Disj("VMP10", 5, 10, 31)});
    disj("vor125.dst", "Vorelec", 3, {Disj("VX100MA", 6, 100, 40)});
    disj("bran40.dug", "Brantheim", 0, {Disj("BH63", 1, 63, 1)});
    TInterrupteurRec s63 = writer::Interrupteur("I-VIS63", "VIS63", 2, 63);
    s63.NoAsIcmDisj = 50;
    TInterrupteurRec s125 = writer::Interrupteur("I-VIS125", "VIS125", 2, 125);
    s125.NoAsIcmDisj = 51;
    writer::EcritCatalogue(dir / nom("vor125.itr"), writer::Entete("Vorelec", "2024", 0, 3),
                           std::vector<TInterrupteurRec>{s63, s125});

    // Every pair of numbers, some left out of the tables.
    const int amont[] = {1, 2, 3, 10, 20, 21, 22, 23, 30, 31, 40, 503};
    const int aval[] = {1, 2, 3, 20, 21, 22, 23, 30, 31, 40};
    std::vector<TLigneTable> cor, sel;
    std::vector<TLigneTable2> csr, cdi;
    for (const int a : amont) {
        for (const int b : aval) {
            if ((a + b) % 4 == 2) continue;
            const auto na = static_cast<int16_t>(a), nb = static_cast<int16_t>(b);
            const double marques[] = {2.0, -2.0, 1.0, 1000.0 + a * 10 + b};
            cor.push_back({na, nb, a + b / 100.0});
            sel.push_back({na, nb, marques[(a * b + a) % 4]});
            csr.push_back({na, nb, a + 0.5, marques[(a * b) % 4]});
        }
        for (const int s : {50, 51})
            if ((a + s) % 3 != 0) cdi.push_back({static_cast<int16_t>(a), static_cast<int16_t>(s), a - 2.0, s * 1.5});
    }
    writer::EcritTable(dir / nom("vor125380.cor"), cor);
    writer::EcritTable(dir / nom("vor125380.sel"), sel);
    writer::EcritTable(dir / nom("vor125380.csr"), csr);
    writer::EcritTable(dir / nom("vor125380.cdi"), cdi);
    writer::EcritFichier(dir / nom("trevalonder7db.inf"), "");
}

std::string Joint(const std::vector<std::string>& textes) {
    std::string out;
    for (const std::string& t : textes) out += t + "|";
    return out;
}

template <class T>
std::string Liste(const TListe<T>& l) {
    std::string out = std::to_string(l.ItemIndex()) + (l.Enabled() ? "" : " off") + ":";
    for (int i = 0; i < l.Count(); ++i) out += l.Text(i) + "|";
    return out;
}

// Every choice of both sides in every function at 400 V, as the user makes
// them one after the other: the lists shown and the verdicts, in lower case
// (file names differ in case from one database to the other).
Lignes Parcours(const std::string& base) {
    TParametresDemarrage params;
    params.BaseDonnees = base;
    params.LimiteCalibre = 100000;
    TForm1Model m{params};
    m.Init();
    Lignes out;
    auto note = [&](const std::string& s) { out.push_back(Minuscules(s)); };
    note("amont " + Liste(m.Cmbx_Constructeur));
    note("moteurs " + Joint(m.ListeCataloguesMoteur));
    // Chooses manufacturer entry `c` and type `t` on one side and refills
    // it, the previous rating and reference given up; the side's lists.
    auto choisit = [&](bool amont, int c, int t) {
        (amont ? m.Cmbx_Constructeur : m.Cmbx_ConstructeurAval).SetItemIndex(c);
        (amont ? m.CmbxTypeAmont : m.CmbxTypeAval).SetItemIndex(t);
        double& calibre = amont ? m.CalibreAmont : m.CalibreAval;
        std::string& ref = amont ? m.RefAmont : m.RefAval;
        const TListe<TItemReference>& refs = amont ? m.CmbxRefAmont : m.CmbxRefAval;
        calibre = 0;
        ref.clear();
        m.ChoisitCote(amont);
        calibre = m.RemplitListesAppareils(amont);
        if (const TItemReference* item = refs.SelectedObject()) ref = item->RefCoupureCopie;
        return std::to_string(c) + " " + std::to_string(t) + " " + Liste(amont ? m.CmbxCalibreAmont : m.CmbxCalibreAval) +
               Liste(refs);
    };
    auto& col = m.SmoothSpinner.Colonnes;
    // Association, selectivity, reinforced selectivity and coordination at
    // 400 V: function column, voltage position.
    const std::pair<int, int> fonctions[] = {{0, 1}, {1, 1}, {1, 2}, {2, 1}};
    for (int i = 0; i < m.Cmbx_Constructeur.Count(); ++i) {
        m.TypeBase = 0;  // as a change of upstream manufacturer does
        for (int t = 0; t <= 6; ++t) {
            for (int norme = 0; norme <= (t >= 2 && t <= 4 ? 1 : 0); ++norme) {
                m.CmbxNormeAmont.SetItemIndex(norme);
                const std::string amont = choisit(true, i, t);
                m.RemplitConstructeursAval();
                note("amont " + amont + " aval " + Liste(m.Cmbx_ConstructeurAval));
                for (int j = 0; j < m.Cmbx_ConstructeurAval.Count(); ++j) {
                    for (int u = 0; u <= 7; ++u) {
                        note("  aval " + choisit(false, j, u) + " " + Liste(m.Cmbx_ConstructeurAval));
                        for (const auto& [fonction, tension] : fonctions) {
                            col[0].Selection = fonction;
                            col[static_cast<std::size_t>(1 + fonction)].Selection = tension;
                            m.AvalMemorise = false;
                            m.AfficheResultat();
                            note("    " + std::to_string(fonction) + std::to_string(tension) + " " +
                                 Joint(m.MmResultat.Lines));
                        }
                    }
                }
            }
        }
    }
    return out;
}

// How many lines of the transcript hold `texte`.
int Compte(const Lignes& lignes, const std::string& texte) {
    return static_cast<int>(
        std::count_if(lignes.begin(), lignes.end(), [&](const std::string& l) { return l.find(texte) != std::string::npos; }));
}

TEST(CasseNoms, CapitalsAndMixedCaseGiveTheListsAndVerdictsOfLowerCase) {
    test::Separateur sep(",");
    test::TempDir minuscules, capitales, melee;
    EcritBase(minuscules.Path(), [](const std::string& n) { return n; });
    EcritBase(capitales.Path(), Capitales);
    EcritBase(melee.Path(), CasseMelee);
    EXPECT_EQ(Capitales("vor125a.dug"), "VOR125a.DUG");
    EXPECT_EQ(Capitales("vor125380.sel"), "VOR125380.SEL");
    EXPECT_EQ(CasseMelee("vor125a.dug"), "VoR125a.DuG");
    EXPECT_EQ(CasseMelee("tl125.dmt"), "Tl125.DmT");

    const Lignes attendu = Parcours(minuscules.Dir());
    // The walk meets every kind of list and verdict.
    EXPECT_EQ(attendu.at(0), "amont 0:brantheim 2024 |vorelec 2024 |vorelec amont 2024 |");
    EXPECT_EQ(attendu.at(1), "moteurs vorelec moteurs 2024  tl125.dmt|");
    for (const char* texte : {"vorelec moteurs 2024  |", "6,30000019073486|", "vmp6  3p3d|", "vis63  |",
                              "sélectivité totale", "sélectivité nulle", "limite de sélectivité :",
                              "association :", "association : ", "coordination : icm = ", "non étudié dans les tables",
                              "pour information, limite calculée: 160 a", "pour information, limite calculée: 150 a",
                              "table de sélectivité inexistante", "table d'association inexistante",
                              "table de sélectivité avec association inexistante."})
        EXPECT_GT(Compte(attendu, texte), 0) << texte;

    for (const test::TempDir* d : {&capitales, &melee}) {
        const Lignes lignes = Parcours(d->Dir());
        for (std::size_t k = 0; k < std::min(lignes.size(), attendu.size()); ++k)
            ASSERT_EQ(lignes[k], attendu[k]) << d->Dir() << " line " << k;
        EXPECT_EQ(lignes.size(), attendu.size()) << d->Dir();
    }
}

}  // namespace
}  // namespace trev
