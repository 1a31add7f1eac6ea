/*
 * The breaker sheet, which can exist twice: once for the upstream side and once for the downstream
 * side. Each side has its own global pointer and its own placement subkey. The constructor builds
 * the "Fiche" page with controls tagged by FSpread32 columns, and FormCreate gives the code
 * columns their pick lists. Filling runs Parcourt from column 1. TexteCode decodes the codes:
 * column 6 through the "code=text" lines of the trip-unit table, column 114 as plain text, and
 * every other code column as a 1-based index into its pick list. CreeFicheDisjoncteur creates the
 * sheet for one side and chooses the catalogue extension from the type and standard indices.
 */
#include "sheets/UListeProt.h"

#include <algorithm>
#include <cstring>

#include "common/FormatSettings.h"
#include "common/ResStrings.h"
#include "sheets/Colonnes.h"

namespace trev {

// The two sheets, one per side, each cleared by its own sheet's destructor.
TFDisjoncteur* FDisjoncteurAmont = nullptr;
TFDisjoncteur* FDisjoncteurAval = nullptr;

namespace {

// A code cell read as a whole number; 1 when it is not one.
int CodeOu1(const std::string& cellule) {
    int n = 0;
    return TryStrToInt(cellule, n) ? n : 1;
}

}  // namespace

// Both sides share the window name, but their placements are stored under different subkeys, so
// each side reopens where it last stood.
TFDisjoncteur::TFDisjoncteur(bool amont)
    : TFiche("FDisjoncteur", "Fiche Disjoncteur", 865, 517, ColonnesFSpread32(), "SFormatsDisjoncteur",
             amont ? "FDisjoncteur" : "FDisjoncteurAval") {
    FSpread32 = grille_;
    FSpread32->setObjectName(QStringLiteral("FSpread32"));
    CreeFiche();
    FormCreate();
    NommeControles();
}

TFDisjoncteur::~TFDisjoncteur() {
    if (FDisjoncteurAmont == this) FDisjoncteurAmont = nullptr;
    if (FDisjoncteurAval == this) FDisjoncteurAval = nullptr;
}

// The "Fiche" page, in the order the form creates its components. Design
// positions of the groups are from the panel's top left.
void TFDisjoncteur::CreeFiche() {
    QWidget* p = Panel10;
    {
        // The right edge E(183) lines up with the right edge of the thermal group below (4 + 179).
        TRangees r = Rangees(p, E(4), E(28), E(183), {"Technologie", "Courant assigné"});
        edTechno = r.Edit("edTechno", 5, "Technologie");
        edCalibreBloc = r.Edit("edCalibreBloc", 30, "Courant assigné");
        // The trip units' names are long: this edit takes the whole width
        // under its label.
        QLabel* l = Label(p, "Déclencheur");
        // This edit is created outside the rows and placed by r.Sous, under its label and across
        // the full width.
        edDeclencheur = Edit(p, "edDeclencheur", 6);
        r.Sous(l, edDeclencheur, E(19));
    }

    gpThermique = Groupe("gpThermique", "Protection Thermique", 4, 116, 179, 305);
    {
        QGroupBox* g = gpThermique;
        TRangees r = Rangees(g, E(6), E(18), g->width() - E(6), {"Calibre", "Ir Th Min", "T LR Min", "T LR Max"});
        edCalibre = r.Edit("edCalibre", 31, "Calibre");
        edIrthMin = r.Edit("edIrthMin", 51, "Ir Th Min");
        QLabel* l = Label(g, "Calibres déclassés");
        lsCalibres = Liste(g, "lsCalibres", 32, 11);
        r.Sous(l, lsCalibres, HauteurListe(lsCalibres));
        // r.Sous moved r.y below the list, so the two T LR rows come after the derated ratings.
        cxTextEdit3 = r.Edit("cxTextEdit3", 112, "T LR Min");
        cxTextEdit2 = r.Edit("cxTextEdit2", 113, "T LR Max");
        // A long label on two lines beside a short edit.
        QLabel* k = Label(g, "K surclassement courant continu");
        k->setWordWrap(true);
        dxKSurclCC = Edit(g, "dxKSurclCC", 17);
        const int largeurEdit = E(50);
        // The label takes what the edit and a gap of E(4) leave, on two lines (E(28)). The edit is
        // set E(4) lower so that it sits beside the middle of the label.
        k->setGeometry(r.x, r.y, r.droite - r.x - largeurEdit - E(4), E(28));
        k->setBuddy(dxKSurclCC);
        dxKSurclCC->setGeometry(r.droite - largeurEdit, r.y + E(4), largeurEdit, E(19));
    }

    GroupBox2 = Groupe("GroupBox2", "Protection Court-Circuits", 190, 39, 168, 384);
    {
        QGroupBox* g = GroupBox2;
        TRangees r = Rangees(g, E(6), E(18), g->width() - E(6),
                             {"Déclencheur", "Réglage Isd", "Isd Min", "Isd Max", "Seuil instant.", "Tolérance Isd",
                              "T Fonction.", "Tsd Min", "Tsd Max", "LI Min", "LI Max", "Tolérance LI", "Tolérance DC",
                              "Fnc. sél. logique"});
        edDecl = r.Edit("edDecl", 54, "Déclencheur");
        edReglMag = r.Edit("edReglMag", 60, "Réglage Isd");
        edIrmMin = r.Edit("edIrmMin", 52, "Isd Min");
        edIrmMax = r.Edit("edIrmMax", 53, "Isd Max");
        // The instantaneous threshold is not shown; the tolerance takes its
        // row.
        const int y = r.y;
        edUR = r.Edit("edUR", 55, "Seuil instant.");
        edUR->hide();
        r.dernierLabel->hide();
        // Restoring r.y puts the tolerance row over the hidden one. Both have Tag 55, so Parcourt
        // fills both from column 55.
        r.y = y;
        edTol = r.Edit("edTol", 55, "Tolérance Isd");
        edTf = r.Edit("edTf", 56, "T Fonction.");
        edTempoMinCC = r.Edit("edTempoMinCC", 58, "Tsd Min");
        edTempMaxCC = r.Edit("edTempMaxCC", 59, "Tsd Max");
        ckI2tOnOff = r.Case("ckI2tOnOff", 19, "I²t Offable");
        dxIinstMin = r.Edit("dxIinstMin", 15, "LI Min");
        dxIinstMax = r.Edit("dxIinstMax", 16, "LI Max");
        dxEdit8 = r.Edit("dxEdit8", 28, "Tolérance LI");
        dxEdit9 = r.Edit("dxEdit9", 27, "Tolérance DC");
        // Whether the instantaneous trip can be switched off (column 18,
        // which no other control shows; the form gave this box the column
        // of "I²t Offable").
        ckOnOffable = r.Case("ckOnOffable", 18, "I Inst On-Off");
        ckSelectif = r.Case("ckSelectif", 57, "Sélectif");
        cxTextEdit1 = r.Edit("cxTextEdit1", 114, "Fnc. sél. logique");
        cxCheckBox2 = r.Case("cxCheckBox2", 115, "Bloc limiteur");
    }

    gbDDR = Groupe("gbDDR", "Protection DR", 363, 39, 155, 189);
    {
        QGroupBox* g = gbDDR;
        // The list takes all the width its short label leaves.
        TRangees liste = Rangees(g, E(6), E(18), g->width() - E(6), {"DDR"});
        QLabel* l = Label(g, "DDR");
        lkDDR = ListeCochee(g, "lkDDR", 87, {"Non séparé", "10 mA", "30 mA", "300 mA", "Réglable"});
        // Place puts the list beside its label and moves liste.y below the list, where the next
        // rows start.
        liste.Place(l, lkDDR, HauteurListe(lkDDR));
        TRangees r = Rangees(g, E(6), liste.y, g->width() - E(6), {"Ir Min", "Ir Max", "Tempo Min", "Tempo Max"});
        edIrMinDR = r.Edit("edIrMinDR", 92, "Ir Min");
        edIrmaxDR = r.Edit("edIrmaxDR", 93, "Ir Max");
        edTempoMinDR = r.Edit("edTempoMinDR", 94, "Tempo Min");
        edTempoMaxDR = r.Edit("edTempoMaxDR", 95, "Tempo Max");
    }

    GroupBox5 = Groupe("GroupBox5", "Pôles", 524, 39, 105, 189);
    {
        QGroupBox* g = GroupBox5;
        const int largeur = g->width() - E(12);
        lkPoles = ListeCochee(g, "lkPoles", 43, {"1P1D", "2P1D", "2PD2", "3P3D", "4P3D", "4P4D", "4P3D+N", "4P3D1.6N"});
        // The list has no label of its own, so the group title names it.
        lkPoles->setAccessibleName(g->title());
        lkPoles->setGeometry(E(6), E(18), largeur, HauteurListe(lkPoles));
        cksurCC = Case(g, "cksurCC", 110, "Demi déclencheur agit sur Ir Mag");
        cksurCC->setToolTip(QStringLiteral("Agit sur magnétique"));
        // The text is broken before the height is read, so sizeHint counts every line of the box.
        CoupeTexte(cksurCC, largeur);
        // bottom() is the last pixel row of the list, so the box starts E(6) below its first free
        // row.
        cksurCC->setGeometry(E(6), lkPoles->geometry().bottom() + 1 + E(6), largeur, cksurCC->sizeHint().height());
    }

    GroupBox3 = Groupe("GroupBox3", "Icu et Icm", 635, 39, 203, 298);
    {
        QGroupBox* g = GroupBox3;
        // The lines of the voltage lists are long for half the group.
        const int largeur = (g->width() - E(8) - E(4)) / 2;
        // Built directly with a label width of 0, because only Sous is used here and each label
        // sits above its list.
        TRangees gauche{*this, g, E(4), E(18), 0, E(4) + largeur, nullptr};
        TRangees droite{*this, g, E(4) + largeur + E(4), E(18), 0, g->width() - E(4), nullptr};
        QLabel* l = Label(g, "Icu");
        liIcu = Liste(g, "liIcu", 62, 8);
        // The two columns keep their own y, so the lists pair up row by row: Icu with Icm, then
        // Icu IT with Aptitude IT 1P.
        gauche.Sous(l, liIcu, HauteurListe(liIcu));
        l = Label(g, "Icm");
        liPdF = Liste(g, "liPdF", 7, 8);
        droite.Sous(l, liPdF, HauteurListe(liPdF));
        l = Label(g, "Icu IT");
        liIcuIT = Liste(g, "liIcuIT", 70, 8);
        gauche.Sous(l, liIcuIT, HauteurListe(liIcuIT));
        l = Label(g, "Aptitude IT 1P");
        lkApt1P = ListeCochee(g, "lkApt1P", 78,
                              {"    60 V", "  133 V", "  240 V", "  415 V", "  440 V", "  500 V", "  660 V", "1000 V"});
        droite.Sous(l, lkApt1P, HauteurListe(lkApt1P));
    }

    GroupBox6 = Groupe("GroupBox6", "Réf externes", 363, 227, 266, 109);
    {
        // Two columns read row by row; the edits share what the labels leave.
        QGroupBox* g = GroupBox6;
        const int la = LargeurTextes(g, {"Coord.", "Sélectivité renforcée", "Crbe I²t", "Coord. Contact."}) + E(2);
        const int lb = LargeurTextes(g, {"Sélectivité", "Crbe décl.", "Crbe Ip", "N° CDI"}) + E(2);
        // What remains after the margins, the extra gap of E(8) between the columns, both label
        // columns and an E(4) gap before each edit, shared by the two edits.
        const int largeurEdit = (g->width() - E(12) - E(8) - la - lb - 2 * E(4)) / 2;
        TRangees a{*this, g, E(6), E(18), la, E(6) + la + E(4) + largeurEdit, nullptr};
        TRangees b{*this, g, a.droite + E(8), E(18), lb, g->width() - E(6), nullptr};
        // Alternating between a and b creates the edits row by row, and Composants keeps that
        // order.
        edCoord = a.Edit("edCoord", 98, "Coord.");
        edSel = b.Edit("edSel", 99, "Sélectivité");
        edRenf = a.Edit("edRenf", 100, "Sélectivité renforcée");
        edDec = b.Edit("edDec", 101, "Crbe décl.");
        edI2t = a.Edit("edI2t", 102, "Crbe I²t");
        edIp = b.Edit("edIp", 103, "Crbe Ip");
        dxEdit1 = a.Edit("dxEdit1", 21, "Coord. Contact.");
        dxEdit3 = b.Edit("dxEdit3", 111, "N° CDI");
    }

    GroupBox1 = Groupe("GroupBox1", "No Crans, Pas ou Switches", 363, 339, 475, 106);
    {
        QGroupBox* g = GroupBox1;
        // Three equal columns, with a gap of E(8) between them.
        const int largeur = (g->width() - E(12) - 2 * E(8)) / 3;
        const int x1 = E(6), x2 = x1 + largeur + E(8), x3 = x2 + largeur + E(8);
        TRangees a = Rangees(g, x1, E(18), x1 + largeur, {"LR I", "LRI Fin", "LR T"});
        TRangees b = Rangees(g, x2, E(18), x2 + largeur, {"Isd", "Isd Fin", "Tsd"});
        TRangees c = Rangees(g, x3, E(18), x3 + largeur, {"LI", "DDR I", "DDR T"});
        dxEditLRI = a.Edit("dxEditLRI", 23, "LR I");
        cxEditLRIFin = a.Edit("cxEditLRIFin", 22, "LRI Fin");
        dxEditLRT = a.Edit("dxEditLRT", 24, "LR T");
        dxEditIsd = b.Edit("dxEditIsd", 25, "Isd");
        cxEditIsdFin = b.Edit("cxEditIsdFin", 117, "Isd Fin");
        dxEditTsd = b.Edit("dxEditTsd", 26, "Tsd");
        cxEditLI = c.Edit("cxEditLI", 29, "LI");
        cxEditDDRI = c.Edit("cxEditDDRI", 118, "DDR I");
        cxEditDDRT = c.Edit("cxEditDDRT", 119, "DDR T");
    }

    // Below the groups.
    cxCheckBox3 = Case(p, "cxCheckBox3", 120, "Tête de Groupe");
    // These two boxes sit at fixed design positions under the thermal and short-circuit groups.
    cxCheckBox3->setGeometry(E(8), E(428), E(170), E(17));
    cxCheckBox4 = Case(p, "cxCheckBox4", 121, "Tête de Départ");
    cxCheckBox4->setGeometry(E(194), E(428), E(160), E(17));

    // Not shown, at the top right.
    {
        // The hidden rows get their own placement so that they cannot move any visible row.
        TRangees a = Rangees(p, E(700), E(4), E(780), {"P.U."});
        TRangees b = Rangees(p, E(784), E(4), E(860), {"T.U."});
        EditRangePU = a.Edit("EditRangePU", 96, "P.U.");
        a.dernierLabel->hide();
        EditRangeTU = b.Edit("EditRangeTU", 97, "T.U.");
        b.dernierLabel->hide();
        EditRangePU->hide();
        EditRangeTU->hide();
    }
}

void TFDisjoncteur::FormCreate() {
    FormCreateCouleurEtPage();
    FSpread32->SetColumnPickList(5, ResStr("STechnologie"));
    // The trip-unit column uses a table of "code=text" lines, which TexteCode searches instead of
    // indexing.
    FSpread32->SetColumnPickList(6, DeclencheurTable());
    FSpread32->SetColumnPickList(54, ResStr("STypeDecl"));
    FSpread32->SetColumnPickList(60, ResStr("SReglInIr"));
    FSpread32->SetColumnPickList(114, ResStr("STypeSelLogic"));
    FormCreateOnglets();
}

void TFDisjoncteur::TransfereEtRemplit() {
    FSpread32->TransferRow(1, &Appareil, 2);
    RemplitFiche();
}

// Starting at column 1 lets every tagged control of this sheet take part, the edits under 5
// included.
void TFDisjoncteur::RemplitFiche() { Parcourt(1); }

// The cells of columns 5, 6, 54 and 60 (editable drop-downs) hold the code
// in decimal; that of column 114 (a list) its item's text.
std::string TFDisjoncteur::TexteCode(int col) {
    TFSpread7& g = *FSpread32;
    switch (col) {
    case 6: {
        // The line of the trip-unit table whose code is the cell's text.
        const std::string code = g.GetData(6, 1);
        if (code.empty()) return {};
        // The cell matches the line that starts with the code followed directly by '='. For
        // example, code "12" takes "12=X" and gives "X", but skips "123=Y", because the character
        // after "12" there is '3' and not '='.
        for (const std::string& ligne : g.Columns().Items(5).cCombo().PickList())
            if (ligne.size() > code.size() && ligne.compare(0, code.size(), code) == 0 && ligne[code.size()] == '=')
                return ligne.substr(code.size() + 1);
        return {};
    }
    // This column's cell already holds the item text.
    case 114: return g.GetData(114, 1);
    default: {
        // The adjusted copy gives open breakers the technology 17: shown
        // as code 7, "Ouvert".
        if (col == 5 && CodeOu1(g.GetData(5, 1)) == 17) g.SetData(5, 1, "7");
        // Item n of the column's list, counted from 1; a code below 1 (an
        // empty cell reads as 0) gives item 1, and catalogues use 0 for the
        // first item. A code beyond the list shows nothing.
        const int n = std::max(CodeOu1(g.GetData(col, 1)), 1);
        const std::vector<std::string>& items = g.Columns().Items(col - 1).cCombo().PickList();
        return n <= static_cast<int>(items.size()) ? items[static_cast<std::size_t>(n - 1)] : std::string();
    }
    }
}

void TFDisjoncteur::RemplitListe(QListWidget* liste, int col) {
    if (col == 32)
        ValeursListe(liste, ResStr("STemperaturesDisjoncteur"), 32, 11, {" 0A"});
    else if (col == 7 || col == 62 || col == 70)
        ValeursListe(liste, ResStr("STensionsDisjoncteur"), col, 8, {" 0kA"});
}

const char* TFDisjoncteur::UniteFlottant(int col) const {
    switch (col) {
    case 92:
    case 93: return " mA";
    case 15:
    case 16:
    case 30:
    case 31:
    case 51:
    case 52:
    case 53:
    case 61: return " A";
    case 112:
    case 113: return " s";
    // Columns without a listed unit print their value alone.
    default: return "";
    }
}

const char* TFDisjoncteur::UniteEntier(int col) const {
    switch (col) {
    case 27:
    case 28:
    case 55: return " A";
    case 56:
    case 58:
    case 59:
    case 94:
    // The time settings and DR delays are in milliseconds; columns 27, 28 and 55 are integer
    // currents.
    case 95: return " ms";
    default: return "";
    }
}

bool CreeFicheDisjoncteur(std::uint8_t TypeIndex, std::uint8_t NormeIndex, const TDisjoncteurRec& Rec,
                          const TEnteteFichier& Entete, bool Amont) {
    auto* f = new TFDisjoncteur(Amont);
    (Amont ? FDisjoncteurAmont : FDisjoncteurAval) = f;
    std::memcpy(&f->Appareil, &Rec, sizeof Rec);
    std::memcpy(&f->Entete, &Entete, sizeof Entete);
    // The catalogue the device comes from: motor breakers and breakers
    // without thermal trip have catalogues of their own.
    const char* ext = TypeIndex < 2    ? ".dug"
                      : TypeIndex == 5 ? ".dmt"
                      : TypeIndex == 6 ? ".dst"
                      : NormeIndex == 0 ? ".dmi"
                                        : ".dmd";
    // The catalogue file name is taken from the manufacturer list of the same side as the sheet.
    f->RemplitInformations(f->Entete, TFiche::FichierConstructeur(Amont, ext));
    f->AjusteTaille();
    return true;
}

}  // namespace trev
