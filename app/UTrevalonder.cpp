#include "app/UTrevalonder.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QLayout>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeView>
#include <QPointer>
#include <QWindow>
#include <algorithm>

#include "app/About.h"
#include "app/Demarrage.h"
#include "app/Echelle.h"
#include "app/Environnement.h"
#include "app/Pictures.h"
#include "app/StockageRegistre.h"
#include "app/Styles.h"
#include "common/ResStrings.h"
#include "common/UInfos.h"
#include "common/uVistaFuncs.h"
#include "platform/Cadre.h"
#include "platform/Registry.h"
#include "sheets/UFicheInter.h"
#include "sheets/UListeProt.h"

namespace trev {

TForm1* Form1 = nullptr;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QColor Couleur(const TCouleur& c) { return QColor(c.R, c.G, c.B); }

// The folder dialog's icons, and the type of a folder in French: Qt's
// translations lack that text.
class TIconesDossiers : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        return info.isDir() ? QStringLiteral("Dossier") : QFileIconProvider::type(info);
    }
};

// The folder dialog's columns sized for their French headers ("Dernière
// modification" is wider than the English text they are sized for), and
// the dialog widened when it shows, so that its list holds every column
// with room for the vertical scroll bar that comes once the folders are
// listed.
class TColonnesEntieres : public QObject {
public:
    explicit TColonnesEntieres(QFileDialog& dialogue)
        : QObject(&dialogue), liste_(dialogue.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        if (!liste_) return;
        QHeaderView* entete = liste_->header();
        for (int i = 0; i < entete->count(); ++i) {
            entete->resizeSection(i, std::max(entete->sectionSize(i), entete->sectionSizeHint(i)));
            if (!entete->isSectionHidden(i)) besoin_ += entete->sectionSize(i);
        }
        besoin_ += 2 * liste_->frameWidth() + liste_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, liste_);
        dialogue.installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        // Laid out, not mapped yet: the wider size is the one that maps.
        auto* dialogue = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Show) {
            for (int essai = 0; essai < 3 && liste_->width() < besoin_; ++essai) {
                dialogue->resize(dialogue->width() + besoin_ - liste_->width(), dialogue->height());
                if (QLayout* l = dialogue->layout()) l->activate();
            }
        }
        return false;
    }

private:
    QTreeView* liste_;
    int besoin_ = 0;
};

std::uint32_t Rgb(const TCouleur& c) {
    return (static_cast<std::uint32_t>(c.R) << 16) | (static_cast<std::uint32_t>(c.G) << 8) | c.B;
}

// A menu in the colours of a style.
QString FeuilleMenu(const TPaletteStyle& p) {
    auto c = [](const TCouleur& k) { return Couleur(k).name(); };
    return QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 2px; }"
                          "QMenu::item { padding: 4px 24px 4px 24px; border: 1px solid transparent; }"
                          "QMenu::item:selected { background: %4; color: %5; border: 1px solid %3; }"
                          "QMenu::item:disabled { color: gray; }"
                          "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }")
        .arg(c(p.MenuFond), c(p.MenuTexte), c(p.MenuBordure), c(p.MenuSelection), c(p.MenuTexteSelection));
}

// A focus change inside the window, not one of the window's activation.
bool FocusDansLaFenetre(const QEvent* e) {
    const auto* f = static_cast<const QFocusEvent*>(e);
    return f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason;
}

// Every control of the model that has a widget.
constexpr TControle kControles[] = {
    TControle::Cmbx_Constructeur, TControle::CmbxTypeAmont,     TControle::CmbxNormeAmont,
    TControle::CmbxCalibreAmont,  TControle::CmbxRefAmont,      TControle::Cmbx_ConstructeurAval,
    TControle::CmbxTypeAval,      TControle::CmbxNormeAval,     TControle::CmbxCalibreAval,
    TControle::CmbxRefAval,       TControle::SmoothSpinner,     TControle::IInst,
    TControle::JvDirectoryEdit1,  TControle::JvSpeedButton1,    TControle::JvSpeedButton2,
    TControle::JvSpeedButton3,    TControle::MmResultat,
};

}  // namespace

