// What the grid library reports to the grid window: its notifications and
// WM_COMMAND codes turned into the grid's events, with the change tracking,
// the pending row, the leave-cell and leave-row sequence, the row entry, the
// grid's own clipboard keys, the top-left tracking and the column status.
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "grid/FieldForms.h"
#include "grid/Scopes.h"
#include "grid/USpread7.h"

namespace trev {

using namespace gridlib;

namespace {

// A copy of the record that a notification's lParam points to.
template <class T>
T Record(LPARAM lParam) {
    // The bytes are copied rather than dereferenced in place, so the library's record need not be
    // aligned for T. lParam must point at sizeof(T) readable bytes.
    T v;
    std::memcpy(&v, reinterpret_cast<const void*>(lParam), sizeof v);
    return v;
}

// The 16-bit halves of a number notification: low, high.
std::int16_t Low16(LPARAM l) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(l) & 0xFFFF); }
// Both halves are read as signed, so a half of 0xFFFF gives -1.
std::int16_t High16(LPARAM l) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(l) >> 16); }

}  // namespace

// ---- Change tracking ----------------------------------------------------------------------------------------

void TCustomFSpread::SetEditChanged(bool Value) {
    // Only a change from true to false marks the row changed, so an edit that ended with changes
    // leaves RowChanged set for SSMLeaveCell to send.
    if (Value == EditChanged) return;
    if (!Value) RowChanged = true;
    EditChanged = Value;
}

// True when this widget or any widget inside it holds the application's focus.
bool TCustomFSpread::HasKeyboardFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

// ---- Notification messages ------------------------------------------------------------------------------------

