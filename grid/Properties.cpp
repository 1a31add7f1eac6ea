// The grid's published properties and its cell operations, through the
// library; the hot-track highlight of the header cells, the text tips and
// the column status.
#include <QStatusBar>
#include <array>
#include <cstring>
#include <limits>

#include "grid/SpreadStream.h"
#include "grid/USpread7.h"

namespace trev {

using namespace gridlib;

namespace {

// The 60-byte logical-font record of a font.
SS_LOGFONT LogFontOf(const QFont& font) {
    SS_LOGFONT lf{};
    // The height is negative, as a character height. A pixel size is used when set; otherwise
    // points are converted at 96 per inch and rounded: 12 pt gives 12*96/72+0.5 = 16.5, so -16.
    lf.lfHeight = font.pixelSize() > 0 ? -font.pixelSize() : -static_cast<std::int32_t>(font.pointSizeF() * 96 / 72 + 0.5);
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = 1;  // the default character set
    // Copying one byte less than the field leaves the zeroed last byte as the name's terminator.
    const QByteArray face = font.family().toUtf8().left(sizeof lf.lfFaceName - 1);
    std::memcpy(lf.lfFaceName, face.constData(), static_cast<std::size_t>(face.size()));
    return lf;
}

}  // namespace

// ---- Library booleans ------------------------------------------------------------------------------------

bool TCustomFSpread::LibraryBoolean(int index) { return SSGetBool(Handle(), static_cast<std::int16_t>(index)) != 0; }
// Converts through LibBool, while the LongBool pair below passes the library's value through
// unchanged.
void TCustomFSpread::SetLibraryBoolean(int index, bool value) {
    SSSetBool(Handle(), static_cast<std::int16_t>(index), LibBool(value));
}
LongBool TCustomFSpread::LibraryLongBool(int index) { return SSGetBool(Handle(), static_cast<std::int16_t>(index)); }
void TCustomFSpread::SetLibraryLongBool(int index, LongBool value) {
    SSSetBool(Handle(), static_cast<std::int16_t>(index), value);
}

// Indices 0 to 37 are read from the library, and 38 to 63 from PrivateBoolOptions, with index 38
// at bit 0; index 40 reads bit 2. Any other index reads LibFalse.
LongBool TCustomFSpread::GetBoolEx(std::int32_t Index) {
    if (Index >= 0 && Index <= 37) return LibraryLongBool(Index);
    if (Index >= 38 && Index <= 63) return (PrivateBoolOptions >> (Index - 38)) & 1 ? LibTrue : LibFalse;
    return LibFalse;
}

// ---- Stored properties -------------------------------------------------------------------------------------
// While a saved state is replayed into a new window (Restoring), the stored
// values that reach the library only on a change are written anyway: the new
// window has the library's defaults, and must agree with them.

void TCustomFSpread::SetFontCells(const QFont& font) {
    FFontCells = font;
    // Applies the font to every cell, from column 1, row 1, through all columns and rows.
    SSSetFontRange(Handle(), 1, 1, SS_ALLCOLS, SS_ALLROWS, SpreadFontHandle(FFontCells), LibFalse);
}

void TCustomFSpread::SetFontHeaders(const QFont& font) {
    FFontHeaders = font;
    const HWND w = Handle();
    const HFONT h = SpreadFontHandle(FFontHeaders);
    // The first call sets the header column for all rows, and the second sets the header row for
    // all columns.
    SSSetFont(w, SS_HEADER, SS_ALLROWS, h, LibFalse);
    SSSetFont(w, SS_ALLCOLS, SS_HEADER, h, LibFalse);
}

// Only a real change rebuilds the window, Restoring or not.
void TCustomFSpread::SetOptions(TOptionsSet value) {
    if (value == FOptions) return;
    FOptions = value;
    RecreateWnd();
}

void TCustomFSpread::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    RecreateWnd();
}

void TCustomFSpread::SetScrollBars(TScrollStyle value) {
    if (value == FScrollBars && !Restoring) return;
    const HWND w = Handle();
    // Each bar is set on its own: ssHorizontal turns the horizontal bar on and the vertical one
    // off, and ssBoth turns both on.
    SSSetBool(w, SSB_HORZSCROLLBAR, LibBool(value == ssHorizontal || value == ssBoth));
    SSSetBool(w, SSB_VERTSCROLLBAR, LibBool(value == ssVertical || value == ssBoth));
    FScrollBars = value;
}

