// The device lists of one side: the ratings that the side's catalogue holds
// for the chosen type, and the references of the chosen rating, each with
// the item that finds its record again.
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "catalog/Model.h"
#include "common/FormatSettings.h"
#include "common/TextCore.h"

namespace trev {
namespace {

// Length of the identity copies kept in a reference item, in characters.
constexpr std::size_t kLongueurCopie = 15;

// The text without its leading and trailing blanks and control characters.
std::string_view SansBlancs(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Builds the rating list of a record list: each rating text once, in the
// order of first occurrence, among the records within the limit that
// `garde` accepts. A value met before is passed over without formatting
// its text again; values that differ but print alike still meet the text
// search.
template <class Liste, class Garde>
void AjouteCalibres(TListe<>& calibres, const Liste& liste, int nombre, double limite, Garde garde) {
    std::unordered_set<uint64_t> vues;  // bit patterns of the ratings already taken
    uint64_t derniere = 0;              // the last one, met again most often
    bool uneVue = false;
    for (int i = 1; i <= nombre; ++i) {
        const auto* rec = liste.Get(i);
        if (!rec) continue;
        const double calibre = rec->Calibre;
        // A rating that is no finite number is no device rating and could
        // not be read back from its text.
        if (!std::isfinite(calibre) || !(calibre <= limite) || !garde(*rec)) continue;
        const uint64_t bits = std::bit_cast<uint64_t>(calibre);
        if (uneVue && bits == derniere) continue;
        uneVue = true;
        derniere = bits;
        if (!vues.insert(bits).second) continue;
        std::string texte = FloatToStr(calibre);
        // Nor is one whose text, rounded to 15 digits, lies beyond the
        // largest number (within 15 digits of it): the lists read every
        // rating text back.
        double relu;
        if (!TryStrToFloat(texte, relu)) continue;
        calibres.AddUnique(std::move(texte));
    }
}

// Selects the first rating, then the previous one when the first does not
// read as 0 and the list has it; returns the rating so selected, or
// `prevRating` when the list is empty.
double ChoisitCalibre(TListe<>& calibres, double prevRating, const std::string& prevRatingText) {
    if (calibres.Empty()) return prevRating;
    calibres.SetItemIndex(0);
    double r = StrToFloat(calibres.Text(0));
    if (r != 0) {
        const int k = calibres.IndexOf(prevRatingText);
        if (k >= 0) {
            calibres.SetItemIndex(k);
            r = StrToFloat(prevRatingText);
        }
    }
    return r;
}

// The three references of a reference text, each followed by two blanks;
// the trip-unit and residual-current references only when not empty.
template <int N>
void AjouteReferences(std::string& texte, const TextField<N>& coupure, const TextField<N>& decl,
                      const TextField<N>& dr) {
    texte += coupure.Value();
    texte += "  ";
    if (!decl.Empty()) {
        texte += decl.Value();
        texte += "  ";
    }
    if (!dr.Empty()) {
        texte += dr.Value();
        texte += "  ";
    }
}

// The first 15 characters of a text field: its first 15 bytes, one byte a
// character on disk.
template <int N>
std::string Copie(const TextField<N>& f) {
    return Cp1252ToUtf8(f.Bytes().substr(0, kLongueurCopie));
}

template <int N>
std::unique_ptr<TItemReference> Item(int index, const TextField<N>& refInterne, const TextField<N>& refCoupure) {
    auto item = std::make_unique<TItemReference>();
    item->Index = index;
    item->RefInterneCopie = Copie(refInterne);
    item->RefCoupureCopie = Copie(refCoupure);
    return item;
}

}  // namespace

double TForm1Model::RemplitListesAppareils(bool amont) {
    TListe<TEntreeConstructeur>& constructeurs = amont ? Cmbx_Constructeur : Cmbx_ConstructeurAval;
    TListe<>& calibres = amont ? CmbxCalibreAmont : CmbxCalibreAval;
    TListe<TItemReference>& references = amont ? CmbxRefAmont : CmbxRefAval;

    const double prevRating = amont ? CalibreAmont : CalibreAval;
    const std::string prevRatingText = FloatToStr(prevRating);

    std::string fichier;
    if (const TEntreeConstructeur* entree = constructeurs.SelectedObject()) fichier = entree->NomFichier;

    if (amont) {
        ConstructeurAmont = Cmbx_Constructeur.SelectedText();
        FichierAmont = fichier;
    } else if (EstCatalogueAmont(fichier)) {
        // Downstream, an upstream-only catalogue gives way to its base
        // catalogue when the upstream list has one (the base name without
        // a further extension: AB.xa.dug looks for AB).
        const int k = IndexConstructeur(Cmbx_Constructeur, ChangeExtension(NomBaseCatalogue(fichier), ""));
        if (k >= 0) {
            fichier = Cmbx_Constructeur.Object(k)->NomFichier;
            ConstructeurAval = Cmbx_Constructeur.Text(k);
            if (Cmbx_ConstructeurAval.IndexOf(ConstructeurAval) < 0) {
                const int pos = Cmbx_ConstructeurAval.Add(ConstructeurAval,
                                                          std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{fichier}));
                Cmbx_ConstructeurAval.SetItemIndex(pos);
            }
        }
    } else if (!Cmbx_ConstructeurAval.Empty()) {
        // An empty list (as while the stored settings are restored, before
        // the scan) keeps the name for the list to come.
        ConstructeurAval = Cmbx_ConstructeurAval.SelectedText();
    }
    // The catalogue the side is filled from, read again by the verdict.
    if (!amont) FichierAval = fichier;

