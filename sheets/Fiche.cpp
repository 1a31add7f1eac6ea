/*
 * Builds and runs a read-only dialog that shows one catalogue record on two tabs: the catalogue
 * file's header on "Informations" and the record's fields on "Fiche". The record lives in a hidden
 * grid whose columns come from the given column list. Each display control is registered in
 * composants_ and carries in its Tag property the number of the column it shows; Parcourt walks
 * that list and fills each control according to the column's type. Sizes are design pixels scaled
 * by E to the main window's dpi. The placement is restored at the first show and saved on hide or
 * destruction, both through the main-window link under sousCle_.
 */
#include "sheets/Fiche.h"

#include <QDate>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/Echelle.h"
#include "app/MainModel.h"
#include "app/Styles.h"
#include "common/FormatSettings.h"
#include "common/ResStrings.h"
#include "common/Tools32.h"
#include "grid/FieldForms.h"
#include "platform/Cadre.h"

namespace trev {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return QString::fromUtf8(s); }

QColor Couleur(const TCouleur& c) { return QColor(c.R, c.G, c.B); }

// A catalogue text for a control of one line: each control character
// (TAB, CR, LF, the bytes the code page leaves undefined) shows as a blank.
QString UneLigne(QString texte) {
    for (QChar& c : texte)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return texte;
}
QString UneLigne(const std::string& texte) { return UneLigne(Q(texte)); }

// Name of the dynamic property that holds a control's column number; Tag reads it back as 0 for a
// control that never got one, such as a label or a group box.
const char* const kTag = "Tag";

// Swallows what a user could do to a display control: clicks, keys and the
// wheel. Tool tips still show.
class TLectureSeule : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true drops the event before the control sees it; one static instance serves every
    // display control, so it keeps no state.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel: return true;
        default: return false;
        }
    }
};

// The tabs at the pager's own height.
class TBarreOnglets : public QTabBar {
public:
    explicit TBarreOnglets(const TAdvOfficePager& pager) : pager_(pager) {}

protected:
    // Only the height is replaced: each tab keeps the width its text needs.
    QSize tabSizeHint(int index) const override {
        QSize s = QTabBar::tabSizeHint(index);
        s.setHeight(pager_.TabHeight());
        return s;
    }

private:
    // Held by reference: the pager owns this bar through setTabBar, so the pager lives at least as
    // long as the bar.
    const TAdvOfficePager& pager_;
};

// The number specifiers of a format filled in order from `valeurs`: "%g"
// and "%.<n>g" in general form (15 or n significant digits), "%.<n>f" with
// n decimals, "%d" whole; "%%" is a percent sign. A specifier without a
// value left gives nothing; anything else stays as written. The formats
// are resource strings that a language file may replace: precisions are
// held to what a number can show.
std::string FormateValeurs(std::string_view fmt, const std::vector<double>& valeurs) {
    std::string out;
    std::size_t suivante = 0;
    // Example: with fmt "%.3f kA / %d%%" and values {12.34567, 4.8}, %.3f takes 12.34567 with 3
    // decimals, %d takes 4.8 truncated to 4, and %% gives a percent sign.
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out += fmt[i];
            continue;
        }
        std::size_t j = i + 1;
        int precision = -1;
        if (j < fmt.size() && fmt[j] == '.') {
            precision = 0;
            while (++j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') precision = std::min(precision * 10 + (fmt[j] - '0'), 99);
        }
        // A '%' not followed by a known letter is copied as a '%' and scanning resumes at the next
        // character, so "%x" and "%.5x" stay as written.
        if (j >= fmt.size() || (fmt[j] != 'g' && fmt[j] != 'f' && fmt[j] != 'd' && fmt[j] != '%')) {
            out += fmt[i];
            continue;
        }
        i = j;
        if (fmt[j] == '%') {
            out += '%';
            continue;
        }
        // The specifier is still consumed, because i already points past it, so specifiers beyond
        // the number of values give nothing.
        if (suivante >= valeurs.size()) continue;
        const double v = valeurs[suivante++];
        switch (fmt[j]) {
        // No precision, or precision 0, means 15 significant digits; more than 15 is held to 15.
        case 'g': out += FormatGeneral(v, precision < 1 ? 15 : std::min(precision, 15)); break;
        // Without a precision, two decimals are shown.
        case 'f': out += FormatFixed(v, precision < 0 ? 2 : std::min(precision, 20)); break;
        // 'd' truncates toward zero, so 3.7 and -3.7 become 3 and -3, then prints the whole number
        // in general form.
        default: out += FormatGeneral(std::trunc(v), 15); break;
        }
    }
    return out;
}

