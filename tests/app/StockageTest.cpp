// The main window's stored settings, directory choice, menu and styles,
// driven on the model over a store of its own (the round trips through the
// registry are in ReglagesTest.cpp).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/MainModel.h"
#include "common/FormatSettings.h"
#include "tests/app/Fixture.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

// A store in memory that notes what is read and written.
class TStockageMemoire : public IStockage {
public:
    std::map<std::string, TValeur> valeurs;
    std::vector<std::string> lus;
    std::vector<std::pair<std::string, TValeur>> ecrits;
    int termine = 0;

    std::optional<TValeur> Lit(const std::string& nom) override {
        lus.push_back(nom);
        const auto it = valeurs.find(nom);
        if (it == valeurs.end()) return std::nullopt;
        return it->second;
    }
    void Ecrit(const std::string& nom, const TValeur& v) override { ecrits.emplace_back(nom, v); }
    bool Termine() override {
        ++termine;
        return true;
    }
    std::map<std::string, TValeur> Ecrits() const { return {ecrits.begin(), ecrits.end()}; }
};

const std::vector<std::string> kNomsValeurs = {
    "CmbxConstructeur_Name", "CmbxCalibreAmont_Value", "CmbxRefAmont_ItemIndex", "CmbxConstructeurAval_Name",
    "CmbxCalibreAval_Value", "CmbxRefAval_ItemIndex",  "DataBase",               "Limite_Cal",
    "SelectedFunction",      "Apparence_Index",        "FicheModale",            "CmbxRefAmont_Value",
    "CmbxRefAval_Value",
};
const std::vector<std::string> kNomsProprietes = {
    "CmbxTypeAmont.ItemIndex",  "CmbxTypeAval.ItemIndex", "IInst.StateOn",
    "CmbxNormeAmont.ItemIndex", "CmbxNormeAval.ItemIndex", "Bullesdaide1.Checked",
};

class StockageTest : public ::testing::Test {
protected:
    StockageTest() : params{"", "", 0}, m(params) {
        FormatSettings().DecimalSeparator = ",";
        test::EcritBaseTest(dir.Path());
        dir.Write("Trevalonder7DB.inf", "");
        store.valeurs["DataBase"] = dir.Dir();
        m.MessageErreurRepertoire = [this](const std::string& t) { messages.push_back(t); };
    }
    ~StockageTest() override { FormatSettings().DecimalSeparator = separateur; }

    // The first show of the window over the store.
    void Restaure() { m.FormStorage1.RestoreFormPlacement(store); }
    TValeur Ecrit(const std::string& nom) {
        const auto e = store.Ecrits();
        const auto it = e.find(nom);
        if (it == e.end()) throw std::out_of_range("not written: " + nom);
        return it->second;
    }
    std::vector<std::string> Coches() {
        std::vector<std::string> out;
        for (TElementMenu* e : m.ElementsApparence())
            if (e->Checked) out.push_back(e->Nom);
        return out;
    }

    std::string separateur = FormatSettings().DecimalSeparator;
    test::TempDir dir;
    TParametresDemarrage params;
    TMainModel m;
    TStockageMemoire store;
    std::vector<std::string> messages;
};

