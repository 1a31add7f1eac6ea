// The verdict of a pair on the model of the main window: device numbers
// taken from the record cache, the table search, the memo's lines, the
// indicative limit, the instantaneous-trip switch and the adjusted copies.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "catalog/Model.h"
#include "common/ResStrings.h"
#include "common/FormatSettings.h"
#include "tests/support/Separateur.h"
#include "tests/support/TempDir.h"
#include "tools/Writer.h"

namespace trev {
namespace {

using Lignes = std::vector<std::string>;

// A field of a packed record, copied: the assertions take references.
template <class T>
T Val(T v) {
    return v;
}

using test::Separateur;

// "#" in an expected text stands for the decimal separator.
Lignes AvecSeparateur(Lignes lignes, const std::string& sep) {
    // The search restarts after each replacement until no '#' remains, so every marker is
    // replaced. For example, "4#13 kA; icw = 0#00" with "," becomes "4,13" and "0,00".
    for (std::string& l : lignes)
        for (std::size_t p; (p = l.find('#')) != std::string::npos;) l.replace(p, 1, sep);
    return lignes;
}

// Counts the switch handler's runs.
class Modele : public TForm1Model {
public:
    using TForm1Model::TForm1Model;
    using TForm1Model::PrendNumerosDisjoncteur;
    // The count is increased before the base handler runs, so behaviour is unchanged and only the
    // number of runs is observed.
    void IInstClick() override {
        ++clics;
        TForm1Model::IInstClick();
    }
    int clics = 0;
};

// Cache entries of the type positions (upstream base catalogue).
constexpr int kDug = 1, kDmi = 2, kDmt = 3, kItr = 5;
// Type positions 0 and 1 use entry 1 and positions 2 to 4 use entry 2. From 5 on, the entry is the
// position minus 2, so 5 gives 3 and 6 gives 4.
constexpr int EntreeDe(int type) { return type <= 1 ? kDug : type <= 4 ? kDmi : type - 2; }

class VerdictTest : public ::testing::Test {
protected:
    VerdictTest() {
        // The model is marked ready and given an upstream file name, as after a full load; the
        // switch test later clears the ready flag to show the other path.
        m.Base = dir.Dir();
        m.Cmbx_Constructeur.Add("ABC 2020 ", std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{"ABC.dug"}));
        m.Cmbx_Constructeur.SetItemIndex(0);
        m.FichierAmont = "ABC.dug";
        m.Pret = true;

        // Each table kind has its own key numbers, so a verdict shows which field a key came from.
        // Selectivity uses 20 and 22, association 10 and 11, reinforced selectivity 30 and 22, and
        // coordination 40 and 50. Key 21 is used when the instantaneous trip is off.
        amont = writer::Disjoncteur("AMONT-1", "CPA", 1, 32);
        amont.NoCoord = 10;
        amont.NoSel = 20;
        amont.NoSelInst = 21;
        amont.NoCoordSelRenf = 30;
        amont.NoCDI = 40;
        // A value of 1 lets the upstream trip be switched off; the switch tests set it to 0.
        amont.IInstOffable = 1;
        aval = writer::Disjoncteur("AVAL-1", "CPB", 1, 16);
        aval.NoCoord = 11;
        aval.NoSel = 22;
        inter = writer::Interrupteur("INTER-1", "CPI", 2, 63);
        inter.NoAsIcmDisj = 50;
    }

    // Adds a record at the end of a cache entry of one side and returns its
    // number.
    int Ajoute(int entree, const TDisjoncteurRec& rec, bool amontSide = true) {
        // The list is created on first use, and the count is increased before the record is
        // stored, so records are numbered from 1 and the first one added returns 1.
        TEntreeCache& e = m.CacheCote(amontSide)[entree];
        if (!e.ListeDisj) e.ListeDisj = std::make_unique<TListeDisjoncteurs>();
        *e.ListeDisj->Create(++e.Nombre) = rec;
        return e.Nombre;
    }
    int Ajoute(const TInterrupteurRec& rec) {
        // Switches are only added to the downstream cache, in the switch entry.
        TEntreeCache& e = m.CacheAval[kItr];
        if (!e.ListeInter) e.ListeInter = std::make_unique<TListeInterrupteurs>();
        *e.ListeInter->Create(++e.Nombre) = rec;
        return e.Nombre;
    }

    // Selects a reference entry for record `index` of that side's list.
    static void Choisit(TListe<TItemReference>& refs, int index, const std::string& refInterne,
                        const std::string& refCoupure = "") {
        // The list is left with one entry whose item carries the record number and the reference
        // copy that must match the record's internal reference.
        refs.Clear();
        refs.Add("REF", std::make_unique<TItemReference>(TItemReference{index, refInterne, refCoupure}));
        refs.SetItemIndex(0);
    }

    // The usual pair: upstream and downstream moulded-case breakers (the
    // downstream switch for coordination), both selected.
    void Paire(int code) {
        // The upstream side is always type position 0, a breaker in the moulded-case entry.
        // Coordination codes put a switch downstream at type position 7; other codes put a breaker
        // downstream in the same entry number of the downstream cache.
        m.CmbxTypeAmont.SetItemIndex(0);
        Choisit(m.CmbxRefAmont, Ajoute(kDug, amont), "AMONT-1");
        if (code > 100) {
            m.CmbxTypeAval.SetItemIndex(7);
            Choisit(m.CmbxRefAval, Ajoute(inter), "INTER-1");
        } else {
            m.CmbxTypeAval.SetItemIndex(0);
            Choisit(m.CmbxRefAval, Ajoute(kDug, aval, false), "AVAL-1");
        }
        Code(code);
    }

