// The selection cascade of the main window, driven on the model over a small
// database written for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/MainModel.h"
#include "common/FormatSettings.h"
#include "tests/support/TempDir.h"
#include "tests/app/CheminsDemo.h"
#include "tests/app/Fixture.h"
#include "tools/BaseDemo.h"

namespace trev {
namespace {

// The database of tests/app/Fixture.h; the tests below rely on its devices
// and tables.
class CascadeTest : public ::testing::Test {
protected:
    // Member initialisers run in declaration order, so `separateur` has already saved the decimal
    // separator before the body changes it, and `params` already names the temporary directory
    // when `m` is built from it.
    CascadeTest() : params{dir.Dir(), "", 2147483647.0}, m(params) {
        // Set to a comma so that the formatted numbers in the memo match the expected texts, such
        // as "10,00 kA". The setting is global, and the destructor puts the saved value back.
        FormatSettings().DecimalSeparator = ",";
        // Writes the test database into the directory that `params` gives the model.
        test::EcritBaseTest(dir.Path());

        // The sheet buttons' hooks only record their sender, so a test can count which side's
        // sheet would be refreshed and for which control.
        m.BtnCaracAmontClick = [this](TControle s) { fichesAmont.push_back(s); };
        m.BtnCaracAvalClick = [this](TControle s) { fichesAval.push_back(s); };
        // The open-sheet flags answer the model's visibility queries. A test sets them to act as
        // if the user had a sheet open.
        m.FicheAmontVisible = [this] { return ficheAmontOuverte; };
        m.FicheAvalVisible = [this] { return ficheAvalOuverte; };
        // The keyboard focus is the plain variable `focus`, read and written through these hooks.
        m.ControleFocus = [this] { return focus; };
        // Neither the window nor the control in `bloque` can take the focus. Because `bloque`
        // starts as Aucun, Aucun itself is refused too.
        m.PeutPrendreFocus = [this](TControle c) { return c != TControle::Fenetre && c != bloque; };
        m.DonneFocus = [this](TControle c) { focus = c; };
    }
    // Restores the separator that was saved at construction.
    ~CascadeTest() override { FormatSettings().DecimalSeparator = separateur; }

    // The first show: the stored function moves the spinner, then the scan,
    // the reload of both sides, and the window is ready.
    void Demarre(int code) {
        // The order follows the first show: code, spinner position, switch state, scan, reload of
        // both sides, then ready.
        m.CodeFonction = code;
        // Moves the spinner columns to the entries of the code. For example, code 13 selects entry
        // 1 of column 0 and entry 2 of column 2, as checked below.
        m.PlaceSpinner();
        m.AfficheEtatIInst();
        m.Init();
        m.RechargeTout();
        // The loading handlers only load after this flag is set; the test at 648 shows them doing
        // nothing before it.
        m.Pret = true;
    }
    // The user turns a spinner column to an entry.
    void Tourne(int column, int index) {
        // The selection is set first, as the real spinner would have moved it, because the handler
        // may read the column's state as well as its arguments.
        m.SmoothSpinner.Colonnes[static_cast<std::size_t>(column)].Selection = index;
        m.SmoothSpinnerSelectedValueChanged(TControle::SmoothSpinner, column, index);
    }
    // Collects a list's texts in order so that the whole list can be compared at once. The
    // template below does the same for typed lists.
    static std::vector<std::string> Textes(const TListe<>& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.Count(); ++i) out.push_back(l.Text(i));
        return out;
    }
    template <class T>
    static std::vector<std::string> Textes(const TListe<T>& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.Count(); ++i) out.push_back(l.Text(i));
        return out;
    }

    // Declared before `dir`, `params` and `m`, so it is initialised first and holds the separator
    // in effect before the test changed it.
    std::string separateur = FormatSettings().DecimalSeparator;
    test::TempDir dir;
    TParametresDemarrage params;
    TMainModel m;
    // Each sheet-button call, in the order it came, with its sender.
    std::vector<TControle> fichesAmont, fichesAval;
    // Whether each side's sheet counts as open; both start closed.
    bool ficheAmontOuverte = false, ficheAvalOuverte = false;
    TControle focus = TControle::Aucun;
    // The control that refuses the focus; Aucun blocks no real control.
    TControle bloque = TControle::Aucun;
};