TEST(ValeursStockees, ConversionsOfStoredValues) {
    const struct {
        TValeur v;
        bool ok;
        bool attendu;
    } booleens[] = {
        {std::string("TRUE"), true, true},  {std::string("yes"), true, true},   {std::string("Y"), true, true},
        {std::string("false"), true, false}, {std::string("No"), true, false},  {std::string("n"), true, false},
        {std::string("vrai"), false, false}, {std::string(""), false, false},   {true, true, true},
        {int32_t{0}, true, false},           {int32_t{-1}, true, true},         {2.0, false, false},
    };
    for (const auto& c : booleens) {
        bool b = !c.attendu;
        EXPECT_EQ(BooleenDe(c.v, b), c.ok) << TexteDe(c.v);
        if (c.ok) {
            EXPECT_EQ(b, c.attendu) << TexteDe(c.v);
        }
    }
    const struct {
        TValeur v;
        bool ok;
        double attendu;
    } flottants[] = {
        {std::string("12.5"), true, 12.5}, {std::string("12,5"), false, 0}, {std::string("1,000"), false, 0},
        {std::string(" 250 "), true, 250}, {std::string("1E3"), true, 1000}, {int32_t{7}, true, 7},
        {0.1, true, 0.1},                  {true, false, 0},
    };
    for (const auto& c : flottants) {
        double f = -1;
        EXPECT_EQ(FlottantDe(c.v, f), c.ok) << TexteDe(c.v);
        if (c.ok) {
            EXPECT_EQ(f, c.attendu) << TexteDe(c.v);
        }
    }
    int32_t i = 0;
    EXPECT_TRUE(EntierDe(std::string("-1"), i));
    EXPECT_EQ(i, -1);
    EXPECT_FALSE(EntierDe(std::string("1.5"), i));
    EXPECT_FALSE(EntierDe(std::string("99999999999"), i));
    EXPECT_FALSE(EntierDe(1.0, i));
    EXPECT_EQ(TexteDe(true), "TRUE");
    EXPECT_EQ(TexteDe(12.5), "12.5");
}

// Placement, the six properties and the thirteen values are read in this
// order, each once, and written back in the same order, once.
TEST_F(StockageTest, RestoreAndSaveInTheirOrderOnce) {
    std::vector<std::string> ordre = {kPlacementLeft, kPlacementTop};
    ordre.insert(ordre.end(), kNomsProprietes.begin(), kNomsProprietes.end());
    ordre.insert(ordre.end(), kNomsValeurs.begin(), kNomsValeurs.end());

    // Nothing restored: nothing to save.
    EXPECT_TRUE(m.FormStorage1.SaveFormPlacement(store));
    EXPECT_TRUE(store.ecrits.empty());
    EXPECT_EQ(store.termine, 0);

    Restaure();
    EXPECT_EQ(store.lus, ordre);  // no placement stored: its state is not read
    EXPECT_TRUE(m.Pret);

    m.FormStorage1.PlacementFenetre = [] { return TPlacement{30, 40, 0}; };
    EXPECT_TRUE(m.FormStorage1.SaveFormPlacement(store));
    EXPECT_TRUE(m.FormStorage1.SaveFormPlacement(store));
    EXPECT_EQ(store.termine, 1);
    std::vector<std::string> ecrits;
    for (const auto& [nom, v] : store.ecrits) ecrits.push_back(nom);
    ordre.insert(ordre.begin() + 2, kPlacementState);
    EXPECT_EQ(ecrits, ordre);
    EXPECT_EQ(Ecrit(kPlacementLeft), TValeur(int32_t{30}));
    // Booleans are written as text.
    EXPECT_EQ(Ecrit("IInst.StateOn"), TValeur(std::string("TRUE")));
    EXPECT_EQ(Ecrit("FicheModale"), TValeur(std::string("TRUE")));
}

TEST_F(StockageTest, MissingValuesTakeTheirDefaults) {
    Restaure();
    EXPECT_EQ(m.AdvFormStyler1.Style, 0);  // whatever the design style was
    EXPECT_EQ(Coches(), std::vector<std::string>{"Office2003Blue1"});
    EXPECT_TRUE(m.FicheModale);
    EXPECT_TRUE(m.Afficherunefichematriel1.Checked);
    EXPECT_FALSE(m.Afficherdeuxfichesmatriel1.Checked);
    EXPECT_DOUBLE_EQ(params.LimiteCalibre, 2147483647.0);
    EXPECT_EQ(m.CodeFonction, 1);  // code 0 leaves the spinner on association 240 V
    EXPECT_TRUE(m.ShowHint);
    EXPECT_EQ(m.ConstructeurAmont, "Alpha 2020 ");  // kept up to date by the lists

    ASSERT_TRUE(m.FormStorage1.SaveFormPlacement(store));
    EXPECT_EQ(Ecrit("Apparence_Index"), TValeur(int32_t{0}));
    EXPECT_EQ(Ecrit("Limite_Cal"), TValeur(0.0));  // the value read, unchanged
    EXPECT_EQ(Ecrit("DataBase"), TValeur(dir.Dir()));
}

