// The user's actions on a grid, as the library does them: each sends the
// window message of the input (WM_KEYDOWN, WM_CHAR, WM_SETFOCUS, mouse
// messages at the cell's centre, WM_VSCROLL / WM_HSCROLL) through the
// window's procedure, so that a control that subclassed the window sees it
// first, and SpreadSheetProc then does what the user's action does, sending
// the notifications (gridlib/SSMessages.h) to the owner in this order:
//
// - Moving the active cell (keys, a click): an edit in progress ends first
//   (SSM_DATACHANGE when the text changed, SSM_EDITMODEOFF); then
//   SSM_LEAVECELL with the old and the new cell, before the cell moves; a
//   handler that calls SSSetActiveCell meanwhile keeps the move from
//   happening (that is how it cancels). Then WM_COMMAND SSN_TOPROWCHANGE /
//   SSN_LEFTCOLCHANGE / SSN_TOPLEFTCHANGE when the grid scrolled to show the
//   cell, and SSN_BLOCKDESELECTED when a selected block went away.
// - Typing: SSM_KEYPRESS with the character (the handler may change it, 0
//   drops it); on a cell not in edit: SSM_BEFOREEDITMODE (the handler may
//   cancel) and SSM_EDITMODEON (the edit starts from the cell's text as it
//   is once that was handled), the cell's text replaced by what is typed;
//   each change of the edited text: SSM_EDITCHANGE. Characters are Unicode
//   code points and go into the text as UTF-8; the caret, Backspace and
//   Delete step over whole characters, and lengths count characters. What
//   the cell type does not allow is not taken (a letter in a number cell, a
//   character beyond an edit cell's maximum length, anything but ASCII in a
//   picture cell; the character set and case of edit cells apply, letters
//   and case being those of ASCII and the Latin supplements). Backspace
//   (character 8) deletes before the caret, and on a cell not in edit starts
//   an edit with the empty text. In a drop-down cell without the editable
//   bit, typing picks the first item that begins with the typed text. Space
//   toggles a check box.
// - Leaving the edit: Enter (then the enter action of SSSetEditEnterAction),
//   Tab (with SSB_PROCESSTAB), Up, Down, Left and Right (these two only with
//   SSB_ARROWSEXITEDITMODE; else they move the caret), a click elsewhere,
//   the focus lost: SSM_DATACHANGE when the text changed the cell, or
//   WM_COMMAND SSN_INVALIDDATA when the cell refused it (it keeps its
//   value), then SSM_EDITMODEOFF; Escape drops the edit (SSM_EDITMODEOFF
//   only). Tab or Enter beyond the last or before the first cell sends
//   SSN_ADVANCENEXT or SSN_ADVANCEPREV and stays.
// - Keys: SSM_KEYDOWN first, for every key; F2 starts an edit keeping the
//   text; F4 (or Alt+Down) opens or closes a drop-down cell's list; Home,
//   End (with Ctrl: the first cell, the last data cell), Page Up and Page
//   Down move; Shift with an arrow extends the selected block from the
//   active cell.
// - The mouse: a click moves the active cell (a check box that is already
//   active toggles; a click on the button of a drop-down or date cell, the
//   button at its right end, two thirds of the row's height wide, where the
//   button draw mode shows one, opens its
//   list or calendar or closes it), then SSM_CLICK; Shift and a click select the block from
//   the active cell; dragging with the button down selects a block; a click
//   on a column header, a row header or the corner selects the column, the
//   row or the whole grid (as SSSetSelBlockOptions and the window style
//   SS_OPT_NOSELECTBLOCK allow), then SSM_CLICK with 0 as its row or column.
//   Each change of the selected block sends SSN_BLOCKSELECTED, then
//   SSN_SELCHANGE. A double click sends SSM_DBLCLICK and starts an edit
//   (a drop-down cell also opens its list); a right click sends
//   SSM_RIGHTCLICK. Dragging a column's right edge in the column-header row,
//   or a row's bottom edge in the row-header column (3 pixels either side),
//   resizes it as SSSetUserResize (1 columns, 2 rows) and the window style
//   SS_OPT_NORESIZE allow; releasing the button sends SSM_COLWIDTHCHANGE or
//   SSM_ROWHEIGHTCHANGE when the size changed. The wheel scrolls three rows
//   a notch; sideways (WM_MOUSEHWHEEL, a positive turn toward the first
//   column) a column a notch.
// - A drop-down list: opening it starts an edit, then SSM_COMBODROPDOWN; Up
//   and Down mark items; Enter or a click on an item picks it (the edited
//   text becomes the item: SSM_COMBOSELCHANGE, SSM_EDITCHANGE), then
//   SSM_COMBOCLOSEUP with SelChange 1; Escape or F4 close it (SelChange 0).
//   The edit goes on until the user leaves the cell.
// - A date cell's calendar: F4 or Alt+Down (or a click on the cell's
//   button, shown as for a drop-down cell) starts an edit and opens it on the
//   edited date, else on today; Left and Right mark the day before or after,
//   Up and Down a week earlier or later, Page Up and Page Down a month,
//   Home and End the month's first and last day; Enter picks the marked date
//   (the edited text becomes it, in the cell's format: SSM_EDITCHANGE);
//   Escape or F4 close it. The view draws it with the calendar texts
//   (SSSetCalText). The edit goes on until the user leaves the cell.
// - The focus: got, WM_COMMAND SSN_ROWENTRY; lost, the edit ends as above,
//   then SSN_KILLFOCUS.
// - Scrolling: line, page, top, bottom, and the thumb's position (dragging
//   the thumb scrolls at once only with SSB_SCROLLBARTRACKVERT /
//   SSB_SCROLLBARTRACKHORZ; releasing it scrolls there); each change of the
//   top-left cell sends SSN_TOPROWCHANGE, SSN_LEFTCOLCHANGE or
//   SSN_TOPLEFTCHANGE.
// - The clipboard keys, with SSB_AUTOCLIPBOARD on: Ctrl+C (character 3) or
//   Ctrl+Insert copies, Ctrl+X (24) or Shift+Delete cuts, Ctrl+V (22) or
//   Shift+Insert pastes, through the hooks of SSSetClipboardHooks. Outside
//   an edit they work on the selected block, else on the active cell: a cut
//   empties the block's cells; a paste writes the text's cells from the
//   block's top-left cell (without a block, from the active cell, as far as
//   the text reaches), nothing outside the block or the grid and no locked
//   cell while SSB_PROTECT is on, each through SSSetData's rules (a refused
//   text leaves its cell unchanged); every cell whose text changed sends
//   SSM_DATACHANGE. In an edit they work on the edited text: copy and cut
//   take all of it, a paste types the clipboard's first cell at the caret
//   (SSM_EDITCHANGE). With the option off the keys do nothing here (the
//   control handles them).
//
// Each function answers SS_FALSE when the window is not live (the mouse
// ones also when the cell is out of sight). Standard library only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gridlib/Spread.h"