TForm1::TForm1(TParametresDemarrage& params, int dpi, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      model_(params),
      dpi_(dpi > 0 ? dpi : 0) {
    if (dpi_ == 0) dpi_ = logicalDpiY() > 0 ? logicalDpiY() : kDpiConception;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Association et sélectivité"));
    CreeComposants();
    CreeMenu();
    FormCreate();
    Connecte();
    Reflete();
}

TForm1::~TForm1() {
    // Ended from the menu without being closed: the settings are saved now.
    SauveReglages();
    LibereFiches();
    FormDestroy();
    if (FenetrePrincipale().Fenetre == this) FenetrePrincipale() = TFenetrePrincipale{};
    if (Form1 == this) Form1 = nullptr;
}

int TForm1::Echelle(int v) const { return MetALEchelle(v, dpi_); }

QPixmap TForm1::AdapteGlyphe(const QPixmap& glyph) const {
    if (dpi_ == kDpiConception) return glyph.copy();
    if (glyph.isNull()) return QPixmap();
    return glyph.scaled(Echelle(glyph.width()), Echelle(glyph.height()), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

// ---- Components ---------------------------------------------------------------

void TForm1::CreeComposants() {
    auto nomme = [](QWidget* w, const char* nom, const char* bulle = nullptr) {
        w->setObjectName(QString::fromLatin1(nom));
        if (bulle) w->setToolTip(QString::fromUtf8(bulle));
    };
    auto label = [&](QWidget* parent, const char* nom, const char* texte) {
        auto* l = new QLabel(QString::fromUtf8(texte), parent);
        nomme(l, nom);
        return l;
    };
    auto liste = [&](QWidget* parent, const char* nom, const char* bulle) {
        auto* cb = new QComboBox(parent);
        cb->setEditable(false);
        nomme(cb, nom, bulle);
        return cb;
    };
    auto bouton = [&](QWidget* parent, const char* nom, const char* bulle) {
        auto* b = new QToolButton(parent);
        b->setAutoRaise(true);
        nomme(b, nom, bulle);
        return b;
    };

    AdvSmoothPanel1 = new TPanneauLisse(this);
    nomme(AdvSmoothPanel1, "AdvSmoothPanel1");
    LabRepBD = label(AdvSmoothPanel1, "LabRepBD", "Base de données :");
    JvDirectoryEdit1 = new TEditRepertoireWidget(AdvSmoothPanel1);
    nomme(JvDirectoryEdit1, "JvDirectoryEdit1", "Emplacement de la base de données consultée");
    JvDirectoryEdit1->Edit()->setToolTip(JvDirectoryEdit1->toolTip());
    JvSpeedButton3 = bouton(AdvSmoothPanel1, "JvSpeedButton3", nullptr);

    Image2 = label(this, "Image2", "");
    Image3 = label(this, "Image3", "");
    Image2->hide();
    Image3->hide();

    Panel1 = new TPanneauLisse(this);
    nomme(Panel1, "Panel1");
    Panel1->SetCaption(QStringLiteral("  Fonction"));
    SmoothSpinner = new TSpinnerFonction(Panel1);
    nomme(SmoothSpinner, "SmoothSpinner",
          "Sélectionnez et faites tourner la molette \npour sélectionner une fonction");
    SmoothSpinner->SetAnimationFactor(14);

    Panel2 = new TPanneauLisse(this);
    nomme(Panel2, "Panel2");
    Panel2->SetCaption(QStringLiteral("  Recherche"));
    Image1 = label(Panel2, "Image1", "");
    Image1->setScaledContents(true);

    // Upstream group.
    dxfGroupBox1 = new TPanneauLisse(Panel2);
    nomme(dxfGroupBox1, "dxfGroupBox1");
    JvPanel1 = new TPanneauLisse(dxfGroupBox1);
    nomme(JvPanel1, "JvPanel1");
    JvLabel1 = new TLabelVertical(QStringLiteral("Amont"), JvPanel1);
    nomme(JvLabel1, "JvLabel1");
    Label1 = label(dxfGroupBox1, "Label1", "Constructeur :");
    Label3 = label(dxfGroupBox1, "Label3", "Norme/");
    Label4 = label(dxfGroupBox1, "Label4", "Protection/");
    Label5 = label(dxfGroupBox1, "Label5", "Calibre :");
    Label6 = label(dxfGroupBox1, "Label6", "Référence :");
    Cmbx_Constructeur = liste(dxfGroupBox1, "Cmbx_Constructeur", "Catalogue de la protection");
    CmbxNormeAmont = liste(dxfGroupBox1, "CmbxNormeAmont", "Norme");
    CmbxTypeAmont = liste(dxfGroupBox1, "CmbxTypeAmont", "Type de protection");
    CmbxCalibreAmont = liste(dxfGroupBox1, "CmbxCalibreAmont", "Calibre");
    CmbxRefAmont = liste(dxfGroupBox1, "CmbxRefAmont", "Référence de la protection");
    JvSpeedButton2 = bouton(dxfGroupBox1, "JvSpeedButton2", "Voir la fiche de la protection");
    Label2 = label(dxfGroupBox1, "Label2", "I Inst");
    IInst = new TInterrupteurBascule(dxfGroupBox1);
    nomme(IInst, "IInst", "I instantané");
    Label7 = label(dxfGroupBox1, "Label7", "On");

    // Downstream group: the same layout.
    dxfGroupBox2 = new TPanneauLisse(Panel2);
    nomme(dxfGroupBox2, "dxfGroupBox2");
    AdvSmoothPanel2 = new TPanneauLisse(dxfGroupBox2);
    nomme(AdvSmoothPanel2, "AdvSmoothPanel2");
    JvLabel2 = new TLabelVertical(QStringLiteral("Aval"), AdvSmoothPanel2);
    nomme(JvLabel2, "JvLabel2");
    Label8 = label(dxfGroupBox2, "Label8", "Constructeur :");
    Label9 = label(dxfGroupBox2, "Label9", "Norme/");
    Label10 = label(dxfGroupBox2, "Label10", "Protection/");
    Label11 = label(dxfGroupBox2, "Label11", "Calibre :");
    Label12 = label(dxfGroupBox2, "Label12", "Référence :");
    Cmbx_ConstructeurAval = liste(dxfGroupBox2, "Cmbx_ConstructeurAval", "Catalogue de la protection");
    CmbxNormeAval = liste(dxfGroupBox2, "CmbxNormeAval", "Norme");
    CmbxTypeAval = liste(dxfGroupBox2, "CmbxTypeAval", "Type de protection");
    CmbxCalibreAval = liste(dxfGroupBox2, "CmbxCalibreAval", "Calibre");
    CmbxRefAval = liste(dxfGroupBox2, "CmbxRefAval", "Référence de la protection");
    JvSpeedButton1 = bouton(dxfGroupBox2, "JvSpeedButton1", "Voir la fiche de la protection");

    Panel3 = new TPanneauLisse(this);
    nomme(Panel3, "Panel3");
    Panel3->SetCaption(QStringLiteral("  Résultat"));
    MmResultat = new QPlainTextEdit(Panel3);
    nomme(MmResultat, "MmResultat");
    MmResultat->setReadOnly(true);
    MmResultat->setLineWrapMode(QPlainTextEdit::NoWrap);
    new TCadreEntier(MmResultat);

    // Over the function panel, at its right.
    AdvSmoothLabel1 = new TLabelTitre(this);
    nomme(AdvSmoothLabel1, "AdvSmoothLabel1");
    Image4 = label(this, "Image4", "");
    Image4->setScaledContents(true);

    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const auto& colonnes = model_.SmoothSpinner.Colonnes;
    for (int c = 0; c < TSpinnerFonction::kColonnes; ++c) {
        QStringList entries;
        for (const std::string& e : colonnes[static_cast<std::size_t>(c)].Entrees) entries << Q(e);
        SmoothSpinner->SetEntries(c, entries);
    }
}

// The pop-up menu of the menu button, from the model's items.
void TForm1::CreeMenu() {
    AdvPopupMenu1 = new QMenu(this);
    AdvPopupMenu1->setObjectName(QStringLiteral("AdvPopupMenu1"));
    AdvPopupMenu1->setToolTipsVisible(true);
    auto* radio = new QActionGroup(this);
    radio->setExclusive(true);
    auto ajoute = [this, radio](QMenu* menu, TElementMenu* e) {
        QAction* a = nullptr;
        if (e->Caption == "-") {
            a = menu->addSeparator();
        } else {
            a = menu->addAction(Q(e->Caption));
            a->setCheckable(e->AutoCheck || e->RadioItem);
            a->setChecked(e->Checked);
            if (e->RadioItem) radio->addAction(a);
            if (!e->Hint.empty()) {
                a->setStatusTip(Q(e->Hint));
                a->setToolTip(Q(e->Hint));
            }
            if (e->Default) {
                menu->setDefaultAction(a);
                QFont gras = a->font();
                gras.setBold(true);
                a->setFont(gras);
            }
            connect(a, &QAction::triggered, this, [this, e] { Execute([e] { e->Click(); }); });
        }
        a->setObjectName(Q(e->Nom));
        actions_[e->Nom] = a;
        elements_[a] = e;
    };
    for (TElementMenu* e : model_.ElementsMenu()) {
        if (e == &model_.Apparence1) {
            MenuApparence = AdvPopupMenu1->addMenu(Q(e->Caption));
            MenuApparence->setObjectName(QStringLiteral("MenuApparence"));
            MenuApparence->setToolTipsVisible(true);
            QAction* a = MenuApparence->menuAction();
            a->setObjectName(Q(e->Nom));
            actions_[e->Nom] = a;
            for (TElementMenu* style : model_.ElementsApparence()) ajoute(MenuApparence, style);
            continue;
        }
        ajoute(AdvPopupMenu1, e);
    }
    JvSpeedButton3->setMenu(AdvPopupMenu1);
    JvSpeedButton3->setPopupMode(QToolButton::InstantPopup);
    JvSpeedButton3->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
}

QAction* TForm1::Action(const std::string& nom) const {
    const auto it = actions_.find(nom);
    return it == actions_.end() ? nullptr : it->second;
}

// Places the components at their design places scaled to the resolution,
// with label columns as wide as their texts need.
void TForm1::Dispose() {
    auto R = [this](int x, int y, int w, int h) { return QRect(Echelle(x), Echelle(y), Echelle(w), Echelle(h)); };
    setFixedSize(Echelle(649), Echelle(583));

    AdvSmoothPanel1->setGeometry(R(0, 0, 649, 40));
    const int labRep = QFontMetrics(LabRepBD->font()).horizontalAdvance(LabRepBD->text()) + Echelle(4);
    LabRepBD->setGeometry(Echelle(10), Echelle(10), labRep, Echelle(20));
    const int editX = LabRepBD->geometry().right() + 1 + Echelle(6);
    JvDirectoryEdit1->setGeometry(editX, Echelle(9), Echelle(600) - editX, Echelle(22));
    JvDirectoryEdit1->SetButtonWidth(Echelle(26));
    JvSpeedButton3->setGeometry(R(608, 7, 28, 26));

    Panel1->setGeometry(R(4, 44, 641, 148));
    const QSize spin = SmoothSpinner->sizeHint();
    SmoothSpinner->setGeometry(Echelle(10), Panel1->CaptionHeight() + Echelle(4), spin.width(),
                               Echelle(148) - Panel1->CaptionHeight() - Echelle(12));
    const int titreX = Panel1->x() + SmoothSpinner->geometry().right() + 1 + Echelle(12);
    AdvSmoothLabel1->setGeometry(titreX, Echelle(44 + 30), Echelle(641) - titreX, Echelle(46));
    Image4->setGeometry(R(649 - 4 - 10 - 89, 44 + 148 - 8 - 31, 89, 31));

    Panel2->setGeometry(R(4, 196, 641, 267));
    Image1->setGeometry(R(6, 30, 96, 226));
    dxfGroupBox1->setGeometry(R(106, 26, 263, 235));
    dxfGroupBox2->setGeometry(R(372, 26, 263, 235));

    // The manufacturer and reference lists hold the longest texts (catalogue
    // names, references with their poles): they take the group's whole
    // width under their labels. The standard, type and rating lists sit
    // beside theirs.
    auto groupe = [&](TPanneauLisse* g, TPanneauLisse* bande, TLabelVertical* vertical,
                      std::array<QLabel*, 5> labels, std::array<QComboBox*, 5> listes) {
        bande->setGeometry(R(3, 6, 16, 223));
        vertical->setGeometry(0, 0, bande->width(), bande->height());
        auto largeur = [](const QLabel* l) { return QFontMetrics(l->font()).horizontalAdvance(l->text()); };
        const int lx = Echelle(22);
        const int lw = std::max({largeur(labels[1]), largeur(labels[2]), largeur(labels[3])});
        const int cx = lx + lw + Echelle(4);
        const int droite = g->width() - Echelle(4);
        for (std::size_t i : {std::size_t{0}, std::size_t{4}}) {
            labels[i]->setGeometry(lx, Echelle(i == 0 ? 6 : 136), largeur(labels[i]) + Echelle(2), Echelle(16));
            labels[i]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            listes[i]->setGeometry(lx, labels[i]->geometry().bottom() + 1, droite - lx, Echelle(22));
        }
        const int rows[3] = {52, 80, 108};
        for (std::size_t i = 1; i <= 3; ++i) {
            const int y = Echelle(rows[i - 1]);
            listes[i]->setGeometry(cx, y, droite - cx, Echelle(22));
            labels[i]->setGeometry(lx, y, lw + Echelle(2), Echelle(22));
        }
        return cx;
    };
    const int cx1 = groupe(dxfGroupBox1, JvPanel1, JvLabel1, {Label1, Label3, Label4, Label5, Label6},
                           {Cmbx_Constructeur, CmbxNormeAmont, CmbxTypeAmont, CmbxCalibreAmont, CmbxRefAmont});
    const int cx2 = groupe(dxfGroupBox2, AdvSmoothPanel2, JvLabel2, {Label8, Label9, Label10, Label11, Label12},
                           {Cmbx_ConstructeurAval, CmbxNormeAval, CmbxTypeAval, CmbxCalibreAval, CmbxRefAval});

    JvSpeedButton2->setGeometry(cx1, Echelle(180), Echelle(26), Echelle(26));
    const int l2x = cx1 + Echelle(44);
    const int l2w = QFontMetrics(Label2->font()).horizontalAdvance(Label2->text()) + Echelle(4);
    Label2->setGeometry(l2x, Echelle(183), l2w, Echelle(20));
    IInst->setGeometry(l2x + l2w + Echelle(6), Echelle(183), Echelle(40), Echelle(20));
    int l7w = 0;
    for (const char* t : {"On", "Off"}) l7w = std::max(l7w, QFontMetrics(Label7->font()).horizontalAdvance(QString::fromLatin1(t)));
    Label7->setGeometry(IInst->geometry().right() + 1 + Echelle(8), Echelle(183), l7w + Echelle(4), Echelle(20));
    JvSpeedButton1->setGeometry(cx2, Echelle(180), Echelle(26), Echelle(26));

    Panel3->setGeometry(R(4, 467, 641, 108));
    MmResultat->setGeometry(Echelle(8), Panel3->CaptionHeight() + Echelle(2), Echelle(625),
                            Echelle(108) - Panel3->CaptionHeight() - Echelle(2) - Echelle(20));

    AdvSmoothLabel1->raise();
    Image4->raise();
}

void TForm1::FormCreate() {
    // Caption with the "/A" tag, shown by the title label too.
    if (!model_.Params.EtiquetteTitre.empty())
        setWindowTitle(windowTitle() + QStringLiteral("[") + Q(model_.Params.EtiquetteTitre) + QStringLiteral("]"));
    AdvSmoothLabel1->SetText(windowTitle());

    // The settings store reads first from the hive where "DataBase" was found.
    StockageRacine = IndexRacine(RacineRegistre());
    StockageCle = kCleProgramme;
    StockageChemin.clear();

    JvDirectoryEdit1->SetDialogTitle(QStringLiteral("Répertoire de la base de données"));

    // Fonts: the desktop's interface font for the window, the panel captions
    // and the spinner; the lists keep theirs. Heights are design heights
    // scaled to the resolution.
    const QString ui = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont forme(ui);
    forme.setPixelSize(Echelle(11));
    setFont(forme);
    for (TPanneauLisse* p : {Panel1, Panel2, Panel3}) {
        QFont f(ui);
        f.setBold(true);
        f.setPixelSize(Echelle(12));
        p->SetCaptionFont(f);
    }
    for (int c = 0; c < TSpinnerFonction::kColonnes; ++c) {
        QFont f(ui), survol(ui);
        f.setPixelSize(Echelle(11));
        survol.setPixelSize(Echelle(11));
        survol.setBold(true);
        SmoothSpinner->SetColumnFonts(c, f, survol);
    }
    SmoothSpinner->SetSelectedRowHeight(Echelle(24));
    SmoothSpinner->SetTextSpacing(Echelle(22));

    const QFont listes = PoliceConception(QStringLiteral("MS Sans Serif"), Echelle(12), dpi_);
    for (QComboBox* cb : {Cmbx_Constructeur, CmbxNormeAmont, CmbxTypeAmont, CmbxCalibreAmont, CmbxRefAmont,
                          Cmbx_ConstructeurAval, CmbxNormeAval, CmbxTypeAval, CmbxCalibreAval, CmbxRefAval})
        cb->setFont(listes);

    AdvSmoothLabel1->setFont(PoliceConception(QStringLiteral("Tahoma"), Echelle(24), dpi_));

    QFont cote(ui);
    cote.setBold(true);
    cote.setPixelSize(Echelle(12));
    JvLabel1->setFont(cote);
    JvLabel2->setFont(cote);
    QFont souligne = forme;
    souligne.setUnderline(true);
    Label2->setFont(souligne);
    QFont etat = forme;
    etat.setBold(true);
    Label7->setFont(etat);

    // Pictures and glyphs.
    Image4->setPixmap(ImageLogo());
    Panel3->SetFillPicture(ImageResultat(), QSize(Echelle(90), Echelle(12)));
    const QPixmap fiche = AdapteGlyphe(GlypheFiche());
    for (QToolButton* b : {JvSpeedButton1, JvSpeedButton2}) {
        b->setIcon(QIcon(fiche));
        b->setIconSize(fiche.size());
    }
    const QPixmap menu = AdapteGlyphe(GlypheMenu());
    JvSpeedButton3->setIcon(QIcon(menu));
    JvSpeedButton3->setIconSize(menu.size());
    JvDirectoryEdit1->Button()->setIcon(QIcon(GlypheDossier()));
    JvDirectoryEdit1->Button()->setIconSize(QSize(Echelle(16), Echelle(16)));

    Dispose();

    // The directory edit shows the path fitted to its width.
    model_.ShortenPathHook = [this](const std::string& path) {
        const QLineEdit* e = JvDirectoryEdit1->Edit();
        const int w = JvDirectoryEdit1->width() - JvDirectoryEdit1->ButtonWidth() - Echelle(3);
        return ShortenPath(path, w, e->height(), e->font());
    };
    model_.ControleFocus = [this] {
        return Controle(QApplication::focusWidget());
    };
    model_.PeutPrendreFocus = [this](TControle c) {
        const QWidget* w = Widget(c);
        return w && w->isVisible() && w->isEnabled();
    };
    model_.DonneFocus = [this](TControle c) {
        // The window itself as the focus target (a handler run by the
        // program with the window as sender): an active window keeps its
        // focused control, an inactive one is only activated.
        if (c == TControle::Fenetre) {
            if (!isActiveWindow()) activateWindow();
            return;
        }
        if (QWidget* w = Widget(c)) w->setFocus(Qt::OtherFocusReason);
    };
    MontreErreur = [this](const std::string& message) {
        QMessageBox::critical(this, windowTitle(), Q(message));
    };

    // The directory edit's refusal, the folder dialog, the about box and
    // the end of the program.
    model_.MessageErreurRepertoire = [](const std::string& texte) {
        TaskMessageDlg(texte, mtError, TMsgDlgButtons{mbOK}, 0, nullptr);
    };
    // The folder dialog: directories only and no way to create one. Qt's
    // own dialog, whatever the desktop offers, so that no new-folder button
    // shows and its texts come from Qt's French translations. Its history
    // (QtProject.conf, which Qt writes into the user's config folder when
    // the dialog goes) is kept in a temporary folder for the dialog's life
    // only: the program keeps nothing but its settings.
    ChoisitRepertoire = [this](std::string& name) {
        QTemporaryDir historique;
        if (historique.isValid()) QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, historique.path());
        bool accepte = false;
        {
            TIconesDossiers icones;
            QFileDialog dialogue(this, JvDirectoryEdit1->DialogTitle(), Q(name));
            dialogue.setFileMode(QFileDialog::Directory);
            dialogue.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
            dialogue.setIconProvider(&icones);
            if (auto* bouton = dialogue.findChild<QWidget*>(QStringLiteral("newFolderButton"))) bouton->hide();
            if (auto* action = dialogue.findChild<QAction*>(QStringLiteral("qt_new_folder_action")))
                action->setVisible(false);
            new TColonnesEntieres(dialogue);
            if (dialogue.exec() == QDialog::Accepted && !dialogue.selectedFiles().isEmpty()) {
                name = dialogue.selectedFiles().constFirst().toStdString();
                accepte = true;
            }
        }
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        return accepte;
    };
    model_.AfficheAPropos = [] {
        if (AboutBox) AboutBox->exec();
    };
    model_.TermineApplication = [] { QCoreApplication::exit(0); };
    model_.FormStorage1.AppliquePlacement = [this](const TPlacement& p) { AppliquePlacement(p); };
    model_.FormStorage1.PlacementFenetre = [this] { return Placement(); };

    // The data sheets: what they read of this window, the sheet buttons and
    // the freeing of the breaker sheets in the one-sheet mode.
    TFenetrePrincipale& lien = FenetrePrincipale();
    lien.Modele = &model_;
    lien.Fenetre = this;
    lien.Dpi = dpi_;
    lien.Police = [dpi = dpi_](const QString& face, int pixelSize, bool gras) {
        return PoliceConception(face, pixelSize, dpi, gras);
    };
    lien.Places.clear();
    lien.Stockage = [this](const std::string& sousCle) -> std::unique_ptr<IStockage> {
        return std::make_unique<TStockageRegistre>(StockageRacine, StockageCle,
                                                   StockageChemin.empty() ? sousCle : StockageChemin + "\\" + sousCle);
    };
    model_.FicheAmontVisible = [] { return FDisjoncteurAmont && FDisjoncteurAmont->isVisible(); };
    model_.FicheAvalVisible = [] {
        return (FDisjoncteurAval && FDisjoncteurAval->isVisible()) || (FInterrupteur && FInterrupteur->isVisible());
    };
    model_.BtnCaracAmontClick = [this](TControle sender) { BtnCaracAmontClick(sender); };
    model_.BtnCaracAvalClick = [this](TControle sender) { BtnCaracAvalClick(sender); };
    model_.LibereFichesDisjoncteur = [] {
        delete FDisjoncteurAmont;
        delete FDisjoncteurAval;
    };
}

void TForm1::FormDestroy() {
    LibereCache(model_.Cache);
    LibereCache(model_.CacheAval);
    for (auto* flux : {&model_.FluxCor, &model_.FluxSel, &model_.FluxCsr, &model_.FluxCdi}) {
        flux->clear();
        flux->shrink_to_fit();
    }
    model_.ListeCataloguesMoteur.clear();
    model_.Cmbx_Constructeur.Clear();
    model_.Cmbx_ConstructeurAval.Clear();
}

// ---- Mirroring ----------------------------------------------------------------

template <class T>
void TForm1::RefleteListe(QComboBox* cb, const TListe<T>& liste, std::uint64_t& revision) {
    if (revision == liste.Revision() && revision != 0) return;
    revision = liste.Revision();
    const QSignalBlocker bloque(cb);
    QStringList textes;
    textes.reserve(liste.Count());
    for (int i = 0; i < liste.Count(); ++i) textes << Q(liste.Text(i));
    bool memes = cb->count() == textes.size();
    for (int i = 0; memes && i < cb->count(); ++i) memes = cb->itemText(i) == textes[i];
    if (!memes) {
        cb->clear();
        cb->addItems(textes);
        // The drop-down shows whole items even when the list is narrower.
        int w = 0;
        const QFontMetrics fm(cb->font());
        for (const QString& t : textes) w = std::max(w, fm.horizontalAdvance(t));
        cb->view()->setMinimumWidth(w + Echelle(24));
    }
    cb->setCurrentIndex(liste.ItemIndex());
    cb->setEnabled(liste.Enabled());
}

void TForm1::Reflete() {
    RefleteListe(Cmbx_Constructeur, model_.Cmbx_Constructeur, revisions_[Cmbx_Constructeur]);
    RefleteListe(CmbxTypeAmont, model_.CmbxTypeAmont, revisions_[CmbxTypeAmont]);
    RefleteListe(CmbxNormeAmont, model_.CmbxNormeAmont, revisions_[CmbxNormeAmont]);
    RefleteListe(CmbxCalibreAmont, model_.CmbxCalibreAmont, revisions_[CmbxCalibreAmont]);
    RefleteListe(CmbxRefAmont, model_.CmbxRefAmont, revisions_[CmbxRefAmont]);
    RefleteListe(Cmbx_ConstructeurAval, model_.Cmbx_ConstructeurAval, revisions_[Cmbx_ConstructeurAval]);
    RefleteListe(CmbxTypeAval, model_.CmbxTypeAval, revisions_[CmbxTypeAval]);
    RefleteListe(CmbxNormeAval, model_.CmbxNormeAval, revisions_[CmbxNormeAval]);
    RefleteListe(CmbxCalibreAval, model_.CmbxCalibreAval, revisions_[CmbxCalibreAval]);
    RefleteListe(CmbxRefAval, model_.CmbxRefAval, revisions_[CmbxRefAval]);

    const auto& colonnes = model_.SmoothSpinner.Colonnes;
    for (int c = 0; c < TSpinnerFonction::kColonnes; ++c) {
        const TColonneSpinner& col = colonnes[static_cast<std::size_t>(c)];
        SmoothSpinner->SetColumnVisible(c, col.Visible);
        if (SmoothSpinner->Selection(c) != col.Selection) SmoothSpinner->SetSelection(c, col.Selection);
    }
    Panel1->SetCaption(Q(model_.Panel1Caption));
    const int image = model_.Image1Index;
    // Each function's picture is drawn the first time it is shown.
    if (image >= 0 && image < 3) {
        QPixmap& fonction = imagesFonction_[static_cast<std::size_t>(image)];
        if (fonction.isNull()) fonction = ImageFonction(image);
        Image1->setPixmap(fonction);
    } else {
        Image1->setPixmap(QPixmap());
    }

    {
        const QSignalBlocker bloque(IInst);
        IInst->setChecked(model_.IInst.StateOn);
    }
    IInst->setVisible(model_.IInst.Visible);
    Label2->setText(Q(model_.Label2.Caption));
    Label2->setVisible(model_.Label2.Visible);
    Label7->setText(Q(model_.Label7.Caption));
    Label7->setVisible(model_.Label7.Visible);
    const TCouleur& k = model_.Label7.Couleur;
    // A new style sheet polishes and draws the label again.
    const QString couleur7 = QStringLiteral("color: rgb(%1, %2, %3);").arg(k.R).arg(k.G).arg(k.B);
    if (Label7->styleSheet() != couleur7) Label7->setStyleSheet(couleur7);

    const std::string memo = model_.MmResultat.Text();
    if (!memoReflete_ || memo != memo_) {
        memo_ = memo;
        memoReflete_ = true;
        MmResultat->setPlainText(Q(memo));
    }

    QLineEdit* edit = JvDirectoryEdit1->Edit();
    const QString rep = Q(model_.JvDirectoryEdit1.Text);
    if (edit->text() != rep) {
        const QSignalBlocker bloque(edit);
        edit->setText(rep);
    }
    JvDirectoryEdit1->setEnabled(model_.JvDirectoryEdit1.Enabled);
    edit->setReadOnly(model_.JvDirectoryEdit1.ReadOnly);

    for (const auto& [a, e] : elements_)
        if (a->isCheckable() && a->isChecked() != e->Checked) a->setChecked(e->Checked);
    AdvPopupMenu1->setToolTipsVisible(model_.ShowHint);
    MenuApparence->setToolTipsVisible(model_.ShowHint);
    if (!model_.ShowHint) QToolTip::hideText();
    RefleteStyle();
}

void TForm1::RefleteStyle() {
    const TMainModel& m = model_;
    const std::vector<std::uint32_t> etat = {
        static_cast<std::uint32_t>(m.AdvFormStyler1.Style), static_cast<std::uint32_t>(m.AdvMenuOfficeStyler1.Style),
        Rgb(m.AdvSmoothPanel1.Remplissage), Rgb(m.AdvSmoothPanel1.DebutLegende), Rgb(m.Color),
        Rgb(m.JvLabel1.Couleur), Rgb(m.JvLabel2.Couleur), Rgb(m.IInstColor)};
    if (etat == styleReflete_) return;
    styleReflete_ = etat;

    // What the form styler paints: the top panel in the colours it holds,
    // the other panels and the labels over the top panel in the style's.
    AdvSmoothPanel1->SetColors(Couleur(m.AdvSmoothPanel1.Remplissage), Couleur(m.AdvSmoothPanel1.DebutLegende));
    if (const TPaletteStyle* p = PaletteStyle(m.AdvFormStyler1.Style)) {
        for (TPanneauLisse* panneau : {Panel1, Panel2, Panel3, dxfGroupBox1, dxfGroupBox2})
            panneau->SetColors(Couleur(p->Panneau), Couleur(p->Legende));
        for (TPanneauLisse* bande : {JvPanel1, AdvSmoothPanel2}) bande->SetColors(Couleur(p->Bande), Couleur(p->Legende));
        QPalette texte = LabRepBD->palette();
        texte.setColor(QPalette::WindowText, Couleur(p->TexteHaut));
        LabRepBD->setPalette(texte);
    }
    // What the program applies from the top panel's colours.
    JvLabel1->SetColor(Couleur(m.JvLabel1.Couleur));
    JvLabel2->SetColor(Couleur(m.JvLabel2.Couleur));
    IInst->SetBackground(Couleur(m.IInstColor));
    if (const TPaletteStyle* p = PaletteStyle(m.AdvMenuOfficeStyler1.Style)) {
        AdvPopupMenu1->setStyleSheet(FeuilleMenu(*p));
        MenuApparence->setStyleSheet(FeuilleMenu(*p));
    }
    update();
}

void TForm1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Couleur(model_.Color));
}

