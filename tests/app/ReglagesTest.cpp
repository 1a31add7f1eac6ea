// The stored settings through the registry stand-in (hive files of the
// test's own), run after run of the main window; the directory edit, the
// menu, the styles, the help bubbles and the about box on the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "app/About.h"
#include "app/Echelle.h"
#include "app/Environnement.h"
#include "app/Programme.h"
#include "app/StockageRegistre.h"
#include "app/UTrevalonder.h"
#include "common/FormatSettings.h"
#include "common/UInfos.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "platform/TaskDialog.h"
#include "tests/app/Fixture.h"
#include "tests/support/TempDir.h"
#include "tools/Writer.h"

namespace trev {
namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }
QColor Couleur(const TCouleur& c) { return QColor(c.R, c.G, c.B); }

using TReglages = std::map<std::string, TValeur>;

// Every item a run writes: the placement, the six properties, the thirteen
// values.
const std::vector<std::string> kTousLesNoms = {
    "Placement.Left",          "Placement.Top",           "Placement.State",       "CmbxTypeAmont.ItemIndex",
    "CmbxTypeAval.ItemIndex",  "IInst.StateOn",           "CmbxNormeAmont.ItemIndex", "CmbxNormeAval.ItemIndex",
    "Bullesdaide1.Checked",    "CmbxConstructeur_Name",   "CmbxCalibreAmont_Value", "CmbxRefAmont_ItemIndex",
    "CmbxConstructeurAval_Name", "CmbxCalibreAval_Value", "CmbxRefAval_ItemIndex",  "DataBase",
    "Limite_Cal",              "SelectedFunction",        "Apparence_Index",       "FicheModale",
    "CmbxRefAmont_Value",      "CmbxRefAval_Value",
};