bool TCustomFSpread::SSMNotification(TMessage& message) {
    // lParam is read in the shape each message defines, and cell() copies it as a cell coordinate
    // only on the branches that need one. Every message handled here returns true, even when no
    // handler is set; only unknown messages return false.
    const LPARAM l = message.LParam;
    const auto cell = [l] { return Record<SS_CELLCOORD>(l); };
    switch (message.Msg) {
        case SSM_DBLCLICK:
            if (OnDblClick) OnDblClick(this, cell().Col, cell().Row);
            return true;
        case SSM_EDITMODEON: SSMEditModeOn(message); return true;
        case SSM_EDITMODEOFF: SSMEditModeOff(message); return true;
        // Errors 1 and 3 carry a cell. Error 4 carries only a row in lParam and error 2 only a
        // column, and the missing coordinate is passed as -1.
        case SSM_EDITERROR1:
        case SSM_EDITERROR3:
            if (OnEditError) OnEditError(this, cell().Col, cell().Row, message.Msg == SSM_EDITERROR1 ? 1 : 3);
            return true;
        case SSM_EDITERROR4:
            if (OnEditError) OnEditError(this, -1, static_cast<std::int32_t>(l), 4);
            return true;
        case SSM_EDITERROR2:
            if (OnEditError) OnEditError(this, static_cast<std::int32_t>(l), -1, 2);
            return true;
        case SSM_DATACHANGE: SSMDataChange(message); return true;
        case SSM_LEAVECELL: SSMLeaveCell(message); return true;
        case SSM_CLICK:
            if (OnClick) OnClick(this, cell().Col, cell().Row);
            return true;
        case SSM_KEYDOWN: SSMKeyDown(message); return true;
        case SSM_LEAVEROW: SSMLeaveRow(message); return true;
        case SSM_RIGHTCLICK:
            if (OnRightClick) {
                const auto r = Record<SS_RIGHTCLICK>(l);
                OnRightClick(this, r.ClickType, r.Col, r.Row, r.MouseX, r.MouseY);
            }
            return true;
        case SSM_ENTERROW: SSMEnterRow(message); return true;
        case SSM_COLWIDTHCHANGE:
            if (OnColWidthChange) {
                const auto r = Record<SS_COLWIDTHCHANGE>(l);
                OnColWidthChange(this, r.Col1, r.Col2);
            }
            return true;
        case SSM_ROWHEIGHTCHANGE:
            if (OnRowHeightChange) {
                const auto r = Record<SS_ROWHEIGHTCHANGE>(l);
                OnRowHeightChange(this, r.Row1, r.Row2);
            }
            return true;
        case SSM_DRAWITEM: SSMDrawItem(message); return true;
        case SSM_DRAGDROPBLOCK:
            if (OnDragDropBlock) {
                // The library's record is used in place rather than copied, so the handler's
                // choices for Action, DataOnly and Cancel are written back into it.
                auto* r = reinterpret_cast<SS_DRAGDROPBLOCK*>(l);
                LongBool action = r->Action, dataOnly = r->DataOnly, cancel = r->Cancel;
                OnDragDropBlock(this, r->Col, r->Row, r->Col2, r->Row2, r->NewCol, r->NewRow, r->NewCol2, r->NewRow2,
                                r->Overwrite, action, dataOnly, cancel);
                r->Action = action, r->DataOnly = dataOnly, r->Cancel = cancel;
            }
            return true;
        case SSM_VIRTUALCLEARDATA:
            if (OnVirtualClearData) {
                const auto r = Record<SS_VIRTUALCLEARDATA>(l);
                OnVirtualClearData(this, r.Row, r.RowsBeingCleared);
            }
            return true;
        case SSM_KEYPRESS: SSMKeyPress(message); return true;
        case SSM_COMBOSELCHANGE:
            if (OnComboSelChange) OnComboSelChange(this, cell().Col, cell().Row);
            return true;
        case SSM_COMBODROPDOWN:
            if (OnComboDropDown) OnComboDropDown(this, cell().Col, cell().Row);
            return true;
        case SSM_COMBOCLOSEUP:
            if (OnComboCloseUp) {
                const auto r = Record<SS_COMBOCLOSEUP>(l);
                OnComboCloseUp(this, r.Col, r.Row, r.SelChange);
            }
            return true;
        case SSM_TEXTTIPFETCH: SSMTextTipFetch(message); return true;
        case SSM_EDITCHANGE:
            if (OnEditChange) OnEditChange(this, reinterpret_cast<const SS_CELLREF*>(l));
            return true;
        case SSM_BEFOREUSERSORT:
            if (OnBeforeUserSort) {
                const auto r = Record<SS_BEFOREUSERSORT>(l);
                OnBeforeUserSort(this, r.lCol, r.lState, r.lDefaultAction);
            }
            return true;
        case SSM_AFTERUSERSORT:
            if (OnAfterUserSort) OnAfterUserSort(this, static_cast<std::int32_t>(l));
            return true;
        case SSM_SHEETCHANGING:
        case SSM_SHEETCHANGED:
        case SSM_TABSCROLLING:
        case SSM_TABSCROLLED: {
            // The new sheet in the low half, the previous one in the high half.
            const TSheetChangeEvent& event = message.Msg == SSM_SHEETCHANGING  ? OnSheetChanging
                                             : message.Msg == SSM_SHEETCHANGED ? OnSheetChanged
                                             : message.Msg == SSM_TABSCROLLING ? OnTabScrolling
                                                                               : OnTabScrolled;
            // The handler gets the previous sheet first, then the new one.
            if (event) event(this, High16(l), Low16(l));
            return true;
        }
        case SSM_BEFOREEDITMODE:
            if (OnBeforeEditMode) {
                const auto r = Record<SS_BEFOREEDITMODE>(l);
                OnBeforeEditMode(this, r.Col, r.Row, r.wUserAction, r.wCursorPos, r.fCancel);
            }
            return true;
        case SSM_BEFORESCROLLTIP:
            if (OnBeforeScrollTip) {
                // r points at the library's own record, not a copy.
                auto* r = reinterpret_cast<SS_BEFORESCROLLTIP*>(l);
                OnBeforeScrollTip(this, r->fIsVertical, r->Index, r->Text, r->nWidth);
            }
            return true;
        case SSM_BEFORECOLMOVE:
        case SSM_BEFOREROWMOVE: {
            const TBeforeMoveEvent& event = message.Msg == SSM_BEFORECOLMOVE ? OnBeforeColMove : OnBeforeRowMove;
            if (event) {
                const auto r = Record<SS_BEFOREMOVE>(l);
                event(this, r.From, r.To, r.Dest, r.fCancel);
            }
            return true;
        }
        default: return false;
    }
}

// ---- Edit mode ------------------------------------------------------------------------------------------------

