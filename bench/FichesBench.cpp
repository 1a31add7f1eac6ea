// The data sheets on the largest database: from the click on a sheet button
// to the sheet shown and painted with its "Fiche" page filled, offscreen,
// in the two-sheet mode (the sheets are modeless).
//
// BM_FicheNouvelle_*: the side's sheet does not exist: it is created, its
// record written into its grid and its page filled. BM_FicheReprise_*: the
// sheet of the same device exists, closed: it is shown again as it was.
// BM_FichePremiere_*: the first sheet of the process (cold), in a process
// of its own. BM_CopieEnregistrement: the plain copy of a breaker record and its
// catalogue header.
//
// The baselines (_Brut) show a plain QDialog with the same widgets as the
// sheet, of Qt's own classes, at the same places, with the same fonts and
// the same texts (each label, edit, box, button, tab and list item), the
// same page shown ("Fiche"), the same background and tab colours, the tabs
// at the pager's height, the same alignments, word wraps, read-only edits,
// check marks only where the sheet has them and lists without scroll bars
// where its lists have none: it paints the same picture as the sheet. It is
// made the same way (new: created and filled; reused: shown again), from
// the same click to the same paint. The widgets and texts are those of a sheet
// of the same kind opened once before the measures. The baseline leaves
// out what a sheet adds on purpose: the record read from the main window
// and written into the sheet's grid (on the page that is not shown, here a
// plain widget), the texts read back from that grid, the sheet's own
// widget classes (the pager, the checked lists) and the
// settings it restores.
//
// Run: FichesBench [google benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Demarrage.h"
#include "app/UTrevalonder.h"
#include "bench/Rapport.h"
#include "bench/support/Dossier.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "platform/RuntimeDir.h"
#include "sheets/UFicheInter.h"
#include "sheets/UListeProt.h"
#include "tools/Writer.h"

namespace {

using namespace trev;
using bench::Dossier;

// Waits until the window has been painted.
void AttendPeinture(QWidget& fenetre) {
    struct Peinture : QObject {
        bool faite = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) faite = true;
            return false;
        }
    } peinture;
    fenetre.installEventFilter(&peinture);
    fenetre.update();
    while (!peinture.faite) QApplication::processEvents();
    fenetre.removeEventFilter(&peinture);
}

// The main window on the largest database, with the first catalogue and
// its first references chosen and two sheets allowed.
class Banc {
public:
    // `base`: the database written by another bench (empty: written here).
    explicit Banc(const std::string& base = "") : baseDonnee_(base) {
        if (baseDonnee_.empty()) {
            base_ = std::make_unique<Dossier>("trev-fiches-db-");
            writer::EcritGrandeBase(base_->Dir());
            baseDonnee_ = base_->Dir();
        }
        SetRegistryDir(registre_.Dir());
        RacineRegistre() = TRacine::CurrentUser;
        TRegistry reg(HKEY_CURRENT_USER);
        reg.OpenKey(kCleProgramme, true);
        reg.WriteString("DataBase", baseDonnee_);
        reg.WriteInteger("SelectedFunction", 12);
        reg.WriteInteger("CmbxRefAmont_ItemIndex", 0);
        reg.WriteInteger("CmbxRefAval_ItemIndex", 0);
        reg.WriteBool("FicheModale", false);
        reg.CloseKey();
        ChargePolicesConception();
        fenetre_ = std::make_unique<TForm1>(params_, 96);
        fenetre_->show();
        QApplication::processEvents();
    }
    ~Banc() {
        fenetre_.reset();
        SetRegistryDir("");
    }
    TForm1& Fenetre() { return *fenetre_; }
    const std::string& Base() const { return baseDonnee_; }

private:
    std::unique_ptr<Dossier> base_;
    Dossier registre_{"trev-fiches-reg-"};
    std::string baseDonnee_;
    TParametresDemarrage params_;
    std::unique_ptr<TForm1> fenetre_;
};

Banc* banc = nullptr;

