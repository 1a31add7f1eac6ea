// The sheet of one grid: its cells, cell types, drop-down lists, column
// settings, locks, options and grid state (active cell, selected block,
// scrolling, the user's edit). Internal to the library: the SS... functions
// of gridlib/Spread.h are its interface, and their rules are stated there.
// Standard library only.
//
// Storage: a row holds the texts of its cells back to back in one string
// with the end offset of each column's text, up to its last non-empty cell;
// rows that hold nothing are not allocated, so an empty cell costs no memory.
// Cell types, lists and texts of the whole window are kept once each and
// referred to by number. Which of a cell's own setting, its row's, its
// column's or the window's default applies is decided by which was made last.
// A row marks the cells whose text its type's rules keep as it is, so that
// writing the same text again costs no second check.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gridlib/CellRules.h"
#include "gridlib/SSTypes.h"

namespace gridlib {

using ItemList = std::vector<std::string>;

// A setting with the moment it was made (0: never).
template <class T>
struct Stamped {
    T value{};
    std::uint64_t stamp = 0;
};

// The user's edit of one cell.
struct EditSession {
    bool active = false;
    std::int32_t col = 0, row = 0;
    std::string text;      // what the editor holds
    std::string original;  // the cell's text when the edit started
    std::size_t caret = 0;
    bool replace = false;  // the next typed character replaces the whole text
    bool dropped = false;  // a drop-down cell's list is open
    std::int32_t highlight = -1;  // the item marked in the open list
    std::string search;    // what was typed into a list-only cell
    bool calendar = false;  // a date cell's calendar is open
    std::int32_t calDay = 0, calMonth = 0, calYear = 0;  // the date marked in it
};

// A range setting (fonts, borders): the block and its value, newest last.
struct RangeSetting {
    std::int32_t col, row, col2, row2;  // normalised; 0 is the header band
    std::uint32_t kind;                 // borders: the sides
    std::uint64_t value;
    std::uint64_t value2;
};

// The options that the SS... getters and setters keep.
struct SheetOptions {
    std::int32_t bools[SSB_COUNT];
    std::int32_t editEnterAction = SS_ENTERACTION_NONE;
    std::int32_t buttonDrawMode = 0;
    std::int32_t operationMode = 0;
    std::int32_t unitType = 0;
    std::uint16_t selBlockOptions = SS_SELBLOCK_COLS | SS_SELBLOCK_ROWS | SS_SELBLOCK_BLOCKS | SS_SELBLOCK_ALL;
    std::uint16_t userResize = 3;
    std::int32_t virtualMax = -1;
    std::int32_t virtualRows = 4, virtualOverlap = 0;
    std::uint16_t virtualStyle = 0;
    BOOL virtualScrollSpecial = 0;
    std::uint16_t virtualScrollOptions = 0;
    std::int16_t twoDigitYearMax = 2059;
    std::int32_t colHeaderRows = 1, colHeadersAutoTextIndex = 1;
    std::int32_t rowHeaderCols = 1, rowHeadersAutoTextIndex = 1;
    std::int16_t appearance = 0;
    std::int32_t colHeaderDisplay = SS_HEADERDISPLAY_LETTERS, rowHeaderDisplay = SS_HEADERDISPLAY_NUMBERS;
    std::uint32_t gridType = 3;
    COLORREF gridColor = 0xC0C0C0;
    std::int32_t backColorStyle = 0;
    COLORREF grayBack = 0x808080, grayFore = 0;
    COLORREF shadowColor, shadowText, shadowDark, shadowLight;
    std::int32_t startingCol = 1, startingRow = 1;
    std::int32_t sheetCount = 1, activeSheet = 1, sheet = 1, tabStripLeftSheet = 1, tabStripPolicy = 0;
    double tabStripRatio = 0.5;
    HFONT tabStripFont = 0;
    std::int16_t tipStatus = 0;
    std::int32_t tipDelay = 500;
    SS_LOGFONT tipFont{};
    COLORREF tipBack, tipFore = 0;
    double defaultColWidth = 8.0;
    SheetOptions();
};

// Pixel geometry of the view: client size, the width of one column-width
// unit, the height of a row (of the rows without a height of their own) and
// of the row-header column, and which header bands are shown.
struct SheetMetrics {
    std::int32_t clientWidth = 185, clientHeight = 105;
    std::int32_t unitWidth = 7, rowHeight = 17, rowHeaderWidth = 40;
    bool colHeaders = true, rowHeaders = true;
};

// A column or row in sight: its number, its first pixel and its size in
// pixels (the last one may reach beyond the client area).
struct Span {
    std::int32_t index, start, size;
};

class Sheet {
public:
    Sheet();
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // ---- Addresses. The header band -32767 is kept as 0.
    static std::int32_t Norm(std::int32_t v) { return v == SS_HEADER ? 0 : v; }
    bool IsDataCell(std::int32_t col, std::int32_t row) const {
        return col >= 1 && row >= 1 && col <= maxCols_ && row <= maxRows_;
    }
    // A data cell or a header cell (normalised address).
    bool IsCell(std::int32_t col, std::int32_t row) const {
        return col >= 0 && row >= 0 && col <= maxCols_ && row <= maxRows_;
    }