// The field changes only if the library call returns normally. An exception is swallowed and
// leaves the old value in place. The next three setters follow the same pattern.
void TCustomFSpread::SetSelectBlockOptions(TSelBlockOptSet value) {
    try {
        SSSetSelBlockOptions(Handle(), static_cast<std::uint16_t>(value.Bits()));
        FSelectBlockOptions = value;
    } catch (...) {
    }
}

void TCustomFSpread::SetUserResize(TUserResizeSet value) {
    if (value == FUserResize && !Restoring) return;
    try {
        SSSetUserResize(Handle(), static_cast<std::uint16_t>(value.Bits()));
        FUserResize = value;
    } catch (...) {
    }
}

void TCustomFSpread::SetVirtualScrollBuffer(TVModeStyleSet value) {
    if (value == FVirtualScrollBuffer && !Restoring) return;
    try {
        SSVSetStyle(Handle(), static_cast<std::uint16_t>(value.Bits()));
        FVirtualScrollBuffer = value;
    } catch (...) {
    }
}

void TCustomFSpread::SetVScrollSpecialType(TVScrollSpecialTypeSet value) {
    if (value == FVScrollSpecialType && !Restoring) return;
    try {
        const HWND w = Handle();
        std::uint16_t options = 0;
        // Keeps the library's current special on/off state and replaces only its options; the
        // options read here are discarded.
        const BOOL special = SSVScrollGetSpecial(w, &options);
        SSVScrollSetSpecial(w, special, static_cast<std::uint16_t>(value.Bits()));
        FVScrollSpecialType = value;
    } catch (...) {
    }
}

void TCustomFSpread::SetTextTip(std::int32_t value) {
    FTextTip = value;
    // A value of 0 switches the tip off with status 0. Any other value is used as the delay, with
    // status 2, the cell font and the info background colour.
    SetTextTipParams(value == 0 ? 0 : 2, value, LogFontOf(FFontCells), clInfoBk, 0);
}

void TCustomFSpread::SetTextTipParams(std::int16_t Status, std::int32_t Delay, const SS_LOGFONT& LogFont,
                                      TColor BackColor, TColor ForeColor) {
    SSSetTextTip(Handle(), Status, Delay, &LogFont, ColorToSpread(BackColor), ColorToSpread(ForeColor));
}

std::int16_t TCustomFSpread::TwoDigitYearMax() { return SSGetTwoDigitYearMax(Handle()); }
void TCustomFSpread::SetTwoDigitYearMax(std::int16_t value) {
    // Compares against the cached value, not the library's, so a change made directly in the
    // library is not noticed here.
    if (value == TwoDigitYearMaxCache && !Restoring) return;
    TwoDigitYearMaxCache = value;
    SSSetTwoDigitYearMax(Handle(), value);
}

TAppearance TCustomFSpread::Appearance() {
    const std::int16_t v = SSGetAppearance(Handle());
    // Any library value outside apFlat..ap3DBorder reads back as apDefault.
    return v >= apFlat && v <= ap3DBorder ? static_cast<TAppearance>(v) : apDefault;
}
void TCustomFSpread::SetAppearance(TAppearance value) {
    // Unless the border style is bsSingle, any value other than apDefault is sent as 3. Otherwise
    // the value is sent as it is.
    const std::int16_t v = FBorderStyle != bsSingle && value != apDefault ? 3 : value;
    SSSetAppearance(Handle(), v);
}

void TCustomFSpread::SetColumns(const TColumns& source) {
    // Does nothing while FColumns is empty. Otherwise it copies source into FColumns by writing it
    // out to a stream and reading that back.
    if (FColumns.Count() < 1) return;
    TSpreadStreamer::ReadColumns(FColumns, TSpreadStreamer::WriteColumns(source));
}

// ---- Library values ------------------------------------------------------------------------------------------

