/*
 * Keeps a grid window's cells and settings. Each row packs its texts into one string with end
 * offsets; columns, rows and cells carry settings such as type, lock, drop-down list and header
 * text. Cell-type records, mask texts and item lists are interned and named by 1-based ids.
 * Window, column, row and cell settings carry stamps, and the highest stamp wins when a cell's
 * type, lock or list is read. Writes pass through SetData, which lets rules::FitText keep, reform
 * or refuse the text, then StoreText, which patches the row. Per-row bits remember texts the rules
 * kept unchanged, and they hold only for the current rules generation. Block clearing, clipboard
 * text, fonts, borders and pixel geometry are built on these.
 */
#include "gridlib/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "gridlib/GlobalMemory.h"

namespace gridlib {

// Settings of a row beside its texts. Per-cell settings are kept by column,
// sorted; column 0 is the row's header cell. The cells' own types, which
// every reading of a cell looks up, are kept at their column instead (up to
// the last column with one; stamp 0 where a cell has none).
struct Sheet::RowExtra {
    // The row's own lock, set by SetLock with column -1. Stamp 0 means it was never set, so Newest
    // never picks it over the window's lock.
    Stamped<bool> lock;
    // The row-header text. When empty, Text shows the label that Label builds.
    std::optional<std::string> header;
    // Indexed by column, with index 0 for the row-header cell. Each value is an id into types_,
    // and stamp 0 marks a column that has no own type.
    std::vector<Stamped<std::uint32_t>> types;
    // Each vector of pairs is kept sorted by column by SetAt, because FindAt searches it with
    // lower_bound.
    std::vector<std::pair<std::int32_t, Stamped<bool>>> locks;
    // A cell's own list may be the same shared_ptr as a column, window or interned list until
    // ComboMessage copies it before a change.
    std::vector<std::pair<std::int32_t, Stamped<std::shared_ptr<ItemList>>>> lists;
    // DropRowIfEmpty may free a row only when this holds and the row has no non-empty cell.
    bool Empty() const { return lock.stamp == 0 && !header && types.empty() && locks.empty() && lists.empty(); }
    const Stamped<std::uint32_t>* OwnType(std::int32_t col) const {
        // The cast to size_t turns a negative column into a huge value, so it fails the size test
        // and yields nullptr.
        return static_cast<std::size_t>(col) < types.size() && types[col].stamp != 0 ? &types[col] : nullptr;
    }
    // `room`: the columns the row's own types are likely to reach, made room
    // for at once.
    void SetOwnType(std::int32_t col, Stamped<std::uint32_t> type, std::size_t room = 0) {
        // Reserving max(n, room) at the first growth keeps a row that gains types column by column
        // from reallocating each time. For example, column 5 with room 11 on an empty vector
        // reserves 11 and resizes to 6.
        const auto n = static_cast<std::size_t>(col) + 1;
        if (n > types.size()) {
            if (n > types.capacity()) types.reserve(std::max(n, room));
            // New entries are value-initialised with stamp 0, so they read as "no own type".
            types.resize(n);
        }
        types[col] = type;
    }
};

// One held row. Rows that were never written are nullptr slots in rows_.
struct Sheet::Row {
    // Column c's text is text[ends[c-2], ends[c-1]), with a start of 0 for column 1. Cells "ab",
    // "" and "c" give text "abc" and ends {2, 2, 3}.
    std::string text;                // the texts of columns 1, 2, ... back to back
    std::vector<std::uint32_t> ends; // where column c's text ends (at c - 1), up to the last non-empty cell
    // Kept equal to the count of cells whose end differs from the one before. Once it is 0 and the
    // extras are empty, the row can be dropped.
    std::int32_t filled = 0;         // non-empty cells
    std::unique_ptr<RowExtra> extra;
    // Column c's bit (c - 1): its text is one that the cell's rules keep as
    // it is, as they stood at `keptGeneration`.
    std::vector<std::uint64_t> kept;
    // A bit read under an older generation counts as unset, because the rules it was judged by may
    // have changed.
    std::uint64_t keptGeneration = 0;
};

struct Sheet::Column {
    // Every stamp defaults to 0, so a column never set loses to the window's setting in Newest.
    Stamped<std::uint32_t> type;
    Stamped<std::shared_ptr<ItemList>> list;
    Stamped<bool> lock;
    // Units of the column width; ColPixels multiplies the width by metrics.unitWidth.
    double width = -1;  // below 0: the default width
    bool hidden = false;
    std::optional<std::string> id;
    std::optional<std::string> header;
    // 0 means the column header uses the band's type, colHeaderType_.
    std::uint32_t headerType = 0;
};

namespace {

// Binary search in a vector of (column, value) pairs sorted by column. Returns a pointer to the
// value, or nullptr when the column has no entry.
template <class V>
auto* FindAt(V& v, std::int32_t col) {
    auto it = std::lower_bound(v.begin(), v.end(), col, [](const auto& e, std::int32_t c) { return e.first < c; });
    return (it != v.end() && it->first == col) ? &it->second : nullptr;
}

// Replaces the entry for the column, or inserts a new entry at its sorted place, so the vector
// stays usable by FindAt.
template <class V, class T>
void SetAt(V& v, std::int32_t col, T&& value) {
    auto it = std::lower_bound(v.begin(), v.end(), col, [](const auto& e, std::int32_t c) { return e.first < c; });
    if (it != v.end() && it->first == col)
        it->second = std::forward<T>(value);
    else
        v.insert(it, {col, std::forward<T>(value)});
}

// Drops the ends of trailing empty cells.
void TrimEnds(std::vector<std::uint32_t>& ends) {
    while (!ends.empty() && ends.back() == (ends.size() == 1 ? 0 : ends[ends.size() - 2])) ends.pop_back();
}

// Ties go to a, and b wins only with a strictly higher stamp. A setting that was never made (stamp
// 0) therefore never overrides.
template <class T>
const Stamped<T>& Newest(const Stamped<T>& a, const Stamped<T>& b) {
    return b.stamp > a.stamp ? b : a;
}

// The type of every data cell until one is set: an edit cell with no length limit, any character,
// case left as typed, and every other byte 0.
SS_CELLTYPE DefaultCellType() {
    SS_CELLTYPE ct{};
    ct.Bytes[0] = SS_TYPE_EDIT;
    SSCellTypeSet<std::int16_t>(ct, 11, SS_CASE_NOCASE);
    return ct;
}

// The type of the header band and the corner: static text in the normal header look.
SS_CELLTYPE HeaderCellType() {
    SS_CELLTYPE ct{};
    ct.Bytes[0] = SS_TYPE_STATICTEXT;
    SSCellTypeSet<std::int32_t>(ct, SS_CT_STYLE, SS_HEADER_NORMAL);
    return ct;
}

// Bijective base 26, so 1 is A, 26 is Z and 27 is AA. For 28: n becomes 27, 27 % 26 = 1 gives 'B',
// n becomes 1; then n becomes 0 and gives 'A', so the result is "AB". An n of 0 or below gives "".
std::string Letters(std::int64_t n) {
    std::string s;
    while (n > 0) {
        --n;
        s.insert(s.begin(), static_cast<char>('A' + n % 26));
        n /= 26;
    }
    return s;
}

// Each item is followed by a zero byte, so {"a","b"} ("a\0b\0") and {"ab"} ("ab\0") get different
// keys. An empty list gives "", while {""} gives "\0".
std::string ListKey(const ItemList& items) {
    std::string key;
    for (const std::string& item : items) {
        key += item;
        key += '\0';
    }
    return key;
}

// One shared empty list, so Items can return a reference when a cell has no list.
const ItemList& EmptyList() {
    static const ItemList empty;
    return empty;
}

// A from of -1 covers every value. A to of -1 leaves the range open upward, so from 3 and to -1
// covers 3 and up.
bool InRange(std::int32_t v, std::int32_t from, std::int32_t to) {
    return from == -1 || (v >= from && (to == -1 || v <= to));
}

}  // namespace

SheetOptions::SheetOptions() {
    for (std::int32_t& b : bools) b = 0;
    // These twelve options start on, matching the defaults listed with the SSB_ constants; the
    // rest start at 0.
    for (int on : {SSB_PROTECT, SSB_TRACKLASTROW, SSB_AUTOCALC, SSB_REDRAW, SSB_HORZSCROLLBAR, SSB_VERTSCROLLBAR,
                   SSB_SCROLLBARSHOWMAX, SSB_SCROLLBARMAXALIGN, SSB_MOVEACTIVEONFOCUS, SSB_RETAINSELBLOCK,
                   SSB_AUTOCLIPBOARD, SSB_FORMULASYNC})
        bools[on] = SS_TRUE;
    // The platform's system colours: button face, button text, shadow, highlight.
    shadowColor = static_cast<COLORREF>(0x8000000Fu);
    shadowText = static_cast<COLORREF>(0x80000012u);
    shadowDark = static_cast<COLORREF>(0x80000010u);
    shadowLight = static_cast<COLORREF>(0x80000014u);
    tipBack = static_cast<COLORREF>(0x80000018u);
}

// TypeOf indexes types_ by id without checking it, so the window default and the three header-band
// ids are interned here, before any cell is read.
Sheet::Sheet() {
    defaultType_.value = InternType(DefaultCellType());
    colHeaderType_ = rowHeaderType_ = cornerType_ = InternType(HeaderCellType());
}

Sheet::~Sheet() = default;

// ---- Rows and columns ------------------------------------------------------------

const Sheet::Row* Sheet::RowAt(std::int32_t row) const {
    // Returns nullptr for rows past the vector and for rows never written or since dropped.
    if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) return nullptr;
    return rows_[row - 1].get();
}

