// The appearance styles of the main window: the ordinals of the styler's
// list and the colours each style gives the styled components. Standard
// library only: the model reads the top panel's two colours from here, the
// window paints its panels, labels and menu with the rest.
#pragma once

#include "catalog/Model.h"

namespace trev {

// Style ordinals, as the styler numbers them. 8 is the custom style: it
// has no palette of its own, and leaves the components' colours as they
// are.
enum TStyleApparence : int {
    tsOffice2003Blue = 0,
    tsOffice2003Silver = 1,
    tsOffice2003Olive = 2,
    tsOffice2003Classic = 3,
    tsOffice2007Luna = 4,
    tsOffice2007Obsidian = 5,
    tsWindowsXP = 6,
    tsWhidbey = 7,
    tsCustom = 8,
    tsOffice2007Silver = 9,
};

// The style the window is designed with.
inline constexpr int kStyleConception = tsOffice2007Luna;

struct TPaletteStyle {
    TCouleur Remplissage;    // fill of the top panel (its fill colour)
    TCouleur Legende;        // caption start colour of the panels
    TCouleur Panneau;        // fill of the function, search and result panels and of the groups
    TCouleur Bande;          // fill of the side bands behind "Amont" and "Aval"
    TCouleur TexteHaut;      // texts over the top panel
    TCouleur MenuFond;       // menu background
    TCouleur MenuSelection;  // background of the highlighted item
    TCouleur MenuBordure;    // frame of the menu and of the highlighted item
    TCouleur MenuTexte;
    TCouleur MenuTexteSelection;
    TCouleur Page;           // pages of the pager styler: the data sheets' windows and pages
};

// The palette of a style; null for the custom style and for an ordinal the
// styler does not know.
const TPaletteStyle* PaletteStyle(int ordinal);

}  // namespace trev
