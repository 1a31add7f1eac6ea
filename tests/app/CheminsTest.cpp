// What the main window shows depends only on its current choices: random
// walks of user actions on the model, each action followed by the oracle of
// fuzz/Chemins.h (a fresh model brought to the same choices shows the same
// verdict and lists and hands the sheets the same records and headers), and
// the walks that found a difference, kept as plain tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/FormatSettings.h"
#include "fuzz/Chemins.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

using chemins::TMarche;

class CheminsTest : public ::testing::Test {
protected:
    CheminsTest() {
        FormatSettings().DecimalSeparator = ",";
        chemins::EcritBases(dir.Path());
    }
    ~CheminsTest() override { FormatSettings().DecimalSeparator = separateur; }

    // Picks the entry of that text in a list and runs its handler.
    template <class L>
    static void Prend(L& liste, const std::string& texte) {
        const int k = liste.IndexOf(texte);
        ASSERT_GE(k, 0) << texte;
        liste.SetItemIndex(k);
    }

    std::string separateur = FormatSettings().DecimalSeparator;
    test::TempDir dir;
};

const int32_t kCodes[] = {12, 1, 2, 3, 11, 13, 14, 101, 102, 103, 104, 105};

using TActions = std::vector<std::pair<uint8_t, uint8_t>>;

// The difference that the walk of these actions from that start finds
// first, with the walk up to it; empty when it finds none.
std::string Rejoue(const std::filesystem::path& racine, int32_t code, const TActions& actions) {
    TMarche marche(racine, code);
    for (const auto& [quoi, i] : actions) {
        if (!marche.Agit(quoi, i)) continue;
        const std::string d = marche.Compare();
        if (!d.empty()) return marche.Journal() + d;
    }
    return {};
}

// A failing walk cut down to actions that each matter: one after the other,
// an action goes when the walk fails without it.
std::string Reduit(const std::filesystem::path& racine, int32_t code, TActions actions) {
    for (std::size_t k = actions.size(); k-- > 0;) {
        TActions essai = actions;
        essai.erase(essai.begin() + static_cast<std::ptrdiff_t>(k));
        if (!Rejoue(racine, code, essai).empty()) actions = std::move(essai);
    }
    return Rejoue(racine, code, actions);
}

// Walks of 100 actions from seeds 1 to 60 (TREV_CHEMINS_WALKS=<n> walks the
// seeds 1 to n; TREV_CHEMINS_SEED=<n> walks the seed n alone, with its
// actions printed).
TEST_F(CheminsTest, RandomWalksShowWhatAFreshModelOnTheSameChoicesShows) {
    int premiere = 1, derniere = 60;
    if (const char* n = std::getenv("TREV_CHEMINS_WALKS")) derniere = std::max(1, std::atoi(n));
    const bool une = std::getenv("TREV_CHEMINS_SEED") != nullptr;
    if (une) premiere = derniere = std::atoi(std::getenv("TREV_CHEMINS_SEED"));
    int actions = 0;
    for (int graine = premiere; graine <= derniere; ++graine) {
        std::mt19937 alea(static_cast<unsigned>(graine));
        const int32_t code = kCodes[alea() % std::size(kCodes)];
        TMarche marche(dir.Path(), code);
        for (int k = 0; k < 100; ++k) {
            const auto quoi = static_cast<uint8_t>(alea() % chemins::kNbActions);
            const auto i = static_cast<uint8_t>(alea());
            if (!marche.Agit(quoi, i)) continue;
            ++actions;
            const std::string d = marche.Compare();
            if (!d.empty()) {
                ADD_FAILURE() << "seed " << graine << ", after\n"
                              << marche.Journal() << d << "the same cut down to the actions that matter:\n"
                              << Reduit(dir.Path(), code, marche.Actions());
                break;
            }
        }
        if (une) std::printf("%s", marche.Journal().c_str());
    }
    std::printf("%d actions walked\n", actions);
    EXPECT_GT(actions, (derniere - premiere + 1) * 50);
}

// A walk of these actions from that start, with the oracle after each.
struct TMarcheFaite {
    std::unique_ptr<TMarche> Marche;
    std::string Ecarts;  // the differences found, with the walk up to each
};
TMarcheFaite Marche(const std::filesystem::path& racine, int32_t code, const TActions& actions) {
    TMarcheFaite r{std::make_unique<TMarche>(racine, code), {}};
    for (const auto& [quoi, i] : actions) {
        if (!r.Marche->Agit(quoi, i)) r.Ecarts += "action not possible: " + std::to_string(quoi) + "\n";
        const std::string d = r.Marche->Compare();
        if (!d.empty()) r.Ecarts += r.Marche->Journal() + d;
    }
    return r;
}