// The row must be 1 or more. rows_ grows with nullptr slots up to the row, and the Row is created
// only when needed.
Sheet::Row& Sheet::RowFor(std::int32_t row) {
    if (static_cast<std::size_t>(row) > rows_.size()) rows_.resize(row);
    auto& r = rows_[row - 1];
    if (!r) r = std::make_unique<Row>();
    return *r;
}

// Frees a row with no text and no settings, then pops trailing nullptr slots, so rows_.size()
// stays the number of the last held row.
void Sheet::DropRowIfEmpty(std::int32_t row) {
    if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) return;
    auto& r = rows_[row - 1];
    if (r && r->filled == 0 && (!r->extra || r->extra->Empty())) r.reset();
    while (!rows_.empty() && !rows_.back()) rows_.pop_back();
}

// Returned by ColumnAt for columns never touched, so readers get default settings without growing
// cols_.
const Sheet::Column Sheet::kNoColumn{};

const Sheet::Column& Sheet::ColumnAt(std::int32_t col) const {
    if (col < 1 || static_cast<std::size_t>(col) > cols_.size()) return kNoColumn;
    return cols_[col - 1];
}

// The column must be 1 or more. cols_ grows with default Columns up to it.
Sheet::Column& Sheet::ColumnFor(std::int32_t col) {
    if (static_cast<std::size_t>(col) > cols_.size()) cols_.resize(col);
    return cols_[col - 1];
}

// A negative n is refused. Lowering the count cuts each row's texts past column n; raising it only
// changes the limit.
bool Sheet::SetMaxCols(std::int32_t n) {
    if (n < 0) return false;
    if (n < maxCols_) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            Row* r = rows_[i].get();
            if (!r || r->ends.size() <= static_cast<std::size_t>(n)) continue;
            // ends[n-1] is where column n's text ends, so this keeps exactly columns 1 to n.
            r->text.resize(n == 0 ? 0 : r->ends[n - 1]);
            r->ends.resize(n);
            r->filled = 0;
            // filled is counted again from the kept ends, because the cut cells may have held
            // text.
            for (std::size_t c = 0; c < r->ends.size(); ++c)
                if (r->ends[c] != (c == 0 ? 0 : r->ends[c - 1])) ++r->filled;
            TrimEnds(r->ends);
            DropRowIfEmpty(static_cast<std::int32_t>(i + 1));
        }
        // The cached count of data columns may now be too large, so DataCount counts it again.
        dataColsKnown_ = false;
        // An edit in a cut column has no cell left, so it is ended.
        if (edit.active && edit.col > n) edit.active = false;
    }
    maxCols_ = n;
    // With n = 0, the active column stays 1 rather than 0.
    activeCol = std::clamp(activeCol, 1, std::max(n, 1));
    // The selection is dropped only when its upper-left corner is past the new count.
    hasSelection = hasSelection && selUL.Col <= n;
    ClampTopLeft();
    return true;
}

// A negative n is refused. Rows past n are cut with all their texts and settings, and row heights
// past n are erased; height n itself stays, because upper_bound(n) starts after it.
bool Sheet::SetMaxRows(std::int32_t n) {
    if (n < 0) return false;
    if (n < maxRows_) {
        if (rows_.size() > static_cast<std::size_t>(n)) rows_.resize(n);
        rowHeights_.erase(rowHeights_.upper_bound(n), rowHeights_.end());
        while (!rows_.empty() && !rows_.back()) rows_.pop_back();
        dataColsKnown_ = false;
        if (edit.active && edit.row > n) edit.active = false;
    }
    maxRows_ = n;
    activeRow = std::clamp(activeRow, 1, std::max(n, 1));
    hasSelection = hasSelection && selUL.Row <= n;
    ClampTopLeft();
    return true;
}

// ---- Texts ------------------------------------------------------------------------

std::string_view Sheet::CellText(const Row& r, std::int32_t col) const {
    // The column must be 1 or more. Columns past the held ends read as empty. With ends {2, 2, 3},
    // column 3 starts at 2 with length 1 and gives "c".
    if (static_cast<std::size_t>(col) > r.ends.size()) return {};
    const std::uint32_t start = col == 1 ? 0 : r.ends[col - 2];
    return std::string_view(r.text).substr(start, r.ends[col - 1] - start);
}

// The header text shown when none is set. The corner is blank. With startingCol 1 and letters,
// column 3 gives n = 3, which is "C"; with numbers it gives "3".
std::string Sheet::Label(std::int32_t col, std::int32_t row) const {
    if (row == 0 && col == 0) return {};
    const bool colHeader = row == 0;
    const std::int32_t display = colHeader ? opt.colHeaderDisplay : opt.rowHeaderDisplay;
    const std::int64_t n = colHeader ? std::int64_t{col} + opt.startingCol - 1 : std::int64_t{row} + opt.startingRow - 1;
    if (display == SS_HEADERDISPLAY_LETTERS) return Letters(n);
    if (display == SS_HEADERDISPLAY_NUMBERS) return std::to_string(n);
    return {};
}

// The view returned for a label points into the label_ member, so it stays valid only until the
// next Text call that builds a label.
std::string_view Sheet::Text(std::int32_t col, std::int32_t row) const {
    if (IsDataCell(col, row)) {
        const Row* r = RowAt(row);
        return r ? CellText(*r, col) : std::string_view{};
    }
    if (!IsCell(col, row)) return {};
    // The corner's own text by default. Column and row headers then look up their own.
    const std::optional<std::string>* own = &cornerText_;
    if (row == 0 && col > 0) own = &ColumnAt(col).header;
    if (col == 0 && row > 0) {
        const Row* r = RowAt(row);
        // A row without extras has no own header, so the label is shown.
        own = r && r->extra ? &r->extra->header : nullptr;
    }
    if (own && *own) return **own;
    label_ = Label(col, row);
    return label_;
}

// out must have room for count values. A data row's cells are measured straight from ends without
// building views; cells past the held ends are 0.
void Sheet::TextLengths(std::int32_t row, std::int32_t count, std::int32_t* out) const {
    // A data row's cells straight from its texts, the rest as Text gives them.
    const bool dataRow = row >= 1 && row <= maxRows_;
    const Row* r = dataRow ? RowAt(row) : nullptr;
    const std::size_t held = r ? r->ends.size() : 0;
    for (std::int32_t col = 1; col <= count; ++col) {
        std::size_t n = 0;
        // Header cells and columns past the column count go through Text, so labels are measured
        // too.
        if (!dataRow || col > maxCols_)
            n = Text(col, row).size();
        else if (static_cast<std::size_t>(col) <= held)  // (CellText's length)
            n = r->ends[col - 1] - (col == 1 ? 0 : r->ends[col - 2]);
        out[col - 1] = static_cast<std::int32_t>(n);
    }
}

// The generation is raised lazily when the two-digit-year limit or the calendar changed since the
// last check. Every kept bit then goes stale without any row being visited.
inline std::uint64_t Sheet::RulesGeneration() const {
    if (opt.twoDigitYearMax != rulesYearMax_ || rules::CalendarChanges() != rulesCalendar_) [[unlikely]] {
        ++rulesGeneration_;
        rulesYearMax_ = opt.twoDigitYearMax;
        rulesCalendar_ = rules::CalendarChanges();
    }
    return rulesGeneration_;
}

// True only when the column's bit is set and was set under the current generation.
inline bool Sheet::KeptAsIs(const Row& r, std::int32_t col) const {
    const auto bit = static_cast<std::size_t>(col - 1);
    return bit / 64 < r.kept.size() && (r.kept[bit / 64] >> (bit % 64) & 1) != 0 &&
           r.keptGeneration == RulesGeneration();
}