TEST_F(CascadeTest, ReloadFillsBothSidesAndShowsTheVerdict) {
    Demarre(12);
    EXPECT_EQ(Textes(m.Cmbx_Constructeur), (std::vector<std::string>{"Alpha 2020 ", "Beta 2021 "}));
    EXPECT_EQ(m.Cmbx_Constructeur.ItemIndex(), 0);
    EXPECT_EQ(Textes(m.CmbxCalibreAmont), (std::vector<std::string>{"100", "160"}));
    // The list text carries two trailing spaces, while `RefAmont` holds the bare reference and
    // `TexteRefAmont` keeps the list text as it stands.
    EXPECT_EQ(m.CmbxRefAmont.SelectedText(), "KLX100  ");
    EXPECT_EQ(m.RefAmont, "KLX100");
    EXPECT_EQ(m.TexteRefAmont, "KLX100  ");
    EXPECT_EQ(Textes(m.Cmbx_ConstructeurAval), (std::vector<std::string>{"Alpha 2020 "}));
    EXPECT_EQ(m.RefAval, "KLX100");
    EXPECT_DOUBLE_EQ(m.CalibreAmont, 100);
    EXPECT_DOUBLE_EQ(m.CalibreAval, 100);
    ASSERT_FALSE(m.MmResultat.Lines.empty());
    EXPECT_EQ(m.MmResultat.Lines[0], "Sélectivité totale");
    EXPECT_TRUE(fichesAmont.empty());
    EXPECT_TRUE(fichesAval.empty());
}

TEST_F(CascadeTest, ReloadFindsAStoredReferenceByItsText) {
    // A stored index of -1 makes the reload look the reference up by text; "KLX100B" is found at
    // position 1.
    m.IndexRefAmont = -1;
    m.TexteRefAmont = "KLX100B";
    m.IndexRefAval = 5;  // beyond the list: no selection
    Demarre(12);
    EXPECT_EQ(m.IndexRefAmont, 1);
    EXPECT_EQ(m.CmbxRefAmont.SelectedText(), "KLX100B  ");
    EXPECT_EQ(m.RefAmont, "KLX100B");
    // An out-of-range index leaves the downstream list unselected and empties its stored text.
    EXPECT_EQ(m.CmbxRefAval.ItemIndex(), -1);
    EXPECT_EQ(m.TexteRefAval, "");
}

TEST_F(CascadeTest, UpstreamManufacturerChangeRefillsBothSidesAndOnlyTheUpstreamSheet) {
    Demarre(12);
    // Both sheets are open, yet only the upstream sheet is refreshed.
    ficheAmontOuverte = ficheAvalOuverte = true;
    m.TypeBase = 7;
    focus = TControle::SmoothSpinner;
    // The selection is changed first, because the handler reads the list's current item.
    m.Cmbx_Constructeur.SetItemIndex(1);
    m.Cmbx_ConstructeurChange(TControle::Cmbx_Constructeur);

    EXPECT_EQ(m.ConstructeurAmont, "Beta 2021 ");
    EXPECT_EQ(Textes(m.CmbxCalibreAmont), (std::vector<std::string>{"250"}));
    EXPECT_EQ(Textes(m.Cmbx_ConstructeurAval), (std::vector<std::string>{"Beta 2021 "}));
    EXPECT_EQ(m.Cmbx_ConstructeurAval.ItemIndex(), 0);
    EXPECT_EQ(Textes(m.CmbxCalibreAval), (std::vector<std::string>{"250"}));
    EXPECT_EQ(m.RefAmont, "BX250");
    EXPECT_EQ(m.RefAval, "BX250");
    EXPECT_EQ(m.TypeBase, 0);  // Beta's header, read after the reset
    ASSERT_FALSE(m.MmResultat.Lines.empty());
    EXPECT_EQ(m.MmResultat.Lines[0], "Sélectivité totale");  // from BET380.sel
    // One upstream refresh, sent as the window rather than the list, and no downstream refresh.
    EXPECT_EQ(fichesAmont, std::vector<TControle>{TControle::Fenetre});
    EXPECT_TRUE(fichesAval.empty());
    // The focus goes back to the list that raised the change.
    EXPECT_EQ(focus, TControle::Cmbx_Constructeur);
}

