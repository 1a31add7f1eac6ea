// The grid's block operations: paste the clipboard's clip text over the
// selected block, copy the block, cut it and delete it, each first offered
// to its event.
//
// The clipboard holds a copied block twice: in the grid's private format
// (the block's clip text) and as plain text (the header line of the block's
// columns, then the block) for other programs. A paste reads the private
// format first, else the plain text, whose line ends it takes as CR LF.
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/ResStrings.h"
#include "common/Tools32.h"
#include "grid/Scopes.h"
#include "grid/USpread7.h"
#include "gridlib/SpreadView.h"

namespace trev {

using namespace gridlib;

namespace {

// Where the line that begins at `from` ends: its CR or LF, else the text's end.
std::size_t LineEnd(std::string_view text, std::size_t from) {
    std::size_t n = text.size() - from;
    if (n == 0) return from;
    const char* const first = text.data() + from;
    if (const void* cr = std::memchr(first, '\r', n)) n = static_cast<std::size_t>(static_cast<const char*>(cr) - first);
    if (const void* lf = std::memchr(first, '\n', n)) n = static_cast<std::size_t>(static_cast<const char*>(lf) - first);
    return from + n;
}

// A text up to its first zero, with every line ended by CR LF (a lone CR or
// LF, and a last line without an end, get one).
std::string ClipText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = LineEnd(text, i);
        out.append(text, i, end - i);
        if (end == text.size()) break;
        out += "\r\n";
        i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

// The clipboard's clip text: the private block, else the plain text.
std::string ClipboardText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime) return {};
    if (mime->hasFormat(QLatin1String(BlockClipFormat))) {
        const QByteArray bytes = mime->data(QLatin1String(BlockClipFormat));
        return ClipText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    return mime->hasText() ? ClipText(mime->text().toStdString()) : std::string();
}

// The lines of a clip text (ended by CR LF, CR or LF; a last line without
// its end counts), without their ends.
std::vector<std::string_view> ClipLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    for (std::size_t i = LineEnd(text, 0); i < text.size(); i = LineEnd(text, from)) {
        lines.push_back(text.substr(from, i - from));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        from = i + 1;
    }
    if (from < text.size()) lines.push_back(text.substr(from));
    return lines;
}

// The fields of a line, split at its TABs, into `fields` (whose room is kept
// from line to line).
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    const char* from = line.data();
    const char* const end = line.data() + line.size();
    while (const void* tab = from == end ? nullptr : std::memchr(from, '\t', static_cast<std::size_t>(end - from))) {
        const char* const at = static_cast<const char*>(tab);
        fields.emplace_back(from, static_cast<std::size_t>(at - from));
        from = at + 1;
    }
    fields.emplace_back(from, static_cast<std::size_t>(end - from));
}