namespace gridlib {

BOOL SSUserFocus(HWND hwnd, BOOL gained);
// A key pressed, with SS_SHIFT / SS_CTRL / SS_ALT.
BOOL SSUserKey(HWND hwnd, std::uint16_t vk, std::uint32_t shift = 0);
// A character typed (WM_CHAR): a Unicode code point, or a byte taken as the
// code point of the same number; each character of a UTF-8 text (a byte that
// starts no UTF-8 character stands for itself).
BOOL SSUserCharCode(HWND hwnd, std::uint32_t code);
BOOL SSUserChar(HWND hwnd, char ch);
BOOL SSUserType(HWND hwnd, const char* text);
// A mouse message (WM_LBUTTONDOWN, WM_MOUSEMOVE, ...) at the centre of a cell
// (0 for a header), with the MK_ flags.
BOOL SSUserMouse(HWND hwnd, UINT msg, std::int32_t col, std::int32_t row, WPARAM keys = 0);
// Button down and up; down, up, double click, up; a right click; down on one
// cell, moved to another, up.
BOOL SSUserClick(HWND hwnd, std::int32_t col, std::int32_t row, WPARAM keys = 0);
BOOL SSUserDoubleClick(HWND hwnd, std::int32_t col, std::int32_t row);
BOOL SSUserRightClick(HWND hwnd, std::int32_t col, std::int32_t row);
BOOL SSUserSelect(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2);
// Opens (or closes) the active drop-down cell's list: F4.
BOOL SSUserDropDown(HWND hwnd);
// A click on item `index` of the open list (SS_FALSE when no list is open).
BOOL SSUserPickItem(HWND hwnd, std::int32_t index);
// Clicks in the open calendar (SS_FALSE when none is open): on a day or a
// month arrow (the date marked; a day beyond its month's last is the last),
// and on its OK (pick) or Cancel button.
BOOL SSUserMarkDate(HWND hwnd, std::int32_t day, std::int32_t month, std::int32_t year);
BOOL SSUserCloseCalendar(HWND hwnd, BOOL pick);
// A scroll-bar action: SB_... code and, for the thumb, its position (the row
// or column that comes to the top or the left).
BOOL SSUserScroll(HWND hwnd, BOOL vertical, std::uint16_t code, std::int16_t pos = 0);

// The clipboard of the library's own clipboard keys, library-wide: `put`
// takes the copied block's text (TAB between cells, CR LF after each row, as
// SSClipOut gives it) and the same text after the header line of the
// block's columns (for other programs), and answers whether the clipboard
// took them; `get` gives the text to paste and answers false when there is
// none. In an edit both texts are the edited text. Without hooks the keys do
// nothing. gridlib/SpreadView.h fills them with the system clipboard.
void SSSetClipboardHooks(std::function<bool(const std::string& block, const std::string& withHeaders)> put,
                         std::function<bool(std::string* text)> get);

// What the view shows of the edit: whether it runs, its text and caret;
// whether a list is open and which item is marked.
BOOL SSGetEditText(HWND hwnd, std::string* text, std::size_t* caret);
BOOL SSIsDroppedDown(HWND hwnd, std::int32_t* highlight);
BOOL SSIsCalendarOpen(HWND hwnd, std::int32_t* day, std::int32_t* month, std::int32_t* year);

namespace detail {
// How far a scroll bar reaches: the grid's rows or columns (the virtual
// maximum), or with SSB_SCROLLBARSHOWMAX off those holding data and the
// active cell.
std::int32_t ScrollReach(const SSWindow* w, bool vertical);
// The last top row or left column to which the user scrolls: the reach,
// or with SSB_SCROLLBARMAXALIGN the first from which the last one is in
// sight whole.
std::int32_t ScrollEnd(const SSWindow* w, bool vertical);
}  // namespace detail

}  // namespace gridlib
