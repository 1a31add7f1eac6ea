// The grid on screen: the view that shows the library window inside the
// control, and the paint hooks (OnPaint after the library's painting, no
// background erase).
#include <QScrollBar>

#include "grid/Cursors.h"
#include "grid/USpread7.h"
#include "gridlib/SpreadView.h"

namespace trev {

using namespace gridlib;

// Creates the view at most once, and only after the library window exists. Focus given to the
// control passes on to the view, and this object filters events from both of the view's scroll
// bars.
void TCustomFSpread::MakeView() {
    if (FView || !FHandle) return;
    FView = new SpreadView(FHandle, this);
    FView->setGeometry(rect());
    setFocusProxy(FView);
    FView->verticalScrollBar()->installEventFilter(this);
    FView->horizontalScrollBar()->installEventFilter(this);
    FView->show();
}

// While Busy, the library paints alone. Otherwise an empty or missing update rectangle returns at
// once, before the panning mark. For an update of {10,20,30,40}, the hook gets (8,18)-(31,41), and
// the inclusive update is (10,20)-(29,39).
void TCustomFSpread::WMPaint(TMessage& message) {
    const auto* paint = reinterpret_cast<const SS_PAINT*>(message.LParam);
    const std::uint32_t dc = static_cast<std::uint32_t>(message.WParam);
    if (Busy) {
        DefaultHandler(message);
    } else {
        if (!paint || paint->Update.right <= paint->Update.left || paint->Update.bottom <= paint->Update.top) return;
        DefaultHandler(message);
        const RECT& u = paint->Update;
        const QRect inflated(QPoint(u.left - 2, u.top - 2), QPoint(u.right + 1, u.bottom + 1));
        // Only a paint of the hot track's header cells alone skips OnPaint:
        // any other paint would wipe what it drew.
        const QRect update(QPoint(u.left, u.top), QPoint(u.right - 1, u.bottom - 1));
        // hotOnly holds only when SkipPaintHook is set and the whole update lies inside the header
        // cells that the hot track changed.
        const bool hotOnly = SkipPaintHook && !FHotRegion.isEmpty() && (QRegion(update) - FHotRegion).isEmpty();
        if (OnPaint && !hotOnly) DoPaint(dc, inflated);
        FHotRegion -= update;
        // The skip lasts only while part of the hot region is still unpainted. Any other paint
        // drops the region entirely.
        SkipPaintHook = hotOnly && !FHotRegion.isEmpty();
        if (!hotOnly) FHotRegion = QRegion();
    }
    // The mark is drawn after the library's painting so that it stays on top, on the Busy path as
    // well.
    if (FPanningRun)
        if (QPainter* p = SSViewPainter(dc)) DrawPanningMark(&PanningBitmap(), p, FPanningRun->Origin.x(), FPanningRun->Origin.y());
}

// Without a view, this is a plain SetCellType. The End guard closes the limited repaint with the
// cell's rectangle even if SetCellType throws. The cell stays empty when its rectangle cannot be
// found. Adding the cell to FHotRegion lets WMPaint skip OnPaint for this cell alone.
void TCustomFSpread::SetHeaderCellType(std::int32_t Col, std::int32_t Row, const TSS_CellType& CellType) {
    if (!FView) return SetCellType(Col, Row, CellType);
    FView->BeginLimitedRepaint();
    QRegion cell;
    struct End {
        SpreadView* view;
        QRegion& cell;
        ~End() { view->EndLimitedRepaint(cell); }
    } end{FView, cell};
    SetCellType(Col, Row, CellType);
    RECT rc{};
    if (SSGetCellRect(Handle(), Col, Row, &rc)) cell = QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1));
    FHotRegion += cell;
}

// The nonzero result reports the background as handled, so nothing is erased under the library's
// painting.
void TCustomFSpread::WMEraseBkgnd(TMessage& message) { message.Result = 255; }

// With no painter for the DC, the rectangle is queued for a later repaint instead. The Restore
// guard undoes the hook's painter changes, even if OnPaint throws.
void TCustomFSpread::DoPaint(std::uint32_t DC, const QRect& Rect) {
    if (!OnPaint) return;
    QPainter* p = SSViewPainter(DC);
    if (!p) {
        if (FView) FView->viewport()->update(Rect);
        return;
    }
    p->save();
    struct Restore {
        QPainter* p;
        ~Restore() { p->restore(); }
    } restore{p};
    OnPaint(this, p, Rect);
}

}  // namespace trev
