// The messages of the grid library: the notifications that a library window
// sends to its owner (gridlib/Spread.h, SSSetOwner; by default the window
// itself, whose procedure its owner may replace to see every message first),
// their records, the WM_COMMAND notification codes, and the window messages
// that the library's own procedure (SpreadSheetProc) understands.
//
// Notifications 0x501 to 0x531: wParam is 0; lParam is the address of the
// record below (valid for the length of the call; fields marked in/out are
// read back after the call), or the number named. WM_COMMAND: the high 16
// bits of wParam hold the code, the low 16 bits 0, lParam the sending
// window's handle. Every notification is sent (handled before the library
// goes on), none posted. Standard library only.
#pragma once

#include <cstdint>

#include "gridlib/SSTypes.h"

namespace gridlib {

// ---- Notification messages ----------------------------------------------------
inline constexpr UINT SSM_DBLCLICK = 0x501;         // SS_CELLCOORD
inline constexpr UINT SSM_EDITMODEON = 0x502;       // SS_CELLCOORD
inline constexpr UINT SSM_EDITMODEOFF = 0x503;      // SS_EDITMODEOFF
inline constexpr UINT SSM_EDITERROR1 = 0x504;       // SS_CELLCOORD
inline constexpr UINT SSM_EDITERROR4 = 0x505;       // lParam: the row number
inline constexpr UINT SSM_EDITERROR2 = 0x506;       // lParam: the column number
inline constexpr UINT SSM_EDITERROR3 = 0x507;       // SS_CELLCOORD
inline constexpr UINT SSM_DATACHANGE = 0x508;       // SS_CELLCOORD
inline constexpr UINT SSM_LEAVECELL = 0x509;        // SS_LEAVECELL
inline constexpr UINT SSM_CLICK = 0x50A;            // SS_CELLCOORD
inline constexpr UINT SSM_KEYDOWN = 0x50B;          // lParam: virtual key | shift flags << 16
inline constexpr UINT SSM_LEAVEROW = 0x50C;         // not sent by the library (free for its owner)
inline constexpr UINT SSM_RIGHTCLICK = 0x50D;       // SS_RIGHTCLICK
inline constexpr UINT SSM_ENTERROW = 0x50E;         // SS_ENTERROW
inline constexpr UINT SSM_COLWIDTHCHANGE = 0x50F;   // SS_COLWIDTHCHANGE
inline constexpr UINT SSM_ROWHEIGHTCHANGE = 0x510;  // SS_ROWHEIGHTCHANGE
inline constexpr UINT SSM_DRAWITEM = 0x511;         // SS_DRAWITEM
inline constexpr UINT SSM_QUERYDATA = 0x512;        // SS_QUERYDATA
inline constexpr UINT SSM_DRAGDROPBLOCK = 0x513;    // SS_DRAGDROPBLOCK
inline constexpr UINT SSM_VIRTUALCLEARDATA = 0x514; // SS_VIRTUALCLEARDATA
inline constexpr UINT SSM_KEYPRESS = 0x516;         // lParam: address of the character (std::int32_t, in/out)
inline constexpr UINT SSM_COMBOSELCHANGE = 0x517;   // SS_CELLCOORD
inline constexpr UINT SSM_COMBODROPDOWN = 0x518;    // SS_CELLCOORD
inline constexpr UINT SSM_COMBOCLOSEUP = 0x519;     // SS_COMBOCLOSEUP
inline constexpr UINT SSM_TEXTTIPFETCH = 0x520;     // SS_TEXTTIPFETCH
inline constexpr UINT SSM_EDITCHANGE = 0x521;       // SS_CELLREF
inline constexpr UINT SSM_BEFOREUSERSORT = 0x522;   // SS_BEFOREUSERSORT
inline constexpr UINT SSM_AFTERUSERSORT = 0x523;    // lParam: the column number
inline constexpr UINT SSM_SHEETCHANGING = 0x524;    // lParam: new sheet | previous sheet << 16
inline constexpr UINT SSM_SHEETCHANGED = 0x525;     // as 0x524
inline constexpr UINT SSM_TABSCROLLING = 0x526;     // as 0x524
inline constexpr UINT SSM_TABSCROLLED = 0x527;      // as 0x524
inline constexpr UINT SSM_BEFOREEDITMODE = 0x528;   // SS_BEFOREEDITMODE
inline constexpr UINT SSM_BEFORESCROLLTIP = 0x529;  // SS_BEFORESCROLLTIP
inline constexpr UINT SSM_BEFORECOLMOVE = 0x530;    // SS_BEFOREMOVE
inline constexpr UINT SSM_BEFOREROWMOVE = 0x531;    // SS_BEFOREMOVE

// Shift flags of SSM_KEYDOWN (and of the library's WM_KEYDOWN, below).
inline constexpr std::uint32_t SS_SHIFT = 1;
inline constexpr std::uint32_t SS_CTRL = 2;
inline constexpr std::uint32_t SS_ALT = 4;

// ---- WM_COMMAND notification codes ----------------------------------------------
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr std::uint16_t SSN_ROWENTRY = 51;        // the grid got the focus (the active cell tells where)
inline constexpr std::uint16_t SSN_KILLFOCUS = 52;       // the grid lost the focus (after any edit ended)
inline constexpr std::uint16_t SSN_INVALIDDATA = 53;     // the user's text did not fit the active cell; the cell kept its value
inline constexpr std::uint16_t SSN_BLOCKSELECTED = 54;   // the user selected a block
inline constexpr std::uint16_t SSN_SELCHANGE = 55;       // the selected block changed
inline constexpr std::uint16_t SSN_USERFORMULA = 56;     // never sent (no formulas)
inline constexpr std::uint16_t SSN_ADVANCENEXT = 57;     // Tab, Enter or an arrow tried to leave the last cell
inline constexpr std::uint16_t SSN_ADVANCEPREV = 58;     // ... or the first cell
inline constexpr std::uint16_t SSN_BUTTONUP = 59;        // never sent (no button cells)
inline constexpr std::uint16_t SSN_BUTTONDOWN = 60;      // never sent (no button cells)
inline constexpr std::uint16_t SSN_TOPROWCHANGE = 61;    // the top row changed
inline constexpr std::uint16_t SSN_LEFTCOLCHANGE = 62;   // the left column changed
inline constexpr std::uint16_t SSN_TOPLEFTCHANGE = 63;   // both changed
inline constexpr std::uint16_t SSN_BLOCKDESELECTED = 64; // the user's click removed the selected block

// wParam of a WM_COMMAND notification, and its code back.
inline constexpr WPARAM SSCommandWParam(std::uint16_t code) { return static_cast<WPARAM>(code) << 16; }
inline constexpr std::uint16_t SSCommandCode(WPARAM w) { return static_cast<std::uint16_t>(w >> 16); }

// ---- Messages of the library's own window procedure ------------------------------
// What a view (or a test) sends to a library window for the user's input and
// for painting; a replaced procedure sees them first and hands them on to
// SpreadSheetProc, whose handling is the library's default one.
inline constexpr UINT WM_SIZE = 0x0005;         // lParam: client width | height << 16 (pixels)
inline constexpr UINT WM_SETFOCUS = 0x0007;     // the grid got the focus
inline constexpr UINT WM_KILLFOCUS = 0x0008;    // the grid lost the focus
// The view paints: wParam the drawing context (SS_PAINT::DC), lParam the
// address of an SS_PAINT. The default handling paints the grid's cells in the
// update rectangle; a procedure that handles the message itself may call the
// previous procedure for that, and paint before or after it on the same
// context (gridlib/SpreadView.h, SSViewPainter).
inline constexpr UINT WM_PAINT = 0x000F;
// Before painting: wParam the drawing context. The default handling fills
// the update rectangle with the background and answers 1; a procedure that
// answers without calling it leaves the background as it is.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_KEYDOWN = 0x0100;      // wParam: virtual key (VK_...); lParam: shift flags (SS_SHIFT ...)
// wParam: the typed character: its Unicode code point (below 0x80, ASCII),
// kept in the cell as UTF-8. Control characters: 8 Backspace, 3 Ctrl+C, 22
// Ctrl+V, 24 Ctrl+X (the clipboard keys of SSB_AUTOCLIPBOARD), the others
// (Enter 13, Tab 9, Escape 27) are passed over.
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_HSCROLL = 0x0114;      // wParam: scroll code | 16-bit position << 16
inline constexpr UINT WM_VSCROLL = 0x0115;      // as WM_HSCROLL
inline constexpr UINT WM_MOUSEMOVE = 0x0200;    // wParam: MK_ flags; lParam: x | y << 16 (client pixels, 16 bits each)
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;  // as WM_MOUSEMOVE
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;  // the middle button; the library does nothing with it
inline constexpr UINT WM_MBUTTONUP = 0x0208;
// wParam: MK_ flags | 16-bit signed turn << 16 (120 a notch, above 0 away
// from the user: up); lParam as WM_MOUSEMOVE. Three rows a notch.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_MOUSEHWHEEL = 0x020E;
inline constexpr UINT WM_USER = 0x0400;         // private messages of a control start here

inline constexpr WPARAM MK_LBUTTON = 0x1;
inline constexpr WPARAM MK_RBUTTON = 0x2;
inline constexpr WPARAM MK_SHIFT = 0x4;
inline constexpr WPARAM MK_CONTROL = 0x8;
inline constexpr WPARAM MK_MBUTTON = 0x10;

// Scroll codes of WM_HSCROLL / WM_VSCROLL (line left is line up, and so on).
inline constexpr std::uint16_t SB_LINEUP = 0;
inline constexpr std::uint16_t SB_LINEDOWN = 1;
inline constexpr std::uint16_t SB_PAGEUP = 2;
inline constexpr std::uint16_t SB_PAGEDOWN = 3;
inline constexpr std::uint16_t SB_THUMBPOSITION = 4;
inline constexpr std::uint16_t SB_THUMBTRACK = 5;
inline constexpr std::uint16_t SB_TOP = 6;
inline constexpr std::uint16_t SB_BOTTOM = 7;
inline constexpr std::uint16_t SB_ENDSCROLL = 8;

// Virtual keys that the library acts on.
inline constexpr std::uint16_t VK_BACK = 0x08;
inline constexpr std::uint16_t VK_TAB = 0x09;
inline constexpr std::uint16_t VK_RETURN = 0x0D;
inline constexpr std::uint16_t VK_ESCAPE = 0x1B;
inline constexpr std::uint16_t VK_SPACE = 0x20;
inline constexpr std::uint16_t VK_PRIOR = 0x21;
inline constexpr std::uint16_t VK_NEXT = 0x22;
inline constexpr std::uint16_t VK_END = 0x23;
inline constexpr std::uint16_t VK_HOME = 0x24;
inline constexpr std::uint16_t VK_LEFT = 0x25;
inline constexpr std::uint16_t VK_UP = 0x26;
inline constexpr std::uint16_t VK_RIGHT = 0x27;
inline constexpr std::uint16_t VK_DOWN = 0x28;
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
inline constexpr std::uint16_t VK_F2 = 0x71;
inline constexpr std::uint16_t VK_F4 = 0x73;

// ---- Records (packed, little-endian) ----------------------------------------------
#pragma pack(push, 1)
struct SS_EDITMODEOFF {  // 0x503
    std::int32_t Col, Row;
    std::int32_t ChangeMade;  // -1 when the edit changed the cell (a 0x508 came before), else 0
};
struct SS_LEAVECELL {  // 0x509: sent before the active cell moves
    std::int32_t Col, Row, NewCol, NewRow;
};
struct SS_RIGHTCLICK {  // 0x50D
    std::int32_t Col, Row;
    std::int16_t MouseX, MouseY;  // client pixels
    std::int16_t ClickType;       // SS_RBUTTON_...
};
inline constexpr std::int16_t SS_RBUTTON_DOWN = 1;
inline constexpr std::int16_t SS_RBUTTON_UP = 2;
struct SS_ENTERROW {  // 0x50E
    std::int32_t Row, RowIsLast;
};
struct SS_COLWIDTHCHANGE {  // 0x50F: the user dragged a column's edge (the width is set already)
    std::int32_t Col1, Col2;
};
struct SS_ROWHEIGHTCHANGE {  // 0x510: the user dragged a row's edge (the height is set already)
    std::int32_t Row1, Row2;
};
struct SS_DRAWITEM {  // 0x511: the view paints an owner-drawn cell (its background is painted)
    std::int16_t Reserved;
    std::int32_t Col, Row;
    std::int32_t Reserved2;
    std::uint32_t DC;       // the view's drawing context (SSViewPainter), clipped to the cell
    RECT Rect;              // the cell, client pixels
    std::int32_t Style;     // the cell type's style
    const char* Data;       // the cell's text
};
// 0x512, 22 bytes: in virtual mode (SSB_VIRTUALMODE) the view asks for the
// rows coming into sight that it has not asked for before, a run of rows at
// a time (at least the buffer rows of SSVSetBufferSize), before it paints
// them; rows asked once are not asked again.
struct SS_QUERYDATA {
    std::int32_t Row, RowsNeeded;  // the first row asked, how many
    std::int32_t RowsLoaded;       // in/out: 0 on sending
    std::int16_t Direction;        // SS_VQUERY_...
    std::int32_t AtTop;            // in/out
    std::int32_t AtBottom;         // in/out: non-zero: no rows after Row + RowsLoaded - 1 (none are asked)
};
inline constexpr std::int16_t SS_VQUERY_FIRST = 0;  // rows in sight for the first time
inline constexpr std::int16_t SS_VQUERY_DOWN = 1;   // rows coming from below (scrolling down)
inline constexpr std::int16_t SS_VQUERY_UP = 2;     // rows coming from above
struct SS_DRAGDROPBLOCK {  // 0x513
    std::int32_t Col, Row, Col2, Row2, NewCol, NewRow, NewCol2, NewRow2, Overwrite;
    std::int32_t Action, DataOnly, Cancel;  // in/out
};
struct SS_VIRTUALCLEARDATA {  // 0x514
    std::int32_t Row, RowsBeingCleared;
};
struct SS_COMBOCLOSEUP {  // 0x519
    std::int32_t Col, Row;
    std::int16_t SelChange;  // 1 when an item was picked, else 0
};
// 0x520, 1053 bytes: the mouse rested on a cell for the tip delay while
// text tips are on (SSSetTextTip); the tip shows the text when ShowTip is
// non-zero after the call.
struct SS_TEXTTIPFETCH {
    std::int32_t ShowTip;     // in/out: on sending, -1 when the cell's text does not fit the cell, else 0
    std::int16_t MultiLine;   // in/out: non-zero breaks the text into lines of TipWidth
    std::uint8_t Reserved[8];
    std::int16_t TipWidth;    // in/out: the widest line in pixels (0: the text's own width)
    std::int32_t Col, Row;
    char Text[1025];          // in/out: the cell's text (its first 1024 bytes)
    HGLOBAL TextBlock;        // written: a block of gridlib/GlobalMemory.h holding the tip's text instead, which the library takes over and frees
};
struct SS_BEFOREUSERSORT {  // 0x522
    std::int32_t lCol, lState, lDefaultAction;
};
struct SS_BEFOREEDITMODE {  // 0x528
    std::int32_t Col, Row;
    std::uint16_t wUserAction;  // SS_EDITACTION_...
    std::uint16_t wCursorPos;
    std::int32_t fCancel;       // in/out: non-zero keeps the cell out of edit mode
};
inline constexpr std::uint16_t SS_EDITACTION_KEY = 1;    // a typed character
inline constexpr std::uint16_t SS_EDITACTION_MOUSE = 2;  // a double click
inline constexpr std::uint16_t SS_EDITACTION_F2 = 3;     // F2, SSSetEditMode, a drop-down
struct SS_BEFORESCROLLTIP {  // 0x529
    std::int32_t fIsVertical, Index;
    char Text[1025];
    std::int16_t nWidth;
};
struct SS_BEFOREMOVE {  // 0x530, 0x531: columns or rows
    std::int32_t From, To, Dest, fCancel;
};
struct SS_PAINT {  // WM_PAINT
    std::uint32_t DC;  // the view's drawing context (as wParam)
    RECT Update;       // the update rectangle, client pixels
};
#pragma pack(pop)

static_assert(sizeof(SS_EDITMODEOFF) == 12);
static_assert(sizeof(SS_LEAVECELL) == 16);
static_assert(sizeof(SS_RIGHTCLICK) == 14);
static_assert(offsetof(SS_DRAWITEM, Col) == 2 && offsetof(SS_DRAWITEM, DC) == 14 &&
              offsetof(SS_DRAWITEM, Rect) == 18 && offsetof(SS_DRAWITEM, Style) == 34 &&
              offsetof(SS_DRAWITEM, Data) == 38);
static_assert(sizeof(SS_QUERYDATA) == 22 && offsetof(SS_QUERYDATA, AtBottom) == 18);
static_assert(sizeof(SS_DRAGDROPBLOCK) == 48);
static_assert(sizeof(SS_COMBOCLOSEUP) == 10);
static_assert(offsetof(SS_TEXTTIPFETCH, TipWidth) == 14 && offsetof(SS_TEXTTIPFETCH, Col) == 16 &&
              offsetof(SS_TEXTTIPFETCH, Text) == 24 && offsetof(SS_TEXTTIPFETCH, TextBlock) == 1049 &&
              sizeof(SS_TEXTTIPFETCH) == 1053);
static_assert(sizeof(SS_BEFOREEDITMODE) == 16 && offsetof(SS_BEFOREEDITMODE, fCancel) == 12);
static_assert(offsetof(SS_BEFORESCROLLTIP, nWidth) == 1033);
static_assert(sizeof(SS_BEFOREMOVE) == 16);
static_assert(sizeof(SS_PAINT) == 20);

}  // namespace gridlib
