/*
 * Builds two catalogue directories and drives a main window model through user actions, then
 * checks that model against a fresh one rebuilt from its final choices. EcritBases writes a/ (the
 * demonstration base plus Quenmar's catalogues and pair tables) and b/ (the demonstration base
 * with altered headers and one altered table). TMarche starts a model on a/, and each Agit applies
 * one pick, logging it in the journal and recording it in actions_. Compare reads the walked
 * model's choices with Selection, rebuilds a model from them with Rejoint, and lists every visible
 * difference found by Differences. Rejoint sets the stored settings before Demarre, then replays
 * the picks the start did not reach.
 */
#include "fuzz/Chemins.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "common/FormatSettings.h"
#include "tools/BaseDemo.h"
#include "tools/Writer.h"

namespace trev::chemins {

namespace fs = std::filesystem;
namespace w = writer;

namespace {

// ---- The databases ----------------------------------------------------------------

TDisjoncteurRec Disj(const char* interne, const char* coupure, uint8_t techno, double calibre, int32_t no,
                     const char* decl = "", int16_t noSelInst = 0) {
    // One device number fills all four of NoCoord, NoSel, NoCoordSelRenf and NoCDI, so a record is
    // keyed alike in every pair table. IInstOffable is true exactly when noSelInst is non-zero.
    // For example, Q-MC-250 gets NoSel 4 and NoSelInst 504, the key of the row {504, 1, 800.0} in
    // qm63380.sel.
    TDisjoncteurRec r = w::Disjoncteur(interne, coupure, techno, calibre);
    r.Ref_Decl.Set(decl);
    r.NoCoord = r.NoSel = r.NoCoordSelRenf = r.NoCDI = no;
    r.NoSelInst = noSelInst;
    r.IInstOffable = noSelInst != 0;
    r.IrThMin = calibre;
    r.KSurclasCC = 1.0f;
    return r;
}

// NoAsIcmDisj takes the device number, and every switch gets the same Poles value, 9.
TInterrupteurRec Inter(const char* interne, const char* coupure, uint8_t fonction, double calibre, int32_t no) {
    TInterrupteurRec r = w::Interrupteur(interne, coupure, fonction, calibre);
    r.NoAsIcmDisj = no;
    r.Poles = 9;
    return r;
}

// Returns the whole file as bytes; a file that cannot be opened yields an empty string, which
// EcritVariante rejects by its size check.
std::string Lit(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Quenmar (qm63), beside the demonstration's two manufacturers: an
// upstream-only catalogue whose kinds are there (qm63a.dug and qm63a.dmi,
// one entry), an entry named after its EN 60898 catalogue (qm63.dmd first
// in name order), no ".dst", a motor catalogue tl63.dmt that has its own
// ".dug" (listed upstream too) and ".itr", records that share a
// breaking-unit reference or a whole reference text, device numbers that
// the other catalogues use too, and pair tables of some functions only
// (none at 440 V, no reinforced selectivity), one of them keyed by an
// unidentified upstream device (number 0).
void EcritQuenmar(const fs::path& dir) {
    // qmd differs from qm only in its last argument, and it heads the motor catalogue's own .dug
    // and .itr files.
    const TEnteteFichier q = w::Entete("Quenmar", "2022", 0, 3);
    const TEnteteFichier qa = w::Entete("Quenmar amont", "2022", 0, 3);
    const TEnteteFichier qm = w::Entete("Quenmar Moteurs", "2022", 0, 4);
    const TEnteteFichier qmd = w::Entete("Quenmar Moteurs", "2022", 0, 0);
    // The first three records share the breaking unit QX100 and the rating 100 A, and differ in
    // device number (1 to 3) and trip text (TM1, TM2, TM1). The 250 A and 800 A records carry the
    // NoSelInst keys 504 and 505.
    w::EcritCatalogue(dir / "qm63.dug", q,
                      std::vector<TDisjoncteurRec>{Disj("Q-MC-100", "QX100", 1, 100, 1, "TM1"),
                                                   Disj("Q-MC-100-B", "QX100", 1, 100, 2, "TM2"),
                                                   Disj("Q-MC-100-C", "QX100", 1, 100, 3, "TM1"),
                                                   Disj("Q-MC-250", "QX250", 1, 250, 4, "", 504),
                                                   Disj("Q-OU-800", "QO800", 7, 800, 5, "", 505)});
    w::EcritCatalogue(dir / "qm63a.dug", qa,
                      std::vector<TDisjoncteurRec>{Disj("QA-160", "QL160", 1, 160, 1),
                                                   Disj("QA-250", "QL250", 1, 250, 6)});
    // The upstream-only catalogue holds a single record of this kind.
    w::EcritCatalogue(dir / "qm63a.dmi", qa, std::vector<TDisjoncteurRec>{Disj("QA-C-63", "QLC63", 2, 63, 7)});
    w::EcritCatalogue(dir / "qm63.dmi", q,
                      std::vector<TDisjoncteurRec>{Disj("Q-C-16", "QC16", 2, 16, 8), Disj("Q-C-32", "QC32", 2, 32, 9),
                                                   Disj("Q-B-10", "QB10", 3, 10, 10), Disj("Q-D-20", "QD20", 4, 20, 11)});
    // Same references, units and device numbers as the first two records of qm63.dmi, so the two
    // catalogues differ only in IrThMin.
    std::vector<TDisjoncteurRec> dmd{Disj("Q-C-16", "QC16", 2, 16, 8), Disj("Q-C-32", "QC32", 2, 32, 9)};
    // IrThMin drops below the rating here: 14 for the 16 A record and 30 for the 32 A one.
    dmd[0].IrThMin = 14;
    dmd[1].IrThMin = 30;
    w::EcritCatalogue(dir / "qm63.dmd", q, dmd);
    w::EcritCatalogue(dir / "qm63.itr", q,
                      std::vector<TInterrupteurRec>{Inter("Q-IN-100", "QI100", 2, 100, 1),
                                                    Inter("Q-IN-250", "QI250", 2, 250, 2)});
    // QM-25 and QM-25-B share the unit QM25 and the rating 25 A. The device numbers 1 and 2 are
    // also used by qm63.dug.
    w::EcritCatalogue(dir / "tl63.dmt", qm,
                      std::vector<TDisjoncteurRec>{Disj("QM-10", "QM10", 5, 10, 1), Disj("QM-25", "QM25", 5, 25, 2),
                                                   Disj("QM-25-B", "QM25", 5, 25, 12, "TM3")});
    w::EcritCatalogue(dir / "tl63.dug", qmd, std::vector<TDisjoncteurRec>{Disj("QMX-160", "QMX160", 1, 160, 13)});
    w::EcritCatalogue(dir / "tl63.itr", qmd,
                      std::vector<TInterrupteurRec>{Inter("QMI-40", "QMI40", 2, 40, 3), Inter("QMI-63", "QMI63", 1, 63, 4)});
    // Besides ordinary rows, this table holds a row keyed by 504 (the NoSelInst of Q-MC-250), one
    // with a negative value, and one keyed by device number 0.
    w::EcritTable(dir / "qm63380.sel", std::vector<TLigneTable>{{1, 8, 2.0},
                                                                {1, 2, 1500.0},
                                                                {4, 1, 2.0},
                                                                {504, 1, 800.0},
                                                                {2, 8, -2.0},
                                                                {6, 8, 4000.0},
                                                                {0, 2, 777.0},
                                                                {5, 12, 2.0}});
    // This table also has a row keyed by 0, {0, 12, 9.0}.
    w::EcritTable(dir / "qm63220.cor", std::vector<TLigneTable>{{1, 1, 25.0}, {4, 2, 36.0}, {0, 12, 9.0}});
    w::EcritTable(dir / "qm63380.cdi", std::vector<TLigneTable2>{{1, 1, 5.0, 10.0}, {4, 3, 6.0, 12.0}});
    // Keyed by 13, the device number of QMX-160, the only record of tl63.dug.
    w::EcritTable(dir / "tl63380.sel", std::vector<TLigneTable>{{13, 2, 2.0}});
}

// "b": the demonstration's names with other contents: Vorelec's
// catalogues say they offer no motor catalogue, and vor125380.sel gives
// 1500 A for each of its pairs.
void EcritVariante(const fs::path& dir) {
    // The demonstration base is written first; the loop then rewrites six of its files in place.
    w::EcritBaseDemo(dir);
    for (const char* nom : {"vor125.dug", "vor125a.dug", "vor125.dmi", "vor125.dmd", "vor125.dst", "vor125.itr"}) {
        std::string octets = Lit(dir / nom);
        // A file shorter than a header, including one Lit could not read, stops the build with an
        // exception rather than writing a truncated file.
        if (octets.size() < sizeof(TEnteteFichier)) throw std::runtime_error(std::string(nom) + " too short");
        // Only the first two bytes change; the rest of the file is written back unchanged.
        octets[0] = octets[1] = 0;  // TypeBase
        w::EcritFichier(dir / nom, octets);
    }
    std::string sel = Lit(dir / "vor125380.sel");
    // Walks whole lines only, so trailing bytes shorter than a line stay untouched. A file of
    // three lines gets three writes.
    for (std::size_t k = 0; k + sizeof(TLigneTable) <= sel.size(); k += sizeof(TLigneTable)) {
        const double v = 1500.0;
        // memcpy writes the double at the Valeur offset without needing the string's bytes to be
        // aligned for a double.
        std::memcpy(&sel[k + offsetof(TLigneTable, Valeur)], &v, sizeof v);
    }
    w::EcritFichier(dir / "vor125380.sel", sel);
}

// ---- Reading the model ------------------------------------------------------------

template <class L>
std::vector<std::string> Textes(const L& l) {
    std::vector<std::string> out;
    // Collects the texts in list order, from 0 to Count() - 1.
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Text(i));
    return out;
}

std::string Joint(const std::vector<std::string>& v) {
    std::string out = "[";
    // Gives "[a|b]" for two texts and "[]" for none.
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "|" : "") + v[i];
    return out + "]";
}

template <class R>
bool Zero(const R& r) {
    // A record counts as none when all its bytes equal those of a value-initialized R.
    static const R zero{};
    return std::memcmp(&r, &zero, sizeof r) == 0;
}

template <class R>
std::string Octets(const char* nom, const R& a, const R& b) {
    // Equal records give an empty string, which Differences skips.
    if (std::memcmp(&a, &b, sizeof a) == 0) return {};
    std::size_t k = 0;
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    while (pa[k] == pb[k]) ++k;
    return std::string(nom) + " differs from byte " + std::to_string(k);
}

// An all-zero record shows as "(none)"; otherwise its internal reference is shown.
std::string Appareil(const TDisjoncteurRec& r) { return Zero(r) ? "(none)" : r.Ref_Interne.Value(); }
std::string Appareil(const TInterrupteurRec& r) { return Zero(r) ? "(none)" : r.RefInterne.Value(); }

// The state of a list as the window shows it.
template <class L>
std::string Liste(const L& l) {
    // For example, "[10|16] @1 disabled" is a list of two texts with the second selected, shown
    // disabled.
    return Joint(Textes(l)) + " @" + std::to_string(l.ItemIndex()) + (l.Enabled() ? "" : " disabled");
}

// Gives the catalogue file name of the selected manufacturer entry, or "(none)" without a
// selection.
std::string Fichier(const TListe<TEntreeConstructeur>& l) {
    const TEntreeConstructeur* e = l.SelectedObject();
    return e ? e->NomFichier : "(none)";
}

// Selects the entry of that text in an enabled list; false when there is
// none or the list is disabled.
template <class L>
bool Prend(L& l, const std::string& texte) {
    // Failure leaves the list's selection unchanged.
    if (!l.Enabled()) return false;
    const int k = l.IndexOf(texte);
    if (k < 0) return false;
    l.SetItemIndex(k);
    return true;
}

}  // namespace