// Column 70 uses bit 69, which is bit 5 of word 1. Clearing a bit never allocates.
inline void Sheet::SetKeptAsIs(Row& r, std::int32_t col, bool keptAsIs) {
    const auto bit = static_cast<std::size_t>(col - 1);
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if (!keptAsIs) {
        if (bit / 64 < r.kept.size()) r.kept[bit / 64] &= ~mask;
        return;
    }
    const std::uint64_t generation = RulesGeneration();
    // Bits set under an older generation were judged by other rules, so all of them are wiped
    // before the new bit is set.
    if (r.keptGeneration != generation) {
        r.kept.clear();
        r.keptGeneration = generation;
    }
    if (r.kept.size() <= bit / 64) r.kept.resize(bit / 64 + 1);
    r.kept[bit / 64] |= mask;
}

// Only held rows and columns from 1 up are touched. The next SetData of the cell's text then runs
// the rules again.
void Sheet::UnmarkKeptAsIs(std::int32_t col, std::int32_t row) {
    if (row >= 1 && static_cast<std::size_t>(row) <= rows_.size() && rows_[row - 1] && col >= 1)
        SetKeptAsIs(*rows_[row - 1], col, false);
}

// Writes a text as given, without rules. It returns false only when the row would pass 32-bit
// offsets; in that case nothing changes and *changed stays as it was.
bool Sheet::StoreText(std::int32_t col, std::int32_t row, std::string_view text, bool keptAsIs, bool* changed) {
    // An empty text in a cell that holds nothing is a no-op that succeeds, so clearing never
    // creates rows.
    if (text.empty()) {
        const Row* existing = RowAt(row);
        if (!existing || static_cast<std::size_t>(col) > existing->ends.size()) return true;
    }
    const std::size_t n = static_cast<std::size_t>(col);
    // The same text only updates the kept bit and reports no change.
    if (const Row* held = RowAt(row); held && n <= held->ends.size() && CellText(*held, col) == text) {
        SetKeptAsIs(*rows_[row - 1], col, keptAsIs);
        return true;
    }
    // Switching to another row trims the spare capacity of the row written last, so a row filled
    // cell by cell keeps its growth room while it is being written.
    if (row != lastWrittenRow_) {
        CompactRow(lastWrittenRow_);
        lastWrittenRow_ = row;
    }
    Row& r = RowFor(row);
    // New columns get ends equal to the text's size, which makes them empty. The reserve doubles
    // but never passes the column count.
    if (n > r.ends.size()) {
        if (r.ends.capacity() < n)
            r.ends.reserve(std::min<std::size_t>(static_cast<std::size_t>(maxCols_), std::max(n, 2 * r.ends.capacity())));
        r.ends.resize(n, static_cast<std::uint32_t>(r.text.size()));
    }
    const std::uint32_t start = col == 1 ? 0 : r.ends[col - 2];
    const std::uint32_t old = r.ends[col - 1] - start;
    // The offsets in ends are 32-bit, so a row may not grow past that.
    if (r.text.size() - old + text.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    SetKeptAsIs(r, col, keptAsIs);
    if (changed) *changed = true;
    if (old == 0 && !text.empty()) ++r.filled;
    if (old != 0 && text.empty()) --r.filled;
    r.text.replace(start, old, text);
    // Every end from this column on moves by the change in length. With ends {2, 2, 3} and "xy"
    // written to column 2, start is 2, old is 0, text becomes "abxyc" and ends become {2, 4, 5}.
    const std::int64_t delta = static_cast<std::int64_t>(text.size()) - old;
    if (delta != 0)
        for (std::size_t c = col - 1; c < r.ends.size(); ++c) r.ends[c] = static_cast<std::uint32_t>(r.ends[c] + delta);
    // An empty cell may have been the widest one, so the cached count is dropped; the row itself
    // may now be empty.
    if (text.empty()) {
        TrimEnds(r.ends);
        if (dataColsKnown_ && col >= dataCols_) dataColsKnown_ = false;
        DropRowIfEmpty(row);
    } else if (dataColsKnown_ && col > dataCols_) {
        dataCols_ = col;
    }
    return true;
}

// Shrinks only when the spare capacity is more than a quarter plus some slack; 100 bytes of text
// shrinks only above a capacity of 157.
void Sheet::CompactRow(std::int32_t row) {
    const Row* r = RowAt(row);
    if (!r) return;
    Row& w = *rows_[row - 1];
    if (w.text.capacity() > w.text.size() + w.text.size() / 4 + 32) w.text.shrink_to_fit();
    if (w.ends.capacity() > w.ends.size() + w.ends.size() / 4 + 8) w.ends.shrink_to_fit();
}

// Gathers what the rules read: the window's float format, the two-digit-year limit, and by type
// the drop-down items, the picture mask named by the reference at offset 7, or month names. Month
// names are given only when the calendar has at least 12.
rules::Context Sheet::ContextFor(const SS_CELLTYPE& ct, std::int32_t col, std::int32_t row) const {
    rules::Context ctx;
    ctx.floatFormat = floatFormat_;
    ctx.twoDigitYearMax = opt.twoDigitYearMax;
    switch (ct.Bytes[0]) {
        // The items are referenced, not copied, so the context holds only until the cell's list
        // changes.
        case SS_TYPE_COMBOBOX: ctx.items = &Items(col, row); break;
        case SS_TYPE_PIC: ctx.mask = TextRef(SSCellTypeGet<std::uint32_t>(ct, 7)); break;
        case SS_TYPE_DATE:
            if (rules::Calendar().shortMonths.size() >= 12) ctx.monthNames = &rules::Calendar().shortMonths;
            break;
        default: break;
    }
    return ctx;
}

rules::Fit Sheet::Fit(std::int32_t col, std::int32_t row, std::string_view text, std::string& out) const {
    const SS_CELLTYPE& ct = TypeOf(col, row);
    return rules::FitText(ct, text, ContextFor(ct, col, row), out);
}

// Returns the cell's text only while its kept bit is valid; otherwise nullopt, which includes
// header cells.
std::optional<std::string_view> Sheet::KeptText(std::int32_t col, std::int32_t row) const {
    // Exactly the cells for which SetData of their own text does nothing.
    if (!IsDataCell(col, row)) return std::nullopt;
    const Row* r = RowAt(row);
    if (!r || static_cast<std::size_t>(col) > r->ends.size() || !KeptAsIs(*r, col)) return std::nullopt;
    return CellText(*r, col);
}

bool Sheet::SetData(std::int32_t col, std::int32_t row, std::string_view text, bool* changed) {
    if (changed) *changed = false;
    // Header cells take their text without rules. Addresses that are no cell at all return false.
    if (!IsDataCell(col, row)) return IsCell(col, row) && SetHeaderText(col, row, text, changed);
    // The rules would keep the text the cell holds: nothing to do.
    if (const Row* r = RowAt(row);
        r && static_cast<std::size_t>(col) <= r->ends.size() && KeptAsIs(*r, col) && CellText(*r, col) == text)
        return true;
    // The text the cell already holds, kept as it is under the current rules, would come out the
    // same, so it is neither checked nor stored again.
    std::string form;
    const rules::Fit fit = Fit(col, row, text, form);
    if (fit == rules::Fit::Refuse) return false;
    // A kept text is stored as given and marked. A reformed text is stored unmarked, so a later
    // SetData of it runs the rules once more.
    const bool keep = fit == rules::Fit::Keep;
    return StoreText(col, row, keep ? text : std::string_view(form), keep, changed);
}

// With changed asked for, the header text shown before and after the write are compared. Setting a
// header to its own label therefore reports no change.
bool Sheet::SetHeaderText(std::int32_t col, std::int32_t row, std::string_view text, bool* changed) {
    if (changed) {
        const std::string before(Text(col, row));
        SetHeaderText(col, row, text, nullptr);
        *changed = Text(col, row) != before;
        return true;
    }
    std::optional<std::string> value;
    // An empty text removes the header's own text, and the label shows again.
    if (!text.empty()) value.emplace(text);
    if (row == 0 && col > 0) {
        // Clearing the header of a column never touched does not grow cols_.
        if (!value && static_cast<std::size_t>(col) > cols_.size()) return true;
        ColumnFor(col).header = std::move(value);
    } else if (col == 0 && row > 0) {
        if (!value && !RowAt(row)) return true;
        Row& r = RowFor(row);
        if (!r.extra) r.extra = std::make_unique<RowExtra>();
        r.extra->header = std::move(value);
        // Clearing the only setting of a row frees it.
        DropRowIfEmpty(row);
    } else {
        cornerText_ = std::move(value);
    }
    return true;
}

// Empty cells give false. Otherwise the text is parsed with the number format of the cell's type,
// which includes the decimal sign of its float format.
bool Sheet::Number(std::int32_t col, std::int32_t row, double& value) const {
    const std::string_view text = Text(col, row);
    if (text.empty()) return false;
    const SS_CELLTYPE& ct = TypeOf(col, row);
    return rules::ParseNumber(text, rules::NumberFormatOf(ct, ContextFor(ct, col, row)), value);
}

// rows is the last row with a non-empty cell, so rows that hold only settings do not count. The
// column count is cached until a write may have shrunk it.
void Sheet::DataCount(std::int32_t& cols, std::int32_t& rows) const {
    rows = 0;
    for (std::size_t i = rows_.size(); i > 0; --i)
        if (rows_[i - 1] && rows_[i - 1]->filled > 0) {
            rows = static_cast<std::int32_t>(i);
            break;
        }
    if (!dataColsKnown_) {
        dataCols_ = 0;
        for (const auto& r : rows_)
            if (r) dataCols_ = std::max(dataCols_, static_cast<std::int32_t>(r->ends.size()));
        dataColsKnown_ = true;
    }
    cols = dataCols_;
}

// Any change of the float format raises the rules generation. Stored texts are rewritten only when
// the decimal sign changes.
void Sheet::SetFloatFormat(const SS_FLOATFORMAT& f) {
    const char before = floatFormat_.cDecimalSign ? floatFormat_.cDecimalSign : '.';
    floatFormat_ = f;
    ++rulesGeneration_;
    const char after = f.cDecimalSign ? f.cDecimalSign : '.';
    if (before == after) return;
    // Number texts are kept with the decimal separator of their time.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row* r = rows_[i].get();
        if (!r) continue;
        for (std::size_t c = 1; c <= r->ends.size(); ++c) {
            const SS_CELLTYPE& ct = TypeOf(static_cast<std::int32_t>(c), static_cast<std::int32_t>(i + 1));
            // Byte 28 is the decimal sign of the cell's own float format (offset 27 plus 1). Only
            // float cells without their own decimal sign follow the window's sign.
            if (ct.Bytes[0] != SS_TYPE_FLOAT || ct.Bytes[28] != 0) continue;
            const std::uint32_t start = c == 1 ? 0 : r->ends[c - 2];
            // Each old sign becomes the new one, so '.' to ',' turns "1.50" into "1,50".
            for (std::uint32_t k = start; k < r->ends[c - 1]; ++k)
                if (r->text[k] == before) r->text[k] = after;
        }
    }
}