// Each value restores into its field before the scan; the fields as they
// stand at the end are written back.
TEST_F(StockageTest, ValuesRestoreIntoTheirFields) {
    m.FormStorage1.OnRestorePlacement = nullptr;  // the fields as restored, before the reload
    const struct {
        const char* nom;
        TValeur valeur;
        std::function<bool(const TMainModel&)> effet;
    } cas[] = {
        {"CmbxCalibreAmont_Value", std::string("12.5"), [](const TMainModel& x) { return x.CalibreAmont == 12.5; }},
        {"CmbxCalibreAval_Value", std::string("12,5"), [](const TMainModel& x) { return x.CalibreAval == 0; }},
        {"CmbxRefAmont_ItemIndex", int32_t{3}, [](const TMainModel& x) { return x.IndexRefAmont == 3; }},
        {"CmbxRefAval_ItemIndex", std::string("x"), [](const TMainModel& x) { return x.IndexRefAval == 0; }},
        {"CmbxConstructeur_Name", std::string("Beta 2021 "),
         [](const TMainModel& x) { return x.ConstructeurAmont == "Beta 2021 "; }},
        {"CmbxRefAval_Value", std::string("KLX"), [](const TMainModel& x) { return x.TexteRefAval == "KLX"; }},
        {"SelectedFunction", int32_t{13},
         [](const TMainModel& x) { return x.CodeFonction == 13 && x.Panel1Caption == "  Fonction : Sélectivité Renforcée (400 V) "; }},
        {"FicheModale", std::string("n"),
         [](const TMainModel& x) { return !x.FicheModale && x.Afficherdeuxfichesmatriel1.Checked && !x.Afficherunefichematriel1.Checked; }},
        {"Apparence_Index", int32_t{6},
         [](const TMainModel& x) { return x.AdvFormStyler1.Style == 6 && x.WindowsXP1.Checked; }},
        {"Apparence_Index", int32_t{8},  // the custom style: no item, the design colours stay
         [](const TMainModel& x) {
             return x.AdvFormStyler1.Style == 8 && x.Color == PaletteStyle(kStyleConception)->Remplissage;
         }},
        {"Apparence_Index", int32_t{42}, [](const TMainModel& x) { return x.AdvFormStyler1.Style == 42; }},
    };
    for (const auto& c : cas) {
        TParametresDemarrage p{dir.Dir(), "", 0};
        TMainModel x(p);
        x.FormStorage1.OnRestorePlacement = nullptr;
        TStockageMemoire s;
        s.valeurs[c.nom] = c.valeur;
        x.FormStorage1.RestoreFormPlacement(s);
        EXPECT_TRUE(c.effet(x)) << c.nom << " = " << TexteDe(c.valeur);
    }
}

TEST_F(StockageTest, StoredPropertiesRestoreTheComponents) {
    store.valeurs["CmbxTypeAmont.ItemIndex"] = int32_t{1};
    store.valeurs["CmbxNormeAval.ItemIndex"] = std::string("1");
    store.valeurs["IInst.StateOn"] = std::string("FALSE");
    store.valeurs["Bullesdaide1.Checked"] = std::string("no");
    // Does not convert: not given, so the list keeps its position (which is
    // not the position 0 that a failed conversion gives).
    store.valeurs["CmbxTypeAval.ItemIndex"] = std::string("abc");
    m.CmbxTypeAval.SetItemIndex(2);
    Restaure();
    EXPECT_EQ(m.CmbxTypeAmont.ItemIndex(), 1);
    EXPECT_EQ(m.CmbxNormeAval.ItemIndex(), 1);
    EXPECT_EQ(m.CmbxTypeAval.ItemIndex(), 2);
    EXPECT_FALSE(m.IInst.StateOn);
    EXPECT_EQ(m.Label7.Caption, "Off");  // shown once the restore is done
    EXPECT_FALSE(m.Bullesdaide1.Checked);
    EXPECT_FALSE(m.ShowHint);

    m.CmbxTypeAmont.SetItemIndex(0);
    ASSERT_TRUE(m.FormStorage1.SaveFormPlacement(store));
    EXPECT_EQ(Ecrit("CmbxTypeAmont.ItemIndex"), TValeur(int32_t{0}));
    EXPECT_EQ(Ecrit("IInst.StateOn"), TValeur(std::string("FALSE")));
    EXPECT_EQ(Ecrit("Bullesdaide1.Checked"), TValeur(std::string("FALSE")));
}