template <class F>
void Fiche(benchmark::State& state, bool interrupteur, bool nouvelle, F*& variable) {
    TForm1& f = banc->Fenetre();
    f.Model().CodeFonction = interrupteur ? 102 : 12;
    f.Model().PlaceSpinner();
    f.Reflete();
    QWidget* bouton = interrupteur ? static_cast<QWidget*>(f.JvSpeedButton1) : f.JvSpeedButton2;
    QTest::mouseClick(bouton, Qt::LeftButton);
    for (auto _ : state) {
        state.PauseTiming();
        if (nouvelle)
            delete variable;
        else if (variable)
            variable->hide();
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(bouton, Qt::LeftButton);
        if (!variable || !variable->isVisible()) {
            state.SkipWithError("no sheet shown");
            break;
        }
        AttendPeinture(*variable);
    }
    delete variable;
}

// ---- The plain dialog of a sheet's widgets --------------------------------

// One widget of the plain copy: its parent (an index into the plan, -1 the
// dialog), its kind, place, font and texts.
struct Element {
    enum Genre { Widget, Frame, Label, Edit, Case, Bouton, Groupe, Liste, Onglets } genre = Widget;
    int parent = -1;
    QRect place;
    bool visible = true;
    bool police = false;
    QFont font;
    QString texte;
    bool coche = false;
    int courant = 0;  // tabs: the page shown
    bool remplit = false;  // its background filled, in its own colour
    QColor fond;
    QString style;  // tabs: the tab bar's style sheet
    int hauteurOnglet = 0;  // tabs: the tabs' height
    int alignement = 0;  // labels and edits
    bool retour = false;  // labels: words wrapped
    bool lectureSeule = false;  // edits
    bool barres = true;  // lists: scroll bars as needed (else none)
    bool selection = true;  // lists: items can be selected
    std::vector<std::pair<QString, int>> items;  // list items (text, check state) or tabs (text, page)
};

struct Plan {
    QString titre;
    QSize taille;
    QFont font;
    QColor fond;
    std::vector<Element> elements;
};

// The widgets of a sheet as they stand, children of Qt's own widgets left
// to those widgets.
void Releve(const QWidget& w, int parent, Plan& plan) {
    for (QObject* o : w.children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
        Element e;
        e.parent = parent;
        e.place = c->geometry();
        e.visible = !c->isHidden();
        e.police = c->testAttribute(Qt::WA_SetFont);
        e.font = c->font();
        e.remplit = c->autoFillBackground();
        e.fond = c->palette().color(QPalette::Window);
        bool feuille = true;
        if (auto* t = qobject_cast<QTabWidget*>(c)) {
            e.genre = Element::Onglets;
            e.courant = t->currentIndex();
            e.style = t->tabBar()->styleSheet();
            e.hauteurOnglet = t->count() ? t->tabBar()->tabRect(0).height() : 0;
            plan.elements.push_back(e);
            const int moi = static_cast<int>(plan.elements.size()) - 1;
            for (int i = 0; i < t->count(); ++i) {
                Element page;
                page.parent = moi;
                page.font = t->widget(i)->font();
                page.remplit = t->widget(i)->autoFillBackground();
                page.fond = t->widget(i)->palette().color(QPalette::Window);
                plan.elements.push_back(page);
                const int p = static_cast<int>(plan.elements.size()) - 1;
                plan.elements[static_cast<std::size_t>(moi)].items.emplace_back(t->tabText(i), p);
                Releve(*t->widget(i), p, plan);
            }
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(c)) {
            e.genre = Element::Label, e.texte = l->text();
            e.alignement = static_cast<int>(l->alignment()), e.retour = l->wordWrap();
        } else if (auto* ed = qobject_cast<QLineEdit*>(c)) {
            e.genre = Element::Edit, e.texte = ed->text();
            e.alignement = static_cast<int>(ed->alignment()), e.lectureSeule = ed->isReadOnly();
        } else if (auto* b = qobject_cast<QCheckBox*>(c)) {
            e.genre = Element::Case, e.texte = b->text(), e.coche = b->isChecked();
        } else if (auto* b2 = qobject_cast<QAbstractButton*>(c)) {
            e.genre = Element::Bouton, e.texte = b2->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            e.genre = Element::Groupe, e.texte = g->title(), feuille = false;
        } else if (auto* li = qobject_cast<QListWidget*>(c)) {
            e.genre = Element::Liste;
            e.barres = li->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            e.selection = li->selectionMode() != QAbstractItemView::NoSelection;
            for (int i = 0; i < li->count(); ++i) {
                const QVariant coche = li->item(i)->data(Qt::CheckStateRole);
                e.items.emplace_back(li->item(i)->text(), coche.isValid() ? coche.toInt() : -1);
            }
        } else if (qobject_cast<QFrame*>(c) && !qobject_cast<QAbstractScrollArea*>(c)) {
            e.genre = Element::Frame, feuille = false;
        } else {
            // The grid and any other widget of the sheet's own: a plain
            // widget in its place, with what it holds.
            feuille = qobject_cast<QAbstractScrollArea*>(c) != nullptr || c->inherits("TCustomFSpread");
        }
        plan.elements.push_back(e);
        if (!feuille) Releve(*c, static_cast<int>(plan.elements.size()) - 1, plan);
    }
}

