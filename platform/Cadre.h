// A window's frame on the screen: put at a place, and kept whole on the
// screen it lands on, as the platform's window placement does.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace trev {

// Puts the frame's top left corner (the title bar's) of the window `w` at
// `p`. Before the window is first shown its frame is not known: the window
// system is told that `p` is the frame's position, or a window manager
// would put the inside of the window at `p` and its title bar above it.
void PlaceCadre(QWidget& w, const QPoint& p);

// Where the frame `cadre` goes to show whole in `zone`, moved as little as
// it takes: a frame that shows whole already stays. Along a side where it
// is longer than the zone, it keeps its start, only brought into the zone
// when it lies outside: a frame larger than the zone keeps its top left
// corner in it.
QPoint RentreDans(const QRect& cadre, const QRect& zone);

// Moves the window `w` in just enough to show whole, its frame included,
// on the screen that holds the most of it (that screen's available area);
// its size does not change. A window that the window manager has not
// framed yet is moved in again once its frame is known, while it stays
// shown.
void RentreSurEcran(QWidget& w);

}  // namespace trev