// Lowers ASCII letters only: bytes of UTF-8 sequences pass unchanged, so only ASCII letters
// compare without case.
char Minuscule(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Every occurrence of `motif` removed, left to right, ignoring the case of
// ASCII letters; what a removal brings together is not looked at again.
std::string RetireTout(std::string_view texte, std::string_view motif) {
    if (motif.empty()) return std::string(texte);
    std::string out;
    std::size_t i = 0;
    while (i < texte.size()) {
        // A match cannot run past the end: a motif longer than the rest of the text leaves egal
        // false.
        bool egal = i + motif.size() <= texte.size();
        for (std::size_t k = 0; egal && k < motif.size(); ++k) egal = Minuscule(texte[i + k]) == Minuscule(motif[k]);
        if (egal) {
            // After a match the scan skips the whole motif. Example: removing "abc" from "aabcbc"
            // keeps "a", drops "abc" at index 1 and keeps "bc", giving "abc", which is not looked
            // at again.
            i += motif.size();
        } else {
            out += texte[i++];
        }
    }
    return out;
}

// One item a line: lines end with CR, LF or CR LF; a line break at the end
// makes no empty item.
QStringList ItemsDe(const std::string& texte) {
    QStringList items;
    std::string ligne;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c != '\r' && c != '\n') {
            ligne += c;
            continue;
        }
        // CR LF counts as one break, while a lone CR or LF each ends a line. So "a\r\n\r\nb" gives
        // "a", "" and "b": only a break at the very end yields no empty item.
        if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
        items << Q(ligne);
        ligne.clear();
    }
    if (!ligne.empty()) items << Q(ligne);
    return items;
}

// A date-time's date in the user's short date format: d, dd, M, MM, MMM,
// MMMM, yy, yyyy (ddd and dddd the day's names), text between single
// quotes as it stands, every other character itself. Empty for a value
// that is no date from 1 January 1 to 31 December 9999.
std::string DateCourte(double valeur) {
    QDate d;
    if (!trev::fields::DateOf(valeur, d)) return {};
    const TFormatSettings& fs = FormatSettings();
    const std::string& f = fs.ShortDateFormat;
    // Returns the last two decimal digits of v, zero-padded: 7 gives "07", and 2024 % 100 gives
    // "24".
    auto deux = [](int v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; };
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        std::size_t n = 1;
        while (i + n < f.size() && f[i + n] == c) ++n;
        if (c == '\'') {
            const std::size_t fin = f.find('\'', i + 1);
            out += f.substr(i + 1, (fin == std::string::npos ? f.size() : fin) - i - 1);
            // A quote with no closing one takes the rest of the format as literal text; "''" gives
            // nothing.
            i = fin == std::string::npos ? f.size() : fin + 1;
            continue;
        }
        if (c == 'd') {
            out += n == 1   ? std::to_string(d.day())
                   : n == 2 ? deux(d.day())
                   : n == 3 ? fs.ShortDayNames[static_cast<std::size_t>(d.dayOfWeek() % 7)]
                            : fs.LongDayNames[static_cast<std::size_t>(d.dayOfWeek() % 7)];
        } else if (c == 'M') {
            out += n == 1   ? std::to_string(d.month())
                   : n == 2 ? deux(d.month())
                   : n == 3 ? fs.ShortMonthNames[static_cast<std::size_t>(d.month() - 1)]
                            : fs.LongMonthNames[static_cast<std::size_t>(d.month() - 1)];
        } else if (c == 'y') {
            // One or two y give two digits; three or more give the full year, such as 2024.
            out += n <= 2 ? deux(d.year() % 100) : std::to_string(d.year());
        } else {
            // Separators such as "/" or "." are copied as many times as they repeat.
            out.append(n, c);
        }
        i += n;
    }
    return out;
}

// The name without directory, with the extension (from the last dot on)
// replaced.
std::string AvecExtension(const std::string& nom, const char* ext) {
    // Only '/' counts as a directory separator. Example: "cat/ABB.DAT" with ".txt" gives
    // "ABB.txt"; a name without a dot just gets ext appended.
    std::string base = nom.substr(nom.find_last_of('/') == std::string::npos ? 0 : nom.find_last_of('/') + 1);
    const std::size_t point = base.find_last_of('.');
    if (point != std::string::npos) base.erase(point);
    return base + ext;
}

}  // namespace

TFenetrePrincipale& FenetrePrincipale() {
    // Function-local static: one link is shared by every sheet and built on first use.
    static TFenetrePrincipale lien;
    return lien;
}

// ---- TAdvOfficePager ------------------------------------------------------------

TAdvOfficePager::TAdvOfficePager(QWidget* parent) : QTabWidget(parent) {
    // The bar is replaced before any tab is added, so every tab is sized by TBarreOnglets.
    setTabBar(new TBarreOnglets(*this));
    setDocumentMode(false);
}