// ---- User actions -------------------------------------------------------------

void TForm1::Execute(const std::function<void()>& handler) {
    std::string erreur;
    try {
        handler();
    } catch (const std::exception& e) {
        erreur = e.what();
        if (erreur.empty()) erreur = "?";
    }
    Reflete();
    if (!erreur.empty() && MontreErreur) MontreErreur(erreur);
}

void TForm1::Connecte() {
    struct Liaison {
        QComboBox* cb;
        std::function<void(int)> action;
    };
    auto m = &model_;
    const Liaison liaisons[] = {
        {Cmbx_Constructeur, [m](int i) { m->Cmbx_Constructeur.SetItemIndex(i); m->Cmbx_ConstructeurChange(TControle::Cmbx_Constructeur); }},
        {CmbxTypeAmont, [m](int i) { m->CmbxTypeAmont.SetItemIndex(i); m->CmbxTypeAmontChange(TControle::CmbxTypeAmont); }},
        {CmbxNormeAmont, [m](int i) { m->CmbxNormeAmont.SetItemIndex(i); m->CmbxNormeAmontChange(TControle::CmbxNormeAmont); }},
        {CmbxCalibreAmont, [m](int i) { m->CmbxCalibreAmont.SetItemIndex(i); m->CmbxCalibreAmontChange(TControle::CmbxCalibreAmont); }},
        {CmbxRefAmont, [m](int i) { m->CmbxRefAmont.SetItemIndex(i); m->CmbxRefAmontChange(TControle::CmbxRefAmont); }},
        {Cmbx_ConstructeurAval, [m](int i) { m->Cmbx_ConstructeurAval.SetItemIndex(i); m->Cmbx_ConstructeurAvalChange(TControle::Cmbx_ConstructeurAval); }},
        {CmbxTypeAval, [m](int i) { m->CmbxTypeAval.SetItemIndex(i); m->CmbxTypeAvalChange(TControle::CmbxTypeAval); }},
        {CmbxNormeAval, [m](int i) { m->CmbxNormeAval.SetItemIndex(i); m->CmbxNormeAvalChange(TControle::CmbxNormeAval); }},
        {CmbxCalibreAval, [m](int i) { m->CmbxCalibreAval.SetItemIndex(i); m->CmbxCalibreAvalChange(TControle::CmbxCalibreAval); }},
        {CmbxRefAval, [m](int i) { m->CmbxRefAval.SetItemIndex(i); m->CmbxRefAvalChange(TControle::CmbxRefAval); }},
    };
    for (const Liaison& l : liaisons) {
        auto action = l.action;
        connect(l.cb, &QComboBox::activated, this, [this, action](int i) { Execute([&] { action(i); }); });
    }

    connect(SmoothSpinner, &TSpinnerFonction::selectedValueChanged, this, [this](int column, int index) {
        Execute([&] {
            model_.SmoothSpinner.Colonnes.at(static_cast<std::size_t>(column)).Selection = index;
            model_.SmoothSpinnerSelectedValueChanged(TControle::SmoothSpinner, column, index);
        });
    });
    connect(SmoothSpinner, &TSpinnerFonction::mouseEntered, this,
            [this] { Execute([&] { model_.SmoothSpinnerMouseEnter(TControle::SmoothSpinner); }); });
    connect(SmoothSpinner, &TSpinnerFonction::mouseLeft, this,
            [this] { Execute([&] { model_.SmoothSpinnerMouseLeave(TControle::SmoothSpinner); }); });
    connect(Panel1, &TPanneauLisse::mouseEntered, this,
            [this] { Execute([&] { model_.Panel1MouseEnter(TControle::Aucun); }); });
    connect(IInst, &QAbstractButton::clicked, this,
            [this](bool on) { Execute([&] { model_.IInst.SetStateOn(on); }); });
    // The sheet buttons. The top panel's button drops its menu when it is
    // pressed (by the mouse, the space bar or the program's click) and
    // holds it until it closes, the chosen item's work done; its click
    // handler runs then, whatever was chosen. Its own slot, connected when
    // the button was made, runs before this one; a mouse click ends in the
    // menu, so the press stands for the click.
    connect(JvSpeedButton2, &QToolButton::clicked, this,
            [this] { Execute([this] { BtnCaracAmontClick(TControle::JvSpeedButton2); }); });
    connect(JvSpeedButton3, &QToolButton::pressed, this, [this] {
        if (AdvPopupMenu1->isVisible()) return;  // a menu that does not hold the press
        Execute([this] { BtnCaracAmontClick(TControle::JvSpeedButton3); });
    });
    connect(JvSpeedButton1, &QToolButton::clicked, this,
            [this] { Execute([this] { BtnCaracAvalClick(TControle::JvSpeedButton1); }); });

    // The directory edit: entering and leaving it, and its folder button.
    JvDirectoryEdit1->Edit()->installEventFilter(this);
    connect(JvDirectoryEdit1->Button(), &QToolButton::clicked, this, [this] { ClicDossier(); });
    // Help bubbles off: no tool tip of this window is shown.
    qApp->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::ToolTip && !model_.ShowHint) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && w->window() == this) return true;
    }
    if (o == JvDirectoryEdit1->Edit()) {
        // The edit is entered when it becomes the window's focused control,
        // by the first focus when the window opens too; it is left when
        // another control of the window takes the focus. A focus that goes
        // to another window and comes back neither leaves nor enters it.
        if (e->type() == QEvent::FocusIn && !repertoireEntre_) {
            repertoireEntre_ = true;
            Execute([this] { model_.DEdtRepEnter(TControle::JvDirectoryEdit1); });
        } else if (e->type() == QEvent::FocusOut && repertoireEntre_ && FocusDansLaFenetre(e)) {
            repertoireEntre_ = false;
            Execute([this] {
                model_.JvDirectoryEdit1.Text = JvDirectoryEdit1->Edit()->text().toStdString();
                model_.DEdtRepExit(TControle::JvDirectoryEdit1);
            });
        }
    }
    return QWidget::eventFilter(o, e);
}