std::int32_t TCustomFSpread::MaxRows() { return SSGetMaxRows(Handle()); }
void TCustomFSpread::SetMaxRows(std::int32_t value) { SSSetMaxRows(Handle(), value); }
std::int32_t TCustomFSpread::MaxCols() { return SSGetMaxCols(Handle()); }
void TCustomFSpread::SetMaxCols(std::int32_t value) {
    // Resets VisibleColCount to the new maximum; ShowCol then adjusts it as columns are hidden or
    // shown.
    VisibleColCount = value;
    SSSetMaxCols(Handle(), value);
}

TEditEnterAction TCustomFSpread::EditEnterAction() {
    return static_cast<TEditEnterAction>(SSGetEditEnterAction(Handle()));
}
void TCustomFSpread::SetEditEnterAction(TEditEnterAction value) { SSSetEditEnterAction(Handle(), value); }

TButtonDrawMode TCustomFSpread::ButtonDrawMode() {
    // Library values not listed here read back as bdmALWAYS.
    switch (SSGetButtonDrawMode(Handle())) {
        case 1: return bdmCURRENTCELL;
        case 2: return bdmCURRENTCOLUMN;
        case 4: return bdmCURRENTROW;
        case 8: return bdmcALWAYSBUTTON;
        case 16: return bdmcALWAYSCOMBO;
        default: return bdmALWAYS;
    }
}
void TCustomFSpread::SetButtonDrawMode(TButtonDrawMode value) {
    // The table is indexed by the enumerator's value and is the inverse of the getter. at() throws
    // std::out_of_range for a value of 6 or more.
    static constexpr std::array<std::int32_t, 6> kValue = {0, 1, 2, 4, 8, 16};
    SSSetButtonDrawMode(Handle(), kValue.at(value));
}

TOperationMode TCustomFSpread::OperationMode() { return static_cast<TOperationMode>(SSGetOperationMode(Handle())); }
void TCustomFSpread::SetOperationMode(TOperationMode value) { SSSetOperationMode(Handle(), value); }
TUnitType TCustomFSpread::UnitType() { return static_cast<TUnitType>(SSGetUnitType(Handle())); }
void TCustomFSpread::SetUnitType(TUnitType value) { SSSetUnitType(Handle(), value); }

std::int32_t TCustomFSpread::VirtualMaxRows() { return SSVGetMax(Handle()); }
void TCustomFSpread::SetVirtualMaxRows(std::int32_t value) { SSVSetMax(Handle(), value); }
std::int32_t TCustomFSpread::VirtualRows() {
    std::int32_t rows = 0, overlap = 0;
    SSVGetBufferSize(Handle(), &rows, &overlap);
    return rows;
}
void TCustomFSpread::SetVirtualRows(std::int32_t value) {
    const HWND w = Handle();
    std::int32_t rows = 0, overlap = 0;
    // The buffer size is read first so that the overlap is kept while only the row count changes;
    // SetVirtualOverlap does the reverse.
    SSVGetBufferSize(w, &rows, &overlap);
    SSVSetBufferSize(w, value, overlap);
}
std::int32_t TCustomFSpread::VirtualOverlap() {
    std::int32_t rows = 0, overlap = 0;
    SSVGetBufferSize(Handle(), &rows, &overlap);
    return overlap;
}
void TCustomFSpread::SetVirtualOverlap(std::int32_t value) {
    const HWND w = Handle();
    std::int32_t rows = 0, overlap = 0;
    SSVGetBufferSize(w, &rows, &overlap);
    SSVSetBufferSize(w, rows, value);
}

LongBool TCustomFSpread::VScrollSpecial() {
    std::uint16_t options = 0;
    return SSVScrollGetSpecial(Handle(), &options);
}
void TCustomFSpread::SetVScrollSpecial(LongBool value) {
    const HWND w = Handle();
    std::uint16_t options = 0;
    // The current options are read first so that only the on/off state changes.
    SSVScrollGetSpecial(w, &options);
    SSVScrollSetSpecial(w, value, options);
}

