// A window's frame on the screen: put at a place, and kept whole on the
// screen it lands on, as the platform's window placement does.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace trev {

// Puts the frame's top left corner (the title bar's) of the window `w` at
// `p`. Before the window is first shown its frame is not known: the window
// system is told that `p` is the frame's position, or a window manager
// would put the inside of the window at `p` and its title bar above it.
// `p` is the window's place (PlaceDe) from then on, until the window
// system reports it elsewhere.
void PlaceCadre(QWidget& w, const QPoint& p);

// The place of the window `w`, its frame's top left corner: where
// PlaceCadre put it, or where the program moved it since, or where the
// window system reported it since with its frame. A window freed or hidden
// soon after it was shown has its place, even where the window manager has
// framed it without the program having heard of it yet (Qt then measures
// the frame from the inside's position before the framing). A window never
// put by PlaceCadre: its frame's position.
QPoint PlaceDe(const QWidget& w);

// Puts the window `w` at `p` exactly, as PlaceCadre does, and keeps it
// there when a window manager puts the window elsewhere as it maps it (one
// that keeps new dialogs whole on the screen): once framed, the window is
// moved back to `p`. A place the user chose stays his own.
void GardePlace(QWidget& w, const QPoint& p);

// The size of the frame of the window `w`; before the window manager has
// framed it, its size with the margins of another framed window of the
// program (a window manager frames them alike), or its size alone.
QSize TailleCadre(const QWidget& w);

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