void EcritBases(const fs::path& racine) {
    // a/ gets the demonstration base and then Quenmar's files beside it; b/ gets the variant.
    w::EcritBaseDemo(racine / "a");
    EcritQuenmar(racine / "a");
    EcritVariante(racine / "b");
}

std::string TSelection::Texte() const {
    // A readable dump of a selection, used in Compare's report and in Rejoint's mismatch text.
    std::ostringstream o;
    auto cote = [&](const char* nom, const TCote& c) {
        o << nom << ": '" << c.Constructeur << "' type " << c.Type << " standard " << c.Norme << " rating '" << c.Calibre
          << "' reference '" << c.Reference << "'\n";
    };
    o << "directory " << Base << ", code " << Code << ", switch " << (IInst ? "on" : "off") << "\n";
    cote("upstream", Amont);
    cote("downstream", Aval);
    return o.str();
}

TSelection Selection(const TMainModel& m) {
    // Manufacturer, rating and reference are taken as texts, while type and standard are taken as
    // positions.
    TSelection s;
    s.Base = m.Params.BaseDonnees;
    s.Code = m.CodeFonction;
    s.IInst = m.IInst.StateOn;
    auto cote = [](const TListe<TEntreeConstructeur>& c, const TListe<>& t, const TListe<>& n, const TListe<>& cal,
                   const TListe<TItemReference>& r) {
        return TSelection::TCote{c.SelectedText(), t.ItemIndex(), n.ItemIndex(), cal.SelectedText(), r.SelectedText()};
    };
    s.Amont = cote(m.Cmbx_Constructeur, m.CmbxTypeAmont, m.CmbxNormeAmont, m.CmbxCalibreAmont, m.CmbxRefAmont);
    s.Aval = cote(m.Cmbx_ConstructeurAval, m.CmbxTypeAval, m.CmbxNormeAval, m.CmbxCalibreAval, m.CmbxRefAval);
    return s;
}

