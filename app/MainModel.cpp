/*
 * Handles the main window's lists and function spinner for TForm1Model. Each change handler picks
 * a side and refills that side's device lists. It then records the chosen reference (its
 * breaking-unit reference, list index and text), redraws the result and, when open, that side's
 * detail sheet, and finally returns the focus. An upstream maker change cascades to the downstream
 * side and reloads the tables, and RechargeTout does the same from the stored index or text. The
 * function code read from the spinner decides whether the downstream type list gains a last
 * "Interrupteur" entry and stays locked on it (codes above 100).
 */
#include "app/MainModel.h"

#include "common/FormatSettings.h"

namespace trev {

namespace {

// The breaking-unit reference of a reference entry; empty when the entry
// carries no item.
std::string RefCoupure(const TItemReference* item) { return item ? item->RefCoupureCopie : std::string(); }

}  // namespace

// The menu and the form storage are set up only after the base model holds the start-up
// parameters.
TMainModel::TMainModel(TParametresDemarrage& params) : TForm1Model(params) {
    InitialiseMenu();
    InitialiseStockage();
}

// ---- Shared steps -----------------------------------------------------------

void TMainModel::NoteReference(bool amont) {
    const TListe<TItemReference>& refs = amont ? CmbxRefAmont : CmbxRefAval;
    // With nothing selected, the kept breaking-unit reference stays as it was. A selected entry
    // with no item empties it.
    if (refs.SelectedText().empty()) return;
    (amont ? RefAmont : RefAval) = RefCoupure(refs.SelectedObject());
}

void TMainModel::NoteSelection(bool amont) {
    // No catalogue to list (as while the stored settings are restored,
    // before the scan): the stored choice waits for the lists to come.
    if (amont ? Cmbx_Constructeur.Empty() : Cmbx_ConstructeurAval.Empty()) return;
    const TListe<TItemReference>& refs = amont ? CmbxRefAmont : CmbxRefAval;
    (amont ? IndexRefAmont : IndexRefAval) = refs.ItemIndex();
    (amont ? TexteRefAmont : TexteRefAval) = refs.SelectedText();
}

bool TMainModel::PeutFocus(TControle c) const {
    // Aucun never takes the focus, and no control does when the PeutPrendreFocus hook is unset.
    return c != TControle::Aucun && PeutPrendreFocus && PeutPrendreFocus(c);
}

void TMainModel::RendFocus(TControle sender) {
    if (PeutFocus(sender) && DonneFocus) DonneFocus(sender);
}

void TMainModel::RafraichitFicheAmont(TControle sender) {
    // The detail sheet is redrawn only while it is shown, through its button's handler; then the
    // focus returns to the control that changed.
    if (FicheAmontVisible && FicheAmontVisible() && BtnCaracAmontClick) BtnCaracAmontClick(TControle::Fenetre);
    RendFocus(sender);
}

void TMainModel::RafraichitFicheAval(TControle sender) {
    if (FicheAvalVisible && FicheAvalVisible() && BtnCaracAvalClick) BtnCaracAvalClick(TControle::Fenetre);
    RendFocus(sender);
}

// ---- Upstream side ------------------------------------------------------------

void TMainModel::Cmbx_ConstructeurChange(TControle sender) {
    // Resetting TypeBase and rebuilding the downstream maker list from the new upstream choice
    // means both sides are refilled before the tables load.
    ChoisitCote(true);
    TypeBase = 0;
    CalibreAmont = RemplitListesAppareils(true);
    NoteReference(true);
    NoteSelection(true);
    RemplitConstructeursAval();
    ChoisitCote(false);
    CalibreAval = RemplitListesAppareils(false);
    NoteReference(false);
    NoteSelection(false);
    ChargeTables();
    AfficheResultat();
    RafraichitFicheAmont(sender);
}

void TMainModel::CmbxTypeAmontChange(TControle sender) {
    ChoisitCote(true);
    CalibreAmont = RemplitListesAppareils(true);
    NoteReference(true);
    NoteSelection(true);
    AfficheResultat();
    RafraichitFicheAmont(sender);
}

void TMainModel::CmbxNormeAmontChange(TControle sender) { CmbxTypeAmontChange(sender); }

// As downstream, with or without a reference selected before: the refill
// keeps the rating chosen, and with no reference selected after it the
// kept breaking-unit reference is empty.
void TMainModel::CmbxCalibreAmontChange(TControle sender) {
    ChoisitCote(true);
    // CalibreAmont takes the selected rating before the refill, then the rating the refill
    // answers.
    CalibreAmont = StrToFloat(CmbxCalibreAmont.SelectedText());
    CalibreAmont = RemplitListesAppareils(true);
    // Unlike NoteReference, this takes the reference even when no text is selected, so it becomes
    // empty then.
    RefAmont = RefCoupure(CmbxRefAmont.SelectedObject());
    NoteSelection(true);
    AfficheResultat();
    RafraichitFicheAmont(sender);
}

void TMainModel::CmbxRefAmontChange(TControle sender) {
    RefAmont = RefCoupure(CmbxRefAmont.SelectedObject());
    IndexRefAmont = CmbxRefAmont.ItemIndex();
    TexteRefAmont = CmbxRefAmont.SelectedText();
    AfficheResultat();
    RafraichitFicheAmont(sender);
}

// ---- Downstream side ----------------------------------------------------------

void TMainModel::Cmbx_ConstructeurAvalChange(TControle sender) {
    ChoisitCote(false);
    CalibreAval = RemplitListesAppareils(false);
    NoteReference(false);
    NoteSelection(false);
    AfficheResultat();
    RafraichitFicheAval(sender);
}

void TMainModel::CmbxTypeAvalChange(TControle sender) {
    // Coordination takes only switches downstream: force the last type,
    // then go on (the steps below run twice, to the same result).
    if (CodeFonction > 100 && CmbxTypeAval.ItemIndex() < CmbxTypeAval.Count() - 1) {
        CmbxTypeAval.SetItemIndex(CmbxTypeAval.Count() - 1);
        CmbxTypeAvalChange(sender);
    }
    ChoisitCote(false);
    CalibreAval = RemplitListesAppareils(false);
    // A memorised downstream reference (index 0 or more) is put back into the list only after its
    // refill.
    if (AvalMemorise && RefAvalMemorise >= 0) CmbxRefAval.SetItemIndex(RefAvalMemorise);
    NoteReference(false);
    NoteSelection(false);
    AfficheResultat();
    RafraichitFicheAval(sender);
}

void TMainModel::CmbxNormeAvalChange(TControle sender) { CmbxTypeAvalChange(sender); }

void TMainModel::CmbxCalibreAvalChange(TControle sender) {
    ChoisitCote(false);
    // As upstream, the selected rating is set first and then replaced by the refill's answer.
    CalibreAval = StrToFloat(CmbxCalibreAval.SelectedText());
    CalibreAval = RemplitListesAppareils(false);
    NoteReference(false);
    NoteSelection(false);
    AfficheResultat();
    RafraichitFicheAval(sender);
}

void TMainModel::CmbxRefAvalChange(TControle sender) {
    NoteReference(false);
    IndexRefAval = CmbxRefAval.ItemIndex();
    TexteRefAval = CmbxRefAval.SelectedText();
    AfficheResultat();
    RafraichitFicheAval(sender);
}

// ---- Full reload --------------------------------------------------------------

void TMainModel::RechargeTout() {
    // With no upstream maker selected, the first one is taken so the refill has a maker to list.
    if (Cmbx_Constructeur.ItemIndex() < 0) Cmbx_Constructeur.SetItemIndex(0);
    ChoisitCote(true);
    for (TCache* cache : {&Cache, &CacheAval})
        for (TEntreeCache& entry : *cache) entry.Nom.clear();
    CalibreAmont = RemplitListesAppareils(true);
    // When only the text is known (index below 0), ChercheReference finds it in the refilled list.
    // The text is then re-read from the list, so it follows the selection actually made.
    if (IndexRefAmont < 0 && !TexteRefAmont.empty()) IndexRefAmont = ChercheReference(CmbxRefAmont, TexteRefAmont);
    CmbxRefAmont.SetItemIndex(IndexRefAmont);
    TexteRefAmont = CmbxRefAmont.SelectedText();
    RefAmont = RefCoupure(CmbxRefAmont.SelectedObject());

    RemplitConstructeursAval();
    ChoisitCote(false);
    CalibreAval = RemplitListesAppareils(false);
    if (IndexRefAval < 0 && !TexteRefAval.empty()) IndexRefAval = ChercheReference(CmbxRefAval, TexteRefAval);
    CmbxRefAval.SetItemIndex(IndexRefAval);
    TexteRefAval = CmbxRefAval.SelectedText();
    // Downstream goes through NoteReference, which keeps RefAval when nothing is selected.
    // Upstream, by contrast, empties RefAmont in that case.
    NoteReference(false);

    ChargeTables();
    AfficheResultat();
}

// ---- Function spinner ---------------------------------------------------------

void TMainModel::SmoothSpinnerSelectedValueChanged(TControle /*sender*/, int column, int selectedIndex) {
    // Only a move in column 0 changes which voltage column shows: entry i shows column i + 1, and
    // Image1Index follows.
    if (column == 0) {
        AfficheColonneTension(selectedIndex + 1);
        Image1Index = selectedIndex;
    }
    AfficheTitreFonction();
    // The code is read after the title is built. AjusteTypesAval may then re-run
    // CmbxTypeAvalChange for the new code.
    CodeFonction = LitCodeFonction();
    AjusteTypesAval();
    // Back in association or selectivity: the kept downstream type and
    // reference have been put back.
    if (CodeFonction < 100) AvalMemorise = false;
    // Tables and result are reloaded here only once Pret is set.
    if (Pret) {
        ChargeTables();
        AfficheResultat();
    }
}

void TMainModel::AfficheColonneTension(int k) {
    // Exactly column k among 1 to 3 becomes visible; for example, k = 2 shows column 2 and hides
    // columns 1 and 3.
    for (int c = 1; c <= 3; ++c) SmoothSpinner.Colonnes[static_cast<std::size_t>(c)].Visible = (c == k);
}

void TMainModel::AfficheTitreFonction() {
    std::string premier, second;
    bool trouve = false;
    // The first visible column's entry goes into premier and any later one into second. With a
    // single visible column, second stays empty and the title ends in a space. A selection outside
    // a column's entries throws std::out_of_range from at().
    for (std::size_t c = 1; c <= 3; ++c) {
        const TColonneSpinner& col = SmoothSpinner.Colonnes[c];
        if (!col.Visible) continue;
        const std::string& texte = col.Entrees.at(static_cast<std::size_t>(col.Selection));
        if (!trouve) {
            premier = texte;
            trouve = true;
        } else {
            second = texte;
        }
    }
    const TColonneSpinner& fonction = SmoothSpinner.Colonnes[0];
    Panel1Caption = "  Fonction : " + fonction.Entrees.at(static_cast<std::size_t>(fonction.Selection)) + " " +
                    premier + " " + second;
}

void TMainModel::AjusteTypesAval() {
    if (CodeFonction > 100) {
        // The extra entry is added only while both lists have the same length, so repeated calls
        // add it once.
        if (CmbxTypeAval.Count() == CmbxTypeAmont.Count()) CmbxTypeAval.Add("Interrupteur");
        CmbxTypeAval.SetItemIndex(CmbxTypeAval.Count() - 1);
        CmbxTypeAvalChange(TControle::Fenetre);
        CmbxTypeAval.SetEnabled(false);
    } else if (CmbxTypeAval.Count() > CmbxTypeAmont.Count()) {
        // After the extra entry is removed, the downstream type handler re-runs on whatever the
        // list now selects, and the list is enabled again.
        CmbxTypeAval.Delete(CmbxTypeAval.Count() - 1);
        CmbxTypeAvalChange(TControle::Fenetre);
        CmbxTypeAval.SetEnabled(true);
    }
}

void TMainModel::PlaceSpinner() {
    auto& col = SmoothSpinner.Colonnes;
    const int code = CodeFonction;
    // Maps the function code back onto the spinner. Codes 1 to 3 select column 1, 11 to 14 column
    // 2, and 101 to 105 column 3; for example, 103 selects function entry 2 and entry 2 of column
    // 3. Any other code leaves the selections as they were.
    if (code >= 1 && code <= 3) {
        col[0].Selection = 0;
        col[1].Selection = code - 1;
    } else if (code >= 11 && code <= 14) {
        col[0].Selection = 1;
        col[2].Selection = code - 11;
    } else if (code >= 101 && code <= 105) {
        col[0].Selection = 2;
        col[3].Selection = code - 101;
    }
    // Replays a column-0 change, which shows the matching voltage column, rebuilds the title and
    // re-reads CodeFonction.
    SmoothSpinnerSelectedValueChanged(TControle::Fenetre, 0, col[0].Selection);
}

// ---- Focus around the spinner -------------------------------------------------

void TMainModel::SmoothSpinnerMouseEnter(TControle sender) {
    // The control that held the focus before the pointer entered is kept in ControleActif, so
    // leaving the spinner hands the focus back to it.
    const TControle focus = ControleFocus ? ControleFocus() : TControle::Aucun;
    if (focus == sender) return;
    ControleActif = focus;
    RendFocus(sender);
}

void TMainModel::SmoothSpinnerMouseLeave(TControle /*sender*/) { RendFocus(ControleActif); }

void TMainModel::Panel1MouseEnter(TControle /*sender*/) {
    const TControle focus = ControleFocus ? ControleFocus() : TControle::Aucun;
    // This acts only when the spinner still holds the focus. The focus goes to the remembered
    // control, or to the upstream maker list when that control cannot take it.
    if (focus != TControle::SmoothSpinner) return;
    if (PeutFocus(ControleActif))
        RendFocus(ControleActif);
    else
        RendFocus(TControle::Cmbx_Constructeur);
}

}  // namespace trev