std::string LitFichier(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The task dialogs shown while it lives (title, instruction, content), each
// closed with its first button.
struct TBoites {
    std::vector<std::array<std::string, 3>> vues;
    TBoites() {
        TTaskDialog::SetShownHook([this](TTaskDialog& d) {
            vues.push_back({d.windowTitle().toStdString(), d.InstructionLabel()->text().toStdString(),
                            d.ContentLabel()->text().toStdString()});
            d.Buttons().front()->click();
        });
    }
    ~TBoites() { TTaskDialog::SetShownHook({}); }
};

// While it lives, files are reached as an unprivileged user ("nobody")
// when the tests run as the super-user, who may write read-only files and
// folders; otherwise as the user running the tests.
struct TUtilisateurOrdinaire {
    static const passwd* Nobody() { return geteuid() == 0 ? getpwnam("nobody") : nullptr; }
    // The unprivileged user is there, or not needed.
    static bool Possible() { return geteuid() != 0 || Nobody(); }
    // Gives `p` to the user that the object acts as.
    static void Donne(const std::filesystem::path& p) {
        if (const passwd* n = Nobody()) {
            EXPECT_EQ(chown(p.c_str(), n->pw_uid, n->pw_gid), 0);
        }
    }
    // Real and effective ids both (access checks use the real one); the
    // saved ones stay the super-user's, to come back.
    TUtilisateurOrdinaire() {
        if (const passwd* n = Nobody()) {
            EXPECT_EQ(setresgid(n->pw_gid, n->pw_gid, 0), 0);
            EXPECT_EQ(setresuid(n->pw_uid, n->pw_uid, 0), 0);
            change_ = true;
        }
    }
    ~TUtilisateurOrdinaire() {
        if (!change_) return;
        EXPECT_EQ(setresuid(0, 0, 0), 0);
        EXPECT_EQ(setresgid(0, 0, 0), 0);
    }
    bool change_ = false;
};

// The lines stand in the text in this order (others may lie between).
bool DansLOrdre(const std::string& texte, const std::vector<std::string>& lignes) {
    const std::string t = "\n" + texte;
    std::size_t pos = 0;
    for (const std::string& l : lignes) {
        const std::size_t at = t.find("\n" + l + "\n", pos);
        if (at == std::string::npos) {
            ADD_FAILURE() << "missing or out of order: " << l;
            return false;
        }
        pos = at + 1 + l.size();
    }
    return true;
}

class ReglagesTest : public ::testing::Test {
protected:
    ReglagesTest() {
        // The faces and Qt's French texts, as the program loads them at start.
        ChargePolicesConception();
        ChargeTraductionsQt();
        FormatSettings().DecimalSeparator = ",";
        test::EcritBaseTest(base.Path());
        // Gamma: a 16 A breaker listed before a 12.5 A one.
        namespace w = writer;
        w::EcritCatalogue(base.Path() / "GAM.dug", w::Entete("Gamma", "2022"),
                          std::vector<TDisjoncteurRec>{w::Disjoncteur("G-16", "G16", 1, 16),
                                                       w::Disjoncteur("G-12", "G12", 1, 12.5)});
        base.Write("Trevalonder7DB.inf", "");
        Hives(registre);
    }
    ~ReglagesTest() override {
        FormatSettings().DecimalSeparator = separateur;
        Form1 = nullptr;
        SetRegistryDir("");
        RacineRegistre() = TRacine::CurrentUser;
    }

    // Both hives in `dir`, the database registered for the current user.
    void Hives(const test::TempDir& dir, bool installe = true) {
        SetRegistryDir(dir.Dir());
        RacineRegistre() = TRacine::CurrentUser;
        if (installe) Ecrit(HKEY_CURRENT_USER, "DataBase", base.Dir());
    }

    // One run of the program: the start-up parameters from the registry and
    // the command line, then the main window shown (its first show).
    // `prepare` runs on the window before it is shown.
    std::unique_ptr<TForm1> Lance(TParametresDemarrage& p, const std::vector<std::string>& args = {},
                                  const std::function<void(TForm1&)>& prepare = nullptr, int dpi = 96) {
        TDemarrage env = EnvironnementProgramme();
        env.MessageInstallation = [](const std::string& t) { ADD_FAILURE() << t; };
        env.TermineProcessus = [](int code) { ADD_FAILURE() << "exit " << code; };
        LitParametresDemarrage(args, env, p);
        auto f = std::make_unique<TForm1>(p, dpi);
        f->MontreErreur = [](const std::string& e) { ADD_FAILURE() << e; };
        f->Model().MessageErreurRepertoire = [this](const std::string& t) { messages.push_back(t); };
        if (prepare) prepare(*f);
        f->show();
        return f;
    }

    static void Ecrit(HKEY hive, const std::string& nom, const TValeur& v) {
        TRegistry reg(hive);
        ASSERT_TRUE(reg.OpenKey(kCleProgramme, true));
        if (const auto* s = std::get_if<std::string>(&v))
            reg.WriteString(nom, *s);
        else if (const auto* i = std::get_if<int32_t>(&v))
            reg.WriteInteger(nom, *i);
        else if (const auto* f = std::get_if<double>(&v))
            reg.WriteFloat(nom, *f);
        else
            reg.WriteBool(nom, std::get<bool>(v));
    }
    // Every value under the program key of a hive, as the store reads it.
    static TReglages Tout(HKEY hive) {
        TReglages out;
        std::vector<std::string> noms;
        {
            TRegistry reg(hive);
            if (reg.OpenKeyReadOnly(kCleProgramme)) noms = reg.GetValueNames();
        }
        TStockageRegistre store(hive == HKEY_LOCAL_MACHINE ? 2 : 1, kCleProgramme);
        for (const std::string& n : noms) {
            const auto v = store.Lit(n);
            if (v) out[n] = *v;
        }
        return out;
    }
    static std::vector<std::string> Noms(const TReglages& r) {
        std::vector<std::string> out;
        for (const auto& [n, v] : r) out.push_back(n);
        return out;
    }
    static std::vector<std::string> Attendus() {
        std::vector<std::string> n = kTousLesNoms;
        std::sort(n.begin(), n.end());
        return n;
    }
    static void Declenche(TForm1& f, const char* action) {
        QAction* a = f.Action(action);
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // The user's choices of a run.
    static void Choisit(TForm1& f) {
        f.SmoothSpinner->setFocus();
        QTest::keyClick(f.SmoothSpinner, Qt::Key_Down);   // selectivity 220 V
        QTest::keyClick(f.SmoothSpinner, Qt::Key_Right);
        QTest::keyClick(f.SmoothSpinner, Qt::Key_Down);   // 400 V
        // No reference is chosen in a first run: the first one upstream,
        // then 160 A and its reference again; downstream an open breaker to
        // EN 60898, its reference picked again.
        QTest::keyClick(f.CmbxRefAmont, Qt::Key_Down);
        QTest::keyClick(f.CmbxCalibreAmont, Qt::Key_Down);
        emit f.CmbxRefAmont->activated(f.CmbxRefAmont->currentIndex());
        QTest::keyClick(f.CmbxTypeAval, Qt::Key_Down);
        QTest::keyClick(f.CmbxNormeAval, Qt::Key_Down);
        emit f.CmbxRefAval->activated(f.CmbxRefAval->currentIndex());
        QTest::mouseClick(f.IInst, Qt::LeftButton);         // off
        Declenche(f, "WindowsXP1");
        Declenche(f, "Bullesdaide1");
        Declenche(f, "Afficherdeuxfichesmatriel1");
        f.move(37, 21);
    }

    // Chooses the item of that text in a list as a user does: a click on it
    // in the list dropped down (an item already shown is chosen again).
    static void ChoisitTexte(QComboBox* cb, const char* texte) {
        const int i = cb->findText(Q(texte));
        ASSERT_GE(i, 0) << cb->objectName().toStdString() << ": " << texte;
        QSignalSpy choisi(cb, &QComboBox::activated);
        cb->showPopup();
        QAbstractItemView* vue = cb->view();
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(vue->model()->index(i, 0)).center());
        ASSERT_EQ(choisi.count(), 1) << texte;
        EXPECT_EQ(cb->currentIndex(), i);
    }
    // What the window shows: each list with its items and its selection,
    // the switch and the verdict.
    static QStringList Etat(const TForm1& f) {
        QStringList out;
        for (const QComboBox* cb : f.findChildren<QComboBox*>()) {
            QStringList items;
            for (int i = 0; i < cb->count(); ++i) items << cb->itemText(i);
            out << cb->objectName() + Q(": ") + items.join(Q("|")) + Q(" @") + QString::number(cb->currentIndex());
        }
        out << (f.IInst->isChecked() ? Q("On") : Q("Off")) << f.MmResultat->toPlainText();
        return out;
    }

    std::string separateur = FormatSettings().DecimalSeparator;
    test::TempDir base;
    test::TempDir registre;
    std::vector<std::string> messages;
};

// Everything a run writes is what the next run's window shows, and that
// run writes the same again.
TEST_F(ReglagesTest, EveryStoredItemComesBackInTheNextRun) {
    TReglages premier;
    QString verdict;
    {
        TParametresDemarrage p;
        auto f = Lance(p);
        Choisit(*f);
        EXPECT_EQ(f->Model().CodeFonction, 12);
        EXPECT_EQ(f->CmbxRefAval->currentText(), Q("MTZ800  "));
        EXPECT_EQ(f->CmbxNormeAval->currentIndex(), 1);
        verdict = f->MmResultat->toPlainText();
        f->close();
        premier = Tout(HKEY_CURRENT_USER);
    }
    EXPECT_EQ(Noms(premier), Attendus());
    EXPECT_EQ(premier.at("SelectedFunction"), TValeur(int32_t{12}));
    EXPECT_EQ(premier.at("CmbxCalibreAmont_Value"), TValeur(std::string("160")));
    EXPECT_EQ(premier.at("IInst.StateOn"), TValeur(std::string("FALSE")));
    EXPECT_EQ(premier.at("DataBase"), TValeur(base.Dir()));

    TParametresDemarrage p;
    auto f = Lance(p);
    const TMainModel& m = f->Model();
    EXPECT_EQ(m.CodeFonction, 12);
    EXPECT_EQ(f->Panel1->Caption(), Q("  Fonction : Sélectivité 400 V "));
    EXPECT_EQ(f->CmbxCalibreAmont->currentText(), Q("160"));
    EXPECT_EQ(f->CmbxRefAmont->currentText(), Q("KLX160  "));
    EXPECT_EQ(f->CmbxTypeAval->currentIndex(), 1);
    EXPECT_EQ(f->CmbxNormeAval->currentIndex(), 1);
    EXPECT_EQ(f->CmbxRefAval->currentText(), Q("MTZ800  "));
    EXPECT_FALSE(f->IInst->isChecked());
    EXPECT_EQ(f->Label7->text(), Q("Off"));
    EXPECT_EQ(m.AdvFormStyler1.Style, 6);
    EXPECT_TRUE(f->Action("WindowsXP1")->isChecked());
    EXPECT_EQ(f->AdvSmoothPanel1->FillColor(), Couleur(PaletteStyle(6)->Remplissage));
    EXPECT_FALSE(m.ShowHint);
    EXPECT_FALSE(f->Action("Bullesdaide1")->isChecked());
    EXPECT_FALSE(m.FicheModale);
    EXPECT_TRUE(f->Action("Afficherdeuxfichesmatriel1")->isChecked());
    EXPECT_EQ(f->pos(), QPoint(37, 21));
    EXPECT_DOUBLE_EQ(p.LimiteCalibre, 2147483647.0);
    EXPECT_EQ(f->MmResultat->toPlainText(), verdict);
    f->close();
    EXPECT_EQ(Tout(HKEY_CURRENT_USER), premier);
}

// Both sides of the stored settings, told apart: the downstream choices
// (a motor catalogue, another type, rating and reference position) differ
// from the upstream ones and from the defaults. Each of the thirteen values
// is written as the first run leaves it and restored into its field by the
// next run before its reload; that run shows and writes the same again.
TEST_F(ReglagesTest, EachStoredValueOfBothSidesWritesAndRestores) {
    test::EcritBaseMoteurs(base.Path());
    Ecrit(HKEY_CURRENT_USER, "Limite_Cal", 1000.0);
    struct Valeur {
        const char* nom;
        TValeur ecrit;
        std::function<bool(const TMainModel&)> restaure;  // the field as restored
    };
    const Valeur valeurs[] = {
        {"CmbxConstructeur_Name", std::string("Delta 2024 "),
         [](const TMainModel& m) { return m.ConstructeurAmont == "Delta 2024 "; }},
        {"CmbxCalibreAmont_Value", std::string("250"), [](const TMainModel& m) { return m.CalibreAmont == 250; }},
        {"CmbxRefAmont_ItemIndex", int32_t{1}, [](const TMainModel& m) { return m.IndexRefAmont == 1; }},
        {"CmbxConstructeurAval_Name", std::string("Delta Moteurs 2024  "),
         [](const TMainModel& m) { return m.ConstructeurAval == "Delta Moteurs 2024  "; }},
        {"CmbxCalibreAval_Value", std::string("25"), [](const TMainModel& m) { return m.CalibreAval == 25; }},
        {"CmbxRefAval_ItemIndex", int32_t{2}, [](const TMainModel& m) { return m.IndexRefAval == 2; }},
        {"DataBase", base.Dir(), [this](const TMainModel& m) { return m.Params.BaseDonnees == base.Dir(); }},
        {"Limite_Cal", 1000.0, [](const TMainModel& m) { return m.Params.LimiteCalibre == 1000; }},
        {"SelectedFunction", int32_t{12}, [](const TMainModel& m) { return m.CodeFonction == 12; }},
        {"Apparence_Index", int32_t{6}, [](const TMainModel& m) { return m.AdvFormStyler1.Style == 6; }},
        {"FicheModale", std::string("FALSE"), [](const TMainModel& m) { return !m.FicheModale; }},
        {"CmbxRefAmont_Value", std::string("DX250B  "),
         [](const TMainModel& m) { return m.TexteRefAmont == "DX250B  "; }},
        {"CmbxRefAval_Value", std::string("DM25C  "), [](const TMainModel& m) { return m.TexteRefAval == "DM25C  "; }},
    };

    TReglages premier;
    QStringList montre;
    {
        TParametresDemarrage p;
        auto f = Lance(p);
        f->SmoothSpinner->setFocus();
        QTest::keyClick(f->SmoothSpinner, Qt::Key_Down);  // selectivity 220 V
        QTest::keyClick(f->SmoothSpinner, Qt::Key_Right);
        QTest::keyClick(f->SmoothSpinner, Qt::Key_Down);  // 400 V
        ChoisitTexte(f->Cmbx_Constructeur, "Delta 2024 ");
        ChoisitTexte(f->CmbxCalibreAmont, "250");
        ChoisitTexte(f->CmbxRefAmont, "DX250B  ");
        ChoisitTexte(f->CmbxTypeAval, "Disj. Moteur");
        ChoisitTexte(f->Cmbx_ConstructeurAval, "Delta Moteurs 2024  ");
        ChoisitTexte(f->CmbxCalibreAval, "25");
        ChoisitTexte(f->CmbxRefAval, "DM25C  ");
        Declenche(*f, "WindowsXP1");
        Declenche(*f, "Afficherdeuxfichesmatriel1");
        EXPECT_EQ(f->MmResultat->toPlainText(), Q("Limite de sélectivité :1500 A"));
        montre = Etat(*f);
        f->close();
        premier = Tout(HKEY_CURRENT_USER);
    }
    for (const Valeur& v : valeurs) EXPECT_EQ(premier.at(v.nom), v.ecrit) << v.nom;

    std::map<std::string, bool> restaures;
    TParametresDemarrage p;
    auto f = Lance(p, {}, [&](TForm1& fenetre) {
        TMainModel& m = fenetre.Model();
        m.FormStorage1.OnRestorePlacement = [&] {
            for (const Valeur& v : valeurs) restaures[v.nom] = v.restaure(m);
            m.FormStorage1RestorePlacement();
        };
    });
    for (const Valeur& v : valeurs) EXPECT_TRUE(restaures[v.nom]) << v.nom;
    EXPECT_EQ(Etat(*f), montre);
    f->close();
    EXPECT_EQ(Tout(HKEY_CURRENT_USER), premier);
}

// A restart in each function, one of each table kind, with the motor
// catalogue chosen downstream at a first start and the references left as
// the refills selected them: the same lists, selections and verdict come
// back.
TEST_F(ReglagesTest, TheMotorCatalogueDownstreamComesBackInEveryFunction) {
    test::EcritBaseMoteurs(base.Path());
    const struct {
        int code;
        const char* verdict;
    } cas[] = {
        {2, "Association :25 kA"},
        {12, "Sélectivité totale\n"},
        {13, "Sélectivité totale"},
        {102, "Coordination : icm = 10,00 kA; icw = 5,00 kA"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.code);
        test::TempDir hives;
        Hives(hives);
        Ecrit(HKEY_CURRENT_USER, "SelectedFunction", int32_t{c.code});
        QStringList montre;
        {
            TParametresDemarrage p;
            auto f = Lance(p);
            ChoisitTexte(f->Cmbx_Constructeur, "Delta 2024 ");
            if (c.code < 100) ChoisitTexte(f->CmbxTypeAval, "Disj. Moteur");
            ChoisitTexte(f->Cmbx_ConstructeurAval, "Delta Moteurs 2024  ");
            EXPECT_EQ(f->CmbxRefAmont->currentText(), Q("DX160  "));
            // (The rating of the switch that Alpha, the first manufacturer, gave.)
            EXPECT_EQ(f->CmbxRefAval->currentText(), c.code < 100 ? Q("DM10  ") : Q("DS63A  "));
            EXPECT_EQ(f->MmResultat->toPlainText(), Q(c.verdict));
            montre = Etat(*f);
            f->close();
        }
        TParametresDemarrage p;
        auto f = Lance(p);
        EXPECT_EQ(f->Cmbx_ConstructeurAval->currentText(), Q("Delta Moteurs 2024  "));
        EXPECT_EQ(Etat(*f), montre);
    }
}

// A machine-wide installation: the first run reads the machine's hive and
// writes everything to the current user's; the next run reads only that.
TEST_F(ReglagesTest, MachineHiveFirstRunThenTheUsersHiveOnly) {
    test::TempDir hives;
    Hives(hives, false);
    Ecrit(HKEY_LOCAL_MACHINE, "DataBase", base.Dir());
    Ecrit(HKEY_LOCAL_MACHINE, "Limite_Cal", 250.0);
    Ecrit(HKEY_LOCAL_MACHINE, "SelectedFunction", int32_t{11});
    Ecrit(HKEY_LOCAL_MACHINE, "Apparence_Index", int32_t{7});
    Ecrit(HKEY_LOCAL_MACHINE, "FicheModale", std::string("FALSE"));
    const TReglages machine = Tout(HKEY_LOCAL_MACHINE);
    {
        TParametresDemarrage p;
        auto f = Lance(p);
        EXPECT_EQ(RacineRegistre(), TRacine::CurrentUser);  // switched by the show handler
        EXPECT_EQ(f->StockageRacine, 1);
        EXPECT_EQ(f->Model().CodeFonction, 11);
        EXPECT_EQ(f->Model().AdvFormStyler1.Style, 7);
        EXPECT_FALSE(f->Model().FicheModale);
        EXPECT_DOUBLE_EQ(p.LimiteCalibre, 250);
        EXPECT_EQ(f->Cmbx_Constructeur->count(), 3);
    }
    const TReglages user = Tout(HKEY_CURRENT_USER);
    EXPECT_EQ(Noms(user), Attendus());
    EXPECT_EQ(user.at("DataBase"), TValeur(base.Dir()));
    EXPECT_EQ(user.at("Limite_Cal"), TValeur(250.0));
    EXPECT_EQ(user.at("SelectedFunction"), TValeur(int32_t{11}));
    EXPECT_EQ(user.at("Apparence_Index"), TValeur(int32_t{7}));
    EXPECT_EQ(user.at("FicheModale"), TValeur(std::string("FALSE")));
    EXPECT_EQ(Tout(HKEY_LOCAL_MACHINE), machine);

    Ecrit(HKEY_LOCAL_MACHINE, "SelectedFunction", int32_t{101});
    Ecrit(HKEY_LOCAL_MACHINE, "Limite_Cal", 100.0);
    TParametresDemarrage p;
    auto f = Lance(p);
    EXPECT_EQ(f->Model().CodeFonction, 11);
    EXPECT_DOUBLE_EQ(p.LimiteCalibre, 250);
}

// One item at a time: what is stored (or not), what the window shows, and
// what it writes back.
TEST_F(ReglagesTest, SingleItemsRoundTrip) {
    const std::filesystem::path majuscules = base.Path() / "BASE";
    std::filesystem::create_directory(majuscules);
    test::EcritBaseTest(majuscules);
    struct Cas {
        const char* nom;
        TReglages stocke;
        TParametresDemarrage p;
        std::function<void(TForm1&, const TParametresDemarrage&)> verifie;
        TReglages ecrit;
    };
    const Cas cas[] = {
        {"no Apparence_Index: style 0",
         {},
         {},
         [](TForm1& f, const TParametresDemarrage&) {
             EXPECT_EQ(f.Model().AdvFormStyler1.Style, 0);
             EXPECT_TRUE(f.Action("Office2003Blue1")->isChecked());
             EXPECT_EQ(f.AdvSmoothPanel1->FillColor(), Couleur(PaletteStyle(0)->Remplissage));
         },
         {{"Apparence_Index", int32_t{0}}}},
        {"no FicheModale: one modal sheet",
         {},
         {},
         [](TForm1& f, const TParametresDemarrage&) {
             EXPECT_TRUE(f.Model().FicheModale);
             EXPECT_TRUE(f.Action("Afficherunefichematriel1")->isChecked());
             EXPECT_FALSE(f.Action("Afficherdeuxfichesmatriel1")->isChecked());
         },
         {{"FicheModale", std::string("TRUE")}}},
        {"rating 12.5",
         {{"CmbxConstructeur_Name", std::string("Gamma 2022 ")}, {"CmbxCalibreAmont_Value", std::string("12.5")}},
         {},
         [](TForm1& f, const TParametresDemarrage&) {
             EXPECT_EQ(f.Cmbx_Constructeur->currentText(), Q("Gamma 2022 "));
             EXPECT_EQ(f.CmbxCalibreAmont->currentText(), Q("12,5"));
             EXPECT_DOUBLE_EQ(f.Model().CalibreAmont, 12.5);
         },
         {{"CmbxCalibreAmont_Value", std::string("12.5")}, {"CmbxConstructeur_Name", std::string("Gamma 2022 ")}}},
        {"rating 12,5 does not convert",
         {{"CmbxConstructeur_Name", std::string("Gamma 2022 ")}, {"CmbxCalibreAmont_Value", std::string("12,5")}},
         {},
         [](TForm1& f, const TParametresDemarrage&) { EXPECT_EQ(f.CmbxCalibreAmont->currentText(), Q("16")); },
         {{"CmbxCalibreAmont_Value", std::string("16")}}},
        {"reference -1 found again by its text",
         {{"CmbxRefAmont_ItemIndex", int32_t{-1}}, {"CmbxRefAmont_Value", std::string("KLX100B")}},
         {},
         [](TForm1& f, const TParametresDemarrage&) { EXPECT_EQ(f.CmbxRefAmont->currentText(), Q("KLX100B  ")); },
         {{"CmbxRefAmont_ItemIndex", int32_t{1}}, {"CmbxRefAmont_Value", std::string("KLX100B  ")}}},
        {"\"/B\" locks the edit",
         {{"DataBase", std::string("/ailleurs/")}},
         {majuscules.string(), "", 0},
         [](TForm1& f, const TParametresDemarrage&) {
             EXPECT_FALSE(f.JvDirectoryEdit1->isEnabled());
             EXPECT_TRUE(f.JvDirectoryEdit1->Edit()->isReadOnly());
             EXPECT_EQ(f.Cmbx_Constructeur->count(), 2);
         },
         {{"DataBase", majuscules.string() + "/"}}},
        {"Limite_Cal unchanged whatever \"/LC\" said",
         {{"Limite_Cal", 250.0}},
         {"", "", 100},
         [](TForm1& f, const TParametresDemarrage& p) {
             EXPECT_DOUBLE_EQ(p.LimiteCalibre, 100);
             EXPECT_EQ(f.CmbxCalibreAmont->count(), 1);
         },
         {{"Limite_Cal", 250.0}}},
        {"a position on no screen: the window stays centred",
         {{"Placement.Left", int32_t{-5000}}, {"Placement.Top", int32_t{-5000}}},
         {},
         [](TForm1& f, const TParametresDemarrage&) {
             EXPECT_TRUE(f.screen()->availableGeometry().intersects(f.frameGeometry()));
         },
         {}},
        {"the largest position: the window stays centred",
         {{"Placement.Left", int32_t{2147483647}}, {"Placement.Top", int32_t{2147483647}}},
         {},
         [](TForm1& f, const TParametresDemarrage&) {
             EXPECT_TRUE(f.screen()->availableGeometry().intersects(f.frameGeometry()));
         },
         {}},
        // A ceiling that is no finite number of at least 0 lists every
        // rating, and is written back as it was read.
        {"Limite_Cal NaN",
         {{"Limite_Cal", std::numeric_limits<double>::quiet_NaN()}},
         {},
         [](TForm1& f, const TParametresDemarrage& p) {
             EXPECT_DOUBLE_EQ(p.LimiteCalibre, 2147483647.0);
             EXPECT_GT(f.CmbxCalibreAmont->count(), 1);
         },
         {{"Limite_Cal", std::numeric_limits<double>::quiet_NaN()}}},
        {"Limite_Cal negative",
         {{"Limite_Cal", -250.0}},
         {},
         [](TForm1& f, const TParametresDemarrage& p) {
             EXPECT_DOUBLE_EQ(p.LimiteCalibre, 2147483647.0);
             EXPECT_GT(f.CmbxCalibreAmont->count(), 1);
         },
         {{"Limite_Cal", -250.0}}},
        {"Limite_Cal -infinity",
         {{"Limite_Cal", -std::numeric_limits<double>::infinity()}},
         {},
         [](TForm1& f, const TParametresDemarrage&) { EXPECT_GT(f.CmbxCalibreAmont->count(), 1); },
         {{"Limite_Cal", -std::numeric_limits<double>::infinity()}}},
        {"neither \"/LC\" nor Limite_Cal",
         {},
         {},
         [](TForm1&, const TParametresDemarrage& p) { EXPECT_DOUBLE_EQ(p.LimiteCalibre, 2147483647.0); },
         {{"Limite_Cal", 0.0}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::TempDir hives;
        Hives(hives);
        for (const auto& [n, v] : c.stocke) Ecrit(HKEY_CURRENT_USER, n, v);
        TParametresDemarrage p = c.p;
        auto f = std::make_unique<TForm1>(p, 96);  // the parameters as the command line left them
        f->MontreErreur = [](const std::string& e) { ADD_FAILURE() << e; };
        f->show();
        c.verifie(*f, p);
        f->close();
        const TReglages ecrit = Tout(HKEY_CURRENT_USER);
        EXPECT_EQ(Noms(ecrit), Attendus());
        for (const auto& [n, v] : c.ecrit) {
            const auto* nan = std::get_if<double>(&v);
            if (nan && std::isnan(*nan)) {
                const auto* lu = std::get_if<double>(&ecrit.at(n));
                EXPECT_TRUE(lu && std::isnan(*lu)) << n;
            } else {
                EXPECT_EQ(ecrit.at(n), v) << n;
            }
        }
    }
}

// "/B" as the command line gives it, in its own letter case (beside it, a
// directory whose name differs only in case holds no catalogue): the edit
// is locked and the directory is written back with its trailing
// separator, whatever was stored.
TEST_F(ReglagesTest, CommandLineDirectoryIsUsedAndWrittenBackAsGiven) {
    std::filesystem::create_directory(base.Path() / "base");
    test::EcritBaseTest(base.Path() / "base");
    std::filesystem::create_directory(base.Path() / "BASE");
    Ecrit(HKEY_CURRENT_USER, "DataBase", std::string("/ailleurs/"));
    struct Retour {
        std::filesystem::path cwd = std::filesystem::current_path();
        ~Retour() { std::filesystem::current_path(cwd); }
    } retour;
    std::filesystem::current_path(base.Path());
    TParametresDemarrage p;
    auto f = Lance(p, {"/b=base"});
    EXPECT_EQ(p.BaseDonnees, "base");
    EXPECT_FALSE(f->JvDirectoryEdit1->isEnabled());
    EXPECT_TRUE(f->JvDirectoryEdit1->Edit()->isReadOnly());
    EXPECT_EQ(f->Cmbx_Constructeur->count(), 2);
    f->close();
    EXPECT_EQ(Tout(HKEY_CURRENT_USER).at("DataBase"), TValeur(std::string("base/")));
}

// Closing the window and "Quitter" save the same set, once; "Quitter" ends
// the message loop with exit code 0 and the settings are saved when the
// window is destroyed.
TEST_F(ReglagesTest, ClosingAndQuitterSaveTheSameSet) {
    TReglages ferme, quitte;
    {
        TParametresDemarrage p;
        auto f = Lance(p);
        Choisit(*f);
        f->close();
        EXPECT_TRUE(f->SauveReglages());  // already saved: nothing more
        ferme = Tout(HKEY_CURRENT_USER);
    }
    test::TempDir hives;
    Hives(hives);
    {
        TParametresDemarrage p;
        auto f = Lance(p);
        Choisit(*f);
        QTimer::singleShot(0, f.get(), [&] { Declenche(*f, "Quitter1"); });
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Tout(HKEY_CURRENT_USER).count("SelectedFunction"), 0u);  // not yet
    }
    quitte = Tout(HKEY_CURRENT_USER);
    EXPECT_EQ(Noms(ferme), Attendus());
    EXPECT_EQ(quitte, ferme);
}

// A hive file that does not read gives the defaults; the next save writes
// a whole, valid file, or nothing at all when the file cannot be replaced
// (the user is told).
TEST_F(ReglagesTest, AnUnreadableHiveGivesTheDefaults) {
    struct Cas {
        const char* nom;
        std::function<void(const std::string& fichier)> abime;
        bool ecrit;
    };
    const Cas cas[] = {
        {"garbage",
         [](const std::string& fichier) {
             static const char octets[] = "\x01\xFF\0[Software%5CVorn\nDataBase=";
             std::ofstream(fichier, std::ios::binary) << std::string(octets, sizeof octets - 1);
         },
         true},
        {"cut in the middle of a value",
         [](const std::string& fichier) {
             std::ofstream(fichier, std::ios::binary) << "[Software%5CVorn%5CTrevalonder7]\nSelectedFunction=in";
         },
         true},
        {"a folder in its place",
         [](const std::string& fichier) { std::filesystem::create_directory(fichier); },
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::TempDir hives;
        Hives(hives, false);
        Ecrit(HKEY_LOCAL_MACHINE, "DataBase", base.Dir());
        const std::string fichier = HiveFileName(HKEY_CURRENT_USER);
        std::filesystem::remove(fichier);
        c.abime(fichier);

        TParametresDemarrage p;
        auto f = Lance(p);
        EXPECT_EQ(f->Model().AdvFormStyler1.Style, 0);
        EXPECT_TRUE(f->Model().FicheModale);
        EXPECT_EQ(f->Cmbx_Constructeur->count(), 3);
        EXPECT_TRUE(f->Model().Pret);
        TBoites boites;
        EXPECT_EQ(f->SauveReglages(), c.ecrit);
        EXPECT_EQ(boites.vues.size(), c.ecrit ? 0u : 1u);
        f.reset();
        if (c.ecrit) {
            const std::string texte = LitFichier(fichier);
            EXPECT_EQ(THiveText(texte).Bytes(), texte);  // every line of it reads
            EXPECT_EQ(Noms(Tout(HKEY_CURRENT_USER)), Attendus());
            EXPECT_EQ(Tout(HKEY_CURRENT_USER).at("DataBase"), TValeur(base.Dir()));
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(fichier));
        }
    }
}

// Hive files of every kind that a user may have: the program starts over
// each (or shows the installation box when no "DataBase" is left, and ends
// with 255); after its save every line it does not own is still there, byte
// for byte and in its order.
TEST_F(ReglagesTest, EveryKindOfHiveFileStartsTheProgram) {
    const std::string cle = "[Software%5CVorn%5CTrevalonder7]";
    const std::vector<std::string> objets = {
        "[General]", "X=@Variant(\\0\\0\\0A)", "", "[Software%5COther]", "b=@ByteArray(\\xff\\0)",
        "n=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", ""};
    auto texte = [](const std::vector<std::string>& lignes) {
        std::string t;
        for (const std::string& l : lignes) t += l + "\n";
        return t;
    };
    std::vector<std::string> installe = objets;
    for (const std::string& l : {cle, "DataBase=str:" + base.Dir(), std::string("X=@Variant(\\0\\0\\0A)"),
                                std::string("SelectedFunction=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\f)")})
        installe.push_back(l);
    // The lines of `installe` that the save keeps.
    std::vector<std::string> gardees = objets;
    gardees.insert(gardees.end(), {cle, "X=@Variant(\\0\\0\\0A)"});
    struct Cas {
        const char* nom;
        std::function<void(const test::TempDir& hives, const std::string& fichier)> fait;
        bool machine;                      // "DataBase" in the machine's hive
        std::vector<std::string> garde;    // lines kept by the save
    };
    const Cas cas[] = {
        {"@Variant and @ByteArray in every section",
         [&](const test::TempDir&, const std::string& f) { std::ofstream(f, std::ios::binary) << texte(installe); },
         false, gardees},
        {"binary garbage",
         [](const test::TempDir&, const std::string& f) {
             static const char octets[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\n\xFF\xD8=\xFF\xE0\nkept=1\n";
             std::ofstream(f, std::ios::binary) << std::string(octets, sizeof octets - 1);
         },
         true, {"kept=1"}},
        {"a folder in the file's place",
         [](const test::TempDir&, const std::string& f) { std::filesystem::create_directory(f); }, true, {}},
        {"a 2 GB sparse file",
         [&](const test::TempDir&, const std::string& f) {
             std::ofstream(f, std::ios::binary) << texte(installe);
             std::filesystem::resize_file(f, std::uintmax_t{2} << 30);
         },
         true, {}},
        {"a read-only file",
         [&](const test::TempDir&, const std::string& f) {
             std::ofstream(f, std::ios::binary) << texte(installe);
             chmod(f.c_str(), 0444);
         },
         false, gardees},
        {"a read-only folder",
         [&](const test::TempDir& hives, const std::string& f) {
             std::ofstream(f, std::ios::binary) << texte(installe);
             chmod(hives.Path().c_str(), 0555);
         },
         false, gardees},
        {"no DataBase left",
         [&](const test::TempDir&, const std::string& f) { std::ofstream(f, std::ios::binary) << texte(objets); },
         false, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::TempDir hives;
        Hives(hives, false);
        if (c.machine) Ecrit(HKEY_LOCAL_MACHINE, "DataBase", base.Dir());
        const std::string fichier = HiveFileName(HKEY_CURRENT_USER);
        c.fait(hives, fichier);
        const bool dossier = std::filesystem::is_directory(fichier);
        const bool lisible = !dossier && std::filesystem::file_size(fichier) <= kMaxHiveFileSize;
        const std::string avant = lisible ? LitFichier(fichier) : std::string();

        // The start-up, as the program runs it.
        TBoites boites;
        std::string langue;
        ReadLanguageSetting("/opt/trevalonder7/trevalonder7", false, langue);
        TDemarrage env = EnvironnementProgramme();
        std::vector<int> fins;
        env.TermineProcessus = [&](int code) { fins.push_back(code); };
        TParametresDemarrage p;
        LitParametresDemarrage({}, env, p);
        if (c.garde.empty() && !c.machine) {
            EXPECT_EQ(fins, std::vector<int>{255});
            ASSERT_EQ(boites.vues.size(), 1u);
            EXPECT_EQ(boites.vues[0][0], "Avertissement");
            EXPECT_EQ(boites.vues[0][1], "Trevalonder n'a pas été installé correctement");
            EXPECT_EQ(LitFichier(fichier), avant);
            continue;
        }
        EXPECT_TRUE(fins.empty());
        EXPECT_EQ(RacineRegistre(), c.machine ? TRacine::LocalMachine : TRacine::CurrentUser);
        {
            auto f = std::make_unique<TForm1>(p, 96);
            f->show();
            EXPECT_TRUE(f->Model().Pret);
            EXPECT_EQ(f->Cmbx_Constructeur->count(), 3);
            // As without a stored function: "@Variant(...)" is no number.
            EXPECT_EQ(f->Model().CodeFonction, 1);
            f->close();
        }
        // The super-user writes read-only files and folders too.
        const bool ecrit = !dossier && access(fichier.c_str(), W_OK) == 0 && access(hives.Path().c_str(), W_OK) == 0;
        EXPECT_EQ(boites.vues.size(), ecrit ? 0u : 1u);
        if (ecrit) {
            const std::string apres = LitFichier(fichier);
            EXPECT_TRUE(DansLOrdre(apres, c.garde));
            const std::vector<std::string> noms = Noms(Tout(HKEY_CURRENT_USER));
            for (const std::string& n : Attendus()) EXPECT_EQ(std::count(noms.begin(), noms.end(), n), 1) << n;
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(fichier));
        }
        chmod(hives.Path().c_str(), 0755);
    }
}

// A save that fails tells the user, in an error box, which file could not
// be written, and leaves the file as it was. Read-only files and folders
// are tried as an unprivileged user when the tests run as the super-user.
TEST_F(ReglagesTest, AFailedSaveTellsTheUserAndLeavesTheFile) {
    const std::string contenu = "; mine\n[Software%5CVorn%5CTrevalonder7]\nDataBase=str:" + base.Dir() + "\n";
    struct Cas {
        const char* nom;
        bool ordinaire;  // tried as an unprivileged user
        // Spoils the hive while the window is open.
        std::function<void(const test::TempDir& hives, const std::string& fichier)> abime;
    };
    const Cas cas[] = {
        {"a folder in the file's place", false,
         [](const test::TempDir&, const std::string& f) {
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         }},
        {"the hives' folder replaced by a file", false,
         [](const test::TempDir& hives, const std::string&) {
             std::filesystem::remove_all(hives.Path());
             std::ofstream(hives.Path()) << "x";
         }},
        {"a read-only file", true,
         [](const test::TempDir& hives, const std::string& f) {
             TUtilisateurOrdinaire::Donne(hives.Path());
             TUtilisateurOrdinaire::Donne(f);
             chmod(f.c_str(), 0444);
         }},
        {"a read-only folder", true,
         [](const test::TempDir& hives, const std::string& f) {
             TUtilisateurOrdinaire::Donne(hives.Path());
             TUtilisateurOrdinaire::Donne(f);
             chmod(hives.Path().c_str(), 0555);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.ordinaire && !TUtilisateurOrdinaire::Possible()) continue;
        test::TempDir hives;
        Hives(hives, false);
        const std::string fichier = HiveFileName(HKEY_CURRENT_USER);
        std::ofstream(fichier, std::ios::binary) << contenu;
        TParametresDemarrage p;
        auto f = Lance(p);
        ASSERT_TRUE(f->Model().Pret);
        c.abime(hives, fichier);
        const std::string avant = std::filesystem::is_regular_file(fichier) ? LitFichier(fichier) : std::string();
        TBoites boites;
        {
            std::optional<TUtilisateurOrdinaire> comme;
            if (c.ordinaire) comme.emplace();
            f->close();
        }
        ASSERT_EQ(boites.vues.size(), 1u);
        EXPECT_EQ(boites.vues[0][0], "Erreur");
        EXPECT_EQ(boites.vues[0][1], "Les réglages n'ont pas pu être enregistrés");
        EXPECT_EQ(boites.vues[0][2], "Impossible d'écrire le fichier '" + fichier +
                                         "'. Il reste tel qu'il était : la position de la fenêtre et les choix de "
                                         "cette session ne seront pas retrouvés au prochain démarrage.");
        f.reset();
        EXPECT_EQ(boites.vues.size(), 1u);  // once
        if (std::filesystem::is_regular_file(fichier)) {
            EXPECT_EQ(LitFichier(fichier), avant);
        }
        std::error_code ec;
        std::filesystem::permissions(hives.Path(), std::filesystem::perms::owner_all, ec);
        if (std::filesystem::is_regular_file(hives.Path())) std::filesystem::remove(hives.Path());
    }
}

// A file-size limit (ulimit -f) below the size of the new hive: the
// program's save at the close of its window fails as on a full disk, with
// the error box naming the file, which stays as it was; neither a lock file
// nor a temporary file is left. The program runs in a process of its own,
// started as its main starts it, the signal of that limit at its default.
TEST_F(ReglagesTest, AFileSizeLimitFailsTheSaveWhichTellsTheUser) {
    std::string contenu = "; mine\n[Software%5CVorn%5CTrevalonder7]\nDataBase=str:" + base.Dir() + "\n";
    while (contenu.size() < 8192) contenu += "; another program's comment\n";
    const std::string fichier = HiveFileName(HKEY_CURRENT_USER);
    std::ofstream(fichier, std::ios::binary) << contenu;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            DemarreProgramme({});
            TBoites boites;
            const int code = AvecFenetresProgramme([&](TForm1& f) {
                f.show();
                if (!f.Model().Pret) return 10;
                const rlimit limite{contenu.size(), contenu.size()};
                if (setrlimit(RLIMIT_FSIZE, &limite) != 0) return 11;
                f.close();
                if (boites.vues.size() != 1) return 12;
                std::cerr << boites.vues[0][1] << "\n" << boites.vues[0][2] << "\n";
                if (boites.vues[0][1] != "Les réglages n'ont pas pu être enregistrés" ||
                    boites.vues[0][2].find("'" + fichier + "'") == std::string::npos)
                    return 13;
                if (LitFichier(fichier) != contenu) return 14;
                for (const auto& e : std::filesystem::directory_iterator(registre.Path()))
                    if (e.path().filename() != "HKEY_CURRENT_USER.ini") {
                        std::cerr << "left: " << e.path() << "\n";
                        return 15;
                    }
                return 0;
            });
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(LitFichier(fichier), contenu);
}

// The program itself, whose language choice reads the hives before any
// application object exists, over hives holding objects' texts in every
// section (the language value among them), with and without "DataBase":
// it is still running after its start, the main window or the
// installation box waiting for the user.
TEST_F(ReglagesTest, TheProgramStartsOverObjectsTextsInItsHives) {
    const std::string programme = std::filesystem::canonical(TREV_PROGRAM).string();
    const std::string objet = "=@Variant(\\0\\0\\0A)\n";
    std::vector<std::unique_ptr<test::TempDir>> dossiers;
    std::vector<std::unique_ptr<QProcess>> lances;
    for (const bool installe : {true, false}) {
        dossiers.push_back(std::make_unique<test::TempDir>());
        dossiers.back()->Write("HKEY_CURRENT_USER.ini",
                               "[General]\nX" + objet + "[Software%5CVorn%5CLocales]\n" + EscapeHiveName(programme) +
                                   objet + "[Software%5CVorn%5CTrevalonder7]\nX" + objet +
                                   (installe ? "DataBase=str:" + base.Dir() + "\n" : std::string()));
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TREVALONDER_REGISTRY_DIR"), QString::fromStdString(dossiers.back()->Path().string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        lances.push_back(std::make_unique<QProcess>());
        lances.back()->setProcessEnvironment(env);
        lances.back()->start(QString::fromStdString(programme), {});
    }
    for (auto& p : lances) ASSERT_TRUE(p->waitForStarted());
    QTest::qWait(3000);
    for (auto& p : lances) {
        EXPECT_EQ(p->state(), QProcess::Running) << "exit " << p->exitCode() << ": "
                                                 << p->readAllStandardError().toStdString();
        p->kill();
        p->waitForFinished();
    }
}

// The placement is saved in the measure in which it is restored: the
// frame's top left corner (the platform's frame here is a border around the
// window).
TEST_F(ReglagesTest, ThePlacementComesBackInTheFramesMeasure) {
    Ecrit(HKEY_CURRENT_USER, "Placement.Left", int32_t{120});
    Ecrit(HKEY_CURRENT_USER, "Placement.Top", int32_t{80});
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        TParametresDemarrage p;
        auto f = Lance(p);
        EXPECT_EQ(f->frameGeometry().topLeft(), QPoint(120, 80));
        EXPECT_NE(f->geometry().topLeft(), QPoint(120, 80));  // the inside lies within the frame
        EXPECT_EQ(f->pos(), QPoint(120, 80));
        f->close();
        const TReglages r = Tout(HKEY_CURRENT_USER);
        EXPECT_EQ(r.at("Placement.Left"), TValeur(int32_t{120}));
        EXPECT_EQ(r.at("Placement.Top"), TValeur(int32_t{80}));
    }
}

// A stored place that would leave the window partly off the screen: the
// window is moved in just enough to show whole, its frame included; its
// size does not change. Wider than the screen (at 120 dots per inch on the
// platform's screen, 800 pixels square), it keeps its left edge, brought
// onto the screen when it was off, and is moved up or down as one that
// fits.
TEST_F(ReglagesTest, AStoredPlacePartlyOffTheScreenIsMovedIn) {
    struct Cas {
        const char* nom;
        int dpi;
        QPoint place;
        // Where the frame shows, from the screen's available area and the
        // frame's size.
        std::function<QPoint(const QRect&, const QSize&)> attendu;
    };
    using Z = const QRect&;
    using C = const QSize&;
    const Cas cas[] = {
        {"off the right edge", 96, {400, 10}, [](Z z, C c) { return QPoint(z.right() + 1 - c.width(), 10); }},
        {"off the bottom edge", 96, {20, 300}, [](Z z, C c) { return QPoint(20, z.bottom() + 1 - c.height()); }},
        {"off the left and top edges", 96, {-100, -5}, [](Z z, C) { return z.topLeft(); }},
        {"wider, below", 120, {300, 200}, [](Z z, C c) { return QPoint(300, z.bottom() + 1 - c.height()); }},
        {"wider, its corner off the screen", 120, {-30, -10}, [](Z z, C) { return z.topLeft(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrit(HKEY_CURRENT_USER, "Placement.Left", int32_t{c.place.x()});
        Ecrit(HKEY_CURRENT_USER, "Placement.Top", int32_t{c.place.y()});
        TParametresDemarrage p;
        auto f = Lance(p, {}, nullptr, c.dpi);
        const QRect zone = f->screen()->availableGeometry();
        const QRect cadre = f->frameGeometry();
        EXPECT_EQ(f->size(), QSize(MetALEchelle(649, c.dpi), MetALEchelle(583, c.dpi)));
        EXPECT_EQ(cadre.topLeft(), c.attendu(zone, cadre.size()));
        EXPECT_EQ(cadre.width() <= zone.width(), c.dpi == 96);
        EXPECT_EQ(zone.contains(cadre), c.dpi == 96);
        f->close();
    }
}

// ---- Menu, styles, help bubbles, about box --------------------------------------

TEST_F(ReglagesTest, MenuOfTheMenuButton) {
    TParametresDemarrage p;
    auto f = Lance(p);
    ASSERT_EQ(f->JvSpeedButton3->menu(), f->AdvPopupMenu1);
    QStringList noms, textes;
    for (const QAction* a : f->AdvPopupMenu1->actions()) {
        noms << a->objectName();
        textes << a->text();
    }
    EXPECT_EQ(noms, (QStringList{Q("Apropos1"), Q("Apparence1"), Q("Bullesdaide1"), Q("Afficherunefichematriel1"),
                                 Q("Afficherdeuxfichesmatriel1"), Q("N1"), Q("Quitter1")}));
    EXPECT_EQ(textes, (QStringList{Q("A propos ..."), Q("Apparence"), Q("Bulles d'aide"),
                                   Q("Afficher une fiche matériel"), Q("Afficher deux fiches matériel"), Q(""),
                                   Q("Quitter")}));
    EXPECT_TRUE(f->Action("N1")->isSeparator());
    EXPECT_EQ(f->AdvPopupMenu1->defaultAction(), f->Action("Quitter1"));
    EXPECT_EQ(f->Action("Afficherunefichematriel1")->statusTip(),
              Q("Permet l'affichage d'une seule fiche matériel à la fois"));
    EXPECT_EQ(f->Action("Afficherdeuxfichesmatriel1")->toolTip(),
              Q("Permet l'affichage des fiches matériel amont et aval simultanément"));
    QStringList styles;
    for (const QAction* a : f->Action("Apparence1")->menu()->actions()) {
        styles << a->text();
        EXPECT_TRUE(a->isCheckable());
    }
    EXPECT_EQ(styles, (QStringList{Q("Office2003 Blue"), Q("Office2003 Classic"), Q("Office2003 Olive"),
                                   Q("Office2003 Silver"), Q("Office2007 Luna"), Q("Office2007 Obsidian"),
                                   Q("Office2007 Silver"), Q("Whidbey"), Q("Windows XP")}));

    // The sheet-count items exclude each other.
    Declenche(*f, "Afficherdeuxfichesmatriel1");
    EXPECT_FALSE(f->Action("Afficherunefichematriel1")->isChecked());
    EXPECT_FALSE(f->Model().FicheModale);
    Declenche(*f, "Afficherunefichematriel1");
    EXPECT_FALSE(f->Action("Afficherdeuxfichesmatriel1")->isChecked());
    EXPECT_TRUE(f->Model().FicheModale);
}

TEST_F(ReglagesTest, StylesRecolourTheWindowAndTheAboutBox) {
    TParametresDemarrage p;
    auto f = Lance(p);
    Form1 = f.get();
    ASSERT_TRUE(f->Action("Office2003Blue1")->isChecked());
    Declenche(*f, "WindowsXP1");
    const TPaletteStyle* xp = PaletteStyle(tsWindowsXP);
    EXPECT_EQ(f->Model().AdvFormStyler1.Style, 6);
    EXPECT_TRUE(f->Action("WindowsXP1")->isChecked());
    EXPECT_FALSE(f->Action("Office2003Blue1")->isChecked());
    EXPECT_EQ(f->AdvSmoothPanel1->FillColor(), Couleur(xp->Remplissage));
    EXPECT_EQ(f->JvLabel1->Color(), Couleur(xp->Legende));
    EXPECT_EQ(f->JvLabel2->Color(), Couleur(xp->Legende));
    EXPECT_EQ(f->IInst->Background(), Couleur(xp->Remplissage));
    // The window's background, between the top panel and the function panel.
    EXPECT_EQ(f->grab().toImage().pixelColor(300, 42), Couleur(xp->Remplissage));

    // The current style's item again: the style stays, no item is checked.
    Declenche(*f, "WindowsXP1");
    EXPECT_EQ(f->Model().AdvFormStyler1.Style, 6);
    for (const QAction* a : f->Action("Apparence1")->menu()->actions()) EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(f->AdvSmoothPanel1->FillColor(), Couleur(xp->Remplissage));

    // The about box takes the top panel's colour at each showing.
    TAboutBox about(nullptr, 96);
    AboutBox = &about;
    bool montre = false;
    QTimer::singleShot(0, &about, [&] {
        montre = about.isVisible();
        about.OKButton->click();
    });
    Declenche(*f, "Apropos1");
    EXPECT_TRUE(montre);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_EQ(about.palette().color(QPalette::Window), Couleur(xp->Remplissage));
    Declenche(*f, "Office2007Obsidian1");
    about.show();
    EXPECT_EQ(about.palette().color(QPalette::Window), Couleur(PaletteStyle(tsOffice2007Obsidian)->Remplissage));
    about.hide();
    AboutBox = nullptr;
}

// The about box's texts stand out from its background in every style: the
// darkest and the lightest styles alike.
TEST_F(ReglagesTest, AboutBoxTextsStayReadableInEveryStyle) {
    TParametresDemarrage p;
    auto f = Lance(p);
    Form1 = f.get();
    TAboutBox about(nullptr, 96);
    auto luminance = [](const QColor& c) {
        auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    auto contraste = [&](const QColor& a, const QColor& b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    for (const QAction* style : f->Action("Apparence1")->menu()->actions()) {
        SCOPED_TRACE(style->text().toStdString());
        Declenche(*f, style->objectName().toStdString().c_str());
        about.show();
        const QImage image = about.grab().toImage();
        const QColor fond = image.pixelColor(about.Panel1->geometry().center().x(), about.Panel1->y() + 4);
        EXPECT_EQ(fond, f->AdvSmoothPanel1->FillColor());
        for (const QLabel* l : {about.ProductName, about.Version, about.Copyright}) {
            // The pixel of the text that stands out most from the background.
            const QRect zone(l->mapTo(&about, QPoint(0, 0)), l->size());
            double meilleur = 1;
            for (int y = zone.top(); y <= zone.bottom(); ++y)
                for (int x = zone.left(); x <= zone.right(); ++x)
                    meilleur = std::max(meilleur, contraste(image.pixelColor(x, y), fond));
            EXPECT_GE(meilleur, 4.5) << l->objectName().toStdString();
        }
        about.hide();
    }
}

TEST_F(ReglagesTest, AboutBox) {
    TAboutBox about(nullptr, 96);
    EXPECT_EQ(about.windowTitle(), Q("A propos"));
    EXPECT_EQ(about.size(), QSize(298, 213));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.font().family(), Q("MS Sans Serif"));
    EXPECT_EQ(about.font().pixelSize(), 11);
    EXPECT_EQ(about.ProgramIcon->size(), QSize(65, 57));
    EXPECT_FALSE(about.ProgramIcon->pixmap().isNull());
    EXPECT_TRUE(about.OKButton->isDefault());
    EXPECT_EQ(about.OKButton->text(), Q("OK"));
    EXPECT_TRUE(about.Comments->isHidden());
    EXPECT_TRUE(about.Comments->wordWrap());
    EXPECT_EQ(about.Comments->text(), Q("Commentaires :"));
    // This program carries the version strings of the project; the box
    // shows them once it is shown.
    about.show();
    std::string nom, version, copyright;
    GetAppVersionString(vkProductName, nom);
    GetAppVersionString(vkFileVersion, version);
    GetAppVersionString(vkLegalCopyright, copyright);
    ASSERT_FALSE(nom.empty());
    EXPECT_EQ(about.ProductName->text().toStdString(), nom);
    EXPECT_EQ(about.Version->text().toStdString(), "Version " + version);
    EXPECT_EQ(about.Copyright->text().toStdString(), copyright);
    for (const QLabel* l : {about.ProductName, about.Version, about.Copyright})
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->objectName().toStdString();
    const QRect zone = about.screen()->availableGeometry();
    EXPECT_LE(std::abs(about.geometry().center().x() - zone.center().x()), 1);
}

// The version strings are read when the box is first shown, not when it
// is made at start-up, and only then: a later showing keeps the texts.
TEST_F(ReglagesTest, AboutBoxReadsItsVersionStringsAtItsFirstShow) {
    TAboutBox about(nullptr, 96);
    EXPECT_EQ(about.ProductName->text(), Q("Nom du produit"));
    EXPECT_EQ(about.Version->text(), Q("Version"));
    EXPECT_EQ(about.Copyright->text(), Q("Copyright"));
    std::string nom, version;
    GetAppVersionString(vkProductName, nom);
    GetAppVersionString(vkFileVersion, version);
    ASSERT_FALSE(nom.empty());
    about.show();
    EXPECT_EQ(about.ProductName->text().toStdString(), nom);
    EXPECT_EQ(about.Version->text().toStdString(), "Version " + version);
    about.hide();
    about.ProductName->setText(Q("Autre"));
    about.show();
    EXPECT_EQ(about.ProductName->text(), Q("Autre"));
    EXPECT_EQ(about.Version->text().toStdString(), "Version " + version);
    about.hide();
}

TEST_F(ReglagesTest, HelpBubblesOff) {
    TParametresDemarrage p;
    auto f = Lance(p);
    // Whether the list's bubble shows when the mouse rests over it (a
    // bubble shown before is put away at once).
    auto bulle = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel")) w->hide();
        const QPoint pos(5, 5);
        QHelpEvent e(QEvent::ToolTip, pos, f->CmbxTypeAmont->mapToGlobal(pos));
        QApplication::sendEvent(f->CmbxTypeAmont, &e);
        return QToolTip::isVisible() && QToolTip::text() == Q("Type de protection");
    };
    EXPECT_TRUE(bulle());
    EXPECT_TRUE(f->AdvPopupMenu1->toolTipsVisible());
    Declenche(*f, "Bullesdaide1");
    EXPECT_FALSE(f->Model().ShowHint);
    EXPECT_FALSE(bulle());
    EXPECT_FALSE(f->AdvPopupMenu1->toolTipsVisible());
    Declenche(*f, "Bullesdaide1");
    EXPECT_TRUE(bulle());
    QToolTip::hideText();
}

// ---- Directory edit -------------------------------------------------------------

TEST_F(ReglagesTest, DirectoryChosenInTheEditAndTheDialog) {
    test::TempDir autre, refuse;
    test::EcritBaseTest(autre.Path());
    autre.Write("Vintrek5DB.inf", "");
    refuse.Write("Notice.inf", "");
    TParametresDemarrage p;
    auto f = Lance(p);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QLineEdit* edit = f->JvDirectoryEdit1->Edit();
    ASSERT_TRUE(f->JvDirectoryEdit1->isEnabled());

    auto tape = [&](const std::string& texte) {
        edit->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(edit->text().toStdString(), p.BaseDonnees);  // shown in full
        edit->setText(QString::fromStdString(texte));
        f->CmbxTypeAmont->setFocus(Qt::TabFocusReason);
    };
    tape(autre.Path().string());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f->Model().Base, autre.Dir());
    EXPECT_EQ(f->Cmbx_Constructeur->count(), 2);
    const QString fitted = edit->text();
    EXPECT_FALSE(fitted.isEmpty());

    tape(refuse.Dir());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Le répertoire '" + refuse.Dir() +
                               "' n'est pas valide. Choisissez un autre répertoire pour les fichiers de constructeurs");
    EXPECT_EQ(edit->text(), fitted);  // the previous directory again
    EXPECT_EQ(f->Model().Base, autre.Dir());

    // The folder button: the dialog opens at the directory, the folder
    // chosen is accepted as a typed one.
    std::string ouvert;
    f->ChoisitRepertoire = [&](std::string& name) {
        ouvert = name;
        name = base.Path().string();
        return true;
    };
    f->JvDirectoryEdit1->Button()->click();
    EXPECT_EQ(ouvert, autre.Dir());
    EXPECT_EQ(f->Model().Base, base.Dir());
    EXPECT_EQ(edit->text().toStdString(), base.Dir());
    EXPECT_EQ(f->Cmbx_Constructeur->count(), 3);
    f->ChoisitRepertoire = [](std::string&) { return false; };
    f->JvDirectoryEdit1->Button()->click();
    EXPECT_EQ(f->Model().Base, base.Dir());
    f->close();
    EXPECT_EQ(Tout(HKEY_CURRENT_USER).at("DataBase"), TValeur(base.Dir()));
}

// Alt+Down in the directory edit, the arrow of the keypad too (NumLock
// off), opens the folder dialog at the directory, as the folder button
// does, and the folder chosen there is accepted; the button stays out of
// the Tab order. Other keys open nothing.
TEST_F(ReglagesTest, AltDownInTheDirectoryEditOpensTheFolderDialog) {
    test::TempDir autre;
    test::EcritBaseTest(autre.Path());
    autre.Write("Vintrek5DB.inf", "");
    TParametresDemarrage p;
    auto f = Lance(p);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(f->JvDirectoryEdit1->Button()->focusPolicy(), Qt::NoFocus);
    QLineEdit* edit = f->JvDirectoryEdit1->Edit();
    std::vector<std::string> ouverts;
    f->ChoisitRepertoire = [&](std::string& name) {
        ouverts.push_back(name);
        name = autre.Path().string();
        return true;
    };
    struct Cas {
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
    };
    const Cas rien[] = {{Qt::Key_Down, Qt::NoModifier},
                        {Qt::Key_Down, Qt::KeypadModifier},
                        {Qt::Key_Up, Qt::AltModifier},
                        {Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier},
                        {Qt::Key_Down, Qt::ControlModifier}};
    for (const Cas& c : rien) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, c.touche, c.modificateurs);
        EXPECT_TRUE(ouverts.empty()) << c.touche << " " << c.modificateurs;
    }
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(ouverts, std::vector<std::string>{base.Dir()});
    EXPECT_EQ(f->Model().Base, autre.Dir());
    EXPECT_EQ(edit->text().toStdString(), autre.Dir());
    // From the keypad: the dialog opens at the directory now in force.
    ouverts.clear();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(ouverts, std::vector<std::string>{autre.Dir()});
    EXPECT_EQ(f->Model().Base, autre.Dir());
    EXPECT_TRUE(messages.empty());
}

// A directory wider than the edit: the focus that the edit takes when the
// window opens shows it in full, so the first click elsewhere leaves it in
// force without a message. A refused directory gives its message once.
TEST_F(ReglagesTest, ALongDirectoryIsNotRefusedAtTheFirstClick) {
    const std::filesystem::path longue =
        base.Path() / "une base de donnees dont le chemin depasse de loin la largeur de la zone de saisie";
    std::filesystem::create_directory(longue);
    test::EcritBaseTest(longue);
    std::ofstream(longue / "Trevalonder7DB.inf");
    const std::string rep = longue.string() + "/";
    Ecrit(HKEY_CURRENT_USER, "DataBase", rep);
    test::TempDir refuse;

    TParametresDemarrage p;
    auto f = Lance(p);
    QLineEdit* edit = f->JvDirectoryEdit1->Edit();
    ASSERT_NE(edit->text().toStdString(), rep);  // shortened to the edit's width
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    ASSERT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text().toStdString(), rep);

    QTest::mouseClick(f->MmResultat->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f->MmResultat);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f->Model().Base, rep);
    EXPECT_EQ(f->Cmbx_Constructeur->count(), 2);

    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(refuse.Dir()));
    QTest::mouseClick(f->MmResultat->viewport(), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(f->Model().Base, rep);
    EXPECT_EQ(edit->text().toStdString(), f->Model().ShortenPathHook(rep));
}

