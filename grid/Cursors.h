// The screen's cursors by number, and the image of the panning mark. The
// program draws its own panning cursors (11 to 19: a ring with an arrow
// toward the side the grid scrolls to, or four arrows for none); every
// other number has no cursor of its own, and the default one shows.
#pragma once

#include <QCursor>
#include <QPixmap>
#include <optional>

#include "grid/SpreadTypes.h"

namespace trev {

std::optional<QCursor> ScreenCursor(TCursor number);

// The panning mark: a 32 x 32 bitmap with a transparent ground whose
// 24 x 24 pixels from (4, 4) hold the mark (a ring with four arrows).
const QPixmap& PanningBitmap();

}  // namespace trev
