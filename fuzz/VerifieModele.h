// Checks on the main-window model that every fuzz target driving it makes
// after each step: every list's selection is one of its entries and the
// verdict holds at most three lines.
#pragma once

#include "app/MainModel.h"
#include "fuzz/Support.h"

namespace trev::fuzz {

template <class L>
void VerifieListe(const L& liste) {
    Verifie(liste.ItemIndex() >= -1 && liste.ItemIndex() < liste.Count(), "a list's selection is one of its entries");
}

inline void VerifieListes(const TMainModel& m) {
    VerifieListe(m.Cmbx_Constructeur);
    VerifieListe(m.Cmbx_ConstructeurAval);
    VerifieListe(m.CmbxTypeAmont);
    VerifieListe(m.CmbxTypeAval);
    VerifieListe(m.CmbxNormeAmont);
    VerifieListe(m.CmbxNormeAval);
    VerifieListe(m.CmbxCalibreAmont);
    VerifieListe(m.CmbxCalibreAval);
    VerifieListe(m.CmbxRefAmont);
    VerifieListe(m.CmbxRefAval);
    Verifie(m.MmResultat.Lines.size() <= 3, "the verdict holds at most three lines");
}

}  // namespace trev::fuzz
