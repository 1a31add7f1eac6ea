// The main window's behaviour without its widgets: the selection cascade of
// both sides, the function spinner, the "I Inst" switch and the focus rules
// around the spinner. The Qt window forwards each user action to one of the
// handlers below and mirrors the model afterwards; what only a window can
// do (focus, the data sheets) is reached through the hooks.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/FormStorage.h"
#include "app/Styles.h"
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

// An item of the pop-up menu.
struct TElementMenu {
    std::string Nom;      // the component's name
    std::string Caption;  // "-" for a separator
    std::string Hint;
    bool Checked = false;
    bool AutoCheck = false;  // its check mark toggles on each click
    bool RadioItem = false;  // one of the items that exclude each other
    bool Default = false;
    int Style = -1;  // the style ordinal of an appearance item
    std::function<void()> OnClick;
    // A user's click: the check mark toggles first when AutoCheck, then
    // OnClick runs.
    void Click();
};

// A styler: the style ordinal it applies.
struct TStyleur {
    int Style = kStyleConception;
};

// The two style colours read back from a styled panel.
struct TCouleursPanneau {
    TCouleur Remplissage;   // fill colour
    TCouleur DebutLegende;  // caption start colour
};

// The pager styler: the colours of the data sheets' pagers (their windows
// take the page colour).
struct TStyleurPager {
    TCouleur PageAppearanceColor;  // the pages
    TCouleur TabColor;             // the tabs of the pages not shown
    TCouleur TabTextColor;
    TCouleur BorderColor;
};

// The seven marker files of a database directory, in the order they are
// looked for.
inline const std::array<const char*, 7> kMarqueursBase = {
    "Trevalonder7DB.inf", "Murdal5DB.inf", "MurdalDB.inf", "Vintrek5DB.inf",
    "VintrekDB.inf",      "lorquimbestDB.inf", "QuastrelDB.inf",
};

// Whether the directory (ending with a separator) holds one of the marker
// files. The name is compared ignoring the case of ASCII letters, as the
// file systems the databases come from do.
bool MarqueurPresent(const std::string& dir);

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

    // ---- Stored settings ---------------------------------------------------
    // The form storage: the window placement, the six stored properties and
    // the thirteen stored values below, in their order.
    TFormStorage FormStorage1;

    void ConstructeurRestore(TValeurStockee& v);
    void ConstructeurSave(TValeurStockee& v);
    void CalibreAmontRestore(TValeurStockee& v);
    void CalibreAmontSave(TValeurStockee& v);
    void RefAmontRestore(TValeurStockee& v);
    void RefAmontSave(TValeurStockee& v);
    void ConstructeurAvalRestore(TValeurStockee& v);
    void ConstructeurAvalSave(TValeurStockee& v);
    void CalibreAvalRestore(TValeurStockee& v);
    void CalibreAvalSave(TValeurStockee& v);
    void RefAvalRestore(TValeurStockee& v);
    void RefAvalSave(TValeurStockee& v);
    void BaseRestore(TValeurStockee& v);
    void BaseSave(TValeurStockee& v);
    void LimiteRestore(TValeurStockee& v);
    void SelectedFunctionRestore(TValeurStockee& v);
    void SelectedFunctionSave(TValeurStockee& v);
    void ApparenceRestore(TValeurStockee& v);
    void ApparenceSave(TValeurStockee& v);
    void FormStorage1FicheModaleRestore(TValeurStockee& v);
    void FormStorage1FicheModaleSave(TValeurStockee& v);
    void CmbxRefAmont_ValueRestore(TValeurStockee& v);
    void CmbxRefAmont_ValueSave(TValeurStockee& v);
    void CmbxRefAval_ValueRestore(TValeurStockee& v);
    void CmbxRefAVal_ValueSave(TValeurStockee& v);
    // After the restore: help bubbles, the switch's label, the scan, the
    // reload of both sides, and the window is ready.
    void FormStorage1RestorePlacement();

    // ---- Database directory ----------------------------------------------
    void DEdtRepEnter(TControle sender);
    void DEdtRepExit(TControle sender);
    void JvDirectoryEdit1BeforeDialog(TControle sender, std::string& name, bool& action);
    void JvDirectoryEdit1AfterDialog(TControle sender, std::string& name, bool& action);
    // Shows the refusal of a directory (an error box with OK only).
    std::function<void(const std::string& texte)> MessageErreurRepertoire;

    // ---- Menu, appearance and help bubbles -------------------------------
    TElementMenu Apropos1, Apparence1, Bullesdaide1, Afficherunefichematriel1, Afficherdeuxfichesmatriel1, N1,
        Quitter1;
    TElementMenu Office2003Blue1, Office2003Classic1, Office2003Olive1, Office2003Silver1, Office2007Luna1,
        Office2007Obsidian1, Office2007Silver1, Whidbey1, WindowsXP1;
    // The items of AdvPopupMenu1 in order (Apparence1 holds the styles).
    std::vector<TElementMenu*> ElementsMenu();
    // The style items in menu order.
    std::array<TElementMenu*, 9> ElementsApparence();
    // The item of a style ordinal; null for the custom style and unknown
    // ordinals.
    TElementMenu* ElementStyle(int ordinal);

    // The form styler and the menu styler.
    TStyleur AdvFormStyler1, AdvMenuOfficeStyler1;
    // The pager styler, which the form styler styles with the window.
    TStyleurPager AdvOfficePagerOfficeStyler1;
    // The top panel's style colours, set by the form styler.
    TCouleursPanneau AdvSmoothPanel1;
    // The window's background, the side labels and the switch's background.
    TCouleur Color;
    TLabel JvLabel1, JvLabel2;
    TCouleur IInstColor;
    // The window's help bubbles.
    bool ShowHint = true;

    // The form styler's style := n: the styled components take the style's
    // colours (the custom style and unknown ordinals leave them).
    void ChangeStyleFormulaire(int n);
    void DecocheApparence();
    void AppliqueCouleurs();

    void Office2003Blue1Click();
    void Office2003Classic1Click();
    void Office2003Olive1Click();
    void Office2003Silver1Click();
    void Office2007Luna1Click();
    void Office2007Obsidian1Click();
    void Office2007Silver1Click();
    void Whidbey1Click();
    void WindowsXP1Click();
    void Bullesdaide1Click();
    void Afficherunefichematriel1Click();
    void Afficherdeuxfichesmatriel1Click();
    void Apropos1Click();
    void Quitter1Click();

    // Shows the about box modally.
    std::function<void()> AfficheAPropos;
    // Tells the application to end (exit code 0).
    std::function<void()> TermineApplication;
    // Frees the upstream and downstream breaker sheets that exist.
    std::function<void()> LibereFichesDisjoncteur;

protected:
    // A style item's click: the current style's item unchecked, the style
    // applied, its colours.
    void ChoisitStyle(int ordinal);
    // Checks one of the two sheet-count items and unchecks the other.
    void CocheFiches(bool une);
    void InitialiseStockage();
    void InitialiseMenu();

    // The side's kept breaking-unit reference from its selected reference
    // entry, when that entry has a text.
    void NoteReference(bool amont);
    // The side's reference position and text as its list shows them after
    // a refill: what the stored settings keep, so that what the user sees
    // selected comes back.
    void NoteSelection(bool amont);
    // The last step of a handler: an open sheet of that side shows the
    // side's device again, then the focus goes back to the sender.
    void RafraichitFicheAmont(TControle sender);
    void RafraichitFicheAval(TControle sender);
    void RendFocus(TControle sender);
    bool PeutFocus(TControle c) const;
};

}  // namespace trev