    void Code(int code) {
        auto& c = m.SmoothSpinner.Colonnes;
        // The mapping is the same as in the table tests: column 0 takes the function and column 1
        // + function takes the voltage entry. Anything else sets only column 0 to 3.
        if (code >= 1 && code <= 3) c[0].Selection = 0, c[1].Selection = code - 1;
        else if (code >= 11 && code <= 14) c[0].Selection = 1, c[2].Selection = code - 11;
        else if (code >= 101 && code <= 105) c[0].Selection = 2, c[3].Selection = code - 101;
        else c[0].Selection = 3;
    }

    // The token is the voltage part of the table name. Code 105, and any code not listed, gives
    // "690".
    static std::string Jeton(int code) {
        switch (code) {
            case 1: case 11: case 101: return "220";
            case 2: case 12: case 13: case 102: return "380";
            case 3: case 14: case 103: return "440";
            case 104: return "500";
            default: return "690";
        }
    }
    // A pair table of the code in the database directory.
    void Table(int code, const std::vector<TLigneTable>& l) {
        // Codes 1 to 3 write an association table and every other code here writes a selectivity
        // table, both with 12-byte rows.
        writer::EcritTable(std::filesystem::path(m.Base) / ("ABC" + Jeton(code) + (code <= 3 ? ".cor" : ".sel")), l);
    }
    void Table2(int code, const std::vector<TLigneTable2>& l) {
        // Code 13 writes the reinforced table and any other code writes a coordination table, both
        // with 20-byte rows.
        writer::EcritTable(std::filesystem::path(m.Base) / ("ABC" + Jeton(code) + (code == 13 ? ".csr" : ".cdi")), l);
    }

    // The modular catalogue read for the indicative limit.
    void Modulaire(const std::string& name, std::vector<TDisjoncteurRec> recs) {
        // The catalogue goes to the fixture directory, which is the database directory unless a
        // test has moved the base.
        writer::EcritCatalogue(dir.Path() / name, writer::Entete("ABC", "2020"), recs);
    }

    // Ratings shown on both sides and the upstream rating and reference as
    // the main window keeps them.
    void Calibres(const std::string& amontTexte, const std::string& avalTexte, double calAmont,
                  const std::string& refAmont) {
        m.CmbxCalibreAmont.Clear();
        m.CmbxCalibreAval.Clear();
        // An empty text leaves that list without items, which the ratio cases use to show that no
        // limit is given.
        if (!amontTexte.empty()) m.CmbxCalibreAmont.Add(amontTexte);
        if (!avalTexte.empty()) m.CmbxCalibreAval.Add(avalTexte);
        m.CmbxCalibreAmont.SetItemIndex(0);
        m.CmbxCalibreAval.SetItemIndex(0);
        m.CalibreAmont = calAmont;
        m.RefAmont = refAmont;
    }

    Lignes Verdict() {
        // The verdict replaces the memo's lines, so the returned copy holds only this run's
        // result.
        m.AfficheResultat();
        return m.MmResultat.Lines;
    }