// A stored position of -1 with a stored text, on either side: the reload
// finds the reference by its text, and writes back that position and the
// text it shows; the other side takes its stored position.
TEST_F(StockageTest, ReferenceFoundAgainByItsTextWhenItsPositionIsMinusOne) {
    const struct {
        const char* cote;
        bool amont;
        const char* position;
        const char* texte;
        const char* autrePosition;
        const char* autreTexte;
    } cas[] = {
        {"upstream", true, "CmbxRefAmont_ItemIndex", "CmbxRefAmont_Value", "CmbxRefAval_ItemIndex", "CmbxRefAval_Value"},
        {"downstream", false, "CmbxRefAval_ItemIndex", "CmbxRefAval_Value", "CmbxRefAmont_ItemIndex",
         "CmbxRefAmont_Value"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cote);
        TParametresDemarrage p{"", "", 0};
        TMainModel x(p);
        TStockageMemoire s;
        s.valeurs["DataBase"] = dir.Dir();
        s.valeurs[c.position] = int32_t{-1};
        s.valeurs[c.texte] = std::string("KLX100B");
        s.valeurs[c.autrePosition] = int32_t{0};
        x.FormStorage1.RestoreFormPlacement(s);
        EXPECT_EQ(c.amont ? x.IndexRefAmont : x.IndexRefAval, 1);
        EXPECT_EQ((c.amont ? x.CmbxRefAmont : x.CmbxRefAval).SelectedText(), "KLX100B  ");
        EXPECT_EQ((c.amont ? x.CmbxRefAval : x.CmbxRefAmont).SelectedText(), "KLX100  ");
        ASSERT_TRUE(x.FormStorage1.SaveFormPlacement(s));
        const auto e = s.Ecrits();
        EXPECT_EQ(e.at(c.position), TValeur(int32_t{1}));
        EXPECT_EQ(e.at(c.texte), TValeur(std::string("KLX100B  ")));
        EXPECT_EQ(e.at(c.autrePosition), TValeur(int32_t{0}));
        EXPECT_EQ(e.at(c.autreTexte), TValeur(std::string("KLX100  ")));
        EXPECT_EQ(e.at("CmbxCalibreAmont_Value"), TValeur(std::string("100")));
    }
}

TEST_F(StockageTest, CommandLineDirectoryLocksTheEditAndIsWrittenBack) {
    const std::filesystem::path b = dir.Path() / "BASE";
    std::filesystem::create_directory(b);
    test::EcritBaseTest(b);
    params.BaseDonnees = b.string();  // "/B", without a trailing separator
    store.valeurs["DataBase"] = std::string("/ailleurs/");
    Restaure();
    EXPECT_FALSE(m.JvDirectoryEdit1.Enabled);
    EXPECT_TRUE(m.JvDirectoryEdit1.ReadOnly);
    EXPECT_EQ(m.Base, b.string() + "/");
    EXPECT_EQ(m.Cmbx_Constructeur.Count(), 2);
    ASSERT_TRUE(m.FormStorage1.SaveFormPlacement(store));
    EXPECT_EQ(Ecrit("DataBase"), TValeur(b.string() + "/"));

    // A "/B" that names no directory (kept when the command line stopped
    // early) does not lock the edit.
    TParametresDemarrage p{(dir.Path() / "absent").string(), "", 0};
    TMainModel x(p);
    TStockageMemoire s;
    x.FormStorage1.RestoreFormPlacement(s);
    EXPECT_TRUE(x.JvDirectoryEdit1.Enabled);
}