// ---- Models -------------------------------------------------------------------------

TModele::TModele(const std::string& base) : Params{base, "", 2147483647.0}, M(Params) {}

// The function code and the switch state are set before the spinner, the switch display, Init and
// the reload run; Pret is set only after all of them.
void TModele::Demarre(int32_t code, bool iinst) {
    M.CodeFonction = code;
    M.IInst.SetStateOn(iinst);
    M.PlaceSpinner();
    M.AfficheEtatIInst();
    M.Init();
    M.RechargeTout();
    M.Pret = true;
}

// Both directory strings end in "/", so they can be compared directly with Params.BaseDonnees when
// Agit switches directory.
TMarche::TMarche(const fs::path& racine, int32_t code)
    : repA_((racine / "a").string() + "/"), repB_((racine / "b").string() + "/"), m_(repA_) {
    m_.Demarre(code, true);
    journal_.push_back("start on a/, code " + std::to_string(code));
}

// Returns false and records nothing when the action had no effect (a disabled or empty list, or a
// hidden switch); otherwise it journals the text and stores (quoi, i) in actions_.
bool TMarche::Agit(uint8_t quoi, uint8_t i) {
    TMainModel& m = m_.M;
    std::string fait;
    // A user's pick of entry i in an enabled list that has entries.
    auto choisit = [&](auto& liste, const char* nom, void (TMainModel::*handler)(TControle), TControle sender) {
        // A disabled or empty list is left alone, so fait stays empty.
        if (!liste.Enabled() || liste.Count() == 0) return;
        // The index wraps: in a list of 3 entries, i = 7 picks entry 1.
        liste.SetItemIndex(i % liste.Count());
        fait = std::string(nom) + " := '" + liste.SelectedText() + "'";
        (m.*handler)(sender);
    };
    using C = TControle;
    using M = TMainModel;
    // Any byte maps to an action, because it is taken modulo kNbActions.
    const uint8_t action = quoi % kNbActions;
    // The ten lists: the five of the upstream side, then the five of the
    // downstream side, in the same order.
    const bool amont = action <= kRefAmont;
    const std::string cote = amont ? "upstream " : "downstream ";
    switch (action) {
        case kConstructeurAmont:
        case kConstructeurAval:
            choisit(amont ? m.Cmbx_Constructeur : m.Cmbx_ConstructeurAval, (cote + "manufacturer").c_str(),
                    amont ? &M::Cmbx_ConstructeurChange : &M::Cmbx_ConstructeurAvalChange,
                    amont ? C::Cmbx_Constructeur : C::Cmbx_ConstructeurAval);
            break;
        case kTypeAmont:
        case kTypeAval:
            choisit(amont ? m.CmbxTypeAmont : m.CmbxTypeAval, (cote + "type").c_str(),
                    amont ? &M::CmbxTypeAmontChange : &M::CmbxTypeAvalChange, amont ? C::CmbxTypeAmont : C::CmbxTypeAval);
            break;
        case kNormeAmont:
        case kNormeAval:
            choisit(amont ? m.CmbxNormeAmont : m.CmbxNormeAval, (cote + "standard").c_str(),
                    amont ? &M::CmbxNormeAmontChange : &M::CmbxNormeAvalChange,
                    amont ? C::CmbxNormeAmont : C::CmbxNormeAval);
            break;
        case kCalibreAmont:
        case kCalibreAval:
            choisit(amont ? m.CmbxCalibreAmont : m.CmbxCalibreAval, (cote + "rating").c_str(),
                    amont ? &M::CmbxCalibreAmontChange : &M::CmbxCalibreAvalChange,
                    amont ? C::CmbxCalibreAmont : C::CmbxCalibreAval);
            break;
        case kRefAmont:
        case kRefAval:
            choisit(amont ? m.CmbxRefAmont : m.CmbxRefAval, (cote + "reference").c_str(),
                    amont ? &M::CmbxRefAmontChange : &M::CmbxRefAvalChange, amont ? C::CmbxRefAmont : C::CmbxRefAval);
            break;
        case kFonction:
        case kTension: {
            // Column 0 is the function column. For a voltage action, the last visible column among
            // 1 to 3 is taken; if none is visible, c stays 0 and the function column changes
            // instead.
            std::size_t c = 0;
            if (quoi % kNbActions == kTension)
                for (std::size_t v = 1; v <= 3; ++v)
                    if (m.SmoothSpinner.Colonnes[v].Visible) c = v;
            TColonneSpinner& col = m.SmoothSpinner.Colonnes[c];
            col.Selection = static_cast<int>(i % col.Entrees.size());
            fait = std::string(c == 0 ? "function" : "voltage") + " := '" +
                   col.Entrees[static_cast<std::size_t>(col.Selection)] + "'";
            // The handler receives the column and the new position, as if the spinner itself had
            // changed.
            m.SmoothSpinnerSelectedValueChanged(TControle::SmoothSpinner, static_cast<int>(c), col.Selection);
            break;
        }
        case kIInst:
            // A hidden switch is not toggled, so nothing is recorded.
            if (!m.IInst.Visible) break;
            fait = std::string("switch := ") + (m.IInst.StateOn ? "off" : "on");
            m.IInst.SetStateOn(!m.IInst.StateOn);
            break;
        case kRepertoire: {
            // Alternates between a/ and b/; from any other directory, it goes to a/.
            std::string nom = m.Params.BaseDonnees == repA_ ? repB_ : repA_;
            fait = std::string("directory := ") + (nom == repA_ ? "a/" : "b/");
            bool action = true;
            // The same handler as the directory dialog runs here.
            m.JvDirectoryEdit1AfterDialog(TControle::JvDirectoryEdit1, nom, action);
            break;
        }
        default:
            break;
    }
    if (fait.empty()) return false;
    journal_.push_back(fait);
    actions_.emplace_back(quoi, i);
    return true;
}