// ---- Blocks --------------------------------------------------------------------------

bool Sheet::ResolveBlock(std::int32_t& col, std::int32_t& row, std::int32_t& col2, std::int32_t& row2) const {
    // A start of -1 becomes 1, and an end of -1 becomes the data extent from DataCount. Ends are
    // then capped at the limits. (-1, -1, -1, -1) with data in 3 columns and 5 rows gives (1, 1,
    // 3, 5). An empty sheet gives an end of 0 below a start of 1, and callers then loop over
    // nothing.
    col = Norm(col), row = Norm(row), col2 = Norm(col2), row2 = Norm(row2);
    if (col == -1) col = 1;
    if (row == -1) row = 1;
    if (col < 0 || row < 0 || col > maxCols_ || row > maxRows_ || col2 < -1 || row2 < -1) return false;
    if (col2 == -1 || row2 == -1) {
        std::int32_t cols, rows;
        DataCount(cols, rows);
        if (col2 == -1) col2 = cols;
        if (row2 == -1) row2 = rows;
    }
    col2 = std::min(col2, maxCols_);
    row2 = std::min(row2, maxRows_);
    return true;
}

// Header texts in the block are cleared through SetData. Data texts are cleared with StoreText,
// which applies no rules.
bool Sheet::ClearRange(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) {
    if (!ResolveBlock(col, row, col2, row2)) return false;
    for (std::int32_t r = row; r <= row2; ++r) {
        if (r == 0) {
            for (std::int32_t c = col; c <= col2; ++c) SetData(c, 0, {});
            continue;
        }
        if (col == 0) SetData(0, r, {});
        const Row* existing = RowAt(r);
        if (!existing) continue;
        const std::int32_t last = std::min(col2, static_cast<std::int32_t>(existing->ends.size()));
        // Right to left: each cleared last cell is trimmed off at once, and cells already past the
        // trimmed ends are no-ops. The row is freed when nothing is left in it.
        for (std::int32_t c = last; c >= std::max(col, 1); --c) StoreText(c, r, {});
    }
    return true;
}

// Gives the block as text: cells split by tabs, and each row ended by CR LF. A first pass adds up
// the size. Returns 0 when the block is refused, too large, or the memory cannot be locked.
HGLOBAL Sheet::ClipOut(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) const {
    if (!ResolveBlock(col, row, col2, row2)) return 0;
    // Data cells are read straight from their rows' texts; header cells
    // (row 0 or column 0) through Text.
    const std::int32_t first = std::max(col, 1);
    auto dataBytes = [&](std::int32_t r) -> std::uint64_t {
        const Row* rw = RowAt(r);
        if (!rw || r == 0) return 0;
        const std::int32_t last = std::min(col2, static_cast<std::int32_t>(rw->ends.size()));
        if (last < first) return 0;
        // A row's texts are back to back, so the bytes of columns first to last are one span of
        // text.
        return rw->ends[last - 1] - (first == 1 ? 0 : rw->ends[first - 2]);
    };
    std::uint64_t size = 0;
    if (col2 >= col) {
        for (std::int32_t r = row; r <= row2; ++r) {
            // A row of col2 - col + 1 cells has col2 - col tabs, plus 2 bytes for CR LF. Columns 1
            // to 3 take 4 bytes besides their texts.
            size += static_cast<std::uint64_t>(col2 - col) + 2;
            if (r == 0)
                for (std::int32_t c = col; c <= col2; ++c) size += Text(c, 0).size();
            else
                size += (col == 0 ? Text(0, r).size() : 0) + dataBytes(r);
            // The result must stay within an int32 size.
            if (size > std::numeric_limits<std::int32_t>::max()) return 0;
        }
    }
    // One byte more than the texts, for the zero at the end.
    const HGLOBAL h = GlobalAlloc(GHND, static_cast<std::size_t>(size) + 1);
    char* out = static_cast<char*>(GlobalLock(h));
    if (!out) return 0;
    if (col2 >= col) {
        for (std::int32_t r = row; r <= row2; ++r) {
            const Row* rw = r == 0 ? nullptr : RowAt(r);
            const std::int32_t n = rw ? static_cast<std::int32_t>(rw->ends.size()) : 0;
            for (std::int32_t c = col; c <= col2; ++c) {
                if (c > col) *out++ = '\t';
                std::string_view t;
                // Header cells go through Text, so their labels are copied when they have no own
                // text.
                if (r == 0 || c == 0) t = Text(c, r);
                else if (c <= n) t = CellText(*rw, c);
                t.copy(out, t.size());
                out += t.size();
            }
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    GlobalUnlock(h);
    return h;
}

// Puts clipboard text into the block, each cell through SetData and its rules. A refused cell
// makes the result false, but the others are still written. Lines and cells past the block are
// ignored.
bool Sheet::ClipIn(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, std::string_view text) {
    if (!ResolveBlock(col, row, col2, row2)) return false;
    // Only the text before the first zero byte is read.
    text = text.substr(0, text.find('\0'));
    bool all = true;
    std::int32_t r = row;
    std::size_t pos = 0;
    while (pos < text.size() && r <= row2) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end;
        // CR LF counts as one line break, and a lone CR or LF as one each. "a\n\rb" therefore has
        // an empty middle line, which clears the first cell of its row.
        if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        std::int32_t c = col;
        while (c <= col2) {
            const std::size_t tab = line.find('\t');
            // "a\tb\r\nc" put at (1, 1) gives a in (1, 1), b in (2, 1) and c in (1, 2). A line
            // without a tab fills one cell.
            if (!SetData(c, r, line.substr(0, tab))) all = false;
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
            ++c;
        }
        ++r;
    }
    return all;
}

// Removes rows row to row2 and moves later rows up, with their texts and own settings. The row
// count itself is not changed.
bool Sheet::DeleteRows(std::int32_t row, std::int32_t row2) {
    if (row < 1 || row > maxRows_ || row2 < row) return false;
    row2 = std::min(row2, maxRows_);
    const std::size_t from = static_cast<std::size_t>(row - 1);
    const std::size_t to = std::min(rows_.size(), static_cast<std::size_t>(row2));
    if (from < to) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from), rows_.begin() + static_cast<std::ptrdiff_t>(to));
    while (!rows_.empty() && !rows_.back()) rows_.pop_back();
    // Row heights move up with their rows.
    std::map<std::int32_t, std::int32_t> heights;
    // Heights of deleted rows are dropped, and later ones move up by the number deleted. Deleting
    // 3 to 4 moves a height at 6 to 4.
    for (const auto& [r, h] : rowHeights_)
        if (r < row) heights.emplace(r, h);
        else if (r > row2) heights.emplace(r - (row2 - row + 1), h);
    rowHeights_ = std::move(heights);
    dataColsKnown_ = false;
    // The row number remembered for trimming may now name another row.
    lastWrittenRow_ = 0;
    // An edit in a deleted or moved row is ended.
    if (edit.active && edit.row >= row) edit.active = false;
    return true;
}