void TAdvOfficePager::SetTabHeight(int height) {
    tabHeight_ = height;
    // The bar takes its new height from the tabs' size.
    tabBar()->setFont(tabBar()->font());
    tabBar()->updateGeometry();
    updateGeometry();
}

void TAdvOfficePager::SetColors(const QColor& page, const QColor& tab, const QColor& text, const QColor& border) {
    // %1 is the tab colour, %2 the page colour used for the selected tab so that it blends into
    // the page, %3 the text and %4 the border, following the order of the arg call.
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { background: %1; color: %3; border: 1px solid %4;"
                                           " border-bottom: none; border-top-left-radius: 3px;"
                                           " border-top-right-radius: 3px; padding: 0px 12px; margin-right: 2px; }"
                                           "QTabBar::tab:selected { background: %2; }")
                                .arg(tab.name(), page.name(), text.name(), border.name()));
    QPalette p = palette();
    p.setColor(QPalette::Window, page);
    setPalette(p);
}

// ---- TFiche ------------------------------------------------------------------------

TFiche::TFiche(const char* nom, const char* caption, int largeur, int hauteur, std::span<const TColumnDef> colonnes,
               const char* formats, std::string sousCle)
    : QDialog(FenetrePrincipale().Fenetre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                Qt::WindowCloseButtonHint),
      formats_(formats),
      sousCle_(std::move(sousCle)),
      largeur_(largeur),
      hauteur_(hauteur) {
    setObjectName(Q(nom));
    setWindowTitle(Q(caption));
    setFont(Police("MS Sans Serif", 11));
    setAutoFillBackground(true);

    PageControl1 = new TAdvOfficePager(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pager fills the dialog except for a 34-pixel band at the bottom, where Panel4 holds the
    // close button.
    PageControl1->setGeometry(0, 0, E(largeur), E(hauteur - 34));
    PageControl1->setFocusPolicy(Qt::TabFocus);
    tbInfos = new QWidget;
    tbInfos->setObjectName(QStringLiteral("tbInfos"));
    tbData = new QWidget;
    tbData->setObjectName(QStringLiteral("tbData"));
    PageControl1->addTab(tbInfos, QStringLiteral("Informations"));
    PageControl1->addTab(tbData, QStringLiteral("Fiche"));
    // The form is designed with "Fiche" active.
    PageControl1->setCurrentWidget(tbData);

    // Builds the Informations page, which needs tbInfos to exist already; Panel10 is built
    // afterwards on the other tab.
    CreeInformations();

    Panel10 = new QWidget(tbData);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    Panel10->setFont(Police("Tahoma", 11));
    Panel10->setAutoFillBackground(true);
    // Panel10 fills the data tab. Controls placed by Groupe and the row helpers use fixed geometry
    // inside it, while the layout only keeps stNom at the top.
    auto* remplit = new QVBoxLayout(tbData);
    remplit->setContentsMargins(0, 0, 0, 0);
    remplit->addWidget(Panel10);
    auto* haut = new QVBoxLayout(Panel10);
    haut->setContentsMargins(0, 0, 0, 0);
    stNom = new QLabel(Panel10);
    stNom->setObjectName(QStringLiteral("stNom"));
    stNom->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    stNom->setTextFormat(Qt::PlainText);
    stNom->setToolTip(QStringLiteral("Nom de l'appareil"));
    // The bitmap face has only its small size here: its outline successor
    // draws the title at its designed size.
    stNom->setFont(Police("Tahoma", 19, true));
    haut->addWidget(stNom);
    haut->addStretch();
    // Registered with the other controls; Parcourt sets its text from the title columns.
    composants_.push_back(stNom);

    // The record is held in this grid, which is never shown; column k of colonnes describes field
    // k, and Parcourt reads row 1 by column number.
    grille_ = new TFSpread7(Panel10);
    grille_->setVisible(false);
    grille_->SetOptions({});
    grille_->Columns().AddAll(colonnes);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setGeometry(0, E(hauteur - 34), E(largeur), E(34));
    bOK = new QPushButton(QStringLiteral("Fermer"), Panel4);
    bOK->setObjectName(QStringLiteral("bOK"));
    // Right-aligned with an 8-pixel gap, in design pixels scaled by E.
    bOK->setGeometry(E(largeur - 75 - 8), E(4), E(75), E(25));
    bOK->setDefault(true);
    connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
    // Every switch to the data tab refills it through PageControl1Change.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    FormPlacement1.AppliquePlacement = [this](const TPlacement& p) {
        // Taken when the title bar would be on a screen; a sheet closed
        // minimised comes back in its normal state.
        const qint64 gauche = p.Left, haut = p.Top;
        for (const QScreen* s : QGuiApplication::screens()) {
            const QRect z = s->availableGeometry();
            // The title bar is taken as the frame's width by E(24) high, and it must overlap the
            // available area of some screen. Example: with a screen starting at x 0, Left -500 and
            // a 600-pixel frame reach x 99, so the place is taken. qint64 keeps the sums from
            // overflowing. With no overlap, the placement is ignored.
            if (gauche <= z.right() && gauche + frameGeometry().width() - 1 >= z.left() && haut <= z.bottom() &&
                haut + E(24) - 1 >= z.top()) {
                PlaceCadre(*this, QPoint(p.Left, p.Top));
                return;
            }
        }
    };
    FormPlacement1.PlacementFenetre = [this] {
        const QPoint p = PlaceDe(*this);
        // The state is stored as 1 when minimised and 0 otherwise; AppliquePlacement ignores it
        // when restoring.
        return TPlacement{p.x(), p.y(), isMinimized() ? 1 : 0};
    };
}