TEST_F(CascadeTest, SideChangesRefreshOnlyAnOpenSheetOfTheirSide) {
    Demarre(12);
    struct Cas {
        const char* nom;
        void (TMainModel::*handler)(TControle);
        TControle sender;
        bool amont;
    };
    // Each change handler paired with its sender and its side, called through a member-function
    // pointer.
    const Cas cas[] = {
        {"type amont", &TMainModel::CmbxTypeAmontChange, TControle::CmbxTypeAmont, true},
        {"norme amont", &TMainModel::CmbxNormeAmontChange, TControle::CmbxNormeAmont, true},
        {"calibre amont", &TMainModel::CmbxCalibreAmontChange, TControle::CmbxCalibreAmont, true},
        {"ref amont", &TMainModel::CmbxRefAmontChange, TControle::CmbxRefAmont, true},
        {"constructeur aval", &TMainModel::Cmbx_ConstructeurAvalChange, TControle::Cmbx_ConstructeurAval, false},
        {"type aval", &TMainModel::CmbxTypeAvalChange, TControle::CmbxTypeAval, false},
        {"norme aval", &TMainModel::CmbxNormeAvalChange, TControle::CmbxNormeAval, false},
        {"calibre aval", &TMainModel::CmbxCalibreAvalChange, TControle::CmbxCalibreAval, false},
        {"ref aval", &TMainModel::CmbxRefAvalChange, TControle::CmbxRefAval, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each handler runs once with the sheets closed and once with them open.
        for (bool ouverte : {false, true}) {
            fichesAmont.clear();
            fichesAval.clear();
            ficheAmontOuverte = ficheAvalOuverte = ouverte;
            focus = TControle::Aucun;
            (m.*c.handler)(c.sender);
            // A refresh happens only when the sheets are open, and only for the handler's own
            // side: one call, or none.
            EXPECT_EQ(fichesAmont.size(), ouverte && c.amont ? 1u : 0u);
            EXPECT_EQ(fichesAval.size(), ouverte && !c.amont ? 1u : 0u);
            EXPECT_EQ(focus, c.sender);
        }
    }
    // A sender that cannot take the focus does not get it.
    bloque = TControle::CmbxRefAval;
    // Aucun as a starting value shows whether `DonneFocus` was called at all.
    focus = TControle::Aucun;
    m.CmbxRefAvalChange(TControle::CmbxRefAval);
    EXPECT_EQ(focus, TControle::Aucun);
}

TEST_F(CascadeTest, RatingAndReferenceChangesKeepTheSidesChoice) {
    Demarre(12);
    // Upstream rating 160: its only reference.
    m.CmbxCalibreAmont.SetItemIndex(1);
    m.CmbxCalibreAmontChange(TControle::CmbxCalibreAmont);
    EXPECT_DOUBLE_EQ(m.CalibreAmont, 160);
    EXPECT_EQ(m.CmbxCalibreAmont.SelectedText(), "160");
    EXPECT_EQ(m.RefAmont, "KLX160");

    // Downstream reference: position and text are noted.
    m.CmbxRefAval.SetItemIndex(1);
    m.CmbxRefAvalChange(TControle::CmbxRefAval);
    EXPECT_EQ(m.RefAval, "KLX100B");
    EXPECT_EQ(m.IndexRefAval, 1);
    EXPECT_EQ(m.TexteRefAval, "KLX100B  ");

    // Downstream rating 160 and back: the first reference of 100 with the
    // kept breaking-unit reference comes back.
    m.CmbxCalibreAval.SetItemIndex(1);
    m.CmbxCalibreAvalChange(TControle::CmbxCalibreAval);
    EXPECT_DOUBLE_EQ(m.CalibreAval, 160);
    EXPECT_EQ(m.RefAval, "KLX160");
    m.CmbxCalibreAval.SetItemIndex(0);
    m.CmbxCalibreAvalChange(TControle::CmbxCalibreAval);
    EXPECT_DOUBLE_EQ(m.CalibreAval, 100);

    // Upstream type "Disj. ouvert": the open breaker alone.
    m.CmbxTypeAmont.SetItemIndex(1);
    m.CmbxTypeAmontChange(TControle::CmbxTypeAmont);
    EXPECT_EQ(Textes(m.CmbxCalibreAmont), (std::vector<std::string>{"800"}));
    EXPECT_EQ(m.RefAmont, "MTZ800");
    EXPECT_DOUBLE_EQ(m.CalibreAmont, 800);
}

// At a first start no upstream reference is selected: choosing a rating
// refills the references all the same, as downstream, and the window then
// keeps what it shows.
TEST_F(CascadeTest, RatingChangeWithoutUpstreamReferenceRefills) {
    Demarre(12);
    // Drops the upstream reference, as at a first start, before choosing rating 160.
    m.CmbxRefAmont.SetItemIndex(-1);
    m.CmbxCalibreAmont.SetItemIndex(1);
    // The memo is emptied so that the check below proves the verdict was written again.
    m.MmResultat.Clear();
    m.CmbxCalibreAmontChange(TControle::CmbxCalibreAmont);
    EXPECT_DOUBLE_EQ(m.CalibreAmont, 160);
    EXPECT_EQ(m.CmbxCalibreAmont.SelectedText(), "160");
    EXPECT_EQ(Textes(m.CmbxRefAmont), std::vector<std::string>{"KLX160  "});
    EXPECT_EQ(m.CmbxRefAmont.ItemIndex(), 0);
    EXPECT_EQ(m.RefAmont, "KLX160");
    EXPECT_EQ(m.IndexRefAmont, 0);
    EXPECT_EQ(m.TexteRefAmont, "KLX160  ");
    EXPECT_FALSE(m.MmResultat.Lines.empty());
    EXPECT_EQ(focus, TControle::CmbxCalibreAmont);
}

TEST_F(CascadeTest, CoordinationForcesTheSwitchTypeAndGivesBackTheDownstreamChoice) {
    Demarre(12);
    m.CmbxRefAval.SetItemIndex(1);
    m.CmbxRefAvalChange(TControle::CmbxRefAval);
    // Seven breaker types before coordination appends "Interrupteur".
    ASSERT_EQ(m.CmbxTypeAval.Count(), 7);

    Tourne(0, 2);  // Coordination, 240 V
    EXPECT_EQ(m.CodeFonction, 101);
    // The switch type is appended as an eighth entry, selected, and the list is locked.
    EXPECT_EQ(m.CmbxTypeAval.Count(), 8);
    EXPECT_EQ(m.CmbxTypeAval.SelectedText(), "Interrupteur");
    EXPECT_FALSE(m.CmbxTypeAval.Enabled());
    // The downstream breaker choice is kept: type position 0 and reference position 1.
    EXPECT_TRUE(m.AvalMemorise);
    EXPECT_EQ(m.TypeAvalMemorise, 0);
    EXPECT_EQ(m.RefAvalMemorise, 1);
    EXPECT_EQ(Textes(m.CmbxCalibreAval), (std::vector<std::string>{"63", "100"}));
    // The rating is kept, and the position kept from the breaker list
    // selects the second switch of that rating.
    EXPECT_EQ(m.CmbxCalibreAval.SelectedText(), "100");
    EXPECT_EQ(m.CmbxRefAval.SelectedText(), "INS100B  ");
    EXPECT_EQ(m.RefAval, "INS100B");
    EXPECT_EQ(m.Image1Index, 2);
    EXPECT_TRUE(m.SmoothSpinner.Colonnes[3].Visible);
    EXPECT_FALSE(m.SmoothSpinner.Colonnes[2].Visible);
    EXPECT_EQ(m.Panel1Caption, "  Fonction : Coordination 240 V ");
    EXPECT_NE(m.MmResultat.Text().find("Coordination : icm = 10,00 kA; icw = 5,00 kA"), std::string::npos)
        << m.MmResultat.Text();

    // Another voltage within coordination: the cascade runs again and the
    // kept reference position is set again.
    m.CmbxRefAval.SetItemIndex(0);
    Tourne(3, 1);
    EXPECT_EQ(m.CodeFonction, 102);
    EXPECT_EQ(m.CmbxRefAval.ItemIndex(), 1);
    EXPECT_EQ(m.CmbxTypeAval.Count(), 8);

    // Back to selectivity: the breaker type and reference come back.
    Tourne(0, 1);
    // Selectivity removes the switch type, unlocks the list and clears the kept choice.
    EXPECT_EQ(m.CodeFonction, 12);
    EXPECT_EQ(m.CmbxTypeAval.Count(), 7);
    EXPECT_TRUE(m.CmbxTypeAval.Enabled());
    EXPECT_EQ(m.CmbxTypeAval.ItemIndex(), 0);
    EXPECT_EQ(m.CmbxRefAval.SelectedText(), "KLX100B  ");
    EXPECT_FALSE(m.AvalMemorise);
    EXPECT_EQ(Textes(m.CmbxCalibreAval), (std::vector<std::string>{"100", "160"}));
    EXPECT_EQ(m.Panel1Caption, "  Fonction : Sélectivité 400 V ");

    // A downstream type other than the first comes back too, with its lists.
    m.CmbxTypeAval.SetItemIndex(1);
    m.CmbxTypeAvalChange(TControle::CmbxTypeAval);
    ASSERT_EQ(m.CmbxRefAval.SelectedText(), "MTZ800  ");
    Tourne(0, 2);
    // The kept type is now position 1, the one selected before coordination.
    EXPECT_EQ(m.TypeAvalMemorise, 1);
    EXPECT_EQ(m.CmbxTypeAval.SelectedText(), "Interrupteur");
    // Column 0 entry 0 is association, code 1, which returns to the kept type with its lists.
    Tourne(0, 0);
    EXPECT_EQ(m.CodeFonction, 1);
    EXPECT_EQ(m.CmbxTypeAval.ItemIndex(), 1);
    EXPECT_EQ(Textes(m.CmbxCalibreAval), (std::vector<std::string>{"800"}));
    EXPECT_EQ(m.RefAval, "MTZ800");
}

TEST_F(CascadeTest, StartInCoordinationLeavesWithTheFirstType) {
    Demarre(101);
    EXPECT_EQ(m.CmbxTypeAval.SelectedText(), "Interrupteur");
    EXPECT_FALSE(m.CmbxTypeAval.Enabled());
    // The start had no kept breaker choice, so leaving coordination falls back to type and
    // standard 0.
    Tourne(0, 0);  // Association
    EXPECT_EQ(m.CodeFonction, 1);
    EXPECT_EQ(m.CmbxTypeAval.Count(), 7);
    EXPECT_EQ(m.CmbxTypeAval.ItemIndex(), 0);
    EXPECT_EQ(m.CmbxNormeAval.ItemIndex(), 0);
    EXPECT_TRUE(m.CmbxTypeAval.Enabled());
    // The test database has no association table, so the memo says only that.
    EXPECT_EQ(m.MmResultat.Text(), "Table d'association inexistante\n");
}

TEST_F(CascadeTest, PlaceSpinnerMovesToTheStoredFunction) {
    m.CodeFonction = 13;
    m.PlaceSpinner();
    EXPECT_EQ(m.SmoothSpinner.Colonnes[0].Selection, 1);
    EXPECT_EQ(m.SmoothSpinner.Colonnes[2].Selection, 2);
    EXPECT_EQ(m.Panel1Caption, "  Fonction : Sélectivité Renforcée (400 V) ");
    EXPECT_EQ(m.CodeFonction, 13);
    EXPECT_EQ(m.Image1Index, 1);
    EXPECT_FALSE(m.SmoothSpinner.Colonnes[1].Visible);
    EXPECT_TRUE(m.SmoothSpinner.Colonnes[2].Visible);
    EXPECT_FALSE(m.SmoothSpinner.Colonnes[3].Visible);

    // Code 0 moves nothing but runs the handler for the current entry.
    m.SmoothSpinner.Colonnes[1].Selection = 1;
    // Code 0 moves no column; the handler recomputes the code from the current entries, which
    // gives 13 again.
    m.CodeFonction = 0;
    m.PlaceSpinner();
    EXPECT_EQ(m.SmoothSpinner.Colonnes[0].Selection, 1);
    EXPECT_EQ(m.SmoothSpinner.Colonnes[2].Selection, 2);
    EXPECT_EQ(m.CodeFonction, 13);

    // Each code with its column 0 entry and the entry in its voltage column. For example, 105
    // gives entry 2 of column 0 and entry 4 of column 3.
    const struct {
        int code, fonction, colonne, entree;
        const char* titre;
    } cas[] = {
        {3, 0, 1, 2, "  Fonction : Association 440 V "},
        {11, 1, 2, 0, "  Fonction : Sélectivité 220 V "},
        {105, 2, 3, 4, "  Fonction : Coordination 690 V "},
    };
    for (const auto& c : cas) {
        m.CodeFonction = c.code;
        m.PlaceSpinner();
        EXPECT_EQ(m.SmoothSpinner.Colonnes[0].Selection, c.fonction) << c.code;
        EXPECT_EQ(m.SmoothSpinner.Colonnes[static_cast<std::size_t>(c.colonne)].Selection, c.entree) << c.code;
        EXPECT_EQ(m.Panel1Caption, c.titre);
        EXPECT_EQ(m.CodeFonction, c.code);
    }
}

TEST_F(CascadeTest, SpinnerAndSwitchLoadNothingBeforeTheFirstLoad) {
    // As at the first show: the stored function, then the scan.
    m.CodeFonction = 12;
    // `Pret` is never set here, unlike in `Demarre`.
    m.PlaceSpinner();
    EXPECT_EQ(m.CmbxTypeAval.Count(), 7);
    m.Init();
    m.MmResultat.Clear();
    // Column 2 entry 3 gives code 14, yet no table is named and the memo stays empty.
    Tourne(2, 3);
    EXPECT_EQ(m.CodeFonction, 14);
    // The switch only changes its label before the first load.
    m.IInst.SetStateOn(false);
    EXPECT_EQ(m.Label7.Caption, "On");
    EXPECT_TRUE(m.NomTableSel.empty());
    EXPECT_TRUE(m.MmResultat.Lines.empty());
}

TEST_F(CascadeTest, SwitchOffUsesTheDisabledInstantaneousTripNumber) {
    Demarre(12);
    ASSERT_TRUE(m.IInst.Visible);
    // With instantaneous trip off, the label turns grey and the verdict uses the disabled trip
    // figure, a limit of 1500 A.
    m.IInst.SetStateOn(false);
    EXPECT_EQ(m.Label7.Caption, "Off");
    EXPECT_EQ(m.Label7.Couleur, (TCouleur{80, 80, 80}));
    EXPECT_NE(m.MmResultat.Text().find("Limite de sélectivité :1500 A"), std::string::npos) << m.MmResultat.Text();
    // Back on, the label is red and the verdict is total selectivity again.
    m.IInst.SetStateOn(true);
    EXPECT_EQ(m.Label7.Caption, "On");
    EXPECT_EQ(m.Label7.Couleur, (TCouleur{194, 57, 54}));
    EXPECT_EQ(m.MmResultat.Lines.at(0), "Sélectivité totale");
}

TEST_F(CascadeTest, FocusGoesBackAroundTheSpinner) {
    focus = TControle::CmbxRefAval;
    // Entering the spinner notes the control that had the focus and takes the focus.
    m.SmoothSpinnerMouseEnter(TControle::SmoothSpinner);
    EXPECT_EQ(m.ControleActif, TControle::CmbxRefAval);
    EXPECT_EQ(focus, TControle::SmoothSpinner);
    // Entering again while it has the focus keeps the control noted.
    m.SmoothSpinnerMouseEnter(TControle::SmoothSpinner);
    EXPECT_EQ(m.ControleActif, TControle::CmbxRefAval);
    m.SmoothSpinnerMouseLeave(TControle::SmoothSpinner);
    EXPECT_EQ(focus, TControle::CmbxRefAval);

    // The panel around the spinner gives the focus back only from the spinner.
    m.Panel1MouseEnter(TControle::Aucun);
    EXPECT_EQ(focus, TControle::CmbxRefAval);
    focus = TControle::SmoothSpinner;
    m.Panel1MouseEnter(TControle::Aucun);
    EXPECT_EQ(focus, TControle::CmbxRefAval);
    // A noted control that cannot take the focus: the upstream manufacturer.
    focus = TControle::SmoothSpinner;
    // When the noted control refuses the focus, the panel falls back to the upstream manufacturer
    // list.
    bloque = TControle::CmbxRefAval;
    m.Panel1MouseEnter(TControle::Aucun);
    EXPECT_EQ(focus, TControle::Cmbx_Constructeur);
    focus = TControle::SmoothSpinner;
    // Leaving the spinner has no such fallback: with the noted control blocked, the focus stays on
    // the spinner.
    m.SmoothSpinnerMouseLeave(TControle::SmoothSpinner);
    EXPECT_EQ(focus, TControle::SmoothSpinner);
}

TEST_F(CascadeTest, ABadRatingTextEndsTheHandler) {
    Demarre(12);
    // A rating text that cannot be read as a number.
    m.CmbxCalibreAval.Clear();
    m.CmbxCalibreAval.Add("x");
    m.CmbxCalibreAval.SetItemIndex(0);
    // The conversion error leaves the handler uncaught.
    EXPECT_THROW(m.CmbxCalibreAvalChange(TControle::CmbxCalibreAval), EConvertError);
}

// The memo and the devices handed to the sheets.
struct Etat {
    std::string memo, amont, aval;
    // Defaulted equality, so that a whole state can be compared in one assertion.
    bool operator==(const Etat&) const = default;
};
// GoogleTest finds this printer by argument-dependent lookup and uses it to show a mismatched
// state.
void PrintTo(const Etat& e, std::ostream* os) {
    *os << "{memo \"" << e.memo << "\", upstream " << e.amont << ", downstream " << e.aval << "}";
}

// The walks of tests/app/CheminsDemo.h: a list moves one entry at a time
// and its handler runs at every step.
class CheminsDemoTest : public CascadeTest {
protected:
    CheminsDemoTest() {
        // The base fixture has already written the test database, so it is removed before the demo
        // database is written in its place.
        std::filesystem::remove_all(dir.Path());
        writer::EcritBaseDemo(dir.Path());
    }

    template <class T>
    void Va(TListe<T>& liste, void (TMainModel::*handler)(TControle), const std::string& texte) {
        // The target index; a text missing from the list stops the test through the assertion
        // below.
        const int cible = liste.IndexOf(texte);
        ASSERT_GE(cible, 0) << texte;
        // Steps one entry at a time, as arrow keys would, and runs the handler after each step.
        // For example, going from 0 to 2 passes through 1, with two handler runs.
        while (liste.ItemIndex() != cible) {
            liste.SetItemIndex(liste.ItemIndex() + (liste.ItemIndex() < cible ? 1 : -1));
            (m.*handler)(TControle::Aucun);
        }
    }
    void Va(const test::TChoixDemo& c) {
        using L = test::TListeDemo;
        // Maps each demo list to the model's list and its change handler.
        switch (c.liste) {
            case L::Constructeur: return Va(m.Cmbx_Constructeur, &TMainModel::Cmbx_ConstructeurChange, c.texte);
            case L::TypeAmont: return Va(m.CmbxTypeAmont, &TMainModel::CmbxTypeAmontChange, c.texte);
            case L::CalibreAmont: return Va(m.CmbxCalibreAmont, &TMainModel::CmbxCalibreAmontChange, c.texte);
            case L::ConstructeurAval:
                return Va(m.Cmbx_ConstructeurAval, &TMainModel::Cmbx_ConstructeurAvalChange, c.texte);
            case L::TypeAval: return Va(m.CmbxTypeAval, &TMainModel::CmbxTypeAvalChange, c.texte);
            case L::CalibreAval: return Va(m.CmbxCalibreAval, &TMainModel::CmbxCalibreAvalChange, c.texte);
        }
    }

    // The memo and the internal references of both devices sent to the sheets.
    Etat Lit() const { return {m.MmResultat.Text(), m.DisjAmont.Ref_Interne.Value(), m.DisjAval.Ref_Interne.Value()}; }

    void Parcourt(const test::TCheminDemo& c) {
        Demarre(12);
        // The starting pair of devices, reached step by step.
        for (const test::TChoixDemo& choix : c.paire) ASSERT_NO_FATAL_FAILURE(Va(choix));
        const Etat attendu{c.memo, c.interneAmont, c.interneAval};
        ASSERT_EQ(Lit(), attendu);
        // The walk's outward list decides which side's rating list must come out empty.
        const bool amont = c.aller.liste == test::TListeDemo::TypeAmont;
        ASSERT_NO_FATAL_FAILURE(Va(c.aller));
        // The outward type has no rating on that side, so the side's rating list is left empty.
        ASSERT_EQ((amont ? m.CmbxCalibreAmont : m.CmbxCalibreAval).Count(), 0);
        ASSERT_NO_FATAL_FAILURE(Va(c.retour));
        // Coming back restores the memo and both devices exactly.
        EXPECT_EQ(Lit(), attendu);
        // The other side's catalogue header title is checked against the walk's expected title.
        EXPECT_EQ((amont ? m.EnteteAval : m.EnteteAmont).Titre.Value(), c.titreAutre);
    }
};

// Walk 0 of the demo walks, which goes out and back on the upstream type.
TEST_F(CheminsDemoTest, UpstreamTypeThereAndBackKeepsTheDownstreamDevice) { Parcourt(test::CheminsDemo()[0]); }
// Walk 1 of the demo walks, which goes out and back on the downstream type.
TEST_F(CheminsDemoTest, DownstreamTypeThereAndBackKeepsTheUpstreamDevice) { Parcourt(test::CheminsDemo()[1]); }

}  // namespace
}  // namespace trev