    test::TempDir dir;
    TParametresDemarrage params;
    Modele m{params};
    TDisjoncteurRec amont{}, aval{};
    TInterrupteurRec inter{};
};

TEST_F(VerdictTest, EveryCodeAndCase) {
    struct Case {
        const char* nom;
        int code;
        // Rows are {upstream key, downstream key, value}. A value of 1 or 2 reads as total
        // selectivity and -2 as none. Any other value, -1 included, is printed as a limit in
        // amperes. The first matching row wins.
        std::vector<TLigneTable> table;    // written for the codes of 12-byte tables
        // Reinforced rows are {keys, association in kA, limit in A}; the limit is printed in kA,
        // so 1500 shows as 1,5, and the association keeps two decimals (12.3456 shows as 12,35).
        // Coordination rows hold icw then icm; a negative value prints nothing and 0 prints 0,00.
        std::vector<TLigneTable2> table2;  // written for 13 and coordination
        bool ecrit;                        // false: no table file
        Lignes attendu;
    };
    const Case cases[] = {
        {"sel total 2", 12, {{20, 22, 2.0}}, {}, true, {"Sélectivité totale", ""}},
        {"sel total 1", 11, {{20, 22, 1.0}}, {}, true, {"Sélectivité totale", ""}},
        {"sel nulle", 14, {{20, 22, -2.0}}, {}, true, {"Sélectivité nulle", ""}},
        {"sel 2.5", 12, {{20, 22, 2.5}}, {}, true, {"Limite de sélectivité :2#5 A"}},
        {"sel -1", 12, {{20, 22, -1.0}}, {}, true, {"Limite de sélectivité :-1 A"}},
        {"sel first wins", 12, {{1, 1, 7}, {20, 22, 1500}, {20, 22, 2.0}}, {}, true,
         {"Limite de sélectivité :1500 A"}},
        {"sel other pair", 12, {{20, 11, 2.0}, {10, 22, 2.0}}, {}, true, {"Non étudié dans les tables", ""}},
        {"sel missing", 12, {}, {}, false, {"Table de sélectivité inexistante", ""}},
        {"cor", 1, {{10, 11, 25}}, {}, true, {"Association :25 kA"}},
        {"cor decimals", 3, {{10, 11, 6.25}}, {}, true, {"Association :6#25 kA"}},
        {"cor other pair", 2, {{20, 22, 25}}, {}, true, {"Non étudié dans les tables", ""}},
        {"cor missing", 2, {}, {}, false, {"Table d'association inexistante", ""}},
        {"csr limit", 13, {}, {{30, 22, 25, 1500}}, true, {"Association : 25 kA", "Limite de sélectivité :1#5 kA"}},
        {"csr 4 digits", 13, {}, {{30, 22, 12.3456, 2500}}, true,
         {"Association : 12#35 kA", "Limite de sélectivité :2#5 kA"}},
        {"csr total", 13, {}, {{30, 22, 25, 1.0}}, true, {"Sélectivité totale"}},
        {"csr total 2", 13, {}, {{30, 22, 25, 2.0}}, true, {"Sélectivité totale"}},
        {"csr nulle", 13, {}, {{30, 22, 25, -2.0}}, true, {"Sélectivité nulle"}},
        {"csr other pair", 13, {}, {{20, 22, 25, 1.0}}, true, {"Non étudié dans les tables"}},
        {"csr missing", 13, {}, {}, false, {"Table de sélectivité avec association inexistante."}},
        {"cdi no icw", 102, {}, {{40, 50, -1, 30}}, true, {"Coordination : icm = 30#00 kA; icw = "}},
        {"cdi no icm", 101, {}, {{40, 50, 12.5, -0.5}}, true, {"Coordination : icm = ; icw = 12#50 kA"}},
        {"cdi both", 105, {}, {{40, 50, 0, 4.126}}, true, {"Coordination : icm = 4#13 kA; icw = 0#00 kA"}},
        {"cdi icm 0", 101, {}, {{40, 50, 7, 0}}, true, {"Coordination : icm = 0#00 kA; icw = 7#00 kA"}},
        {"cdi other pair", 103, {}, {{40, 51, 1, 1}}, true, {"Non étudié dans les tables", ""}},
        {"cdi missing", 104, {}, {}, false, {"Table d'association inexistante", ""}},
        {"no function", 0, {{0, 0, 2.0}}, {}, false, {}},
    };
    // Each case runs under both decimal separators, because decimals in the memo follow the
    // current separator.
    for (const std::string sep : {",", "."}) {
        Separateur s(sep);
        for (const Case& c : cases) {
            // Each case in a directory of its own, with a fresh cache.
            test::TempDir d;
            m.Base = d.Dir();
            // An empty cache makes each pair's records number 1 again, so each case's keys are the
            // fixture's.
            m.Cache = {};
            m.AvalMemorise = false;  // the spinner handler clears it outside coordination
            Paire(c.code);
            // 12-byte tables are written for association and plain selectivity, and 20-byte tables
            // for code 13 and coordination; cases without a file test the "inexistante" lines.
            if (c.ecrit && c.code != 13 && c.code < 100) Table(c.code, c.table);
            if (c.ecrit && (c.code == 13 || c.code > 100)) Table2(c.code, c.table2);
            EXPECT_EQ(Verdict(), AvecSeparateur(c.attendu, sep)) << c.nom << " sep " << sep;
        }
    }
}

// A language file may replace the formats: a width or precision out of all
// measure is held to a thousand characters instead of exhausting memory.
TEST_F(VerdictTest, ReplacedFormatWithHugeWidthStaysBounded) {
    Separateur s(",");
    // The replaced format has a width and precision far beyond any buffer, and the assertions
    // check that the line stays short yet still holds the value.
    ASSERT_TRUE(SetResStr("SFormatKA", "%99999999999999999999999.99999999999999999999f kA"));
    Paire(102);
    Table2(102, {{40, 50, -1, 30}});
    const Lignes memo = Verdict();
    // The formats are restored before any assertion that could end the test, so the replacement
    // cannot leak into later tests.
    ResetResStrings();
    ASSERT_EQ(memo.size(), 1u);
    EXPECT_LT(memo[0].size(), 2200u);
    EXPECT_EQ(memo[0].rfind("Coordination : icm = ", 0), 0u);
    EXPECT_NE(memo[0].find("30,000"), std::string::npos);
}

TEST_F(VerdictTest, UnknownCodeLeavesTheMemoEmpty) {
    Paire(12);
    Table(12, {{20, 22, 2.0}});
    // A known code gives two lines first, so the empty memo after the change proves it was
    // cleared.
    ASSERT_EQ(Verdict().size(), 2u);
    // Function column 1 with voltage entry 6 is outside the range 11 to 14.
    m.SmoothSpinner.Colonnes[2].Selection = 6;  // code 17
    EXPECT_EQ(Verdict(), Lignes{});
}

TEST_F(VerdictTest, KeysAreSignExtendedSixteenBitNumbers) {
    Paire(12);
    // The record in the cache is changed in place, and the verdict reads that key from the record.
    m.Cache[kDug].ListeDisj->Get(1)->NoSel = -5;
    Table(12, {{-5, 22, 2.0}});
    EXPECT_EQ(Verdict(), (Lignes{"Sélectivité totale", ""}));

    // 40000 does not fit 16 bits: it matches no record, not even its own
    // truncation.
    m.Cache[kDug].ListeDisj->Get(1)->NoSel = 40000;
    // Clearing the remembered name makes the rewritten table at the same path be read again.
    m.NomTableSel.clear();
    // The row holds 40000 cut to 16 bits, which is negative as a signed number, while the record's
    // key stays 40000, so no row matches.
    Table(12, {{static_cast<int16_t>(40000), 22, 2.0}});
    EXPECT_EQ(Verdict(), (Lignes{"Non étudié dans les tables", ""}));
    EXPECT_EQ(m.NoSelAmont, 40000);
}

TEST_F(VerdictTest, SwitchOffUsesTheUnsignedNumberForDisabledTrip) {
    Paire(12);
    // Key 20's row gives 1500 and key 21's row gives total, so the result shows which number the
    // switch chose.
    Table(12, {{20, 22, 1500}, {21, 22, 2.0}, {static_cast<int16_t>(0x8001), 22, 2.5}});
    m.IInst.StateOn = false;
    EXPECT_EQ(Verdict(), (Lignes{"Sélectivité totale", ""}));
    EXPECT_EQ(m.NoSelAmont, 21);

    // The empty marker $8001 is 32769 here: no record holds it.
    m.Cache[kDug].ListeDisj->Get(1)->NoSelInst = static_cast<int16_t>(0x8001);
    EXPECT_EQ(Verdict(), (Lignes{"Non étudié dans les tables", ""}));
    EXPECT_EQ(m.NoSelAmont, 32769);

    // With the trip on, key 20 applies again; the breaker can switch its trip off, so the switch
    // stays visible and its handler is not run.
    m.IInst.StateOn = true;
    EXPECT_EQ(Verdict(), (Lignes{"Limite de sélectivité :1500 A"}));
    EXPECT_TRUE(m.IInst.Visible);
    EXPECT_EQ(m.clics, 0);
}

TEST_F(VerdictTest, BreakerThatCannotSwitchItsTripOffTurnsTheSwitchOn) {
    // The same check runs for plain selectivity and for the reinforced table, with a fresh cache
    // each pass.
    for (int code : {12, 13}) {
        SCOPED_TRACE(code);
        m.Cache = {};
        amont.IInstOffable = 0;
        Paire(code);
        if (code == 12)
            Table(12, {{21, 22, 2.0}, {20, 22, 1500}});
        else
            Table2(13, std::vector<TLigneTable2>{{30, 22, 25, 1500}});
        // The switch starts off and visible with its labels, so every change below must come from
        // the verdict.
        m.IInst.StateOn = false;
        m.IInst.Visible = m.Label2.Visible = m.Label7.Visible = true;
        m.Label7.Caption = "Off";
        m.clics = 0;

        const Lignes lignes = Verdict();
        // The nested computation ran once, through the switch handler.
        EXPECT_EQ(m.clics, 1);
        EXPECT_TRUE(m.IInst.StateOn);
        EXPECT_EQ(m.Label7.Caption, "On");
        EXPECT_FALSE(m.IInst.Visible || m.Label2.Visible || m.Label7.Visible);
        // Once the switch is on, the upstream key is the ordinary 20, not the 21 of the disabled
        // trip.
        EXPECT_EQ(m.NoSelAmont, 20);
        if (code == 12)
            EXPECT_EQ(lignes, (Lignes{"Limite de sélectivité :1500 A"}));
        else
            EXPECT_EQ(lignes, AvecSeparateur({"Association : 25 kA", "Limite de sélectivité :1#5 kA"},
                                             FormatSettings().DecimalSeparator));
        // The adjusted copies of both records are kept after the nested run.
        EXPECT_EQ(Val(m.DisjAmont.NoSel), 20);
        EXPECT_EQ(Val(m.DisjAval.NoSel), 22);
    }

    // Before the first full load the switch turns on without a verdict of
    // its own.
    m.Pret = false;
    // The loop's last pass leaves code 13 and its reinforced table in place, so the expected lines
    // are those of that table.
    m.IInst.StateOn = false;
    m.Label7.Caption = "Off";
    m.clics = 0;
    EXPECT_EQ(Verdict(), AvecSeparateur({"Association : 25 kA", "Limite de sélectivité :1#5 kA"},
                                        FormatSettings().DecimalSeparator));
    EXPECT_EQ(m.clics, 1);
    EXPECT_TRUE(m.IInst.StateOn);
    // Before the first full load the handler still runs once and turns the switch on, but the
    // caption is not updated.
    EXPECT_EQ(m.Label7.Caption, "Off");
}

TEST_F(VerdictTest, UnidentifiedUpstreamLeavesTheSwitchAlone) {
    amont.IInstOffable = 0;
    Paire(12);
    Table(12, {{0, 22, 2.0}});
    // The copy no longer matches "AMONT-1", so the upstream device is unidentified and its key is
    // 0, which matches the {0, 22} row.
    m.CmbxRefAmont.Object(0)->RefInterneCopie = "AUTRE";
    m.IInst.StateOn = false;
    m.IInst.Visible = false;
    m.Label2.Visible = true;
    EXPECT_EQ(Verdict(), (Lignes{"Sélectivité totale", ""}));
    // Although this breaker cannot switch its trip off, an unidentified upstream leaves the switch
    // and its labels as they were.
    EXPECT_FALSE(m.IInst.StateOn);
    EXPECT_FALSE(m.IInst.Visible);
    EXPECT_TRUE(m.Label2.Visible);
    EXPECT_EQ(m.clics, 0);
}

TEST_F(VerdictTest, IdentityAndRecordNumbers) {
    // A 20-character internal reference is identified by its first 15.
    amont.Ref_Interne.Set("ABCDEFGHIJKLMNOPQRST");
    Paire(12);
    // Each row stands for one outcome: {0, 0} means neither side is identified, {20, 22} means
    // both are, and {0, 22} means only the downstream side is. The {20, 0} row is never reached
    // here.
    Table(12, {{0, 0, -2.0}, {20, 22, 2.0}, {20, 0, 5}, {0, 22, 7}});
    m.CmbxRefAmont.Object(0)->RefInterneCopie = "ABCDEFGHIJKLMNO";
    EXPECT_EQ(Verdict(), (Lignes{"Sélectivité totale", ""}));

    struct Case {
        const char* nom;
        int32_t index;
        const char* copie;
        Lignes attendu;
    };
    // Every case leaves the upstream side unidentified. The 15th character differs, or the case
    // differs (the match is case-sensitive), or the record number is 0, past the one record, past
    // capacity or negative. Each one falls to the {0, 22} row with the value 7.
    const Case cases[] = {
        {"other device", 1, "ABCDEFGHIJKLMNX", {"Limite de sélectivité :7 A"}},
        {"case differs", 1, "abcdefghijklmno", {"Limite de sélectivité :7 A"}},
        {"number 0", 0, "ABCDEFGHIJKLMNO", {"Limite de sélectivité :7 A"}},
        {"beyond count", 3, "ABCDEFGHIJKLMNO", {"Limite de sélectivité :7 A"}},
        {"beyond capacity", 20000, "ABCDEFGHIJKLMNO", {"Limite de sélectivité :7 A"}},
        {"negative", -3, "ABCDEFGHIJKLMNO", {"Limite de sélectivité :7 A"}},
    };
    for (const Case& c : cases) {
        *m.CmbxRefAmont.Object(0) = TItemReference{c.index, c.copie, ""};
        EXPECT_EQ(Verdict(), c.attendu) << c.nom;
        EXPECT_EQ(m.NoSelAmont, 0) << c.nom;
        const TDisjoncteurRec zero{};
        // An unidentified side's copy is zeroed byte for byte, not left from the previous verdict.
        EXPECT_EQ(std::memcmp(&m.DisjAmont, &zero, sizeof zero), 0) << c.nom;
        EXPECT_EQ(m.NoSelAval, 22) << c.nom;
    }

    // No reference selected on either side: both keys are 0.
    m.CmbxRefAmont.SetItemIndex(-1);
    m.CmbxRefAval.SetItemIndex(-1);
    // Both keys are 0, which matches the {0, 0} row with -2: no selectivity.
    EXPECT_EQ(Verdict(), (Lignes{"Sélectivité nulle", ""}));
    // An entry without a reference item identifies nothing either.
    m.CmbxRefAval.Clear();
    m.CmbxRefAval.Add("sans objet");
    m.CmbxRefAval.SetItemIndex(0);
    EXPECT_EQ(Verdict(), (Lignes{"Sélectivité nulle", ""}));
}

TEST_F(VerdictTest, CacheEntryByTypeAndCatalogue) {
    // An upstream-only catalogue takes its breakers from entry 0; the
    // downstream side keeps entry 1.
    m.FichierAmont = "ABCa.dug";
    // With an upstream-only catalogue, upstream type position 1 reads cache entry 0, while the
    // downstream breaker stays in entry 1.
    m.CmbxTypeAmont.SetItemIndex(1);
    Choisit(m.CmbxRefAmont, Ajoute(0, amont), "AMONT-1");
    Choisit(m.CmbxRefAval, Ajoute(kDug, aval, false), "AVAL-1");
    Code(2);
    Table(2, {{10, 11, 12}});
    EXPECT_EQ(Verdict(), (Lignes{"Association :12 kA"}));

    // Motor breakers come from entry 3, switches from entry 5.
    m.CmbxTypeAmont.SetItemIndex(5);
    Choisit(m.CmbxRefAmont, Ajoute(kDmt, amont), "AMONT-1");
    m.CmbxTypeAval.SetItemIndex(7);
    Choisit(m.CmbxRefAval, Ajoute(inter), "INTER-1");
    Code(101);
    Table2(101, std::vector<TLigneTable2>{{40, 50, 3, 4}});
    EXPECT_EQ(Verdict().at(0).substr(0, 14), "Coordination :");
    EXPECT_EQ(m.NoCDIAmont, 40);
    // The coordination keys are the upstream breaker's coordination number and the switch's
    // number, here 40 and 50.
    EXPECT_EQ(m.NoCoordAval, 50);
    EXPECT_EQ(std::string(m.InterAval.RefInterne.Bytes()), "INTER-1");

    // An empty entry or an unknown type position identifies nothing.
    m.CmbxTypeAmont.SetItemIndex(6);
    EXPECT_EQ(Verdict(), (Lignes{"Non étudié dans les tables", ""}));
    EXPECT_EQ(m.NoCDIAmont, 0);
}

// A downstream upstream-only catalogue whose base catalogue is not listed
// upstream fills the downstream lists from cache entry 0: the verdict finds
// the chosen device there.
TEST_F(VerdictTest, DownstreamUpstreamOnlyCatalogueWithoutItsBase) {
    m.Cmbx_Constructeur.Clear();
    m.Cmbx_Constructeur.Add("ABC amont 2020 ", std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{"ABCa.dug"}));
    m.Cmbx_Constructeur.SetItemIndex(0);
    // The only catalogue written holds both devices, so the downstream lists can only get the
    // downstream breaker from this file.
    writer::EcritCatalogue(dir.Path() / "ABCa.dug", writer::Entete("ABC amont", "2020"),
                           std::vector<TDisjoncteurRec>{amont, aval});
    Code(12);
    Table(12, {{20, 22, 2.0}});
    params.LimiteCalibre = 1000;
    m.CalibreAmont = 32;
    m.CalibreAval = 16;
    // The upstream side is filled first and the downstream manufacturer list is built between the
    // two sides. Each side's rating is taken from what the filling returns.
    for (const bool amontSide : {true, false}) {
        m.ChoisitCote(amontSide);
        (amontSide ? m.CalibreAmont : m.CalibreAval) = m.RemplitListesAppareils(amontSide);
        if (amontSide) m.RemplitConstructeursAval();
    }
    ASSERT_EQ(m.CmbxRefAval.SelectedText(), "CPB  ");
    // The downstream side takes the upstream-only catalogue as its file.
    EXPECT_EQ(m.FichierAval, "ABCa.dug");
    EXPECT_EQ(Verdict(), (Lignes{"Sélectivité totale", ""}));
    EXPECT_EQ(m.NoSelAval, 22);
    EXPECT_EQ(m.DisjAval.Ref_Interne.Value(), "AVAL-1");
}

