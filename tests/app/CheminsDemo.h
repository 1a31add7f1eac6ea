// Two walks on the demo database in which a fill of one side needs another
// file of a kind that the other side's device comes from: that side's type
// goes to one whose lists its catalogue leaves empty, and back. The pair is
// the same before and after, and so must be the verdict and the devices
// handed to the sheets. The model's tests and the window's walk them.
#pragma once

#include <vector>

namespace trev::test {

// The lists a walk moves, each with its handler.
enum class TListeDemo { Constructeur, TypeAmont, CalibreAmont, ConstructeurAval, TypeAval, CalibreAval };

// A choice: the list moved entry by entry, as the arrow keys move it, to
// the entry of that text.
struct TChoixDemo {
    TListeDemo liste;
    const char* texte;
};

struct TCheminDemo {
    std::vector<TChoixDemo> paire;  // from selectivity at 400 V, after the start, to the pair
    const char* memo;               // the pair's verdict
    const char *interneAmont, *coupureAmont, *interneAval, *coupureAval;
    TChoixDemo aller, retour;  // a type of one side whose lists are empty, and back
    const char* titreAutre;    // the title of the other side's catalogue
};

inline const std::vector<TCheminDemo>& CheminsDemo() {
    using L = TListeDemo;
    static const std::vector<TCheminDemo> chemins = {
        // The upstream-only catalogue has no modular breaker: the upstream
        // side needs another ".dmi" than the downstream device's.
        {{{L::Constructeur, "Vorelec 2024 "},
          {L::TypeAval, "modulaire C"},
          {L::CalibreAval, "40"},
          {L::Constructeur, "Vorelec amont 2024 "}},
         "Sélectivité nulle\n",
         "VX125L-63",
         "VX125L",
         "VM45C-40",
         "VM45C",
         {L::TypeAmont, "modulaire C"},
         {L::TypeAmont, "Disj. boitier moulé"},
         "Disjoncteurs modulaires"},
        // The motor catalogue has no moulded-case breaker: the downstream
        // side needs another ".dug" than the upstream device's.
        {{{L::Constructeur, "Vorelec 2024 "},
          {L::CalibreAmont, "125"},
          {L::TypeAval, "Disj. Moteur"},
          {L::ConstructeurAval, "Vorelec Moteurs 2024  "},
          {L::CalibreAval, "32"}},
         "Limite de sélectivité :1188 A",
         "VX125N-125",
         "VX125N",
         "VMP32-32",
         "VMP32",
         {L::TypeAval, "Disj. boitier moulé"},
         {L::TypeAval, "Disj. Moteur"},
         "Disjoncteurs boîtier moulé et ouverts"},
    };
    return chemins;
}

}  // namespace trev::test