Plan ReleveFiche(const QWidget& fiche) {
    Plan plan;
    plan.titre = fiche.windowTitle();
    plan.taille = fiche.size();
    plan.font = fiche.font();
    plan.fond = fiche.palette().color(QPalette::Window);
    Releve(fiche, -1, plan);
    return plan;
}

// Tabs at a given height, as the sheet's pager draws them.
class Onglets : public QTabWidget {
public:
    Onglets(QWidget* parent, int hauteur) : QTabWidget(parent) { setTabBar(new Barre(hauteur)); }

private:
    class Barre : public QTabBar {
    public:
        explicit Barre(int hauteur) : hauteur_(hauteur) {}

    protected:
        QSize tabSizeHint(int index) const override {
            QSize s = QTabBar::tabSizeHint(index);
            if (hauteur_ > 0) s.setHeight(hauteur_);
            return s;
        }

    private:
        int hauteur_;
    };
};

void Colore(QWidget& w, const QColor& fond) {
    QPalette p = w.palette();
    p.setColor(QPalette::Window, fond);
    w.setPalette(p);
}

// The plain dialog of the plan, created and filled.
QDialog* Construit(const Plan& plan) {
    auto* d = new QDialog;
    d->setWindowTitle(plan.titre);
    d->setFont(plan.font);
    Colore(*d, plan.fond);
    d->resize(plan.taille);
    std::vector<QWidget*> faits(plan.elements.size(), nullptr);
    std::vector<bool> pages(plan.elements.size(), false);
    for (const Element& e : plan.elements)
        if (e.genre == Element::Onglets)
            for (const auto& [texte, page] : e.items) pages[static_cast<std::size_t>(page)] = true;
    for (std::size_t i = 0; i < plan.elements.size(); ++i) {
        const Element& e = plan.elements[i];
        QWidget* parent = e.parent < 0 ? d : faits[static_cast<std::size_t>(e.parent)];
        if (pages[i]) parent = nullptr;  // added to its tabs below
        QWidget* w = nullptr;
        switch (e.genre) {
            case Element::Widget: w = new QWidget(parent); break;
            case Element::Frame: w = new QFrame(parent); break;
            case Element::Label: {
                auto* l = new QLabel(e.texte, parent);
                l->setAlignment(static_cast<Qt::Alignment>(e.alignement));
                l->setWordWrap(e.retour);
                w = l;
                break;
            }
            case Element::Edit: {
                auto* l = new QLineEdit(e.texte, parent);
                l->setAlignment(static_cast<Qt::Alignment>(e.alignement));
                l->setReadOnly(e.lectureSeule);
                w = l;
                break;
            }
            case Element::Case: {
                auto* b = new QCheckBox(e.texte, parent);
                b->setChecked(e.coche);
                w = b;
                break;
            }
            case Element::Bouton: w = new QPushButton(e.texte, parent); break;
            case Element::Groupe: w = new QGroupBox(e.texte, parent); break;
            case Element::Liste: {
                auto* l = new QListWidget(parent);
                if (!e.barres) {
                    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                }
                if (!e.selection) l->setSelectionMode(QAbstractItemView::NoSelection);
                for (const auto& [texte, coche] : e.items) {
                    auto* item = new QListWidgetItem(texte, l);
                    if (coche >= 0) {
                        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                        item->setCheckState(static_cast<Qt::CheckState>(coche));
                    }
                }
                w = l;
                break;
            }
            case Element::Onglets: w = new Onglets(parent, e.hauteurOnglet); break;
        }
        faits[i] = w;
        if (e.police) w->setFont(e.font);
        if (e.remplit) {
            Colore(*w, e.fond);
            w->setAutoFillBackground(true);
        }
        if (pages[i]) continue;
        w->setGeometry(e.place);
        if (!e.visible) w->hide();
    }
    for (std::size_t i = 0; i < plan.elements.size(); ++i) {
        const Element& e = plan.elements[i];
        if (e.genre != Element::Onglets) continue;
        auto* t = static_cast<QTabWidget*>(faits[i]);
        for (const auto& [texte, page] : e.items) t->addTab(faits[static_cast<std::size_t>(page)], texte);
        t->setCurrentIndex(e.courant);
        if (!e.style.isEmpty()) t->tabBar()->setStyleSheet(e.style);
    }
    return d;
}