TEST_F(VerdictTest, CopiesAreAdjustedAndZeroedWhenUnidentified) {
    // A trip time of 0, trip type 3 and a factor of 0 are the values the adjustment replaces in
    // the copies.
    amont.T_Declench = 0;
    amont.TypeDecl = 3;
    aval.KSurclasCC = 0;
    aval.IrMagMin = 100;
    Paire(12);
    Verdict();
    EXPECT_EQ(Val(m.DisjAmont.T_Declench), 30);
    EXPECT_EQ(Val(m.DisjAmont.TypeDecl), 4);
    EXPECT_EQ(Val(m.DisjAval.KSurclasCC), 1.0f);
    EXPECT_EQ(std::string(m.DisjAval.Ref_Interne.Bytes()), "AVAL-1");
    // The records in the cache are not touched.
    EXPECT_EQ(Val(m.Cache[kDug].ListeDisj->Get(1)->T_Declench), 0);

    m.CmbxRefAval.SetItemIndex(-1);
    Verdict();
    const TDisjoncteurRec zero{};
    // Once the downstream selection is cleared, its copy is zeroed and its key becomes 0.
    EXPECT_EQ(std::memcmp(&m.DisjAval, &zero, sizeof zero), 0);
    EXPECT_EQ(m.NoSelAval, 0);
}