TFiche::~TFiche() {
    // Freed while shown: the placement is kept now.
    if (aSauver_) SauvePlacement();
}

int TFiche::E(int v) const { return MetALEchelle(v, FenetrePrincipale().Dpi); }

// Uses the main window's font function when one is set; otherwise a plain face with its pixel size
// scaled.
QFont TFiche::Police(const char* face, int pixelSize, bool gras) const {
    const TFenetrePrincipale& lien = FenetrePrincipale();
    if (lien.Police) return lien.Police(Q(face), E(pixelSize), gras);
    QFont f(Q(face));
    f.setPixelSize(E(pixelSize));
    f.setBold(gras);
    return f;
}

int TFiche::Tag(const QWidget* w) { return w->property(kTag).toInt(); }

void TFiche::CreeInformations() {
    Panel3 = new QWidget(tbInfos);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // The Informations page background is a fixed light grey, not the styled page colour that
    // FormCreateCouleurEtPage sets on the other panels.
    QPalette gris = Panel3->palette();
    gris.setColor(QPalette::Window, QColor(238, 238, 238));
    Panel3->setPalette(gris);
    Panel3->setAutoFillBackground(true);
    auto* remplit = new QVBoxLayout(tbInfos);
    remplit->setContentsMargins(0, 0, 0, 0);
    remplit->addWidget(Panel3);

    auto* l = new QVBoxLayout(Panel3);
    l->setContentsMargins(E(8), E(12), E(8), E(8));
    l->setSpacing(E(12));
    lbTitreConstr = new QLabel(Panel3);
    lbTitreConstr->setObjectName(QStringLiteral("lbTitreConstr"));
    lbTitreConstr->setAlignment(Qt::AlignCenter);
    lbTitreConstr->setTextFormat(Qt::PlainText);
    lbTitreConstr->setFont(Police("Tahoma", 16, true));
    lbTitreConstr->setFixedHeight(E(24));
    l->addWidget(lbTitreConstr);

    struct TChamp {
        QLineEdit** edit;
        const char* nom;
        const char* label;
        bool bulle;
    };
    // Rows run from top to bottom in this order; bulle marks the fields that get a tooltip.
    const TChamp champs[] = {
        {&dxEFabriq, "dxEFabriq", "Fabricant", true},
        {&dxCodeCTM, "dxCodeCTM", "Code fabricant", false},
        {&dxEConstr, "dxEConstr", "Nom du fichier", true},
        {&dxEFormat, "dxEFormat", "Format", false},
        {&dxEPays, "dxEPays", "Pays", true},
        {&dxENorme, "dxENorme", "Norme", true},
        {&dxEAnnee, "dxEAnnee", "Année du catalogue", true},
        {&dxECreate, "dxECreate", "Date de création", true},
        {&dxEMaj, "dxEMaj", "Date de mise à jour", true},
    };
    Bevel1 = new QFrame(Panel3);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // The label column is as wide as the widest label in Panel3's font, plus 8.
    const int largeurLabel = LargeurTextes(Panel3, {"Fabricant", "Code fabricant", "Nom du fichier", "Format", "Pays",
                                                    "Norme", "Année du catalogue", "Date de création",
                                                    "Date de mise à jour"}) +
                             E(8);
    const int largeurEdit = E(280);
    const int pas = E(26);
    // Height is 14 above and below plus nine rows of pas, the last row only 21 high; at design
    // scale that is 28 + 234 − 5 = 257. Width is 16 on each side around the label and edit
    // columns.
    Bevel1->setFixedSize(E(16) + largeurLabel + largeurEdit + E(16), E(14) * 2 + 9 * pas - (pas - E(21)));
    l->addWidget(Bevel1, 0, Qt::AlignHCenter);
    l->addStretch();
    int y = E(14);
    for (const TChamp& c : champs) {
        QLabel* label = Label(Bevel1, c.label);
        QLineEdit* e = Edit(Bevel1, c.nom, 0, false);
        if (c.bulle) e->setToolTip(QStringLiteral("Fichier constructeur"));
        label->setGeometry(E(16), y, largeurLabel, E(21));
        // The buddy link lets NommeControles give the edit its label's text as accessible name.
        label->setBuddy(e);
        e->setGeometry(E(16) + largeurLabel, y, largeurEdit, E(21));
        *c.edit = e;
        y += pas;
    }
}

