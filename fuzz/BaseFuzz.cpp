// A whole database directory cut from the input, then what the main window
// does with it: the first show (scan, both sides' fills, the pair table and
// the verdict) and a run of user moves over the selection cascade, the
// function spinner and the "I Inst" switch; then the data sheets of both
// sides (the two breaker sheets and the switch sheet) for the sides' current
// devices, and the breaker and switch sheets for the first records of the
// catalogues in the record cache (four records at most), each shown with
// both its pages filled.
// Every control of a sheet's "Fiche" page that shows a column is filled
// (perhaps with nothing): no mark left from before the filling.
//
// Input:
//   files, each: a kind byte (0xFF ends the files), a name, a 16-bit length
//     and that many bytes; the kind chooses a regular file, a directory, a
//     FIFO, or a link to an earlier entry or to nothing; the name is built
//     from a base, a voltage token and an extension, or taken from the
//     input's own bytes (one path element, never leaving the directory);
//   the restored choices: decimal separator, rating ceiling, function code,
//     upstream and downstream manufacturer texts, reference texts and
//     positions, the switch's state;
//   the moves, two bytes each: what the user does and which entry.
//
// The data sheets are slow to build: this target ("base") stops after the
// moves, and the target "fiches" (this file built with TREV_FUZZ_FICHES)
// takes the same inputs, makes the first show and at most four moves, and
// then opens the sheets.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <QApplication>

#include "app/MainModel.h"
#include "common/FormatSettings.h"
#include "sheets/UFicheInter.h"
#include "sheets/UListeProt.h"
#include "fuzz/Noms.h"
#include "fuzz/Support.h"
#include "fuzz/VerifieModele.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;

using namespace trev::fuzz;

std::string Nom(trev::fuzz::TOctets& in, uint8_t genre) {
    if (genre & kNomLibre) {
        // A name from the input's bytes, one path element at most 40 bytes
        // long, with a catalogue or table extension.
        std::string nom = trev::fuzz::NomSur(in.MorceauCompte(40), 40);
        return nom + kExtensions[in.Choix(Nb(kExtensions))];
    }
    std::string nom = kBases[in.Choix(Nb(kBases))];
    nom += kJetons[in.Choix(Nb(kJetons))];
    nom += kExtensions[in.Choix(Nb(kExtensions))];
    if (nom.empty()) nom = "DB.inf";
    if (genre & kNomLong) nom = std::string(100, 'L') + nom;  // longer than a manufacturer entry holds
    return nom;
}

// Writes the directory; returns the names written, in order.
std::vector<std::string> EcritBase(trev::fuzz::TOctets& in, const trev::fuzz::TRepertoireTemp& rep) {
    std::vector<std::string> noms;
    for (int k = 0; k < 24 && !in.Vide(); ++k) {
        const uint8_t genre = in.Octet();
        if (genre == kFinFichiers) break;
        const std::string nom = Nom(in, genre);
        const std::string octets = in.Morceau(in.Mot());
        if (nom.find('/') != std::string::npos || nom == "." || nom == "..") continue;
        const std::filesystem::path chemin = rep.Chemin() / nom;
        std::error_code ec;
        std::filesystem::remove_all(chemin, ec);
        switch (genre & 7) {
            case kRepertoire:  // a directory named like a catalogue
                std::filesystem::create_directory(chemin, ec);
                break;
            case kFifo:  // a FIFO: opening it for reading would wait for a writer
                mkfifo(chemin.c_str(), 0600);
                break;
            case kLien:  // a link to an earlier entry, or one that leads nowhere
                if (!noms.empty() && (genre & kLienVersEntree))
                    std::filesystem::create_symlink(noms[octets.size() % noms.size()], chemin, ec);
                else
                    std::filesystem::create_symlink("absent-target", chemin, ec);
                break;
            default:
                rep.Ecrit(nom, octets);
                break;
        }
        noms.push_back(nom);
    }
    return noms;
}

// Runs a handler as the window does: an exception ends the handler and is
// shown to the user; the program goes on.
template <class F>
void Action(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        std::abort();
    }
}