TEST_F(VerdictTest, AjusteDisjoncteur) {
    struct Case {
        const char* nom;
        uint8_t type;
        uint8_t typeDecl, technologie;
        float k;
        double isdMin, isdMax;
        uint8_t tDecl;
        uint8_t typeDeclAttendu, technologieAttendue;
        float kAttendu;
        double isdMinAttendu, isdMaxAttendu;
        uint8_t tDeclAttendu;
    };
    // For types 0 and 1, trip type 3 becomes 4 and technology 7 becomes 17; other codes or types
    // keep them. A factor of 0 becomes 1. Both settings are multiplied by the factor: 100 and 200
    // with 1.5 give 150 and 300. A trip time of 0 becomes 30. In "overflow min", 1e308 times 2
    // leaves both settings and the trip time as they were. In "overflow max", the minimum is
    // doubled but the maximum and the trip time are kept.
    const Case cases[] = {
        {"moulded", 0, 3, 7, 0, 100, 200, 0, 4, 17, 1, 100, 200, 30},
        {"open", 1, 3, 7, 1.5f, 100, 200, 50, 4, 17, 1.5f, 150, 300, 50},
        {"modular", 2, 3, 7, 2, 100, 200, 0, 3, 7, 2, 200, 400, 30},
        {"other codes", 0, 2, 1, 0.5f, 10, 20, 0, 2, 1, 0.5f, 5, 10, 30},
        {"overflow min", 5, 3, 7, 2, 1e308, 200, 0, 3, 7, 2, 1e308, 200, 0},
        {"overflow max", 0, 3, 7, 2, 100, 1e308, 0, 4, 17, 2, 200, 1e308, 0},
    };
    for (const Case& c : cases) {
        TDisjoncteurRec r{};
        r.TypeDecl = c.typeDecl;
        r.Technologie = c.technologie;
        r.KSurclasCC = c.k;
        r.IrMagMin = c.isdMin;
        r.IrMagMax = c.isdMax;
        r.T_Declench = c.tDecl;
        // The type position is set on the model rather than on the record, so the adjustment reads
        // it from there.
        m.TypeIndex = c.type;
        m.AjusteDisjoncteur(r);
        EXPECT_EQ(Val(r.TypeDecl), c.typeDeclAttendu) << c.nom;
        EXPECT_EQ(Val(r.Technologie), c.technologieAttendue) << c.nom;
        EXPECT_EQ(Val(r.KSurclasCC), c.kAttendu) << c.nom;
        EXPECT_EQ(Val(r.IrMagMin), c.isdMinAttendu) << c.nom;
        EXPECT_EQ(Val(r.IrMagMax), c.isdMaxAttendu) << c.nom;
        EXPECT_EQ(Val(r.T_Declench), c.tDeclAttendu) << c.nom;
    }
}