namespace {

// The fsNoDecimals float column of an item index, or nullptr.
const TColumn* NoDecimalsColumn(const TColumns& columns, std::int32_t index) {
    // Any index outside the columns yields nullptr.
    if (index < 0 || index >= columns.Count()) return nullptr;
    const TColumn& c = columns[index];
    return c.aColumnType() == coFloat && c.cFloat().Style().Contains(fsNoDecimals) ? &c : nullptr;
}

}  // namespace

// Edit mode starts with no edit changes. The AutoClipboard setting is saved and turned on for the
// whole edit, so SSMKeyDown and KeyPress leave the clipboard keys alone until SSMEditModeOff
// restores it.
void TCustomFSpread::SSMEditModeOn(TMessage& message) {
    const auto cell = Record<SS_CELLCOORD>(message.LParam);
    SetEditChanged(false);
    DoEnterExitCell(true, cell);
    std::int32_t index = 0, gridCol = 0;
    MapColumn(cell.Col, index, gridCol);
    SavedAutoClipboard = AutoClipboard();
    SetAutoClipboard(true);
    // A float column styled fsNoDecimals is switched to show its column's decimals while being
    // edited. SSMEditModeOff sets it back to 0 decimals when the value left is whole.
    if (const TColumn* c = NoDecimalsColumn(FColumns, index)) {
        TSS_CellType ct;
        GetCellType(gridCol, cell.Row, ct);
        SSCellTypeSet<std::int16_t>(ct, SS_CT_FLOAT_DECIMALS, static_cast<std::int16_t>(c->cFloat().Decimals()));
        SetCellType(gridCol, cell.Row, ct);
    }
    // 1 marks edit mode on, and the change flag is always false on entry.
    if (OnEditMode) OnEditMode(this, cell.Col, cell.Row, 1, LibFalse);
}

void TCustomFSpread::SSMEditModeOff(TMessage& message) {
    const auto off = Record<SS_EDITMODEOFF>(message.LParam);
    // The exit step runs only when the edit changed something, whereas the entry step always runs.
    if (off.ChangeMade != 0) DoEnterExitCell(false, CellPair{off.Col, off.Row});
    // This runs after the exit step; clearing an EditChanged that was set marks the row changed.
    SetEditChanged(false);
    SetAutoClipboard(SavedAutoClipboard);
    std::int32_t index = 0, gridCol = 0;
    MapColumn(off.Col, index, gridCol);
    if (NoDecimalsColumn(FColumns, index)) {
        double value = 0;
        SSGetFloat(Handle(), gridCol, off.Row, &value);
        TSS_CellType ct;
        GetCellType(gridCol, off.Row, ct);
        // A value with a fraction keeps the decimals it was edited with; only a whole value goes
        // back to none.
        if (value == std::trunc(value)) {
            SSCellTypeSet<std::int16_t>(ct, SS_CT_FLOAT_DECIMALS, 0);
            SetCellType(gridCol, off.Row, ct);
        }
    }
    if (OnEditMode) OnEditMode(this, off.Col, off.Row, 0, off.ChangeMade);
}

// ---- Data change -------------------------------------------------------------------------------------------

