// The main window's pictures, drawn by the program: the three function
// pictures, the button glyphs, the logo and the result panel's small
// picture.
#pragma once

#include <QPixmap>

namespace trev {

// Function pictures, 96 by 226: 0 association, 1 selectivity,
// 2 coordination. Another index gives an empty picture.
QPixmap ImageFonction(int index);
// Glyphs, 16 by 16: a data sheet, the menu, a folder.
QPixmap GlypheFiche();
QPixmap GlypheMenu();
QPixmap GlypheDossier();
// The logo, 89 by 31.
QPixmap ImageLogo();
// The program's picture in the about box, 65 by 57.
QPixmap ImageProgramme();
// The small picture of the result panel, 90 by 12.
QPixmap ImageResultat();

}  // namespace trev