// ---- Cell types ---------------------------------------------------------------------

std::uint32_t Sheet::InternType(const SS_CELLTYPE& ct) {
    // A record interned lately is found again by a fold of its bytes, without
    // hashing it whole (kept records never change).
    std::uint64_t fold = 0;
    std::size_t i = 0;
    for (; i + 8 <= sizeof ct.Bytes; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, ct.Bytes + i, sizeof v);
        fold ^= v;
    }
    for (; i < sizeof ct.Bytes; ++i) fold ^= std::uint64_t{ct.Bytes[i]} << (8 * (i % 8));
    // Multiplying by the 64-bit golden-ratio constant and keeping the top 4 bits picks one of 16
    // slots. A slot holding 0 is empty.
    std::uint32_t& recent = recentTypes_[(fold * 0x9E3779B97F4A7C15u) >> 60];
    if (recent != 0 && std::memcmp(types_[recent - 1].Bytes, ct.Bytes, sizeof ct.Bytes) == 0) return recent;
    const std::string_view key(reinterpret_cast<const char*>(ct.Bytes), sizeof ct.Bytes);
    const auto it = typeIndex_.find(key);
    if (it != typeIndex_.end()) return recent = it->second;
    // Ids are 1-based positions in types_. types_ only grows, so an id stays valid for the
    // window's life.
    types_.push_back(ct);
    const auto id = static_cast<std::uint32_t>(types_.size());
    typeIndex_.emplace(key, id);
    return recent = id;
}

// The same text always gives the same 1-based id; 0 names no text.
std::uint32_t Sheet::InternText(std::string_view s) {
    const auto it = textIndex_.find(s);
    if (it != textIndex_.end()) return it->second;
    texts_.emplace_back(s);
    const auto id = static_cast<std::uint32_t>(texts_.size());
    textIndex_.emplace(s, id);
    return id;
}

std::string_view Sheet::TextRef(std::uint32_t ref) const {
    if (ref == 0 || ref > texts_.size()) return {};
    return texts_[ref - 1];
}

// Equal item lists share one id. listOfPointer_ maps the stored list's address back to that id, so
// GetCellType can name a list it shares without building its key.
std::uint32_t Sheet::InternList(ItemList items) {
    std::string key = ListKey(items);
    const auto it = listIndex_.find(key);
    if (it != listIndex_.end()) return it->second;
    lists_.push_back(std::make_shared<ItemList>(std::move(items)));
    const auto id = static_cast<std::uint32_t>(lists_.size());
    listIndex_.emplace(std::move(key), id);
    listOfPointer_.emplace(lists_.back().get(), id);
    return id;
}

// A data cell takes the newest of the window's, its column's and its own type. Header cells use no
// stamps: a column's or a row's own header type wins until a band setting clears it.
std::uint32_t Sheet::TypeIndexOf(std::int32_t col, std::int32_t row) const {
    if (IsDataCell(col, row)) {
        const Stamped<std::uint32_t>* best = &Newest(defaultType_, ColumnAt(col).type);
        const Row* r = RowAt(row);
        if (r && r->extra)
            if (const auto* own = r->extra->OwnType(col)) best = &Newest(*best, *own);
        return best->value;
    }
    if (row == 0 && col > 0) {
        const std::uint32_t own = ColumnAt(col).headerType;
        return own ? own : colHeaderType_;
    }
    if (col == 0 && row > 0) {
        const Row* r = RowAt(row);
        if (r && r->extra)
            if (const auto* own = r->extra->OwnType(0)) return own->value;
        return rowHeaderType_;
    }
    return cornerType_;
}

// Looks up the interned record; the address must be a cell, so the id is 1 or more.
const SS_CELLTYPE& Sheet::TypeOf(std::int32_t col, std::int32_t row) const {
    return types_[TypeIndexOf(col, row) - 1];
}

// Row -1 addresses a column's list, and (-1, -1) the window's. A cell takes the newest of the
// window's, its column's and its own list.
const std::shared_ptr<ItemList>* Sheet::ListSlot(std::int32_t col, std::int32_t row) const {
    if (row == -1) {
        if (col == -1) return &defaultList_.value;
        return &Newest(defaultList_, ColumnAt(col).list).value;
    }
    const Stamped<std::shared_ptr<ItemList>>* best = &Newest(defaultList_, ColumnAt(col).list);
    const Row* r = RowAt(row);
    if (r && r->extra)
        if (const auto* own = FindAt(r->extra->lists, col))
            if (own->stamp > best->stamp) best = own;
    return &best->value;
}

const ItemList& Sheet::Items(std::int32_t col, std::int32_t row) const {
    const std::shared_ptr<ItemList>& p = *ListSlot(col, row);
    return p ? *p : EmptyList();
}

// Besides cells, four kinds of address have a type. (0, -1) is the row-header band. (c, -1) is
// column c's setting, or the window default for c = -1. (-1, 0) is the column-header band. Others
// give nullptr.
const SS_CELLTYPE* Sheet::TypeAt(std::int32_t col, std::int32_t row) const {
    if (IsCell(col, row)) return &TypeOf(col, row);
    if (row == -1 && col == 0) return &types_[rowHeaderType_ - 1];
    if (row == -1 && col >= -1 && col <= maxCols_)
        return &types_[(col == -1 ? defaultType_ : Newest(defaultType_, ColumnAt(col).type)).value - 1];
    if (col == -1 && row == 0) return &types_[colHeaderType_ - 1];
    return nullptr;
}

std::int32_t Sheet::TypeCode(std::int32_t col, std::int32_t row) const {
    const SS_CELLTYPE* ct = TypeAt(Norm(col), Norm(row));
    // Addresses with no type give -1.
    return ct ? ct->Bytes[0] : -1;
}

// out must have room for count values. Columns are counted in 64 bits, so col + k cannot overflow,
// and columns past the int32 range give -1.
void Sheet::TypeCodes(std::int32_t col, std::int32_t row, std::int32_t count, std::int32_t* out) const {
    // The data cells of a data row as TypeIndexOf finds them, the row's own
    // types looked up once; any other address as TypeCode reads it.
    const std::int32_t r = Norm(row);
    const bool dataRow = r >= 1 && r <= maxRows_;
    const Row* held = dataRow ? RowAt(r) : nullptr;
    const RowExtra* extra = held ? held->extra.get() : nullptr;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int64_t c = std::int64_t{col} + k;
        if (dataRow && c >= 1 && c <= maxCols_) {
            const auto at = static_cast<std::int32_t>(c);
            const Stamped<std::uint32_t>* best = &Newest(defaultType_, ColumnAt(at).type);
            if (extra)
                if (const auto* own = extra->OwnType(at)) best = &Newest(*best, *own);
            out[k] = types_[best->value - 1].Bytes[0];
        } else {
            // Any address that is not a data cell, such as a header, goes through TypeCode.
            out[k] = c <= std::numeric_limits<std::int32_t>::max() ? TypeCode(static_cast<std::int32_t>(c), row) : -1;
        }
    }
}

// On failure the record is zeroed. Drop-down records keep 0 at offset 7, since SetCellType stores
// them that way.
bool Sheet::GetCellTypeWithoutList(std::int32_t col, std::int32_t row, SS_CELLTYPE& out) const {
    const SS_CELLTYPE* ct = TypeAt(Norm(col), Norm(row));
    if (!ct) {
        std::memset(out.Bytes, 0, sizeof out.Bytes);
        return false;
    }
    out = *ct;
    return true;
}

// Like GetCellTypeWithoutList, but a drop-down record gets at offset 7 the id of the list the cell
// shows, or 0 when it has none.
bool Sheet::GetCellType(std::int32_t col, std::int32_t row, SS_CELLTYPE& out) {
    col = Norm(col), row = Norm(row);
    const SS_CELLTYPE* ct = TypeAt(col, row);
    if (!ct) {
        std::memset(out.Bytes, 0, sizeof out.Bytes);
        return false;
    }
    out = *ct;
    if (out.Bytes[0] == SS_TYPE_COMBOBOX) {
        std::uint32_t id = 0;
        auto& p = const_cast<std::shared_ptr<ItemList>&>(*ListSlot(col, row));
        if (p) {
            // Lists made by ComboMessage are not yet interned. Interning them puts the stored copy
            // into the slot, so the next reading finds its id at once, and the items stay the
            // same.
            const auto known = listOfPointer_.find(p.get());
            if (known != listOfPointer_.end()) {
                id = known->second;
            } else {
                // The same items from the window's own store, so that the
                // next reading finds them at once.
                id = InternList(*p);
                p = lists_[id - 1];
            }
        }
        SSCellTypeSet<std::uint32_t>(out, 7, id);
    }
    return true;
}