// The folder button: the dialog opens at the database directory; a folder
// chosen goes through the same acceptance as a typed one.
void TForm1::ClicDossier() {
    Execute([this] {
        std::string name;
        bool action = true;
        model_.JvDirectoryEdit1BeforeDialog(TControle::JvDirectoryEdit1, name, action);
        Reflete();
        if (!action || !ChoisitRepertoire || !ChoisitRepertoire(name)) return;
        model_.JvDirectoryEdit1AfterDialog(TControle::JvDirectoryEdit1, name, action);
        model_.JvDirectoryEdit1.Text = name;
    });
}

// ---- Data sheets --------------------------------------------------------------

namespace {

// The same internal reference: the same length, the same characters.
template <int N>
bool MemeReference(const TextField<N>& a, const TextField<N>& b) {
    return a.Bytes() == b.Bytes();
}

// The sheet buttons' handlers run with the window as sender when a change
// on the window refreshes a visible sheet.
bool ParLeProgramme(TControle sender) { return sender == TControle::Fenetre; }

// Shows a modeless sheet. One shown for a change on the main window leaves
// the activation there, so that the keys go on to the list that changed;
// one that the user asked for is activated as any window that opens. Qt
// hands the attribute to the window system when it makes the sheet's
// window and not afterwards: a sheet shown again is told on its window.
void MontreNonModale(TFiche* fiche, bool sansActiver) {
    fiche->setAttribute(Qt::WA_ShowWithoutActivating, sansActiver);
    if (QWindow* w = fiche->windowHandle()) w->setProperty("_q_showWithoutActivating", sansActiver);
    fiche->show();
}

// Shows a new sheet: modally, then freed whatever happened while it was
// shown (its variable is cleared with it); or modeless, and kept.
void MontreFiche(TFiche* fiche, bool modale, bool sansActiver) {
    if (!modale) {
        MontreNonModale(fiche, sansActiver);
        return;
    }
    const QPointer<TFiche> garde(fiche);
    struct Libere {
        const QPointer<TFiche>& f;
        ~Libere() { delete f.data(); }
    } libere{garde};
    fiche->exec();
}

const TextField<25>& RefInterne(const TDisjoncteurRec& r) { return r.Ref_Interne; }
const TextField<25>& RefInterne(const TInterrupteurRec& r) { return r.RefInterne; }

// An open sheet of the same device is made visible again (true); one of
// another device is freed.
template <class F, class R>
bool Reprend(F*& fiche, const R& appareil, bool sansActiver) {
    if (!fiche) return false;
    if (MemeReference(RefInterne(fiche->Appareil), RefInterne(appareil))) {
        if (!fiche->isVisible()) MontreNonModale(fiche, sansActiver);
        fiche->raise();
        return true;
    }
    delete fiche;
    return false;
}

}  // namespace