    // ---- Size
    std::int32_t MaxCols() const { return maxCols_; }
    std::int32_t MaxRows() const { return maxRows_; }
    bool SetMaxCols(std::int32_t n);
    bool SetMaxRows(std::int32_t n);

    // ---- Data (normalised addresses)
    // The cell's text; a header cell gives its own text, else its label.
    // The view stays good until the sheet changes.
    std::string_view Text(std::int32_t col, std::int32_t row) const;
    // Text(col, row).size() for columns 1 to count of a row, into out[0 .. count - 1].
    void TextLengths(std::int32_t row, std::int32_t count, std::int32_t* out) const;
    // A data cell's text when it is known to be one that its type's rules
    // keep as it is (SetData of it would change nothing); else nothing.
    std::optional<std::string_view> KeptText(std::int32_t col, std::int32_t row) const;
    // Writes a text through the cell type's rules; false when refused.
    // `changed` (when given) tells whether the cell's text is another now.
    bool SetData(std::int32_t col, std::int32_t row, std::string_view text, bool* changed = nullptr);
    // Whether `text` fits the cell, and the text the cell would keep.
    rules::Fit Fit(std::int32_t col, std::int32_t row, std::string_view text, std::string& out) const;
    bool Number(std::int32_t col, std::int32_t row, double& value) const;
    // Highest column and row holding data (0, 0 when none).
    void DataCount(std::int32_t& cols, std::int32_t& rows) const;
    // Resolves a block (raw addresses; -1 starts are 1, -1 ends the last
    // column or row holding data, ends beyond the sheet are cut); false when
    // it names no cells of the sheet.
    bool ResolveBlock(std::int32_t& col, std::int32_t& row, std::int32_t& col2, std::int32_t& row2) const;
    bool ClearRange(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2);
    HGLOBAL ClipOut(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) const;
    bool ClipIn(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, std::string_view text);
    bool DeleteRows(std::int32_t row, std::int32_t row2);
    const SS_FLOATFORMAT& FloatFormat() const { return floatFormat_; }
    void SetFloatFormat(const SS_FLOATFORMAT& f);

    // ---- Cell types (raw addresses)
    bool GetCellType(std::int32_t col, std::int32_t row, SS_CELLTYPE& out);
    // The same record as it is kept: a drop-down's without its list number.
    bool GetCellTypeWithoutList(std::int32_t col, std::int32_t row, SS_CELLTYPE& out) const;
    // Byte 0 of the record GetCellType gives, -1 where it gives none.
    std::int32_t TypeCode(std::int32_t col, std::int32_t row) const;
    // TypeCode of columns col to col + count - 1 of a row, into out[0 .. count - 1].
    void TypeCodes(std::int32_t col, std::int32_t row, std::int32_t count, std::int32_t* out) const;
    bool SetCellType(std::int32_t col, std::int32_t row, const SS_CELLTYPE& ct);
    // The type that applies to a cell (normalised address).
    const SS_CELLTYPE& TypeOf(std::int32_t col, std::int32_t row) const;
    // Texts and lists that records refer to (0 is none).
    std::uint32_t InternText(std::string_view s);
    std::string_view TextRef(std::uint32_t ref) const;
    std::uint32_t InternList(ItemList items);