void TFiche::FormCreateCouleurEtPage() {
    const TMainModel* m = FenetrePrincipale().Modele;
    // Without a model, the colours come from the design style kStyleConception.
    const TStyleurPager pager = m ? m->AdvOfficePagerOfficeStyler1 : [] {
        const TPaletteStyle* p = PaletteStyle(kStyleConception);
        return TStyleurPager{p->Page, p->Bande, p->Legende, p->MenuBordure};
    }();
    const QColor page = Couleur(pager.PageAppearanceColor);
    QPalette p = palette();
    p.setColor(QPalette::Window, page);
    setPalette(p);
    for (QWidget* w : {Panel10, Panel4}) {
        QPalette pw = w->palette();
        pw.setColor(QPalette::Window, page);
        w->setPalette(pw);
        w->setAutoFillBackground(true);
    }
    PageControl1->SetColors(page, Couleur(pager.TabColor), Couleur(pager.TabTextColor), Couleur(pager.BorderColor));
    // Leaving Informations current makes FormShow's switch to the data tab a real change, so
    // currentChanged fires and the data page gets filled on show.
    PageControl1->setCurrentWidget(tbInfos);
}

void TFiche::FormCreateOnglets() {
    // TabHeight still holds the design height here; at the design dpi it stays as it is.
    if (FenetrePrincipale().Dpi != kDpiConception) PageControl1->SetTabHeight(E(PageControl1->TabHeight()));
}

void TFiche::NommeControles() {
    for (QLabel* l : findChildren<QLabel*>()) {
        QWidget* w = l->buddy();
        // Existing accessible names are kept; simplified collapses line breaks and runs of blanks
        // in the label's text.
        if (w && w->accessibleName().isEmpty()) w->setAccessibleName(l->text().simplified());
    }
    // Tool tips become accessible descriptions wherever none was set.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->toolTip().isEmpty() && w->accessibleDescription().isEmpty()) w->setAccessibleDescription(w->toolTip());
}

std::string TFiche::FichierConstructeur(bool amont, const char* ext) {
    const TMainModel* m = FenetrePrincipale().Modele;
    if (!m) return {};
    const TListe<TEntreeConstructeur>& liste = amont ? m->Cmbx_Constructeur : m->Cmbx_ConstructeurAval;
    // No model or no selection (ItemIndex below 0) gives an empty name.
    const TEntreeConstructeur* entree = liste.ItemIndex() >= 0 ? liste.SelectedObject() : nullptr;
    return entree ? AvecExtension(entree->NomFichier, ext) : std::string();
}

void TFiche::RemplitInformations(const TEnteteFichier& entete, const std::string& fichier) {
    lbTitreConstr->setText(UneLigne(entete.Titre.Value()));
    dxEFabriq->setText(UneLigne(entete.Fabricant.Value()));
    dxEConstr->setText(UneLigne(fichier));
    dxEPays->setText(UneLigne(entete.Pays.Value()));
    dxENorme->setText(UneLigne(entete.Norme.Value()));
    dxEAnnee->setText(UneLigne(entete.AnneeCatalogue.Value()));
    dxCodeCTM->setText(UneLigne(entete.CodeFabricant.Value()));
    // A format without a name (2 and above, or below 0) shows nothing.
    dxEFormat->setText(entete.Format < 0 ? QString()
                                         : Q(GetField(static_cast<std::uint16_t>(entete.Format), ResStr(formats_), U'\t')));
    // A value that is no date shows as an empty field.
    dxECreate->setText(Q(DateCourte(entete.DateCreation)));
    dxEMaj->setText(Q(DateCourte(entete.DateMaj)));
}

// ---- Window ---------------------------------------------------------------------------

void TFiche::AjusteTaille() {
    // The dialog is fixed to the bottom-right corner of Panel4: E(largeur) wide and about
    // E(hauteur) high, the two scaled parts rounding separately.
    setFixedSize(Panel4->width(), Panel4->y() + Panel4->height());
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect ecran = s ? s->geometry() : QRect();
    const QSize cadre = frameGeometry().size();
    // Centres the frame, not only the client area, on the primary screen's whole geometry.
    PlaceCadre(*this, QPoint(ecran.width() / 2 - cadre.width() / 2, ecran.height() / 2 - cadre.height() / 2));
}

