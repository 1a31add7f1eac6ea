// The main window's state as plain data, and the work of the catalogues and
// pair tables on it: the database scan, the device lists of both sides, the
// function code, the pair tables and the verdict. No toolkit here: the Qt
// window is a view that forwards the user's choices to the handlers and
// mirrors this state afterwards, and tests drive it directly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Blocs.h"
#include "catalog/Catalogue.h"
#include "catalog/Liste.h"
#include "catalog/Records.h"

namespace trev {

// An allocator whose resize leaves new bytes as they are: a buffer that a
// read fills whole is not cleared first. A large block takes the advice of
// the large blocks of records.
template <class T>
struct SansMiseAZero : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = SansMiseAZero<U>;
    };
    SansMiseAZero() = default;
    template <class U>
    SansMiseAZero(const SansMiseAZero<U>&) noexcept {}
    T* allocate(std::size_t n) {
        T* p = std::allocator<T>::allocate(n);
        ConseilleBloc(p, n * sizeof(T));
        return p;
    }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
// A pair table as read from its file.
using TFlux = std::vector<uint8_t, SansMiseAZero<uint8_t>>;

// Object of a manufacturer entry: the catalogue's file name, no directory,
// and the TypeBase of its header as the scan read it.
struct TEntreeConstructeur {
    std::string NomFichier;
    uint16_t TypeBase = 0;
};

// Object of a reference entry.
struct TItemReference {
    int32_t Index = 0;              // 1-based record number in its cache list
    std::string RefInterneCopie;    // first 15 characters of the internal reference
    std::string RefCoupureCopie;    // first 15 characters of the breaking-unit reference
};

// Start-up parameters (the module variables of the main window's unit).
struct TParametresDemarrage {
    std::string BaseDonnees;     // database directory as last given
    std::string EtiquetteTitre;  // "/A" tag
    double LimiteCalibre = 0;    // highest rating listed, A; 0 = not given
};
// The process's own instance.
TParametresDemarrage& ParametresDemarrage();

// One column of the function spinner: fixed entries, one selected.
struct TColonneSpinner {
    std::vector<std::string> Entrees;
    int Selection = 0;
    bool Visible = true;
};

// The four-column function spinner: 0 function, 1 association voltage,
// 2 selectivity voltage, 3 coordination voltage.
struct TSpinner {
    std::array<TColonneSpinner, 4> Colonnes;
};

// The two-state switch "I Inst". Setting its state raises its on or off
// notification when the state changes, as the platform's switch does.
struct TInterrupteurIInst {
    bool StateOn = true;
    bool Visible = true;
    std::function<void()> OnOn;
    std::function<void()> OnOff;
    void SetStateOn(bool on) {
        if (on == StateOn) return;
        StateOn = on;
        if (on && OnOn) OnOn();
        if (!on && OnOff) OnOff();
    }
};

struct TCouleur {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TCouleur&) const = default;
};

struct TLabel {
    std::string Caption;
    bool Visible = true;
    TCouleur Couleur;
};

// The read-only result memo.
struct TMemo {
    std::vector<std::string> Lines;
    // Replaces the whole text; an empty text leaves no line.
    void SetText(const std::string& text);
    void Add(const std::string& line) { Lines.push_back(line); }
    void Clear() { Lines.clear(); }
    // The lines joined with line breaks.
    std::string Text() const;
};

// The database directory edit.
struct TEditRepertoire {
    std::string Text;
    bool Enabled = true;
    bool ReadOnly = false;
};

class TForm1Model {
public:
    explicit TForm1Model(TParametresDemarrage& params = ParametresDemarrage());
    virtual ~TForm1Model();
    TForm1Model(const TForm1Model&) = delete;
    TForm1Model& operator=(const TForm1Model&) = delete;

    TParametresDemarrage& Params;

    // ---- Controls -------------------------------------------------------
    TListe<TEntreeConstructeur> Cmbx_Constructeur{true};
    TListe<TEntreeConstructeur> Cmbx_ConstructeurAval{false};
    TListe<> CmbxTypeAmont, CmbxTypeAval;
    TListe<> CmbxNormeAmont, CmbxNormeAval;
    TListe<> CmbxCalibreAmont, CmbxCalibreAval;
    TListe<TItemReference> CmbxRefAmont, CmbxRefAval;
    TSpinner SmoothSpinner;
    TInterrupteurIInst IInst;
    TLabel Label2;  // "I Inst"
    TLabel Label7;  // "On" / "Off"
    TMemo MmResultat;
    TEditRepertoire JvDirectoryEdit1;
    std::string Panel1Caption = "  Fonction";
    int Image1Index = 0;  // picture of the current function

    // Fits a path to the directory edit for display; the window sets it to
    // ShortenPath with the edit's width and font. Identity by default.
    std::function<std::string(const std::string&)> ShortenPathHook;