std::int32_t TCustomFSpread::ColHeaderRows() { return SSGetColHeaderRows(Handle()); }
void TCustomFSpread::SetColHeaderRows(std::int32_t value) { SSSetColHeaderRows(Handle(), value); }
std::int32_t TCustomFSpread::ColHeadersAutoTextIndex() { return SSGetColHeadersAutoTextIndex(Handle()); }
void TCustomFSpread::SetColHeadersAutoTextIndex(std::int32_t value) {
    SSSetColHeadersAutoTextIndex(Handle(), value);
}
std::int32_t TCustomFSpread::RowHeaderCols() { return SSGetRowHeaderCols(Handle()); }
void TCustomFSpread::SetRowHeaderCols(std::int32_t value) { SSSetRowHeaderCols(Handle(), value); }
std::int32_t TCustomFSpread::RowHeadersAutoTextIndex() { return SSGetRowHeadersAutoTextIndex(Handle()); }
void TCustomFSpread::SetRowHeadersAutoTextIndex(std::int32_t value) {
    SSSetRowHeadersAutoTextIndex(Handle(), value);
}

// ---- Active cell ------------------------------------------------------------------------------------------

std::int32_t TCustomFSpread::ActiveRow() {
    std::int32_t col = 0, row = 0;
    SSGetActiveCell(Handle(), &col, &row);
    return row;
}

std::int32_t TCustomFSpread::ActiveCol() {
    std::int32_t col = 0, row = 0;
    SSGetActiveCell(Handle(), &col, &row);
    return col;
}

void TCustomFSpread::SetActiveRow(std::int32_t value) {
    const HWND w = Handle();
    const std::int32_t oldRow = ActiveRow();
    std::int32_t col = 1, row = 0;
    // Keeps the library's current column and moves only the row.
    SSGetActiveCell(w, &col, &row);
    SSSetActiveCell(w, col, value);
    if (FHotTrack) HotTrackRow(value);
    // The active row is read back after the move. The row headers are repainted only if the
    // library actually changed it, so a refused move repaints nothing.
    if (ActiveRow() != oldRow) {
        RepaintCell(0, oldRow);
        RepaintCell(0, value);
    }
}

void TCustomFSpread::SetActiveCol(std::int32_t value) {
    const HWND w = Handle();
    const std::int32_t oldCol = ActiveCol();
    std::int32_t col = 0, row = 1;
    SSGetActiveCell(w, &col, &row);
    SSSetActiveCell(w, value, row);
    if (FHotTrack) HotTrackCol(value);
    if (ActiveCol() != oldCol) {
        RepaintCell(oldCol, 0);
        RepaintCell(value, 0);
    }
}