    // ---- Drop-down lists (raw addresses)
    LRESULT ComboMessage(std::int32_t col, std::int32_t row, UINT msg, WPARAM w, LPARAM l);
    const ItemList& Items(std::int32_t col, std::int32_t row) const;
    // The list that ComboMessage works on, null where it answers CB_ERR.
    const ItemList* ComboList(std::int32_t col, std::int32_t row) const;

    // ---- Columns, locks
    bool SetColID(std::int32_t col, std::string_view id);
    std::optional<std::string_view> ColID(std::int32_t col) const;
    std::int32_t ColFromID(std::string_view id) const;
    bool SetLock(std::int32_t col, std::int32_t row, bool lock);
    bool Lock(std::int32_t col, std::int32_t row) const;
    // Lock of columns col to col + count - 1 of a row, into out[0 .. count - 1].
    void Locks(std::int32_t col, std::int32_t row, std::int32_t count, BOOL* out) const;
    bool ShowCol(std::int32_t col, bool show);
    bool ColHidden(std::int32_t col) const;
    bool SetColWidth(std::int32_t col, double width);
    double ColWidth(std::int32_t col) const;

    // ---- Ranges kept for the view: fonts and borders
    bool SetFont(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, HFONT font);
    HFONT Font(std::int32_t col, std::int32_t row) const;
    bool SetBorder(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, std::uint16_t type,
                   std::uint16_t style, COLORREF color);
    bool Border(std::int32_t col, std::int32_t row, std::uint16_t side, std::uint16_t& style, COLORREF& color) const;

    // ---- Geometry (client pixels). Column and row 0 are the header bands (0
    // pixels when hidden). A row's own height (SetRowHeight, row 0 the
    // column-header row) replaces the metrics' row height.
    std::int32_t ColPixels(std::int32_t col) const;
    std::int32_t RowPixels(std::int32_t row) const;
    bool SetRowHeight(std::int32_t row, std::int32_t pixels);
    // The columns and rows in sight, in drawing order: the header, the frozen
    // ones, then the scrolled ones from the left column or top row.
    void VisibleCols(std::vector<Span>& out) const;
    void VisibleRows(std::vector<Span>& out) const;
    // The scrolled rows that fit whole below the header and the frozen rows
    // (at least 1): the page of Page Up and Page Down.
    std::int32_t PageRows() const;
    bool CellRect(std::int32_t col, std::int32_t row, RECT& r) const;
    bool CellFromPixel(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) const;
    void BottomRight(std::int32_t& col, std::int32_t& row) const;
    // Scrolls so that the cell is in sight; true when the top-left cell moved.
    bool ScrollIntoView(std::int32_t col, std::int32_t row);
    // The top-left cell kept within the sheet and beside the frozen part.
    void ClampTopLeft();

    // ---- State, read and written by the SS... functions and the user's actions
    SheetOptions opt;
    SheetMetrics metrics;
    std::int32_t activeCol = 1, activeRow = 1;
    bool hasSelection = false;
    SS_CELLCOORD selUL{0, 0}, selLR{0, 0};
    std::int32_t leftCol = 1, topRow = 1;
    std::int32_t frozenCols = 0, frozenRows = 0;
    EditSession edit;
    std::uint64_t activeMoves = 0;  // counts SSSetActiveCell calls (a handler's move is seen)

    rules::Context ContextFor(const SS_CELLTYPE& ct, std::int32_t col, std::int32_t row) const;

private:
    struct RowExtra;
    struct Row;
    struct Column;

