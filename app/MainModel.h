// The main window's behaviour without its widgets: the selection cascade of
// both sides, the function spinner, the "I Inst" switch and the focus rules
// around the spinner. The Qt window forwards each user action to one of the
// handlers below and mirrors the model afterwards; what only a window can
// do (focus, the data sheets) is reached through the hooks.
#pragma once

#include <functional>

#include "catalog/Model.h"

namespace trev {

// The controls of the main window that start a handler or take the focus.
// `Fenetre` is the main window itself, `Aucun` no control (or one that the
// model does not know).
enum class TControle {
    Aucun,
    Fenetre,
    Cmbx_Constructeur,
    CmbxTypeAmont,
    CmbxNormeAmont,
    CmbxCalibreAmont,
    CmbxRefAmont,
    Cmbx_ConstructeurAval,
    CmbxTypeAval,
    CmbxNormeAval,
    CmbxCalibreAval,
    CmbxRefAval,
    SmoothSpinner,
    IInst,
    JvDirectoryEdit1,
    JvSpeedButton1,
    JvSpeedButton2,
    JvSpeedButton3,
    MmResultat,
};

class TMainModel : public TForm1Model {
public:
    explicit TMainModel(TParametresDemarrage& params = ParametresDemarrage());

    // ---- Upstream side ---------------------------------------------------
    void Cmbx_ConstructeurChange(TControle sender);
    void CmbxTypeAmontChange(TControle sender);
    void CmbxNormeAmontChange(TControle sender);
    void CmbxCalibreAmontChange(TControle sender);
    void CmbxRefAmontChange(TControle sender);

    // ---- Downstream side -------------------------------------------------
    void Cmbx_ConstructeurAvalChange(TControle sender);
    void CmbxTypeAvalChange(TControle sender);
    void CmbxNormeAvalChange(TControle sender);
    void CmbxCalibreAvalChange(TControle sender);
    void CmbxRefAvalChange(TControle sender);

    // Full reload of both sides after a scan of the database directory.
    void RechargeTout();

    // ---- Function spinner ------------------------------------------------
    // A spinner column moved to entry `selectedIndex` (the column's
    // selection is already there).
    void SmoothSpinnerSelectedValueChanged(TControle sender, int column, int selectedIndex);
    // Shows voltage column k (1 to 3) and hides the two others.
    void AfficheColonneTension(int k);
    // "  Fonction : " with the selected function and voltage texts.
    void AfficheTitreFonction();
    // Coordination offers and forces the downstream type "Interrupteur";
    // the other functions take it away again.
    void AjusteTypesAval();
    // Moves the spinner to CodeFonction (at once) and runs its handler.
    void PlaceSpinner();

    // ---- Focus around the spinner ----------------------------------------
    void SmoothSpinnerMouseEnter(TControle sender);
    void SmoothSpinnerMouseLeave(TControle sender);
    void Panel1MouseEnter(TControle sender);

    // Control that had the focus before the mouse entered the spinner.
    TControle ControleActif = TControle::Aucun;

    // ---- Hooks of the window ---------------------------------------------
    // The focused control of the window (Aucun when none).
    std::function<TControle()> ControleFocus;
    // Whether a control can take the focus (shown and enabled).
    std::function<bool(TControle)> PeutPrendreFocus;
    // Gives the focus to a control.
    std::function<void(TControle)> DonneFocus;

    // The data sheets: whether the upstream breaker sheet exists and is
    // visible, whether the downstream breaker sheet or the switch sheet
    // does, and the sheet buttons' actions. Unset: no sheet is open.
    std::function<bool()> FicheAmontVisible;
    std::function<bool()> FicheAvalVisible;
    std::function<void(TControle)> BtnCaracAmontClick;
    std::function<void(TControle)> BtnCaracAvalClick;

protected:
    // The side's kept breaking-unit reference from its selected reference
    // entry, when that entry has a text.
    void NoteReference(bool amont);
    // The last step of a handler: an open sheet of that side shows the
    // side's device again, then the focus goes back to the sender.
    void RafraichitFicheAmont(TControle sender);
    void RafraichitFicheAval(TControle sender);
    void RendFocus(TControle sender);
    bool PeutFocus(TControle c) const;
};

}  // namespace trev
