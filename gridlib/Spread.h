// The grid library: a spreadsheet grid per library window, driven through
// the SS... functions with the window's handle first. See gridlib/SSTypes.h
// for the conventions (cells from 1, -1 for every column or row, -32767 or 0
// for the headers, 8-bit zero-terminated texts, Booleans), the cell-type
// record and the constants; gridlib/SSMessages.h for the notifications that
// a window sends to its owner; gridlib/GlobalMemory.h for the blocks of
// SSClipOut.
//
// Where callers elsewhere spell a function with a leading underscore
// (_SSGetColID, _SSSetAppearance, ...), it is the function of the same name
// without it: names beginning with an underscore and a capital letter are
// reserved in C++, so only the plain spelling exists.
//
// Windows. A window is created by SSCreateWindow and lives until
// SSDestroyWindow; it holds the whole grid (cells, types, options, state).
// Its procedure is SpreadSheetProc until the caller replaces it with
// SSSubclassWindow, which returns the procedure to hand unhandled messages
// on to. Every message (SSSendMessage, SSPostMessage, and every notification
// of the library) goes through the current procedure. The library sends its
// notifications to the window's owner (SSSetOwner), by default the window
// itself. No function here sends a notification, apart from those that end
// or start the user's edit (SSSetEditMode; SSSetActiveCell during an edit;
// SSDelRow, SSDelRowRange, SSSetMaxRows and SSSetMaxCols when they take
// away or move the edited cell, whose edit then ends without its text); only
// the user's actions (gridlib/UserActions.h) notify.
//
// Results: a function on a handle that is not a live window does nothing and
// returns 0 (or SS_FALSE, nullptr); SSGetFloat and SSGetInteger still write
// 0. Addresses outside the grid are refused the same way.
//
// Everything runs on one thread (the user-interface thread); nothing is
// locked. Standard library only: posted messages wait in the library's
// queue until SSDispatchPostedMessages runs, which gridlib/QtEventLoop.h
// arranges through the Qt event loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gridlib/GlobalMemory.h"
#include "gridlib/SSMessages.h"
#include "gridlib/SSTypes.h"

