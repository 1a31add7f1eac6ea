// The data sheets under the offscreen platform: their make-up, the
// "Informations" page from a catalogue header, the "Fiche" page of a
// breaker and of a switch from records written with tools/, in a comma and
// a point locale, and the page switch that fills it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/MainModel.h"
#include "common/FormatSettings.h"
#include "common/ResStrings.h"
#include "sheets/UFicheInter.h"
#include "sheets/UListeProt.h"
#include "tests/support/Separateur.h"
#include "tools/Writer.h"

// Failures show the texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace trev {
namespace {

// Builds a QStringList from UTF-8 literals so accented expected texts compare equal to widget
// texts.
QStringList Textes(std::initializer_list<const char*> textes) {
    QStringList out;
    for (const char* t : textes) out << QString::fromUtf8(t);
    return out;
}

// What a display control shows, as one text: an edit's text; a list's
// items joined by '|'; a check-list's and a check box's marks as 1 and 0.
std::string Montre(const QWidget* w) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().toStdString();
    if (const auto* c = qobject_cast<const QCheckBox*>(w)) return c->isChecked() ? "1" : "0";
    if (const auto* l = qobject_cast<const QListWidget*>(w)) {
        std::string out;
        // dynamic_cast sets the check-list apart from a plain list; it gives one digit per item
        // with no separator, e.g. "01001".
        const bool coches = dynamic_cast<const TListeCochee*>(w) != nullptr;
        for (int i = 0; i < l->count(); ++i) {
            if (coches) {
                out += l->item(i)->checkState() == Qt::Checked ? '1' : '0';
            } else {
                if (i) out += '|';
                out += l->item(i)->text().toStdString();
            }
        }
        return out;
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text().toStdString();
    // Any other widget type gives "?", which matches no expected text.
    return "?";
}

// A text of the comma locale in the locale in force.
std::string L(std::string texte) {
    // Replaces every comma with the first character of the decimal separator in force: under a
    // point locale "12600,5 A" becomes "12600.5 A". Every comma changes, so expected texts use
    // commas only as decimal separators.
    for (char& c : texte)
        if (c == ',') c = FormatSettings().DecimalSeparator[0];
    return texte;
}

class FicheTest : public ::testing::Test {
protected:
    // Resets the main window's global state, points it at this fixture's model and puts one
    // catalogue in each side's list, the lists from which the sheets take their catalogue file
    // name.
    FicheTest() {
        FenetrePrincipale() = TFenetrePrincipale{};
        FenetrePrincipale().Modele = &modele;
        Constructeurs("VOR125.dug", "VOR125.dug");
    }
    // Deletes the global sheets a test may have created and resets the main window and the
    // resource strings, so the next test finds none of them.
    ~FicheTest() override {
        delete FDisjoncteurAmont;
        delete FDisjoncteurAval;
        delete FInterrupteur;
        FenetrePrincipale() = TFenetrePrincipale{};
        ResetResStrings();
    }

    // One selected catalogue in each side's manufacturer list.
    void Constructeurs(const std::string& amont, const std::string& aval) {
        // Each list is cleared and gets one entry holding the file name, selected at index 0.
        for (auto [liste, nom] : {std::pair{&modele.Cmbx_Constructeur, amont}, {&modele.Cmbx_ConstructeurAval, aval}}) {
            liste->Clear();
            liste->Add("Vorelec 2024", std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{nom}));
            liste->SetItemIndex(0);
        }
    }

    // A new sheet of the record, shown (which fills its "Fiche" page).
    TFDisjoncteur& Disjoncteur(const TDisjoncteurRec& r, bool amont = true, std::uint8_t type = 0,
                               std::uint8_t norme = 0) {
        // The previous sheet of that side is deleted first; the new one is then read back from the
        // side's global pointer.
        delete (amont ? FDisjoncteurAmont : FDisjoncteurAval);
        CreeFicheDisjoncteur(type, norme, r, entete, amont);
        TFDisjoncteur& f = *(amont ? FDisjoncteurAmont : FDisjoncteurAval);
        f.show();
        return f;
    }
    TFInterrupteur& Interrupteur(const TInterrupteurRec& r) {
        delete FInterrupteur;
        // The switch sheet is made with type 7 and norm 0; the Informations test shows that the
        // type does not change its catalogue name.
        CreeFicheInterrupteur(7, 0, r, entete);
        FInterrupteur->show();
        return *FInterrupteur;
    }

    TParametresDemarrage params;
    // Must stay declared after params, since the model is built from it.
    TMainModel modele{params};
    // Header from the catalogue writer; tests change it before creating a sheet when they need
    // other values.
    TEnteteFichier entete = writer::Entete("Vorelec", "2024");
};

// ---- Make-up -------------------------------------------------------------------------

QWidget* Controle(const QWidget& fiche, const char* nom) { return fiche.findChild<QWidget*>(QString::fromLatin1(nom)); }

// The label that names a control (its buddy's label), or none.
const QLabel* LabelDe(const QWidget& fiche, const QWidget* w) {
    // Looks through every label of the sheet for the one whose buddy is w; the first match wins,
    // null when none.
    for (const QLabel* l : fiche.findChildren<QLabel*>())
        if (l->buddy() == w) return l;
    return nullptr;
}

struct TControleAttendu {
    const char* nom;
    const char* label;  // its label's text; null: the control's own text or none
    // The number TFiche::Tag reports for the control.
    int tag;
};

// Each expected control is found by object name, carries its tag, takes no focus and, when a label
// is given, has a buddy label whose text matches after simplified(), so line breaks in a caption
// do not count.
void VerifieControles(const TFiche& f, const std::vector<TControleAttendu>& attendus) {
    for (const TControleAttendu& c : attendus) {
        const QWidget* w = Controle(f, c.nom);
        ASSERT_NE(w, nullptr) << c.nom;
        EXPECT_EQ(TFiche::Tag(w), c.tag) << c.nom;
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << c.nom;
        if (c.label) {
            const QLabel* l = LabelDe(f, w);
            ASSERT_NE(l, nullptr) << c.nom;
            EXPECT_EQ(l->text().simplified(), QString::fromUtf8(c.label).simplified()) << c.nom;
        }
    }
}