void TCustomFSpread::RepaintCell(std::int32_t Col, std::int32_t Row) {
    RECT r{};
    // RECT is right/bottom exclusive, so the width is right-left: {5,5,25,15} becomes a 20 by 10
    // rectangle.
    if (GetCellRect(Col, Row, r)) update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void TCustomFSpread::GetActiveCell(CellPair& Cell) {
    std::int32_t col = NoCell, row = NoCell;  // (the record is packed: no pointer into it)
    SSGetActiveCell(Handle(), &col, &row);
    Cell.Col = col;
    Cell.Row = row;
}

void TCustomFSpread::SetActiveCellAt(const CellPair& Cell) {
    const std::int32_t oldCol = ActiveCol(), oldRow = ActiveRow();
    if (FHotTrack) {
        HotTrackCol(Cell.Col);
        HotTrackRow(Cell.Row);
    }
    // Loads the target row before the library makes it active.
    EnsureRowsLoaded(Cell.Row, Cell.Row, false);
    SSSetActiveCell(Handle(), Cell.Col, Cell.Row);
    if (ActiveCol() != oldCol) {
        RepaintCell(oldCol, 0);
        RepaintCell(Cell.Col, 0);
    }
    if (ActiveRow() != oldRow) {
        RepaintCell(0, oldRow);
        RepaintCell(0, Cell.Row);
    }
    // The status bar follows the requested column even when the active cell did not move.
    ShowColumnStatus(Cell.Col);
}

// ---- Frozen columns and rows ------------------------------------------------------------------------------

std::int32_t TCustomFSpread::ColsFrozen() {
    std::int32_t cols = 0, rows = 0;
    SSGetFreeze(Handle(), &cols, &rows);
    return cols;
}

std::int32_t TCustomFSpread::RowsFrozen() {
    std::int32_t cols = 0, rows = 0;
    SSGetFreeze(Handle(), &cols, &rows);
    return rows;
}

void TCustomFSpread::SetColsFrozen(std::int32_t value) {
    const HWND w = Handle();
    std::int32_t cols = 0, rows = 0;
    SSGetFreeze(w, &cols, &rows);
    // The border is erased before unfreezing, while the old frozen count still gives its place. It
    // is drawn after freezing, when the new count does.
    if (value == 0) DrawFrozenColsBorder(false);
    SSSetFreeze(w, value, rows);
    if (value >= 1) DrawFrozenColsBorder(true);
}

void TCustomFSpread::SetRowsFrozen(std::int32_t value) {
    const HWND w = Handle();
    std::int32_t cols = 0, rows = 0;
    SSGetFreeze(w, &cols, &rows);
    if (value == 0) DrawFrozenRowsBorder(false);
    SSSetFreeze(w, cols, value);
    if (value >= 1) DrawFrozenRowsBorder(true);
}

void TCustomFSpread::DrawFrozenColsBorder(bool Draw) {
    std::int32_t col = 0, row = 0;
    // Does nothing if the active cell cannot be read. Afterwards, the same cell is set active
    // again.
    if (!SSGetActiveCell(Handle(), &col, &row)) return;
    const std::int32_t frozen = ColsFrozen();
    // Runs down the last frozen column, from row 1 through MaxRows.
    SetBorderRange(frozen, 1, frozen, MaxRows(), 2, Draw ? 1 : 0, 0);
    SSSetActiveCell(FHandle, col, row);
}

void TCustomFSpread::DrawFrozenRowsBorder(bool Draw) {
    std::int32_t col = 0, row = 0;
    if (!SSGetActiveCell(Handle(), &col, &row)) return;
    const std::int32_t frozen = RowsFrozen();
    SetBorderRange(1, frozen, MaxCols(), frozen, 8, Draw ? 1 : 0, 0);
    SSSetActiveCell(FHandle, col, row);
}

// ---- Cell data ----------------------------------------------------------------------------------------------

std::string TCustomFSpread::GetData(std::int32_t Col, std::int32_t Row) {
    // The row is loaded before the handle check, even when the call then returns empty.
    EnsureRowsLoaded(Row, Row, false);
    std::string text;
    if (!FHandle) return text;
    const std::int32_t n = SSGetDataLen(FHandle, Col, Row);
    if (n > 0) {
        // The buffer holds n characters plus one for the library's terminator. It is then cut to
        // the count that SSGetData returns. A length of zero or less gives an empty string.
        text.assign(static_cast<std::size_t>(n) + 1, '\0');
        text.resize(static_cast<std::size_t>(SSGetData(FHandle, Col, Row, text.data())));
    }
    return text;
}

void TCustomFSpread::SetData(std::int32_t Col, std::int32_t Row, std::string_view Text) {
    if (!FHandle) return;
    // The library takes the text up to its zero.
    if (Text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        SSSetDataLen(FHandle, Col, Row, Text.data(), static_cast<std::int32_t>(Text.size()));
    else
        SSSetData(FHandle, Col, Row, std::string(Text).c_str());
}

double TCustomFSpread::GetFloat(std::int32_t Col, std::int32_t Row) {
    EnsureRowsLoaded(Row, Row, false);
    double value = 0;
    SSGetFloat(Handle(), Col, Row, &value);
    return value;
}

std::int32_t TCustomFSpread::GetInteger(std::int32_t Col, std::int32_t Row) {
    EnsureRowsLoaded(Row, Row, false);
    std::int32_t value = 0;
    SSGetInteger(Handle(), Col, Row, &value);
    return value;
}

std::int32_t TCustomFSpread::GetDataLen(std::int32_t Col, std::int32_t Row) {
    try {
        EnsureRowsLoaded(Row, Row, false);
        const std::int32_t L = SSGetDataLen(Handle(), Col, Row);
        // An empty cell of a data type other than edit reports -1, while an empty edit cell or
        // non-data cell reports the library's length. Any exception also gives -1.
        if (L > 0) return L;
        TSS_CellType ct;
        GetCellTypeSafe(Col, Row, ct);
        if (IsDataCellType(ct) && ct.Bytes[SS_CT_TYPE] != SS_TYPE_EDIT) return -1;
        return L;
    } catch (...) {
        return -1;
    }
}

bool TCustomFSpread::GetDataCnt(std::int32_t& Cols, std::int32_t& Rows) {
    // Cols and Rows are written in any case, but the result is true only when the call succeeds
    // and both counts are positive.
    return SSGetDataCnt(Handle(), &Cols, &Rows) && Cols > 0 && Rows > 0;
}

void TCustomFSpread::ClearDataRange(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2) {
    SSClearDataRange(Handle(), Col, Row, Col2, Row2);
}

HGLOBAL TCustomFSpread::ClipOut(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2) {
    // Loads the whole row range before the library copies it out.
    EnsureRowsLoaded(Row, Row2, false);
    return SSClipOut(Handle(), Col, Row, Col2, Row2);
}

BOOL TCustomFSpread::ClipIn(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2,
                            const char* Buffer, std::int32_t Length) {
    try {
        // An exception from the library becomes a 0 result.
        return SSClipIn(Handle(), Col, Row, Col2, Row2, Buffer, Length);
    } catch (...) {
        return 0;
    }
}

void TCustomFSpread::SetDefFloatFormat(const SS_FLOATFORMAT& Format) { SSSetDefFloatFormat(Handle(), &Format); }

// ---- Cell types and locks -----------------------------------------------------------------------------------

BOOL TCustomFSpread::GetCellType(std::int32_t Col, std::int32_t Row, TSS_CellType& CellType) {
    EnsureRowsLoaded(Row, Row, false);
    return SSGetCellType(Handle(), Col, Row, &CellType);
}

void TCustomFSpread::GetCellTypeSafe(std::int32_t Col, std::int32_t Row, TSS_CellType& CellType) {
    // The record is zero-filled first, so without a handle, or if the library leaves it untouched,
    // the caller gets zeroed bytes.
    std::memset(CellType.Bytes, 0, sizeof CellType.Bytes);
    if (!FHandle) return;
    EnsureRowsLoaded(Row, Row, false);
    SSGetCellType(FHandle, Col, Row, &CellType);
}

void TCustomFSpread::SetCellType(std::int32_t Col, std::int32_t Row, const TSS_CellType& CellType) {
    if (!FHandle) return;
    // The library receives a local copy, not the caller's record.
    const TSS_CellType copy = CellType;
    EnsureRowsLoaded(Row, Row, false);
    SSSetCellType(FHandle, Col, Row, &copy);
}

bool TCustomFSpread::IsDataCellType(const TSS_CellType& CellType) {
    // Static text, button, owner-drawn and type 10 count as non-data; every other type counts as
    // data.
    switch (CellType.Bytes[SS_CT_TYPE]) {
        case SS_TYPE_STATICTEXT:
        case SS_TYPE_BUTTON:
        case 10:
        case SS_TYPE_OWNERDRAW: return false;
        default: return true;
    }
}

void TCustomFSpread::SetTypeCheckBox(TSS_CellType& CellType, std::int32_t Style, const char* Text,
                                     const std::array<std::uint32_t, 6>& Pictures,
                                     const std::array<std::int16_t, 6>& Types) {
    // A zero picture entry is passed as a null pointer.
    auto picture = [&](std::size_t i) { return Pictures[i] ? &Pictures[i] : nullptr; };
    SSSetTypeCheckBox(Handle(), &CellType, Style, Text, picture(0), Types[0], picture(1), Types[1], picture(2),
                      Types[2], picture(3), Types[3], picture(4), Types[4], picture(5), Types[5]);
}

void TCustomFSpread::SetTypeComboBox(TSS_CellType& CellType, std::int32_t Style, const char* Items,
                                     std::int16_t MaxRows, std::int16_t MaxLength, std::int16_t ListWidth,
                                     std::int32_t Reserved) {
    SSSetTypeComboBoxEx(Handle(), &CellType, Style, Items, MaxRows, MaxLength, ListWidth, Reserved, 2);
}

BOOL TCustomFSpread::GetLock(std::int32_t Col, std::int32_t Row) {
    EnsureRowsLoaded(Row, Row, false);
    return SSGetLock(Handle(), Col, Row);
}

BOOL TCustomFSpread::SetLock(std::int32_t Col, std::int32_t Row, bool Lock) {
    return SSSetLock(Handle(), Col, Row, LibBool(Lock));
}

LRESULT TCustomFSpread::ComboSendMessage(std::int32_t Col, std::int32_t Row, UINT Msg, WPARAM WParam,
                                         LPARAM LParam) {
    EnsureRowsLoaded(Row, Row, false);
    const HWND w = Handle();
    if (!w) return 0;
    // Returns 0 without a window, and only the low 16 bits of WParam reach the library.
    return SSComboBoxSendMessage(w, Col, Row, Msg, static_cast<std::uint16_t>(WParam), LParam);
}

// ---- Geometry, window, columns ------------------------------------------------------------------------------

bool TCustomFSpread::GetEditMode() { return SSGetEditMode(Handle()) != 0; }
void TCustomFSpread::SetEditMode(bool Value) { SSSetEditMode(Handle(), LibBool(Value)); }
void TCustomFSpread::SetColWidth(std::int32_t Col, double Width) { SSSetColWidth(Handle(), Col, Width); }
BOOL TCustomFSpread::GetTopLeftCell(std::int32_t& Col, std::int32_t& Row) {
    return SSGetTopLeftCell(Handle(), &Col, &Row);
}
BOOL TCustomFSpread::GetBottomRightCell(std::int32_t& Col, std::int32_t& Row) {
    return SSGetBottomRightCell(Handle(), &Col, &Row);
}
BOOL TCustomFSpread::GetCellFromPixel(std::int32_t& Col, std::int32_t& Row, std::int32_t X, std::int32_t Y) {
    return SSGetCellFromPixel(Handle(), &Col, &Row, X, Y);
}
BOOL TCustomFSpread::GetCellRect(std::int32_t Col, std::int32_t Row, RECT& Rect) {
    EnsureRowsLoaded(Row, Row, false);
    return SSGetCellRect(Handle(), Col, Row, &Rect);
}
void TCustomFSpread::SetOwnerWindow(HWND Window) { SSSetOwner(Handle(), Window); }
HWND TCustomFSpread::GetOwnerWindow() { return SSGetOwner(Handle()); }
bool TCustomFSpread::IsColHidden(std::int32_t Col) { return SSIsColHidden(Handle(), Col) != 0; }

bool TCustomFSpread::ShowCol(std::int32_t Col, bool Show) {
    const bool wasHidden = IsColHidden(Col);
    // A failed library call returns false and leaves VisibleColCount alone.
    if (!SSShowCol(FHandle, Col, LibBool(Show))) return false;
    // The count changes only on a real hidden/shown transition and never while Busy: showing a
    // hidden column adds 1, and hiding a visible one subtracts 1.
    if (!Busy) {
        if (wasHidden && Show) ++VisibleColCount;
        if (!wasHidden && !Show) --VisibleColCount;
    }
    return true;
}

void TCustomFSpread::SetBorderRange(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2,
                                    std::uint16_t Type, std::uint16_t Style, TColor Color) {
    SSSetBorderRange(Handle(), Col, Row, Col2, Row2, Type, Style, ColorToSpread(Color));
}

void TCustomFSpread::SetFontRange(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2,
                                  HFONT Font, bool Flag) {
    SSSetFontRange(Handle(), Col, Row, Col2, Row2, Font, LibBool(Flag));
}

void TCustomFSpread::MapColumn(std::int32_t Col, std::int32_t& Index, std::int32_t& GridCol) {
    // Which of the items' grid columns bear an identifier, and where each
    // item's identifier lies, are known already (IdColumns).
    const TIdColumns& ids = IdColumns();
    // BearsId holds grid columns from 1 upward at index Col-1. Beyond its range, the column's own
    // ID decides.
    const bool known = Col >= 1 && static_cast<std::size_t>(Col) <= ids.BearsId.size();
    // A column without an identifier maps to itself: Col 3 gives Index 2 and GridCol 3.
    if (known ? !ids.BearsId[static_cast<std::size_t>(Col - 1)] : GetColID(Col).empty()) {
        Index = Col - 1;
        GridCol = Col;
        return;
    }
    // Otherwise ByGridCol finds the item by the column's ID. A known positive ItemCol gives the
    // grid column, and ColFromID is the fallback.
    Index = ByGridCol ? FColumns.IndexOfColID(GetColID(Col)) : Col - 1;
    const bool found = Index >= 0 && static_cast<std::size_t>(Index) < ids.ItemCol.size() &&
                       ids.ItemCol[static_cast<std::size_t>(Index)] > 0;
    GridCol = found ? ids.ItemCol[static_cast<std::size_t>(Index)] : ColFromID(FColumns.GetColID(Index));
}

void TCustomFSpread::ShowColumnStatus(std::int32_t Col) {
    if (!StatusBar) return;
    std::int32_t index = 0, gridCol = 0;
    MapColumn(Col, index, gridCol);
    // With no columns, or with Col beyond their count, the status bar gets an empty message.
    const std::string text =
        FColumns.Count() > 0 && Col <= FColumns.Count() ? FColumns.Items(index).StrMsg() : std::string();
    StatusBar->showMessage(QString::fromStdString(text));
}

// ---- Hot track -------------------------------------------------------------------------------------------------

void TCustomFSpread::SetHotTrack(bool value) {
    // SkipPaintHook is set even when the value is unchanged.
    SkipPaintHook = true;
    if (value == FHotTrack) return;
    // FHotTrack is set before highlighting and cleared only after unhighlighting, because
    // HighlightColHeader and HighlightRowHeader do nothing while it is false.
    if (value) {
        FHotTrack = true;
        HotTrackCol(ActiveCol());
        HotTrackRow(ActiveRow());
    } else {
        HotTrackCol(-1);
        HotTrackRow(-1);
        FHotTrack = false;
    }
}

void TCustomFSpread::HotTrackCol(std::int32_t Col) {
    SkipPaintHook = true;
    // Unhighlights the previous column before recording the new one; -1 stands for none on both
    // sides.
    if (HotCol != -1) HighlightColHeader(HotCol, false);
    HotCol = Col;
    if (Col != -1) HighlightColHeader(Col, true);
}

void TCustomFSpread::HotTrackRow(std::int32_t Row) {
    SkipPaintHook = true;
    if (HotRow != -1) HighlightRowHeader(HotRow, false);
    HotRow = Row;
    if (Row != -1) HighlightRowHeader(Row, true);
}

void TCustomFSpread::HighlightColHeader(std::int32_t Col, bool On) {
    SkipPaintHook = true;
    if (!FHotTrack || Col == -1) return;
    TSS_CellType ct;
    // The highlighted header cell lies HeaderRowOffset rows below SS_HEADER. Setting it through
    // SetHeaderCellType records the cell for WMPaint's skip.
    GetCellTypeSafe(Col, SS_HEADER + HeaderRowOffset, ct);
    ToggleHeaderHighlight(On, ct);
    SetHeaderCellType(Col, SS_HEADER + HeaderRowOffset, ct);
}

void TCustomFSpread::HighlightRowHeader(std::int32_t Row, bool On) {
    SkipPaintHook = true;
    if (!FHotTrack || Row == -1) return;
    TSS_CellType ct;
    GetCellTypeSafe(SS_HEADER, Row, ct);
    ToggleHeaderHighlight(On, ct);
    SetHeaderCellType(SS_HEADER, Row, ct);
}

void TCustomFSpread::ToggleHeaderHighlight(bool On, TSS_CellType& CellType) {
    // Swaps one style flag for the other: On clears the normal flag and sets the pressed one, and
    // off does the reverse. Other style bits are kept.
    auto style = SSCellTypeGet<std::int32_t>(CellType, SS_CT_STYLE);
    const std::int32_t off = On ? SS_HEADER_NORMAL : SS_HEADER_PRESSED;
    const std::int32_t on = On ? SS_HEADER_PRESSED : SS_HEADER_NORMAL;
    style &= ~off;
    style |= on;
    SSCellTypeSet(CellType, SS_CT_STYLE, style);
}

}  // namespace trev