// Picks entry `i` of a list as a user can: only in an enabled list that
// has entries.
template <class L>
bool Choisit(L& liste, uint8_t i) {
    if (!liste.Enabled() || liste.Count() == 0) return false;
    liste.SetItemIndex(i % liste.Count());
    return true;
}

void VerifieEtat(const TMainModel& m) {
    VerifieListes(m);
    for (const TCache* cache : {&m.Cache, &m.CacheAval})
        for (const TEntreeCache& e : *cache) Verifie(e.Nombre >= 0 && e.Nom.size() <= 4 * 25, "cache entry in range");
}

// The user's decimal separators that an input chooses from.
const char* const kSeparateurs[] = {",", "."};

#ifdef TREV_FUZZ_FICHES
// ---- The data sheets ----------------------------------------------------------

// The system libraries that Qt loads keep caches for the process (fonts,
// platform plugins): their blocks are not leaks of the program's own code
// (the same list as scripts/lsan.supp, which the tests' sanitizer build
// reads).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\nleak:libdbus\nleak:libglib\n";
}

void Application() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nom[] = "fuzz_base";
        static char* argv[] = {nom, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

const QString kMarque = QStringLiteral("\u0001marque");

// Marks every control that shows a column, then shows the sheet: the
// filling of "Fiche" must replace every mark. The "Informations" page is
// shown, then "Fiche" again (a second filling from the same record).
void MontreEtVerifie(TFiche& f) {
    f.PageControl1->setCurrentWidget(f.tbInfos);
    for (QWidget* w : f.Composants()) {
        if (TFiche::Tag(w) < 1) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(kMarque);
        if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setTristate(true);
            c->setCheckState(Qt::PartiallyChecked);
        }
        // A list of values gets new items, a check-list its marks.
        if (auto* l = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i) {
                if (dynamic_cast<TListeCochee*>(w))
                    l->item(i)->setCheckState(Qt::PartiallyChecked);
                else
                    l->item(i)->setText(kMarque);
            }
    }
    if (f.isVisible()) f.PageControl1->setCurrentWidget(f.tbData);
    else f.show();
    Verifie(f.PageControl1->currentWidget() == f.tbData, "the sheet opens on its Fiche page");
    const int premier = TFiche::Tag(f.stNom) == 2 ? 5 : 1;
    for (const QWidget* w : f.Composants()) {
        const int tag = TFiche::Tag(w);
        if (tag < premier) continue;
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) Verifie(e->text() != kMarque, "every edit filled");
        if (const auto* c = qobject_cast<const QCheckBox*>(w))
            Verifie(c->checkState() != Qt::PartiallyChecked, "every check box filled");
        if (const auto* l = qobject_cast<const QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i)
                Verifie(dynamic_cast<const TListeCochee*>(w) ? l->item(i)->checkState() != Qt::PartiallyChecked
                                                               : l->item(i)->text() != kMarque,
                        "every list filled");
    }
    Verifie(!f.stNom->text().isEmpty(), "the title shows its blanks at least");
    f.PageControl1->setCurrentWidget(f.tbInfos);
    f.PageControl1->setCurrentWidget(f.tbData);
}

// The sheets the sheet buttons of both sides show for their current
// devices, then sheets of the first records of every cached catalogue.
// Building a sheet is slow: the sheets are made anew for one input in 16
// (and the first), and otherwise kept from the input before, given the
// new devices as a sheet is given a new device.
// The program reads the user's conventions once, at its start, so a sheet
// always lives under the decimal separator it was made with (its grid's
// number cells take it when the columns are made, the record binding when
// it writes a record): the sheets are kept by separator, each separator's
// from the last input that chose it.
struct TJeuFiches {
    TFDisjoncteur* Amont = nullptr;
    TFDisjoncteur* Aval = nullptr;
    TFInterrupteur* Inter = nullptr;
};