    std::uint64_t Stamp() { return ++stamp_; }
    const Row* RowAt(std::int32_t row) const;
    Row& RowFor(std::int32_t row);
    void DropRowIfEmpty(std::int32_t row);
    static const Column kNoColumn;  // the settings of a column without any
    const Column& ColumnAt(std::int32_t col) const;
    Column& ColumnFor(std::int32_t col);
    std::string_view CellText(const Row& r, std::int32_t col) const;
    // `keptAsIs`: the text is one that the cell's rules keep as it is;
    // `changed` (when given) is set when the cell held another text.
    bool StoreText(std::int32_t col, std::int32_t row, std::string_view text, bool keptAsIs = false,
                   bool* changed = nullptr);
    bool SetHeaderText(std::int32_t col, std::int32_t row, std::string_view text, bool* changed);
    // Whether a data cell's text is known to be one that its type's rules
    // keep as it is, under the settings now in force; and the marking of it.
    bool KeptAsIs(const Row& r, std::int32_t col) const;
    void SetKeptAsIs(Row& r, std::int32_t col, bool keptAsIs);
    void UnmarkKeptAsIs(std::int32_t col, std::int32_t row);
    std::uint64_t RulesGeneration() const;
    void CompactRow(std::int32_t row);
    std::uint32_t InternType(const SS_CELLTYPE& ct);
    std::string Label(std::int32_t col, std::int32_t row) const;
    std::uint32_t TypeIndexOf(std::int32_t col, std::int32_t row) const;
    // The record that GetCellType reads (normalised address), null for none.
    const SS_CELLTYPE* TypeAt(std::int32_t col, std::int32_t row) const;
    const std::shared_ptr<ItemList>* ListSlot(std::int32_t col, std::int32_t row) const;

    std::int32_t maxCols_ = 500, maxRows_ = 500;
    std::vector<std::unique_ptr<Row>> rows_;  // row r at r - 1; null: nothing kept
    std::vector<Column> cols_;                // column c at c - 1, as far as settings were made
    std::uint64_t stamp_ = 0;
    Stamped<std::uint32_t> defaultType_;      // every cell's type
    Stamped<bool> defaultLock_;
    Stamped<std::shared_ptr<ItemList>> defaultList_;
    std::uint32_t colHeaderType_ = 0, rowHeaderType_ = 0, cornerType_ = 0;
    std::optional<std::string> cornerText_;
    SS_FLOATFORMAT floatFormat_{0, '.', ','};
    mutable std::int32_t dataCols_ = 0;
    mutable bool dataColsKnown_ = true;
    std::int32_t lastWrittenRow_ = 0;
    // What the rules of every data cell depend on beside its own settings:
    // the column and window settings (counted by rulesGeneration_), the
    // two-digit-year maximum and the calendar, as last seen.
    mutable std::uint64_t rulesGeneration_ = 1;
    mutable std::int16_t rulesYearMax_ = 0;
    mutable std::uint64_t rulesCalendar_ = 0;
    mutable std::string label_;

    // Looked up by a view of the key, so that a type or a text already kept
    // is found without copying it.
    struct KeyHash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    using KeyIndex = std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>>;

    std::vector<SS_CELLTYPE> types_;  // type t at t - 1
    KeyIndex typeIndex_;
    std::array<std::uint32_t, 16> recentTypes_{};  // types interned lately, by a fold of their bytes (0: none)
    std::vector<std::string> texts_;
    KeyIndex textIndex_;
    std::vector<std::shared_ptr<ItemList>> lists_;
    std::unordered_map<std::string, std::uint32_t> listIndex_;
    mutable std::unordered_map<const ItemList*, std::uint32_t> listOfPointer_;

    std::vector<RangeSetting> fonts_, borders_;
    std::map<std::int32_t, std::int32_t> rowHeights_;  // rows with a height of their own
};

}  // namespace gridlib