void TCustomFSpread::SSMDataChange(TMessage& message) {
    // RowReadRow is cleared first, so a failure or any event below leaves no snapshot claimed as
    // current. It is set again only at the end, and only if readAsIs still holds.
    const auto cell = Record<SS_CELLCOORD>(message.LParam);
    const std::int32_t Row = cell.Row;
    RowReadRow = 0;
    try {
        // The row read into the snapshot as it is, with no event run since.
        bool readAsIs = false;
        void* data = nullptr;
        SetEditChanged(true);
        SetChangeMade(true);
        if (Row > 0) {
            // A change in another row first stores the pending one, so at most one row is pending
            // at a time.
            if (PendingRow != 0 && PendingRow != Row) PostRow();
            // The snapshot block follows the record's size (the columns may
            // have changed since it was made).
            FitRowBuffer();
            PendingRow = Row;
            if (RowBuffer) {
                data = GlobalLock(RowBuffer);
                GlobalUnlock(RowBuffer);  // blocks never move
                if (FControlDataOnChange) {
                    TByteSet cols;
                    // The row's empty cells get their defaults. TransferRow with 1 then reads the
                    // row into the block, DoDefaultRow is offered it, and TransferRow with 2
                    // writes it back.
                    EmptyCells(Row, cols);
                    FillDefaults(Row, cols);
                    TransferRow(Row, data, 1);
                    // RowCellsChanged is sampled after the read and tested again after the
                    // write-back; either one set rules the snapshot out.
                    const bool readClean = !RowCellsChanged;
                    void* given = data;
                    DoDefaultRow(Row, cols, given, RowBufferSize);
                    TransferRow(Row, data, 2);
                    // Neither reading nor writing the record back changed a
                    // cell, nor did an event run: the record read is the
                    // row's as it now is.
                    readAsIs = readClean && !RowCellsChanged && !OnComboGetTrueIndex && !OnComboSetTrueIndex &&
                               !OnDefaultRow;
                } else {
                    // (The reading raises no event but this one.)
                    readAsIs = !OnComboGetTrueIndex;
                    TransferRow(Row, data, 1);
                }
            }
        }
        // The library's own change flag is cleared on every notification, while the grid keeps its
        // own through SetChangeMade.
        SSSetBool(Handle(), SSB_CHANGEMADE, LibFalse);
        if (OnChange) {
            readAsIs = false;
            OnChange(this, cell.Col, Row);
        }
        // Once set, RowWasLast stays true until SSMLeaveCell clears it after sending the leave-row
        // record. It is set when a changed row lay beyond the last data row known before this
        // change.
        if (!RowWasLast && ChangeMade) RowWasLast = LastDataRow < Row;
        if (!VirtualMode()) {
            if (OnGetMaxEditRows) readAsIs = false;
            // Outside virtual mode, the last data row grows to at least the changed row but never
            // past the row count GetDataCnt reports.
            LastDataRow = std::max(GetLastDataRow(), Row);
            std::int32_t cols = 0, rows = 0;
            GetDataCnt(cols, rows);
            LastDataRow = std::min(LastDataRow, rows);
        }
        // The snapshot is kept only when no event could have touched the row after it was read.
        // OnChange, OnGetMaxEditRows, the combo events and OnDefaultRow each rule it out.
        if (readAsIs) {
            RowReadRow = Row;
            RowReadData = data;
        }
    } catch (const std::exception& e) {
        // Any std::exception ends the handling with its text in LastError, and the snapshot stays
        // cleared.
        LastError = e.what();
    }
}

// ---- Leaving a cell, leaving and entering a row ------------------------------------------------------------

void TCustomFSpread::SSMLeaveCell(TMessage& message) {
    const auto leave = Record<SS_LEAVECELL>(message.LParam);
    const std::int32_t Col = leave.Col, Row = leave.Row, NewCol = leave.NewCol, NewRow = leave.NewRow;
    TUpdateScope batch(*this);
    LongBool cancel = LibFalse;
    // While Busy, none of the leave-cell sequence runs; only hot tracking follows the move.
    if (!Busy) {
        if (OnLeaveCell) {
            TFlagScope in(InLeaveCell, true);
            OnLeaveCell(this, Col, Row, NewCol, NewRow, cancel);
        }
        if (cancel) {
            // A cancelled leave puts the active cell back where it was.
            SSSetActiveCell(Handle(), Col, Row);
        } else {
            // A negative NewCol, meaning no new cell, shows the status of the column being left.
            const std::int32_t statusCol = NewCol < 0 ? Col : NewCol;
            if (HasKeyboardFocus()) ShowColumnStatus(statusCol);
            // The row steps run when moving to a data row, or when the row left has changes.
            if (NewRow > 0 || RowChanged) {
                if (NewRow > 0) EnsureRowsLoaded(NewRow, NewRow, false);
                // A move within the same row sends no leave-row record.
                if (Row != NewRow) {
                    // The record goes to SSMLeaveRow in a global block. Release unlocks and frees
                    // it when the branch ends, after Cancel has been read back. If allocation
                    // fails, no leave-row runs and the move goes ahead.
                    if (const HGLOBAL block = GlobalAlloc(GHND, sizeof(SS_LEAVEROW))) {
                        struct Release {
                            HGLOBAL h;
                            ~Release() {
                                GlobalUnlock(h);
                                GlobalFree(h);
                            }
                        } release{block};
                        auto* rec = static_cast<SS_LEAVEROW*>(GlobalLock(block));
                        rec->Row = Row;
                        rec->NewRow = NewRow;
                        rec->EditMode = LibBool(GetEditMode());
                        rec->RowChanged = LibBool(RowChanged);
                        rec->NewRowIsLast = LibBool(NewRow > LastDataRow);
                        // AllCellsHaveData is always sent as true.
                        rec->AllCellsHaveData = LibTrue;
                        rec->RowWasLast = LibBool(RowWasLast);
                        rec->Cancel = LibFalse;
                        // The row's changed state travels in the record and is reset before
                        // SSMLeaveRow runs. RowWasLast is reset only after it returns.
                        RowChanged = false;
                        SSSendMessage(Handle(), SSM_LEAVEROW, message.WParam, reinterpret_cast<LPARAM>(rec));
                        RowWasLast = false;
                        cancel = rec->Cancel;
                    }
                }
                if (cancel) {
                    SSSetActiveCell(Handle(), Col, Row);
                } else {
                    // The status is shown again after the leave-row events have run.
                    if (HasKeyboardFocus()) ShowColumnStatus(statusCol);
                    // OnEnterCell runs only for a new cell whose lock is 0.
                    if (GetLock(NewCol, NewRow) == 0 && OnEnterCell) {
                        TFlagScope in(InEnterCell, true);
                        OnEnterCell(this, NewCol, NewRow);
                    }
                }
            }
        }
    }
    // Hot tracking follows the cell the grid ends on: the old one when cancelled, the new one
    // otherwise. It runs even while Busy.
    if (FHotTrack) {
        HotTrackCol(cancel ? Col : NewCol);
        HotTrackRow(cancel ? Row : NewRow);
    }
}