// A sheet of the side's kind opened and closed once, its widgets taken.
template <class F>
Plan PlanFiche(bool interrupteur, F*& variable) {
    TForm1& f = banc->Fenetre();
    f.Model().CodeFonction = interrupteur ? 102 : 12;
    f.Model().PlaceSpinner();
    f.Reflete();
    QWidget* bouton = interrupteur ? static_cast<QWidget*>(f.JvSpeedButton1) : f.JvSpeedButton2;
    QTest::mouseClick(bouton, Qt::LeftButton);
    Plan plan;
    if (variable) {
        AttendPeinture(*variable);
        plan = ReleveFiche(*variable);
    }
    delete variable;
    QApplication::processEvents();
    return plan;
}

// The plain dialog, from a click on a plain button to its paint.
void Simple(benchmark::State& state, const Plan& plan, bool nouvelle) {
    if (plan.elements.empty()) {
        state.SkipWithError("no sheet to copy");
        return;
    }
    TForm1& f = banc->Fenetre();
    QPushButton bouton(QStringLiteral("Fiche"), &f);
    bouton.setGeometry(0, 0, 40, 20);
    bouton.show();
    QDialog* d = nullptr;
    QObject::connect(&bouton, &QPushButton::clicked, [&] {
        if (!d) d = Construit(plan);
        d->show();
    });
    QTest::mouseClick(&bouton, Qt::LeftButton);
    for (auto _ : state) {
        state.PauseTiming();
        if (nouvelle) {
            delete d;
            d = nullptr;
        } else {
            d->hide();
        }
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(&bouton, Qt::LeftButton);
        AttendPeinture(*d);
    }
    state.counters["widgets"] = static_cast<double>(plan.elements.size());
    delete d;
}

const Plan& PlanDisjoncteur() {
    static const Plan plan = PlanFiche(false, FDisjoncteurAmont);
    return plan;
}
const Plan& PlanInterrupteur() {
    static const Plan plan = PlanFiche(true, FInterrupteur);
    return plan;
}

void BM_FicheNouvelle_Disjoncteur_Brut(benchmark::State& s) { Simple(s, PlanDisjoncteur(), true); }
void BM_FicheReprise_Disjoncteur_Brut(benchmark::State& s) { Simple(s, PlanDisjoncteur(), false); }
void BM_FicheNouvelle_Interrupteur_Brut(benchmark::State& s) { Simple(s, PlanInterrupteur(), true); }
void BM_FicheReprise_Interrupteur_Brut(benchmark::State& s) { Simple(s, PlanInterrupteur(), false); }
BENCHMARK(BM_FicheNouvelle_Disjoncteur_Brut)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FicheReprise_Disjoncteur_Brut)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FicheNouvelle_Interrupteur_Brut)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FicheReprise_Interrupteur_Brut)->Unit(benchmark::kMillisecond)->Iterations(30);

// ---- The first open in a process ------------------------------------------
// BM_FichePremiere_*: the first sheet, or the first plain dialog (_Brut),
// opened in a process of its own once its main window is shown on the same
// database: this program starts again in that mode, measures from the
// click to the paint, and gives the time on its output.

constexpr const char* kFroid = "--froid=";