TEST_F(VerdictTest, StandardListEnabledForOpenAndModularCAndB) {
    for (int t = 0; t <= 7; ++t) {
        // Upstream has no position 7, so the last pass caps it at 6 and then expects the upstream
        // list to be disabled.
        m.CmbxTypeAmont.SetItemIndex(t < 7 ? t : 6);
        m.CmbxTypeAval.SetItemIndex(t);
        m.CmbxNormeAmont.SetItemIndex(1);
        m.AfficheResultat();
        const bool attendu = t >= 1 && t <= 3;
        EXPECT_EQ(m.CmbxNormeAval.Enabled(), attendu) << t;
        EXPECT_EQ(m.CmbxNormeAmont.Enabled(), t < 7 ? attendu : false) << t;
        // Enabling or disabling the list keeps its selected position.
        EXPECT_EQ(m.CmbxNormeAmont.ItemIndex(), 1) << t;
    }
}

// The indicative limit: an upstream modular breaker, a selectivity table
// without the pair.
class LimiteTest : public VerdictTest {
protected:
    void Prepare(int typeAmont, int typeAval, double irThMin) {
        m.CmbxTypeAmont.SetItemIndex(typeAmont);
        m.CmbxTypeAval.SetItemIndex(typeAval);
        // The upstream record's technology is set to the type position, and both devices go to the
        // cache entry of their positions.
        TDisjoncteurRec a = amont;
        a.Technologie = static_cast<uint8_t>(typeAmont);
        Choisit(m.CmbxRefAmont, Ajoute(EntreeDe(typeAmont), a), "AMONT-1");
        Choisit(m.CmbxRefAval, Ajoute(EntreeDe(typeAval), aval, false), "AVAL-1");
        // The catalogue holds a record of another rating before the target, so the target must be
        // found by its rating and not by its place.
        TDisjoncteurRec autre = writer::Disjoncteur("X", "CPA", 2, 40);  // another rating
        autre.IrThMin = 1000;
        TDisjoncteurRec cible = writer::Disjoncteur("Y", "CPA", 2, 32);
        cible.IrThMin = irThMin;
        Modulaire("ABC.dmi", {autre, cible});
        Calibres("32", "16", 32, "CPA");
        Code(12);
        // The table holds only an unrelated pair, so the real pair is never found.
        Table(12, {{1, 2, 3}});
    }
    static Lignes Attendu(const std::string& limite) {
        return {"Non étudié dans les tables", "Pour information, limite calculée: " + limite + " A"};
    }
};

