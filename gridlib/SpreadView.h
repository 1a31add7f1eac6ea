// The visible grid: a Qt widget that shows one library window and turns the
// user's input into the window's messages.
//
// Creation and parenting. A view shows the window given to it (SetWindow
// gives it another one, nullptr none); it does not own the window, and lets
// go of it by itself when the window is destroyed. The control creates its
// library window, subclasses it, then creates the view as a child that
// fills its client area and takes the keyboard focus for it.
//
// Messages. Everything goes through the window's current procedure as the
// messages of gridlib/SSMessages.h, so that a procedure that subclassed the
// window sees each one before the library's default handling
// (SpreadSheetProc): WM_SIZE with the viewport's size; WM_SETFOCUS and
// WM_KILLFOCUS; WM_KEYDOWN for each key with a virtual-key code, then
// WM_CHAR for the typed characters (Backspace 8, Tab 9, Enter 13, Escape 27,
// Ctrl with a letter its control character); the mouse messages in viewport
// pixels (WM_MBUTTONDOWN/UP for the middle button, WM_MOUSEWHEEL, and
// WM_MOUSEHWHEEL for a horizontal wheel or the wheel with Shift);
// WM_VSCROLL / WM_HSCROLL for the scroll bars (thumb dragged: SB_THUMBTRACK
// with the thumb's position; released: SB_THUMBPOSITION, then
// SB_ENDSCROLL); and for each paint WM_ERASEBKGND, then WM_PAINT with an
// SS_PAINT. The default handling of WM_PAINT paints the cells of the update
// rectangle; a procedure that handles WM_PAINT calls the previous procedure
// for that and may paint before or after it through SSViewPainter(DC).
//
// While the window's redraw switch (SSB_REDRAW) is off the view does not
// paint (nor send WM_PAINT) and keeps what it showed; it paints once when the
// switch comes back on, if the grid changed or a paint was due meanwhile.
// Any change of the grid paints again (but the rows that the application
// loads for the paint in progress are painted by it). Only the cells in
// sight are painted; in virtual mode (SSB_VIRTUALMODE) the rows coming into
// sight are first asked for with SSM_QUERYDATA. The view sends the
// notifications that only a visible grid raises: SSM_QUERYDATA,
// SSM_DRAWITEM for owner-drawn cells, SSM_TEXTTIPFETCH; the user's drags of
// column and row edges send theirs through the library's procedure.
//
// What it shows: the header cells (labels per the header display settings,
// their texts, the 0x200 style as pressed and highlighted), grid lines of
// SSSetGridType / SSSetGridColor, frozen rows and columns, borders, each
// cell's text aligned by its style (numbers on the right by default), font
// and type (check boxes with their text or pictures; drop-down buttons per
// the button draw mode), locked cells (while SSB_PROTECT is on) on a grey
// ground, hidden columns left out, the selected block, the active cell, the
// edited text with its caret and an open drop-down list; scroll bars as
// SSB_HORZSCROLLBAR / SSB_VERTSCROLLBAR, SSB_SCROLLBARSHOWMAX and
// SSB_SCROLLBARMAXALIGN say (and, with the window style
// SS_OPT_SCROLLBAREXTMODE, only when the grid does not fit). Texts are shown
// as UTF-8. Column widths count in the width of a digit of the font of all
// cells; rows are as high as the tallest of the fonts of all cells, of the
// data cells and of the headers (as the first cell of each has it).
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QPixmap>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gridlib/Spread.h"

class QPainter;

namespace gridlib {

class SpreadView : public QAbstractScrollArea {
public:
    explicit SpreadView(HWND window = nullptr, QWidget* parent = nullptr);
    ~SpreadView() override;

    HWND Window() const;
    void SetWindow(HWND window);

    // The grid's changes made between these two calls repaint only the
    // region given at the end (such as header cells whose look alone
    // changed) instead of the whole view. They nest.
    void BeginLimitedRepaint();
    void EndLimitedRepaint(const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool NumberCellTyped() const;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The painter of a drawing context (WM_PAINT's wParam, SS_PAINT::DC,
// SS_DRAWITEM::DC) while its paint runs; nullptr at any other time.
QPainter* SSViewPainter(std::uint32_t dc);

// How the view turns the numbers that the library keeps for fonts (SSSetFont)
// and check-box pictures (SSSetTypeCheckBox) back into a font and a picture;
// no answer (or no resolver) gives the view's own font and the drawn box.
void SSSetViewResolvers(std::function<std::optional<QFont>(HFONT)> font,
                        std::function<std::optional<QPixmap>(std::uint32_t)> picture);

// The private clipboard format (a MIME type) of a copied block, named by the
// application: the block's 8-bit text without the header line, where
// text/plain holds the header line and the block. Empty, as at start: blocks
// go through text/plain alone.
void SSSetClipboardBlockFormat(std::string mime);
QString SSClipboardBlockFormat();

// Fills the hooks of the library's own clipboard keys (SSSetClipboardHooks)
// with the system clipboard: a copy puts the block in the private block
// format and the header line with the block as text/plain (both as UTF-8); a
// paste reads the private block format first, else text/plain. Every view
// calls it when it is made.
void SSUseQtClipboard();

}  // namespace gridlib