void EcritPlan(const Plan& plan, const QString& fichier) {
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly)) return;
    QDataStream out(&f);
    out << plan.titre << plan.taille << plan.font << plan.fond << static_cast<qint32>(plan.elements.size());
    for (const Element& e : plan.elements) {
        out << static_cast<qint32>(e.genre) << static_cast<qint32>(e.parent) << e.place << e.visible << e.police
            << e.font << e.texte << e.coche << static_cast<qint32>(e.courant) << e.remplit << e.fond << e.style
            << static_cast<qint32>(e.hauteurOnglet) << static_cast<qint32>(e.alignement) << e.retour << e.lectureSeule
            << e.barres << e.selection << static_cast<qint32>(e.items.size());
        for (const auto& [texte, n] : e.items) out << texte << static_cast<qint32>(n);
    }
}

Plan LitPlan(const QString& fichier) {
    Plan plan;
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) return plan;
    QDataStream in(&f);
    qint32 n = 0;
    in >> plan.titre >> plan.taille >> plan.font >> plan.fond >> n;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        Element e;
        qint32 genre = 0, parent = 0, courant = 0, hauteur = 0, alignement = 0, items = 0;
        in >> genre >> parent >> e.place >> e.visible >> e.police >> e.font >> e.texte >> e.coche >> courant >> e.remplit >>
            e.fond >> e.style >> hauteur >> alignement >> e.retour >> e.lectureSeule >> e.barres >> e.selection >> items;
        e.hauteurOnglet = hauteur;
        e.alignement = alignement;
        e.courant = courant;
        e.genre = static_cast<Element::Genre>(genre);
        e.parent = parent;
        for (qint32 k = 0; k < items; ++k) {
            QString texte;
            qint32 v = 0;
            in >> texte >> v;
            e.items.emplace_back(texte, v);
        }
        plan.elements.push_back(std::move(e));
    }
    return plan;
}

// The started process: the main window, then the first sheet (or plain
// dialog) of the kind named; its time in ms on the output.
[[noreturn]] void Froid(const std::string& mode, int argc, char** argv) {
    QApplication app(argc, argv);
    const char* base = std::getenv("TREV_FICHES_BASE");
    auto b = std::make_unique<Banc>(base ? base : "");
    banc = b.get();
    const bool interrupteur = mode.rfind("Interrupteur", 0) == 0;
    const bool brut = mode.find("_Brut") != std::string::npos;
    TForm1& f = b->Fenetre();
    QElapsedTimer chrono;
    QWidget* montree = nullptr;
    if (brut) {
        const char* fichier = std::getenv("TREV_FICHES_PLAN");
        const Plan plan = LitPlan(QString::fromLocal8Bit(fichier ? fichier : ""));
        if (plan.elements.empty()) std::_Exit(1);
        QPushButton bouton(QStringLiteral("Fiche"), &f);
        bouton.setGeometry(0, 0, 40, 20);
        bouton.show();
        QDialog* d = nullptr;
        QObject::connect(&bouton, &QPushButton::clicked, [&] {
            d = Construit(plan);
            d->show();
        });
        QApplication::processEvents();
        chrono.start();
        QTest::mouseClick(&bouton, Qt::LeftButton);
        montree = d;
        if (montree) AttendPeinture(*montree);
    } else {
        f.Model().CodeFonction = interrupteur ? 102 : 12;
        f.Model().PlaceSpinner();
        f.Reflete();
        QWidget* bouton = interrupteur ? static_cast<QWidget*>(f.JvSpeedButton1) : f.JvSpeedButton2;
        QApplication::processEvents();
        chrono.start();
        QTest::mouseClick(bouton, Qt::LeftButton);
        montree = interrupteur ? static_cast<QWidget*>(FInterrupteur) : FDisjoncteurAmont;
        if (montree) AttendPeinture(*montree);
        // Closed before its main window, as in the other measures.
        if (interrupteur)
            delete FInterrupteur;
        else
            delete FDisjoncteurAmont;
    }
    const double ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    // The process's own settings directory goes with it.
    banc = nullptr;
    b.reset();
    if (!montree) std::_Exit(1);
    std::printf("%.6f\n", ms);
    std::fflush(stdout);
    std::_Exit(0);
}