// A value that begins with a double quote: the text up to the next lone
// double quote (or to its end), a doubled quote inside made single; the
// rest is dropped. Any other value as it is. An unquoted value is made in
// `out`.
std::string_view Unquote(std::string_view value, std::string& out) {
    if (value.empty() || value.front() != '"') return value;
    out.clear();
    for (std::size_t i = 1; i < value.size(); ++i) {
        if (value[i] != '"') {
            out += value[i];
        } else if (i + 1 < value.size() && value[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            break;
        }
    }
    return out;
}

// The text of a block of gridlib/GlobalMemory.h, which is then freed.
std::string TakeText(HGLOBAL block) {
    std::string text;
    if (const auto* p = static_cast<const char*>(GlobalLock(block))) {
        text = p;
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return text;
}

}  // namespace

// ---- The operations offered to their events -----------------------------------------------------------------

namespace {

// The selected block, or the active cell as a one-cell block.
void BlockOrActiveCell(TCustomFSpread& grid, CellPair& ul, CellPair& lr) {
    if (!grid.GetSelBlock(ul, lr)) {
        grid.GetActiveCell(ul);
        lr = ul;
    }
}

// The block offered to the event: its result when it took the action over
// (Handled), else the default action's.
template <class Action>
bool Offer(TCustomFSpread& grid, const TClipBoardEvent& event, const CellPair& ul, const CellPair& lr, Action action) {
    if (!event) return action();
    bool handled = false;
    const bool result = event(&grid, ul.Col, ul.Row, lr.Col, lr.Row, handled);
    return handled ? result : action();
}

template <class Action>
bool OfferBlock(TCustomFSpread& grid, const TClipBoardEvent& event, Action action) {
    if (!event) return action();
    CellPair ul{}, lr{};
    BlockOrActiveCell(grid, ul, lr);
    return Offer(grid, event, ul, lr, action);
}

}  // namespace

bool TCustomFSpread::Paste() {
    TFlagScope controlData(FControlDataOnChange, true);
    TFlagScope inPaste(InPaste, true);
    return OfferBlock(*this, OnPaste, [this] { return PasteDefault(); });
}

bool TCustomFSpread::Copy() { return OfferBlock(*this, OnCopy, [this] { return CopyDefault(); }); }

bool TCustomFSpread::Cut() { return OfferBlock(*this, OnCut, [this] { return CutDefault(); }); }

bool TCustomFSpread::DeleteBlockData() {
    CellPair ul{}, lr{};
    if (!GetSelBlock(ul, lr)) {
        SSSendMessage(Handle(), WM_CHAR, 8, 0);  // as the backspace key
        return false;
    }
    return Offer(*this, OnDel, ul, lr, [this] { return DeleteSelectedRows(); });
}

// ---- Paste ------------------------------------------------------------------------------------------------------

bool TCustomFSpread::PasteDefault() {
    TWaitScope wait;
    TUpdateScope batch(*this);
    // What an earlier edit left there is not this paste's failure.
    LastError.clear();
    const std::string text = ClipboardText();
    std::int32_t clipRows = 0, clipCols = 0;
    ClipTextSize(text.c_str(), clipRows, clipCols);

    CellPair active{};
    GetActiveCell(active);
    PasteBlock[0] = active.Col;
    PasteBlock[1] = active.Row;
    if (active.Row <= 0 || active.Row > GetLastDataRow() + std::int64_t{1}) return false;
    CellPair ul{}, lr{};
    if (GetSelBlock(ul, lr)) {
        PasteBlock[0] = ul.Col;
        PasteBlock[1] = ul.Row;
        PasteBlock[2] = lr.Col == -1 ? MaxCols() : lr.Col;
        PasteBlock[3] = lr.Row == -1 ? MaxRows() / clipRows * clipRows : lr.Row;
    } else {
        PasteBlock[2] = active.Col + clipCols - 1;
        PasteBlock[3] = active.Row + clipRows - 1;
    }
    const std::int32_t Col = PasteBlock[0], Row = PasteBlock[1], Col2 = PasteBlock[2], Row2 = PasteBlock[3];

    const std::int64_t W = std::int64_t{Col2} - Col + 1, H = std::int64_t{Row2} - Row + 1;
    if (W < clipCols || H < clipRows || W % clipCols != 0 || H % clipRows != 0) {
        QMessageBox::warning(this, QString::fromStdString(ResStr("SMsgDlgWarning")),
                             QString::fromStdString(ResStr("SCollerImpossible")));
        return false;
    }

    // The grid's part of the block: a text larger than the grid is cut.
    const std::int32_t maxRows = MaxRows(), maxCols = MaxCols();
    const std::int32_t lastRow = std::min(Row2, maxRows), lastCol = std::min(Col2, maxCols);

    // A row pending before the paste among the rows it writes is written
    // over and stored with the pasted texts (it may be a refused row that
    // the paste mends). One elsewhere is stored first: when it cannot be,
    // the paste stops before it writes, reads or stores anything, the row
    // still pending and its failure in LastError.
    const bool pendingPasted = PendingRow >= Row && PendingRow <= lastRow;
    if (PendingRow != 0 && !pendingPasted) {
        try {
            PostRow();
        } catch (const std::exception& e) {
            LastError = e.what();
        }
        if (!LastError.empty()) throw EDataChangeError(LastError);
    }

    // List-only drop-down cells take any pasted text meanwhile. Only these
    // cells are made list-only again when no handler can change a type
    // before then (a paste event, or the query of rows not yet loaded).
    TComboForms forms;
    std::vector<CellPair> combos;
    // Without paging nothing but the library runs meanwhile: a column's grid
    // column (MapColumn, asked in the first row as the cell itself would)
    // holds for the whole block, and a cell whose type code is no drop-down
    // is passed at once.
    const bool paging = VirtualMode();
    const HWND w = Handle();
    const std::size_t width = static_cast<std::size_t>(std::max(lastCol - Col + 1, 0));
    std::vector<std::int32_t> gridCols(width, 0), items(width, 0);
    // From the second row on, when every column is its own grid column, a
    // row's type codes are read at once (a cell made editable changes only
    // its own).
    bool ownCols = true;
    std::vector<std::int32_t> codes(width, 0);
    for (std::int32_t r = Row; r <= lastRow; ++r) {
        const bool batch = !paging && r > Row && ownCols && width > 0;
        if (batch) SSGetCellTypeCodes(w, Col, r, static_cast<std::int32_t>(width), codes.data());
        for (std::int32_t c = Col; c <= lastCol; ++c) {
            if (!paging) {
                const auto at = static_cast<std::size_t>(c - Col);
                std::int32_t& gridCol = gridCols[at];
                if (r == Row) {
                    MapColumn(c, items[at], gridCol);
                    ownCols = ownCols && gridCol == c;
                }
                if ((batch ? codes[at] : SSGetCellTypeCode(w, gridCol, r)) != SS_TYPE_COMBOBOX) continue;
                // (The row needs no loading.)
                if (ComboEditableAt(items[at], gridCol, r, true, &forms, false)) combos.push_back({c, r});
                continue;
            }
            if (SetComboEditable(c, r, true, &forms)) combos.push_back({c, r});
        }
    }
    const bool typesKept = !OnPasteValue && !VirtualMode();

    // What the rows that held data before the paste hold in the block's
    // columns (their rows loaded by now), so that a failed paste can give
    // back the rows that the application was never offered: the rows beyond
    // the last data row before the paste are the paste's own.
    const std::int32_t before = GetLastDataRow();
    const std::int32_t mark = std::max(before, lastRow);
    const std::int32_t lastKept = std::min(lastRow, before);
    std::vector<std::string> kept;
    kept.reserve(static_cast<std::size_t>(std::max(lastKept - Row + 1, 0)) * width);
    for (std::int32_t r = Row; r <= lastKept; ++r)
        for (std::int32_t c = Col; c <= lastCol; ++c) kept.push_back(CellText(c, r));
    // Rows from `from` on (numbered as before the paste, `shift` rows away
    // now when an event moved them) get back what they held: the old data
    // rows their texts, the paste's own rows from `dropFrom` on go.
    const auto giveBack = [&](std::int32_t from, std::int32_t dropFrom, std::int32_t shift) {
        for (std::int32_t r = std::max(from, Row); r <= lastKept; ++r)
            for (std::int32_t c = Col; c <= lastCol; ++c) {
                const std::string& text =
                    kept[static_cast<std::size_t>(r - Row) * width + static_cast<std::size_t>(c - Col)];
                const std::int32_t at = r + shift;
                if (SSSetData(Handle(), c, at, text.c_str()) || !SetComboEditable(c, at, true, &forms)) continue;
                // A list-only drop-down cell may hold a text that is none
                // of its items (an earlier paste's).
                SSSetData(Handle(), c, at, text.c_str());
                SetComboEditable(c, at, false, &forms);
            }
        const std::int32_t first = std::max(before + 1, dropFrom);
        if (first <= mark) {
            SSDelRowRange(Handle(), first + shift, mark + shift);
            LastDataRow = first + shift - 1;
            if (PendingRow >= first + shift) PendingRow = 0;
        }
    };

    const std::vector<std::string_view> lines = ClipLines(text);
    std::vector<std::string_view> fields;
    std::string unquoted, value;
    // Without paging and without a paste event (typesKept) no rows are asked
    // for meanwhile and nothing but the paste's writing runs: a cell's lock is
    // the library's, and a line's locks are read at once.
    std::vector<BOOL> locks(typesKept ? static_cast<std::size_t>(clipCols) : 0, SS_FALSE);
    bool combosOpen = true;
    const auto closeCombos = [&] {
        combosOpen = false;
        if (typesKept)
            for (const CellPair& cell : combos) {
                const auto at = static_cast<std::size_t>(cell.Col - Col);
                ComboEditableAt(items[at], gridCols[at], cell.Row, false, &forms, false);
            }
        else
            for (std::int32_t r = Row; r <= lastRow; ++r)
                for (std::int32_t c = Col; c <= lastCol; ++c) SetComboEditable(c, r, false, &forms);
    };
    // A paste that fails while it writes (an event raising) leaves every
    // row as it was.
    try {
        for (std::int64_t r0 = Row; r0 + clipRows - 1 <= Row2; r0 += clipRows)
            for (std::int64_t c0 = Col; c0 + clipCols - 1 <= Col2; c0 += clipCols)
                for (std::size_t r = 0; r < lines.size(); ++r) {
                    SplitFields(lines[r], fields);
                    if (typesKept)
                        SSGetLocks(w, static_cast<std::int32_t>(c0),
                                   static_cast<std::int32_t>(r0 + static_cast<std::int64_t>(r)), clipCols, locks.data());
                    for (std::int32_t c = 0; c < clipCols; ++c) {
                        const auto col = static_cast<std::int32_t>(c0 + c);
                        const auto row = static_cast<std::int32_t>(r0 + static_cast<std::int64_t>(r));
                        if (typesKept ? locks[static_cast<std::size_t>(c)] != SS_FALSE : GetLock(col, row)) continue;
                        if (row > maxRows || col > maxCols) break;
                        const auto field = static_cast<std::size_t>(c);
                        const std::string_view pasted =
                            Unquote(field < fields.size() ? fields[field] : std::string_view(), unquoted);
                        if (!OnPasteValue) {
                            SetData(col, row, pasted);
                        } else {
                            value.assign(pasted);
                            if (!OnPasteValue(this, col, row, value)) SetData(col, row, value);
                        }
                        RowChanged = true;
                    }
                }
        closeCombos();
    } catch (...) {
        giveBack(Row, Row, 0);
        if (combosOpen) closeCombos();
        throw;
    }

    // Every pasted row of the grid is stored. A row that cannot be stored
    // stays pending with its pasted texts, as a refused edit does, its
    // failure in LastError (unless it is one of the paste's own rows, which
    // go from that one on); the rows after it, never offered to the
    // application, get back what they held; every row stored stays.
    LastDataRow = mark;
    // A pending row among the pasted rows is stored when the paste reaches it.
    if (pendingPasted) PendingRow = 0;
    {
        TFlagScope busy(Busy, true);
        const auto fail = [&](std::int32_t r) {
            // An event that deleted a row above this one moved the pending
            // row, and every row below it, with it.
            const std::int32_t shift = PendingRow != 0 && PendingRow != r ? PendingRow - r : 0;
            giveBack(r + 1, r, shift);
            throw EDataChangeError(LastError);
        };
        for (std::int32_t r = Row; r <= lastRow; ++r) {
            SS_CELLCOORD cell{-1, r};
            RowReadRow = 0;
            SSSendMessage(Handle(), SSM_DATACHANGE, reinterpret_cast<WPARAM>(Handle()), reinterpret_cast<LPARAM>(&cell));
            // A row that did not become the pending row is neither read nor stored.
            if (LastError.empty() && PendingRow != r)
                LastError = Remplit(ResStr("SLigneNonEnregistree"), {std::to_string(r)});
            if (!LastError.empty()) fail(r);
            if (RowBuffer) {
                void* data = GlobalLock(RowBuffer);
                // When the data change has just read the row into the
                // snapshot and no event ran since (nor during the reading),
                // reading the same cells again would give the same record.
                if (RowReadRow != r || RowReadData != data) TransferRow(r, data, 1);
                GlobalUnlock(RowBuffer);
            }
            try {
                TFlagScope notBusy(Busy, false);
                PostRow();  // a refused row stays pending, its refusal in LastError
            } catch (const std::exception& e) {
                LastError = e.what();
            }
            if (!LastError.empty()) fail(r);
        }
    }
    if (ColsFrozen() >= 1) SetBorderRange(ColsFrozen(), 1, ColsFrozen(), MaxRows(), 2, 1, 0);
    return true;
}

// ---- Copy, cut ----------------------------------------------------------------------------------------------------

bool TCustomFSpread::CopyDefault() {
    CellPair ul{}, lr{};
    BlockOrActiveCell(*this, ul, lr);
    const std::int32_t last = GetLastDataRow();
    if (last < ul.Row) return false;
    if (lr.Row == -1) lr.Row = last;
    if (lr.Col == -1) lr.Col = MaxCols();
    EnsureRowsLoaded(ul.Row, lr.Row, true);
    const HGLOBAL block = ClipOut(ul.Col, ul.Row, lr.Col, lr.Row);
    if (!block) return true;
    const std::string text = TakeText(block);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return true;
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(BlockClipFormat), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    const QString plain = QString::fromStdString(BlockToText(0, 0) + text);
    const HGLOBAL wide =
        StringToGlobal(std::u16string_view(reinterpret_cast<const char16_t*>(plain.utf16()), static_cast<std::size_t>(plain.size())));
    if (const auto* p = static_cast<const char16_t*>(GlobalLock(wide))) {
        mime->setText(QString::fromUtf16(p));
        GlobalUnlock(wide);
    }
    GlobalFree(wide);
    clipboard->setMimeData(mime);
    return true;
}

bool TCustomFSpread::CutDefault() {
    if (!Copy()) return false;
    DeleteSelectedRows();
    return true;
}

// ---- Clip texts ----------------------------------------------------------------------------------------------------

bool TCustomFSpread::ClipTextSize(const char* Text, std::int32_t& Rows, std::int32_t& Cols) {
    if (!Text) return false;
    const std::string_view text(Text);
    Rows = std::max(StrSubCount("\r\n", text), 1);
    const std::string_view first = text.substr(0, text.find("\r\n"));
    Cols = static_cast<std::int32_t>(std::count(first.begin(), first.end(), '\t')) + 1;
    return true;
}

std::string TCustomFSpread::BlockToText(std::int32_t Col, std::int32_t Col2) {
    if (Col == 0) {
        CellPair ul{}, lr{};
        BlockOrActiveCell(*this, ul, lr);
        Col = ul.Col;
        Col2 = lr.Col;
    }
    if (Col2 == -1) Col2 = MaxCols();
    const HGLOBAL block = ClipOut(Col, SS_HEADER + HeaderRowOffset, Col2, SS_HEADER + HeaderRowOffset);
    return block ? TakeText(block) : std::string();
}

HGLOBAL TCustomFSpread::StringToGlobal(std::u16string_view Text) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, (Text.size() + 1) * sizeof(char16_t));
    if (auto* p = static_cast<char16_t*>(GlobalLock(block))) {
        std::memcpy(p, Text.data(), Text.size() * sizeof(char16_t));
        p[Text.size()] = u'\0';
        GlobalUnlock(block);
    }
    return block;
}

}  // namespace trev