TEST_F(LimiteTest, FiveThreeOrTenTimesTheLowestThermalSetting) {
    struct Case {
        int type;
        double irThMin;
        const char* limite;
    };
    // The limit is 5, 3 or 10 times the lowest thermal setting for positions 2, 3 and 4, rounded
    // to the nearest integer with halves going to the even one. For example, 0.5 × 5 = 2.5 gives
    // 2, 0.9 × 5 = 4.5 gives 4, and 7.2 × 3 = 21.6 gives 22.
    const Case cases[] = {
        {2, 32, "160"}, {2, 0.5, "2"}, {3, 0.5, "2"}, {3, 1.5, "4"}, {4, 0.25, "2"}, {4, 0.45, "4"}, {2, 0.9, "4"}, {3, 7.2, "22"},
    };
    for (const Case& c : cases) {
        m.Cache = {};
        Prepare(c.type, 1, c.irThMin);
        EXPECT_EQ(Verdict(), Attendu(c.limite)) << c.type << " " << c.irThMin;
    }
}

TEST_F(LimiteTest, NoLimitFromASettingThatIsNoFiniteNumber) {
    // NaN and both infinities give no limit, and so does 1e308, whose fivefold product is not
    // finite.
    for (const double irThMin : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 1e308}) {
        m.Cache = {};
        Prepare(2, 1, irThMin);
        EXPECT_EQ(Verdict(), (Lignes{"Non étudié dans les tables", ""})) << irThMin;
    }
}

// A rating stored through a 4-byte float needs more than 15 digits: the
// record is found by the rating as the list shows it.
TEST_F(LimiteTest, RatingOfMoreThanFifteenDigits) {
    Separateur s(",");
    Prepare(2, 1, 1);
    const double calibre = static_cast<float>(6.3);
    TDisjoncteurRec r = writer::Disjoncteur("F", "CPA", 2, calibre);
    r.IrThMin = 2;
    Modulaire("ABC.dmi", {r});
    // The rating text and the rating number carry the same 15 digits, and the record's rating is
    // the float 6.3, so 2 × 5 gives 10.
    Calibres("6,30000019073486", "4", StrToFloat("6,30000019073486"), "CPA");
    EXPECT_EQ(Verdict(), Attendu("10"));
}

TEST_F(LimiteTest, AlsoWhenTheTableIsMissingAndForReinforcedSelectivity) {
    Prepare(2, 2, 32);
    std::filesystem::remove(dir.Path() / "ABC380.sel");
    // With no selectivity table at all, the limit still appears below the "inexistante" line.
    EXPECT_EQ(Verdict(), (Lignes{"Table de sélectivité inexistante", "Pour information, limite calculée: 160 A"}));

    Code(13);
    EXPECT_EQ(Verdict(), (Lignes{"Table de sélectivité avec association inexistante.",
                                 "Pour information, limite calculée: 160 A"}));
    Table2(13, std::vector<TLigneTable2>{{1, 2, 3, 4}});
    // The name is cleared so the new table at the same path is read.
    m.NomTableCsr.clear();
    EXPECT_EQ(Verdict(), (Lignes{"Non étudié dans les tables", "Pour information, limite calculée: 160 A"}));

    // Never for a found pair, nor for association or coordination.
    Table2(13, std::vector<TLigneTable2>{{30, 22, 25, 1.0}});
    m.NomTableCsr.clear();
    EXPECT_EQ(Verdict(), (Lignes{"Sélectivité totale"}));
    Code(2);
    // For association the second line is empty even though the upstream breaker is modular.
    EXPECT_EQ(Verdict(), (Lignes{"Table d'association inexistante", ""}));
}