// The folder button opens Qt's own folder dialog at the directory, in
// French, limited to directories and offering no new folder, neither as a
// button nor in the list's menu.
TEST_F(ReglagesTest, TheFolderDialogSpeaksFrenchAndCreatesNoFolder) {
    TParametresDemarrage p;
    auto f = Lance(p);
    QString titre, ouvert;
    QStringList boutons, bulles, menu;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QTimer::singleShot(0, f.get(), [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no folder dialog";
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
            return;
        }
        titre = d->windowTitle();
        ouvert = d->directory().absolutePath() + QStringLiteral("/");
        mode = d->fileMode();
        for (const QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
            if (!b->isVisible()) continue;
            boutons << b->text();
            bulles << b->toolTip();
        }
        // The menu of the folder list, as a right click opens it (it runs
        // until it is closed).
        QTreeView* liste = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (liste && liste->isVisible()) {
            QTimer::singleShot(0, d, [&] {
                if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (const QAction* a : m->actions())
                        if (a->isVisible() && !a->isSeparator()) menu << a->text();
                    m->close();
                }
            });
            const QPoint pos(5, 5);
            QContextMenuEvent clic(QContextMenuEvent::Mouse, pos, liste->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(liste->viewport(), &clic);
        }
        d->reject();
    });
    f->JvDirectoryEdit1->Button()->click();
    EXPECT_EQ(titre, Q("Répertoire de la base de données"));
    EXPECT_EQ(ouvert.toStdString(), base.Dir());
    EXPECT_EQ(mode, QFileDialog::Directory);
    EXPECT_TRUE(boutons.contains(Q("&Choisir"))) << boutons.join(Q("|")).toStdString();
    EXPECT_TRUE(boutons.contains(Q("Annuler")));
    EXPECT_TRUE(bulles.contains(Q("Dossier parent"))) << bulles.join(Q("|")).toStdString();
    EXPECT_FALSE(bulles.contains(Q("Créer un nouveau dossier")));
    EXPECT_FALSE(menu.isEmpty());
    EXPECT_FALSE(menu.contains(Q("&Nouveau dossier"))) << menu.join(Q("|")).toStdString();
    EXPECT_EQ(f->Model().Base, base.Dir());  // cancelled: nothing changes
}