// Valid addresses are cells, (c, -1) for a column or for every column with c = -1, and (-1, 0) for
// the column-header band.
bool Sheet::SetCellType(std::int32_t col, std::int32_t row, const SS_CELLTYPE& given) {
    col = Norm(col), row = Norm(row);
    const bool valid = IsCell(col, row) || (row == -1 && col >= -1 && col <= maxCols_) || (col == -1 && row == 0);
    if (!valid) return false;
    SS_CELLTYPE ct = given;
    std::shared_ptr<ItemList> list;
    const bool combo = ct.Bytes[0] == SS_TYPE_COMBOBOX;
    // The id at offset 7 picks one of the window's interned lists; 0 or an unknown id gives a new
    // empty list. The offset is zeroed before interning, so records that differ only by their list
    // share one type id.
    if (combo) {
        const auto id = SSCellTypeGet<std::uint32_t>(ct, 7);
        list = (id >= 1 && id <= lists_.size()) ? lists_[id - 1] : std::make_shared<ItemList>();
        SSCellTypeSet<std::uint32_t>(ct, 7, 0);
    }
    const std::uint32_t t = InternType(ct);
    // The type and the list get the same stamp, so both outrank every earlier setting.
    const std::uint64_t s = Stamp();
    // The rules of the cell, or of every data cell, may be others now.
    if (IsDataCell(col, row))
        UnmarkKeptAsIs(col, row);
    else
        ++rulesGeneration_;
    if (IsDataCell(col, row)) {
        Row& r = RowFor(row);
        if (!r.extra) r.extra = std::make_unique<RowExtra>();
        // (Room for the columns that have settings of their own.)
        r.extra->SetOwnType(col, {t, s}, cols_.size() + 1);
        if (combo) SetAt(r.extra->lists, col, Stamped<std::shared_ptr<ItemList>>{list, s});
        // A number cell shows its number with the decimals of its new type.
        if (ct.Bytes[0] == SS_TYPE_FLOAT) {
            // The text is copied first, because SetData rewrites the very row string that Text's
            // view points into.
            const std::string text(Text(col, row));
            if (!text.empty()) SetData(col, row, text);
        }
    } else if (row == -1 && col >= 1) {
        // The column's type becomes its newest setting. Cells with own types keep them only if set
        // later.
        Column& c = ColumnFor(col);
        c.type = {t, s};
        if (combo) c.list = {list, s};
    } else if (row == -1 && col == -1) {
        defaultType_ = {t, s};
        if (combo) defaultList_ = {list, s};
    } else if (row == 0 && col >= 1) {
        ColumnFor(col).headerType = t;
    } else if (col == 0 && row >= 1) {
        Row& r = RowFor(row);
        if (!r.extra) r.extra = std::make_unique<RowExtra>();
        r.extra->SetOwnType(0, {t, s});
    } else if (col == 0 && row == 0) {
        cornerType_ = t;
    } else if (col == -1 && row == 0) {
        // The band setting replaces every column's own header type.
        colHeaderType_ = t;
        for (Column& c : cols_) c.headerType = 0;
    } else {  // col 0, row -1: the row-header band
        // The band setting removes every row's own header type and trims the unset entries left at
        // the end. The loop reads rows_.size() again, because DropRowIfEmpty may shorten rows_.
        rowHeaderType_ = t;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            Row* r = rows_[i].get();
            if (!r || !r->extra) continue;
            auto& v = r->extra->types;
            if (!v.empty()) v.front() = {};
            while (!v.empty() && v.back().stamp == 0) v.pop_back();
            DropRowIfEmpty(static_cast<std::int32_t>(i + 1));
        }
    }
    return true;
}

// ---- Drop-down lists -------------------------------------------------------------------

const ItemList* Sheet::ComboList(std::int32_t col, std::int32_t row) const {
    // Lists exist only for columns (row -1) and data cells. Other addresses give nullptr, which
    // ComboMessage answers with CB_ERR.
    col = Norm(col), row = Norm(row);
    const bool column = row == -1 && col >= 1 && col <= maxCols_;
    return column || IsDataCell(col, row) ? &Items(col, row) : nullptr;
}

LRESULT Sheet::ComboMessage(std::int32_t col, std::int32_t row, UINT msg, WPARAM w, LPARAM l) {
    const ItemList* list = ComboList(col, row);
    if (!list) return CB_ERR;
    const ItemList& items = *list;
    col = Norm(col), row = Norm(row);
    const bool column = row == -1;
    // wParam is read as signed, so a negative index is out of the list.
    const auto index = static_cast<std::int64_t>(static_cast<std::intptr_t>(w));
    const bool inList = index >= 0 && static_cast<std::uint64_t>(index) < items.size();
    switch (msg) {
        case CB_GETCOUNT: return static_cast<LRESULT>(items.size());
        case CB_GETLBTEXTLEN: return inList ? static_cast<LRESULT>(items[index].size()) : CB_ERR;
        case CB_GETLBTEXT: {
            // The buffer needs room for the item and a zero byte.
            char* buffer = reinterpret_cast<char*>(l);
            if (!inList || !buffer) return CB_ERR;
            const std::string& item = items[index];
            item.copy(buffer, item.size());
            buffer[item.size()] = '\0';
            return static_cast<LRESULT>(item.size());
        }
        case CB_SETCURSEL:
            if (column) return CB_ERR;
            // An index out of the list clears the cell and reports CB_ERR. An index in the list
            // writes the item through SetData, which may still refuse it.
            if (!inList) {
                SetData(col, row, {});
                return CB_ERR;
            }
            return SetData(col, row, std::string(items[index])) ? static_cast<LRESULT>(index) : CB_ERR;
        case CB_RESETCONTENT:
        case CB_ADDSTRING: break;
        default: return CB_ERR;
    }
    // Adding from a null lParam is refused before anything changes.
    if (msg == CB_ADDSTRING && l == 0) return CB_ERR;
    // A change: the list of the column, or the cell's own list (made from
    // the list it showed), becomes the newest setting.
    Stamped<std::shared_ptr<ItemList>>* slot;
    if (column) {
        slot = &ColumnFor(col).list;
    } else {
        Row& r = RowFor(row);
        if (!r.extra) r.extra = std::make_unique<RowExtra>();
        // A cell with no own entry, or with one that is not the list in effect, gets an entry
        // holding the list it shows, with stamp 0 for now. Changes then start from what the user
        // sees.
        auto* own = FindAt(r.extra->lists, col);
        if (!own || own->value.get() != ListSlot(col, row)->get()) {
            SetAt(r.extra->lists, col, Stamped<std::shared_ptr<ItemList>>{*ListSlot(col, row), 0});
            own = FindAt(r.extra->lists, col);
        }
        slot = own;
    }
    // A reset always makes a new empty list, so others sharing the old one keep it.
    if (msg == CB_RESETCONTENT) {
        slot->value = std::make_shared<ItemList>();
    } else if (!slot->value || slot->value.use_count() > 1) {
        slot->value = slot->value ? std::make_shared<ItemList>(*slot->value) : std::make_shared<ItemList>();
    }
    // The changed list becomes the newest setting for its column or cell.
    slot->stamp = Stamp();
    // A column's list feeds the rules of all its cells, so the generation is raised. A cell's list
    // feeds only its own rules.
    if (column)
        ++rulesGeneration_;
    else
        UnmarkKeptAsIs(col, row);
    if (msg == CB_RESETCONTENT) return CB_OKAY;
    const std::string_view item(reinterpret_cast<const char*>(l));
    // Items are cut to 255 bytes. The result is the new item's index.
    slot->value->emplace_back(item.substr(0, SS_COMBO_ITEM_MAX));
    return static_cast<LRESULT>(slot->value->size() - 1);
}

// ---- Columns and locks ------------------------------------------------------------------

bool Sheet::SetColID(std::int32_t col, std::string_view id) {
    // Only columns from 1 up to the column count take an id. An empty id removes it.
    if (col < 1 || col > maxCols_) return false;
    Column& c = ColumnFor(col);
    if (id.empty()) c.id.reset();
    else c.id.emplace(id);
    return true;
}

std::optional<std::string_view> Sheet::ColID(std::int32_t col) const {
    if (col < 1 || col > maxCols_) return std::nullopt;
    const Column& c = ColumnAt(col);
    if (!c.id) return std::nullopt;
    return std::string_view(*c.id);
}

