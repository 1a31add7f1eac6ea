// The SS... functions over the window's sheet.
#include "gridlib/Spread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "gridlib/CellRules.h"
#include "gridlib/Window.h"

namespace gridlib {
namespace {

// The window, and its sheet, for a change: the view paints again.
SSWindow* Change(HWND hwnd) {
    // Looks up the window and, when it exists, marks it changed before the caller checks anything
    // else. Every setter that starts here therefore asks for a repaint even when it then refuses
    // its arguments.
    SSWindow* w = detail::Find(hwnd);
    if (w) detail::Changed(w);
    return w;
}
Sheet* SheetOf(HWND hwnd) {
    // Gives the window's own sheet member, or null when the handle names no window. The caller
    // reaches the sheet only through a window already marked changed.
    SSWindow* w = Change(hwnd);
    return w ? &w->sheet : nullptr;
}
// The sheet for reading, and for the tables of texts and lists that records
// refer to: nothing to paint again.
Sheet* Quiet(HWND hwnd) {
    // Same lookup as Change without detail::Changed, so reads and the interning of texts and lists
    // for cell-type records never ask for a repaint.
    SSWindow* w = detail::Find(hwnd);
    return w ? &w->sheet : nullptr;
}

// A null pointer becomes an empty view, so every setter treats a null text as the empty text and
// never reads through the pointer.
std::string_view View(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// An edit of a cell that is about to go ends without its text (the owner
// gets its SSM_EDITMODEOFF); false when the window died meanwhile.
template <class Gone>
bool DropEditIf(SSWindow* w, Gone gone) {
    // The predicate gets the edited cell's column and row, in that order.
    const EditSession& e = w->sheet.edit;
    // Short-circuits in order: no edit open gives true; an edit on a cell the predicate keeps
    // gives true; only then is the edit ended without its text, and EndEdit's result tells whether
    // the window is still there.
    return !e.active || !gone(e.col, e.row) || detail::EndEdit(w, false);
}

// Turns the sheet's bool results into the SS_TRUE and SS_FALSE values the interface returns.
BOOL Flag(bool b) { return b ? SS_TRUE : SS_FALSE; }

// Getter and setter of one option member.
template <class T>
T Get(HWND hwnd, T SheetOptions::*member) {
    const Sheet* s = Quiet(hwnd);
    // With no window the getter gives a value-initialised T, which is 0 for the numeric and handle
    // members. The caller cannot tell this from a stored 0.
    return s ? s->opt.*member : T{};
}
template <class T, class V>
BOOL Put(HWND hwnd, T SheetOptions::*member, V value) {
    Sheet* s = SheetOf(hwnd);
    if (!s) return SS_FALSE;
    // The value is cast to the member's own type, so the setters may pass a wider or differently
    // signed type than the member holds.
    s->opt.*member = static_cast<T>(value);
    return SS_TRUE;
}
template <class T>
BOOL GetPair(HWND hwnd, T SheetOptions::*a, T SheetOptions::*b, T* outA, T* outB) {
    const Sheet* s = Quiet(hwnd);
    if (!s) return SS_FALSE;
    // Each out pointer may be null and is then skipped; the call still succeeds when the window
    // exists.
    if (outA) *outA = s->opt.*a;
    if (outB) *outB = s->opt.*b;
    return SS_TRUE;
}
template <class T>
BOOL PutPair(HWND hwnd, T SheetOptions::*a, T SheetOptions::*b, T valueA, T valueB) {
    Sheet* s = SheetOf(hwnd);
    if (!s) return SS_FALSE;
    // Both members are written together under one repaint mark from SheetOf.
    s->opt.*a = valueA;
    s->opt.*b = valueB;
    return SS_TRUE;
}

// A record cleared and given its type code and style.
SS_CELLTYPE* Begin(HWND hwnd, SS_CELLTYPE* ct, std::uint8_t type, std::int32_t style) {
    if (!ct) return nullptr;
    // Every byte is zeroed first, so any field a builder does not set, and each optional limit
    // given as null, reads as 0 in the record.
    std::memset(ct->Bytes, 0, sizeof ct->Bytes);
    ct->Bytes[0] = type;
    SSCellTypeSet(*ct, SS_CT_STYLE, style);
    // The window is checked only after the record is filled. On an unknown window the caller's
    // record is already overwritten, yet null comes back, and the builders stop there. A builder
    // that later calls Quiet(hwnd)-> relies on this check having passed.
    return Quiet(hwnd) ? ct : nullptr;
}

// Day, month and year go in three fields 4 bytes apart. A minimum at offset 20 fills bytes 20, 24
// and 28; a maximum at 32 fills 32, 36 and 40. A null date leaves the zeros from Begin.
void PutDate(SS_CELLTYPE& ct, int offset, const SS_DATE* d) {
    if (!d) return;
    SSCellTypeSet(ct, offset, d->nDay);
    SSCellTypeSet(ct, offset + 4, d->nMonth);
    SSCellTypeSet(ct, offset + 8, d->nYear);
}

void PutTime(SS_CELLTYPE& ct, int offset, int flag, const SS_TIME* t) {
    if (!t) return;
    // The time is stored as a fraction of a day. For 12:30:00 that is (43200 + 1800) / 86400 ≈
    // 0.5208, and midnight gives 0.
    SSCellTypeSet(ct, offset, (t->nHour * 3600.0 + t->nMinute * 60.0 + t->nSecond) / 86400.0);
    // The flag byte records that this limit was given. A midnight limit and an absent one both
    // store 0.0 and differ only here.
    ct.Bytes[flag] = 1;
}

}  // namespace

// ---- Library-wide ---------------------------------------------------------------------------

BOOL SSSetCalText(const char* shortDays, const char* longDays, const char* shortMonths, const char* longMonths,
                  const char* okText, const char* cancelText) {
    // Each part is copied into its own string, and a null pointer becomes an empty part.
    const std::string parts[6] = {std::string(View(shortDays)),  std::string(View(longDays)),
                                  std::string(View(shortMonths)), std::string(View(longMonths)),
                                  std::string(View(okText)),      std::string(View(cancelText))};
    // The calendar texts belong to the whole library, not to one window, so no window is marked
    // changed.
    rules::SetCalendar(parts);
    return SS_TRUE;
}

// Parts 0 to 5 follow the order of the setter's arguments. Any other index gives an empty string
// rather than failing.
std::string SSGetCalText(int part) { return part >= 0 && part < 6 ? rules::Calendar().parts[part] : std::string(); }

// ---- Size and data --------------------------------------------------------------------------

BOOL SSSetMaxCols(HWND hwnd, std::int32_t cols) {
    SSWindow* w = Change(hwnd);
    if (!w) return SS_FALSE;
    detail::Hold hold(w);
    // An edit whose column the new size cuts off ends first, without its text. If the window is
    // gone by then, the size stays as it was and the call fails.
    if (!DropEditIf(w, [&](std::int32_t c, std::int32_t) { return c > cols; })) return SS_FALSE;
    return Flag(w->sheet.SetMaxCols(cols));
}
std::int32_t SSGetMaxCols(HWND hwnd) {
    const Sheet* s = Quiet(hwnd);
    return s ? s->MaxCols() : 0;
}
BOOL SSSetMaxRows(HWND hwnd, std::int32_t rows) {
    SSWindow* w = Change(hwnd);
    if (!w) return SS_FALSE;
    detail::Hold hold(w);
    // The same rule for rows: an edit in a row beyond the new count ends first.
    if (!DropEditIf(w, [&](std::int32_t, std::int32_t r) { return r > rows; })) return SS_FALSE;
    return Flag(w->sheet.SetMaxRows(rows));
}
std::int32_t SSGetMaxRows(HWND hwnd) {
    const Sheet* s = Quiet(hwnd);
    return s ? s->MaxRows() : 0;
}

BOOL SSSetData(HWND hwnd, std::int32_t col, std::int32_t row, const char* text) {
    Sheet* s = SheetOf(hwnd);
    // Norm turns the header band into 0 so header cells can be written too. Whether and how a
    // header text is kept is decided inside the sheet.
    return Flag(s && s->SetData(Sheet::Norm(col), Sheet::Norm(row), View(text)));
}

BOOL SSSetDataLen(HWND hwnd, std::int32_t col, std::int32_t row, const char* text, std::int32_t length) {
    // A negative length is refused before the window is looked up, so that refusal marks nothing
    // for repaint.
    if (length < 0) return SS_FALSE;
    Sheet* s = SheetOf(hwnd);
    std::string_view view = text ? std::string_view(text, static_cast<std::size_t>(length)) : std::string_view();
    // The text ends at its first NUL when there is one. "ab\0cd" with length 5 becomes "ab".
    // Without a NUL, find gives npos and substr keeps the whole view. A null text is empty
    // whatever the length.
    view = view.substr(0, view.find('\0'));
    return Flag(s && s->SetData(Sheet::Norm(col), Sheet::Norm(row), view));
}

BOOL SSSetDataChanged(HWND hwnd, std::int32_t col, std::int32_t row, const char* text, BOOL* changed) {
    Sheet* s = SheetOf(hwnd);
    bool c = false;
    const bool written = s && s->SetData(Sheet::Norm(col), Sheet::Norm(row), View(text), &c);
    // `changed` is written even when the write is refused or the window is unknown, and then reads
    // SS_FALSE.
    if (changed) *changed = Flag(c);
    return Flag(written);
}

std::int32_t SSGetDataLen(HWND hwnd, std::int32_t col, std::int32_t row) {
    const Sheet* s = Quiet(hwnd);
    // The length of the text Text gives. For a header cell without its own text that is the
    // label's length, not 0.
    return s ? static_cast<std::int32_t>(s->Text(Sheet::Norm(col), Sheet::Norm(row)).size()) : 0;
}

BOOL SSGetDataLens(HWND hwnd, std::int32_t row, std::int32_t count, std::int32_t* lens) {
    // Refused before any lookup when there is nowhere to write or nothing to write. A missing
    // window still fills all count slots with 0.
    if (!lens || count <= 0) return SS_FALSE;
    const Sheet* s = Quiet(hwnd);
    if (!s) {
        std::fill(lens, lens + count, 0);
        return SS_FALSE;
    }
    s->TextLengths(Sheet::Norm(row), count, lens);
    return SS_TRUE;
}

std::int32_t SSGetKeptData(HWND hwnd, std::int32_t col, std::int32_t row, char* buffer, std::int32_t size) {
    const Sheet* s = Quiet(hwnd);
    // The buffer is emptied first, so it holds an empty string on every failure.
    if (buffer && size > 0) buffer[0] = '\0';
    const std::optional<std::string_view> kept = s ? s->KeptText(Sheet::Norm(col), Sheet::Norm(row)) : std::nullopt;
    // Returns -1 when the sheet cannot vouch that the text is kept as it is, or when text plus NUL
    // does not fit. A 5-character text needs size of at least 6. A result of -1 does not mean the
    // cell is empty.
    if (!kept || !buffer || size <= 0 || kept->size() >= static_cast<std::size_t>(size)) return -1;
    kept->copy(buffer, kept->size());
    buffer[kept->size()] = '\0';
    return static_cast<std::int32_t>(kept->size());
}

// The buffer must have room for the text and its NUL. With a null buffer only the length comes
// back, which sizes the buffer for a second call.
std::int32_t SSGetData(HWND hwnd, std::int32_t col, std::int32_t row, char* buffer) {
    const Sheet* s = Quiet(hwnd);
    if (!s) {
        if (buffer) buffer[0] = '\0';
        return 0;
    }
    const std::string_view t = s->Text(Sheet::Norm(col), Sheet::Norm(row));
    if (buffer) {
        t.copy(buffer, t.size());
        buffer[t.size()] = '\0';
    }
    return static_cast<std::int32_t>(t.size());
}

BOOL SSGetFloat(HWND hwnd, std::int32_t col, std::int32_t row, double* value) {
    const Sheet* s = Quiet(hwnd);
    double v = 0;
    const bool ok = s && s->Number(Sheet::Norm(col), Sheet::Norm(row), v);
    // `value` is set to 0 whenever the cell gives no number, so a failed read never leaves an old
    // value behind.
    if (value) *value = ok ? v : 0.0;
    return Flag(ok);
}

BOOL SSGetInteger(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t* value) {
    const Sheet* s = Quiet(hwnd);
    double v = 0;
    // Succeeds only for a whole number within int32 range. 3.0 gives 3, while 3.5 and 3e9 fail and
    // give 0.
    const bool ok = s && s->Number(Sheet::Norm(col), Sheet::Norm(row), v) && v == std::trunc(v) &&
                    v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    if (value) *value = ok ? static_cast<std::int32_t>(v) : 0;
    return Flag(ok);
}

BOOL SSGetDataCnt(HWND hwnd, std::int32_t* cols, std::int32_t* rows) {
    const Sheet* s = Quiet(hwnd);
    std::int32_t c = 0, r = 0;
    // With no window both counts stay 0. An empty sheet also gives 0, 0 but returns SS_TRUE.
    if (s) s->DataCount(c, r);
    if (cols) *cols = c;
    if (rows) *rows = r;
    return Flag(s != nullptr);
}

BOOL SSClearDataRange(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) {
    Sheet* s = SheetOf(hwnd);
    // The raw addresses go through unchanged; the sheet resolves -1 starts and ends and cuts the
    // block to its size.
    return Flag(s && s->ClearRange(col, row, col2, row2));
}

BOOL SSSetDefFloatFormat(HWND hwnd, const SS_FLOATFORMAT* format) {
    Sheet* s = SheetOf(hwnd);
    if (!s || !format) return SS_FALSE;
    // The format is copied into the sheet. A null format is refused before anything changes.
    s->SetFloatFormat(*format);
    return SS_TRUE;
}

BOOL SSGetDefFloatFormat(HWND hwnd, SS_FLOATFORMAT* format) {
    const Sheet* s = Quiet(hwnd);
    if (!s || !format) return SS_FALSE;
    *format = s->FloatFormat();
    return SS_TRUE;
}

// ---- Blocks ------------------------------------------------------------------------------------

HGLOBAL SSClipOut(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) {
    const Sheet* s = Quiet(hwnd);
    // Reading only: copying a block out marks nothing for repaint. Gives 0 when there is no
    // window.
    return s ? s->ClipOut(col, row, col2, row2) : 0;
}

BOOL SSClipIn(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, const char* buffer,
              std::int32_t length) {
    Sheet* s = SheetOf(hwnd);
    if (!s) return SS_FALSE;
    std::string_view text;
    // A negative length means the buffer ends at its NUL; a null buffer passes an empty text to
    // ClipIn.
    if (buffer) text = length < 0 ? std::string_view(buffer) : std::string_view(buffer, static_cast<std::size_t>(length));
    return Flag(s->ClipIn(col, row, col2, row2, text));
}

// One row is the range from that row to itself.
BOOL SSDelRow(HWND hwnd, std::int32_t row) { return SSDelRowRange(hwnd, row, row); }

BOOL SSDelRowRange(HWND hwnd, std::int32_t row, std::int32_t row2) {
    SSWindow* w = Change(hwnd);
    if (!w) return SS_FALSE;
    detail::Hold hold(w);
    // The edit ends without its text when its row is at or after the first deleted row, not only
    // when it lies inside the range. Deleting rows 3 to 5 also ends an edit on row 8. A reversed
    // range (row2 < row) leaves the edit open.
    if (!DropEditIf(w, [&](std::int32_t, std::int32_t r) { return r >= row && row2 >= row; })) return SS_FALSE;
    return Flag(w->sheet.DeleteRows(row, row2));
}

// ---- Cell types ------------------------------------------------------------------------------------

SS_CELLTYPE* SSSetTypeDate(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const SS_DATEFORMAT* format,
                           const SS_DATE* min, const SS_DATE* max) {
    if (!Begin(hwnd, ct, SS_TYPE_DATE, style)) return nullptr;
    // Without a format the cell gets separator '/', order SS_DATEFORMAT_DDMMYY and -1 in the first
    // field.
    const SS_DATEFORMAT f = format ? *format : SS_DATEFORMAT{-1, '/', SS_DATEFORMAT_DDMMYY, 0};
    // The date format is copied whole from byte 7, and the limits follow at 20 and 32.
    std::memcpy(ct->Bytes + 7, &f, sizeof f);
    PutDate(*ct, 20, min);
    PutDate(*ct, 32, max);
    return ct;
}

SS_CELLTYPE* SSSetTypeEdit(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, std::int16_t maxLength, std::int16_t charSet,
                           std::int16_t charCase) {
    if (!Begin(hwnd, ct, SS_TYPE_EDIT, style)) return nullptr;
    // Three 2-byte fields from byte 7: maximum length at 7, character set at 9 and case at 11.
    SSCellTypeSet(*ct, 7, maxLength);
    SSCellTypeSet(*ct, 9, charSet);
    SSCellTypeSet(*ct, 11, charCase);
    return ct;
}

SS_CELLTYPE* SSSetTypePic(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const char* mask) {
    if (!Begin(hwnd, ct, SS_TYPE_PIC, style)) return nullptr;
    // The record holds the number of the interned mask, not the mask itself, so cells with the
    // same mask share one kept text. Interning goes through Quiet and marks nothing for repaint.
    SSCellTypeSet(*ct, 7, Quiet(hwnd)->InternText(View(mask)));
    return ct;
}

SS_CELLTYPE* SSSetTypeFloatExt(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, std::int16_t intDigits,
                               std::int16_t decimals, double min, double max, const SS_FLOATFORMAT* format) {
    if (!Begin(hwnd, ct, SS_TYPE_FLOAT, style)) return nullptr;
    // The integer digits sit at 7; decimals, minimum and maximum use the record's named offsets.
    SSCellTypeSet(*ct, 7, intDigits);
    SSCellTypeSet(*ct, SS_CT_FLOAT_DECIMALS, decimals);
    SSCellTypeSet(*ct, SS_CT_FLOAT_MIN, min);
    SSCellTypeSet(*ct, SS_CT_FLOAT_MAX, max);
    // The float format is copied at byte 27 only when one is given. Otherwise those bytes stay
    // zero from Begin.
    if (format) std::memcpy(ct->Bytes + 27, format, sizeof *format);
    return ct;
}

SS_CELLTYPE* SSSetTypeIntegerExt(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, std::int32_t min, std::int32_t max,
                                 BOOL spinWrap, std::int32_t spinInc) {
    if (!Begin(hwnd, ct, SS_TYPE_INTEGER, style)) return nullptr;
    SSCellTypeSet(*ct, SS_CT_INT_MIN, min);
    SSCellTypeSet(*ct, SS_CT_INT_MAX, max);
    // The wrap flag is at 15 and the spin step at 19, after the limits.
    SSCellTypeSet(*ct, 15, spinWrap);
    SSCellTypeSet(*ct, 19, spinInc);
    return ct;
}

SS_CELLTYPE* SSSetTypeStaticText(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style) {
    // A static-text record carries only its type code and style.
    return Begin(hwnd, ct, SS_TYPE_STATICTEXT, style);
}

SS_CELLTYPE* SSSetTypeTime(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const SS_TIMEFORMAT* format,
                           const SS_TIME* min, const SS_TIME* max) {
    if (!Begin(hwnd, ct, SS_TYPE_TIME, style)) return nullptr;
    // Without a format the cell gets ':' as separator, -1 as the 24-hour field and 0 for seconds.
    const SS_TIMEFORMAT f = format ? *format : SS_TIMEFORMAT{-1, 0, ':'};
    SSCellTypeSet(*ct, 7, f.b24Hour);
    // The separator takes the single byte at 11; the 24-hour flag at 7 and the seconds flag are
    // wider fields.
    ct->Bytes[11] = static_cast<std::uint8_t>(f.cSeparator);
    SSCellTypeSet(*ct, SS_CT_TIME_SECONDS, f.bSeconds);
    // The limits are 8-byte day fractions at 28 and 36. Their given-flags sit at bytes 44 and 45.
    PutTime(*ct, 28, 44, min);
    PutTime(*ct, 36, 45, max);
    return ct;
}

SS_CELLTYPE* SSSetTypeComboBoxEx(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const char* items,
                                 std::int16_t maxRows, std::int16_t maxLength, std::int16_t listWidth,
                                 std::int32_t reserved, std::int32_t search) {
    if (!Begin(hwnd, ct, SS_TYPE_COMBOBOX, style)) return nullptr;
    // The items string is split into a list, and the list is interned, so the record stores only
    // its number at byte 7. Equal lists share one entry.
    SSCellTypeSet(*ct, 7, Quiet(hwnd)->InternList(rules::SplitItems(View(items))));
    SSCellTypeSet(*ct, 11, maxRows);
    SSCellTypeSet(*ct, 13, maxLength);
    SSCellTypeSet(*ct, 15, listWidth);
    SSCellTypeSet(*ct, 17, reserved);
    // Rows, length, width and the reserved value are 2-, 2-, 2- and 4-byte fields from 11 to 20,
    // and the search mode follows at 21.
    SSCellTypeSet(*ct, 21, search);
    return ct;
}

SS_CELLTYPE* SSSetTypeCheckBox(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style, const char* text,
                               const std::uint32_t* pictUp, std::int16_t typeUp, const std::uint32_t* pictDown,
                               std::int16_t typeDown, const std::uint32_t* pictFocusUp, std::int16_t typeFocusUp,
                               const std::uint32_t* pictFocusDown, std::int16_t typeFocusDown,
                               const std::uint32_t* pictDisabledUp, std::int16_t typeDisabledUp,
                               const std::uint32_t* pictDisabledDown, std::int16_t typeDisabledDown) {
    if (!Begin(hwnd, ct, SS_TYPE_CHECKBOX, style)) return nullptr;
    // A null text leaves field 7 at 0 rather than interning an empty text.
    if (text) SSCellTypeSet(*ct, 7, Quiet(hwnd)->InternText(text));
    const std::uint32_t* pictures[6] = {pictUp, pictDown, pictFocusUp, pictFocusDown, pictDisabledUp, pictDisabledDown};
    const std::int16_t types[6] = {typeUp, typeDown, typeFocusUp, typeFocusDown, typeDisabledUp, typeDisabledDown};
    for (int i = 0; i < 6; ++i) {
        // The six picture values sit 4 bytes apart, from 11 to 31; a null picture pointer stores
        // 0. Their 2-byte kinds sit from 35 to 45, so i = 5 writes bytes 31 and 45.
        SSCellTypeSet(*ct, 11 + 4 * i, pictures[i] ? *pictures[i] : 0u);
        SSCellTypeSet(*ct, 35 + 2 * i, types[i]);
    }
    return ct;
}

SS_CELLTYPE* SSSetTypeOwnerDraw(HWND hwnd, SS_CELLTYPE* ct, std::int32_t style) {
    // Like static text, only the type code and style.
    return Begin(hwnd, ct, SS_TYPE_OWNERDRAW, style);
}

BOOL SSSetCellType(HWND hwnd, std::int32_t col, std::int32_t row, const SS_CELLTYPE* ct) {
    Sheet* s = SheetOf(hwnd);
    // A null record is refused. The sheet resolves the raw address, so header bands and ranges are
    // handled by SetCellType.
    return Flag(s && ct && s->SetCellType(col, row, *ct));
}

BOOL SSGetCellType(HWND hwnd, std::int32_t col, std::int32_t row, SS_CELLTYPE* ct) {
    // Quiet, yet a non-const sheet, because GetCellType itself is not const.
    Sheet* s = Quiet(hwnd);
    if (!ct) return SS_FALSE;
    if (!s) {
        // With no window the caller's record is cleared rather than left as it was. A null record
        // is refused without touching anything.
        std::memset(ct->Bytes, 0, sizeof ct->Bytes);
        return SS_FALSE;
    }
    return Flag(s->GetCellType(col, row, *ct));
}

BOOL SSGetCellTypeWithoutList(HWND hwnd, std::int32_t col, std::int32_t row, SS_CELLTYPE* ct) {
    const Sheet* s = Quiet(hwnd);
    if (!ct) return SS_FALSE;
    if (!s) {
        std::memset(ct->Bytes, 0, sizeof ct->Bytes);
        return SS_FALSE;
    }
    // The record as the cell keeps it: a drop-down's without its list number.
    return Flag(s->GetCellTypeWithoutList(col, row, *ct));
}

std::int32_t SSGetCellTypeCode(HWND hwnd, std::int32_t col, std::int32_t row) {
    const Sheet* s = Quiet(hwnd);
    // -1 for a missing window, the same value TypeCode gives where there is no record.
    return s ? s->TypeCode(col, row) : -1;
}

BOOL SSGetCellTypeCodes(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t count, std::int32_t* codes) {
    if (!codes || count <= 0) return SS_FALSE;
    const Sheet* s = Quiet(hwnd);
    if (!s) {
        // Every slot gets the -1 a cell without a record would give.
        std::fill(codes, codes + count, -1);
        return SS_FALSE;
    }
    s->TypeCodes(col, row, count, codes);
    return SS_TRUE;
}

LRESULT SSComboBoxSendMessage(HWND hwnd, std::int32_t col, std::int32_t row, UINT msg, WPARAM wParam, LPARAM lParam) {
    Sheet* s = SheetOf(hwnd);
    // Goes through SheetOf, so every message marks the window changed even when the list does not
    // change. Without a window the answer is CB_ERR.
    return s ? s->ComboMessage(col, row, msg, wParam, lParam) : CB_ERR;
}

BOOL SSComboBoxGetItems(HWND hwnd, std::int32_t col, std::int32_t row, std::vector<std::string>& items) {
    const Sheet* s = Quiet(hwnd);
    const ItemList* list = s ? s->ComboList(col, row) : nullptr;
    if (!list) {
        // The caller's vector is emptied on failure, so it never keeps items from an earlier cell.
        items.clear();
        return SS_FALSE;
    }
    // A full copy, independent of later changes to the sheet.
    items = *list;
    return SS_TRUE;
}

const std::vector<std::string>* SSComboBoxItems(HWND hwnd, std::int32_t col, std::int32_t row) {
    const Sheet* s = Quiet(hwnd);
    // Hands out the sheet's own list pointer, not a copy; null where ComboMessage would answer
    // CB_ERR.
    return s ? s->ComboList(col, row) : nullptr;
}

// ---- Columns ----------------------------------------------------------------------------------------

BOOL SSSetColID(HWND hwnd, std::int32_t col, const char* id) {
    Sheet* s = SheetOf(hwnd);
    // A null id is passed on as an empty id.
    return Flag(s && s->SetColID(col, View(id)));
}

std::int32_t SSGetColID(HWND hwnd, std::int32_t col, char* buffer) {
    const Sheet* s = Quiet(hwnd);
    std::string_view id;
    if (s)
        if (const auto own = s->ColID(col)) id = own->substr(0, 255);
    if (buffer) {
        id.copy(buffer, id.size());
        buffer[id.size()] = '\0';
    }
    // A column without an id, or no window, gives length 0 and an empty buffer.
    return static_cast<std::int32_t>(id.size());
}

std::int32_t SSGetColFromID(HWND hwnd, const char* id) {
    const Sheet* s = Quiet(hwnd);
    // A null or empty id gives -1 without a lookup.
    return s && id && *id ? s->ColFromID(id) : -1;
}

BOOL SSSetColWidth(HWND hwnd, std::int32_t col, double width) {
    Sheet* s = SheetOf(hwnd);
    return Flag(s && s->SetColWidth(col, width));
}

BOOL SSGetColWidth(HWND hwnd, std::int32_t col, double* width) {
    const Sheet* s = Quiet(hwnd);
    // Only the header band is normalised; -1 passes through as the default width.
    col = Sheet::Norm(col);
    // Valid columns are -1 (default), 0 (header column) and 1 to MaxCols.
    if (!s || col < -1 || col > s->MaxCols()) return SS_FALSE;
    if (width) *width = col == -1 ? s->opt.defaultColWidth : s->ColWidth(col);
    return SS_TRUE;
}

BOOL SSShowCol(HWND hwnd, std::int32_t col, BOOL show) {
    Sheet* s = SheetOf(hwnd);
    // Any nonzero BOOL counts as show.
    return Flag(s && s->ShowCol(col, show != 0));
}

BOOL SSIsColHidden(HWND hwnd, std::int32_t col) {
    const Sheet* s = Quiet(hwnd);
    return Flag(s && s->ColHidden(col));
}

BOOL SSSetLock(HWND hwnd, std::int32_t col, std::int32_t row, BOOL lock) {
    Sheet* s = SheetOf(hwnd);
    // Any nonzero BOOL locks.
    return Flag(s && s->SetLock(col, row, lock != 0));
}

BOOL SSGetLock(HWND hwnd, std::int32_t col, std::int32_t row) {
    const Sheet* s = Quiet(hwnd);
    return Flag(s && s->Lock(col, row));
}

BOOL SSGetLocks(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t count, BOOL* locks) {
    if (!locks || count <= 0) return SS_FALSE;
    const Sheet* s = Quiet(hwnd);
    if (!s) {
        // Every slot reads unlocked when there is no window.
        std::fill(locks, locks + count, SS_FALSE);
        return SS_FALSE;
    }
    s->Locks(col, row, count, locks);
    return SS_TRUE;
}

// ---- Active cell, selection, edit ------------------------------------------------------------------

BOOL SSGetActiveCell(HWND hwnd, std::int32_t* col, std::int32_t* row) {
    const Sheet* s = Quiet(hwnd);
    // A sheet with no columns or no rows has no active cell to give.
    if (!s || s->MaxCols() < 1 || s->MaxRows() < 1) return SS_FALSE;
    if (col) *col = s->activeCol;
    if (row) *row = s->activeRow;
    return SS_TRUE;
}

BOOL SSSetActiveCell(HWND hwnd, std::int32_t col, std::int32_t row) {
    SSWindow* w = Change(hwnd);
    // Only data cells can become active. Header bands and addresses beyond the sheet fail before
    // any edit is touched.
    if (!w || !w->sheet.IsDataCell(col, row)) return SS_FALSE;
    detail::Hold hold(w);
    // An open edit ends keeping its text before the move. If that fails, the active cell stays
    // where it was.
    if (w->sheet.edit.active && !detail::EndEdit(w, true)) return SS_FALSE;
    Sheet& s = w->sheet;
    s.activeCol = col;
    s.activeRow = row;
    // Counts every successful call, even one that names the cell already active, so a handler's
    // call can be seen afterwards.
    ++s.activeMoves;
    // Whether the top-left cell moved is not needed here.
    s.ScrollIntoView(col, row);
    return SS_TRUE;
}

BOOL SSGetSelectBlock(HWND hwnd, SS_CELLCOORD* ul, SS_CELLCOORD* lr) {
    const Sheet* s = Quiet(hwnd);
    if (!s || !s->hasSelection) return SS_FALSE;
    if (ul) *ul = s->selUL;
    if (lr) *lr = s->selLR;
    return SS_TRUE;
}

BOOL SSSetSelectBlock(HWND hwnd, const SS_CELLCOORD* ul, const SS_CELLCOORD* lr) {
    Sheet* s = SheetOf(hwnd);
    if (!s || !ul || !lr) return SS_FALSE;
    auto valid = [](std::int32_t a, std::int32_t b, std::int32_t max) {
        // A side is either the pair -1, -1 or a range with 1 <= a <= b <= max. Columns 2 to 5
        // pass, while -1 with 5, or 5 to 2, fail.
        return (a == -1 && b == -1) || (a >= 1 && b >= a && b <= max);
    };
    // Columns and rows are checked apart, so -1, -1 columns may go with a numbered row range.
    if (!valid(ul->Col, lr->Col, s->MaxCols()) || !valid(ul->Row, lr->Row, s->MaxRows())) return SS_FALSE;
    s->hasSelection = true;
    s->selUL = *ul;
    s->selLR = *lr;
    return SS_TRUE;
}

BOOL SSDeSelectBlock(HWND hwnd) {
    Sheet* s = SheetOf(hwnd);
    if (!s) return SS_FALSE;
    // The stored corners stay as they were but are no longer reported.
    s->hasSelection = false;
    return SS_TRUE;
}

BOOL SSGetEditMode(HWND hwnd) {
    const Sheet* s = Quiet(hwnd);
    return Flag(s && s->edit.active);
}

BOOL SSSetEditMode(HWND hwnd, BOOL edit) {
    SSWindow* w = Change(hwnd);
    if (!w) return SS_FALSE;
    detail::Hold hold(w);
    // Starting is done as if F2 were pressed; ending keeps the edited text.
    if (edit) return Flag(detail::StartEdit(w, SS_EDITACTION_F2, true));
    return Flag(detail::EndEdit(w, true));
}

// ---- Scrolling and geometry ----------------------------------------------------------------------

BOOL SSSetFreeze(HWND hwnd, std::int32_t cols, std::int32_t rows) {
    Sheet* s = SheetOf(hwnd);
    // Frozen counts run from 0 to the sheet's size on each axis.
    if (!s || cols < 0 || rows < 0 || cols > s->MaxCols() || rows > s->MaxRows()) return SS_FALSE;
    s->frozenCols = cols;
    s->frozenRows = rows;
    // The top-left cell may lie inside the new frozen part, so it is moved back beside it.
    s->ClampTopLeft();
    return SS_TRUE;
}

BOOL SSGetFreeze(HWND hwnd, std::int32_t* cols, std::int32_t* rows) {
    const Sheet* s = Quiet(hwnd);
    if (!s) return SS_FALSE;
    if (cols) *cols = s->frozenCols;
    if (rows) *rows = s->frozenRows;
    return SS_TRUE;
}

BOOL SSGetTopLeftCell(HWND hwnd, std::int32_t* col, std::int32_t* row) {
    const Sheet* s = Quiet(hwnd);
    if (!s) return SS_FALSE;
    // The scrolled top-left cell, not counting frozen columns and rows.
    if (col) *col = s->leftCol;
    if (row) *row = s->topRow;
    return SS_TRUE;
}

BOOL SSGetBottomRightCell(HWND hwnd, std::int32_t* col, std::int32_t* row) {
    const Sheet* s = Quiet(hwnd);
    if (!s) return SS_FALSE;
    std::int32_t c, r;
    // Worked out from the client size and the sizes of the columns and rows in sight.
    s->BottomRight(c, r);
    if (col) *col = c;
    if (row) *row = r;
    return SS_TRUE;
}

BOOL SSSetClientSize(HWND hwnd, std::int32_t width, std::int32_t height) {
    Sheet* s = SheetOf(hwnd);
    // Zero is accepted; only negative sizes are refused.
    if (!s || width < 0 || height < 0) return SS_FALSE;
    s->metrics.clientWidth = width;
    s->metrics.clientHeight = height;
    return SS_TRUE;
}

BOOL SSSetMetrics(HWND hwnd, std::int32_t unitWidth, std::int32_t rowHeight) {
    Sheet* s = SheetOf(hwnd);
    // Both units must be at least one pixel.
    if (!s || unitWidth < 1 || rowHeight < 1) return SS_FALSE;
    s->metrics.unitWidth = unitWidth;
    s->metrics.rowHeight = rowHeight;
    return SS_TRUE;
}

BOOL SSSetRowHeight(HWND hwnd, std::int32_t row, std::int32_t pixels) {
    Sheet* s = SheetOf(hwnd);
    return Flag(s && s->SetRowHeight(row, pixels));
}

std::int32_t SSGetRowHeight(HWND hwnd, std::int32_t row) {
    const Sheet* s = Quiet(hwnd);
    // The header band normalises to 0, the column-header row. Rows outside 0 to MaxRows give 0
    // rather than failing.
    row = Sheet::Norm(row);
    return s && row >= 0 && row <= s->MaxRows() ? s->RowPixels(row) : 0;
}

BOOL SSGetCellRect(HWND hwnd, std::int32_t col, std::int32_t row, RECT* rect) {
    const Sheet* s = Quiet(hwnd);
    RECT r{};
    if (!s || !s->CellRect(col, row, r)) return SS_FALSE;
    if (rect) *rect = r;
    return SS_TRUE;
}

BOOL SSGetCellFromPixel(HWND hwnd, std::int32_t* col, std::int32_t* row, std::int32_t x, std::int32_t y) {
    const Sheet* s = Quiet(hwnd);
    std::int32_t c = 0, r = 0;
    if (!s || !s->CellFromPixel(x, y, c, r)) return SS_FALSE;
    if (col) *col = c;
    if (row) *row = r;
    return SS_TRUE;
}

// ---- Options -----------------------------------------------------------------------------------------

BOOL SSGetBool(HWND hwnd, std::int16_t index) {
    const Sheet* s = Quiet(hwnd);
    // An index outside 0 to SSB_COUNT - 1, or no window, reads as SS_FALSE.
    return s && index >= 0 && index < SSB_COUNT ? s->opt.bools[index] : SS_FALSE;
}

BOOL SSSetBool(HWND hwnd, std::int16_t index, BOOL value) {
    // Redraw skips Change, so turning it off marks nothing for repaint.
    if (index == SSB_REDRAW) {
        // Turning redraw off paints nothing; turning it on paints what was
        // left out meanwhile.
        SSWindow* w = detail::Find(hwnd);
        if (!w) return SS_FALSE;
        // The previous value is returned, not a success flag.
        const BOOL before = std::exchange(w->sheet.opt.bools[index], value);
        // Painting resumes only when redraw goes from off to on, the view exists and the window is
        // not being destroyed.
        if (!before && value && w->view && !w->dying) w->view->RedrawOn();
        return before;
    }
    Sheet* s = SheetOf(hwnd);
    if (!s || index < 0 || index >= SSB_COUNT) return SS_FALSE;
    // Every other flag marks the window changed and returns the flag's previous value, so SS_FALSE
    // can mean either that it was off or that the call failed.
    return std::exchange(s->opt.bools[index], value);
}

// These getters give 0 when there is no window; their setters mark the window changed and store
// the value cast to the member's type.
std::int32_t SSGetEditEnterAction(HWND hwnd) { return Get(hwnd, &SheetOptions::editEnterAction); }
BOOL SSSetEditEnterAction(HWND hwnd, std::int32_t action) { return Put(hwnd, &SheetOptions::editEnterAction, action); }
std::int32_t SSGetButtonDrawMode(HWND hwnd) { return Get(hwnd, &SheetOptions::buttonDrawMode); }
BOOL SSSetButtonDrawMode(HWND hwnd, std::int32_t mode) { return Put(hwnd, &SheetOptions::buttonDrawMode, mode); }
std::int32_t SSGetOperationMode(HWND hwnd) { return Get(hwnd, &SheetOptions::operationMode); }
BOOL SSSetOperationMode(HWND hwnd, std::int32_t mode) { return Put(hwnd, &SheetOptions::operationMode, mode); }
std::int32_t SSGetUnitType(HWND hwnd) { return Get(hwnd, &SheetOptions::unitType); }
BOOL SSSetUnitType(HWND hwnd, std::int32_t unit) { return Put(hwnd, &SheetOptions::unitType, unit); }
std::uint16_t SSGetSelBlockOptions(HWND hwnd) { return Get(hwnd, &SheetOptions::selBlockOptions); }
BOOL SSSetSelBlockOptions(HWND hwnd, std::uint16_t options) { return Put(hwnd, &SheetOptions::selBlockOptions, options); }
std::uint16_t SSGetUserResize(HWND hwnd) { return Get(hwnd, &SheetOptions::userResize); }
BOOL SSSetUserResize(HWND hwnd, std::uint16_t options) { return Put(hwnd, &SheetOptions::userResize, options); }
// With no window this gives 0, not the -1 a new sheet holds.
std::int32_t SSVGetMax(HWND hwnd) { return Get(hwnd, &SheetOptions::virtualMax); }
BOOL SSVSetMax(HWND hwnd, std::int32_t max) { return Put(hwnd, &SheetOptions::virtualMax, max); }
BOOL SSVGetBufferSize(HWND hwnd, std::int32_t* rows, std::int32_t* overlap) {
    return GetPair(hwnd, &SheetOptions::virtualRows, &SheetOptions::virtualOverlap, rows, overlap);
}
BOOL SSVSetBufferSize(HWND hwnd, std::int32_t rows, std::int32_t overlap) {
    return PutPair(hwnd, &SheetOptions::virtualRows, &SheetOptions::virtualOverlap, rows, overlap);
}
std::uint16_t SSVGetStyle(HWND hwnd) { return Get(hwnd, &SheetOptions::virtualStyle); }
BOOL SSVSetStyle(HWND hwnd, std::uint16_t style) { return Put(hwnd, &SheetOptions::virtualStyle, style); }
BOOL SSVScrollGetSpecial(HWND hwnd, std::uint16_t* options) {
    const Sheet* s = Quiet(hwnd);
    if (options) *options = s ? s->opt.virtualScrollOptions : 0;
    // The options come back as 0 with no window, and so does the special flag.
    return s ? s->opt.virtualScrollSpecial : SS_FALSE;
}
BOOL SSVScrollSetSpecial(HWND hwnd, BOOL special, std::uint16_t options) {
    Sheet* s = SheetOf(hwnd);
    if (!s) return SS_FALSE;
    s->opt.virtualScrollSpecial = special;
    s->opt.virtualScrollOptions = options;
    return SS_TRUE;
}
std::int16_t SSGetTwoDigitYearMax(HWND hwnd) { return Get(hwnd, &SheetOptions::twoDigitYearMax); }
// The sheet's rules depend on this year limit, and the sheet compares it with the value it last
// saw to tell when its kept-as-is marks are out of date.
BOOL SSSetTwoDigitYearMax(HWND hwnd, std::int16_t year) { return Put(hwnd, &SheetOptions::twoDigitYearMax, year); }
std::int32_t SSGetColHeaderRows(HWND hwnd) { return Get(hwnd, &SheetOptions::colHeaderRows); }
BOOL SSSetColHeaderRows(HWND hwnd, std::int32_t rows) { return Put(hwnd, &SheetOptions::colHeaderRows, rows); }
std::int32_t SSGetColHeadersAutoTextIndex(HWND hwnd) { return Get(hwnd, &SheetOptions::colHeadersAutoTextIndex); }
BOOL SSSetColHeadersAutoTextIndex(HWND hwnd, std::int32_t index) {
    return Put(hwnd, &SheetOptions::colHeadersAutoTextIndex, index);
}
std::int32_t SSGetRowHeaderCols(HWND hwnd) { return Get(hwnd, &SheetOptions::rowHeaderCols); }
BOOL SSSetRowHeaderCols(HWND hwnd, std::int32_t cols) { return Put(hwnd, &SheetOptions::rowHeaderCols, cols); }
std::int32_t SSGetRowHeadersAutoTextIndex(HWND hwnd) { return Get(hwnd, &SheetOptions::rowHeadersAutoTextIndex); }
BOOL SSSetRowHeadersAutoTextIndex(HWND hwnd, std::int32_t index) {
    return Put(hwnd, &SheetOptions::rowHeadersAutoTextIndex, index);
}
std::int32_t SSGetColHeaderDisplay(HWND hwnd) { return Get(hwnd, &SheetOptions::colHeaderDisplay); }
BOOL SSSetColHeaderDisplay(HWND hwnd, std::int32_t display) { return Put(hwnd, &SheetOptions::colHeaderDisplay, display); }
std::int32_t SSGetRowHeaderDisplay(HWND hwnd) { return Get(hwnd, &SheetOptions::rowHeaderDisplay); }
BOOL SSSetRowHeaderDisplay(HWND hwnd, std::int32_t display) { return Put(hwnd, &SheetOptions::rowHeaderDisplay, display); }
BOOL SSGetStartingNumbers(HWND hwnd, std::int32_t* col, std::int32_t* row) {
    return GetPair(hwnd, &SheetOptions::startingCol, &SheetOptions::startingRow, col, row);
}
BOOL SSSetStartingNumbers(HWND hwnd, std::int32_t col, std::int32_t row) {
    return PutPair(hwnd, &SheetOptions::startingCol, &SheetOptions::startingRow, col, row);
}
std::int16_t SSGetAppearance(HWND hwnd) { return Get(hwnd, &SheetOptions::appearance); }
BOOL SSSetAppearance(HWND hwnd, std::int16_t appearance) { return Put(hwnd, &SheetOptions::appearance, appearance); }
std::uint32_t SSGetGridType(HWND hwnd) { return Get(hwnd, &SheetOptions::gridType); }
BOOL SSSetGridType(HWND hwnd, std::uint32_t type) { return Put(hwnd, &SheetOptions::gridType, type); }
COLORREF SSGetGridColor(HWND hwnd) { return Get(hwnd, &SheetOptions::gridColor); }
BOOL SSSetGridColor(HWND hwnd, COLORREF color) { return Put(hwnd, &SheetOptions::gridColor, color); }
std::int32_t SSGetBackColorStyle(HWND hwnd) { return Get(hwnd, &SheetOptions::backColorStyle); }
BOOL SSSetBackColorStyle(HWND hwnd, std::int32_t style) { return Put(hwnd, &SheetOptions::backColorStyle, style); }
BOOL SSGetGrayAreaColor(HWND hwnd, COLORREF* back, COLORREF* fore) {
    return GetPair(hwnd, &SheetOptions::grayBack, &SheetOptions::grayFore, back, fore);
}
BOOL SSSetGrayAreaColor(HWND hwnd, COLORREF back, COLORREF fore) {
    return PutPair(hwnd, &SheetOptions::grayBack, &SheetOptions::grayFore, back, fore);
}
BOOL SSGetShadowColor(HWND hwnd, COLORREF* color, COLORREF* text, COLORREF* dark, COLORREF* light) {
    // Both halves read the same window; null out pointers are skipped.
    return GetPair(hwnd, &SheetOptions::shadowColor, &SheetOptions::shadowText, color, text) &&
           GetPair(hwnd, &SheetOptions::shadowDark, &SheetOptions::shadowLight, dark, light);
}
BOOL SSSetShadowColor(HWND hwnd, COLORREF color, COLORREF text, COLORREF dark, COLORREF light) {
    // Two writes, each marking the window changed; the second runs only when the first found the
    // window.
    return PutPair(hwnd, &SheetOptions::shadowColor, &SheetOptions::shadowText, color, text) &&
           PutPair(hwnd, &SheetOptions::shadowDark, &SheetOptions::shadowLight, dark, light);
}
std::int32_t SSGetSheetCount(HWND hwnd) { return Get(hwnd, &SheetOptions::sheetCount); }
BOOL SSSetSheetCount(HWND hwnd, std::int32_t count) { return Put(hwnd, &SheetOptions::sheetCount, count); }
std::int32_t SSGetActiveSheet(HWND hwnd) { return Get(hwnd, &SheetOptions::activeSheet); }
BOOL SSSetActiveSheet(HWND hwnd, std::int32_t sheet) { return Put(hwnd, &SheetOptions::activeSheet, sheet); }
std::int32_t SSGetSheet(HWND hwnd) { return Get(hwnd, &SheetOptions::sheet); }
BOOL SSSetSheet(HWND hwnd, std::int32_t sheet) { return Put(hwnd, &SheetOptions::sheet, sheet); }
std::int32_t SSGetTabStripLeftSheet(HWND hwnd) { return Get(hwnd, &SheetOptions::tabStripLeftSheet); }
BOOL SSSetTabStripLeftSheet(HWND hwnd, std::int32_t sheet) { return Put(hwnd, &SheetOptions::tabStripLeftSheet, sheet); }
std::int32_t SSGetTabStripPolicy(HWND hwnd) { return Get(hwnd, &SheetOptions::tabStripPolicy); }
BOOL SSSetTabStripPolicy(HWND hwnd, std::int32_t policy) { return Put(hwnd, &SheetOptions::tabStripPolicy, policy); }
double SSGetTabStripRatio(HWND hwnd) { return Get(hwnd, &SheetOptions::tabStripRatio); }
BOOL SSSetTabStripRatio(HWND hwnd, double ratio) { return Put(hwnd, &SheetOptions::tabStripRatio, ratio); }
HFONT SSGetTabStripFont(HWND hwnd) { return Get(hwnd, &SheetOptions::tabStripFont); }
BOOL SSSetTabStripFont(HWND hwnd, HFONT font) { return Put(hwnd, &SheetOptions::tabStripFont, font); }

// ---- Fonts, borders, tips ------------------------------------------------------------------------------

BOOL SSSetFont(HWND hwnd, std::int32_t col, std::int32_t row, HFONT font, BOOL) {
    Sheet* s = SheetOf(hwnd);
    // One cell is the range from the cell to itself. The last BOOL is ignored.
    return Flag(s && s->SetFont(col, row, col, row, font));
}

BOOL SSSetFontRange(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, HFONT font,
                    BOOL) {
    Sheet* s = SheetOf(hwnd);
    return Flag(s && s->SetFont(col, row, col2, row2, font));
}

HFONT SSGetFont(HWND hwnd, std::int32_t col, std::int32_t row) {
    const Sheet* s = Quiet(hwnd);
    // The address is normalised here, so the header band can be asked by SS_HEADER.
    return s ? s->Font(Sheet::Norm(col), Sheet::Norm(row)) : 0;
}

BOOL SSSetBorderRange(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                      std::uint16_t type, std::uint16_t style, COLORREF color) {
    Sheet* s = SheetOf(hwnd);
    // type, style and color go to the sheet together as one range setting.
    return Flag(s && s->SetBorder(col, row, col2, row2, type, style, color));
}

BOOL SSGetBorder(HWND hwnd, std::int32_t col, std::int32_t row, std::uint16_t side, std::uint16_t* style,
                 COLORREF* color) {
    const Sheet* s = Quiet(hwnd);
    std::uint16_t st = 0;
    COLORREF c = 0;
    const bool has = s && s->Border(col, row, side, st, c);
    // Style and color read 0 where no border applies, and also when there is no window.
    if (style) *style = st;
    if (color) *color = c;
    return Flag(has);
}

BOOL SSSetTextTip(HWND hwnd, std::int16_t status, std::int32_t delay, const SS_LOGFONT* font, COLORREF back,
                  COLORREF fore) {
    Sheet* s = SheetOf(hwnd);
    if (!s) return SS_FALSE;
    s->opt.tipStatus = status;
    s->opt.tipDelay = delay;
    // A null font is stored as a zeroed SS_LOGFONT.
    s->opt.tipFont = font ? *font : SS_LOGFONT{};
    s->opt.tipBack = back;
    s->opt.tipFore = fore;
    return SS_TRUE;
}

BOOL SSGetTextTip(HWND hwnd, std::int16_t* status, std::int32_t* delay, SS_LOGFONT* font, COLORREF* back,
                  COLORREF* fore) {
    const Sheet* s = Quiet(hwnd);
    if (!s) return SS_FALSE;
    // Each out pointer is optional, and null ones are skipped.
    if (status) *status = s->opt.tipStatus;
    if (delay) *delay = s->opt.tipDelay;
    if (font) *font = s->opt.tipFont;
    if (back) *back = s->opt.tipBack;
    if (fore) *fore = s->opt.tipFore;
    return SS_TRUE;
}

}  // namespace gridlib