TEST_F(LimiteTest, RatingsRatioOfAtLeastOneAndAHalf) {
    struct Case {
        const char* amont;
        const char* aval;
        double calibre;
        bool limite;
    };
    for (const std::string sep : {",", "."}) {
        Separateur s(sep);
        // The upstream text over the downstream text must be at least 1.5. Thus 15/10 and 7.5/5
        // qualify, while 14.9/10 does not. A downstream of 0, an empty text or a text that is not
        // a number gives no limit.
        const Case cases[] = {
            {"15", "10", 15, true},       {"14#9", "10", 14.9, false}, {"16", "10", 16, true},
            {"32", "0", 32, false},       {"0", "0", 0, false},         {"", "10", 32, false},
            {"32", "", 32, false},        {"7#5", "5", 7.5, true},      {"abc", "10", 32, false},
        };
        for (const Case& c : cases) {
            m.Cache = {};
            Prepare(2, 1, 2);
            auto texte = [&sep](std::string t) {
                if (const auto p = t.find('#'); p != std::string::npos) t.replace(p, 1, sep);
                return t;
            };
            // The upstream rating and the only catalogue record share the same number, so only the
            // ratio of the shown texts decides; a limit of 10 is 2 × 5.
            Calibres(texte(c.amont), texte(c.aval), c.calibre, "CPA");
            TDisjoncteurRec r = writer::Disjoncteur("Z", "CPA", 2, c.calibre);
            r.IrThMin = 2;
            Modulaire("ABC.dmi", {r});
            const Lignes attendu = c.limite ? Attendu("10") : Lignes{"Non étudié dans les tables", ""};
            EXPECT_EQ(Verdict(), attendu)
                << c.amont << "/" << c.aval << " sep " << sep;
        }
    }
}

TEST_F(LimiteTest, OnlyModularUpstreamAndNoMouldedCaseSide) {
    struct Case {
        int amont, aval;
        bool limite;
    };
    // A limit appears only with an upstream position from 2 to 4 and neither side at position 0.
    // {1, 2}, {5, 2} and {6, 2} fail on the upstream side, and {2, 0} fails on the downstream
    // side.
    const Case cases[] = {{2, 0, false}, {0, 2, false}, {1, 2, false}, {5, 2, false},
                          {6, 2, false}, {2, 5, true},  {3, 6, true},  {4, 1, true}};
    for (const Case& c : cases) {
        m.Cache = {};
        Prepare(c.amont, c.aval, 4);
        const Lignes v = Verdict();
        EXPECT_EQ(v.size(), 2u);
        EXPECT_EQ(v.at(1).empty(), !c.limite) << c.amont << "/" << c.aval;
        // Each type position finds its breakers in its own cache entry.
        EXPECT_EQ(m.NoSelAmont, 20) << c.amont;
        EXPECT_EQ(m.NoSelAval, 22) << c.aval;
    }
}

TEST_F(LimiteTest, RecordChosenByBreakingUnitReferenceAndRating) {
    Prepare(2, 1, 1);
    TDisjoncteurRec longue = writer::Disjoncteur("A", "CPA-0123456789-EXTRA", 2, 32);
    longue.IrThMin = 6;
    TDisjoncteurRec deuxieme = writer::Disjoncteur("B", "CPA-0123456789-", 2, 32);
    deuxieme.IrThMin = 8;
    TDisjoncteurRec casse = writer::Disjoncteur("C", "cpa-0123456789-", 2, 32);
    casse.IrThMin = 9;
    // The lowercase record comes first but does not match, since the match is case-sensitive. The
    // long reference matches on its first 15 characters, which come before the exact one, so 6 × 5
    // gives 30.
    Modulaire("ABC.dmi", {casse, longue, deuxieme});
    m.RefAmont = "CPA-0123456789-";
    EXPECT_EQ(Verdict(), Attendu("30"));  // the first of the 15-character matches

    // The catalogue is read at every try.
    Modulaire("ABC.dmi", {deuxieme});
    // Only the record with setting 8 remains, so 8 × 5 gives 40, which shows the new file was
    // read.
    EXPECT_EQ(Verdict(), Attendu("40"));
    // No such record, or no catalogue: no limit.
    m.CalibreAmont = 31;
    EXPECT_EQ(Verdict(), (Lignes{"Non étudié dans les tables", ""}));
    m.CalibreAmont = 32;
    std::filesystem::remove(dir.Path() / "ABC.dmi");
    EXPECT_EQ(Verdict(), (Lignes{"Non étudié dans les tables", ""}));
}

TEST_F(LimiteTest, StandardPositionChoosesTheModularCatalogue) {
    Prepare(4, 1, 1);  // modulaire D: standard list disabled
    TDisjoncteurRec dmd = writer::Disjoncteur("D", "CPA", 4, 32);
    dmd.IrThMin = 3;
    Modulaire("ABC.dmd", {dmd});
    // Position 4 disables the standard list, but its selected position still picks the catalogue:
    // item 1 reads ABC.dmd (3 × 10 = 30) and item 0 reads ABC.dmi, whose target has setting 1
    // (10).
    m.CmbxNormeAmont.SetItemIndex(1);
    EXPECT_EQ(Verdict(), Attendu("30"));
    EXPECT_FALSE(m.CmbxNormeAmont.Enabled());
    m.CmbxNormeAmont.SetItemIndex(0);
    EXPECT_EQ(Verdict(), Attendu("10"));
}

}  // namespace
}  // namespace trev
