// The mouse on the grid: the mouse-down event and panning with the middle
// button. The panning runs on a timer (every 50 ms while the button is
// down) instead of holding the user-interface thread, so that the mouse's
// moves and the button's release arrive as they happen; each step sends the
// grid the same line-scroll messages as a user's clicks on the bars' arrows.
// The keys and the other buttons wait meanwhile, as they would behind a
// loop that holds the thread: they arrive in order once the button is up.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>

#include "grid/Cursors.h"
#include "grid/USpread7.h"
#include "gridlib/SpreadView.h"

namespace trev {

using namespace gridlib;

namespace {

TShiftState ShiftOf(WPARAM keys) {
    TShiftState shift;
    if (keys & MK_SHIFT) shift.Include(ssShift);
    if (keys & MK_CONTROL) shift.Include(ssCtrl);
    if (QGuiApplication::keyboardModifiers() & Qt::AltModifier) shift.Include(ssAlt);
    if (keys & MK_LBUTTON) shift.Include(ssLeft);
    if (keys & MK_RBUTTON) shift.Include(ssRight);
    if (keys & MK_MBUTTON) shift.Include(ssMiddle);
    return shift;
}

}  // namespace

void TCustomFSpread::SetCursor(TCursor value) {
    FCursor = value;
    if (const std::optional<QCursor> cursor = ScreenCursor(value))
        setCursor(*cursor);
    else
        unsetCursor();
}

void TCustomFSpread::MouseMessage(TMessage& message) {
    DefaultHandler(message);
    const QPoint at(static_cast<std::int16_t>(message.LParam & 0xFFFF),
                    static_cast<std::int16_t>((message.LParam >> 16) & 0xFFFF));
    FLastMouse = at;
    const TShiftState shift = ShiftOf(message.WParam);
    switch (message.Msg) {
        case WM_MOUSEMOVE:
            if (FPanningRun) {
                FPanningRun->Mouse = at;
                FPanningRun->MiddleDown = (message.WParam & MK_MBUTTON) != 0;
            }
            break;
        case WM_MBUTTONUP: EndPanning(); break;
        case WM_LBUTTONDOWN: MouseDown(mbLeft, shift, at.x(), at.y()); break;
        case WM_LBUTTONDBLCLK: MouseDown(mbLeft, TShiftState(shift).Include(ssDouble), at.x(), at.y()); break;
        case WM_RBUTTONDOWN: MouseDown(mbRight, shift, at.x(), at.y()); break;
        case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift, at.x(), at.y()); break;
        default: break;
    }
}

// Every mouse is taken to have a wheel (the platform does not tell).
void TCustomFSpread::MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    if (FPanning && Button == mbMiddle && !FPanningRun) {
        PanningLoop();
        if (FPanningRun) {
            FPanningRun->Shift = Shift;  // OnMouseDown comes when the panning ends
            return;
        }
    }
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

std::int32_t TCustomFSpread::PanningSpeed(std::int32_t Distance) {
    std::int32_t speed = Distance / 18;
    if (std::abs(speed) > 2) speed *= 2;
    return speed;
}

void TCustomFSpread::DrawPanningMark(const QPixmap* Bitmap, QPainter* Canvas, std::int32_t X, std::int32_t Y) {
    if (Bitmap && Canvas) Canvas->drawPixmap(QRect(X - 11, Y - 11, 24, 24), *Bitmap, QRect(4, 4, 24, 24));
}

QRect TCustomFSpread::PanningMarkRect() const {
    return FPanningRun ? QRect(FPanningRun->Origin - QPoint(11, 11), QSize(24, 24)) : QRect();
}

void TCustomFSpread::PanningLoop() {
    if (FPanningRun) return;
    TPanningRun run;
    run.Origin = run.Mouse = FLastMouse;
    run.SavedCursor = FCursor;
    FPanningRun = run;
    if (!FPanningTimer) {
        FPanningTimer = new QTimer(this);
        FPanningTimer->setInterval(50);
        connect(FPanningTimer, &QTimer::timeout, this, [this] { PanningStep(); });
    }
    if (FView) {
        FView->viewport()->update(PanningMarkRect());
        FView->installEventFilter(this);
        FView->viewport()->installEventFilter(this);
    }
    FPanningTimer->start();
    PanningStep();
}

void TCustomFSpread::PanningStep() {
    if (!FPanningRun) return;
    const bool down = FPanningRun->MiddleDown;
    const std::int32_t dx = PanningSpeed(FPanningRun->Origin.x() - FPanningRun->Mouse.x());
    const std::int32_t dy = PanningSpeed(FPanningRun->Origin.y() - FPanningRun->Mouse.y());
    TCursor cursor = dx > 0 ? crPanning_W : dx < 0 ? crPanning_E : crPanning;
    if (dy > 0)
        cursor += 1;
    else if (dy < 0)
        cursor += 2;
    SetCursor(cursor);
    // The grid paints itself again as it scrolls, and the mark with it. (An
    // error in a handler of these messages is shown by the dispatch.)
    const HWND w = Handle();
    for (std::int32_t i = 0; i < std::abs(dx) && FPanningRun; ++i)
        SSSendMessage(w, WM_HSCROLL, dx > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    for (std::int32_t i = 0; i < std::abs(dy) && FPanningRun; ++i)
        SSSendMessage(w, WM_VSCROLL, dy > 0 ? SB_LINEUP : SB_LINEDOWN, 1);
    if (!down) EndPanning();
}

void TCustomFSpread::EndPanning() {
    if (!FPanningRun) return;
    const QRect mark = PanningMarkRect();
    const TPanningRun run = *FPanningRun;
    FPanningRun.reset();
    FPanningTimer->stop();
    if (FView) {
        FView->viewport()->update(mark);
        FView->removeEventFilter(this);
        FView->viewport()->removeEventFilter(this);
    }
    SetCursor(run.SavedCursor);
    // What waited comes after the panning's mouse-down event, in order.
    for (auto& [receiver, event] : std::exchange(FHeldInput, {}))
        if (receiver) QCoreApplication::postEvent(receiver, event.release());
    if (OnMouseDown) OnMouseDown(this, mbMiddle, run.Shift, run.Origin.x(), run.Origin.y());
}

bool TCustomFSpread::HoldDuringPanning(QObject* watched, QEvent* event) {
    if (!FView || (watched != FView && watched != FView->viewport())) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel: break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) return false;
            break;
        default: return false;
    }
    FHeldInput.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
    return true;
}

}  // namespace trev