    const std::string nom = ChangeExtension(fichier, "");
    const std::string prevRefText = references.SelectedText();
    references.Clear();
    calibres.Clear();

    switch (TypeIndex) {
        case 0:
        case 1:
            return RemplitListesDisjoncteurs(amont, nom, ".dug", EstCatalogueAmont(fichier) ? 0 : 1, prevRating,
                                             prevRatingText, prevRefText);
        case 2:
        case 3:
        case 4:
            return RemplitListesDisjoncteurs(amont, nom, ".dmi", 2, prevRating, prevRatingText, prevRefText);
        case 5:
            return RemplitListesDisjoncteurs(amont, nom, ".dmt", 3, prevRating, prevRatingText, prevRefText);
        case 6:
            return RemplitListesDisjoncteurs(amont, nom, ".dst", 4, prevRating, prevRatingText, prevRefText);
        case 7:
            return RemplitListesInterrupteurs(amont, nom, prevRating, prevRatingText, prevRefText);
        default:
            return prevRating;
    }
}

double TForm1Model::RemplitListesDisjoncteurs(bool amont, const std::string& name, const std::string& ext, int entree,
                                              double prevRating, const std::string& prevRatingText,
                                              const std::string& prevRefText) {
    if (name.empty()) return prevRating;
    TListe<>& calibres = amont ? CmbxCalibreAmont : CmbxCalibreAval;
    TListe<TItemReference>& references = amont ? CmbxRefAmont : CmbxRefAval;

    const auto k = static_cast<std::size_t>(entree);
    TEntreeCache& cache = CacheCote(amont).at(k);
    ChargeEntreeCache(cache, name + ext, TGenreAppareil::Disjoncteur, amont ? EnteteAmont : EnteteAval,
                      &CacheCote(!amont).at(k));
    const TListeDisjoncteurs* liste = cache.ListeDisj.get();
    const int nombre = liste ? cache.Nombre : 0;

    if (nombre > 0)
        AjouteCalibres(calibres, *liste, nombre, Params.LimiteCalibre,
                       [this](const TDisjoncteurRec& rec) { return AjouteCalibre(rec); });
    const double r = ChoisitCalibre(calibres, prevRating, prevRatingText);

    // The texts are built in buffers kept from record to record; each
    // entry then takes an exact copy.
    std::string texte, poles;
    for (int i = 1; i <= nombre; ++i) {
        const TDisjoncteurRec* rec = liste->Get(i);
        if (!rec || !MemeCalibre(rec->Calibre, r) || !AjouteCalibre(*rec)) continue;
        texte.clear();
        AjouteReferences(texte, rec->Ref_Coupure, rec->Ref_Decl, rec->Ref_DR);
        poles.clear();
        const uint8_t drapeaux[7] = {rec->_1P1D, rec->_2P1D, rec->_2P2D, rec->_3P3D,
                                     rec->_4P3D, rec->_4P4D, rec->_4P3DN};
        for (int k = 1; k <= 7; ++k)
            if (drapeaux[k - 1]) AjoutePoles(poles, k);
        texte += poles;
        references.AddUnique(std::string(texte), Item(i, rec->Ref_Interne, rec->Ref_Coupure));
    }

    const std::string& ref = amont ? RefAmont : RefAval;
    references.SetItemIndex(references.IndexOf(prevRefText));
    if (references.ItemIndex() < 0 && !ref.empty()) references.SetItemIndex(IndexReference(references, ref));
    if (references.ItemIndex() < 0) references.SetItemIndex(0);
    return r;
}

double TForm1Model::RemplitListesInterrupteurs(bool amont, const std::string& name, double prevRating,
                                               const std::string& prevRatingText, const std::string& prevRefText) {
    if (name.empty()) return prevRating;
    TListe<>& calibres = amont ? CmbxCalibreAmont : CmbxCalibreAval;
    TListe<TItemReference>& references = amont ? CmbxRefAmont : CmbxRefAval;

    TEntreeCache& cache = CacheCote(amont).at(5);
    ChargeEntreeCache(cache, name + ".itr", TGenreAppareil::Interrupteur, amont ? EnteteAmont : EnteteAval,
                      &CacheCote(!amont).at(5));
    const TListeInterrupteurs* liste = cache.ListeInter.get();
    const int nombre = liste ? cache.Nombre : 0;

    if (nombre > 0) AjouteCalibres(calibres, *liste, nombre, Params.LimiteCalibre, AjouteCalibreInter);
    const double r = ChoisitCalibre(calibres, prevRating, prevRatingText);

    std::string texte;
    for (int i = 1; i <= nombre; ++i) {
        const TInterrupteurRec* rec = liste->Get(i);
        if (!rec || !MemeCalibre(rec->Calibre, r)) continue;
        texte.clear();
        AjouteReferences(texte, rec->RefCoupure, rec->RefDecl, rec->RefDR);
        switch (rec->Poles) {
            case 7: texte += "1P"; break;
            case 8: texte += "2P"; break;
            case 9: texte += "3P"; break;
            case 10: texte += "4P"; break;
            default: break;
        }
        references.AddUnique(std::string(texte), Item(i, rec->RefInterne, rec->RefCoupure));
    }

    // A switch is looked for by its breaking-unit reference even when that
    // reference is empty.
    references.SetItemIndex(references.IndexOf(prevRefText));
    if (references.ItemIndex() < 0) references.SetItemIndex(IndexReference(references, amont ? RefAmont : RefAval));
    if (references.ItemIndex() < 0) references.SetItemIndex(0);
    return r;
}

bool TForm1Model::MemeCalibre(double calibre, double r) {
    if (calibre == r) return true;
    // Two numbers of one 15-digit text lie within 1e-14 of each other,
    // relatively: the others are told apart without writing their texts.
    if (!(std::fabs(calibre - r) <= std::fabs(r) * 2e-14)) return false;
    return FloatToStr(calibre) == FloatToStr(r);
}

bool TForm1Model::AjouteCalibre(const TDisjoncteurRec& rec) const {
    switch (TypeIndex) {
        case 0: return rec.Technologie == 1;
        case 1: return rec.Technologie == 7;
        case 2: return rec.Technologie == 2;
        case 3: return rec.Technologie == 3;
        case 4: return rec.Technologie == 4;
        case 5:
        case 6: return true;
        default: return false;
    }
}

bool TForm1Model::AjouteCalibreInter(const TInterrupteurRec& rec) { return rec.Fonction == 1 || rec.Fonction == 2; }

void TForm1Model::AjoutePoles(std::string& poles, int k) {
    static const char* const kNoms[7] = {"1P1D", "2P1D", "2P2D", "3P3D", "4P3D", "4P4D", "4P3D+N"};
    if (k < 1 || k > 7) throw std::out_of_range("pole configuration out of range");
    if (!poles.empty()) poles += ", ";
    poles += kNoms[k - 1];
}

int TForm1Model::ChercheReference(const TListe<TItemReference>& items, const std::string& text) {
    const std::vector<std::string> parties = DecoupeTexte(text, ";");
    std::vector<std::string_view> cherchees;
    cherchees.reserve(parties.size());
    for (const std::string& p : parties) cherchees.push_back(SansBlancs(p));
    for (int p = 0; p < items.Count(); ++p) {
        const std::string_view entree = SansBlancs(items.Text(p));
        bool trouve = true;
        for (std::string_view partie : cherchees) {
            // An empty part occurs nowhere.
            if (partie.empty() || entree.find(partie) == std::string_view::npos) {
                trouve = false;
                break;
            }
        }
        if (trouve) return p;
    }
    return 0;
}

int TForm1Model::IndexReference(const TListe<TItemReference>& items, const std::string& ref) {
    for (int p = 0; p < items.Count(); ++p) {
        const TItemReference* item = items.Object(p);
        if (item && SameTextAscii(item->RefCoupureCopie, ref)) return p;
    }
    return -1;
}

std::vector<std::string> TForm1Model::DecoupeTexte(const std::string& text, const std::string& delims) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    int debut = 1;
    while (true) {
        const int pos = PosSeparateur(delims, text, debut);
        if (pos == 0) {
            pieces.push_back(text.substr(static_cast<std::size_t>(debut - 1)));
            break;
        }
        pieces.push_back(text.substr(static_cast<std::size_t>(debut - 1), static_cast<std::size_t>(pos - debut)));
        // Past the whole delimiter character.
        std::size_t fin = static_cast<std::size_t>(pos);
        while (fin < text.size() && (static_cast<unsigned char>(text[fin]) & 0xC0) == 0x80) ++fin;
        debut = static_cast<int>(fin) + 1;
    }
    return pieces;
}

int TForm1Model::PosSeparateur(const std::string& delims, const std::string& text, int start) {
    if (start < 1) throw std::out_of_range("position out of range");
    // The delimiters are characters: a multi-byte one matches only as a
    // whole, so positions stay on character boundaries.
    std::vector<std::string_view> seps;
    for (std::size_t i = 0; i < delims.size();) {
        std::size_t n = 1;
        while (i + n < delims.size() && (static_cast<unsigned char>(delims[i + n]) & 0xC0) == 0x80) ++n;
        seps.push_back(std::string_view(delims).substr(i, n));
        i += n;
    }
    const std::string_view t(text);
    for (std::size_t i = static_cast<std::size_t>(start) - 1; i < t.size(); ++i)
        for (std::string_view s : seps)
            if (t.compare(i, s.size(), s) == 0) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace trev