void TFiche::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Shows that the window system makes on its own, such as restoring from minimised, skip the
    // placement work and the tab switch.
    if (e->spontaneous()) return;
    // The form storage restores the placement at the first show, before
    // the show handler.
    if (premierAffichage_) {
        premierAffichage_ = false;
        const TFenetrePrincipale& lien = FenetrePrincipale();
        if (lien.Stockage)
            if (const auto store = lien.Stockage(sousCle_)) FormPlacement1.RestoreFormPlacement(*store);
        // Places is kept in memory for this run and is written by SauvePlacement of any sheet with
        // the same sousCle_.
        const auto place = lien.Places.find(sousCle_);
        if (place != lien.Places.end()) {
            // Where the sheet it follows stood in this run, even partly off
            // the screen: the user put it there.
            GardePlace(*this, place->second);
        } else {
            // Centred or put back from an earlier run, the sheet shows
            // whole.
            RentreSurEcran(*this);
        }
    }
    FormPlacement1.SauveraDeNouveau();
    // From here on, a hide or the destructor saves the placement once.
    aSauver_ = true;
    FormShow();
}

// Hidden, whichever way it was closed: the placement is kept.
void TFiche::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // A spontaneous hide, such as minimising, keeps the flag, so the placement is saved later.
    if (!e->spontaneous() && aSauver_) SauvePlacement();
}

void TFiche::SauvePlacement() {
    // Cleared first, so a hide followed by destruction saves only once.
    aSauver_ = false;
    FenetrePrincipale().Places[sousCle_] = PlaceDe(*this);
    if (!FenetrePrincipale().Stockage) return;
    try {
        if (const auto store = FenetrePrincipale().Stockage(sousCle_)) FormPlacement1.SaveFormPlacement(*store);
    } catch (const std::exception&) {
        // A placement that cannot be kept is not worth an error box: the
        // sheet opens centred next time.
    }
}

void TFiche::FormShow() { PageControl1->setCurrentWidget(tbData); }

void TFiche::PageControl1Change() {
    // Only the data tab needs filling; TransfereEtRemplit runs on each switch to it.
    if (PageControl1->currentWidget() == tbData) TransfereEtRemplit();
}

// accept hides the dialog, and hideEvent then saves the placement.
void TFiche::bOKClick() { accept(); }

// ---- Building the page -----------------------------------------------------------------

QLabel* TFiche::Label(QWidget* parent, const char* texte) {
    auto* l = new QLabel(Q(texte), parent);
    // Labels are named Label1, Label2 and so on, in creation order on this sheet.
    l->setObjectName(QStringLiteral("Label%1").arg(++labels_));
    composants_.push_back(l);
    return l;
}

QGroupBox* TFiche::Groupe(const char* nom, const char* titre, int x, int y, int w, int h) {
    auto* g = new QGroupBox(Q(titre), Panel10);
    g->setObjectName(Q(nom));
    // Design coordinates within Panel10, scaled.
    g->setGeometry(E(x), E(y), E(w), E(h));
    composants_.push_back(g);
    return g;
}

