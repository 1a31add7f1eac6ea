// Device numbers and verdict: finds the device behind each side's chosen
// reference, keeps an adjusted copy of it for the data sheets, takes the
// numbers that key the pair tables, searches the current table for the
// pair and writes the verdict into the result memo.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/Model.h"
#include "common/FormatSettings.h"
#include "common/ResStrings.h"
#include "common/TextCore.h"
#include "common/UInfosFiles.h"

namespace trev {
namespace {

// One argument of a message format: a text or a number.
struct Arg {
    bool nombre;
    std::string texte;
    double valeur;
};
Arg Texte(std::string s) { return {false, std::move(s), 0}; }
Arg Nombre(double v) { return {true, {}, v}; }

// Fills the "%s", "%.<n>f" and "%<w>.<n>g" specifiers of a message format
// (with "%%" for a percent sign), numbers with the user's decimal
// separator. The formats come from the resource strings, which a language
// file may replace: a specifier without its argument gives nothing.
// Widths and precisions of a format are held to this: the formats come from
// the resource strings, which a language file may replace.
constexpr std::size_t kMaxLargeur = 1000;

std::string Formate(std::string_view fmt, const std::vector<Arg>& args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out += fmt[i];
            continue;
        }
        std::size_t j = i + 1;
        if (j < fmt.size() && fmt[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        bool gauche = false;
        if (j < fmt.size() && fmt[j] == '-') gauche = true, ++j;
        std::size_t largeur = 0;
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9')
            largeur = std::min<std::size_t>(largeur * 10 + static_cast<std::size_t>(fmt[j++] - '0'), kMaxLargeur);
        int precision = -1;
        if (j < fmt.size() && fmt[j] == '.') {
            precision = 0;
            ++j;
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9')
                precision = std::min(precision * 10 + (fmt[j++] - '0'), static_cast<int>(kMaxLargeur));
        }
        if (j >= fmt.size()) {  // a lone '%' at the end stays as written
            out.append(fmt.substr(i));
            break;
        }
        const char type = fmt[j];
        i = j;
        const Arg* a = next < args.size() ? &args[next] : nullptr;
        ++next;
        std::string piece;
        if (a) {
            switch (type) {
                case 's':
                    piece = a->nombre ? FloatToStr(a->valeur) : a->texte;
                    if (precision >= 0) piece = Utf8Left(piece, static_cast<std::size_t>(precision));
                    break;
                case 'f':
                    piece = a->nombre ? FormatFixed(a->valeur, precision < 0 ? 2 : precision) : a->texte;
                    break;
                case 'g':
                    piece = a->nombre ? FormatGeneral(a->valeur, precision <= 0 ? 15 : precision) : a->texte;
                    break;
                default:
                    piece = a->nombre ? FloatToStr(a->valeur) : a->texte;
                    break;
            }
        }
        const std::size_t n = Utf8Length(piece);
        if (n < largeur) {
            const std::string blancs(largeur - n, ' ');
            piece = gauche ? piece + blancs : blancs + piece;
        }
        out += piece;
    }
    return out;
}

// The first record of the table, in file order, whose device numbers
// (sign-extended) are the two keys; null when none. `nombre` records are
// read, never more than the buffer holds.
template <class Ligne>
const uint8_t* Cherche(const TFlux& flux, int32_t nombre, int32_t amont, int32_t aval) {
    const std::size_t n = std::min<std::size_t>(nombre < 0 ? 0 : static_cast<std::size_t>(nombre),
                                                flux.size() / sizeof(Ligne));
    const uint8_t* p = flux.data();
    for (std::size_t k = 0; k < n; ++k, p += sizeof(Ligne)) {
        int16_t noAmont, noAval;
        std::memcpy(&noAmont, p + offsetof(Ligne, NoAmont), sizeof noAmont);
        std::memcpy(&noAval, p + offsetof(Ligne, NoAval), sizeof noAval);
        if (noAmont == amont && noAval == aval) return p;
    }
    return nullptr;
}

template <class Ligne>
Ligne LitLigne(const uint8_t* p) {
    Ligne l;
    std::memcpy(&l, p, sizeof l);
    return l;
}

// A total or null selectivity, or none of the two.
const char* MarqueSelectivite(double v) {
    if (v == 1.0 || v == 2.0) return "SSelTotale";
    if (v == -2.0) return "SSelNulle";
    return nullptr;
}

// The product a * k, or false when the processor would fault on it
// (overflow, or an infinity times zero).
bool Produit(double a, double k, double& r) {
    r = a * k;
    if ((std::isinf(a) && k == 0) || (a == 0 && std::isinf(k))) return false;
    return !(std::isfinite(a) && std::isfinite(k) && !std::isfinite(r));
}

}  // namespace

void TForm1Model::AfficheResultat() {
    MmResultat.Clear();
    message_.clear();
    detail_.clear();
    association_.clear();

    ChargeTables();

    NoCoordAmont = NoSelAmont = NoRenfAmont = NoCDIAmont = 0;
    NoCoordAval = NoSelAval = 0;
    std::memset(&DisjAmont, 0, sizeof DisjAmont);
    std::memset(&DisjAval, 0, sizeof DisjAval);
    std::memset(&InterAval, 0, sizeof InterAval);

    ActiveNorme(CmbxNormeAmont);
    ActiveNorme(CmbxNormeAval);

    ChoisitCote(true);
    LitNumerosAppareil(NoCoordAmont, NoSelAmont, NoRenfAmont, NoCDIAmont, true);
    ChoisitCote(false);
    int32_t renfAval = 0, cdiAval = 0;  // not keys of any table on this side
    LitNumerosAppareil(NoCoordAval, NoSelAval, renfAval, cdiAval, false);

    const int code = LitCodeFonction();
    if (code >= 11 && code <= 14 && code != 13) {
        if (!TableSelOk) {
            message_ = ResStr("STableSelAbsente");
            LimiteCalculee();
        } else if (const uint8_t* p = Cherche<TLigneTable>(FluxSel, NbSel, NoSelAmont, NoSelAval)) {
            const double v = LitLigne<TLigneTable>(p).Valeur;
            if (const char* marque = MarqueSelectivite(v))
                message_ = ResStr(marque);
            else
                detail_ = ResStr("SLimiteSel") + FloatToStr(v) + ResStr("SUniteA");
        } else {
            message_ = ResStr("SNonEtudie");
            LimiteCalculee();
        }
    } else if (code >= 1 && code <= 3) {
        if (!TableCorOk)
            message_ = ResStr("STableAssAbsente");
        else if (const uint8_t* p = Cherche<TLigneTable>(FluxCor, NbCor, NoCoordAmont, NoCoordAval))
            detail_ = ResStr("SAssociation") + FloatToStr(LitLigne<TLigneTable>(p).Valeur) + ResStr("SUniteKA");
        else
            message_ = ResStr("SNonEtudie");
    } else if (code == 13) {
        if (!TableCsrOk) {
            message_ = ResStr("STableCsrAbsente");
            LimiteCalculee();
        } else if (const uint8_t* p = Cherche<TLigneTable2>(FluxCsr, NbCsr, NoRenfAmont, NoSelAval)) {
            const TLigneTable2 l = LitLigne<TLigneTable2>(p);
            if (const char* marque = MarqueSelectivite(l.Valeur2)) {
                message_ = ResStr(marque);
            } else {
                detail_ = ResStr("SLimiteSel") + FloatToStr(l.Valeur2 / 1000) + ResStr("SUniteKA");
                association_ = Formate(ResStr("SFormatAssRenf"), {Texte(ResStr("SAssociation")), Nombre(l.Valeur)});
            }
        } else {
            message_ = ResStr("SNonEtudie");
            LimiteCalculee();
        }
    } else if (code >= 101 && code <= 105) {
        if (!TableCdiOk) {
            message_ = ResStr("STableAssAbsente");
        } else if (const uint8_t* p = Cherche<TLigneTable2>(FluxCdi, NbCdi, NoCDIAmont, NoCoordAval)) {
            const TLigneTable2 l = LitLigne<TLigneTable2>(p);
            const std::string& ka = ResStr("SFormatKA");
            const std::string icm = l.Valeur2 >= 0 ? Formate(ka, {Nombre(l.Valeur2)}) : std::string();
            const std::string icw = l.Valeur >= 0 ? Formate(ka, {Nombre(l.Valeur)}) : std::string();
            detail_ = Formate(ResStr("SCoordination"), {Texte(icm), Texte(icw)});
        } else {
            message_ = ResStr("SNonEtudie");
        }
    }

    // The memo holds this computation's lines only, whatever a nested
    // computation wrote into it meanwhile.
    MmResultat.Clear();
    if (code == 13) {
        for (const std::string* t : {&association_, &message_, &detail_})
            if (!t->empty()) MmResultat.Add(*t);
    } else if ((code >= 1 && code <= 3) || (code >= 11 && code <= 14) || (code >= 101 && code <= 105)) {
        MmResultat.SetText(message_);
        MmResultat.Add(detail_);
    }
}

void TForm1Model::ActiveNorme(TListe<>& liste) {
    const TListe<>* type;
    if (&liste == &CmbxNormeAmont)
        type = &CmbxTypeAmont;
    else if (&liste == &CmbxNormeAval)
        type = &CmbxTypeAval;
    else
        return;
    const int t = type->ItemIndex();
    liste.SetEnabled(t >= 1 && t <= 3);
}

void TForm1Model::LitNumerosAppareil(int32_t& noCoord, int32_t& noSel, int32_t& noRenf, int32_t& noCdi,
                                     bool amont) {
    const TListe<TItemReference>& refs = amont ? CmbxRefAmont : CmbxRefAval;
    if (refs.ItemIndex() < 0) return;
    int entree;
    switch (TypeIndex) {
        // The entry the side's lists were filled from: an upstream-only
        // catalogue has its own (downstream too, when the upstream list
        // has no base catalogue to put in its place).
        case 0: case 1: entree = EstCatalogueAmont(amont ? FichierAmont : FichierAval) ? 0 : 1; break;
        case 2: case 3: case 4: entree = 2; break;
        case 5: entree = 3; break;
        case 6: entree = 4; break;
        case 7: entree = 5; break;
        default: return;
    }
    // The side's own entry: the catalogue its lists were filled from.
    const TEntreeCache& e = CacheCote(amont)[static_cast<std::size_t>(entree)];
    if (e.Nombre <= 0) return;
    if (entree == 5) {
        if (!amont && e.ListeInter) PrendNumerosInterrupteur(*e.ListeInter, noCoord);
    } else if (e.ListeDisj) {
        PrendNumerosDisjoncteur(*e.ListeDisj, noCoord, noSel, noRenf, noCdi, amont);
    }
}

namespace {

// The record behind a reference item, when the item's record number is one
// of the list's records and the record is the same device (the first 15
// characters of its internal reference); null otherwise.
template <class Liste, class Rec>
const Rec* Identifie(const Liste& liste, int32_t nombre, const TItemReference* item,
                     const TextField<25> Rec::*refInterne) {
    if (!item || item->Index < 1 || item->Index > nombre || item->Index > Liste::kCapacite) return nullptr;
    const Rec* r = liste.Get(item->Index);
    if (!r || Utf8Left((r->*refInterne).Value(), 15) != item->RefInterneCopie) return nullptr;
    return r;
}

}  // namespace

void TForm1Model::PrendNumerosDisjoncteur(const TListeDisjoncteurs& liste, int32_t& noCoord, int32_t& noSel,
                                          int32_t& noRenf, int32_t& noCdi, bool amont) {
    const TListe<TItemReference>& refs = amont ? CmbxRefAmont : CmbxRefAval;
    const TEntreeCache* entree = nullptr;
    for (const TEntreeCache& e : CacheCote(amont))
        if (e.ListeDisj.get() == &liste) entree = &e;
    const int32_t nombre = entree ? entree->Nombre : TListeDisjoncteurs::kCapacite;
    const TDisjoncteurRec* r = Identifie(liste, nombre, refs.SelectedObject(), &TDisjoncteurRec::Ref_Interne);
    if (!r) return;
    if (amont) {
        DisjAmont = *r;
        AjusteDisjoncteur(DisjAmont);
        AfficheIInst(r->IInstOffable != 0);
        noCoord = r->NoCoord;
        noSel = IInst.StateOn ? r->NoSel : static_cast<int32_t>(static_cast<uint16_t>(r->NoSelInst));
        noRenf = r->NoCoordSelRenf;
        noCdi = r->NoCDI;
    } else {
        DisjAval = *r;
        AjusteDisjoncteur(DisjAval);
        noCoord = r->NoCoord;
        noSel = r->NoSel;
    }
}

void TForm1Model::PrendNumerosInterrupteur(const TListeInterrupteurs& liste, int32_t& noCoord) {
    const TEntreeCache& e = CacheAval[5];
    const int32_t nombre = e.ListeInter.get() == &liste ? e.Nombre : TListeInterrupteurs::kCapacite;
    const TInterrupteurRec* r = Identifie(liste, nombre, CmbxRefAval.SelectedObject(), &TInterrupteurRec::RefInterne);
    if (!r) return;
    InterAval = *r;
    noCoord = r->NoAsIcmDisj;
}

void TForm1Model::AjusteDisjoncteur(TDisjoncteurRec& rec) {
    if (TypeIndex == 0 || TypeIndex == 1) {
        if (rec.TypeDecl == 3) rec.TypeDecl = 4;
        if (rec.Technologie == 7) rec.Technologie = 17;
    }
    if (rec.KSurclasCC == 0.0f) rec.KSurclasCC = 1.0f;
    // A product the processor faults on ends the adjustment, keeping the
    // steps already done.
    double r;
    if (!Produit(rec.IrMagMin, rec.KSurclasCC, r)) return;
    rec.IrMagMin = r;
    if (!Produit(rec.IrMagMax, rec.KSurclasCC, r)) return;
    rec.IrMagMax = r;
    if (rec.T_Declench == 0) rec.T_Declench = 30;
}

void TForm1Model::AfficheIInst(bool offable) {
    if (!offable) {
        // Turning the switch on runs the switch handler, which computes the
        // whole verdict once more; the computation in progress keeps its
        // own texts.
        const std::string message = message_, detail = detail_, association = association_;
        IInst.SetStateOn(true);
        message_ = message;
        detail_ = detail;
        association_ = association;
    }
    IInst.Visible = offable;
    Label2.Visible = offable;
    Label7.Visible = offable;
}

bool TForm1Model::ChercheIrThMin(const std::string& fileName, const std::string& refCoupure, double calibre,
                                 double& irThMin) {
    const std::string fichier = FindFileIgnoringCase(Base, fileName);
    if (fichier.empty()) return false;
    auto liste = std::make_unique<TListeDisjoncteurs>();
    TEnteteFichier entete;
    const uint16_t n = LitFichierAppareils(Base + fichier, kTailleDisjoncteur, *liste, entete);
    bool trouve = false;
    for (int k = 1; k <= n && !trouve; ++k) {
        const TDisjoncteurRec* r = liste->Get(k);
        if (r && MemeCalibre(r->Calibre, calibre) && Utf8Left(r->Ref_Coupure.Value(), 15) == refCoupure) {
            irThMin = r->IrThMin;
            trouve = true;
        }
    }
    LibereListeDisjoncteurs(n, liste);
    return trouve;
}

void TForm1Model::LimiteCalculee() {
    const std::string texteAmont = CmbxCalibreAmont.SelectedText();
    const std::string texteAval = CmbxCalibreAval.SelectedText();
    if (texteAmont.empty() || texteAval.empty()) return;
    double calAmont, calAval;
    if (!TryStrToFloat(texteAmont, calAmont) || !TryStrToFloat(texteAval, calAval)) return;
    // A downstream rating of 0 gives no ratio, and so no limit.
    if (calAval == 0 || !(calAmont / calAval >= 1.5)) return;

    const int typeAmont = CmbxTypeAmont.ItemIndex();
    if (typeAmont == 0 || CmbxTypeAval.ItemIndex() == 0) return;
    double k;
    switch (typeAmont) {
        case 2: k = 5; break;
        case 3: k = 3; break;
        case 4: k = 10; break;
        default: return;
    }
    const TEntreeConstructeur* entree = Cmbx_Constructeur.SelectedObject();
    if (!entree) return;
    const std::string fichier =
        ChangeExtension(entree->NomFichier, CmbxNormeAmont.ItemIndex() == 0 ? ".dmi" : ".dmd");
    double irThMin = 0;
    if (!ChercheIrThMin(fichier, RefAmont, CalibreAmont, irThMin)) return;
    // Nearest integer, a half to the even one (the default rounding mode).
    const double limite = std::nearbyint(k * irThMin) + 0.0;
    // A setting that is no finite number (or too large to be multiplied)
    // gives no limit.
    if (!std::isfinite(limite)) return;
    detail_ = ResStr("SLimiteCalculee") + " " + FloatToStr(limite) + ResStr("SUniteA");
}

}  // namespace trev