void TForm1::BtnCaracAmontClick(TControle sender) {
    TMainModel& m = model_;
    m.ChoisitCote(true);
    // No device can be chosen: no sheet.
    if (m.CmbxCalibreAmont.SelectedText().empty()) {
        delete FDisjoncteurAmont;
        return;
    }
    if (Reprend(FDisjoncteurAmont, m.DisjAmont, ParLeProgramme(sender))) return;
    CreeFicheDisjoncteur(static_cast<std::uint8_t>(m.CmbxTypeAmont.ItemIndex()),
                         static_cast<std::uint8_t>(m.CmbxNormeAmont.ItemIndex()), m.DisjAmont, m.EnteteAmont, true);
    MontreFiche(FDisjoncteurAmont, m.FicheModale, ParLeProgramme(sender));
}

void TForm1::BtnCaracAvalClick(TControle sender) {
    TMainModel& m = model_;
    m.ChoisitCote(false);
    const auto type = static_cast<std::uint8_t>(m.CmbxTypeAval.ItemIndex());
    const auto norme = static_cast<std::uint8_t>(m.CmbxNormeAval.ItemIndex());
    if (m.CmbxCalibreAval.SelectedText().empty()) {
        delete FInterrupteur;
        delete FDisjoncteurAval;
        return;
    }
    if (m.TypeIndex < 7) {
        // A breaker.
        delete FInterrupteur;
        if (Reprend(FDisjoncteurAval, m.DisjAval, ParLeProgramme(sender))) return;
        CreeFicheDisjoncteur(type, norme, m.DisjAval, m.EnteteAval, false);
        MontreFiche(FDisjoncteurAval, m.FicheModale, ParLeProgramme(sender));
    } else {
        // "Interrupteur": the switch of a coordination.
        delete FDisjoncteurAval;
        if (Reprend(FInterrupteur, m.InterAval, ParLeProgramme(sender))) return;
        CreeFicheInterrupteur(type, norme, m.InterAval, m.EnteteAval);
        MontreFiche(FInterrupteur, m.FicheModale, ParLeProgramme(sender));
    }
}