std::string TMarche::Journal() const {
    std::string out;
    for (const std::string& l : journal_) out += "  " + l + "\n";
    return out;
}

std::string TMarche::Compare() const {
    // An empty result means the walked and fresh models agree. A choice the fresh model could not
    // reach is reported ahead of the differences.
    const TSelection s = Selection(m_.M);
    std::string ecart;
    const auto neuf = Rejoint(s, ecart);
    std::string d = Differences(m_.M, neuf->M);
    if (!ecart.empty()) d = "a fresh model cannot reach " + ecart + "\n" + d;
    if (d.empty()) return d;
    return "on the choices\n" + s.Texte() + d;
}

// ---- The fresh model ------------------------------------------------------------------

std::unique_ptr<TModele> Rejoint(const TSelection& s, std::string& ecart) {
    // The fresh model opens on the same directory as the walked one.
    auto f = std::make_unique<TModele>(s.Base);
    TMainModel& m = f->M;
    // A start on the choices as the stored settings bring them back: the
    // positions, the switch, the texts and ratings, the function; then the
    // scan and the reload of both sides.
    m.CmbxTypeAmont.SetItemIndex(s.Amont.Type);
    m.CmbxTypeAval.SetItemIndex(s.Aval.Type);
    m.CmbxNormeAmont.SetItemIndex(s.Amont.Norme);
    m.CmbxNormeAval.SetItemIndex(s.Aval.Norme);
    m.ConstructeurAmont = s.Amont.Constructeur;
    m.ConstructeurAval = s.Aval.Constructeur;
    double calibre = 0;
    // A rating text that does not parse leaves the model's value as constructed. The shared
    // variable is only read after a successful parse.
    if (TryStrToFloat(s.Amont.Calibre, calibre)) m.CalibreAmont = calibre;
    if (TryStrToFloat(s.Aval.Calibre, calibre)) m.CalibreAval = calibre;
    // With the stored positions at -1, the references are sought by their texts alone.
    m.IndexRefAmont = m.IndexRefAval = -1;
    m.TexteRefAmont = s.Amont.Reference;
    m.TexteRefAval = s.Aval.Reference;
    // The start runs only after every stored setting is in place, so that it can restore them.
    f->Demarre(s.Code, s.IInst);
    // Then, where the start did not reach a choice, the user's picks.

    auto cote = [&](bool amont) {
        const TSelection::TCote& c = amont ? s.Amont : s.Aval;
        auto& constructeurs = amont ? m.Cmbx_Constructeur : m.Cmbx_ConstructeurAval;
        TListe<>& types = amont ? m.CmbxTypeAmont : m.CmbxTypeAval;
        TListe<>& normes = amont ? m.CmbxNormeAmont : m.CmbxNormeAval;
        TListe<>& calibres = amont ? m.CmbxCalibreAmont : m.CmbxCalibreAval;
        TListe<TItemReference>& refs = amont ? m.CmbxRefAmont : m.CmbxRefAval;
        const TControle ct = amont ? TControle::Cmbx_Constructeur : TControle::Cmbx_ConstructeurAval;
        auto typeChange = [&] {
            if (amont)
                m.CmbxTypeAmontChange(TControle::CmbxTypeAmont);
            else
                m.CmbxTypeAvalChange(TControle::CmbxTypeAval);
        };

        // A manufacturer is picked only when it differs from the one shown and its text is in the
        // enabled list, and its change handler runs only then.
        if (constructeurs.SelectedText() != c.Constructeur && Prend(constructeurs, c.Constructeur)) {
            if (amont)
                m.Cmbx_ConstructeurChange(ct);
            else
                m.Cmbx_ConstructeurAvalChange(ct);
        }
        // A standard is chosen while its list is enabled: through the
        // type "Disj. ouvert" when the side's type leaves it disabled (not
        // downstream while coordination forces the switch type).
        if (normes.ItemIndex() != c.Norme && types.Enabled()) {
            if (!normes.Enabled()) {
                // Position 1 of the type list is the type that enables the standard list.
                types.SetItemIndex(1);
                typeChange();
            }
            normes.SetItemIndex(c.Norme);
            if (amont)
                m.CmbxNormeAmontChange(TControle::CmbxNormeAmont);
            else
                m.CmbxNormeAvalChange(TControle::CmbxNormeAval);
        }
        // A stored type position outside the list is not applied.
        if (types.ItemIndex() != c.Type && types.Enabled() && c.Type >= 0 && c.Type < types.Count()) {
            types.SetItemIndex(c.Type);
            typeChange();
        }
        if (calibres.SelectedText() != c.Calibre && Prend(calibres, c.Calibre)) {
            if (amont)
                m.CmbxCalibreAmontChange(TControle::CmbxCalibreAmont);
            else
                m.CmbxCalibreAvalChange(TControle::CmbxCalibreAval);
        }
        // A reference list without a selection (a reload, or the return of
        // the position kept before coordination, selects a position beyond
        // the list) is reached by the start: its stored position is -1.
        if (refs.SelectedText() != c.Reference) {
            // An unreachable reference ends this side only; the downstream side is still handled
            // after the upstream one.
            if (!Prend(refs, c.Reference)) return;
            if (amont)
                m.CmbxRefAmontChange(TControle::CmbxRefAmont);
            else
                m.CmbxRefAvalChange(TControle::CmbxRefAval);
        }
    };
    cote(true);
    cote(false);
    // The switch is set only while it is shown.
    if (m.IInst.StateOn != s.IInst && m.IInst.Visible) m.IInst.SetStateOn(s.IInst);

    TSelection atteinte = Selection(m);
    // The switch's state counts only while it is shown: a hidden switch is
    // forced on by the next upstream breaker that cannot switch its
    // instantaneous trip off, and one left shown for an unidentified
    // upstream device keys nothing.
    if (!m.IInst.Visible || Zero(m.DisjAmont)) atteinte.IInst = s.IInst;
    // ecart lists the wanted choices, then the choices reached, so Compare can show both.
    if (!(atteinte == s)) ecart = "\n" + s.Texte() + "it reached\n" + atteinte.Texte();
    return f;
}