using namespace chemins;

// Selectivity 400 V, VX125L (upstream-only catalogue) over VM45C 40 A: the
// table holds the pair as "no selectivity". The upstream type goes to
// "modulaire C", which the upstream-only catalogue has no file of, and back.
TEST_F(CheminsTest, UpstreamModularFillOfAnUpstreamOnlyCatalogueKeepsTheDownstreamDevice) {
    const auto r = Marche(dir.Path(), 12,
                          {{kConstructeurAmont, 4}, {kTypeAval, 2}, {kCalibreAval, 8}, {kConstructeurAmont, 5},
                           {kTypeAmont, 2}, {kTypeAmont, 0}});
    TMainModel& m = r.Marche->Modele();
    EXPECT_EQ(r.Ecarts, "");
    EXPECT_EQ(m.Cmbx_Constructeur.SelectedText(), "Vorelec amont 2024 ");
    EXPECT_EQ(m.CmbxRefAmont.SelectedText(), "VX125L  TMV  3P3D, 4P4D");
    EXPECT_EQ(m.CmbxRefAval.SelectedText(), "VM45C  1P1D, 2P2D, 3P3D, 4P4D");
    EXPECT_EQ(m.MmResultat.Text(), "Sélectivité nulle\n");
    EXPECT_EQ(m.DisjAval.Ref_Interne.Value(), "VM45C-40");
}

// Selectivity 400 V, VX125N 125 A over the motor breaker VMP32 25 A, a pair
// the table gives a limit for; the downstream type goes to "Disj. boitier
// moulé", which the motor catalogue has no file of, and back.
TEST_F(CheminsTest, DownstreamMouldedCaseFillOfTheMotorCatalogueKeepsTheUpstreamDevice) {
    const auto r = Marche(dir.Path(), 12,
                          {{kConstructeurAmont, 4}, {kCalibreAmont, 3}, {kConstructeurAval, 1}, {kTypeAval, 5},
                           {kCalibreAval, 7}, {kTypeAval, 0}, {kTypeAval, 5}});
    TMainModel& m = r.Marche->Modele();
    EXPECT_EQ(r.Ecarts, "");
    EXPECT_EQ(m.Cmbx_ConstructeurAval.SelectedText(), "Vorelec Moteurs 2024  ");
    EXPECT_EQ(m.CmbxRefAval.SelectedText(), "VMP32  3P3D");
    EXPECT_EQ(m.DisjAmont.Ref_Interne.Value(), "VX125N-125");
    EXPECT_EQ(m.MmResultat.Text(), "Limite de sélectivité :1188 A");
}

// The downstream list offers the manufacturer's motor catalogue when the
// upstream catalogue says so, whatever was read before: after a change of
// directory to one whose catalogue of the same name does not, when the
// catalogue was in the record cache already (read for the downstream side),
// and whatever the upstream type when the manufacturer was chosen (Vorelec
// has no ".dmt" of its own).
TEST_F(CheminsTest, MotorCatalogueOfferedByTheUpstreamCatalogueAlone) {
    {
        const auto r = Marche(dir.Path(), 12, {{kTypeAmont, 5}, {kConstructeurAmont, 4}, {kTypeAmont, 0}});
        EXPECT_EQ(r.Ecarts, "");
        const TMainModel& m = r.Marche->Modele();
        ASSERT_EQ(m.Cmbx_ConstructeurAval.Count(), 2);
        EXPECT_EQ(m.Cmbx_ConstructeurAval.Text(1), "Vorelec Moteurs 2024  ");
        EXPECT_TRUE(m.Cmbx_ConstructeurAval.Enabled());
    }
    {
        const auto r = Marche(dir.Path(), 12, {{kConstructeurAmont, 4}, {kRepertoire, 0}});
        EXPECT_EQ(r.Ecarts, "");
        const TMainModel& m = r.Marche->Modele();
        EXPECT_EQ(m.Cmbx_ConstructeurAval.Count(), 1);
        EXPECT_EQ(m.TypeBase, 0);
    }
    {
        // Vorelec amont puts its base catalogue vor125.dug downstream;
        // then Vorelec upstream finds it in the cache.
        const auto r = Marche(dir.Path(), 12, {{kConstructeurAmont, 5}, {kConstructeurAmont, 4}});
        EXPECT_EQ(r.Ecarts, "");
        const TMainModel& m = r.Marche->Modele();
        ASSERT_EQ(m.Cmbx_ConstructeurAval.Count(), 2);
        EXPECT_EQ(m.Cmbx_ConstructeurAval.Text(1), "Vorelec Moteurs 2024  ");
        EXPECT_EQ(m.TypeBase, 3);
    }
}

}  // namespace
}  // namespace trev
