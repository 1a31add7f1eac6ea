// The grid library's basic types, records and constants: window and memory
// handles, the 71-byte cell-type record with its layout, the date, time and
// float format records, and the constants of the SS... functions
// (gridlib/Spread.h). Standard library only.
//
// Conventions of the whole library:
// - Cells are addressed by column and row counted from 1. -1 stands for every
//   column or every row (a column's cell type, lock or drop-down list is
//   addressed with row -1); -32767 (SS_HEADER) and 0 both address the header
//   band: row -32767 or 0 is the column-header row, column -32767 or 0 the
//   row-header column.
// - Texts are 8-bit and zero-terminated, kept as given. What the user types
//   goes in as UTF-8, and the view shows texts as UTF-8 (the program's own
//   texts); the rules of the cell types read bytes.
// - Booleans go in as any non-zero value for true (-1 as a rule) and
//   0 for false; results that are flags are SS_TRUE (1) or SS_FALSE (0).
// - Colours are COLORREF values kept as given: 0x00BBGGRR, or a value below -1
//   that names a system colour (the platform's system-colour form).
// - Every record is packed and little-endian.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the library's records are little-endian");

namespace gridlib {

struct SSWindow;  // a library window (gridlib/Spread.h); only handled through HWND

using HWND = SSWindow*;      // a library window; nullptr is no window
using BOOL = std::int32_t;   // SS_TRUE 1, SS_FALSE 0 (as results)
using UINT = std::uint32_t;  // a message number
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::int32_t;
using HFONT = std::uintptr_t;    // a font token of the caller's: kept and given back, never looked into
using HGLOBAL = std::uint32_t;   // a block of gridlib/GlobalMemory.h; 0 is none (fits a 32-bit field)

inline constexpr BOOL SS_TRUE = 1;
inline constexpr BOOL SS_FALSE = 0;

// The header band (row or column), beside 0.
inline constexpr std::int32_t SS_HEADER = -32767;
// Every column or every row.
inline constexpr std::int32_t SS_ALLCOLS = -1;
inline constexpr std::int32_t SS_ALLROWS = -1;

// A cell, a block corner: column then row (8 bytes).
#pragma pack(push, 1)
struct SS_CELLCOORD {
    std::int32_t Col;
    std::int32_t Row;
};
// The cell reference of the edit-change notification (0x521).
using SS_CELLREF = SS_CELLCOORD;

// A rectangle in the window's client pixels; right and bottom excluded.
struct RECT {
    std::int32_t left, top, right, bottom;
};

// A date for SSSetTypeDate's bounds.
struct SS_DATE {
    std::int32_t nDay, nMonth, nYear;
};
// A time for SSSetTypeTime's bounds.
struct SS_TIME {
    std::int32_t nHour, nMinute, nSecond;
};

// The date format of a date cell (13 bytes):
// bCentury -1 shows four-digit years, 0 two-digit years (read back with
// SSGetTwoDigitYearMax); cSeparator between the parts ('/' when 0); nFormat
// the order of the parts: 100 DD-MMM-YY (short month names), 101 DD-MM-YY,
// 102 MM-DD-YY, 103 YY-MM-DD (others read as 101); nSpin is kept.
struct SS_DATEFORMAT {
    std::int32_t bCentury;
    char cSeparator;
    std::int32_t nFormat;
    std::int32_t nSpin;
};
inline constexpr std::int32_t SS_DATEFORMAT_DDMONYY = 100;
inline constexpr std::int32_t SS_DATEFORMAT_DDMMYY = 101;
inline constexpr std::int32_t SS_DATEFORMAT_MMDDYY = 102;
inline constexpr std::int32_t SS_DATEFORMAT_YYMMDD = 103;

// The time format of a time cell (9 bytes): 24-hour or 12-hour (" AM" / " PM"
// after the time), seconds shown, separator (':' when 0). Without a format a
// time cell shows 24-hour times without seconds; the seconds flag can also be
// written into the record (SS_CT_TIME_SECONDS).
struct SS_TIMEFORMAT {
    std::int32_t b24Hour;
    std::int32_t bSeconds;
    char cSeparator;
};

// The float format (3 bytes): currency sign (kept, not read), decimal
// separator, thousands separator. The library's default is 0, '.', ','.
struct SS_FLOATFORMAT {
    char cCurrencySign;
    char cDecimalSign;
    char cSeparator;
};

// The font record of the text tips (_SSSetTextTip), 60 bytes: kept and given
// back whole.
struct SS_LOGFONT {
    std::int32_t lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
    std::uint8_t lfItalic, lfUnderline, lfStrikeOut, lfCharSet;
    std::uint8_t lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily;
    char lfFaceName[32];
};

// The cell-type record, 71 bytes, filled by the SSSetType... functions, given
// to a cell, a column or every cell by SSSetCellType and read back by
// SSGetCellType (for every cell, header cells included). The record is plain
// data: the caller may copy it and change its bytes. Layout:
//
//   offset  width  every type
//   0       1      type code (SS_TYPE_...)
//   3       4      style (bits of the type, alignment SS_ALIGN_...)
//
//   by type:
//   1 date     7: SS_DATEFORMAT (13 bytes); 20, 24, 28: minimum day, month,
//              year; 32, 36, 40: maximum day, month, year (32 bits each)
//   2 edit     7: maximum length (16 bits, 0 or less: no limit); 9: character
//              set (16 bits, SS_CHRSET_...); 11: character case (16 bits,
//              SS_CASE_...)
//   3 picture  7: the mask's text (32-bit reference of the window's own)
//   4 float    7: integer digits (16 bits); 9: decimals (16 bits); 11:
//              minimum, 19: maximum (64-bit floats); 27: SS_FLOATFORMAT of the
//              cell (all zero: the window's default float format)
//   5 integer  7: minimum, 11: maximum, 15: spin wrap (Boolean), 19: spin
//              increment (32 bits each)
//   6 static text, 13 owner-drawn: nothing more
//   7 time     7: 24-hour (Boolean, 32 bits); 11: separator (1 byte); 19:
//              seconds shown (Boolean, 32 bits); 24: spin (Boolean, 32 bits);
//              28: minimum, 36: maximum, as 64-bit fractions of a day (0 when
//              none); 44, 45: whether there is a minimum, a maximum (1 byte)
//   11 drop-down  7: the items (32-bit reference of the window's own; filled
//              by SSGetCellType with the cell's current list); 11: maximum
//              rows, 13: maximum length, 15: list width (16 bits each); 17:
//              reserved, 21: search mode (32 bits each, SS_COMBO_SEARCH_...)
//   12 check box  7: the text (32-bit reference, 0 none); 11: six picture
//              handles (32 bits each: up, down, focus up, focus down,
//              disabled up, disabled down); 35: their six types (16 bits each)
//
// The references at offset 7 name texts and lists that the window keeps for
// its whole life; a record read from one window means nothing to another.
struct SS_CELLTYPE {
    std::uint8_t Bytes[71];
};
#pragma pack(pop)

static_assert(sizeof(SS_CELLCOORD) == 8);
static_assert(sizeof(SS_DATEFORMAT) == 13);
static_assert(sizeof(SS_TIMEFORMAT) == 9);
static_assert(sizeof(SS_FLOATFORMAT) == 3);
static_assert(sizeof(SS_LOGFONT) == 60);
static_assert(sizeof(SS_CELLTYPE) == 71);

// Type codes (byte 0 of the cell-type record). 6, 8, 9 and 10 hold no value
// of their own; the library never makes 8, 9 or 10.
inline constexpr std::uint8_t SS_TYPE_DATE = 1;
inline constexpr std::uint8_t SS_TYPE_EDIT = 2;
inline constexpr std::uint8_t SS_TYPE_PIC = 3;
inline constexpr std::uint8_t SS_TYPE_FLOAT = 4;
inline constexpr std::uint8_t SS_TYPE_INTEGER = 5;
inline constexpr std::uint8_t SS_TYPE_STATICTEXT = 6;
inline constexpr std::uint8_t SS_TYPE_TIME = 7;
inline constexpr std::uint8_t SS_TYPE_BUTTON = 8;
inline constexpr std::uint8_t SS_TYPE_PICTURE = 9;
inline constexpr std::uint8_t SS_TYPE_COMBOBOX = 11;
inline constexpr std::uint8_t SS_TYPE_CHECKBOX = 12;
inline constexpr std::uint8_t SS_TYPE_OWNERDRAW = 13;

// Offsets of the cell-type record that callers read or write.
inline constexpr int SS_CT_TYPE = 0;
inline constexpr int SS_CT_STYLE = 3;
inline constexpr int SS_CT_INT_MIN = 7;
inline constexpr int SS_CT_INT_MAX = 11;
inline constexpr int SS_CT_FLOAT_DECIMALS = 9;
inline constexpr int SS_CT_FLOAT_MIN = 11;
inline constexpr int SS_CT_FLOAT_MAX = 19;
inline constexpr int SS_CT_TIME_SECONDS = 19;
inline constexpr int SS_CT_TIME_SPIN = 24;
inline constexpr int SS_CT_TIME_MIN = 28;

// Reading and writing the record's fields at an offset (little-endian).
template <class T>
T SSCellTypeGet(const SS_CELLTYPE& ct, int offset) {
    T v;
    std::memcpy(&v, ct.Bytes + offset, sizeof v);
    return v;
}
template <class T>
void SSCellTypeSet(SS_CELLTYPE& ct, int offset, T v) {
    std::memcpy(ct.Bytes + offset, &v, sizeof v);
}

// Style bits. Alignment (every type but the check box's own bits):
inline constexpr std::int32_t SS_ALIGN_VTOP = 0x10000;
inline constexpr std::int32_t SS_ALIGN_VCENTER = 0x20000;
inline constexpr std::int32_t SS_ALIGN_VBOTTOM = 0x40000;
inline constexpr std::int32_t SS_ALIGN_HLEFT = 0x100000;
inline constexpr std::int32_t SS_ALIGN_HCENTER = 0x200000;
inline constexpr std::int32_t SS_ALIGN_HRIGHT = 0x400000;
// Edit cells: a read-only cell is not edited by the user.
inline constexpr std::int32_t SS_EDIT_MULTILINE = 0x4;
inline constexpr std::int32_t SS_EDIT_AUTOHSCROLL = 0x80;
inline constexpr std::int32_t SS_EDIT_READONLY = 0x800;
inline constexpr std::int32_t SS_EDIT_WANTRETURN = 0x1000;
// Float cells (shown by the view).
inline constexpr std::int32_t SS_FLOAT_MONEY = 0x1000;
inline constexpr std::int32_t SS_FLOAT_SEPARATOR = 0x2000;
// Integer cells.
inline constexpr std::int32_t SS_INTEGER_SPIN = 0x1000;
// Drop-down cells: without this bit the cell takes only its items' texts.
inline constexpr std::int32_t SS_COMBO_EDITABLE = 0x2;
// Check boxes: a three-state box also takes "2".
inline constexpr std::int32_t SS_CHECK_3STATE = 0x5;
inline constexpr std::int32_t SS_CHECK_LEFTTEXT = 0x20;
inline constexpr std::int32_t SS_CHECK_CENTER = 0x300;
// Header cells: the normal and the pressed (highlighted) look.
inline constexpr std::int32_t SS_HEADER_NORMAL = 0x80;
inline constexpr std::int32_t SS_HEADER_PRESSED = 0x200;

// Character sets and cases of edit cells (what the user may type).
inline constexpr std::int16_t SS_CHRSET_CHR = 0;       // any character
inline constexpr std::int16_t SS_CHRSET_ALPHA = 1;     // letters
inline constexpr std::int16_t SS_CHRSET_ALPHANUM = 2;  // letters and digits
inline constexpr std::int16_t SS_CHRSET_NUM = 3;       // digits
inline constexpr std::int16_t SS_CASE_LCASE = 0;
inline constexpr std::int16_t SS_CASE_NOCASE = 1;
inline constexpr std::int16_t SS_CASE_UCASE = 2;

// Search modes of drop-down cells: what a typed character does in a
// list-only cell.
inline constexpr std::int32_t SS_COMBO_SEARCH_NONE = 0;
inline constexpr std::int32_t SS_COMBO_SEARCH_FIRSTCHAR = 1;  // the next item beginning with it
inline constexpr std::int32_t SS_COMBO_SEARCH_PREFIX = 2;     // the first item beginning with the typed text

// The standard combo-box messages of SSComboBoxSendMessage.
inline constexpr UINT CB_ADDSTRING = 0x0143;       // lParam: the item; result: its index
inline constexpr UINT CB_GETCOUNT = 0x0146;        // result: the number of items
inline constexpr UINT CB_GETLBTEXT = 0x0148;       // wParam: index; lParam: a buffer of 256 bytes
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;    // wParam: index; result: the item's length
inline constexpr UINT CB_RESETCONTENT = 0x014B;    // empties the list
inline constexpr UINT CB_SETCURSEL = 0x014E;       // wParam: index; sets the cell's text to that item
inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;
// Items keep at most this many characters, so a 256-byte buffer takes any.
inline constexpr std::size_t SS_COMBO_ITEM_MAX = 255;

// Window styles given to SSCreateWindow (kept; SS_OPT_NOSELECTBLOCK keeps the
// user from selecting blocks).
inline constexpr std::uint32_t SS_OPT_RESTRICTROWS = 0x1;
inline constexpr std::uint32_t SS_OPT_RESTRICTCOLS = 0x2;
inline constexpr std::uint32_t SS_OPT_PROTECTDOC = 0x4;
inline constexpr std::uint32_t SS_OPT_LOCKDOC = 0x8;
inline constexpr std::uint32_t SS_OPT_NORESIZE = 0x10;
inline constexpr std::uint32_t SS_OPT_NOSELECTBLOCK = 0x20;
inline constexpr std::uint32_t SS_OPT_NOGRIDLINES = 0x40;
inline constexpr std::uint32_t SS_OPT_ALLOWUSERFORMULAS = 0x80;
inline constexpr std::uint32_t SS_OPT_HIDECOLHEADERS = 0x100;
inline constexpr std::uint32_t SS_OPT_HIDEROWHEADERS = 0x200;
inline constexpr std::uint32_t SS_OPT_ALLOWCELLOVERFLOW = 0x400;
inline constexpr std::uint32_t SS_OPT_SCROLLBAREXTMODE = 0x800;
inline constexpr std::uint32_t WS_BORDER = 0x800000;

// The Boolean options of SSGetBool / SSSetBool, by number (0 to 63; the
// others read SS_FALSE and are not kept). On by default: 0, 1, 7, 8, 10, 11,
// 16, 17, 20, 21, 25, 31.
inline constexpr int SSB_PROTECT = 0;            // locked cells refuse the user's edits
inline constexpr int SSB_TRACKLASTROW = 1;       // kept for the owner: the owner tracks the last data row
inline constexpr int SSB_AUTOCALC = 7;
inline constexpr int SSB_REDRAW = 8;
inline constexpr int SSB_HORZSCROLLBAR = 10;
inline constexpr int SSB_VERTSCROLLBAR = 11;
inline constexpr int SSB_ALLOWUSERFORMULAS = 12;
inline constexpr int SSB_EDITMODEPERMANENT = 13;  // moving to a cell starts its edit
inline constexpr int SSB_AUTOSIZE = 14;
inline constexpr int SSB_SCROLLBARSHOWMAX = 16;
inline constexpr int SSB_SCROLLBARMAXALIGN = 17;
inline constexpr int SSB_PROCESSTAB = 18;         // Tab moves to the next cell
inline constexpr int SSB_ARROWSEXITEDITMODE = 19; // Left and Right end an edit and move
inline constexpr int SSB_MOVEACTIVEONFOCUS = 20;
inline constexpr int SSB_RETAINSELBLOCK = 21;
inline constexpr int SSB_EDITMODEREPLACE = 22;    // an edit started with F2 or a click selects the text
inline constexpr int SSB_NOBORDER = 23;
inline constexpr int SSB_NOBEEP = 24;
inline constexpr int SSB_AUTOCLIPBOARD = 25;
inline constexpr int SSB_ALLOWMULTIBLOCKS = 26;
inline constexpr int SSB_VIRTUALMODE = 28;
inline constexpr int SSB_ALLOWDRAGDROP = 29;
inline constexpr int SSB_CHANGEMADE = 30;         // set when the user changes a cell
inline constexpr int SSB_FORMULASYNC = 31;
inline constexpr int SSB_SCROLLBARTRACKHORZ = 32; // dragging the thumb scrolls at once
inline constexpr int SSB_SCROLLBARTRACKVERT = 33;
inline constexpr int SSB_ALLOWCOLMOVE = 35;
inline constexpr int SSB_ALLOWROWMOVE = 36;
inline constexpr int SSB_ROWPOINTERS = 37;        // kept for the owner, unused by the library
inline constexpr int SSB_COUNT = 64;

// Enter-key actions (SSSetEditEnterAction).
inline constexpr std::int32_t SS_ENTERACTION_NONE = 0;
inline constexpr std::int32_t SS_ENTERACTION_UP = 1;
inline constexpr std::int32_t SS_ENTERACTION_DOWN = 2;
inline constexpr std::int32_t SS_ENTERACTION_LEFT = 3;
inline constexpr std::int32_t SS_ENTERACTION_RIGHT = 4;
inline constexpr std::int32_t SS_ENTERACTION_NEXT = 5;
inline constexpr std::int32_t SS_ENTERACTION_PREV = 6;
inline constexpr std::int32_t SS_ENTERACTION_SAME = 7;
inline constexpr std::int32_t SS_ENTERACTION_NEXTROW = 8;

// Header displays (SSSetColHeaderDisplay, SSSetRowHeaderDisplay).
inline constexpr std::int32_t SS_HEADERDISPLAY_BLANK = 0;
inline constexpr std::int32_t SS_HEADERDISPLAY_NUMBERS = 1;
inline constexpr std::int32_t SS_HEADERDISPLAY_LETTERS = 2;

// Block-selection options (SSSetSelBlockOptions): what the user may select.
inline constexpr std::uint16_t SS_SELBLOCK_COLS = 1;
inline constexpr std::uint16_t SS_SELBLOCK_ROWS = 2;
inline constexpr std::uint16_t SS_SELBLOCK_BLOCKS = 4;
inline constexpr std::uint16_t SS_SELBLOCK_ALL = 8;

}  // namespace gridlib