void TForm1::LibereFiches() {
    delete FDisjoncteurAmont;
    delete FDisjoncteurAval;
    delete FInterrupteur;
}

// ---- Focus --------------------------------------------------------------------

QWidget* TForm1::Widget(TControle c) const {
    switch (c) {
    case TControle::Fenetre: return const_cast<TForm1*>(this);
    case TControle::Cmbx_Constructeur: return Cmbx_Constructeur;
    case TControle::CmbxTypeAmont: return CmbxTypeAmont;
    case TControle::CmbxNormeAmont: return CmbxNormeAmont;
    case TControle::CmbxCalibreAmont: return CmbxCalibreAmont;
    case TControle::CmbxRefAmont: return CmbxRefAmont;
    case TControle::Cmbx_ConstructeurAval: return Cmbx_ConstructeurAval;
    case TControle::CmbxTypeAval: return CmbxTypeAval;
    case TControle::CmbxNormeAval: return CmbxNormeAval;
    case TControle::CmbxCalibreAval: return CmbxCalibreAval;
    case TControle::CmbxRefAval: return CmbxRefAval;
    case TControle::SmoothSpinner: return SmoothSpinner;
    case TControle::IInst: return IInst;
    case TControle::JvDirectoryEdit1: return JvDirectoryEdit1->Edit();
    case TControle::JvSpeedButton1: return JvSpeedButton1;
    case TControle::JvSpeedButton2: return JvSpeedButton2;
    case TControle::JvSpeedButton3: return JvSpeedButton3;
    case TControle::MmResultat: return MmResultat;
    default: return nullptr;
    }
}