std::string Differences(const TMainModel& a, const TMainModel& b) {
    std::string d;
    // A field is reported only when the walked and fresh texts differ, with the walked text first.
    auto note = [&](const std::string& quoi, const std::string& x, const std::string& y) {
        if (x != y) d += quoi + ":\n    walked: " + x + "\n    fresh:  " + y + "\n";
    };
    note("memo", Joint(a.MmResultat.Lines), Joint(b.MmResultat.Lines));
    note("upstream manufacturers", Liste(a.Cmbx_Constructeur), Liste(b.Cmbx_Constructeur));
    note("downstream manufacturers", Liste(a.Cmbx_ConstructeurAval), Liste(b.Cmbx_ConstructeurAval));
    // The sheets name the catalogue of their side's entry.
    note("upstream catalogue", Fichier(a.Cmbx_Constructeur), Fichier(b.Cmbx_Constructeur));
    note("downstream catalogue", Fichier(a.Cmbx_ConstructeurAval), Fichier(b.Cmbx_ConstructeurAval));
    note("upstream ratings", Liste(a.CmbxCalibreAmont), Liste(b.CmbxCalibreAmont));
    note("downstream ratings", Liste(a.CmbxCalibreAval), Liste(b.CmbxCalibreAval));
    note("upstream references", Liste(a.CmbxRefAmont), Liste(b.CmbxRefAmont));
    note("downstream references", Liste(a.CmbxRefAval), Liste(b.CmbxRefAval));
    note("downstream types", Liste(a.CmbxTypeAval), Liste(b.CmbxTypeAval));
    note("upstream standards enabled", std::to_string(a.CmbxNormeAmont.Enabled()),
         std::to_string(b.CmbxNormeAmont.Enabled()));
    note("downstream standards enabled", std::to_string(a.CmbxNormeAval.Enabled()),
         std::to_string(b.CmbxNormeAval.Enabled()));
    // The switch is shown or hidden by the upstream breaker identified;
    // without one it keeps how it was.
    if (!Zero(b.DisjAmont)) note("switch shown", std::to_string(a.IInst.Visible), std::to_string(b.IInst.Visible));
    note("DisjAmont", Appareil(a.DisjAmont), Appareil(b.DisjAmont));
    note("DisjAval", Appareil(a.DisjAval), Appareil(b.DisjAval));
    note("InterAval", Appareil(a.InterAval), Appareil(b.InterAval));
    // Beyond the references, a byte comparison catches any other difference in the records and
    // headers, reporting the first differing byte.
    for (const std::string& o : {Octets("DisjAmont", a.DisjAmont, b.DisjAmont), Octets("DisjAval", a.DisjAval, b.DisjAval),
                                 Octets("InterAval", a.InterAval, b.InterAval),
                                 Octets("EnteteAmont", a.EnteteAmont, b.EnteteAmont),
                                 Octets("EnteteAval", a.EnteteAval, b.EnteteAval)})
        if (!o.empty()) d += o + "\n";
    // The manufacturer names may match even when the header bytes differ, and then note adds
    // nothing; the byte report above still shows the difference.
    if (std::memcmp(&a.EnteteAmont, &b.EnteteAmont, sizeof a.EnteteAmont) != 0)
        note("EnteteAmont", a.EnteteAmont.Fabricant.Value(), b.EnteteAmont.Fabricant.Value());
    if (std::memcmp(&a.EnteteAval, &b.EnteteAval, sizeof a.EnteteAval) != 0)
        note("EnteteAval", a.EnteteAval.Fabricant.Value(), b.EnteteAval.Fabricant.Value());
    return d;
}

}  // namespace trev::chemins