TEST_F(StockageTest, CeilingOfTheRatings) {
    const struct {
        double lc;                     // "/LC", 0 when not given
        std::optional<TValeur> stocke;  // "Limite_Cal"
        double plafond;
        TValeur ecrit;
    } cas[] = {
        {0, 250.0, 250, 250.0},
        {100, 250.0, 100, 250.0},  // written back unchanged whatever "/LC" said
        {0, std::nullopt, 2147483647, 0.0},
        {100, std::nullopt, 100, 0.0},
        {0, std::string("160.5"), 160.5, std::string("160.5")},
    };
    for (const auto& c : cas) {
        TParametresDemarrage p{dir.Dir(), "", c.lc};
        TMainModel x(p);
        TStockageMemoire s;
        if (c.stocke) s.valeurs["Limite_Cal"] = *c.stocke;
        x.FormStorage1.RestoreFormPlacement(s);
        EXPECT_DOUBLE_EQ(p.LimiteCalibre, c.plafond) << c.lc;
        ASSERT_TRUE(x.FormStorage1.SaveFormPlacement(s));
        const auto e = s.Ecrits();
        EXPECT_EQ(e.at("Limite_Cal"), c.ecrit) << c.lc;
    }
    // The ceiling applies: nothing above 100 A is listed.
    TParametresDemarrage p{dir.Dir(), "", 100};
    TMainModel x(p);
    TStockageMemoire s;
    x.FormStorage1.RestoreFormPlacement(s);
    EXPECT_EQ(x.CmbxCalibreAmont.Count(), 1);
}

// ---- Menu and styles ------------------------------------------------------------

TEST_F(StockageTest, StyleItemsToggleTheirOwnCheckAndTheColoursFollowTheTopPanel) {
    Restaure();
    ASSERT_EQ(Coches(), std::vector<std::string>{"Office2003Blue1"});
    m.WindowsXP1.Click();
    EXPECT_EQ(m.AdvFormStyler1.Style, 6);
    EXPECT_EQ(Coches(), std::vector<std::string>{"WindowsXP1"});
    const TPaletteStyle* xp = PaletteStyle(tsWindowsXP);
    EXPECT_EQ(m.AdvSmoothPanel1.Remplissage, xp->Remplissage);
    EXPECT_EQ(m.Color, xp->Remplissage);
    EXPECT_EQ(m.IInstColor, xp->Remplissage);
    EXPECT_EQ(m.JvLabel1.Couleur, xp->Legende);
    EXPECT_EQ(m.JvLabel2.Couleur, xp->Legende);
    EXPECT_EQ(m.AdvMenuOfficeStyler1.Style, 6);

    // The current style's item again: still applied, no item checked.
    m.WindowsXP1.Click();
    EXPECT_EQ(m.AdvFormStyler1.Style, 6);
    EXPECT_TRUE(Coches().empty());
    EXPECT_EQ(m.Color, xp->Remplissage);

    // Every item sets its ordinal.
    const std::map<std::string, int> ordinaux = {
        {"Office2003Blue1", 0},     {"Office2003Classic1", 3},  {"Office2003Olive1", 2},
        {"Office2003Silver1", 1},   {"Office2007Luna1", 4},     {"Office2007Obsidian1", 5},
        {"Office2007Silver1", 9},   {"Whidbey1", 7},            {"WindowsXP1", 6},
    };
    std::vector<TCouleur> fonds;
    for (TElementMenu* e : m.ElementsApparence()) {
        e->Click();
        EXPECT_EQ(m.AdvFormStyler1.Style, ordinaux.at(e->Nom)) << e->Nom;
        EXPECT_EQ(Coches(), std::vector<std::string>{e->Nom});
        EXPECT_EQ(m.Color, m.AdvSmoothPanel1.Remplissage);
        for (const TCouleur& f : fonds) EXPECT_FALSE(f == m.Color) << e->Nom << ": a colour of its own";
        fonds.push_back(m.Color);
    }
    ASSERT_TRUE(m.FormStorage1.SaveFormPlacement(store));
    EXPECT_EQ(Ecrit("Apparence_Index"), TValeur(int32_t{6}));
}