// rec points at the sender's block, so a Cancel written here is what SSMLeaveCell reads back after
// the message returns.
void TCustomFSpread::SSMLeaveRow(TMessage& message) {
    auto* rec = reinterpret_cast<SS_LEAVEROW*>(message.LParam);
    TUpdateScope batch(*this);
    const std::int32_t Row = rec->Row, NewRow = rec->NewRow;
    // Defaults are applied only when the row really changes, the row left had changes, and
    // TestCellsOK accepts it against the data count.
    if (NewRow != Row && rec->RowChanged != 0) {
        std::int32_t cols = 0, rows = 0;
        GetDataCnt(cols, rows);
        if (TestCellsOK(Row, rows)) {
            ApplyRowDefaults(Row);
            if (Row <= rows && !VirtualMode()) LastDataRow = std::max(GetLastDataRow(), Row);
        }
    }
    if (OnLeaveRow) {
        LongBool cancel = rec->Cancel;
        OnLeaveRow(this, Row, rec->RowWasLast, rec->RowChanged, rec->AllCellsHaveData, NewRow, rec->NewRowIsLast,
                   cancel);
        rec->Cancel = cancel;
    }
    // Stored whether or not the row is left.
    PostRow();
    // Only an uncancelled move enters the new row. LastEnteredRow then keeps RowEntry from
    // entering it a second time.
    if (rec->Cancel == 0) {
        // OnEnterRow gets 1 when the new row lies past the last data row, else 0.
        if (OnEnterRow && NewRow >= 0) OnEnterRow(this, NewRow, GetLastDataRow() < NewRow ? 1 : 0);
        LastEnteredRow = NewRow;
    }
}

// The entered row is recorded so that RowEntry does not raise OnEnterRow for it again.
void TCustomFSpread::SSMEnterRow(TMessage& message) {
    const auto enter = Record<SS_ENTERROW>(message.LParam);
    if (OnEnterRow) OnEnterRow(this, enter.Row, enter.RowIsLast);
    LastEnteredRow = enter.Row;
}

// Nothing happens during a paste. Otherwise the visible rows load and hot tracking follows the
// active cell. OnEnterRow and OnEnterCell run only when the active row differs from
// LastEnteredRow, as after a focus loss has cleared it.
void TCustomFSpread::RowEntry() {
    if (InPaste) return;
    LoadVisibleRows(true);
    std::int32_t Col = 0, Row = 0;
    if (!SSGetActiveCell(Handle(), &Col, &Row)) return;
    if (FHotTrack) {
        HotTrackCol(Col);
        HotTrackRow(Row);
    }
    if (Row == LastEnteredRow) return;
    ShowColumnStatus(Col);
    if (Row > 0 && OnEnterRow) OnEnterRow(this, Row, GetLastDataRow() < Row ? 1 : 0);
    if (OnEnterCell) OnEnterCell(this, Col, Row);
    LastEnteredRow = Row;
}

