// The grid's rows: the pending row and its snapshot, the defaults of a
// row's required empty cells, the virtual paging in blocks of rows, the
// selected block as the grid reads it, the last data row, the editable
// column count and the deletion of rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/ResStrings.h"
#include "common/TextCore.h"
#include "common/UInfos.h"
#include "grid/FieldForms.h"
#include "grid/Scopes.h"
#include "grid/USpread7.h"

namespace trev {

using namespace gridlib;

namespace {

// A counted text of at most 50 characters (Windows-1252) in a field buffer.
void PutCounted50(std::uint8_t* buf, const std::string& utf8) {
    const std::string bytes = Utf8ToCp1252(utf8).substr(0, 50);
    buf[0] = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(buf + 1, bytes.data(), bytes.size());
}

}  // namespace

// ---- Change flag ---------------------------------------------------------------------------------------------

void TCustomFSpread::SetChangeMade(bool Value) {
    if (Value == ChangeMade) return;
    if (!Value) SSSetBool(Handle(), SSB_CHANGEMADE, LibFalse);
    ChangeMade = Value;
}

// ---- Pending row -----------------------------------------------------------------------------------------------

bool TCustomFSpread::PostRow() {
    if (PendingRow == 0) return true;
    TWaitScope wait;
    void* data = RowBuffer ? GlobalLock(RowBuffer) : nullptr;
    if (RowBuffer) GlobalUnlock(RowBuffer);  // blocks never move
    const bool stored = VSaveData(PendingRow, data, RowBufferSize);
    if (stored) {
        SetChangeMade(false);
        PendingRow = 0;
    } else if (OnVSaveData) {
        // Refused: the row stays pending, to be tried again at the next
        // leave or focus loss, and the refusal is told. (A grid without
        // OnVSaveData stores no row: none is refused.)
        LastError = Remplit(ResStr("SLigneNonEnregistree"), {std::to_string(PendingRow)});
    } else {
        PendingRow = 0;
    }
    return stored;
}

bool TCustomFSpread::VSaveData(std::int32_t Row, void* Data, std::uint16_t Len) {
    return OnVSaveData ? OnVSaveData(this, Row, Data, Len) : false;
}

bool TCustomFSpread::TestCellsOK(std::int32_t CurrentRow, std::int32_t nbRows) {
    if (OnTestCellsOK) return OnTestCellsOK(this, CurrentRow, nbRows) != 0;
    return nbRows >= CurrentRow;
}

bool TCustomFSpread::UnusedHook() { return true; }

// ---- Defaults of empty cells ---------------------------------------------------------------------------------

void TCustomFSpread::EmptyCells(std::int32_t Row, TByteSet& Cols) {
    Cols.reset();
    // Without paging no row is loaded meanwhile: the row's lengths are read
    // at once.
    std::int32_t lens[255];
    std::int32_t read = 0;  // the columns read at once
    try {
        if (!VirtualMode()) {
            const std::int32_t count = std::clamp(MaxCols(), 0, 255);
            if (count > 0 && SSGetDataLens(Handle(), Row, count, lens)) read = count;
        }
    } catch (...) {
        read = 0;
    }
    // GetDataLen (Col, Row) <= 0 without the cell type that only tells which
    // of its answers at or below 0 an empty cell gets.
    auto empty = [this, Row, &lens, read](std::int32_t Col) {
        if (Col >= 1 && Col <= read) return lens[Col - 1] <= 0;
        try {
            EnsureRowsLoaded(Row, Row, false);
            return SSGetDataLen(Handle(), Col, Row) <= 0;
        } catch (...) {
            return true;
        }
    };
    if (FColumns.Count() > 0) {
        const std::int32_t n = std::min({MaxCols(), 255, FColumns.Count()});
        for (std::int32_t i = 0; i < n; ++i) {
            const TColumn& c = FColumns[i];
            if (c.FieldSize() > 0 && c.Col() <= 255 && empty(c.Col())) Cols.set(static_cast<std::size_t>(c.Col()));
        }
    } else {
        const std::int32_t n = std::min(GetMaxEditCols(), 255);
        for (std::int32_t k = 1; k <= n; ++k)
            if (empty(k)) Cols.set(static_cast<std::size_t>(k));
    }
}

void TCustomFSpread::FillDefaults(std::int32_t Row, const TByteSet& Cols) {
    const std::int32_t n = std::min(MaxCols(), 255);
    TFlagScope byGridCol(ByGridCol, true);
    if (FColumns.Count() < 1 || n <= 0) return;
    // A field's worth of zero bytes for each value, on the stack for a field
    // of usual size.
    std::uint8_t near[256];
    std::vector<std::uint8_t> far;
    for (std::int32_t K = 1; K <= n; ++K) {
        if (!Cols.test(static_cast<std::size_t>(K))) continue;
        TSS_CellType ct;
        if (!SSGetCellTypeWithoutList(Handle(), K, Row, &ct)) continue;
        std::int32_t index = 0, gridCol = 0;
        MapColumn(K, index, gridCol);
        const TColumn& c = FColumns.Items(index);
        if (GetLock(gridCol, Row) != 0) continue;
        const std::uint8_t type = ct.Bytes[SS_CT_TYPE];
        if (c.ValidEmpty() && type != SS_TYPE_CHECKBOX) continue;
        // A field's worth of bytes for the value, whatever the column's size.
        const auto size = static_cast<std::size_t>(std::max(c.FieldSize(), 64));
        if (size > sizeof near) far.assign(size, 0);
        std::uint8_t* const value = size > sizeof near ? far.data() : near;
        std::memset(value, 0, size);
        switch (type) {
            case SS_TYPE_DATE:
                if (c.cDate().aSubType() == dtDate) {
                    const double d = c.cDate().MinDate();
                    std::memcpy(value, &d, sizeof d);
                } else {
                    PutCounted50(value, fields::FormatDate(DateFormatString(), c.cDate().MinDate()));
                }
                CellValue(c.Col(), Row, value, 2);
                break;
            case SS_TYPE_EDIT: SetData(gridCol, Row, c.cEdit().CharSet() == ssCHRSET_NUM ? "0" : "A"); break;
            case SS_TYPE_FLOAT: {
                const double min = SSCellTypeGet<double>(ct, SS_CT_FLOAT_MIN);
                switch (c.cFloat().aSubType()) {
                    case ftReal48: fields::DoubleToReal48(min, value); break;
                    case ftSingle: {
                        const auto v = static_cast<float>(min);
                        std::memcpy(value, &v, sizeof v);
                        break;
                    }
                    case ftDouble: std::memcpy(value, &min, sizeof min); break;
                }
                CellValue(c.Col(), Row, value, 2);
                break;
            }
            case SS_TYPE_INTEGER: {
                const auto min = SSCellTypeGet<std::int32_t>(ct, SS_CT_INT_MIN);
                std::memcpy(value, &min, sizeof min);
                CellValue(c.Col(), Row, value, 2);
                break;
            }
            case SS_TYPE_TIME:
                // Both subtypes take the column's minimum time.
                if (c.cTime().aSubType() == ttTime) {
                    const double t = c.cTime().MinTime();
                    std::memcpy(value, &t, sizeof t);
                } else {
                    PutCounted50(value, fields::FormatTime(c.cTime().MinTime()));
                }
                CellValue(c.Col(), Row, value, 2);
                break;
            case SS_TYPE_COMBOBOX: ComboSetCurSel(gridCol, Row, 0); break;
            case SS_TYPE_CHECKBOX: SetData(gridCol, Row, "0"); break;
            default: break;
        }
    }
}

void TCustomFSpread::DoDefaultRow(std::int32_t Row, TByteSet& Cols, void*& DataPtr, std::int32_t BufSize) {
    if (!OnDefaultRow) return;
    void* given = DataPtr;
    OnDefaultRow(this, Row, Cols, given, BufSize);
}

void TCustomFSpread::ApplyRowDefaults(std::int32_t Row) {
    TByteSet cols;
    EmptyCells(Row, cols);
    FillDefaults(Row, cols);
    const std::int32_t size = TransferRow(Row, nullptr, 0);
    if (size <= 0) return;
    if (cols.any()) {
        std::vector<std::uint8_t> block(static_cast<std::size_t>(size), 0);
        void* data = block.data();
        TransferRow(Row, data, 1);
        DoDefaultRow(Row, cols, data, size);
        TransferRow(Row, block.data(), 2);
    } else if (RowBuffer && FitRowBuffer()) {
        TransferRow(Row, GlobalLock(RowBuffer), 1);
        GlobalUnlock(RowBuffer);
    }
}

void TCustomFSpread::DoEnterExitCell(bool Enter, const CellPair& Cell) {
    if (InEnterCell || InLeaveCell) return;
    if (Enter && OnEnterCell) {
        TFlagScope in(InEnterCell, true);
        OnEnterCell(this, Cell.Col, Cell.Row);
    } else if (!Enter && OnExitCell) {
        TFlagScope in(InLeaveCell, true);
        OnExitCell(this, Cell.Col, Cell.Row);
    }
    LoadVisibleRows(false);
}

// ---- Virtual paging --------------------------------------------------------------------------------------------

void TCustomFSpread::EnsureRowsLoaded(std::int32_t FirstRow, std::int32_t LastRow, bool Force) {
    if (FirstRow <= 0 || Busy || InPaging || !VirtualMode() ||
        static_cast<std::int64_t>(FirstRow) + LastRow <= 0)
        return;
    TFlagScope paging(InPaging, true);
    bool waiting = false;
    struct EndWaiting {
        bool& waiting;
        ~EndWaiting() {
            if (waiting) EndWait();
        }
    } endWaiting{waiting};
    const std::uint32_t shift = static_cast<std::uint32_t>(VirtualRows()) & 31;
    // Block numbers keep their full width; a last row of -1 (the end), or
    // any row beyond the grid's, stands for the block of the grid's last row.
    std::uint32_t first = (static_cast<std::uint32_t>(FirstRow) - 1) >> shift;
    std::uint32_t last = (static_cast<std::uint32_t>(LastRow) - 1) >> shift;
    if (first > last) std::swap(first, last);
    const std::uint32_t end = (static_cast<std::uint32_t>(std::max(MaxRows(), 1)) - 1) >> shift;
    last = std::min(last, end);
    SS_QUERYDATA query{};
    query.RowsNeeded = static_cast<std::int32_t>(std::uint32_t{1} << shift);
    for (std::uint32_t b = first; b <= last; ++b) {
        if (!Force && LoadedBlocks.count(b)) continue;
        if (!waiting) {
            BeginWait();
            waiting = true;
        }
        LoadedBlocks.insert(b);
        query.RowsLoaded = 0;
        query.Row = static_cast<std::int32_t>((b << shift) + 1);
        VReadData(&query);
        if (query.AtBottom) break;
    }
}

bool TCustomFSpread::VReadData(SS_QUERYDATA* Query) {
    TFlagScope busy(Busy, true);
    return OnVReadData ? OnVReadData(this, Query) : true;
}

void TCustomFSpread::LoadVisibleRows(bool Clear) {
    CellPair active{};
    GetActiveCell(active);
    if (active.Col <= 0 || active.Row <= 0) return;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    GetTopLeftCell(left, top);
    GetBottomRightCell(right, bottom);
    const std::int32_t last = GetLastDataRow();
    if (last < bottom) {
        std::int32_t cols = 0, rows = 0;
        if (Clear && GetDataCnt(cols, rows)) ClearDataRange(1, last + 1, GetMaxEditCols(), rows);
        bottom = last;
    }
    EnsureRowsLoaded(top, bottom, false);
    if (last > bottom) EnsureRowsLoaded(last - 1, last, false);
}

void TCustomFSpread::ClearBelowData() {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    GetTopLeftCell(left, top);
    GetBottomRightCell(right, bottom);
    EnsureRowsLoaded(top, bottom, false);
    std::int32_t cols = 0, rows = 0;
    if (GetDataCnt(cols, rows) && GetLastDataRow() < rows)
        ClearDataRange(1, GetLastDataRow() + 1, GetMaxEditCols(), rows);
}

void TCustomFSpread::SSMQueryData(TMessage& message) {
    auto* q = reinterpret_cast<SS_QUERYDATA*>(message.LParam);
    if (OnQueryData) {
        // The record is packed: its fields go by way of variables.
        std::int32_t rowsLoaded = q->RowsLoaded, atTop = q->AtTop, atBottom = q->AtBottom;
        OnQueryData(this, q->Row, q->RowsNeeded, rowsLoaded, q->Direction, atTop, atBottom);
        q->RowsLoaded = rowsLoaded;
        q->AtTop = atTop;
        q->AtBottom = atBottom;
        return;
    }
    TUpdateScope batch(*this);
    TWaitScope wait;
    message.Result = VReadData(q) ? 0 : 1;
}

// ---- Selected block ---------------------------------------------------------------------------------------------

LongBool TCustomFSpread::GetSelBlock(CellPair& UL, CellPair& LR) {
    SS_CELLCOORD ul{UL.Col, UL.Row}, lr{LR.Col, LR.Row};
    const BOOL result = SSGetSelectBlock(Handle(), &ul, &lr);
    if (ul.Col == 0) ul.Col = 1;
    if (ul.Row == 0) ul.Row = 1;
    if (ul.Col == -1) ul.Col = 1;
    if (ul.Row == -1) ul.Row = 1;
    UL = ul;
    LR = lr;
    return result;
}

LongBool TCustomFSpread::IsBlockSelected() {
    SS_CELLCOORD ul{}, lr{};
    return SSGetSelectBlock(Handle(), &ul, &lr);
}

void TCustomFSpread::ClearSelection() { SSDeSelectBlock(Handle()); }

// ---- Data rows and editable columns ---------------------------------------------------------------------------

std::int32_t TCustomFSpread::GetLastDataRow() {
    if (OnGetMaxEditRows) return OnGetMaxEditRows(this);
    if (!VirtualMode() && GetBoolEx(SSB_TRACKLASTROW)) return LastDataRow;
    LastDataRow = MaxRows();
    return LastDataRow;
}

std::int32_t TCustomFSpread::GetMaxEditCols() {
    if (OnGetMaxEditCols) return OnGetMaxEditCols(this, VisibleColCount);
    const HGLOBAL h = ClipOut(1, 1, -1, 1);
    if (!h) return VisibleColCount;
    const auto* text = static_cast<const char*>(GlobalLock(h));
    std::int32_t result = VisibleColCount;
    if (text) {
        result = std::max(static_cast<std::int32_t>(std::count(text, text + std::strlen(text), '\t')) + 1,
                          VisibleColCount);
        GlobalUnlock(h);
    }
    GlobalFree(h);
    return result;
}

// ---- Deletion ----------------------------------------------------------------------------------------------------

LongBool TCustomFSpread::DoVDelData(std::int32_t Row) { return OnVDelData ? OnVDelData(this, Row) : LibTrue; }
LongBool TCustomFSpread::DoVInsData(std::int32_t Row) { return OnVInsData ? OnVInsData(this, Row) : LibTrue; }

bool TCustomFSpread::DeleteBlock() { return DeleteSelectedRows(); }

bool TCustomFSpread::DeleteSelectedRows() {
    const std::int32_t last = GetLastDataRow();
    CellPair ul{}, lr{};
    const bool selected = GetSelBlock(ul, lr) != 0;
    CellPair active{};
    GetActiveCell(active);
    if (!(selected && ul.Row <= last) && active.Row > last) return false;
    if (!selected) {
        ul = {1, active.Row};
        lr = {GetMaxEditCols(), active.Row};
    }
    if (lr.Col == -1) lr.Col = GetMaxEditCols();
    if (lr.Row == -1 || lr.Row > last) lr.Row = last;
    if (GetMaxEditCols() != lr.Col - ul.Col + 1) return false;
    const bool deleted = DeleteRows(ul.Row, lr.Row) != 0;
    if (deleted) ClearSelection();
    return deleted;
}

LongBool TCustomFSpread::DeleteRowAt(std::int32_t Row) { return DeleteRow(Row); }

LongBool TCustomFSpread::DeleteRows(std::int32_t FromRow, std::int32_t ToRow) {
    TUpdateScope batch(*this);
    LongBool result = LibFalse;
    for (std::int32_t r = ToRow; r >= FromRow; --r) result = DeleteRow(r);
    return result;
}

LongBool TCustomFSpread::DeleteRow(std::int32_t Row) {
    if (GetLock(-1, Row) != 0) return LibFalse;
    const std::int32_t hotRow = FHotTrack ? HotRow : -1;
    if (FHotTrack) HotTrackRow(-1);
    EnsureRowsLoaded(Row, Row, false);
    // Whether the library's row went (the rows below moved up).
    bool removed = false;
    bool ok;
    if (VirtualMode()) {
        ok = DoVDelData(Row) != 0;
        removed = ok;
    } else if (OnCut) {
        // The event is offered the row being deleted, whatever is selected.
        const std::int32_t cols = GetMaxEditCols();
        std::int32_t c0 = 0, rowsBefore = 0, rowsAfter = 0;
        SSGetDataCnt(Handle(), &c0, &rowsBefore);
        bool handled = false;
        ok = OnCut(this, 1, Row, cols, Row, handled);
        if (!handled) {
            ok = SSDelRow(Handle(), Row) != 0;
            removed = ok;
        } else {
            // The application took the deletion over: the rows are counted
            // gone only when it removed the library's row itself.
            SSGetDataCnt(Handle(), &c0, &rowsAfter);
            removed = ok && Row <= rowsBefore && rowsAfter < rowsBefore;
        }
    } else {
        ok = SSDelRow(Handle(), Row) != 0;
        removed = ok;
    }
    if (ok) {
        if (removed) {
            // Only a row among the data rows takes one from their count (a
            // deleted empty row below them leaves the last data row where it
            // is). The deleted pending row is no longer pending; one below
            // follows its row.
            if (Row <= LastDataRow) --LastDataRow;
            if (PendingRow == Row)
                PendingRow = 0;
            else if (PendingRow > Row)
                --PendingRow;
        }
        LastDataRow = GetLastDataRow();
        if (removed) ClearDataRange(1, LastDataRow + 1, GetMaxEditCols(), LastDataRow + 1);
        SetChangeMade(true);
    }
    if (FHotTrack) HotTrackRow(hotRow);
    return LibBool(ok);
}

}  // namespace trev