// The first column with the id, or -1 when none has it. Only columns within the count are
// searched.
std::int32_t Sheet::ColFromID(std::string_view id) const {
    const std::size_t n = std::min(cols_.size(), static_cast<std::size_t>(maxCols_));
    for (std::size_t i = 0; i < n; ++i)
        if (cols_[i].id && *cols_[i].id == id) return static_cast<std::int32_t>(i + 1);
    return -1;
}

// Every call takes a fresh stamp, so the latest of the window, column, row and cell settings wins.
// After locking column 2 and then unlocking row 5, cell (2, 5) is unlocked; locking column 2 again
// locks it.
bool Sheet::SetLock(std::int32_t col, std::int32_t row, bool lock) {
    col = Norm(col), row = Norm(row);
    const Stamped<bool> v{lock, Stamp()};
    if (col == -1 && row == -1) {
        defaultLock_ = v;
    } else if (row == -1 && col >= 1 && col <= maxCols_) {
        ColumnFor(col).lock = v;
    } else if (col == -1 && row >= 1 && row <= maxRows_) {
        Row& r = RowFor(row);
        if (!r.extra) r.extra = std::make_unique<RowExtra>();
        r.extra->lock = v;
    } else if (IsDataCell(col, row)) {
        Row& r = RowFor(row);
        if (!r.extra) r.extra = std::make_unique<RowExtra>();
        SetAt(r.extra->locks, col, v);
    } else {
        return false;
    }
    return true;
}

bool Sheet::Lock(std::int32_t col, std::int32_t row) const {
    col = Norm(col), row = Norm(row);
    const bool column = col >= 1 && col <= maxCols_, inRow = row >= 1 && row <= maxRows_;
    // Headers and addresses out of range read as unlocked.
    if (col == -1 && row == -1) return defaultLock_.value;
    if (row == -1 && column) return Newest(defaultLock_, ColumnAt(col).lock).value;
    const Row* r = RowAt(row);
    const RowExtra* extra = r ? r->extra.get() : nullptr;
    if (col == -1 && inRow) return extra ? Newest(defaultLock_, extra->lock).value : defaultLock_.value;
    if (!column || !inRow) return false;
    Stamped<bool> best = Newest(defaultLock_, ColumnAt(col).lock);
    if (extra) {
        best = Newest(best, extra->lock);
        if (const auto* own = FindAt(extra->locks, col)) best = Newest(best, *own);
    }
    return best.value;
}

void Sheet::Locks(std::int32_t col, std::int32_t row, std::int32_t count, BOOL* out) const {
    // The data cells of a data row as Lock finds them, the row's settings
    // looked up once; any other address as Lock reads it.
    const std::int32_t r = Norm(row);
    const bool dataRow = r >= 1 && r <= maxRows_;
    const Row* held = dataRow ? RowAt(r) : nullptr;
    const RowExtra* extra = held ? held->extra.get() : nullptr;
    // The newest of the settings applies, and no two settings made share a
    // stamp (those never made have 0 and lose to the window's): the row's
    // setting may be weighed before the column's.
    const Stamped<bool>& window = extra ? Newest(defaultLock_, extra->lock) : defaultLock_;
    const bool own = extra && !extra->locks.empty();
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int64_t c = std::int64_t{col} + k;
        bool lock = false;
        if (dataRow && c >= 1 && c <= maxCols_) {
            const auto at = static_cast<std::int32_t>(c);
            const Stamped<bool>* best = &Newest(window, ColumnAt(at).lock);
            if (own)
                if (const auto* cell = FindAt(extra->locks, at)) best = &Newest(*best, *cell);
            lock = best->value;
        } else if (c <= std::numeric_limits<std::int32_t>::max()) {
            lock = Lock(static_cast<std::int32_t>(c), row);
        }
        out[k] = lock ? SS_TRUE : SS_FALSE;
    }
}

bool Sheet::ShowCol(std::int32_t col, bool show) {
    if (col < 1 || col > maxCols_) return false;
    // Showing a column never touched creates no entry for it.
    if (show && ColumnAt(col).hidden == false) return true;
    ColumnFor(col).hidden = !show;
    return true;
}

bool Sheet::ColHidden(std::int32_t col) const { return ColumnAt(col).hidden; }

bool Sheet::SetColWidth(std::int32_t col, double width) {
    // !(width >= 0) also refuses NaN.
    if (!(width >= 0) || width > 10000) return false;
    col = Norm(col);
    // The default width is set, and each column's own width falls back to it.
    if (col == -1) {
        opt.defaultColWidth = width;
        for (Column& c : cols_) c.width = -1;
        return true;
    }
    if (col == 0) {
        // Column 0 is the row-header band, stored in pixels: a width of 2.5 with 8-pixel units
        // gives 20.
        metrics.rowHeaderWidth = static_cast<std::int32_t>(std::lround(width * metrics.unitWidth));
        return true;
    }
    if (col > maxCols_) return false;
    ColumnFor(col).width = width;
    return true;
}

double Sheet::ColWidth(std::int32_t col) const {
    // Divides by at least 1, so a unit width of 0 cannot divide by zero.
    if (col == 0) return static_cast<double>(metrics.rowHeaderWidth) / std::max(metrics.unitWidth, 1);
    const double w = ColumnAt(col).width;
    return w >= 0 ? w : opt.defaultColWidth;
}

// ---- Fonts and borders ---------------------------------------------------------------------

namespace {

// A range setting of the raw block: -1 stays "every", the header band is 0.
bool MakeRange(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, RangeSetting& s) {
    // Normalised corners may be -1 for "every" or 0 for the header band; anything lower is
    // refused.
    s.col = Sheet::Norm(col), s.row = Sheet::Norm(row), s.col2 = Sheet::Norm(col2), s.row2 = Sheet::Norm(row2);
    if (s.col < -1 || s.row < -1 || s.col2 < -1 || s.row2 < -1) return false;
    // A start of -1 covers everything, so its end is made -1 too. The end must be -1 or not below
    // the start.
    if (s.col == -1) s.col2 = -1;
    if (s.row == -1) s.row2 = -1;
    return (s.col2 == -1 || s.col2 >= s.col) && (s.row2 == -1 || s.row2 >= s.row);
}

// Outer covers inner when it does so in both directions. Columns 2 to -1 cover 3 to -1, but
// columns 2 to 6 do not, since an open inner end passes any closed outer end.
bool Covers(const RangeSetting& outer, const RangeSetting& inner) {
    auto covers = [](std::int32_t a, std::int32_t a2, std::int32_t b, std::int32_t b2) {
        if (a == -1) return true;
        if (b == -1) return false;
        return b >= a && (a2 == -1 || (b2 != -1 && b2 <= a2));
    };
    return covers(outer.col, outer.col2, inner.col, inner.col2) && covers(outer.row, outer.row2, inner.row, inner.row2);
}

void AddRange(std::vector<RangeSetting>& v, const RangeSetting& s) {
    // An older setting is dropped when the new one covers it and has every kind bit the old one
    // had. Older borders with other sides stay. Fonts have kind 0, so any covered font goes.
    std::erase_if(v, [&](const RangeSetting& old) { return (old.kind & ~s.kind) == 0 && Covers(s, old); });
    v.push_back(s);
}

}  // namespace

bool Sheet::SetFont(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, HFONT font) {
    RangeSetting s{};
    if (!MakeRange(col, row, col2, row2, s)) return false;
    s.value = font;
    AddRange(fonts_, s);
    return true;
}

// The newest setting that covers the cell wins. 0 means no font was set.
HFONT Sheet::Font(std::int32_t col, std::int32_t row) const {
    for (auto it = fonts_.rbegin(); it != fonts_.rend(); ++it)
        if (InRange(col, it->col, it->col2) && InRange(row, it->row, it->row2)) return static_cast<HFONT>(it->value);
    return 0;
}

bool Sheet::SetBorder(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, std::uint16_t type,
                      std::uint16_t style, COLORREF color) {
    RangeSetting s{};
    // Type holds the side bits; a type of 0 is refused.
    if (!MakeRange(col, row, col2, row2, s) || type == 0) return false;
    s.kind = type;
    s.value = style;
    s.value2 = static_cast<std::uint32_t>(color);
    AddRange(borders_, s);
    return true;
}

// The newest setting that includes the side wins. A style of 0 hides older ones and gives false.
bool Sheet::Border(std::int32_t col, std::int32_t row, std::uint16_t side, std::uint16_t& style, COLORREF& color) const {
    col = Norm(col), row = Norm(row);
    for (auto it = borders_.rbegin(); it != borders_.rend(); ++it)
        if ((it->kind & side) && InRange(col, it->col, it->col2) && InRange(row, it->row, it->row2)) {
            style = static_cast<std::uint16_t>(it->value);
            color = static_cast<COLORREF>(static_cast<std::uint32_t>(it->value2));
            return style != 0;
        }
    style = 0;
    color = 0;
    return false;
}