void Premiere(benchmark::State& state, const std::string& mode) {
    static const std::string programme = std::filesystem::read_symlink("/proc/self/exe").string();
    static const Dossier dossierPlans("trev-fiches-plan-");
    static const std::string plans = [] {
        const std::string dir = dossierPlans.Dir();
        EcritPlan(PlanDisjoncteur(), QString::fromStdString(dir + "Disjoncteur"));
        EcritPlan(PlanInterrupteur(), QString::fromStdString(dir + "Interrupteur"));
        return dir;
    }();
    setenv("TREV_FICHES_BASE", banc->Base().c_str(), 1);
    const std::string genre = mode.substr(0, mode.find('_'));
    setenv("TREV_FICHES_PLAN", (plans + genre).c_str(), 1);
    for (auto _ : state) {
        const std::string commande = "'" + programme + "' " + kFroid + mode + " 2>/dev/null";
        FILE* sortie = ::popen(commande.c_str(), "r");
        double ms = -1;
        if (sortie) {
            if (std::fscanf(sortie, "%lf", &ms) != 1) ms = -1;
            if (::pclose(sortie) != 0) ms = -1;
        }
        if (ms < 0) {
            state.SkipWithError(("the first open failed: " + mode).c_str());
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}
void BM_FichePremiere_Disjoncteur(benchmark::State& s) { Premiere(s, "Disjoncteur"); }
void BM_FichePremiere_Disjoncteur_Brut(benchmark::State& s) { Premiere(s, "Disjoncteur_Brut"); }
void BM_FichePremiere_Interrupteur(benchmark::State& s) { Premiere(s, "Interrupteur"); }
void BM_FichePremiere_Interrupteur_Brut(benchmark::State& s) { Premiere(s, "Interrupteur_Brut"); }
BENCHMARK(BM_FichePremiere_Disjoncteur)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_FichePremiere_Disjoncteur_Brut)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_FichePremiere_Interrupteur)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_FichePremiere_Interrupteur_Brut)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_FicheNouvelle_Disjoncteur(benchmark::State& s) { Fiche(s, false, true, FDisjoncteurAmont); }
void BM_FicheReprise_Disjoncteur(benchmark::State& s) { Fiche(s, false, false, FDisjoncteurAmont); }
void BM_FicheNouvelle_Interrupteur(benchmark::State& s) { Fiche(s, true, true, FInterrupteur); }
void BM_FicheReprise_Interrupteur(benchmark::State& s) { Fiche(s, true, false, FInterrupteur); }
BENCHMARK(BM_FicheNouvelle_Disjoncteur)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FicheReprise_Disjoncteur)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FicheNouvelle_Interrupteur)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FicheReprise_Interrupteur)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_CopieEnregistrement(benchmark::State& state) {
    const TForm1& f = banc->Fenetre();
    TDisjoncteurRec appareil;
    TEnteteFichier entete;
    for (auto _ : state) {
        std::memcpy(&appareil, &f.Model().DisjAmont, sizeof appareil);
        std::memcpy(&entete, &f.Model().EnteteAmont, sizeof entete);
        benchmark::DoNotOptimize(appareil);
        benchmark::DoNotOptimize(entete);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopieEnregistrement)->Unit(benchmark::kNanosecond);

// Each sheet's time beside the floor of the plain record copy.
class RapportFiches : public bench::Rapport {
protected:
    void Complete(const std::map<std::string, double>& temps) override {
        const auto copie = temps.find("BM_CopieEnregistrement");
        if (copie == temps.end()) return;
        std::printf("\n%-36s %12s %12s\n", "measure", "program", "record copy");
        for (const auto& [nom, t] : temps)
            if (nom.rfind("BM_Fiche", 0) == 0) std::printf("%-36s %9.3f ms %9.1f ns\n", nom.c_str(), t, copie->second);
    }
};

// The offscreen platform cannot raise a window, and says so at every
// reused sheet: that line is dropped, the other messages kept.
QtMessageHandler messagesQt = nullptr;
void FiltreMessages(QtMsgType type, const QMessageLogContext& contexte, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support raise()"))) return;
    messagesQt(type, contexte, message);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    messagesQt = qInstallMessageHandler(FiltreMessages);
    EnsureRuntimeDir();
    if (argc == 2 && std::strncmp(argv[1], kFroid, std::strlen(kFroid)) == 0)
        Froid(argv[1] + std::strlen(kFroid), 1, argv);
    QApplication app(argc, argv);
    const bool liste = bench::ListeSeulement(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::unique_ptr<Banc> b;
    if (!liste) b = std::make_unique<Banc>();  // written and shown before any measure
    banc = b.get();
    RapportFiches rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    banc = nullptr;
    return 0;
}
