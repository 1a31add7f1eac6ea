// Scroll tips: while the user drags a scroll bar's thumb, a tip beside the
// vertical bar (above the horizontal one) tells where the thumb will land.
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include "grid/USpread7.h"
#include "gridlib/SpreadView.h"

namespace trev {

using namespace gridlib;

namespace {

constexpr int kTipMargin = 2;

void TipText(TCustomFSpread* grid, const TScrollTipEvent& event, std::int32_t Locate, std::string& Caption) {
    Caption.clear();
    if (event && event(grid, Locate, Caption)) return;
    if (Locate >= 1) Caption = std::to_string(Locate);
}

}  // namespace

void TCustomFSpread::GetVScrollTip(std::int32_t Locate, std::string& Caption) {
    TipText(this, OnVScrollTip, Locate, Caption);
}

void TCustomFSpread::GetHScrollTip(std::int32_t Locate, std::string& Caption) {
    TipText(this, OnHScrollTip, Locate, Caption);
}

void TCustomFSpread::WMVScroll(TMessage& message) {
    DefaultHandler(message);
    if (FHasVTips) ScrollTip(true, message);
}

void TCustomFSpread::WMHScroll(TMessage& message) {
    DefaultHandler(message);
    if (FHasHTips) ScrollTip(false, message);
}

void TCustomFSpread::CNVScroll(TMessage& message) {
    DefaultHandler(message);
    message.Result = 0;
}

void TCustomFSpread::ScrollTip(bool vertical, const TMessage& message) {
    const auto code = static_cast<std::uint16_t>(message.WParam & 0xFFFF);
    if (code == SB_ENDSCROLL) {
        if (ScrollTipWindow) ScrollTipWindow->hide();
        return;
    }
    if (code != SB_THUMBTRACK) return;
    // The message holds the thumb's position in 16 bits: beyond them (rows
    // past 32767) it is the bar's own position that ends with those bits.
    std::int32_t position = static_cast<std::int16_t>((message.WParam >> 16) & 0xFFFF);
    const QScrollBar* bar = FView ? (vertical ? FView->verticalScrollBar() : FView->horizontalScrollBar()) : nullptr;
    if (bar && static_cast<std::uint16_t>(bar->sliderPosition()) == static_cast<std::uint16_t>(position))
        position = bar->sliderPosition();
    std::string caption;
    if (vertical)
        GetVScrollTip(position, caption);
    else
        GetHScrollTip(position, caption);
    if (caption.empty()) {  // no tip for this position: none stays with another's text
        if (ScrollTipWindow) ScrollTipWindow->hide();
        return;
    }

    // The bar on screen, and the mouse on it.
    const QWidget* onScreen = bar ? static_cast<const QWidget*>(bar) : this;
    const QRect r(onScreen->mapToGlobal(QPoint(0, 0)), onScreen->size());
    QPoint p = FBarMouse.value_or(QCursor::pos());
    if (vertical)
        p.setX(r.left());
    else
        p.setY(r.top());

    const bool showing = ScrollTipWindow && ScrollTipWindow->isVisible();
    if (!ScrollTipWindow) {
        ScrollTipWindow = new QLabel(this, Qt::ToolTip);
        ScrollTipWindow->setFont(QToolTip::font());
        ScrollTipWindow->setPalette(QToolTip::palette());
        ScrollTipWindow->setAutoFillBackground(true);
        ScrollTipWindow->setFrameShape(QFrame::Box);
        ScrollTipWindow->setLineWidth(1);
        ScrollTipWindow->setMargin(kTipMargin);
        ScrollTipWindow->setWordWrap(true);
    }
    const QString text = QString::fromStdString(caption);
    // The caption's measure for a width of 10 pixels: a line per word.
    const int extra = 2 * (kTipMargin + ScrollTipWindow->frameWidth());
    const QRect lines =
        ScrollTipWindow->fontMetrics().boundingRect(QRect(0, 0, 10, 0), Qt::AlignLeft | Qt::TextWordWrap, text);
    const QSize size(lines.width() + extra, lines.height() + extra);
    QPoint at;
    if (!showing)
        at = vertical ? QPoint(p.x() - size.width() - 2, p.y() - size.height() / 2)
                      : QPoint(p.x() - size.width() / 2, r.top() - size.height() - 5);
    else
        at = vertical ? QPoint(p.x() - (TipRect.right - TipRect.left) - 2, TipRect.top) : QPoint(TipRect.left, TipRect.top);
    TipRect = {at.x(), at.y(), at.x() + size.width(), at.y() + size.height()};
    ScrollTipWindow->setText(text);
    ScrollTipWindow->setGeometry(QRect(at, size));
    ScrollTipWindow->show();
}

bool TCustomFSpread::eventFilter(QObject* watched, QEvent* event) {
    if (FPanningRun && HoldDuringPanning(watched, event)) return true;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)
        FBarMouse = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    return QWidget::eventFilter(watched, event);
}

}  // namespace trev