// ---- Geometry ---------------------------------------------------------------------------------

std::int32_t Sheet::ColPixels(std::int32_t col) const {
    // Column 0 has width only while row headers are shown. A hidden column has none.
    if (col == 0) return metrics.rowHeaders ? metrics.rowHeaderWidth : 0;
    if (ColHidden(col)) return 0;
    return static_cast<std::int32_t>(std::lround(ColWidth(col) * metrics.unitWidth));
}

std::int32_t Sheet::RowPixels(std::int32_t row) const {
    // Row 0 has height only while column headers are shown. Other rows use their own height, or
    // the default.
    if (row == 0 && !metrics.colHeaders) return 0;
    if (!rowHeights_.empty()) {
        const auto it = rowHeights_.find(row);
        if (it != rowHeights_.end()) return it->second;
    }
    return metrics.rowHeight;
}

bool Sheet::SetRowHeight(std::int32_t row, std::int32_t pixels) {
    row = Norm(row);
    // Row 0 is the column-header row and may get its own height too.
    if (row < 0 || row > maxRows_ || pixels < 1 || pixels > 10000) return false;
    rowHeights_[row] = pixels;
    return true;
}

namespace {

// The header, the frozen ones and the scrolled ones from `first`, while they
// begin within `extent` pixels; those of no size are left out.
template <class Pixels>
void Spans(std::vector<Span>& out, Pixels pixels, std::int32_t frozen, std::int32_t first, std::int32_t max,
           std::int32_t extent) {
    // With 2 frozen rows and a first scrolled row of 5, the order is 0, 1, 2, 5, 6 and so on,
    // until one begins at or past extent. at is 64-bit, so adding up large sizes cannot overflow.
    out.clear();
    std::int64_t at = 0;
    auto add = [&](std::int32_t i) {
        const std::int32_t size = pixels(i);
        if (size > 0) out.push_back({i, static_cast<std::int32_t>(at), size});
        at += size;
    };
    add(0);
    for (std::int32_t i = 1; i <= std::min(frozen, max) && at < extent; ++i) add(i);
    for (std::int32_t i = std::max(first, frozen + 1); i <= max && at < extent; ++i) add(i);
}

}  // namespace

void Sheet::VisibleCols(std::vector<Span>& out) const {
    Spans(out, [this](std::int32_t c) { return ColPixels(c); }, frozenCols, leftCol, maxCols_, metrics.clientWidth);
}

void Sheet::VisibleRows(std::vector<Span>& out) const {
    Spans(out, [this](std::int32_t r) { return RowPixels(r); }, frozenRows, topRow, maxRows_, metrics.clientHeight);
}

namespace {

// The height left for the scrolled rows.
std::int64_t RowRoom(const Sheet& s) {
    // The client height minus the header row and the frozen rows; it may be zero or less.
    std::int64_t room = s.metrics.clientHeight - s.RowPixels(0);
    for (std::int32_t r = 1; r <= std::min(s.frozenRows, s.MaxRows()) && room > 0; ++r) room -= s.RowPixels(r);
    return room;
}

}  // namespace

// Counts the rows from topRow that fit whole, but gives at least 1, so paging always moves.
std::int32_t Sheet::PageRows() const {
    const std::int64_t room = RowRoom(*this);
    std::int64_t used = 0;
    std::int32_t n = 0;
    for (std::int32_t r = topRow; r <= maxRows_ && used + RowPixels(r) <= room; ++r) used += RowPixels(r), ++n;
    return std::max(n, 1);
}

void Sheet::ClampTopLeft() {
    // Columns 1 to 10 with 3 frozen keep leftCol within 4 to 10. With 12 frozen, the lower bound
    // becomes 10.
    leftCol = std::clamp(leftCol, std::min(frozenCols + 1, std::max(maxCols_, 1)), std::max(maxCols_, 1));
    topRow = std::clamp(topRow, std::min(frozenRows + 1, std::max(maxRows_, 1)), std::max(maxRows_, 1));
}

// False for a hidden header band, for a scrolled cell before the first one shown, and for a cell
// that begins outside the client area. Right and bottom may pass the client edge.
bool Sheet::CellRect(std::int32_t col, std::int32_t row, RECT& rc) const {
    col = Norm(col), row = Norm(row);
    if (!IsCell(col, row)) return false;
    if ((col == 0 && ColPixels(0) == 0) || (row == 0 && RowPixels(0) == 0)) return false;
    std::int64_t x = 0, y = 0;
    if (col > 0) {
        x = ColPixels(0);
        if (col > frozenCols && col < leftCol) return false;
        for (std::int32_t c = 1; c <= std::min(frozenCols, col - 1); ++c) x += ColPixels(c);
        // Summing stops once past the client width, so a far cell is not walked to.
        for (std::int32_t c = leftCol; c < col && x < metrics.clientWidth; ++c) x += ColPixels(c);
    }
    if (row > 0) {
        y = RowPixels(0);
        if (row > frozenRows && row < topRow) return false;
        for (std::int32_t r = 1; r <= std::min(frozenRows, row - 1); ++r) y += RowPixels(r);
        for (std::int32_t r = topRow; r < row && y < metrics.clientHeight; ++r) y += RowPixels(r);
    }
    if (x >= metrics.clientWidth || y >= metrics.clientHeight) return false;
    rc.left = static_cast<std::int32_t>(x);
    rc.top = static_cast<std::int32_t>(y);
    rc.right = static_cast<std::int32_t>(x + ColPixels(col));
    rc.bottom = static_cast<std::int32_t>(y + RowPixels(row));
    return true;
}

// Rows are found before columns, and the span vector is reused for both.
bool Sheet::CellFromPixel(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) const {
    if (x < 0 || y < 0 || x >= metrics.clientWidth || y >= metrics.clientHeight) return false;
    std::vector<Span> spans;
    auto find = [&](std::int32_t v, std::int32_t& out) {
        for (const Span& s : spans)
            if (v >= s.start && v < s.start + s.size) return out = s.index, true;
        return false;
    };
    VisibleRows(spans);
    if (!find(y, row)) return false;
    VisibleCols(spans);
    return find(x, col);
}

void Sheet::BottomRight(std::int32_t& col, std::int32_t& row) const {
    std::vector<Span> spans;
    VisibleCols(spans);
    // When only the header, or nothing, is in sight, the last frozen column stands in.
    col = spans.empty() || spans.back().index == 0 ? std::min(frozenCols, maxCols_) : spans.back().index;
    VisibleRows(spans);
    row = spans.empty() || spans.back().index == 0 ? std::min(maxRows_, frozenRows > 0 ? 1 : topRow) : spans.back().index;
}

namespace {

// The first scrolled column or row from which `target` is in sight whole in
// `room` pixels, not after the current `first`.
template <class Pixels>
std::int32_t FirstShowing(Pixels pixels, std::int32_t frozen, std::int32_t first, std::int32_t target, std::int64_t room) {
    // A target before first becomes first. A target that fits whole from first keeps first.
    // Otherwise the walk goes back from the target while the column before fits, never into the
    // frozen ones. With 100 pixels, 30-pixel columns, first 1 and target 5: 150 pixels do not fit,
    // so 5, 4 and 3 make 90, and 3 is the result.
    if (target < first) return target;
    std::int64_t used = 0;
    for (std::int32_t i = first; i <= target && used <= room; ++i) used += pixels(i);
    if (used <= room) return first;
    std::int32_t top = target;
    used = pixels(target);
    while (top - 1 > frozen && used + pixels(top - 1) <= room) used += pixels(--top);
    return std::max(top, first);
}

}  // namespace

// Frozen columns and rows are always in sight, so only scrolled ones move the view. Returns
// whether leftCol or topRow changed.
bool Sheet::ScrollIntoView(std::int32_t col, std::int32_t row) {
    const std::int32_t oldLeft = leftCol, oldTop = topRow;
    if (col > frozenCols && col <= maxCols_) {
        std::int64_t room = metrics.clientWidth - ColPixels(0);
        for (std::int32_t c = 1; c <= frozenCols; ++c) room -= ColPixels(c);
        leftCol = FirstShowing([this](std::int32_t c) { return ColPixels(c); }, frozenCols, leftCol, col, room);
    }
    if (row > frozenRows && row <= maxRows_)
        topRow = FirstShowing([this](std::int32_t r) { return RowPixels(r); }, frozenRows, topRow, row, RowRoom(*this));
    return leftCol != oldLeft || topRow != oldTop;
}

}  // namespace gridlib