// ---- Keys ---------------------------------------------------------------------------------------------------

void TCustomFSpread::SSMKeyDown(TMessage& message) {
    // With AutoClipboard on, nothing is done here. Otherwise Shift+Insert pastes, Ctrl+Insert
    // copies and Shift+Delete cuts.
    if (AutoClipboard()) return;
    // lParam holds the virtual key in its low half and the SS_SHIFT and SS_CTRL state in its high
    // half.
    const auto key = static_cast<std::uint16_t>(static_cast<std::uint32_t>(message.LParam) & 0xFFFF);
    const auto shift = static_cast<std::uint32_t>(message.LParam) >> 16;
    if (key == VK_INSERT && (shift & SS_SHIFT))
        Paste();
    else if (key == VK_INSERT && (shift & SS_CTRL))
        Copy();
    else if (key == VK_DELETE && (shift & SS_SHIFT))
        Cut();
}

// The library's default handling runs first. The key is then read from the 32-bit value lParam
// points at, passed to OnKeyPress, and written back so the handler's change reaches the library.
void TCustomFSpread::SSMKeyPress(TMessage& message) {
    DefaultHandler(message);
    if (!OnKeyPress) return;
    auto key = static_cast<char32_t>(Record<std::int32_t>(message.LParam));
    OnKeyPress(this, key);
    const auto back = static_cast<std::int32_t>(key);
    std::memcpy(reinterpret_cast<void*>(message.LParam), &back, sizeof back);
}

// KeyPress may change the key; a key set to 0 never reaches the default handling.
void TCustomFSpread::WMChar(TMessage& message) {
    auto key = static_cast<char32_t>(message.WParam);
    KeyPress(key);
    if (key == 0) return;
    message.WParam = key;
    DefaultHandler(message);
}

// Control characters 3, 22 and 24 (Ctrl+C, Ctrl+V, Ctrl+X) run the grid's own copy, paste and cut
// unless AutoClipboard is on. The key goes on to OnKeyPress either way.
void TCustomFSpread::KeyPress(char32_t& Key) {
    if (!AutoClipboard()) {
        switch (Key) {
            case 3: CopyDefault(); break;
            case 22: PasteDefault(); break;
            case 24: CutDefault(); break;
            default: break;
        }
    }
    if (OnKeyPress) OnKeyPress(this, Key);
}

// ---- Text tips, owner-drawn cells ------------------------------------------------------------------------------

void TCustomFSpread::SSMTextTipFetch(TMessage& message) {
    // Without a handler, the library's record is left as it is and no text block is made.
    if (!OnTextTipFetch) return;
    auto* r = reinterpret_cast<SS_TEXTTIPFETCH*>(message.LParam);
    // The tip is read up to its first NUL or the buffer's size, whichever comes first.
    std::string tip(r->Text, strnlen(r->Text, sizeof r->Text));
    auto multiLine = static_cast<std::uint16_t>(r->MultiLine);
    std::int16_t width = r->TipWidth;
    LongBool show = r->ShowTip;
    OnTextTipFetch(this, r->Col, r->Row, multiLine, width, tip, show);
    r->MultiLine = static_cast<std::int16_t>(multiLine);
    r->TipWidth = width;
    r->ShowTip = show;
    // The library takes the block over.
    const HGLOBAL block = GlobalAlloc(GHND, tip.size() + 1);
    if (block) {
        std::memcpy(GlobalLock(block), tip.data(), tip.size());
        GlobalUnlock(block);
    }
    r->TextBlock = block;
}

void TCustomFSpread::SSMDrawItem(TMessage& message) {
    if (!OnDrawItem) return;
    auto* r = reinterpret_cast<SS_DRAWITEM*>(message.LParam);
    // The handler works on a copy of the rectangle, which is written back only when the handler
    // returns normally.
    RECT rect = r->Rect;
    try {
        OnDrawItem(this, r->Col, r->Row, r->DC, rect, r->Style, r->Data);
        r->Rect = rect;
    } catch (...) {
        // What the application draws is its own business.
    }
}

// ---- WM_COMMAND ---------------------------------------------------------------------------------------------