// The folder dialog, opened and closed (cancelled or accepted), leaves the
// user's config folder as it was: Qt's dialog keeps a history file of its
// own (QtProject.conf) that the program does not want. A folder's type
// reads in French, and every column header shows whole.
TEST_F(ReglagesTest, TheFolderDialogLeavesTheConfigFolderAsItWasAndShowsWholeFrenchTexts) {
    test::TempDir config;
    config.Write("mine.conf", "[General]\nx=1\n");
    const char* ancien = std::getenv("XDG_CONFIG_HOME");
    const std::string garde = ancien ? ancien : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    auto contenu = [&config] {
        std::map<std::string, std::string> fichiers;
        for (const auto& e : std::filesystem::recursive_directory_iterator(config.Path())) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream t;
            t << in.rdbuf();
            fichiers[std::filesystem::relative(e.path(), config.Path()).string()] = t.str();
        }
        return fichiers;
    };
    const auto avant = contenu();
    std::filesystem::create_directory(base.Path() / "sous-dossier");

    TParametresDemarrage p;
    auto f = Lance(p);
    for (const bool accepte : {false, true}) {
        SCOPED_TRACE(accepte ? "accepted" : "cancelled");
        QString type;
        QStringList coupes, entetes;
        QTimer::singleShot(0, f.get(), [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no folder dialog";
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
                return;
            }
            if (auto* liste = d->findChild<QTreeView*>(QStringLiteral("treeView"))) {
                const QHeaderView* h = liste->header();
                for (int i = 0; i < h->count(); ++i) {
                    if (h->isSectionHidden(i)) continue;
                    const QString texte = liste->model()->headerData(i, Qt::Horizontal).toString();
                    entetes << texte;
                    if (h->sectionSize(i) < h->sectionSizeHint(i)) coupes << texte;
                }
            }
            if (auto* modele = d->findChild<QFileSystemModel*>()) {
                const QModelIndex i = modele->index(QString::fromStdString(base.Dir() + "sous-dossier"), 2);
                for (int essai = 0; essai < 100 && i.data().toString().isEmpty(); ++essai) QTest::qWait(20);
                type = i.data().toString();
            }
            accepte ? static_cast<QDialog*>(d)->accept() : d->reject();
        });
        f->JvDirectoryEdit1->Button()->click();
        EXPECT_EQ(type, QStringLiteral("Dossier"));
        EXPECT_TRUE(entetes.contains(Q("Dernière modification"))) << entetes.join(Q("|")).toStdString();
        EXPECT_TRUE(coupes.isEmpty()) << coupes.join(Q("|")).toStdString();
        EXPECT_EQ(contenu(), avant);
    }
    f.reset();
    EXPECT_EQ(contenu(), avant);
    ancien ? setenv("XDG_CONFIG_HOME", garde.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

// Every column header of the folder dialog shows its whole text in the part
// of its section that the list shows, at 96 and 120 dots per inch, with
// enough folders for the list to scroll; the columns all fit beside the
// vertical scroll bar, so none needs the list scrolled sideways.
TEST_F(ReglagesTest, EveryHeaderOfTheFolderDialogShowsWhole) {
    for (int i = 0; i < 40; ++i) std::filesystem::create_directory(base.Path() / ("dossier " + std::to_string(i)));
    for (const int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        TParametresDemarrage p;
        auto f = Lance(p, {}, nullptr, dpi);
        QStringList entetes, coupes;
        bool defile = false;
        int longueur = 0, vue = 0;
        QTimer::singleShot(0, f.get(), [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QTreeView* liste = d ? d->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
            if (!liste) {
                ADD_FAILURE() << "no folder list";
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
                return;
            }
            // Once the folders are listed (the vertical scroll bar shows).
            const QModelIndex racine = liste->rootIndex();
            for (int essai = 0; essai < 100 && liste->model()->rowCount(racine) < 40; ++essai) QTest::qWait(20);
            QTest::qWait(50);
            const QHeaderView* h = liste->header();
            defile = liste->verticalScrollBar()->isVisible();
            longueur = h->length();
            vue = liste->viewport()->width();
            const int marge = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            const QFontMetrics fm(h->font());
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i)) continue;
                const QString texte = liste->model()->headerData(i, Qt::Horizontal).toString();
                entetes << texte;
                // The part of the section in sight, less the label's margins
                // and the sort mark's room.
                const int debut = std::max(h->sectionViewportPosition(i), 0);
                const int fin = std::min(h->sectionViewportPosition(i) + h->sectionSize(i), h->viewport()->width());
                int place = fin - debut - 2 * marge;
                if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i) place -= h->height() / 2 + 2 * marge;
                if (fm.horizontalAdvance(texte) > place)
                    coupes << QStringLiteral("%1 (%2 px in %3)").arg(texte).arg(fm.horizontalAdvance(texte)).arg(place);
            }
            d->reject();
        });
        QTest::mouseClick(f->JvDirectoryEdit1->Button(), Qt::LeftButton);
        EXPECT_EQ(entetes.size(), 4) << entetes.join(Q("|")).toStdString();
        EXPECT_TRUE(coupes.isEmpty()) << coupes.join(Q("|")).toStdString();
        EXPECT_TRUE(defile);
        EXPECT_LE(longueur, vue);
    }
}

}  // namespace
}  // namespace trev