namespace gridlib {

// ---- Windows and messages ------------------------------------------------------------

using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// The library's window procedure. Called with no window and message 0 it
// registers the window class "fpSpread70" and returns SS_TRUE; for a window
// it does what the user's input messages of gridlib/SSMessages.h (focus,
// keys, characters, mouse, scrolling) do, as gridlib/UserActions.h tells,
// and answers 0 to every message.
LRESULT SpreadSheetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Whether SpreadSheetProc(nullptr, 0, 0, 0) registered the class (windows can
// be created either way).
bool SSIsClassRegistered();

// A new window with the given style bits (SS_OPT_..., WS_BORDER; kept and
// given back by SSGetWindowStyle): an empty grid of 500 columns and 500 rows,
// active cell (1, 1), its owner itself.
HWND SSCreateWindow(std::uint32_t style = 0);
// Destroys the window and everything it holds. A window destroyed while one
// of its messages is being handled stays readable until that handling ends,
// but takes no message (and no posted message reaches it any more).
BOOL SSDestroyWindow(HWND hwnd);
BOOL SSIsWindow(HWND hwnd);
std::uint32_t SSGetWindowStyle(HWND hwnd);
// Makes `proc` the window's procedure and returns the previous one, which
// `proc` calls for what it does not handle itself.
WindowProc SSSubclassWindow(HWND hwnd, WindowProc proc);
// Calls the window's procedure at once and returns its answer (0 when the
// window is not live).
LRESULT SSSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message; it reaches the window's procedure (as it is then) when
// SSDispatchPostedMessages runs, in posting order, and is dropped if the
// window is gone. SS_FALSE when the window is not live.
BOOL SSPostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Delivers the messages that were queued when it was called (those posted
// meanwhile wait for the next call); returns how many it delivered.
std::size_t SSDispatchPostedMessages();
// Called when a message is posted while no dispatch is awaited (and at once
// when messages wait); it answers whether it arranged a call of
// SSDispatchPostedMessages (the Qt plumbing schedules one on the event loop).
void SSSetPostedMessageHook(std::function<bool()> hook);
// The window that receives the notifications (nullptr or the window itself:
// the window). SSSetOwner returns the previous owner.
HWND SSSetOwner(HWND hwnd, HWND owner);
HWND SSGetOwner(HWND hwnd);

// ---- Library-wide ------------------------------------------------------------------------

// The calendar texts of every grid: short and long day names (Sunday first,
// 7, each followed by a TAB), short and long month names (12, each followed
// by a TAB), the OK and the Cancel captions. Date cells of the month-name
// format read the short month names. A null text counts as empty.
BOOL SSSetCalText(const char* shortDays, const char* longDays, const char* shortMonths, const char* longMonths,
                  const char* okText, const char* cancelText);
// Part 0 to 5 of the calendar texts, in SSSetCalText's order.
std::string SSGetCalText(int part);

// ---- Size and cell data ------------------------------------------------------------------

// The grid's size. Cells beyond a smaller size are emptied; column settings
// are kept.
BOOL SSSetMaxCols(HWND hwnd, std::int32_t cols);
std::int32_t SSGetMaxCols(HWND hwnd);
BOOL SSSetMaxRows(HWND hwnd, std::int32_t rows);
std::int32_t SSGetMaxRows(HWND hwnd);

// Writes a cell's text through its cell type's rules (gridlib/CellRules.h in
// short: a number cell takes a number in the window's float format, written
// back with its decimals and kept within its bounds; a drop-down cell without
// the editable bit takes only its items' texts; a check box keeps "1" or
// "0"; dates and times must be valid; an empty text empties the cell). A
// header cell takes any text (an empty one brings back its label). SS_FALSE,
// and the cell unchanged, when the text is refused.
BOOL SSSetData(HWND hwnd, std::int32_t col, std::int32_t row, const char* text);
// SSSetData of the first `length` bytes of `text`, up to a zero among them
// (nullptr: the empty text). SS_FALSE, and the cell unchanged, for a length
// below 0.
BOOL SSSetDataLen(HWND hwnd, std::int32_t col, std::int32_t row, const char* text, std::int32_t length);
// SSSetData, telling in `changed` whether the cell's text is another now
// (never for a refused text, nor for the text the cell held already).
BOOL SSSetDataChanged(HWND hwnd, std::int32_t col, std::int32_t row, const char* text, BOOL* changed);
// The length of the cell's text (0 for an empty cell). A header cell without
// a text of its own gives its label ("A", "B", ... and "1", "2", ... by default).
std::int32_t SSGetDataLen(HWND hwnd, std::int32_t col, std::int32_t row);
// SSGetDataLen of columns 1 to count of a row, into lens[0 .. count - 1] (all
// 0 and false without a window).
BOOL SSGetDataLens(HWND hwnd, std::int32_t row, std::int32_t count, std::int32_t* lens);
// Copies the cell's text and a zero into `buffer` (SSGetDataLen + 1 bytes);
// returns the length.
std::int32_t SSGetData(HWND hwnd, std::int32_t col, std::int32_t row, char* buffer);
// A data cell's text when the window knows that its cell type's rules keep
// that text as it is, so that SSSetData of the same text would leave the
// cell as it is: copied with a zero into `buffer` (`size` bytes), its length
// returned. -1 otherwise (an empty cell, a header cell, a text not known to
// be kept, or one that does not fit), with an empty `buffer` when it has room.
std::int32_t SSGetKeptData(HWND hwnd, std::int32_t col, std::int32_t row, char* buffer, std::int32_t size);
// The cell's text read as a number in its float format. Always writes
// `value`: 0 with SS_FALSE for an empty cell or a text that is no number.
// SSGetInteger also answers 0 and SS_FALSE for a number that is not whole or
// lies outside 32 bits.
BOOL SSGetFloat(HWND hwnd, std::int32_t col, std::int32_t row, double* value);
BOOL SSGetInteger(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t* value);
// The highest column and the highest row holding data (0, 0 when none).
BOOL SSGetDataCnt(HWND hwnd, std::int32_t* cols, std::int32_t* rows);
// Empties the cells of a block (as SSClipOut reads the block).
BOOL SSClearDataRange(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2);
// The separators with which number cells are read and written; number texts
// already kept are rewritten with the new decimal separator.
BOOL SSSetDefFloatFormat(HWND hwnd, const SS_FLOATFORMAT* format);
BOOL SSGetDefFloatFormat(HWND hwnd, SS_FLOATFORMAT* format);

// ---- Blocks ------------------------------------------------------------------------------

// A block is (col, row) to (col2, row2). A start of -1 is 1; an end of -1 is
// the last column or row holding data (SSGetDataCnt); ends beyond the grid
// are cut; the header row (-32767 or 0) and header column may be part of it.
//
// The block's texts: TAB between cells, CR LF after each row (the last one
// too), zero-terminated, in a new block of gridlib/GlobalMemory.h that the
// caller frees (GlobalFree). An empty block gives the empty text; a block
// that starts outside the grid gives 0.
HGLOBAL SSClipOut(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2);
// Writes a block's text (TAB between cells; rows end with CR LF, LF or CR;
// the text ends at `length` bytes or at its first zero byte, `length` below 0
// meaning the zero alone) into the block from its top-left cell: each cell
// through SSSetData's rules, nothing outside the block, and block cells that
// the text does not reach unchanged. SS_FALSE when the block is refused or
// when a cell refused its text (the others are written).
BOOL SSClipIn(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, const char* buffer,
              std::int32_t length);
// Deletes a row, or the rows row to row2: the rows below move up with
// everything they hold (texts, cell types, lists, locks, header texts); empty
// rows come in at the bottom.
BOOL SSDelRow(HWND hwnd, std::int32_t row);
BOOL SSDelRowRange(HWND hwnd, std::int32_t row, std::int32_t row2);

// ---- Cell types ------------------------------------------------------------------------------

// Each fills the whole 71-byte record (layout in gridlib/SSTypes.h) and
// returns it; the record takes effect through SSSetCellType.
//
// Dates: format nullptr is DD/MM/YYYY; a null bound is no bound.
SS_CELLTYPE* SSSetTypeDate(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const SS_DATEFORMAT* format,
                           const SS_DATE* min, const SS_DATE* max);
// Edit: maximum length (0 or less: none), character set and case limit what
// the user types; SSSetData keeps any text.
SS_CELLTYPE* SSSetTypeEdit(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, std::int16_t maxLength, std::int16_t charSet,
                           std::int16_t charCase);
SS_CELLTYPE* SSSetTypePic(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const char* mask);
// Float: integer digits, decimals (0 to 15), bounds (a minimum above the
// maximum: no bounds), the cell's own float format or nullptr for the
// window's default.
SS_CELLTYPE* SSSetTypeFloatExt(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, std::int16_t intDigits,
                               std::int16_t decimals, double min, double max, const SS_FLOATFORMAT* format);
SS_CELLTYPE* SSSetTypeIntegerExt(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, std::int32_t min, std::int32_t max,
                                 BOOL spinWrap, std::int32_t spinInc);
SS_CELLTYPE* SSSetTypeStaticText(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style);
// Time: format nullptr is 24-hour without seconds; a null bound is no bound.
SS_CELLTYPE* SSSetTypeTime(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const SS_TIMEFORMAT* format,
                           const SS_TIME* min, const SS_TIME* max);
// Drop-down: the items as one text with a TAB after each; SS_COMBO_EDITABLE
// in the style lets the cell take any text. `reserved` is kept; `search` is
// one of SS_COMBO_SEARCH_....
SS_CELLTYPE* SSSetTypeComboBoxEx(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const char* items,
                                 std::int16_t maxRows, std::int16_t maxLength, std::int16_t listWidth,
                                 std::int32_t reserved, std::int32_t search);
// Check box: the text (nullptr: none) and six pictures (a reference to a
// 32-bit picture handle, or nullptr, and its picture type), kept for the view.
SS_CELLTYPE* SSSetTypeCheckBox(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const char* text,
                               const std::uint32_t* pictUp, std::int16_t typeUp, const std::uint32_t* pictDown,
                               std::int16_t typeDown, const std::uint32_t* pictFocusUp, std::int16_t typeFocusUp,
                               const std::uint32_t* pictFocusDown, std::int16_t typeFocusDown,
                               const std::uint32_t* pictDisabledUp, std::int16_t typeDisabledUp,
                               const std::uint32_t* pictDisabledDown, std::int16_t typeDisabledDown);
SS_CELLTYPE* SSSetTypeOwnerDraw(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style);

// Gives the record to a cell, to a column (row -1), to every cell (-1, -1),
// to a header cell, or to a header band (-1 with the header row, the header
// column with -1). The newest setting that covers a cell applies: a column
// type overrides the cells' own earlier types. A drop-down record also gives
// its items to the cell's (column's) list. The cells' texts are not looked
// at again, except that a float record given to one cell writes the
// cell's number again with the record's decimals (and bounds).
BOOL SSSetCellType(HWND hwnd, std::int32_t col, std::int32_t row, const SS_CELLTYPE* ct);
// The record that applies to a cell (every cell has one: the default is an
// edit cell without limits; header cells are static text with style
// SS_HEADER_NORMAL), to a column (row -1) or to every cell (-1, -1). A
// drop-down record carries the cell's current list.
BOOL SSGetCellType(HWND hwnd, std::int32_t col, std::int32_t row, SS_CELLTYPE* ct);
// The same record without the drop-down's list: for a drop-down, bytes 7-10
// (the list's number) are 0. Cheaper where only the record's type, bounds
// and formats are read.
BOOL SSGetCellTypeWithoutList(HWND hwnd, std::int32_t col, std::int32_t row, SS_CELLTYPE* ct);
// The type code (byte 0) of the record that SSGetCellType reads for the same
// address, without reading the record; -1 where SSGetCellType fails.
std::int32_t SSGetCellTypeCode(HWND hwnd, std::int32_t col, std::int32_t row);
// SSGetCellTypeCode of columns col to col + count - 1 of a row, into
// codes[0 .. count - 1] (all -1 and false without a window).
BOOL SSGetCellTypeCodes(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t count, std::int32_t* codes);

// ---- Drop-down lists -----------------------------------------------------------------------

// The combo-box messages of gridlib/SSTypes.h on a cell's list, or on the
// column's list with row -1. A cell shows its column's list until a change
// made through the cell gives it its own copy; whichever list was changed
// last applies. CB_SETCURSEL (cells only) writes the item's text into the
// cell as SSSetData does (index -1 empties it); CB_GETLBTEXT copies at most
// 255 characters and a zero. Other messages answer CB_ERR.
LRESULT SSComboBoxSendMessage(HWND hwnd, std::int32_t col, std::int32_t row, UINT msg, WPARAM wParam, LPARAM lParam);
// The items of the same list in order, in one call: what CB_GETCOUNT and
// CB_GETLBTEXT give one by one. SS_FALSE, and no items, where the messages
// answer CB_ERR.
BOOL SSComboBoxGetItems(HWND hwnd, std::int32_t col, std::int32_t row, std::vector<std::string>& items);
// The same items where the window keeps them, without copying them: null
// where SSComboBoxGetItems gives none. Good until the window next changes.
const std::vector<std::string>* SSComboBoxItems(HWND hwnd, std::int32_t col, std::int32_t row);

// ---- Columns: identifiers, widths, hidden columns, locks ---------------------------------

// A column's identifier (an empty one removes it).
BOOL SSSetColID(HWND hwnd, std::int32_t col, const char* id);
// Copies the identifier and a zero into a buffer of 256 bytes (at most 255
// characters); returns its length, 0 when the column has none.
std::int32_t SSGetColID(HWND hwnd, std::int32_t col, char* buffer);
// The first column bearing exactly this identifier (case counts), -1 when none.
std::int32_t SSGetColFromID(HWND hwnd, const char* id);
// Widths in the library's unit (about one character), column -1 for every
// column, the header column for the row headers.
BOOL SSSetColWidth(HWND hwnd, std::int32_t col, double width);
BOOL SSGetColWidth(HWND hwnd, std::int32_t col, double* width);
BOOL SSShowCol(HWND hwnd, std::int32_t col, BOOL show);
BOOL SSIsColHidden(HWND hwnd, std::int32_t col);
// Locks of a cell, a column (row -1), a row (column -1) or every cell
// (-1, -1); the newest setting that covers a cell applies. A locked cell
// refuses the user's edits while option SSB_PROTECT is on; code writes it.
BOOL SSSetLock(HWND hwnd, std::int32_t col, std::int32_t row, BOOL lock);
BOOL SSGetLock(HWND hwnd, std::int32_t col, std::int32_t row);
// SSGetLock of columns col to col + count - 1 of a row, into
// locks[0 .. count - 1] (all SS_FALSE, and false, without a window).
BOOL SSGetLocks(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t count, BOOL* locks);

// ---- Active cell, selected block, edit mode ---------------------------------------------------

// SS_FALSE, and the outputs untouched, when the grid has no cell.
BOOL SSGetActiveCell(HWND hwnd, std::int32_t* col, std::int32_t* row);
// Moves the active cell (scrolling it into sight) without notifying; an edit
// in progress ends first (SSSetEditMode(SS_FALSE)). Called from inside the
// notification that the user's move sends (SSM_LEAVECELL), it also keeps the
// user's move from happening: that is how a move is cancelled.
BOOL SSSetActiveCell(HWND hwnd, std::int32_t col, std::int32_t row);
// The selected block (SS_FALSE when none). A whole column reads as
// (col, -1) to (col2, -1), a whole row as (-1, row) to (-1, row2), the whole
// grid as (-1, -1) to (-1, -1).
BOOL SSGetSelectBlock(HWND hwnd, SS_CELLCOORD* ul, SS_CELLCOORD* lr);
// Selects a block in those forms (no notification).
BOOL SSSetSelectBlock(HWND hwnd, const SS_CELLCOORD* ul, const SS_CELLCOORD* lr);
BOOL SSDeSelectBlock(HWND hwnd);
// Whether the user is editing the active cell. SSSetEditMode(SS_TRUE) starts
// an edit of the active cell (SSM_BEFOREEDITMODE, SSM_EDITMODEON), unless the
// cell is locked while SSB_PROTECT is on, read-only, or of a kind that the
// user does not edit (static text, owner-drawn); SSSetEditMode(SS_FALSE) ends
// the edit, keeping the edited text when the cell takes it: SSM_DATACHANGE
// when the text changed, then SSM_EDITMODEOFF (or WM_COMMAND SSN_INVALIDDATA
// first when the cell refused the text).
BOOL SSGetEditMode(HWND hwnd);
BOOL SSSetEditMode(HWND hwnd, BOOL edit);

// ---- Scrolling and geometry -------------------------------------------------------------------

// Frozen columns and rows (0 or more).
BOOL SSSetFreeze(HWND hwnd, std::int32_t cols, std::int32_t rows);
BOOL SSGetFreeze(HWND hwnd, std::int32_t* cols, std::int32_t* rows);
// The first column and row of the scrolled part, and the last column and row
// in sight (in part).
BOOL SSGetTopLeftCell(HWND hwnd, std::int32_t* col, std::int32_t* row);
BOOL SSGetBottomRightCell(HWND hwnd, std::int32_t* col, std::int32_t* row);
// The view's size in pixels and the pixels of one width unit and of a row
// (default 185 x 105, 7 and 17): the ground of the geometry below. The view
// (gridlib/SpreadView.h) sets them from its size and its font. The header
// row and the row-header column are left out of the geometry when the
// window's style hides them (SS_OPT_HIDECOLHEADERS, SS_OPT_HIDEROWHEADERS).
BOOL SSSetClientSize(HWND hwnd, std::int32_t width, std::int32_t height);
BOOL SSSetMetrics(HWND hwnd, std::int32_t unitWidth, std::int32_t rowHeight);
// A row's own height in pixels (1 to 10000; row 0 or -32767: the header
// row), in place of the metrics' row height; it moves with its row when rows
// above are deleted. SSGetRowHeight gives the height a row has (0 outside
// the grid, and for a hidden header row).
BOOL SSSetRowHeight(HWND hwnd, std::int32_t row, std::int32_t pixels);
std::int32_t SSGetRowHeight(HWND hwnd, std::int32_t row);
// A cell's rectangle in client pixels; SS_FALSE when it is out of sight.
BOOL SSGetCellRect(HWND hwnd, std::int32_t col, std::int32_t row, RECT* rect);
// The cell under a client pixel (0 for a header); SS_FALSE outside the cells.
BOOL SSGetCellFromPixel(HWND hwnd, std::int32_t* col, std::int32_t* row, std::int32_t x, std::int32_t y);

// ---- Boolean options ------------------------------------------------------------------------

// Option `index` (SSB_..., 0 to 63): SSGetBool gives the value as it was
// written (any non-zero is on; the defaults that are on read SS_TRUE);
// SSSetBool returns the previous value.
BOOL SSGetBool(HWND hwnd, std::int16_t index);
BOOL SSSetBool(HWND hwnd, std::int16_t index, BOOL value);

// ---- Value options: kept and given back as written ---------------------------------------

std::int32_t SSGetEditEnterAction(HWND hwnd);  // SS_ENTERACTION_..., default none
BOOL SSSetEditEnterAction(HWND hwnd, std::int32_t action);
std::int32_t SSGetButtonDrawMode(HWND hwnd);   // default 0
BOOL SSSetButtonDrawMode(HWND hwnd, std::int32_t mode);
std::int32_t SSGetOperationMode(HWND hwnd);    // default 0
BOOL SSSetOperationMode(HWND hwnd, std::int32_t mode);
std::int32_t SSGetUnitType(HWND hwnd);         // default 0
BOOL SSSetUnitType(HWND hwnd, std::int32_t unit);
std::uint16_t SSGetSelBlockOptions(HWND hwnd);  // SS_SELBLOCK_... added, default all four
BOOL SSSetSelBlockOptions(HWND hwnd, std::uint16_t options);
std::uint16_t SSGetUserResize(HWND hwnd);       // 1 columns, 2 rows; default both
BOOL SSSetUserResize(HWND hwnd, std::uint16_t options);
// Virtual mode: the row maximum (default -1), the buffer rows and overlap
// (default 4, 0), the style bits, the special scrolling flag and options.
std::int32_t SSVGetMax(HWND hwnd);
BOOL SSVSetMax(HWND hwnd, std::int32_t max);
BOOL SSVGetBufferSize(HWND hwnd, std::int32_t* rows, std::int32_t* overlap);
BOOL SSVSetBufferSize(HWND hwnd, std::int32_t rows, std::int32_t overlap);
std::uint16_t SSVGetStyle(HWND hwnd);
BOOL SSVSetStyle(HWND hwnd, std::uint16_t style);
// Returns the flag; writes the options word.
BOOL SSVScrollGetSpecial(HWND hwnd, std::uint16_t* options);
BOOL SSVScrollSetSpecial(HWND hwnd, BOOL special, std::uint16_t options);
// Two-digit years of date cells are read as the year ending so in the
// hundred years up to this one (default 2059).
std::int16_t SSGetTwoDigitYearMax(HWND hwnd);
BOOL SSSetTwoDigitYearMax(HWND hwnd, std::int16_t year);
// Header bands (default 1 row, 1 column, auto texts in band 1).
std::int32_t SSGetColHeaderRows(HWND hwnd);
BOOL SSSetColHeaderRows(HWND hwnd, std::int32_t rows);
std::int32_t SSGetColHeadersAutoTextIndex(HWND hwnd);
BOOL SSSetColHeadersAutoTextIndex(HWND hwnd, std::int32_t index);
std::int32_t SSGetRowHeaderCols(HWND hwnd);
BOOL SSSetRowHeaderCols(HWND hwnd, std::int32_t cols);
std::int32_t SSGetRowHeadersAutoTextIndex(HWND hwnd);
BOOL SSSetRowHeadersAutoTextIndex(HWND hwnd, std::int32_t index);
// Header labels: SS_HEADERDISPLAY_... (default letters for columns, numbers
// for rows), counted from the starting numbers (default 1, 1).
std::int32_t SSGetColHeaderDisplay(HWND hwnd);
BOOL SSSetColHeaderDisplay(HWND hwnd, std::int32_t display);
std::int32_t SSGetRowHeaderDisplay(HWND hwnd);
BOOL SSSetRowHeaderDisplay(HWND hwnd, std::int32_t display);
BOOL SSGetStartingNumbers(HWND hwnd, std::int32_t* col, std::int32_t* row);
BOOL SSSetStartingNumbers(HWND hwnd, std::int32_t col, std::int32_t row);
// Appearance (default 0).
std::int16_t SSGetAppearance(HWND hwnd);
BOOL SSSetAppearance(HWND hwnd, std::int16_t appearance);
// Grid lines: type bits (1 horizontal, 2 vertical, 4 solid; default 3),
// colour (default 0xC0C0C0), back-colour style (default 0).
std::uint32_t SSGetGridType(HWND hwnd);
BOOL SSSetGridType(HWND hwnd, std::uint32_t type);
COLORREF SSGetGridColor(HWND hwnd);
BOOL SSSetGridColor(HWND hwnd, COLORREF color);
std::int32_t SSGetBackColorStyle(HWND hwnd);
BOOL SSSetBackColorStyle(HWND hwnd, std::int32_t style);
BOOL SSGetGrayAreaColor(HWND hwnd, COLORREF* back, COLORREF* fore);
BOOL SSSetGrayAreaColor(HWND hwnd, COLORREF back, COLORREF fore);
BOOL SSGetShadowColor(HWND hwnd, COLORREF* color, COLORREF* text, COLORREF* dark, COLORREF* light);
BOOL SSSetShadowColor(HWND hwnd, COLORREF color, COLORREF text, COLORREF dark, COLORREF light);
// Sheets and the tab strip (one sheet of data; the numbers are kept: default
// 1 sheet, active 1, left 1, policy 0, ratio 0.5).
std::int32_t SSGetSheetCount(HWND hwnd);
BOOL SSSetSheetCount(HWND hwnd, std::int32_t count);
std::int32_t SSGetActiveSheet(HWND hwnd);
BOOL SSSetActiveSheet(HWND hwnd, std::int32_t sheet);
std::int32_t SSGetSheet(HWND hwnd);
BOOL SSSetSheet(HWND hwnd, std::int32_t sheet);
std::int32_t SSGetTabStripLeftSheet(HWND hwnd);
BOOL SSSetTabStripLeftSheet(HWND hwnd, std::int32_t sheet);
std::int32_t SSGetTabStripPolicy(HWND hwnd);
BOOL SSSetTabStripPolicy(HWND hwnd, std::int32_t policy);
double SSGetTabStripRatio(HWND hwnd);
BOOL SSSetTabStripRatio(HWND hwnd, double ratio);
HFONT SSGetTabStripFont(HWND hwnd);
BOOL SSSetTabStripFont(HWND hwnd, HFONT font);
// Fonts: of a cell, a column (row -1), a row (column -1), every cell
// (-1, -1), a header band (-32767 with -1); SSSetFontRange for a block (-1
// ends: to the end). The newest setting that covers a cell applies; 0 when
// none does. `redraw` is for the view.
BOOL SSSetFont(HWND hwnd, std::int32_t col, std::int32_t row, HFONT font, BOOL redraw);
BOOL SSSetFontRange(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, HFONT font,
                    BOOL redraw);
HFONT SSGetFont(HWND hwnd, std::int32_t col, std::int32_t row);
// Borders of a block (-1 ends: to the end): type bits (1 left, 2 right, 4
// top, 8 bottom), style (0 none, 1 solid, ...), colour. SSGetBorder reads one
// side of one cell; SS_FALSE when it has no border.
BOOL SSSetBorderRange(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                      std::uint16_t type, std::uint16_t style, COLORREF color);
BOOL SSGetBorder(HWND hwnd, std::int32_t col, std::int32_t row, std::uint16_t side, std::uint16_t* style,
                 COLORREF* color);
// Text tips: status (0 off), delay in milliseconds, font record, colours.
BOOL SSSetTextTip(HWND hwnd, std::int16_t status, std::int32_t delay, const SS_LOGFONT* font, COLORREF back,
                  COLORREF fore);
BOOL SSGetTextTip(HWND hwnd, std::int16_t* status, std::int32_t* delay, SS_LOGFONT* font, COLORREF* back,
                  COLORREF* fore);

}  // namespace gridlib
