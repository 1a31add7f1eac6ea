/*
 * The switch sheet. The constructor builds the "Fiche" page on Panel10 with each control tagged by
 * a column of the hidden grid spInter, then gives the code columns their pick lists and names the
 * controls. When "Fiche" becomes active, TransfereEtRemplit writes the record into row 1 of
 * spInter and Parcourt, starting at column 5, fills each tagged control. For code, list and
 * numeric columns it calls back TexteCode, RemplitListe and the two unit methods.
 * CreeFicheInterrupteur creates the sheet, stores it in FInterrupteur, copies the record and
 * header into it and fills "Informations"; the destructor clears FInterrupteur only when it still
 * points to this sheet.
 */
#include "sheets/UFicheInter.h"

#include <cstring>

#include "common/ResStrings.h"
#include "sheets/Colonnes.h"

namespace trev {

// The single switch sheet; the destructor resets it to null, so a freed sheet is never left here.
TFInterrupteur* FInterrupteur = nullptr;

// grille_ already exists when this body runs, because the base constructor builds it with the
// columns of ColonnesSpInter.
TFInterrupteur::TFInterrupteur()
    : TFiche("FInterrupteur", "Fiche Interrupteur", 672, 523, ColonnesSpInter(), "SFormatsInterrupteur",
             "FInterrupteur") {
    spInter = grille_;
    spInter->setObjectName(QStringLiteral("spInter"));
    // The title shows cells 2 to 4 on its own: the walk starts at column 5.
    stNom->setProperty("Tag", 2);
    CreeFiche();
    FormCreate();
    // NommeControles comes last: it names each control after its label, so every control and its
    // buddy must already exist.
    NommeControles();
}

TFInterrupteur::~TFInterrupteur() {
    if (FInterrupteur == this) FInterrupteur = nullptr;
}

// The "Fiche" page, in the order the form creates its components.
void TFInterrupteur::CreeFiche() {
    QWidget* p = Panel10;
    {
        // The two code columns show texts, so their edits are aligned left (aDroite false), unlike
        // the numeric edits below.
        TRangees r = Rangees(p, E(14), E(36), E(300), {"Technologie", "Fonction"});
        edTechno = r.Edit("edTechno", 5, "Technologie", false);
        edCalibreBloc = r.Edit("edCalibreBloc", 6, "Fonction", false);
    }

    GroupBox1 = Groupe("GroupBox1", "Fusible", 14, 88, 166, 198);
    {
        QGroupBox* g = GroupBox1;
        // The rows span the group with a margin of E(6) on each side, measured inside the group.
        TRangees r = Rangees(g, E(6), E(18), g->width() - E(6), {"Cal Max Ne", "Cal Min aM", "Cal Min G", "Taille"});
        edCalMaxNe = r.Edit("edCalMaxNe", 48, "Cal Max Ne");
        edCalMinAM = r.Edit("edCalMinAM", 47, "Cal Min aM");
        edCalMinG = r.Edit("edCalMinG", 46, "Cal Min G");
        edTaille = r.Edit("edTaille", 56, "Taille");
        ckFusParal = r.Case("ckFusParal", 49, "Fusibles en parallèle");
    }

    gpThermique = Groupe("gpThermique", "Calibres", 186, 88, 164, 198);
    {
        QGroupBox* g = gpThermique;
        TRangees r = Rangees(g, E(6), E(18), g->width() - E(6), {"Calibre"});
        edCalibre = r.Edit("edCalibre", 7, "Calibre");
        QLabel* l = Label(g, "Calibres déclassés");
        // Eleven rows, one for each value RemplitListe reads for column 8, which covers columns 8
        // to 18.
        lsCalibres = Liste(g, "lsCalibres", 8, 11);
        r.Sous(l, lsCalibres, HauteurListe(lsCalibres));
    }

    gbDDR = Groupe("gbDDR", "Protection DR", 356, 87, 160, 198);
    {
        QGroupBox* g = gbDDR;
        TRangees r = Rangees(g, E(6), E(18), g->width() - E(6), {"DDR", "Ir Min", "Ir Max", "Tempo Min", "Tempo Max"});
        edDDR = r.Edit("edDDR", 23, "DDR");
        edIrMinDR = r.Edit("edIrMinDR", 24, "Ir Min");
        edIrmaxDR = r.Edit("edIrmaxDR", 25, "Ir Max");
        edTempoMinDR = r.Edit("edTempoMinDR", 26, "Tempo Min");
        edTempoMaxDR = r.Edit("edTempoMaxDR", 27, "Tempo Max");
    }

    // At the right, outside the groups.
    {
        TRangees r = Rangees(p, E(524), E(88), E(662), {"Pôles", "TMax", "TRef", "P.U.", "T.U."});
        QLabel* l = Label(p, "Coupure");
        ckCoupure = ListeCochee(p, "ckCoupure", 20, {"Visible", "Apparente", "Omnipolaire"});
        r.Sous(l, ckCoupure, HauteurListe(ckCoupure));
        // The box is placed by hand at the current row, so r.y does not move and edPoles takes the
        // same row. The box stays hidden but keeps Tag 57, so Parcourt still fills it.
        cxCheckBox1 = Case(p, "cxCheckBox1", 57, "Décl. intégré");
        cxCheckBox1->setGeometry(r.x, r.y, r.droite - r.x, E(17));
        cxCheckBox1->hide();
        edPoles = r.Edit("edPoles", 19, "Pôles");
        edTmax = r.Edit("edTmax", 60, "TMax");
        edTRef = r.Edit("edTRef", 61, "TRef");
        edPU = r.Edit("edPU", 58, "P.U.");
        // P.U. and T.U. are the last rows of this block, so hiding them and their labels leaves no
        // gap above a visible row.
        edPU->hide();
        r.dernierLabel->hide();
        edTU = r.Edit("edTU", 59, "T.U.");
        edTU->hide();
        r.dernierLabel->hide();
    }

    GroupBox2 = Groupe("GroupBox2", "Tenue aux courts-circuits", 11, 285, 285, 165);
    {
        // The making capacities at the left, the withstand pairs (longer
        // lines) in the rest.
        QGroupBox* g = GroupBox2;
        QLabel* icm = Label(g, "Icm \n(Pouvoir de fermeture)");
        liPdF = Liste(g, "liPdF", 28, 8);
        QLabel* icw = Label(g, "Icw \n(Ik courte durée admissible)");
        liIcw = Liste(g, "liIcw", 36, 5);
        // The left column is as wide as the longer of the label's second line and a sample value
        // line, plus E(8).
        const int gauche = LargeurTextes(g, {"(Pouvoir de fermeture)", "1000V = 10000,5kA"}) + E(8);
        const int hauteurLabel = E(28);
        icm->setGeometry(E(6), E(18), gauche, hauteurLabel);
        icm->setBuddy(liPdF);
        liPdF->setGeometry(E(6), E(18) + hauteurLabel, gauche, HauteurListe(liPdF));
        const int x = E(6) + gauche + E(8);
        icw->setGeometry(x, E(18), g->width() - E(6) - x, hauteurLabel);
        icw->setBuddy(liIcw);
        liIcw->setGeometry(x, E(18) + hauteurLabel, g->width() - E(6) - x, HauteurListe(liIcw));
    }

    GroupBox6 = Groupe("GroupBox6", "Réf Externes", 312, 285, 204, 165);
    {
        // A grid of edits: a column for Icw and one for Icm, a row for each
        // device that the association number is for.
        QGroupBox* g = GroupBox6;
        const char* const lignes[] = {"Disjoncteur", "Fusible gG", "Fusible aM"};
        const int entete = LargeurTextes(g, {"Disjoncteur", "Fusible gG", "Fusible aM"}) + E(4);
        // The group width less the two side margins, the row-head column and two gaps of E(4),
        // shared by two columns. For example, with a 204-pixel group and a 70-pixel head column,
        // (204 − 12 − 70 − 8) / 2 = 57 pixels per edit.
        const int largeur = (g->width() - E(12) - entete - 2 * E(4)) / 2;
        const int x1 = E(6) + entete + E(4), x2 = x1 + largeur + E(4);
        QLabel* colIcw = Label(g, "Icw");
        QLabel* colIcm = Label(g, "Icm");
        colIcw->setGeometry(x1, E(18), largeur, E(14));
        colIcm->setGeometry(x2, E(18), largeur, E(14));
        colIcw->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        colIcm->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QLabel* tetes[3];
        for (int i = 0; i < 3; ++i) {
            tetes[i] = Label(g, lignes[i]);
            tetes[i]->setGeometry(E(6), E(36) + i * E(22), entete, E(19));
        }
        // One entry per edit: its member, name, column (Tag 50 to 55) and its place in the grid of
        // rows and columns.
        struct TCase {
            QLineEdit** edit;
            const char* nom;
            int tag, ligne, colonne;
        };
        const TCase cases[] = {{&edCoord, "edCoord", 50, 0, 0}, {&edSel, "edSel", 51, 1, 0},
                               {&edRenf, "edRenf", 52, 2, 0},   {&edDec, "edDec", 53, 0, 1},
                               {&edI2t, "edI2t", 54, 1, 1},     {&edIp, "edIp", 55, 2, 1}};
        for (const TCase& c : cases) {
            QLineEdit* e = Edit(g, c.nom, c.tag);
            e->setGeometry(c.colonne == 0 ? x1 : x2, E(36) + c.ligne * E(22), largeur, E(19));
            // These edits have no single label, so the name is built from the column head and the
            // row head, for example "Icw Disjoncteur". NommeControles keeps a name that is set
            // beforehand.
            e->setAccessibleName((c.colonne == 0 ? colIcw : colIcm)->text() + QLatin1Char(' ') +
                                 tetes[c.ligne]->text());
            if (c.colonne == 0) tetes[c.ligne]->setBuddy(e);  // the row's name, read with its first value
            *c.edit = e;
        }
    }
}

void TFInterrupteur::FormCreate() {
    FormCreateCouleurEtPage();
    // The pick lists of code columns 5, 6, 19 and 23 go in between the shared colour and page
    // setup and the tabs. TexteCode then reads these cells as item texts.
    spInter->SetColumnPickList(5, ResStr("STechnoInter"));
    spInter->SetColumnPickList(6, ResStr("SFonctionInter"));
    spInter->SetColumnPickList(19, ResStr("SPolesInter"));
    spInter->SetColumnPickList(23, ResStr("SDifferenciel"));
    FormCreateOnglets();
}

void TFInterrupteur::TransfereEtRemplit() {
    spInter->TransferRow(1, &Appareil, 2);
    RemplitFiche();
}

// Starting at 5 leaves columns 2 to 4 to the title alone.
void TFInterrupteur::RemplitFiche() { Parcourt(5); }

// Every code column of the switch is a list: its cell holds the item's text.
std::string TFInterrupteur::TexteCode(int col) { return spInter->GetData(col, 1); }

void TFInterrupteur::RemplitListe(QListWidget* liste, int col) {
    switch (col) {
    // Eleven values from column 8. Lines whose value prints as zero amperes lose that text through
    // the " 0A" removal.
    case 8: ValeursListe(liste, ResStr("STemperaturesInterrupteur"), 8, 11, {" 0A"}); break;
    // Eight voltage lines from column 28; zero currents are removed as " 0kA".
    case 28: ValeursListe(liste, ResStr("STensionsInterrupteur"), 28, 8, {" 0kA"}); break;
    case 36:
        // Five pairs of a time and a current. A zero value disappears with
        // its unit, and so does a value printed from the empty marker.
        ValeursListe(liste, ResStr("SIcwInterrupteur"), 36, 10,
                     {" 0\"", " 0,000kA", " 0.000kA", " 2,99E-38\"", " 2.99E-38\""});
        break;
    default: break;
    }
}

const char* TFInterrupteur::UniteFlottant(int col) const {
    switch (col) {
    case 24:
    case 25: return " mA";
    case 7:
    case 46:
    case 47:
    case 48: return " A";
    // Any other column shows its value without a unit.
    default: return "";
    }
}

// Only columns 26 and 27, the DR time delays, carry milliseconds.
const char* TFInterrupteur::UniteEntier(int col) const { return col == 26 || col == 27 ? " ms" : ""; }

bool CreeFicheInterrupteur(std::uint8_t /*TypeIndex*/, std::uint8_t /*NormeIndex*/, const TInterrupteurRec& Rec,
                           const TEnteteFichier& Entete) {
    auto* f = new TFInterrupteur;
    FInterrupteur = f;
    // The record and the header are copied byte for byte into the sheet, so the caller's
    // structures are not needed afterwards.
    std::memcpy(&f->Appareil, &Rec, sizeof Rec);
    std::memcpy(&f->Entete, &Entete, sizeof Entete);
    // false selects the downstream manufacturer list, which matches the ".itr" switch catalogue.
    f->RemplitInformations(f->Entete, TFiche::FichierConstructeur(false, ".itr"));
    f->AjusteTaille();
    return true;
}

}  // namespace trev