TEST_F(FicheTest, MakeUpOfTheBreakerSheet) {
    TFDisjoncteur& f = Disjoncteur(writer::Disjoncteur("R", "C", 1, 10));
    EXPECT_EQ(f.objectName(), QStringLiteral("FDisjoncteur"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Fiche Disjoncteur"));
    EXPECT_EQ(f.size(), QSize(865, 517));
    // Equal minimum, maximum and current sizes fix the window at 865×517.
    EXPECT_EQ(f.minimumSize(), f.size());
    EXPECT_EQ(f.maximumSize(), f.size());
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("Informations"));
    EXPECT_EQ(f.PageControl1->tabText(1), QStringLiteral("Fiche"));
    EXPECT_EQ(f.PageControl1->TabHeight(), 26);
    EXPECT_EQ(f.bOK->text(), QStringLiteral("Fermer"));
    EXPECT_TRUE(f.bOK->isDefault());
    EXPECT_EQ(f.bOK->size(), QSize(75, 25));
    EXPECT_EQ(f.Panel4->height(), 34);
    EXPECT_EQ(f.FSpread32->objectName(), QStringLiteral("FSpread32"));
    // The grid stays hidden on the shown sheet while the controls display its data.
    EXPECT_FALSE(f.FSpread32->isVisible());
    EXPECT_EQ(f.FSpread32->MaxCols(), 137);
    EXPECT_EQ(f.stNom->toolTip(), QStringLiteral("Nom de l'appareil"));
    EXPECT_EQ(f.cksurCC->toolTip(), QStringLiteral("Agit sur magnétique"));
    for (QLineEdit* e : {f.dxEFabriq, f.dxEConstr, f.dxEPays, f.dxENorme, f.dxEAnnee, f.dxECreate, f.dxEMaj})
        EXPECT_EQ(e->toolTip(), QStringLiteral("Fichier constructeur")) << e->objectName().toStdString();
    // The format and manufacturer code carry no tooltip, unlike the other header fields.
    EXPECT_TRUE(f.dxEFormat->toolTip().isEmpty());
    EXPECT_TRUE(f.dxCodeCTM->toolTip().isEmpty());
    // These three controls are hidden, and so is edUR's label.
    for (const QWidget* w : {static_cast<QWidget*>(f.edUR), static_cast<QWidget*>(f.EditRangePU),
                             static_cast<QWidget*>(f.EditRangeTU)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(LabelDe(f, f.edUR)->isHidden());

    VerifieControles(
        f, {{"dxEFabriq", "Fabricant", 0},
            {"dxCodeCTM", "Code fabricant", 0},
            {"dxEConstr", "Nom du fichier", 0},
            {"dxEFormat", "Format", 0},
            {"dxEPays", "Pays", 0},
            {"dxENorme", "Norme", 0},
            {"dxEAnnee", "Année du catalogue", 0},
            {"dxECreate", "Date de création", 0},
            {"dxEMaj", "Date de mise à jour", 0},
            {"edTechno", "Technologie", 5},
            {"edCalibreBloc", "Courant assigné", 30},
            {"edDeclencheur", "Déclencheur", 6},
            {"edCalibre", "Calibre", 31},
            {"edIrthMin", "Ir Th Min", 51},
            {"lsCalibres", "Calibres déclassés", 32},
            {"cxTextEdit3", "T LR Min", 112},
            {"cxTextEdit2", "T LR Max", 113},
            {"dxKSurclCC", "K surclassement courant continu", 17},
            {"edDecl", "Déclencheur", 54},
            {"edReglMag", "Réglage Isd", 60},
            {"edIrmMin", "Isd Min", 52},
            {"edIrmMax", "Isd Max", 53},
            {"edUR", "Seuil instant.", 55},
            {"edTol", "Tolérance Isd", 55},
            {"edTf", "T Fonction.", 56},
            {"edTempoMinCC", "Tsd Min", 58},
            {"edTempMaxCC", "Tsd Max", 59},
            {"ckI2tOnOff", nullptr, 19},
            {"dxIinstMin", "LI Min", 15},
            {"dxIinstMax", "LI Max", 16},
            {"dxEdit8", "Tolérance LI", 28},
            {"dxEdit9", "Tolérance DC", 27},
            {"ckOnOffable", nullptr, 18},
            {"ckSelectif", nullptr, 57},
            {"cxTextEdit1", "Fnc. sél. logique", 114},
            {"cxCheckBox2", nullptr, 115},
            {"lkDDR", "DDR", 87},
            {"edIrMinDR", "Ir Min", 92},
            {"edIrmaxDR", "Ir Max", 93},
            {"edTempoMinDR", "Tempo Min", 94},
            {"edTempoMaxDR", "Tempo Max", 95},
            {"lkPoles", nullptr, 43},
            {"cksurCC", nullptr, 110},
            {"liIcu", "Icu", 62},
            {"liPdF", "Icm", 7},
            {"liIcuIT", "Icu IT", 70},
            {"lkApt1P", "Aptitude IT 1P", 78},
            {"edCoord", "Coord.", 98},
            {"edSel", "Sélectivité", 99},
            {"edRenf", "Sélectivité renforcée", 100},
            {"edDec", "Crbe décl.", 101},
            {"edI2t", "Crbe I²t", 102},
            {"edIp", "Crbe Ip", 103},
            {"dxEdit1", "Coord. Contact.", 21},
            {"dxEdit3", "N° CDI", 111},
            {"dxEditLRI", "LR I", 23},
            {"cxEditLRIFin", "LRI Fin", 22},
            {"dxEditLRT", "LR T", 24},
            {"dxEditIsd", "Isd", 25},
            {"cxEditIsdFin", "Isd Fin", 117},
            {"dxEditTsd", "Tsd", 26},
            {"cxEditLI", "LI", 29},
            {"cxEditDDRI", "DDR I", 118},
            {"cxEditDDRT", "DDR T", 119},
            {"cxCheckBox3", nullptr, 120},
            {"cxCheckBox4", nullptr, 121},
            {"EditRangePU", "P.U.", 96},
            {"EditRangeTU", "T.U.", 97}});
    // Each check box's text is also its accessible name.
    const struct {
        const QCheckBox* c;
        const char* texte;
    } cases[] = {{f.ckI2tOnOff, "I²t Offable"},       {f.ckOnOffable, "I Inst On-Off"},  {f.ckSelectif, "Sélectif"},
                 {f.cxCheckBox2, "Bloc limiteur"},     {f.cxCheckBox3, "Tête de Groupe"}, {f.cxCheckBox4, "Tête de Départ"},
                 {f.cksurCC, "Demi déclencheur agit sur Ir Mag"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.c->text().simplified(), QString::fromUtf8(c.texte)) << c.texte;
        EXPECT_EQ(c.c->accessibleName(), QString::fromUtf8(c.texte));
    }
    EXPECT_EQ(f.lkPoles->accessibleName(), QStringLiteral("Pôles"));
    // Each group box has its title, sits exactly at its designed rectangle, and is a child of
    // Panel10.
    const struct {
        const char* nom;
        const char* titre;
        QRect design;
    } groupes[] = {{"gpThermique", "Protection Thermique", {4, 116, 179, 305}},
                   {"GroupBox2", "Protection Court-Circuits", {190, 39, 168, 384}},
                   {"gbDDR", "Protection DR", {363, 39, 155, 189}},
                   {"GroupBox5", "Pôles", {524, 39, 105, 189}},
                   {"GroupBox3", "Icu et Icm", {635, 39, 203, 298}},
                   {"GroupBox6", "Réf externes", {363, 227, 266, 109}},
                   {"GroupBox1", "No Crans, Pas ou Switches", {363, 339, 475, 106}}};
    for (const auto& g : groupes) {
        const auto* w = f.findChild<QGroupBox*>(QString::fromLatin1(g.nom));
        ASSERT_NE(w, nullptr) << g.nom;
        EXPECT_EQ(w->title(), QString::fromUtf8(g.titre));
        EXPECT_EQ(w->geometry(), g.design) << g.nom;
        EXPECT_EQ(w->parentWidget(), f.Panel10);
    }
    // Montre gives one character per item of a check-list, so 8 characters mean 8 pole items.
    EXPECT_EQ(Montre(f.lkPoles).size(), 8u);
    QStringList poles, apt;
    for (int i = 0; i < f.lkPoles->count(); ++i) poles << f.lkPoles->item(i)->text();
    for (int i = 0; i < f.lkApt1P->count(); ++i) apt << f.lkApt1P->item(i)->text();
    EXPECT_EQ(poles, (Textes({"1P1D", "2P1D", "2PD2", "3P3D", "4P3D", "4P4D", "4P3D+N", "4P3D1.6N"})));
    // The voltage items are padded with leading blanks so their digits line up.
    EXPECT_EQ(apt, (Textes({"    60 V", "  133 V", "  240 V", "  415 V", "  440 V", "  500 V", "  660 V", "1000 V"})));
}

TEST_F(FicheTest, MakeUpOfTheSwitchSheet) {
    TFInterrupteur& f = Interrupteur(writer::Interrupteur("R", "C", 1, 10));
    EXPECT_EQ(f.objectName(), QStringLiteral("FInterrupteur"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Fiche Interrupteur"));
    EXPECT_EQ(f.size(), QSize(672, 523));
    // As with the breaker sheet, equal minimum and maximum sizes keep the window from being
    // resized.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.spInter->objectName(), QStringLiteral("spInter"));
    // The switch grid has 61 columns.
    EXPECT_EQ(f.spInter->MaxCols(), 61);
    EXPECT_EQ(TFiche::Tag(f.stNom), 2);
    for (const QWidget* w : {static_cast<QWidget*>(f.cxCheckBox1), static_cast<QWidget*>(f.edPU),
                             static_cast<QWidget*>(f.edTU)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(LabelDe(f, f.edPU)->isHidden());
    // Text codes sit on the left, numbers such as the calibre on the right.
    EXPECT_EQ(f.edTechno->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(f.edCalibre->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    VerifieControles(f, {{"edTechno", "Technologie", 5},
                         {"edCalibreBloc", "Fonction", 6},
                         {"edCalMaxNe", "Cal Max Ne", 48},
                         {"edCalMinAM", "Cal Min aM", 47},
                         {"edCalMinG", "Cal Min G", 46},
                         {"edTaille", "Taille", 56},
                         {"ckFusParal", nullptr, 49},
                         {"edCalibre", "Calibre", 7},
                         {"lsCalibres", "Calibres déclassés", 8},
                         {"edDDR", "DDR", 23},
                         {"edIrMinDR", "Ir Min", 24},
                         {"edIrmaxDR", "Ir Max", 25},
                         {"edTempoMinDR", "Tempo Min", 26},
                         {"edTempoMaxDR", "Tempo Max", 27},
                         {"ckCoupure", "Coupure", 20},
                         {"cxCheckBox1", nullptr, 57},
                         {"edPoles", "Pôles", 19},
                         {"edTmax", "TMax", 60},
                         {"edTRef", "TRef", 61},
                         {"edPU", "P.U.", 58},
                         {"edTU", "T.U.", 59},
                         {"liPdF", "Icm (Pouvoir de fermeture)", 28},
                         {"liIcw", "Icw (Ik courte durée admissible)", 36},
                         {"edCoord", "Disjoncteur", 50},
                         {"edSel", "Fusible gG", 51},
                         {"edRenf", "Fusible aM", 52},
                         {"edDec", nullptr, 53},
                         {"edI2t", nullptr, 54},
                         {"edIp", nullptr, 55}});
    // The accessible names add the Icm or Icw column to the row's label.
    EXPECT_EQ(f.edI2t->accessibleName(), QStringLiteral("Icm Fusible gG"));
    EXPECT_EQ(f.edRenf->accessibleName(), QStringLiteral("Icw Fusible aM"));
    EXPECT_EQ(f.ckFusParal->text(), QStringLiteral("Fusibles en parallèle"));
    const struct {
        const char* nom;
        const char* titre;
        QRect design;
    } groupes[] = {{"GroupBox1", "Fusible", {14, 88, 166, 198}},
                   {"gpThermique", "Calibres", {186, 88, 164, 198}},
                   {"gbDDR", "Protection DR", {356, 87, 160, 198}},
                   {"GroupBox2", "Tenue aux courts-circuits", {11, 285, 285, 165}},
                   {"GroupBox6", "Réf Externes", {312, 285, 204, 165}}};
    for (const auto& g : groupes) {
        const auto* w = f.findChild<QGroupBox*>(QString::fromLatin1(g.nom));
        ASSERT_NE(w, nullptr) << g.nom;
        EXPECT_EQ(w->title(), QString::fromUtf8(g.titre));
        EXPECT_EQ(w->geometry(), g.design) << g.nom;
    }
}

// What a screen reader hears of a shown sheet: the accessible tree walked
// from the window down. Every display control of both pages is in it, with
// the name of its label (a check box its own text) and its hint as
// description.
struct TEntendu {
    // What the accessible tree reports for one object: its name, description and role.
    QString nom, description;
    QAccessible::Role role;
};
// Walks the accessible tree depth first, recording each interface's name, description and role
// under its QObject; interfaces without an object are walked but not recorded, and recursion stops
// past depth 40.
void Ecoute(QAccessibleInterface* i, std::map<const QObject*, TEntendu>& entendus, int profondeur = 0) {
    if (!i || profondeur > 40) return;
    if (i->object()) entendus[i->object()] = {i->text(QAccessible::Name), i->text(QAccessible::Description), i->role()};
    for (int k = 0; k < i->childCount(); ++k) Ecoute(i->child(k), entendus, profondeur + 1);
}

// For each edit, list and check box of both pages, the expected name comes from noms by object
// name, else from its buddy label, else from the check box's own text; the control must be in the
// tree under that name, with its tooltip as description.
void VerifieEcoute(TFiche& f, const std::map<std::string, const char*>& noms) {
    std::map<const QObject*, TEntendu> entendus;
    Ecoute(QAccessible::queryAccessibleInterface(&f), entendus);
    int vus = 0;
    for (QWidget* page : {f.tbInfos, f.tbData}) {
        for (const QWidget* w : page->findChildren<QWidget*>()) {
            // Only display controls are checked; labels, group boxes and panels are skipped.
            if (!qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QListWidget*>(w) &&
                !qobject_cast<const QCheckBox*>(w))
                continue;
            const std::string nom = w->objectName().toStdString();
            QString attendu;
            if (const auto it = noms.find(nom); it != noms.end())
                attendu = QString::fromUtf8(it->second);
            else if (const QLabel* l = LabelDe(f, w))
                attendu = l->text().simplified();
            else if (const auto* c = qobject_cast<const QCheckBox*>(w))
                attendu = c->text().simplified();
            // Every checked control must have some expected name, or the comparison below would
            // prove nothing.
            ASSERT_FALSE(attendu.isEmpty()) << nom;
            const auto it = entendus.find(w);
            ASSERT_NE(it, entendus.end()) << nom << " is not in the accessible tree";
            EXPECT_EQ(it->second.nom, attendu) << nom;
            EXPECT_EQ(it->second.description, w->toolTip()) << nom;
            ++vus;
        }
    }
    // More than 30 controls must have been checked, so a walk that found almost nothing cannot
    // pass.
    EXPECT_GT(vus, 30);
    // The sheet's title label is heard with its tooltip as description.
    const auto titre = entendus.find(f.stNom);
    ASSERT_NE(titre, entendus.end());
    EXPECT_EQ(titre->second.description, QStringLiteral("Nom de l'appareil"));
}

TEST_F(FicheTest, ScreenReadersHearEachControlByItsLabel) {
    VerifieEcoute(Disjoncteur(writer::Disjoncteur("R", "C", 1, 10)), {{"lkPoles", "Pôles"}});
    // The switch's six unlabelled Icw and Icm edits take the names given here.
    VerifieEcoute(Interrupteur(writer::Interrupteur("R", "C", 1, 10)),
                  {{"edCoord", "Icw Disjoncteur"}, {"edSel", "Icw Fusible gG"}, {"edRenf", "Icw Fusible aM"},
                   {"edDec", "Icm Disjoncteur"}, {"edI2t", "Icm Fusible gG"}, {"edIp", "Icm Fusible aM"}});
}

// ---- "Informations" -----------------------------------------------------------------------

TEST_F(FicheTest, InformationsShowTheCatalogueFileOfTheSheetsSide) {
    // Each case gives the two lists' file names, the sheet's side, the type and norm, and the file
    // name shown: e.g. type 3 with norm 1 shows .dmd, types 2 and 4 .dmi, 5 .dmt, 6 .dst, and the
    // others keep .dug.
    const struct {
        const char* amont;
        const char* aval;
        bool ficheAmont;
        std::uint8_t type, norme;
        const char* attendu;
    } cas[] = {
        {"X.dug", "X.dug", true, 0, 0, "X.dug"},    {"X.dug", "X.dug", true, 1, 1, "X.dug"},
        {"X.dug", "X.dug", true, 3, 1, "X.dmd"},    {"X.dug", "X.dug", true, 2, 0, "X.dmi"},
        {"X.dug", "X.dug", true, 4, 0, "X.dmi"},
        // Motor breakers and breakers without thermal trip: their own files.
        {"X.dug", "X.dug", true, 5, 0, "X.dmt"},    {"X.dug", "X.dug", false, 6, 1, "X.dst"},
        // An upstream-only catalogue upstream, its base catalogue downstream.
        {"Xa.dug", "X.dug", true, 0, 0, "Xa.dug"},  {"Xa.dug", "X.dug", false, 0, 0, "X.dug"},
        {"Xa.dug", "X.dug", true, 2, 1, "Xa.dmd"},
        // The extension of the entry's own file plays no part.
        {"X.dmi", "tl125.dmt", false, 5, 0, "tl125.dmt"}, {"X.dug", "tl125.dmt", false, 0, 0, "tl125.dug"},
    };
    for (const auto& c : cas) {
        Constructeurs(c.amont, c.aval);
        // The sheet is not shown here; the "Informations" page is filled when it is created.
        CreeFicheDisjoncteur(c.type, c.norme, writer::Disjoncteur("R", "C", 1, 10), entete, c.ficheAmont);
        const TFDisjoncteur* f = c.ficheAmont ? FDisjoncteurAmont : FDisjoncteurAval;
        EXPECT_EQ(f->dxEConstr->text(), QString::fromLatin1(c.attendu))
            << c.amont << " " << c.aval << " " << int(c.type) << " " << int(c.norme);
        delete f;
    }
    // The switch sheet: the downstream catalogue as a switch file, whatever
    // the positions.
    Constructeurs("A.dug", "B.dug");
    // Whatever the type, the switch sheet shows the downstream entry "B.dug" with .itr.
    for (std::uint8_t type : {0, 5, 7}) {
        CreeFicheInterrupteur(type, 1, writer::Interrupteur("R", "C", 1, 10), entete);
        EXPECT_EQ(FInterrupteur->dxEConstr->text(), QStringLiteral("B.itr"));
        delete FInterrupteur;
    }
}

TEST_F(FicheTest, InformationsShowTheHeader) {
    entete = writer::Entete("\xC3\x89lec Vorn", "2024", 1);
    entete.Titre.Set("Disjoncteurs de puissance \xE2\x82\xAC");
    entete.Pays.Set("France");
    entete.Norme.Set("EN 60947-2");
    entete.CodeFabricant.Set("VRN");
    entete.DateCreation = 45000.75;  // 15 March 2023, 18:00
    entete.DateMaj = 45200.25;       // 1 October 2023, 6:00
    // A length byte beyond the field: its 15 characters.
    entete.Pays.Len = 40;
    std::memcpy(entete.Pays.Chars, "Grande-Bretagne", 15);
    const struct {
        const char* format;
        const char* creation;
        const char* maj;
    } dates[] = {{"dd/MM/yyyy", "15/03/2023", "01/10/2023"},
                 {"M/d/yyyy", "3/15/2023", "10/1/2023"},
                 {"yyyy-MM-dd", "2023-03-15", "2023-10-01"},
                 {"d MMM yy", "15 mars 23", "1 oct. 23"}};
    // The date format is process-wide: saved here and put back after the loop.
    const std::string format = FormatSettings().ShortDateFormat;
    for (const auto& d : dates) {
        // Each format applies to both sheets; e.g. "M/d/yyyy" gives 3/15/2023 and 10/1/2023,
        // without zero padding.
        FormatSettings().ShortDateFormat = d.format;
        for (bool disjoncteur : {true, false}) {
            TFiche* f = nullptr;
            if (disjoncteur) {
                CreeFicheDisjoncteur(0, 0, writer::Disjoncteur("R", "C", 1, 10), entete, true);
                f = FDisjoncteurAmont;
            } else {
                CreeFicheInterrupteur(7, 0, writer::Interrupteur("R", "C", 1, 10), entete);
                f = FInterrupteur;
            }
            // The sheet was never shown, so "Informations" is still the current page.
            EXPECT_EQ(f->PageControl1->currentWidget(), f->tbInfos);
            EXPECT_EQ(f->lbTitreConstr->text(), QStringLiteral("Disjoncteurs de puissance €"));
            EXPECT_EQ(f->dxEFabriq->text(), QStringLiteral("Élec Vorn"));
            EXPECT_EQ(f->dxEPays->text(), QStringLiteral("Grande-Bretagne"));
            EXPECT_EQ(f->dxENorme->text(), QStringLiteral("EN 60947-2"));
            EXPECT_EQ(f->dxEAnnee->text(), QStringLiteral("2024"));
            EXPECT_EQ(f->dxCodeCTM->text(), QStringLiteral("VRN"));
            EXPECT_EQ(f->dxEFormat->text(), QStringLiteral("Dastrelon"));
            EXPECT_EQ(f->dxECreate->text(), QString::fromUtf8(d.creation)) << d.format;
            EXPECT_EQ(f->dxEMaj->text(), QString::fromUtf8(d.maj)) << d.format;
            delete f;
        }
    }
    FormatSettings().ShortDateFormat = format;

    // The format names; a code without one shows nothing, and the sheet is
    // whole.
    for (const auto& [code, nom] : std::vector<std::pair<int16_t, const char*>>{
             {0, "De base"}, {1, "Dastrelon"}, {2, ""}, {7, ""}, {-1, ""}, {-32768, ""}}) {
        // Only codes 0 and 1 have names; 2, 7, -1 and -32768 show "", while the rest of the page,
        // the update date and the size, is still filled.
        entete.Format = code;
        CreeFicheInterrupteur(7, 0, writer::Interrupteur("R", "C", 1, 10), entete);
        EXPECT_EQ(FInterrupteur->dxEFormat->text(), QString::fromUtf8(nom)) << code;
        // With the saved format back in force, the update date reads 01/10/2023.
        EXPECT_EQ(FInterrupteur->dxEMaj->text(), QStringLiteral("01/10/2023")) << code;
        EXPECT_EQ(FInterrupteur->size(), QSize(672, 523)) << code;
        delete FInterrupteur;
    }
}

// ---- "Fiche" of a breaker -------------------------------------------------------------------

struct TCas {
    // Names the case in failure messages.
    const char* quoi;
    std::function<void(TDisjoncteurRec&)> disjoncteur;
    // Each test uses one of the two setters: BreakerPage calls disjoncteur and SwitchPage
    // interrupteur, the other stays null.
    std::function<void(TInterrupteurRec&)> interrupteur;
    // Control, what it shows in the comma locale.
    std::vector<std::pair<const char*, std::string>> attendus;
};

// Finds each control by object name and compares what it shows with the expected text as L adapts
// it to the separator in force, which failures also print.
void Verifie(const QWidget& f, const TCas& c) {
    for (const auto& [nom, attendu] : c.attendus) {
        const QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(nom));
        ASSERT_NE(w, nullptr) << c.quoi << ": " << nom;
        EXPECT_EQ(Montre(w), L(attendu)) << c.quoi << ": " << nom << " (" << FormatSettings().DecimalSeparator << ")";
    }
}

TEST_F(FicheTest, BreakerPage) {
    // The eight empty derating lines from 35°C up, shared by the list expectations.
    const char* const zeros = "|35°C =|40°C =|45°C =|50°C =|55°C =|60°C =|65°C =|70°C =";
    const std::vector<TCas> cas = {
        {"codes, units and lists",
         [](TDisjoncteurRec& r) {
             r.Technologie = 17;  // an open breaker as the verdict's copy holds it
             // Each code is turned into its text through the lists tested below.
             r.Declencheur = 300, r.TypeDecl = 6, r.ReglInIr = 2, r.TypeSelLogic = 2;
             r.CalCoupure = 630, r.IrMagMin = 1250, r.IrMagMax = 12600.5, r.TLRMin = 0.5f, r.TLRMax = 20;
             r.IrDiffMin = 30, r.TempoMinCR = 40, r.TolCrCC = 20, r.TolInst = 10, r.ToleranceCC = 15;
             r.T_Declench = 20, r.NoCoord = 0, r.NoSel = 42, r.NoCDI = 7, r.KSurclasCC = 1.25f;
             r.InstMin = -5;  // below the column's minimum: 0, shown as nothing
             r.InstMax = 6300, r.TDiffMax = 500, r.NoCranLRI = 5, r.NoCranCRiFin = 3;
             r.Cal20 = 100, r.Cal25 = 0, r.Cal30 = 97.5;
             r.Icu60 = 50, r.Icu133 = 0, r.Icu240 = 36.5;
             r.IcuIT60 = 10, r.Icm60 = 105, r.Icm133 = 2.987654321E-38f;  // the empty marker
             r.Selectif = 2, r.IInstOffable = 1, r.I2tOnOff = 0, r.DemiDecAgitCR = 1, r.IsTeteDeDepart = 1;
         },
         nullptr,
         {{"edTechno", "Ouvert"},
          {"edDeclencheur", "Electronique"},
          {"edDecl", "Forçé"},
          {"edReglMag", "Sur Irth"},
          {"cxTextEdit1", "In Out"},
          {"edCalibreBloc", "630 A"},
          {"edCalibre", "630 A"},
          {"edIrmMin", "1250 A"},
          {"edIrmMax", "12600,5 A"},
          {"cxTextEdit3", "0,5 s"},
          {"cxTextEdit2", "20 s"},
          {"edIrMinDR", "30 mA"},
          {"edIrmaxDR", ""},
          {"edTempoMinCC", "40 ms"},
          {"edTempMaxCC", ""},
          {"dxEdit9", "20 A"},
          {"dxEdit8", "10 A"},
          {"edTol", "15 A"},
          {"edUR", "15 A"},
          {"edTf", "20 ms"},
          {"edCoord", ""},
          {"edSel", "42"},
          {"dxEdit3", "7"},
          {"dxKSurclCC", "1,25"},
          {"dxIinstMin", ""},
          {"dxIinstMax", "6300 A"},
          {"edTempoMaxDR", "500 ms"},
          {"dxEditLRI", "5"},
          {"cxEditIsdFin", "3"},
          {"lsCalibres", std::string("20°C = 100A|25°C =|30°C = 97,5A") + zeros},
          {"liIcu", "    60V = 50kA|  133V =|  240V = 36,5kA|  415V =|  440V =|  500V =|  660V =|1000V ="},
          {"liIcuIT", "    60V = 10kA|  133V =|  240V =|  415V =|  440V =|  500V =|  660V =|1000V ="},
          {"liPdF", "    60V = 105kA|  133V =|  240V =|  415V =|  440V =|  500V =|  660V =|1000V ="},
          {"ckSelectif", "1"},  // any value but 0 checks a box
          {"ckOnOffable", "1"},
          {"ckI2tOnOff", "0"},
          {"cksurCC", "1"},
          {"cxCheckBox3", "0"},
          {"cxCheckBox4", "1"},
          {"stNom", "NX630  "}}},
        {"codes 0 show the first item of columns 5, 54 and 60; a trip unit and a selective logic of 0 name none",
         [](TDisjoncteurRec& r) { r.Technologie = 0, r.Declencheur = 0, r.TypeDecl = 0, r.ReglInIr = 0, r.TypeSelLogic = 0; },
         nullptr,
         {{"edTechno", "Boitier Moulé"}, {"edDeclencheur", ""}, {"edDecl", "Standard"}, {"edReglMag", "Sur In"},
          {"cxTextEdit1", ""}, {"edCalibre", "630 A"}, {"edCalibreBloc", ""}}},
        {"the last item of each list",
         [](TDisjoncteurRec& r) { r.Technologie = 7, r.TypeDecl = 6, r.ReglInIr = 2, r.TypeSelLogic = 3; }, nullptr,
         {{"edTechno", "Ouvert"}, {"edDecl", "Forçé"}, {"edReglMag", "Sur Irth"}, {"cxTextEdit1", "Out"}}},
        {"codes beyond their lists show nothing, the rest of the page is filled",
         [](TDisjoncteurRec& r) {
             // Every code lies past its list, yet the calibre, the Ip curve and the group check
             // box are still shown.
             r.Technologie = 8, r.Declencheur = 8, r.TypeDecl = 7, r.ReglInIr = 255, r.TypeSelLogic = 9;
             r.NoCrbIp = 103, r.IsTeteDeGroupe = 1;
         },
         nullptr,
         {{"edTechno", ""}, {"edDeclencheur", ""}, {"edDecl", ""}, {"edReglMag", ""}, {"cxTextEdit1", ""},
          {"edCalibre", "630 A"}, {"edIp", "103"}, {"cxCheckBox3", "1"}}},
        {"technology 1 and trip units", [](TDisjoncteurRec& r) { r.Technologie = 1, r.Declencheur = 103; }, nullptr,
         {{"edTechno", "Boitier Moulé"}, {"edDeclencheur", "Magnéto-thermique moteur"}}},
        {"trip unit 200 keeps its trailing blank", [](TDisjoncteurRec& r) { r.Declencheur = 200, r.Technologie = 7; },
         nullptr, {{"edDeclencheur", "Magnétique seul "}, {"edTechno", "Ouvert"}}},
        {"an empty trip unit", [](TDisjoncteurRec& r) { r.Declencheur = static_cast<int16_t>(0x8001); }, nullptr,
         {{"edDeclencheur", ""}}},
        {"the last trip unit of the table's second text", [](TDisjoncteurRec& r) { r.Declencheur = 333; }, nullptr,
         {{"edDeclencheur", "Electronique"}}},
        {"every pole, the last one too",
         [](TDisjoncteurRec& r) {
             // All eight pole items are checked, the last one too.
             r._1P1D = r._2P1D = r._2P2D = r._3P3D = r._4P3D = r._4P4D = r._4P3DN = r._4P3DNSup = 1;
             r.Diff10mA = 1, r.DiffRegl = 1, r.Apti1P60 = 1, r.Apti1P1000 = 1;
         },
         nullptr, {{"lkPoles", "11111111"}, {"lkDDR", "01001"}, {"lkApt1P", "10000001"}}},
        {"the last pole alone", [](TDisjoncteurRec& r) { r._4P3DNSup = 1, r.Diff_Non_Sep = 1; }, nullptr,
         {{"lkPoles", "00000001"}, {"lkDDR", "10000"}, {"lkApt1P", "00000000"}}},
        {"the title with its references",
         [](TDisjoncteurRec& r) {
             r.Ref_Decl.Set("STR 23 É");
             r.Ref_DR.Set("Vigi");
         },
         nullptr, {{"stNom", "NX630 STR 23 É Vigi"}}},
    };
    // Each case runs under a comma and then a point decimal separator, set by Separateur for that
    // pass.
    for (const char* sep : {",", "."}) {
        const test::Separateur locale(sep);
        for (const TCas& c : cas) {
            // Each case starts from a fresh minimal record, so only its own setter's fields
            // differ.
            TDisjoncteurRec r = writer::Disjoncteur("NX-630", "NX630", 1, 630);
            c.disjoncteur(r);
            // A new upstream sheet is created and shown for each case; the previous one is
            // deleted.
            Verifie(Disjoncteur(r), c);
        }
    }
}

// The trip-unit table, line by line: the column's list holds the 49 lines
// in this order, and each code shows its text on the page.
TEST_F(FicheTest, TripUnitTableHoldsEveryLine) {
    const std::vector<std::pair<int, const char*>> table = {
        {1, "Courbe B"},
        {2, "Courbe C"},
        {3, "Courbe D"},
        {4, "Courbe Z"},
        {5, "Courbe K"},
        {6, "Modulaire Sans thermique"},
        {7, "Courbe A"},
        {99, "Sans"},
        {100, "Magnéto-thermique"},
        {101, "Magnéto-thermique Bas"},
        {102, "Magnéto-thermique moteur"},
        {103, "Magnéto-thermique moteur"},
        {104, "Magnéto-thermique transfo"},
        {110, "Magnéto-thermique sélectif"},
        {200, "Magnétique seul "},
        {300, "Electronique"},
        {301, "Electronique moteur"},
        {302, "Electronique"},
        {303, "Electronique"},
        {304, "Electronique"},
        {305, "Electronique"},
        {306, "Electronique sélectif"},
        {307, "Electronique magnétique seul"},
        {308, "Electronique"},
        {309, "Electronique"},
        {310, "Electronique"},
        {311, "Electronique"},
        {312, "Electronique"},
        {313, "Electronique"},
        {314, "Electronique"},
        {315, "Electronique"},
        {316, "Electronique"},
        {317, "Electronique"},
        {318, "Electronique"},
        {319, "Electronique"},
        {320, "Electronique"},
        {321, "Electronique"},
        {322, "Electronique Générateur"},
        {323, "Electronique Générateur"},
        {324, "Electronique Générateur"},
        {325, "Electronique Générateur"},
        {326, "Electronique"},
        {327, "Electronique"},
        {328, "Electronique"},
        {329, "Electronique"},
        {330, "Electronique moteur"},
        {331, "Electronique"},
        {332, "Electronique moteur"},
        {333, "Electronique"},
    };
    // Guards the table's length, so a lost line fails here rather than in the comparisons below.
    ASSERT_EQ(table.size(), 49u);
    TDisjoncteurRec r = writer::Disjoncteur("NX-630", "NX630", 1, 630);
    TFDisjoncteur& f = Disjoncteur(r);
    std::vector<std::string> lignes;
    for (const auto& [code, texte] : table) lignes.push_back(std::to_string(code) + "=" + texte);
    // The pick list holds "code=text" lines in table order, e.g. "300=Electronique".
    EXPECT_EQ(f.FSpread32->Columns().Items(5).cCombo().PickList(), lignes);
    for (const auto& [code, texte] : table) {
        // Changing the sheet's copy and switching pages away and back refills the page from it,
        // without a new sheet.
        f.Appareil.Declencheur = static_cast<int16_t>(code);
        f.PageControl1->setCurrentWidget(f.tbInfos);
        f.PageControl1->setCurrentWidget(f.tbData);
        EXPECT_EQ(f.edDeclencheur->text(), QString::fromUtf8(texte)) << code;
    }
    // Codes between the lines name none.
    for (int code : {8, 98, 105, 111, 201, 299, 334}) {
        // Codes between the lines, e.g. 8, 98 or 334, show an empty text.
        f.Appareil.Declencheur = static_cast<int16_t>(code);
        f.PageControl1->setCurrentWidget(f.tbInfos);
        f.PageControl1->setCurrentWidget(f.tbData);
        EXPECT_EQ(f.edDeclencheur->text(), QString()) << code;
    }
}

TEST_F(FicheTest, OpenBreakerShowsItsCodeRewrittenInTheGrid) {
    TDisjoncteurRec r = writer::Disjoncteur("OUV-1", "OUV", 17, 800);
    TFDisjoncteur& f = Disjoncteur(r);
    EXPECT_EQ(f.edTechno->text(), QStringLiteral("Ouvert"));
    // The grid holds 7 where the record holds 17, which still shows "Ouvert".
    EXPECT_EQ(f.FSpread32->GetData(5, 1), "7");
    // The sheet's own copy is left as the record was.
    EXPECT_EQ(f.Appareil.Technologie, 17);
}

// Catalogue texts that hold control characters (TAB, CR, LF, the bytes
// Windows-1252 leaves undefined) show them as blanks, on one line: the
// titles stay above the groups. The records and the header are unchanged.
TEST_F(FicheTest, ControlCharactersOfCatalogueTextsShowAsBlanks) {
    entete.Titre.Set("Disjoncteurs\r\nde puissance");
    entete.Fabricant.Set("Vorn\tElec");
    entete.Pays.Len = 7;
    std::memcpy(entete.Pays.Chars, "Fr\x81\x9D" "nce", 7);  // two bytes the code page leaves undefined
    TDisjoncteurRec r = writer::Disjoncteur("NX-630", "NX\n630", 1, 630);
    r.Ref_Decl.Set("STR\t23");
    r.Ref_DR.Set("Vigi\r\nMH");
    TInterrupteurRec ri = writer::Interrupteur("IN-125", "IN\r125", 1, 125);
    ri.RefDR.Set("D\nR");
    // Copies taken before display, compared byte for byte afterwards.
    const TEnteteFichier enteteAvant = entete;
    const TDisjoncteurRec avant = r;
    const TInterrupteurRec avantI = ri;
    // Runs at 96 and 120 dpi, since the title's placement depends on the scaled layout.
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        FenetrePrincipale().Dpi = dpi;
        TFDisjoncteur& d = Disjoncteur(r);
        TFInterrupteur& i = Interrupteur(ri);
        QApplication::processEvents();  // the pages laid out
        // Each control character becomes one blank: "NX\n630" gives "NX 630", and the CR LF of
        // "Vigi\r\nMH" gives two blanks.
        EXPECT_EQ(d.stNom->text(), QStringLiteral("NX 630 STR 23 Vigi  MH"));
        // The title joins the name and the two references with single blanks, so the empty RefDecl
        // leaves two blanks before "D R".
        EXPECT_EQ(i.stNom->text(), QStringLiteral("IN 125  D R"));
        for (TFiche* f : {static_cast<TFiche*>(&d), static_cast<TFiche*>(&i)}) {
            EXPECT_EQ(f->lbTitreConstr->text(), QStringLiteral("Disjoncteurs  de puissance"));
            EXPECT_EQ(f->dxEFabriq->text(), QStringLiteral("Vorn Elec"));
            EXPECT_EQ(f->dxEPays->text(), QStringLiteral("Fr  nce"));
            // One line, above every group of the page.
            for (const QGroupBox* g : f->Panel10->findChildren<QGroupBox*>())
                EXPECT_LT(f->stNom->geometry().bottom(), g->geometry().top()) << g->objectName().toStdString();
            // The header kept by each sheet is unchanged, byte for byte.
            EXPECT_EQ(std::memcmp(&f->Entete, &enteteAvant, sizeof entete), 0);
        }
        EXPECT_EQ(std::memcmp(&d.Appareil, &avant, sizeof r), 0);
        EXPECT_EQ(std::memcmp(&i.Appareil, &avantI, sizeof ri), 0);
    }
}

// ---- "Fiche" of a switch ----------------------------------------------------------------------

TEST_F(FicheTest, SwitchPage) {
    const std::vector<TCas> cas = {
        {"codes, units and lists", nullptr,
         [](TInterrupteurRec& r) {
             r.Techno = 2, r.Fonction = 2, r.Poles = 10, r.Differenciel = 3;
             r.Calibre = 125, r.CalMingG = 16, r.CalMinaM = 40.5, r.CalMaxNe = 0;
             r.I_Diff_Min = 30, r.I_Diff_Max = 300, r.RetardMin = 0, r.RetardMax = 40;
             r.NoAsIcmDisj = 12, r.NoAsIcwgG = 3, r.Taille = 0, r.TMax = 60, r.TRef = 40, r.PU = 1.5f;
             r.Cal20 = 100, r.Cal25 = 0, r.Cal30 = 97.5, r.Icm60 = 20, r.Icm133 = 0, r.Icm1000 = 2.5;
             // IsFusInParal = 3 still checks the box; the "Coupure" check-list shows IsCoupVis,
             // IsCoupApp and IsCoupOmni in that order, hence "101".
             r.IsFusInParal = 3, r.IsCoupVis = 1, r.IsCoupOmni = 1, r.DecInt = 1;
             // The withstand pairs (time, current).
             r.Tcw1 = 1, r.Icw1 = 25, r.Tcw2 = 3, r.Icw2 = 14.5f, r.Tcw3 = 0, r.Icw3 = 0;
             // A time or current of zero or below shows nothing in its half of the line, while
             // currents show three decimals, e.g. 25 as "25,000kA".
             r.Tcw4 = -1, r.Icw4 = 5, r.Tcw5 = 0.5f, r.Icw5 = 0;
         },
         {{"edTechno", "Boîtier moulé"},
          {"edCalibreBloc", "Interrupteur"},
          {"edPoles", "4P"},
          {"edDDR", "Séparé"},
          {"edCalibre", "125 A"},
          {"edCalMinG", "16 A"},
          {"edCalMinAM", "40,5 A"},
          {"edCalMaxNe", ""},
          {"edIrMinDR", "30 mA"},
          {"edIrmaxDR", "300 mA"},
          {"edTempoMinDR", ""},
          {"edTempoMaxDR", "40 ms"},
          {"edDec", "12"},
          {"edSel", "3"},
          {"edCoord", ""},
          {"edTaille", ""},
          {"edTmax", "60"},
          {"edTRef", "40"},
          {"edPU", "1,5"},
          {"lsCalibres", "20°C = 100A|25°C =|30°C = 97,5A|35°C =|40°C =|45°C =|50°C =|55°C =|60°C =|65°C =|70°C ="},
          {"liPdF", "    60V = 20kA|  133V =|  240V =|  415V =|  440V =|  500V =|  660V =|1000V = 2,5kA"},
          {"liIcw",
           "t1 = 1\"     I1 = 25,000kA|t2 = 3\"     I2 = 14,500kA|t3 =     I3 =|t4 =     I4 = 5,000kA|"
           "t5 = 0,5\"     I5 ="},
          {"ckFusParal", "1"},
          {"ckCoupure", "101"},
          {"cxCheckBox1", "1"},
          {"stNom", "IN125  "}}},
        {"pole code 13 as its item holds it, technology 4 a single blank", nullptr,
         [](TInterrupteurRec& r) { r.Poles = 13, r.Techno = 4, r.Fonction = 4, r.Differenciel = 1; },
         {{"edPoles", "13=3P+N>"}, {"edTechno", " "}, {"edCalibreBloc", " "}, {"edDDR", "Avec"}}},
        {"codes 0 and beyond the lists show nothing", nullptr,
         [](TInterrupteurRec& r) { r.Poles = 14, r.Techno = 0, r.Fonction = 5, r.Differenciel = 255, r.Taille = 3; },
         {{"edPoles", ""}, {"edTechno", ""}, {"edCalibreBloc", ""}, {"edDDR", ""}, {"edTaille", "3"},
          {"edCalibre", "125 A"}}},
        {"the title with its references", nullptr,
         [](TInterrupteurRec& r) {
             r.RefDecl.Set("D 12");
             r.RefDR.Set("DR");
         },
         {{"stNom", "IN125 D 12 DR"}}},
    };
    for (const char* sep : {",", "."}) {
        const test::Separateur locale(sep);
        for (const TCas& c : cas) {
            // Each switch case starts from a fresh minimal record.
            TInterrupteurRec r = writer::Interrupteur("IN-125", "IN125", 1, 125);
            c.interrupteur(r);
            Verifie(Interrupteur(r), c);
        }
    }
}

// The withstand list does not remove "255kA", which would cut a current
// short (here through a language file's format).
TEST_F(FicheTest, WithstandListKeeps255kA) {
    // A language-file format using %g replaces the list's format; with Icw1 = 255 the line must
    // read "255kA" in full.
    ASSERT_TRUE(SetResStr("SIcwInterrupteur", "t1 = %g\"     I1 = %gkA"));
    TInterrupteurRec r = writer::Interrupteur("IN-125", "IN125", 1, 125);
    r.Tcw1 = 1, r.Icw1 = 255;
    EXPECT_EQ(Montre(Interrupteur(r).liIcw), "t1 = 1\"     I1 = 255kA");
}

// ---- The page switch -----------------------------------------------------------------------

void CliqueOnglet(TFiche& f, int index) {
    // Clicks the centre of the tab's rectangle, so the change goes through the tab bar as a user's
    // click would.
    QTabBar* barre = f.PageControl1->tabBar();
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->tabRect(index).center());
}

TEST_F(FicheTest, FichePageIsFilledWhenItBecomesActive) {
    TDisjoncteurRec r = writer::Disjoncteur("NX-630", "NX630", 2, 630);
    // Created without being shown, so "Fiche" has not been filled yet.
    CreeFicheDisjoncteur(0, 0, r, entete, true);
    TFDisjoncteur& f = *FDisjoncteurAmont;
    // Created: "Informations" active, "Fiche" still empty.
    EXPECT_EQ(f.PageControl1->currentWidget(), f.tbInfos);
    EXPECT_TRUE(f.edTechno->text().isEmpty());
    // The grid is still empty before the page is filled.
    EXPECT_EQ(f.FSpread32->GetData(31, 1), "");

    // Shown: "Fiche" active and filled.
    f.show();
    EXPECT_EQ(f.PageControl1->currentWidget(), f.tbData);
    EXPECT_EQ(f.edTechno->text(), QStringLiteral("Modulaire C"));
    EXPECT_EQ(f.edCalibre->text(), QStringLiteral("630 A"));

    // Closed with "Fermer" and shown again: the page was not filled again.
    f.edTechno->setText(QStringLiteral("mark"));
    // "Fermer" hides the sheet; showing it again keeps the marked text, so showing alone does not
    // refill.
    QTest::mouseClick(f.bOK, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    f.show();
    EXPECT_EQ(f.edTechno->text(), QStringLiteral("mark"));

    // Back from "Informations" by the user's clicks: filled again, from the
    // same record.
    CliqueOnglet(f, 0);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.tbInfos);
    EXPECT_EQ(f.edTechno->text(), QStringLiteral("mark"));
    // Only the switch back to "Fiche" refills the page, replacing the mark.
    CliqueOnglet(f, 1);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.tbData);
    EXPECT_EQ(f.edTechno->text(), QStringLiteral("Modulaire C"));
    // The refill leaves the sheet's size as it was.
    EXPECT_EQ(f.size(), QSize(865, 517));
}

TEST_F(FicheTest, TabsAreHigherAt120Dpi) {
    for (const auto& [dpi, hauteur, taille] :
         std::vector<std::tuple<int, int, QSize>>{{96, 26, QSize(865, 517)}, {120, 33, QSize(1081, 647)}}) {
        FenetrePrincipale().Dpi = dpi;
        TFDisjoncteur& f = Disjoncteur(writer::Disjoncteur("R", "C", 1, 10));
        // At 120 dpi both the declared tab height and the drawn tab are 33 pixels, against 26 at
        // 96 dpi.
        EXPECT_EQ(f.PageControl1->TabHeight(), hauteur) << dpi;
        EXPECT_EQ(f.PageControl1->tabBar()->tabRect(0).height(), hauteur) << dpi;
        EXPECT_EQ(f.size(), taille) << dpi;
        // The size stays fixed at both resolutions.
        EXPECT_EQ(f.minimumSize(), f.maximumSize()) << dpi;
    }
}

// Nothing on the pages takes the user's input.
TEST_F(FicheTest, ControlsTakeNoInput) {
    TDisjoncteurRec r = writer::Disjoncteur("R", "C", 1, 10);
    // The box starts checked; a click must leave it checked, a click on a pole item must leave
    // every item unchecked, and typed digits must not change the calibre.
    r.Selectif = 1;
    TFDisjoncteur& f = Disjoncteur(r);
    QTest::mouseClick(f.ckSelectif, Qt::LeftButton);
    EXPECT_TRUE(f.ckSelectif->isChecked());
    const QRect item = f.lkPoles->visualItemRect(f.lkPoles->item(0));
    QTest::mouseClick(f.lkPoles->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_EQ(Montre(f.lkPoles), "00000000");
    QTest::keyClicks(f.edCalibre, QStringLiteral("99"));
    EXPECT_EQ(f.edCalibre->text(), QStringLiteral("10 A"));
}

}  // namespace
}  // namespace trev