    // ---- Private state of the main window -------------------------------
    std::string RefAmont, RefAval;
    double CalibreAmont = 0, CalibreAval = 0;
    TFlux FluxCor, FluxSel, FluxCsr, FluxCdi;
    int32_t NbCor = 0, NbSel = 0, NbCsr = 0, NbCdi = 0;
    bool TableCorOk = false, TableSelOk = false, TableCsrOk = false, TableCdiOk = false;
    std::string NomTableCor, NomTableSel, NomTableCsr, NomTableCdi;
    int32_t NoSelAmont = 0, NoCoordAmont = 0, NoRenfAmont = 0, NoCDIAmont = 0;
    int32_t NoCoordAval = 0, NoSelAval = 0;
    std::string Base;
    int32_t IndexRefAmont = 0, IndexRefAval = 0;
    std::string TexteRefAmont, TexteRefAval;
    bool Pret = false;
    std::string NomFichier, FichierAmont, FichierAval;
    std::string ConstructeurAmont, ConstructeurAval;
    int32_t CodeFonction = 0;
    uint16_t TypeBase = 0;
    std::vector<std::string> ListeCataloguesMoteur;
    bool AvalMemorise = false;
    int32_t TypeAvalMemorise = 0, RefAvalMemorise = 0;
    bool FicheModale = false;
    // The record cache of each side: the upstream side's entries and the
    // downstream side's. A side's lists and its device are always taken
    // from its own entries; a file that both sides use is read once and
    // its records held by both.
    TCache Cache, CacheAval;
    TCache& CacheCote(bool amont) { return amont ? Cache : CacheAval; }
    const TCache& CacheCote(bool amont) const { return amont ? Cache : CacheAval; }
    TEnteteFichier EnteteAmont{}, EnteteAval{};
    uint8_t TypeIndex = 0;
    TDisjoncteurRec DisjAmont{}, DisjAval{};
    TInterrupteurRec InterAval{};

    // ---- Database scan and manufacturer lists ---------------------------
    void Init();
    void RemplitConstructeursAval();
    static int IndexConstructeur(const TListe<TEntreeConstructeur>& liste, const std::string& name);
    static std::string NomBaseCatalogue(const std::string& fileName);
    static bool EstCatalogueAmont(const std::string& fileName);

    // ---- Device lists of one side ---------------------------------------
    void ChargeEntreeCache(TEntreeCache& entry, const std::string& fileName, TGenreAppareil kind,
                           TEnteteFichier& entete, const TEntreeCache* autre = nullptr);
    double RemplitListesAppareils(bool amont);
    // Whether a record's rating is the rating `r` of the lists: equal, or
    // written alike in 15 significant digits (the lists read a rating back
    // from that text, and a rating stored through a 4-byte float, such as
    // 6.3, needs more digits).
    static bool MemeCalibre(double calibre, double r);
    static int ChercheReference(const TListe<TItemReference>& items, const std::string& text);
    static int IndexReference(const TListe<TItemReference>& items, const std::string& ref);
    static std::vector<std::string> DecoupeTexte(const std::string& text, const std::string& delims);
    static int PosSeparateur(const std::string& delims, const std::string& text, int start);

    // ---- Function codes and pair tables ---------------------------------
    int LitCodeFonction();
    void MemoriseAval();
    void RestaureTypeAval();
    void ChargeTables();
    static int32_t ChargeFichierFlux(const std::string& path, uint16_t recSize, TFlux& flux);
    static int32_t ChargeFichierFlux(const std::string& path, uint16_t recSize, std::vector<uint8_t>& flux);

    // ---- Device numbers and verdict -------------------------------------
    void AfficheResultat();
    void LitNumerosAppareil(int32_t& noCoord, int32_t& noSel, int32_t& noRenf, int32_t& noCdi, bool amont);
    void AjusteDisjoncteur(TDisjoncteurRec& rec);
    void AfficheIInst(bool offable);
    bool ChercheIrThMin(const std::string& fileName, const std::string& refCoupure, double calibre,
                        double& irThMin);
    void LimiteCalculee();
    void ActiveNorme(TListe<>& liste);

    // ---- Main-window routines that the above call -----------------------
    // Takes that side's type position into TypeIndex (both of the side's
    // lists to 0 when one has no valid position).
    void ChoisitCote(bool amont);
    // The switch handler: only once Pret, shows the switch's state, loads
    // the table and computes the verdict.
    virtual void IInstClick();
    void AfficheEtatIInst();

protected:
    // Steps of the device lists and of the verdict (see the .cpp files).
    double RemplitListesDisjoncteurs(bool amont, const std::string& name, const std::string& ext, int entree,
                                     double prevRating, const std::string& prevRatingText,
                                     const std::string& prevRefText);
    double RemplitListesInterrupteurs(bool amont, const std::string& name, double prevRating,
                                      const std::string& prevRatingText, const std::string& prevRefText);
    bool AjouteCalibre(const TDisjoncteurRec& rec) const;
    static bool AjouteCalibreInter(const TInterrupteurRec& rec);
    static void AjoutePoles(std::string& poles, int k);
    // The file name with its extension (from the last dot of its last path
    // element on) replaced by `ext`, or `ext` added when it has none; an
    // empty `ext` removes the extension.
    static std::string ChangeExtension(const std::string& name, const std::string& ext);
    void PrendNumerosDisjoncteur(const TListeDisjoncteurs& liste, int32_t& noCoord, int32_t& noSel,
                                 int32_t& noRenf, int32_t& noCdi, bool amont);
    void PrendNumerosInterrupteur(const TListeInterrupteurs& liste, int32_t& noCoord);

    // Texts being built by the verdict computation in progress.
    std::string message_, detail_, association_;
};

}  // namespace trev