TControle TForm1::Controle(const QWidget* w) const {
    if (!w) return TControle::Aucun;
    for (TControle c : kControles)
        if (Widget(c) == w) return c;
    return TControle::Aucun;
}

// ---- First show ---------------------------------------------------------------

void TForm1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!premierAffichage_ || e->spontaneous()) return;
    premierAffichage_ = false;
    // Centred on the desktop.
    if (const QScreen* s = screen()) {
        const QRect zone = s->availableGeometry();
        PlaceCadre(*this, zone.center() - QPoint(width() / 2, height() / 2));
    }
    Execute([this] { PremierAffichage(); });
    // Wherever it was put, the window shows whole.
    RentreSurEcran(*this);
}

// The form storage restores the placement, the stored properties and values
// from the hive found at start-up, then the scan and the first full load
// run; the show handler then turns the store to the current user's hive.
void TForm1::PremierAffichage() {
    try {
        TStockageRegistre store(StockageRacine, StockageCle, StockageChemin);
        model_.FormStorage1.RestoreFormPlacement(store);
    } catch (...) {
        FormShow();
        throw;
    }
    FormShow();
}

void TForm1::FormShow() {
    RacineRegistre() = TRacine::CurrentUser;
    StockageRacine = IndexRacine(RacineRegistre());
}