TEST_F(StockageTest, MenuItems) {
    std::vector<std::string> noms, captions;
    for (TElementMenu* e : m.ElementsMenu()) {
        noms.push_back(e->Nom);
        captions.push_back(e->Caption);
    }
    EXPECT_EQ(noms, (std::vector<std::string>{"Apropos1", "Apparence1", "Bullesdaide1", "Afficherunefichematriel1",
                                              "Afficherdeuxfichesmatriel1", "N1", "Quitter1"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"A propos ...", "Apparence", "Bulles d'aide",
                                                  "Afficher une fiche matériel", "Afficher deux fiches matériel", "-",
                                                  "Quitter"}));
    EXPECT_TRUE(m.Bullesdaide1.Checked);
    EXPECT_TRUE(m.Afficherunefichematriel1.Checked);
    EXPECT_TRUE(m.Quitter1.Default);

    int apropos = 0, fin = 0, liberees = 0;
    m.AfficheAPropos = [&] { ++apropos; };
    m.TermineApplication = [&] { ++fin; };
    m.LibereFichesDisjoncteur = [&] { ++liberees; };

    m.Bullesdaide1.Click();
    EXPECT_FALSE(m.ShowHint);
    m.Bullesdaide1.Click();
    EXPECT_TRUE(m.ShowHint);

    m.Afficherdeuxfichesmatriel1.Click();
    EXPECT_FALSE(m.FicheModale);
    EXPECT_TRUE(m.Afficherdeuxfichesmatriel1.Checked);
    EXPECT_FALSE(m.Afficherunefichematriel1.Checked);
    EXPECT_EQ(liberees, 0);
    m.Afficherunefichematriel1.Click();
    EXPECT_TRUE(m.FicheModale);
    EXPECT_TRUE(m.Afficherunefichematriel1.Checked);
    EXPECT_FALSE(m.Afficherdeuxfichesmatriel1.Checked);
    EXPECT_EQ(liberees, 1);

    m.Apropos1.Click();
    m.Quitter1.Click();
    EXPECT_EQ(apropos, 1);
    EXPECT_EQ(fin, 1);
}

// ---- Database directory ---------------------------------------------------------