void TCustomFSpread::WMCommand(TMessage& message) {
    std::int32_t col = 0, row = 0;
    const auto active = [&] { return SSGetActiveCell(Handle(), &col, &row) != 0; };
    // Dispatches on the notification code in wParam; unknown codes go to the default handler.
    switch (SSCommandCode(message.WParam)) {
        case SSN_ROWENTRY: RowEntry(); break;
        case SSN_KILLFOCUS:
            // Losing focus forgets the entered row, so the next RowEntry raises the entry events
            // again. It also ends any edit and stores the pending row.
            LastEnteredRow = 0;
            if (GetEditMode()) SetEditMode(false);
            PostRow();
            break;
        case SSN_INVALIDDATA:
        case 4096:
        case 4097:
        case 4098:
        case 4099:
        case 8195: InvalidCellContent(); break;
        case SSN_BLOCKSELECTED: {
            // SelBlock takes whatever SSGetSelectBlock leaves in ul and lr, even when it reports
            // no block; OnBlockSelected runs only when it reports one.
            SS_CELLCOORD ul{SelBlock[0], SelBlock[1]}, lr{SelBlock[2], SelBlock[3]};
            const bool selected = SSGetSelectBlock(Handle(), &ul, &lr) != 0;
            SelBlock[0] = ul.Col, SelBlock[1] = ul.Row, SelBlock[2] = lr.Col, SelBlock[3] = lr.Row;
            if (selected && OnBlockSelected) OnBlockSelected(this, SelBlock[0], SelBlock[1], SelBlock[2], SelBlock[3]);
            break;
        }
        case SSN_SELCHANGE: {
            SS_CELLCOORD ul{}, lr{};
            if (SSGetSelectBlock(Handle(), &ul, &lr) && active() && OnSelChange)
                OnSelChange(this, ul.Col, ul.Row, lr.Col, lr.Row, col, row);
            break;
        }
        case SSN_USERFORMULA:
            if (active() && OnUserFormulaEntered) OnUserFormulaEntered(this, col, row);
            break;
        case SSN_ADVANCENEXT:
        case SSN_ADVANCEPREV:
            // OnAdvance gets true for next and false for previous.
            if (OnAdvance) OnAdvance(this, LibBool(SSCommandCode(message.WParam) == SSN_ADVANCENEXT));
            break;
        case SSN_BUTTONUP:
        case SSN_BUTTONDOWN:
            if (active() && OnButtonClicked)
                OnButtonClicked(this, col, row, SSCommandCode(message.WParam) == SSN_BUTTONDOWN ? 1 : 0);
            break;
        case SSN_TOPROWCHANGE:
        case SSN_LEFTCOLCHANGE:
        case SSN_TOPLEFTCHANGE: DoTopLeftChange(); break;
        case SSN_BLOCKDESELECTED:
            if (OnBlockDeselected) OnBlockDeselected(this);
            break;
        default: DefaultHandler(message); break;
    }
}

void TCustomFSpread::WMSize(TMessage& message) { DefaultHandler(message); }

// An OnEditError handler, given code 5, takes the whole error. Without one, a time column's active
// cell is set to its MinTime written as HH:mm:ss.
void TCustomFSpread::InvalidCellContent() {
    std::int32_t col = 0, row = 0;
    if (!SSGetActiveCell(Handle(), &col, &row)) return;
    if (OnEditError) {
        OnEditError(this, col, row, 5);
        return;
    }
    if (FColumns.Count() < 1) return;
    std::int32_t index = 0, gridCol = 0;
    MapColumn(col, index, gridCol);
    // MapColumn's index is checked against the columns before use.
    if (index >= 0 && index < FColumns.Count() && FColumns[index].aColumnType() == coTime)
        SetData(col, row, fields::FormatTime(FColumns[index].cTime().MinTime()));
}

// The handler sees the stored top-left cell and the new one, and the stored pair is updated after
// it runs. Nothing happens if GetTopLeftCell fails.
void TCustomFSpread::DoTopLeftChange() {
    std::int32_t left = 0, top = 0;
    if (!GetTopLeftCell(left, top)) return;
    if (OnTopLeftChange) OnTopLeftChange(this, TopLeftCol, TopLeftRow, left, top);
    TopLeftCol = left;
    TopLeftRow = top;
}

}  // namespace trev