void TForm1::closeEvent(QCloseEvent* e) {
    SauveReglages();
    // The program ends with its window: so do the sheets.
    LibereFiches();
    QWidget::closeEvent(e);
}

// A save that fails tells the user which file could not be written; the
// file stays as it was.
bool TForm1::SauveReglages() {
    if (!model_.FormStorage1.Restored() || model_.FormStorage1.Saved()) return true;
    bool ok = false;
    try {
        TStockageRegistre store(StockageRacine, StockageCle, StockageChemin);
        ok = model_.FormStorage1.SaveFormPlacement(store);
    } catch (const std::exception&) {
    }
    if (!ok) {
        const std::string fichier = HiveFileName(HandleRacine(RacineIndex(StockageRacine)));
        TaskMessageDlg(ResStr("SReglagesNonEnregistres") + "\r\n" + Remplit(ResStr("SFichierReglagesNonEcrit"), {fichier}),
                       mtError, TMsgDlgButtons{mbOK}, 0, nullptr);
    }
    return ok;
}

// A stored position, the frame's top left corner (the measure in which the
// placement is saved), is taken when the window's title bar would be on a
// screen; otherwise the window stays centred. A window closed minimised
// comes back in its normal state.
void TForm1::AppliquePlacement(const TPlacement& p) {
    // In 64 bits: a stored position may be anywhere in the 32-bit range.
    const int64_t gauche = p.Left, haut = p.Top;
    const int64_t droite = gauche + frameGeometry().width() - 1, bas = haut + Echelle(24) - 1;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect z = s->availableGeometry();
        if (gauche <= z.right() && droite >= z.left() && haut <= z.bottom() && bas >= z.top()) {
            PlaceCadre(*this, QPoint(p.Left, p.Top));
            return;
        }
    }
}

// The frame's position, as PlaceCadre takes it.
TPlacement TForm1::Placement() const {
    TPlacement p;
    const QPoint place = PlaceDe(*this);
    p.Left = place.x();
    p.Top = place.y();
    p.State = isMinimized() ? 1 : 0;
    return p;
}

}  // namespace trev