TEST_F(StockageTest, DirectoryChoice) {
    m.ShortenPathHook = [](const std::string& s) { return "<" + s + ">"; };
    // A manufacturer that the directory does not hold: the first one is
    // shown, and the name read is written back while the upstream list is
    // empty (below).
    store.valeurs["CmbxConstructeur_Name"] = std::string("Gamma 2022 ");
    Restaure();
    const std::string a = dir.Dir();
    ASSERT_EQ(m.Base, a);
    ASSERT_EQ(m.JvDirectoryEdit1.Text, "<" + a + ">");

    test::TempDir b, c, d;
    test::EcritBaseTest(b.Path());
    b.Write("Vintrek5DB.inf", "");
    c.Write("AutreDB.inf", "");
    c.Write("BET.dug", "");
    d.Write("QUASTRELDB.INF", "");  // the name in another letter case

    auto tape = [&](const std::string& texte) {
        m.DEdtRepEnter(TControle::JvDirectoryEdit1);
        m.JvDirectoryEdit1.Text = texte;
        m.DEdtRepExit(TControle::JvDirectoryEdit1);
    };

    // Entering shows the directory in full.
    m.DEdtRepEnter(TControle::JvDirectoryEdit1);
    EXPECT_EQ(m.JvDirectoryEdit1.Text, a);

    // The fourth product word's marker alone: accepted, scanned, reloaded.
    m.Cmbx_Constructeur.SetItemIndex(1);
    tape(b.Path().string());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(params.BaseDonnees, b.Dir());
    EXPECT_EQ(m.Base, b.Dir());
    EXPECT_EQ(m.JvDirectoryEdit1.Text, "<" + b.Dir() + ">");
    EXPECT_EQ(m.Cmbx_Constructeur.Count(), 2);
    EXPECT_EQ(m.Cmbx_Constructeur.ItemIndex(), 0);
    EXPECT_EQ(m.CmbxCalibreAmont.Count(), 2);

    // An unrelated ".inf": refused with the message, the previous directory
    // shown again, nothing else changed.
    const std::string memo = m.MmResultat.Text();
    tape(c.Dir());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Le répertoire '" + c.Dir() +
                               "' n'est pas valide. Choisissez un autre répertoire pour les fichiers de constructeurs");
    EXPECT_EQ(m.JvDirectoryEdit1.Text, "<" + b.Dir() + ">");
    EXPECT_EQ(params.BaseDonnees, b.Dir());
    EXPECT_EQ(m.Base, b.Dir());
    EXPECT_EQ(m.MmResultat.Text(), memo);

    // The same directory in other letter case: nothing happens.
    std::string autreCasse = b.Dir();
    for (char& ch : autreCasse) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    tape(autreCasse);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(m.JvDirectoryEdit1.Text, autreCasse);

    // An empty edit: refused, naming an empty directory.
    tape("");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1],
              "Le répertoire '' n'est pas valide. Choisissez un autre répertoire pour les fichiers de constructeurs");
    EXPECT_EQ(m.JvDirectoryEdit1.Text, "<" + b.Dir() + ">");

    // A marker written in capitals counts.
    tape(d.Dir());
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(m.Base, d.Dir());
    EXPECT_EQ(m.Cmbx_Constructeur.Count(), 0);
    EXPECT_EQ(m.ConstructeurAmont, "");

    // No upstream manufacturer: the name read at the start is written back.
    // The downstream one is kept by the refills of an empty list.
    ASSERT_TRUE(m.FormStorage1.SaveFormPlacement(store));
    EXPECT_EQ(Ecrit("DataBase"), TValeur(d.Dir()));
    EXPECT_EQ(Ecrit("CmbxConstructeur_Name"), TValeur(std::string("Gamma 2022 ")));
    EXPECT_EQ(Ecrit("CmbxConstructeurAval_Name"), TValeur(std::string("Alpha 2020 ")));
}

TEST_F(StockageTest, FolderDialogNotifications) {
    store.valeurs["DataBase"] = dir.Path().string();  // stored without a trailing separator
    Restaure();
    std::string name = "ignored";
    bool action = true;
    m.JvDirectoryEdit1BeforeDialog(TControle::JvDirectoryEdit1, name, action);
    EXPECT_EQ(name, dir.Path().string());
    EXPECT_EQ(m.JvDirectoryEdit1.Text, dir.Path().string());
    EXPECT_TRUE(action);

    // The same folder comes back without its separator: the names differ
    // exactly, so the marker is tested and the directory scanned again.
    m.Cmbx_Constructeur.SetItemIndex(1);
    m.JvDirectoryEdit1AfterDialog(TControle::JvDirectoryEdit1, name, action);
    EXPECT_EQ(name, dir.Dir());
    EXPECT_EQ(params.BaseDonnees, dir.Dir());
    EXPECT_EQ(m.Cmbx_Constructeur.ItemIndex(), 0);
    EXPECT_TRUE(messages.empty());

    // Now it is the directory in force: nothing happens.
    m.Cmbx_Constructeur.SetItemIndex(1);
    m.JvDirectoryEdit1AfterDialog(TControle::JvDirectoryEdit1, name, action);
    EXPECT_EQ(m.Cmbx_Constructeur.ItemIndex(), 1);
}

}  // namespace
}  // namespace trev