void OuvreFiches(TMainModel& m, bool neuves, std::size_t separateur) {
    Application();
    static TJeuFiches jeux[Nb(kSeparateurs)];
    TJeuFiches& jeu = jeux[separateur];
    FDisjoncteurAmont = jeu.Amont;
    FDisjoncteurAval = jeu.Aval;
    FInterrupteur = jeu.Inter;
    FenetrePrincipale() = TFenetrePrincipale{};
    FenetrePrincipale().Modele = &m;
    auto positions = [&](bool amont, std::uint8_t& type, std::uint8_t& norme) {
        m.ChoisitCote(amont);
        type = static_cast<std::uint8_t>((amont ? m.CmbxTypeAmont : m.CmbxTypeAval).ItemIndex());
        norme = static_cast<std::uint8_t>((amont ? m.CmbxNormeAmont : m.CmbxNormeAval).ItemIndex());
    };
    if (neuves || !FDisjoncteurAmont || !FDisjoncteurAval || !FInterrupteur) {
        delete FDisjoncteurAmont;
        delete FDisjoncteurAval;
        delete FInterrupteur;
        std::uint8_t type = 0, norme = 0;
        positions(true, type, norme);
        CreeFicheDisjoncteur(type, norme, m.DisjAmont, m.EnteteAmont, true);
        positions(false, type, norme);
        CreeFicheDisjoncteur(type, norme, m.DisjAval, m.EnteteAval, false);
        CreeFicheInterrupteur(type, norme, m.InterAval, m.EnteteAval);
    } else {
        std::memcpy(&FDisjoncteurAmont->Appareil, &m.DisjAmont, sizeof m.DisjAmont);
        FDisjoncteurAmont->RemplitInformations(m.EnteteAmont, TFiche::FichierConstructeur(true, ".dug"));
        std::memcpy(&FDisjoncteurAval->Appareil, &m.DisjAval, sizeof m.DisjAval);
        FDisjoncteurAval->RemplitInformations(m.EnteteAval, TFiche::FichierConstructeur(false, ".dmi"));
        std::memcpy(&FInterrupteur->Appareil, &m.InterAval, sizeof m.InterAval);
        FInterrupteur->RemplitInformations(m.EnteteAval, TFiche::FichierConstructeur(false, ".itr"));
    }
    for (TFiche* f : std::initializer_list<TFiche*>{FDisjoncteurAmont, FDisjoncteurAval, FInterrupteur}) MontreEtVerifie(*f);
    // The same sheets for other records: as a new device gives a new sheet,
    // with its header and record copied in; four at most.
    int autres = 0;
    for (const TEntreeCache& e : m.Cache)
        for (int k = 1; k <= std::min(e.Nombre, 2) && autres < 4; ++k, ++autres) {
            if (e.ListeDisj) {
                TFDisjoncteur& f = *FDisjoncteurAmont;
                std::memcpy(&f.Appareil, e.ListeDisj->Get(k), sizeof f.Appareil);
                f.RemplitInformations(e.Entete, e.Nom);
                MontreEtVerifie(f);
            }
            if (e.ListeInter) {
                TFInterrupteur& f = *FInterrupteur;
                std::memcpy(&f.Appareil, e.ListeInter->Get(k), sizeof f.Appareil);
                f.RemplitInformations(e.Entete, e.Nom);
                MontreEtVerifie(f);
            }
        }
    jeu = TJeuFiches{FDisjoncteurAmont, FDisjoncteurAval, FInterrupteur};
    FenetrePrincipale() = TFenetrePrincipale{};
}

#endif  // TREV_FUZZ_FICHES

#ifdef TREV_FUZZ_FICHES
constexpr int kMoves = 4;
#else
constexpr int kMoves = 32;
#endif