namespace {

// A display control: no focus, no input.
void Affichage(QWidget* w, const char* nom, int tag) {
    w->setObjectName(Q(nom));
    w->setProperty(kTag, tag);
    w->setFocusPolicy(Qt::NoFocus);
    // One filter is shared by all display controls of every sheet; being static, it outlives every
    // control it is installed on.
    static TLectureSeule filtre;
    w->installEventFilter(&filtre);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        // Mouse and wheel events of an item view reach its viewport, not the view itself, so the
        // filter goes there too.
        l->viewport()->installEventFilter(&filtre);
        l->setSelectionMode(QAbstractItemView::NoSelection);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

}  // namespace

QLineEdit* TFiche::Edit(QWidget* parent, const char* nom, int tag, bool droite) {
    auto* e = new QLineEdit(parent);
    Affichage(e, nom, tag);
    e->setReadOnly(true);
    if (droite) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    composants_.push_back(e);
    return e;
}

QListWidget* TFiche::Liste(QWidget* parent, const char* nom, int tag, int lignes) {
    auto* l = new QListWidget(parent);
    Affichage(l, nom, tag);
    // Adds lignes empty rows, which ValeursListe later clears and replaces.
    for (int i = 0; i < lignes; ++i) l->addItem(QString());
    composants_.push_back(l);
    return l;
}

TListeCochee* TFiche::ListeCochee(QWidget* parent, const char* nom, int tag, std::initializer_list<const char*> items) {
    auto* l = new TListeCochee(parent);
    Affichage(l, nom, tag);
    for (const char* t : items) {
        auto* item = new QListWidgetItem(Q(t), l);
        // Checkable and enabled but not selectable; the filter blocks user clicks, so only
        // Parcourt changes the marks.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    composants_.push_back(l);
    return l;
}

QCheckBox* TFiche::Case(QWidget* parent, const char* nom, int tag, const char* texte) {
    auto* c = new QCheckBox(Q(texte), parent);
    Affichage(c, nom, tag);
    // A check box carries its own text, so it names itself instead of getting a name from a buddy
    // label.
    c->setAccessibleName(c->text());
    composants_.push_back(c);
    return c;
}

TFiche::TRangees TFiche::Rangees(QWidget* parent, int x, int y, int droite,
                                 std::initializer_list<const char*> labels) {
    // The label column is as wide as the widest of the given labels plus 2; rows start at y and
    // stretch to droite.
    return TRangees{*this, parent, x, y, LargeurTextes(parent, labels) + E(2), droite, nullptr};
}

void TFiche::TRangees::Place(QLabel* label, QWidget* w, int hauteur) {
    if (label) {
        label->setGeometry(x, y, largeurLabel, fiche.E(19));
        label->setBuddy(w);
    }
    const int gauche = x + largeurLabel + fiche.E(4);
    w->setGeometry(gauche, y, droite - gauche, hauteur);
    // A one-line control of 19 moves the next row down 22, and a taller one moves it down by its
    // height plus 3: at design scale, a 40-high list moves the next row down 43.
    y += hauteur > fiche.E(19) ? hauteur + fiche.E(3) : fiche.E(22);
}

void TFiche::TRangees::Sous(QLabel* label, QWidget* w, int hauteur) {
    label->setGeometry(x, y, droite - x, fiche.E(14));
    label->setBuddy(w);
    w->setGeometry(x, y + fiche.E(15), droite - x, hauteur);
    // The label is 14 high and sits above the control, which starts 15 lower; the next row follows
    // 5 below the control.
    y += fiche.E(15) + hauteur + fiche.E(5);
}

QLineEdit* TFiche::TRangees::Edit(const char* nom, int tag, const char* label, bool aDroite) {
    // dernierLabel stays available to the caller after the row is placed.
    dernierLabel = fiche.Label(parent, label);
    QLineEdit* e = fiche.Edit(parent, nom, tag, aDroite);
    Place(dernierLabel, e, fiche.E(19));
    return e;
}

QCheckBox* TFiche::TRangees::Case(const char* nom, int tag, const char* texte) {
    QCheckBox* c = fiche.Case(parent, nom, tag, texte);
    c->setGeometry(x, y, droite - x, fiche.E(17));
    y += fiche.E(19);
    return c;
}

int TFiche::LargeurTextes(const QWidget* w, std::initializer_list<const char*> textes) {
    // Measured in w's current font, so that font must be set beforehand.
    const QFontMetrics fm(w->font());
    int largeur = 0;
    for (const char* t : textes) largeur = std::max(largeur, fm.horizontalAdvance(Q(t)));
    return largeur;
}

int TFiche::HauteurListe(const QListWidget* l) {
    // Adds the frame on both sides to each row's hint in the list's current font, giving the
    // height that shows every row.
    int h = 2 * l->frameWidth();
    for (int i = 0; i < l->count(); ++i) h += l->sizeHintForRow(i);
    return h;
}

void TFiche::CoupeTexte(QCheckBox* c, int largeur) {
    const QFontMetrics fm(c->font());
    const QStringList mots = c->text().split(QLatin1Char(' '));
    // The widest lines that keep the whole box within the width.
    for (int lignes = fm.horizontalAdvance(c->text()); lignes > 0; lignes -= 4) {
        QString texte, ligne;
        for (const QString& mot : mots) {
            const QString essai = ligne.isEmpty() ? mot : ligne + QLatin1Char(' ') + mot;
            if (!ligne.isEmpty() && fm.horizontalAdvance(essai) > lignes) {
                texte += ligne + QLatin1Char('\n');
                ligne = mot;
            } else {
                ligne = essai;
            }
        }
        c->setText(texte + ligne);
        if (c->sizeHint().width() <= largeur) return;
    }
}

// ---- Filling the page -------------------------------------------------------------------

void TFiche::Parcourt(int premierTag) {
    TFSpread7& g = *grille_;
    // The title joins columns 2, 3 and 4 of row 1 with blanks.
    stNom->setText(UneLigne(g.GetData(2, 1) + " " + g.GetData(3, 1) + " " + g.GetData(4, 1)));
    AjusteTitre();
    // Tags above 255 or above the grid's column count are not filled.
    const int n = std::min(g.MaxCols(), 255);
    for (QWidget* w : composants_) {
        const int tag = Tag(w);
        // Controls whose tag is below premierTag, including untagged ones (0) when premierTag is
        // positive, are skipped here.
        if (tag < premierTag || tag > n) continue;
        auto* edit = qobject_cast<QLineEdit*>(w);
        // Column numbers start at 1, while Items starts at 0.
        switch (g.Columns().Items(tag - 1).aColumnType()) {
        case coEdit:
            if (edit) edit->setText(UneLigne(g.GetData(tag, 1)));
            break;
        case coCombobox:
            if (edit) edit->setText(UneLigne(TexteCode(tag)));
            break;
        case coFloat:
            if (auto* liste = qobject_cast<QListWidget*>(w); liste && !dynamic_cast<TListeCochee*>(w)) {
                RemplitListe(liste, tag);
            } else if (edit) {
                const double v = g.GetFloat(tag, 1);
                // Zero or negative values leave the field empty; otherwise the value is shown with
                // its unit from UniteFlottant.
                edit->setText(v <= 0 ? QString() : Q(FormatGeneral(v, 15) + UniteFlottant(tag)));
            }
            break;
        case coInteger:
            if (edit) {
                const std::int32_t v = g.GetInteger(tag, 1);
                edit->setText(v <= 0 ? QString() : Q(std::to_string(v) + UniteEntier(tag)));
            }
            break;
        case coCHECKBOX:
            if (auto* liste = dynamic_cast<TListeCochee*>(w)) {
                // Item k of a checked list shows column tag + k, and only the value 1 checks it.
                for (int k = 0; k < liste->count(); ++k)
                    liste->item(k)->setCheckState(g.GetInteger(tag + k, 1) == 1 ? Qt::Checked : Qt::Unchecked);
            } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
                c->setChecked(g.GetInteger(tag, 1) == 1);
            }
            break;
        default: break;
        }
    }
}

void TFiche::ValeursListe(QListWidget* liste, const std::string& format, int col, int n,
                          std::initializer_list<const char*> retraits) {
    std::vector<double> valeurs;
    // Reads n consecutive columns from col, showing negative values as 0.
    for (int k = 0; k < n; ++k) valeurs.push_back(std::max(grille_->GetFloat(col + k, 1), 0.0));
    std::string texte = FormateValeurs(format, valeurs);
    // Removals apply in the given order, each to the result of the previous one.
    for (const char* r : retraits) texte = RetireTout(texte, r);
    liste->clear();
    liste->addItems(ItemsDe(texte));
    AjusteListe(liste);
}

namespace {

// The font itself when it suits; else the same face narrowed, down to 70 %
// of its width, and when that is not enough, smaller too, down to
// kPlusPetite pixels: the narrowest first keeps the height that makes a
// text readable. The last one tried when none suits.
constexpr int kPlusPetite = 6;
// convient may change state: AjusteListe's test sets the font on the list.
QFont Ajustee(QFont f, const std::function<bool(const QFont&)>& convient) {
    if (convient(f)) return f;
    // Six widths are tried, from 95 % down to 70 % in steps of 5.
    for (int etirement = 95; etirement >= 70; etirement -= 5) {
        f.setStretch(etirement);
        if (convient(f)) return f;
    }
    // Shrinking keeps the 70 % stretch and works on the pixel size, stopping at kPlusPetite.
    for (int px = f.pixelSize(); px > kPlusPetite && !convient(f);) f.setPixelSize(--px);
    return f;
}

}  // namespace

void TFiche::AjusteListe(QListWidget* liste) {
    // Resets the list to the page's font first, so a font fitted earlier does not carry over.
    liste->setFont(QFont());
    const QFont page = liste->font();
    // The items' texts are drawn within the focus frame's margins; every
    // row stays in sight.
    const int marge = 2 * (liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 1) + 2;
    const int dispo = liste->width() - 2 * liste->frameWidth() - marge;
    const int hauteur = liste->height();
    // Each candidate is set on the list so that HauteurListe's row hints use it.
    liste->setFont(Ajustee(page, [&](const QFont& f) {
        liste->setFont(f);
        const QFontMetrics fm(f);
        for (int i = 0; i < liste->count(); ++i)
            if (fm.horizontalAdvance(liste->item(i)->text()) > dispo) return false;
        return HauteurListe(liste) <= hauteur;
    }));
    // The page's face itself, when it fits: the list follows the page.
    if (liste->font() == page) liste->setFont(QFont());
}

void TFiche::AjusteTitre() {
    const QString texte = stNom->text();
    // The room available is the sheet's width less 12 design pixels.
    const int dispo = E(largeur_) - E(12);
    stNom->setFont(Ajustee(Police("Tahoma", 19, true),
                           [&](const QFont& f) { return QFontMetrics(f).horizontalAdvance(texte) <= dispo; }));
}

}  // namespace trev