const double kLimites[] = {2147483647, 0, 16, 400, 1e300};
const int kCodes[] = {0, 1, 2, 3, 11, 12, 13, 14, 101, 102, 103, 104, 105, 4, 15, 106, -1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trev::fuzz::TOctets in(data, size);
    trev::fuzz::TRepertoireTemp rep;
    EcritBase(in, rep);

    const std::size_t separateur = in.Choix(Nb(kSeparateurs));
    FormatSettings().DecimalSeparator = kSeparateurs[separateur];
    TParametresDemarrage params;
    params.BaseDonnees = rep.Chemin().string();
    if (in.Octet() & 1) params.BaseDonnees += '/';
    params.LimiteCalibre = kLimites[in.Choix(Nb(kLimites))];

    TMainModel m(params);
    // The choices the stored settings bring back.
    m.CodeFonction = kCodes[in.Choix(Nb(kCodes))];
    m.ConstructeurAmont = in.MorceauCompte(24);
    m.ConstructeurAval = in.MorceauCompte(24);
    m.TexteRefAmont = in.MorceauCompte(24);
    m.TexteRefAval = in.MorceauCompte(24);
    m.IndexRefAmont = static_cast<int8_t>(in.Octet()) % 8;
    m.IndexRefAval = static_cast<int8_t>(in.Octet()) % 8;
    m.IInst.SetStateOn(in.Octet() & 1);

    // The first show.
    Action([&] {
        m.PlaceSpinner();
        m.AfficheEtatIInst();
        m.Init();
        m.RechargeTout();
    });
    m.Pret = true;
    VerifieEtat(m);

    // The user's moves.
    for (int k = 0; k < kMoves && !in.Vide(); ++k) {
        const uint8_t quoi = in.Octet();
        const uint8_t i = in.Octet();
        Action([&] {
            switch (quoi % kNbMoves) {
                case kConstructeurAmont: if (Choisit(m.Cmbx_Constructeur, i)) m.Cmbx_ConstructeurChange(TControle::Cmbx_Constructeur); break;
                case kTypeAmont: if (Choisit(m.CmbxTypeAmont, i)) m.CmbxTypeAmontChange(TControle::CmbxTypeAmont); break;
                case kNormeAmont: if (Choisit(m.CmbxNormeAmont, i)) m.CmbxNormeAmontChange(TControle::CmbxNormeAmont); break;
                case kCalibreAmont: if (Choisit(m.CmbxCalibreAmont, i)) m.CmbxCalibreAmontChange(TControle::CmbxCalibreAmont); break;
                case kRefAmont: if (Choisit(m.CmbxRefAmont, i)) m.CmbxRefAmontChange(TControle::CmbxRefAmont); break;
                case kConstructeurAval: if (Choisit(m.Cmbx_ConstructeurAval, i)) m.Cmbx_ConstructeurAvalChange(TControle::Cmbx_ConstructeurAval); break;
                case kTypeAval: if (Choisit(m.CmbxTypeAval, i)) m.CmbxTypeAvalChange(TControle::CmbxTypeAval); break;
                case kNormeAval: if (Choisit(m.CmbxNormeAval, i)) m.CmbxNormeAvalChange(TControle::CmbxNormeAval); break;
                case kCalibreAval: if (Choisit(m.CmbxCalibreAval, i)) m.CmbxCalibreAvalChange(TControle::CmbxCalibreAval); break;
                case kRefAval: if (Choisit(m.CmbxRefAval, i)) m.CmbxRefAvalChange(TControle::CmbxRefAval); break;
                case kSpinner: {
                    // The function column, or the voltage column on show.
                    std::size_t c = 0;
                    if (i & 0x80)
                        for (std::size_t v = 1; v <= 3; ++v)
                            if (m.SmoothSpinner.Colonnes[v].Visible) c = v;
                    TColonneSpinner& col = m.SmoothSpinner.Colonnes[c];
                    col.Selection = static_cast<int>(i % col.Entrees.size());
                    m.SmoothSpinnerSelectedValueChanged(TControle::SmoothSpinner, static_cast<int>(c), col.Selection);
                    break;
                }
                case kIInst:
                    if (m.IInst.Visible) m.IInst.SetStateOn(!m.IInst.StateOn);
                    break;
                case kRecharge:
                    // The same directory picked again: scan and reload.
                    m.Init();
                    m.RechargeTout();
                    break;
                default:
                    m.AfficheResultat();
                    break;
            }
        });
        VerifieEtat(m);
    }
#ifdef TREV_FUZZ_FICHES
    Action([&] { OuvreFiches(m, size % 16 == 0, separateur); });
#endif
    return 0;
}
