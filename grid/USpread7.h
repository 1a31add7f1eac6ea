// The grid control: a widget whose grid lives in a library window (the grid
// library of gridlib/), created when a property first needs it. The library
// keeps nearly every grid setting inside its window, so most properties read
// and write the library directly; when the window has to be created again
// (an Options or BorderStyle change) the control saves its properties and its
// column list first and replays them into the new window.
//
// The control's message handler replaces its library window's procedure, so
// it sees every message of the window (the library's notifications among
// them) before the library does. On screen the control shows its window
// through the library's view (gridlib/SpreadView.h), which turns the user's
// input and the paints into the window's messages.
//
// Booleans go to the library as -1 and 0. Texts go to and come from the
// library as the program's UTF-8 texts, unchanged.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grid/Columns.h"
#include "grid/SpreadTypes.h"
#include "grid/fpSpread7.h"

class QLabel;
class QPixmap;
class QStatusBar;
class QTimer;

namespace gridlib {
class SpreadView;
}

namespace trev {

// A column identifier that no column bears.
class EDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A pasted row that could not be stored.
class EDataChangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises EDatabaseError: "name: message" when the component has a name,
// else the message alone. DatabaseErrorFmt first puts the arguments in the
// place of the message's "%s", in order.
[[noreturn]] void DatabaseError(const std::string& message, const QObject* component = nullptr);
[[noreturn]] void DatabaseErrorFmt(const std::string& message, const std::vector<std::string>& args,
                                   const QObject* component = nullptr);

// A system colour (below -1) as its RGB value; any other colour unchanged.
TColor ColorToSpread(TColor color);

// The header numbering.
class THeaderDisplay {
public:
    explicit THeaderDisplay(TCustomFSpread& grid) : FGrid(grid) {}
    TColumDisplay Col() const;
    void SetCol(TColumDisplay value);
    TColumDisplay Row() const;
    void SetRow(TColumDisplay value);

private:
    TCustomFSpread& FGrid;
};

// Grid lines and colours.
class TGrid {
public:
    explicit TGrid(TCustomFSpread& grid) : FGrid(grid) {}
    TGridStyleSet Style() const;
    void SetStyle(TGridStyleSet value);
    TColor Color() const;
    void SetColor(TColor value);  // passed as given
    TGridBackColorStyle BackColorStyle() const;
    void SetBackColorStyle(TGridBackColorStyle value);
    // The colours below store a system colour as its RGB value.
    TColor GrayAreaBackColor() const;
    void SetGrayAreaBackColor(TColor value);
    TColor ShadowColor() const;
    void SetShadowColor(TColor value);
    TColor ShadowText() const;
    void SetShadowText(TColor value);
    TColor ShadowDark() const;
    void SetShadowDark(TColor value);
    TColor ShadowLight() const;
    void SetShadowLight(TColor value);
    std::int32_t StartingColNumber() const { return Starting(true); }
    void SetStartingColNumber(std::int32_t value) { SetStarting(true, value); }
    std::int32_t StartingRowNumber() const { return Starting(false); }
    void SetStartingRowNumber(std::int32_t value) { SetStarting(false, value); }

private:
    std::int32_t Starting(bool col) const;
    void SetStarting(bool col, std::int32_t value);
    enum TShadow { shColor, shText, shDark, shLight };
    TColor Shadow(TShadow which) const;
    void SetShadow(TShadow which, TColor value);
    TCustomFSpread& FGrid;
};

// Sheet settings. The four events are never fired (the grid's own events of
// the same names are).
class TSheets {
public:
    TSheets(TCustomFSpread& grid, const QFont& tabStripFont) : FGrid(grid), FTabStripFont(tabStripFont) {}
    std::uint8_t SheetCount() const;
    void SetSheetCount(std::uint8_t value);
    std::uint8_t ActiveSheet() const;
    void SetActiveSheet(std::uint8_t value);
    std::uint8_t TabStripLeftSheet() const;
    void SetTabStripLeftSheet(std::uint8_t value);
    TTabStripPolicy TabStripPolicy() const;
    void SetTabStripPolicy(TTabStripPolicy value);
    double TabStripRatio() const;
    void SetTabStripRatio(double value);
    const QFont& TabStripFont() const { return FTabStripFont; }
    void SetTabStripFont(const QFont& font);

    TSheetChangeEvent OnSheetChanging, OnSheetChanged, OnTabScrolling, OnTabScrolled;

private:
    TCustomFSpread& FGrid;
    QFont FTabStripFont;
};

// What the window is created with: the style bits of the options and the
// border (the library keeps them).
struct TCreateParams {
    std::uint32_t Style = 0;
};

class TCustomFSpread : public QWidget {
public:
    explicit TCustomFSpread(QWidget* parent = nullptr);
    ~TCustomFSpread() override;

    // ---- Window -------------------------------------------------------------------------------
    // The library window, created when it does not exist yet.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // The visible grid that fills the control and takes its keyboard focus:
    // made when the control is first shown (a grid that stays hidden has
    // none), and kept across the re-creation of the window.
    gridlib::SpreadView* View() const { return FView; }
    // The cursor shown over the grid, by screen cursor number.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    // Destroys the window, saving the published properties and the column
    // list, and creates it again at once, replaying them.
    void RecreateWnd();

    // ---- Published properties, in the order in which they are stored -------------------------
    // (The platform's own ones, Align to Visible, are the widget's.)
    const QFont& FontCells() const { return FFontCells; }
    void SetFontCells(const QFont& font);
    TOptionsSet Options() const { return FOptions; }
    void SetOptions(TOptionsSet value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    const QFont& FontHeaders() const { return FFontHeaders; }
    void SetFontHeaders(const QFont& font);
    std::int32_t MaxRows();
    void SetMaxRows(std::int32_t value);
    std::int32_t MaxCols();
    void SetMaxCols(std::int32_t value);
    THeaderDisplay& HeaderDisplay() { return FHeaderDisplay; }
    std::int32_t ActiveRow();
    void SetActiveRow(std::int32_t value);
    std::int32_t ActiveCol();
    void SetActiveCol(std::int32_t value);
    TGrid& Grid() { return FGrid; }
    std::int32_t ColsFrozen();
    void SetColsFrozen(std::int32_t value);
    std::int32_t RowsFrozen();
    void SetRowsFrozen(std::int32_t value);
    bool AllowDragDrop() { return LibraryBoolean(gridlib::SSB_ALLOWDRAGDROP); }
    void SetAllowDragDrop(bool v) { SetLibraryBoolean(gridlib::SSB_ALLOWDRAGDROP, v); }
    bool AllowMultiBlocks() { return LibraryBoolean(gridlib::SSB_ALLOWMULTIBLOCKS); }
    void SetAllowMultiBlocks(bool v) { SetLibraryBoolean(gridlib::SSB_ALLOWMULTIBLOCKS, v); }
    bool AllowUserFormulas() { return LibraryBoolean(gridlib::SSB_ALLOWUSERFORMULAS); }
    void SetAllowUserFormulas(bool v) { SetLibraryBoolean(gridlib::SSB_ALLOWUSERFORMULAS, v); }
    bool ArrowsExitEditMode() { return LibraryBoolean(gridlib::SSB_ARROWSEXITEDITMODE); }
    void SetArrowsExitEditMode(bool v) { SetLibraryBoolean(gridlib::SSB_ARROWSEXITEDITMODE, v); }
    bool AutoCalc() { return LibraryBoolean(gridlib::SSB_AUTOCALC); }
    void SetAutoCalc(bool v) { SetLibraryBoolean(gridlib::SSB_AUTOCALC, v); }
    bool AutoClipboard() { return LibraryBoolean(gridlib::SSB_AUTOCLIPBOARD); }
    void SetAutoClipboard(bool v) { SetLibraryBoolean(gridlib::SSB_AUTOCLIPBOARD, v); }
    // Library boolean 14 (a widget has no size of its own to fit).
    bool AutoSize() { return LibraryBoolean(gridlib::SSB_AUTOSIZE); }
    void SetAutoSize(bool v) { SetLibraryBoolean(gridlib::SSB_AUTOSIZE, v); }
    TEditEnterAction EditEnterAction();
    void SetEditEnterAction(TEditEnterAction value);
    LongBool EditModePermanent() { return LibraryLongBool(gridlib::SSB_EDITMODEPERMANENT); }
    void SetEditModePermanent(LongBool v) { SetLibraryLongBool(gridlib::SSB_EDITMODEPERMANENT, v); }
    LongBool EditModeReplace() { return LibraryLongBool(gridlib::SSB_EDITMODEREPLACE); }
    void SetEditModeReplace(LongBool v) { SetLibraryLongBool(gridlib::SSB_EDITMODEREPLACE, v); }
    // A library value outside 0, 1, 2, 4, 8, 16 reads as bdmALWAYS.
    TButtonDrawMode ButtonDrawMode();
    void SetButtonDrawMode(TButtonDrawMode value);
    LongBool FormulaSync() { return LibraryLongBool(gridlib::SSB_FORMULASYNC); }
    void SetFormulaSync(LongBool v) { SetLibraryLongBool(gridlib::SSB_FORMULASYNC, v); }
    LongBool MoveActiveOnFocus() { return LibraryLongBool(gridlib::SSB_MOVEACTIVEONFOCUS); }
    void SetMoveActiveOnFocus(LongBool v) { SetLibraryLongBool(gridlib::SSB_MOVEACTIVEONFOCUS, v); }
    LongBool NoBeep() { return LibraryLongBool(gridlib::SSB_NOBEEP); }
    void SetNoBeep(LongBool v) { SetLibraryLongBool(gridlib::SSB_NOBEEP, v); }
    LongBool NoBorder() { return LibraryLongBool(gridlib::SSB_NOBORDER); }
    void SetNoBorder(LongBool v) { SetLibraryLongBool(gridlib::SSB_NOBORDER, v); }
    LongBool ProcessTab() { return LibraryLongBool(gridlib::SSB_PROCESSTAB); }
    void SetProcessTab(LongBool v) { SetLibraryLongBool(gridlib::SSB_PROCESSTAB, v); }
    LongBool Protect() { return LibraryLongBool(gridlib::SSB_PROTECT); }
    void SetProtect(LongBool v) { SetLibraryLongBool(gridlib::SSB_PROTECT, v); }
    LongBool ReDraw() { return LibraryLongBool(gridlib::SSB_REDRAW); }
    void SetReDraw(LongBool v) { SetLibraryLongBool(gridlib::SSB_REDRAW, v); }
    LongBool RetainSelBlock() { return LibraryLongBool(gridlib::SSB_RETAINSELBLOCK); }
    void SetRetainSelBlock(LongBool v) { SetLibraryLongBool(gridlib::SSB_RETAINSELBLOCK, v); }
    // A change writes library booleans 10 (horizontal bar) and 11 (vertical).
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    TOperationMode OperationMode();
    void SetOperationMode(TOperationMode value);
    LongBool ScrollBarMaxAlign() { return LibraryLongBool(gridlib::SSB_SCROLLBARMAXALIGN); }
    void SetScrollBarMaxAlign(LongBool v) { SetLibraryLongBool(gridlib::SSB_SCROLLBARMAXALIGN, v); }
    LongBool ScrollBarShowMax() { return LibraryLongBool(gridlib::SSB_SCROLLBARSHOWMAX); }
    void SetScrollBarShowMax(LongBool v) { SetLibraryLongBool(gridlib::SSB_SCROLLBARSHOWMAX, v); }
    // Written to the library on every assignment.
    TSelBlockOptSet SelectBlockOptions() const { return FSelectBlockOptions; }
    void SetSelectBlockOptions(TSelBlockOptSet value);
    TUnitType UnitType();
    void SetUnitType(TUnitType value);
    // Written only when it changes (as are the two virtual sets below).
    TUserResizeSet UserResize() const { return FUserResize; }
    void SetUserResize(TUserResizeSet value);
    bool AllowColMove() { return LibraryBoolean(gridlib::SSB_ALLOWCOLMOVE); }
    void SetAllowColMove(bool v) { SetLibraryBoolean(gridlib::SSB_ALLOWCOLMOVE, v); }
    bool AllowRowMove() { return LibraryBoolean(gridlib::SSB_ALLOWROWMOVE); }
    void SetAllowRowMove(bool v) { SetLibraryBoolean(gridlib::SSB_ALLOWROWMOVE, v); }
    TColumns& Columns() { return FColumns; }
    const TColumns& Columns() const { return FColumns; }
    // Copies another column list into this one; nothing when this grid has
    // no column.
    void SetColumns(const TColumns& source);
    std::int32_t VirtualMaxRows();
    void SetVirtualMaxRows(std::int32_t value);
    LongBool VirtualMode() { return LibraryLongBool(gridlib::SSB_VIRTUALMODE); }
    void SetVirtualMode(LongBool v) { SetLibraryLongBool(gridlib::SSB_VIRTUALMODE, v); }
    std::int32_t VirtualOverlap();
    void SetVirtualOverlap(std::int32_t value);
    std::int32_t VirtualRows();
    void SetVirtualRows(std::int32_t value);
    TVModeStyleSet VirtualScrollBuffer() const { return FVirtualScrollBuffer; }
    void SetVirtualScrollBuffer(TVModeStyleSet value);
    LongBool VScrollSpecial();
    void SetVScrollSpecial(LongBool value);
    TVScrollSpecialTypeSet VScrollSpecialType() const { return FVScrollSpecialType; }
    void SetVScrollSpecialType(TVScrollSpecialTypeSet value);
    // The delay of the library's text tips, shown in the cells' font.
    std::int32_t TextTip() const { return FTextTip; }
    void SetTextTip(std::int32_t value);
    // Written only when it differs from the last value written (60 at first).
    std::int16_t TwoDigitYearMax();
    void SetTwoDigitYearMax(std::int16_t value);
    bool HasVTips() const { return FHasVTips; }
    void SetHasVTips(bool value) { FHasVTips = value; }
    bool HasHTips() const { return FHasHTips; }
    void SetHasHTips(bool value) { FHasHTips = value; }
    bool ControlDataOnChange() const { return FControlDataOnChange; }
    void SetControlDataOnChange(bool value) { FControlDataOnChange = value; }
    // Sent as 3 whatever the value when the border is not single.
    TAppearance Appearance();
    void SetAppearance(TAppearance value);
    LongBool SrollBarTrackHorz() { return LibraryLongBool(gridlib::SSB_SCROLLBARTRACKHORZ); }
    void SetSrollBarTrackHorz(LongBool v) { SetLibraryLongBool(gridlib::SSB_SCROLLBARTRACKHORZ, v); }
    LongBool SrollBarTrackVert() { return LibraryLongBool(gridlib::SSB_SCROLLBARTRACKVERT); }
    void SetSrollBarTrackVert(LongBool v) { SetLibraryLongBool(gridlib::SSB_SCROLLBARTRACKVERT, v); }
    // Highlights the header cells of the active column and row.
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value);
    // Scrolling with the middle button held down: toward the side where the
    // mouse lies, faster the farther it lies from where the button went down.
    bool Panning() const { return FPanning; }
    void SetPanning(bool value) { FPanning = value; }
    TSheets& Sheets() { return FSheets; }
    // (The events come here in the stored order.)
    std::int32_t ColHeaderRows();
    void SetColHeaderRows(std::int32_t value);
    std::int32_t ColHeadersAutoTextIndex();
    void SetColHeadersAutoTextIndex(std::int32_t value);
    std::int32_t RowHeaderCols();
    void SetRowHeaderCols(std::int32_t value);
    std::int32_t RowHeadersAutoTextIndex();
    void SetRowHeadersAutoTextIndex(std::int32_t value);

    // ---- Cells -------------------------------------------------------------------------------
    // The cell operations that load their rows first ask the virtual paging
    // for them (nothing outside virtual mode).
    std::string GetData(std::int32_t Col, std::int32_t Row);
    void SetData(std::int32_t Col, std::int32_t Row, std::string_view Text);  // needs a window
    double GetFloat(std::int32_t Col, std::int32_t Row);      // 0 without a number
    std::int32_t GetInteger(std::int32_t Col, std::int32_t Row);  // 0 without a number
    // The text's length; -1 for an empty cell of a data type other than
    // edit, and on any failure.
    std::int32_t GetDataLen(std::int32_t Col, std::int32_t Row);
    bool GetDataCnt(std::int32_t& Cols, std::int32_t& Rows);
    void ClearDataRange(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2);
    // The block's text in a block of gridlib/GlobalMemory.h that the caller
    // frees.
    HGLOBAL ClipOut(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2);
    BOOL ClipIn(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2, const char* Buffer,
                std::int32_t Length);
    void SetDefFloatFormat(const gridlib::SS_FLOATFORMAT& Format);

    // ---- Cell types and locks ----------------------------------------------------------------
    // The library's answer: false (and a zero-filled record) for a cell it
    // does not know.
    BOOL GetCellType(std::int32_t Col, std::int32_t Row, TSS_CellType& CellType);
    // Zero-filled without a window.
    void GetCellTypeSafe(std::int32_t Col, std::int32_t Row, TSS_CellType& CellType);
    void SetCellType(std::int32_t Col, std::int32_t Row, const TSS_CellType& CellType);  // needs a window
    // False for static text, button, picture-button and owner-drawn codes.
    static bool IsDataCellType(const TSS_CellType& CellType);
    void SetTypeCheckBox(TSS_CellType& CellType, std::int32_t Style, const char* Text,
                         const std::array<std::uint32_t, 6>& Pictures, const std::array<std::int16_t, 6>& Types);
    void SetTypeComboBox(TSS_CellType& CellType, std::int32_t Style, const char* Items, std::int16_t MaxRows,
                         std::int16_t MaxLength, std::int16_t ListWidth, std::int32_t Reserved);
    BOOL GetLock(std::int32_t Col, std::int32_t Row);
    BOOL SetLock(std::int32_t Col, std::int32_t Row, bool Lock);
    LRESULT ComboSendMessage(std::int32_t Col, std::int32_t Row, UINT Msg, WPARAM WParam, LPARAM LParam);

    // ---- Active cell, geometry, window ---------------------------------------------------------
    // Both numbers NoCell when the library has no active cell.
    void GetActiveCell(CellPair& Cell);
    virtual void SetActiveCellAt(const CellPair& Cell);
    bool GetEditMode();
    void SetEditMode(bool Value);
    void SetColWidth(std::int32_t Col, double Width);
    BOOL GetTopLeftCell(std::int32_t& Col, std::int32_t& Row);
    BOOL GetBottomRightCell(std::int32_t& Col, std::int32_t& Row);
    BOOL GetCellFromPixel(std::int32_t& Col, std::int32_t& Row, std::int32_t X, std::int32_t Y);
    BOOL GetCellRect(std::int32_t Col, std::int32_t Row, gridlib::RECT& Rect);
    virtual void SetOwnerWindow(HWND Window);
    virtual HWND GetOwnerWindow();
    bool IsColHidden(std::int32_t Col);
    // Shows or hides a column; unless Busy, a real change of visibility
    // moves VisibleColCount by one. False when the library refused.
    bool ShowCol(std::int32_t Col, bool Show);
    void SetBorderRange(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2, std::uint16_t Type,
                        std::uint16_t Style, TColor Color);
    void SetFontRange(std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2, HFONT Font,
                      bool Flag);
    // Library booleans 0 to 37; the private ones 38 to 63 (none is ever
    // set); false beyond.
    LongBool GetBoolEx(std::int32_t Index);

    // ---- Column identifiers ------------------------------------------------------------------
    std::string GetColID(std::int32_t Col);
    // The grid column bearing the identifier; EDatabaseError "Champ '%s' non
    // trouvé" (with the grid's name in front when it has one) otherwise.
    std::int32_t ColFromID(const std::string& ColID);

    // ---- Columns applied to the library ------------------------------------------------------
    // Both do nothing while there is no window or no column; ApplyColumn
    // also does nothing for an index outside the collection. A failure
    // while a column is applied reaches the caller.
    void ApplyAllColumns();
    void ApplyColumn(std::int32_t Index);

    // ---- Update batch ------------------------------------------------------------------------
    // The library does not redraw while a batch is open; closing the
    // outermost posts message 0x1002, which turns redraw on again once the
    // messages already queued have been handled.
    void BeginUpdate();
    void EndUpdate();

    // The library defaults of a new window.
    virtual void InitSpread();
    // Hot track: moves the highlight to a column, a row (-1: none).
    void HotTrackCol(std::int32_t Col);
    void HotTrackRow(std::int32_t Row);

    // ---- Panning ----------------------------------------------------------------------------------
    // The lines scrolled a step for a distance in pixels from the panning's
    // origin: 0 within 17 pixels, then one more each 18 pixels, doubled from 3.
    static std::int32_t PanningSpeed(std::int32_t Distance);
    // Copies the 24 x 24 pixels from (4, 4) of the bitmap onto the canvas
    // around (X, Y); nothing without both.
    static void DrawPanningMark(const QPixmap* Bitmap, QPainter* Canvas, std::int32_t X, std::int32_t Y);

    // ---- Record binding ------------------------------------------------------------------------
    // A row bound to a packed record: the Columns items in order lay its
    // fields out one after the other, each FieldSize bytes (a column of 0 or
    // less takes none). Text fields of the record are Windows-1252, cells
    // hold UTF-8. Numbers are clamped to their cell's bounds on the way into
    // the cells, and the bound is written back into the record.
    //
    // Mode 0 gives the record's size, mode 1 copies the row's cells into the
    // record, mode 2 the record into the cells; the result is the record's
    // size in every mode (callers use its low 16 bits). The record must hold
    // that many bytes; a null record transfers nothing. A mode-2 transfer of
    // the pending row also copies the record into its snapshot (RowBuffer),
    // and leaves LastDataRow at least at Row.
    std::int32_t TransferRow(std::int32_t Row, void* Buf, std::int16_t Mode);
    // Every data row to or from one buffer: a 32-bit row count (mode 2
    // reads it, mode 1 writes LastDataRow there), then the records back to
    // back, or, with library boolean 37, one record address per row. The
    // result is the low 16 bits of the bytes it spans (in virtual mode, mode
    // 0 gives one record's size; modes 1 and 2 and a null buffer transfer
    // nothing and give 0).
    virtual std::uint16_t TransferAll(void* Buf, std::int16_t Mode);
    // One cell of grid column Col to (mode 1) or from (mode 2) one field;
    // the column's FieldSize, or 0 without columns or cell.
    virtual std::uint16_t CellValue(std::int32_t Col, std::int32_t Row, void* Data, std::int16_t Mode);
    // A drop-down code to the position of its item in the cell's list (-1:
    // none), and an item's text back to the code stored.
    std::int32_t ComboTrueIndexToPos(std::int32_t Col, std::int32_t Row, std::int32_t TrueIndex);
    std::int32_t ComboTextToTrueIndex(std::int32_t Col, std::int32_t Row, std::string_view Text);
    // Gives a drop-down column (1 to 255) its items, one a line; its cells
    // keep their texts.
    void SetColumnPickList(std::int32_t Col, std::string_view Items);
    // The items of a cell's list (grid column Col), each followed by a TAB.
    std::string GetComboItems(std::int32_t Col, std::int32_t Row);
    // The items of that list, CB_GETCOUNT of them (kept until the next
    // reading).
    const std::vector<std::string>& ComboItemList(std::int32_t Col, std::int32_t Row);
    // The types that SetComboEditable made, for the cells of a block: cells
    // of one window with the same type (its list included) and the same
    // column settings get the same type, made once.
    struct TComboForms {
        struct Form {
            TSS_CellType From, To;
            bool Editable;
            std::int16_t MaxRows, MaxLength, ComboWidth;
        };
        HWND Window = nullptr;
        std::vector<Form> Forms;
        std::size_t Next = 0;  // where a search begins: after the form found last
    };
    // Lets a list-only drop-down cell take any text, or not; true when the
    // cell is such a cell (its type was set).
    bool SetComboEditable(std::int32_t Col, std::int32_t Row, bool Editable, TComboForms* Forms = nullptr);
    // The same once the cell's column is mapped (item Index, grid column
    // GridCol) and its row loaded; without Paging nothing is loaded meanwhile.
    bool ComboEditableAt(std::int32_t Index, std::int32_t GridCol, std::int32_t Row, bool Editable, TComboForms* Forms,
                         bool Paging);
    // Selects item Index of the cell's list (its text into the cell).
    LRESULT ComboSetCurSel(std::int32_t Col, std::int32_t Row, std::int16_t Index);
    // The format in which date fields are written: DD, MM, MMM (short month
    // name) and YYYY or YY with the user's date separator, in the order of
    // the user's short date format.
    std::string DateFormatString();

    // ---- Pending row ---------------------------------------------------------------------------
    // Hands the pending row's snapshot to OnVSaveData; when it answers true
    // the change flag is cleared and the row is no longer pending. A refused
    // row stays pending (tried again at the next post) and its refusal goes
    // to LastError; without OnVSaveData the row is dropped. False when a
    // pending row was not stored.
    bool PostRow();
    virtual bool TestCellsOK(std::int32_t CurrentRow, std::int32_t nbRows);
    virtual bool UnusedHook();

    // ---- Selected block, data rows, deletion ------------------------------------------------------
    // The library's block; a start column or row of 0 or -1 reads as 1.
    LongBool GetSelBlock(CellPair& UL, CellPair& LR);
    LongBool IsBlockSelected();
    virtual void ClearSelection();
    std::int32_t GetLastDataRow();
    virtual std::int32_t GetMaxEditCols();
    virtual bool DeleteBlock();
    // Deletes the rows of a selected block (or of the active row) that spans
    // exactly the editable columns; true when rows were deleted.
    virtual bool DeleteSelectedRows();
    virtual LongBool DeleteRowAt(std::int32_t Row);
    // True when the row was deleted (a locked row is not). OnCut is offered
    // that row across the editable columns; when it takes the deletion over,
    // the rows are counted gone only when it removed the library's row. A
    // deleted pending row is no longer pending; one below follows its row.
    virtual LongBool DeleteRow(std::int32_t Row);
    // From ToRow down to FromRow; the result of the last row deleted, false
    // for an empty range.
    virtual LongBool DeleteRows(std::int32_t FromRow, std::int32_t ToRow);

    // ---- Clipboard and block deletion -----------------------------------------------------------
    // Each offers the selected block (else the active cell) to its event,
    // which may take the action over (Handled); otherwise the default action
    // runs. Paste forces ControlDataOnChange on while it runs and sets
    // InPaste. DeleteBlockData without a selected block types a backspace
    // into the grid and answers false.
    virtual bool Paste();
    virtual bool Copy();
    virtual bool Cut();
    virtual bool DeleteBlockData();
    // Pastes the clipboard's clip text over the selected block (tiled: the
    // block must be a whole multiple of the text's size, else the refusal
    // message shows) or at the active cell, lets OnPasteValue vet each
    // value, then stores every pasted row of the grid. A row pending before
    // the paste among the pasted rows is written over and stored with them;
    // one elsewhere is stored first, and when it cannot be, EDataChangeError
    // is raised before anything is pasted. A pasted row whose storing failed
    // raises EDataChangeError: it stays pending with its pasted texts (one
    // the paste added goes), the rows after it get back what they held (the
    // rows the paste added go), every stored row stays, and LastError keeps
    // the failure. A paste whose writing raises leaves every row as it was.
    // False when nothing was pasted.
    virtual bool PasteDefault();
    // Puts the block's clip text on the clipboard (the private block format,
    // and the header line with the block as plain text); false for a block
    // below the last data row.
    virtual bool CopyDefault();
    // Copy, then the deletion of the block's rows.
    virtual bool CutDefault();
    // Rows: the CR LF pairs of the text (at least 1); columns: the TABs of
    // its first line plus 1. False without a text.
    static bool ClipTextSize(const char* Text, std::int32_t& Rows, std::int32_t& Cols);
    // The clip text of the column-header cells of columns Col to Col2 (Col
    // 0: the selected block's columns, else the active column; Col2 -1: to
    // MaxCols).
    std::string BlockToText(std::int32_t Col, std::int32_t Col2);
    // A shareable block holding the text and its terminator.
    static HGLOBAL StringToGlobal(std::u16string_view Text);

    // ---- Events, in the order in which they are published --------------------------------------
    TChangeEvent OnClick, OnDblClick, OnComboSelChange, OnComboDropDown, OnUserFormulaEntered;
    TChangeEvent OnChange;
    TChangeEvent OnEnterCell;
    TChangeEvent OnExitCell;
    TAdvanceEvent OnAdvance;
    TBlockSelectedEvent OnBlockSelected;
    TNotifyEvent OnBlockDeselected;
    TButtonClickedEvent OnButtonClicked;
    TRangeChangeEvent OnColWidthChange;
    TRangeChangeEvent OnRowHeightChange;
    TDragDropBlockEvent OnDragDropBlock;
    TDrawItemEvent OnDrawItem;
    TEditErrorEvent OnEditError;
    TEditModeEvent OnEditMode;
    TEnterRowEvent OnEnterRow;
    TLeaveCellEvent OnLeaveCell;
    TLeaveRowEvent OnLeaveRow;
    TQueryDataEvent OnQueryData;
    TRightClickEvent OnRightClick;
    TSelChangeEvent OnSelChange;
    TTopLeftChangeEvent OnTopLeftChange;
    TRangeChangeEvent OnVirtualClearData;
    TEditChangeEvent OnEditChange;
    TBeforeUserSortEvent OnBeforeUserSort;
    TAfterUserSortEvent OnAfterUserSort;
    TSheetChangeEvent OnSheetChanging, OnSheetChanged, OnTabScrolling, OnTabScrolled;
    TBeforeEditModeEvent OnBeforeEditMode;
    TBeforeScrollTipEvent OnBeforeScrollTip;
    TBeforeMoveEvent OnBeforeColMove;
    TBeforeMoveEvent OnBeforeRowMove;
    TComboCloseUpEvent OnComboCloseUp;
    TTextTipFetchEvent OnTextTipFetch;
    TKeyPressEvent OnKeyPress;
    TDefaultRowEvent OnDefaultRow;
    TVReadDataEvent OnVReadData;
    TVSaveDataEvent OnVSaveData;
    TTestCellsOKEvent OnTestCellsOK;
    TPaintEvent OnPaint;
    TComboGetTrueIndexEvent OnComboGetTrueIndex;
    TComboSetTrueIndexEvent OnComboSetTrueIndex;
    TVRowEvent OnVDelData, OnVInsData;
    TGetMaxEditColsEvent OnGetMaxEditCols;
    TGetMaxEditRowsEvent OnGetMaxEditRows;
    TClipBoardEvent OnPaste, OnCut, OnCopy, OnDel;
    TPasteValueEvent OnPasteValue;
    TScrollTipEvent OnVScrollTip, OnHScrollTip;
    TMouseEvent OnMouseDown;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TEndDragEvent OnEndDrag;
    TNotifyEvent OnEnter, OnExit;
    TKeyEvent OnKeyDown, OnKeyUp;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TStartDragEvent OnStartDrag;

    // The text that message 0x466 shows in a message box.
    std::string PendingMessageText;

    // Private messages of the control.
    static constexpr UINT WM_CLEARBELOWDATA = 0x1000;
    static constexpr UINT WM_REDRAWON = 0x1002;
    static constexpr UINT WM_PENDINGMESSAGE = gridlib::WM_USER + 0x66;
    // The vertical scroll message as reflected to the control (nothing in
    // the library sends it; it is answered with 0).
    static constexpr UINT CN_VSCROLL = 0xBC00 + gridlib::WM_VSCROLL;

protected:
    // A message of the library window, as the platform hands it to a
    // control's handlers.
    struct TMessage {
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
        LRESULT Result;
    };

    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // The one dispatch point of the window's messages: each message number
    // goes to its handler, any other to DefaultHandler (the library's own
    // procedure).
    virtual void Dispatch(TMessage& message);
    void DefaultHandler(TMessage& message);
    void WMRedrawOn(TMessage& message);
    void WMPendingMessage(TMessage& message);

    // ---- Painting ------------------------------------------------------------------------------
    // The library paints; then, unless Busy, OnPaint gets the update
    // rectangle grown by 2 pixels on each side, except in the first paint
    // after a hot-track change (SkipPaintHook).
    void WMPaint(TMessage& message);
    // Gives a header cell the look of the hot track: only that cell is
    // painted again, and a paint of such cells alone skips OnPaint.
    void SetHeaderCellType(std::int32_t Col, std::int32_t Row, const TSS_CellType& CellType);
    // Answers 255 and leaves the background alone (the library paints every
    // pixel).
    void WMEraseBkgnd(TMessage& message);
    // OnPaint on the painter of the paint in progress (DC), its state saved
    // around the call. Without such a paint (DC 0, or one that has ended)
    // the rectangle is painted again, which calls OnPaint then.
    virtual void DoPaint(std::uint32_t DC, const QRect& Rect);

    // ---- Scroll tips ------------------------------------------------------------------------------
    // The tip of a thumb position: what OnVScrollTip (OnHScrollTip) gives
    // when it answers true, else the position for 1 and above.
    virtual void GetVScrollTip(std::int32_t Locate, std::string& Caption);
    virtual void GetHScrollTip(std::int32_t Locate, std::string& Caption);
    // While the thumb is dragged (HasVTips, HasHTips), a tip beside the
    // vertical bar or above the horizontal one shows its position's tip; it
    // stays where it first appeared, and goes when the scroll ends.
    void WMVScroll(TMessage& message);
    void WMHScroll(TMessage& message);
    void CNVScroll(TMessage& message);

    // ---- Mouse and panning ---------------------------------------------------------------------
    // A button went down in the grid (after the library took the click):
    // the middle one starts panning when Panning is on; then OnMouseDown,
    // which for a panning comes when the panning ends.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    // Starts panning from the mouse's position: the mark drawn there, the
    // panning cursors, and every 50 ms the scroll messages toward the mouse,
    // until the middle button is released.
    void PanningLoop();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Asks the application for the rows of a range in virtual mode, in
    // blocks of 2^VirtualRows rows, each block once unless forced.
    void EnsureRowsLoaded(std::int32_t FirstRow, std::int32_t LastRow, bool Force);
    virtual bool VReadData(gridlib::SS_QUERYDATA* Query);
    // The status text of a column.
    void ShowColumnStatus(std::int32_t Col);
    // The Columns item (Index) and the grid column (GridCol) a column number
    // stands for.
    void MapColumn(std::int32_t Col, std::int32_t& Index, std::int32_t& GridCol);

    // ---- Record binding: the two converters of one field -------------------------------------------
    // Col is the item's position + 1, or a grid column while ByGridCol is
    // set. A field is read and written within its FieldSize bytes only.
    void RecordFieldToCellText(std::int32_t Col, std::int32_t Row, std::string& Text, void* Field,
                               const TSS_CellType& CellType);
    void CellToRecordField(std::int32_t Col, std::int32_t Row, void* Field, const TSS_CellType& CellType);
    // The two converters once the column is known, the row loaded and the
    // window made. With `Kept`, FieldToText may first look at the cell's own
    // text: *Kept is set when the cell holds the text made and keeps it as it
    // is (writing it again would change nothing); else it stays as it was.
    void FieldToText(const TColumn& Column, std::int32_t Col, std::int32_t GridCol, std::int32_t Row,
                     std::string& Text, std::uint8_t* Field, const TSS_CellType& CellType, bool* Kept = nullptr);
    void TextToField(const TColumn& Column, std::int32_t Col, std::int32_t GridCol, std::int32_t Row,
                     std::uint8_t* Field, const TSS_CellType& CellType);
    // A cell's text as the library holds it (the row already loaded).
    std::string CellText(std::int32_t Col, std::int32_t Row);
    // Gives a float cell the decimals it is shown with: none for a whole
    // value of a fsNoDecimals column, else the column's.
    void AdjustFloatDecimals(const TColumn& Column, std::int32_t GridCol, std::int32_t Row, double Value,
                             const TSS_CellType& CellType);
    // The bytes of the bound record (the FieldSize of every column above 0).
    std::int32_t RecordSize() const;
    // Makes RowBuffer the size of the record as the columns now are (a new
    // zero-filled block when the size changed); false when the record has
    // no byte.
    bool FitRowBuffer();

    // ---- Notifications ---------------------------------------------------------------------------------
    // The library's notifications 0x501 to 0x531 (false for a number that
    // has no handler); each raises its event, those below also keep the
    // grid's state.
    bool SSMNotification(TMessage& message);
    // Edit start and end: AutoClipboard is on for the length of the edit; a
    // fsNoDecimals float cell is edited with its column's decimals and shows
    // a whole number without decimals afterwards.
    void SSMEditModeOn(TMessage& message);
    void SSMEditModeOff(TMessage& message);
    // A cell changed: its row becomes the pending row (an earlier pending
    // row is stored first) and its record is snapshot; then OnChange. Any
    // failure lands in LastError.
    void SSMDataChange(TMessage& message);
    // The active cell is about to move: OnLeaveCell may cancel; towards
    // another row the leave-row record is sent to the grid itself, then
    // OnEnterCell for an unlocked new cell.
    void SSMLeaveCell(TMessage& message);
    // The row is left: its defaults when it changed, OnLeaveRow (which may
    // cancel), the pending row stored in any case, then the row entry.
    void SSMLeaveRow(TMessage& message);
    void SSMEnterRow(TMessage& message);
    // The clipboard keys while AutoClipboard is off: Shift+Insert pastes,
    // Ctrl+Insert copies, Shift+Delete cuts.
    void SSMKeyDown(TMessage& message);
    void SSMKeyPress(TMessage& message);
    void SSMTextTipFetch(TMessage& message);
    void SSMDrawItem(TMessage& message);
    void WMCommand(TMessage& message);
    void WMSize(TMessage& message);
    // A typed character: KeyPress first (a character it makes 0 goes no
    // further), then the library.
    void WMChar(TMessage& message);
    // The grid's own key handling: while AutoClipboard is off, Ctrl+C,
    // Ctrl+V and Ctrl+X (characters 3, 22, 24) copy, paste and cut; then
    // OnKeyPress.
    virtual void KeyPress(char32_t& Key);
    // The grid got the focus or its active cell moved without a leave-cell
    // notification: OnEnterRow and OnEnterCell for a row not entered yet.
    void RowEntry();
    void InvalidCellContent();
    // OnTopLeftChange from the top-left cell last reported to the new one.
    void DoTopLeftChange();
    // A data change came since the last edit-mode notification; its fall
    // marks the row changed.
    void SetEditChanged(bool Value);
    // The grid window's view, or the grid itself, has the keyboard focus.
    bool HasKeyboardFocus() const;

    // ---- Pending row, defaults, paging ---------------------------------------------------------------
    virtual bool VSaveData(std::int32_t Row, void* Data, std::uint16_t Len);
    // The grid columns (up to 255) of the row's empty cells that bind a field.
    void EmptyCells(std::int32_t Row, TByteSet& Cols);
    // Gives the required empty cells among Cols their default value.
    void FillDefaults(std::int32_t Row, const TByteSet& Cols);
    // Offers the row's record to OnDefaultRow. The handler works in the
    // block it is given; a pointer it puts in DataPtr instead is not used.
    void DoDefaultRow(std::int32_t Row, TByteSet& Cols, void*& DataPtr, std::int32_t BufSize);
    // The defaults of a changed row that is left.
    void ApplyRowDefaults(std::int32_t Row);
    // OnEnterCell (Enter) or OnExitCell, unless one of them runs already.
    void DoEnterExitCell(bool Enter, const CellPair& Cell);
    void LoadVisibleRows(bool Clear);
    // The answer to WM_CLEARBELOWDATA: empties the rows below the last data
    // row.
    void ClearBelowData();
    // The query of virtual rows (0x512): OnQueryData, else VReadData, whose
    // refusal the message result reports as 1.
    void SSMQueryData(TMessage& message);
    virtual LongBool DoVDelData(std::int32_t Row);
    virtual LongBool DoVInsData(std::int32_t Row);
    // The grid's change flag; clearing it clears library boolean 30 too.
    void SetChangeMade(bool Value);
    // The library's text tips: status (0 off), delay, font record, colours.
    void SetTextTipParams(std::int16_t Status, std::int32_t Delay, const gridlib::SS_LOGFONT& LogFont,
                          TColor BackColor, TColor ForeColor);
    void InitCalendarTexts();
    void SetCalText(const char* ShortDays, const char* LongDays, const char* ShortMonths, const char* LongMonths,
                    const char* OkText, const char* CancelText);
    void HighlightColHeader(std::int32_t Col, bool On);
    void HighlightRowHeader(std::int32_t Row, bool On);
    static void ToggleHeaderHighlight(bool On, TSS_CellType& CellType);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // ---- State (the fields that the grid's notifications, record binding,
    // paging and row deletion keep) --------------------------------------------------------------
    std::int32_t TopLeftCol = 0, TopLeftRow = 0;
    std::int32_t VisibleColCount = 0;
    std::int32_t LastDataRow = 0;
    std::int32_t PendingRow = 0;
    // The snapshot of the pending row's record: RowBuffer is as large as the
    // record (GlobalSize); RowBufferSize is that size as the 16 bits that
    // OnVSaveData is given.
    std::uint16_t RowBufferSize = 0;
    HGLOBAL RowBuffer = 0;
    // The row that the last data change read into the snapshot, and where,
    // when no event ran after the reading and no cell changed since: 0 if
    // none.
    std::int32_t RowReadRow = 0;
    const void* RowReadData = nullptr;
    // Set when the last TransferRow changed a cell's text or type, or (in
    // writing) the record it was given.
    bool RowCellsChanged = false;
    bool InPaging = false;
    bool EditChanged = false, InLeaveCell = false, InEnterCell = false;
    bool Busy = false;
    std::uint32_t PrivateBoolOptions = 0;  // the Boolean options 38 to 63
    bool InPaste = false;
    bool RowChanged = false, ChangeMade = false;
    std::uint8_t StatusPanel = 0;
    QStatusBar* StatusBar = nullptr;
    bool SavedAutoClipboard = false, RowWasLast = false;
    bool Restoring = false;
    gridlib::RECT TipRect{};
    std::int32_t LastEnteredRow = 0;
    std::set<std::uint32_t> LoadedBlocks;  // the blocks asked for, however far down
    std::int16_t TwoDigitYearMaxCache = 60;
    std::int32_t SelBlock[4] = {0, 0, 0, 0};
    std::int32_t UpdateCount = 0;
    bool RedrawPosted = false;  // the redraw message of the last batch not handled yet
    std::int32_t HotCol = -1, HotRow = -1;
    std::uint8_t HeaderRowOffset = 0;
    QLabel* ScrollTipWindow = nullptr;  // made with its first tip
    bool SkipPaintHook = false;
    std::string LastError;
    bool ByGridCol = false;
    std::int32_t PasteBlock[4] = {0, 0, 0, 0};

private:
    friend class TColumn;
    friend class TColumns;
    friend class TSpreadStreamer;

    bool LibraryBoolean(int index);
    void SetLibraryBoolean(int index, bool value);
    LongBool LibraryLongBool(int index);
    void SetLibraryLongBool(int index, LongBool value);
    void DrawFrozenColsBorder(bool Draw);
    void DrawFrozenRowsBorder(bool Draw);
    // Invalidates the row-header cell of a row (column 0), the column-header
    // cell of a column (row 0).
    void RepaintCell(std::int32_t Col, std::int32_t Row);
    void MakeView();
    void ScrollTip(bool vertical, const TMessage& message);
    // The mouse's messages after the library's handling: a button down goes
    // to MouseDown; a panning follows the moves and ends with the middle
    // button's release.
    void MouseMessage(TMessage& message);
    void PanningStep();
    void EndPanning();
    QRect PanningMarkRect() const;

    // Where the columns' identifiers lie in the library, for the row
    // transfers: made again when an identifier, the number of columns, the
    // window or the grid's size changed.
    struct TIdColumns {
        HWND Window = nullptr;
        std::uint64_t Generation = 0;
        std::int32_t MaxCols = -1;
        std::vector<std::int32_t> ItemCol;  // ColFromID of item i's ColID; 0: it has none; -1: no column bears it
        std::vector<bool> BearsId;          // grid column i + 1 bears an identifier
    };
    const TIdColumns& IdColumns();
    void ColumnIdChanged() { ++FIdGeneration; }

    HWND FHandle = nullptr;
    gridlib::WindowProc FDefaultProc;
    TIdColumns FIdColumns;
    std::uint64_t FIdGeneration = 1;
    std::vector<std::string> FComboItems;  // ComboItemList's reading
    TScrollStyle FScrollBars = ssBoth;
    THeaderDisplay FHeaderDisplay;
    TColumns FColumns;
    TGrid FGrid;
    TSheets FSheets;
    TOptionsSet FOptions;
    TSelBlockOptSet FSelectBlockOptions{SELBLOCKCOLS, SELBLOCKROWS, SELBLOCKBLOCKS, SELBLOCKALL};
    TUserResizeSet FUserResize{USERRESIZECOL, USERRESIZEROW};
    TBorderStyle FBorderStyle = bsSingle;
    TVModeStyleSet FVirtualScrollBuffer;
    TVScrollSpecialTypeSet FVScrollSpecialType;
    bool FHasVTips = false, FHasHTips = false;
    QFont FFontCells, FFontHeaders;
    std::optional<QByteArray> SavedState;
    bool FControlDataOnChange = false;
    std::int32_t FTextTip = 0;
    bool FHotTrack = false;
    bool FPanning = false;
    TCursor FCursor = crDefault;
    gridlib::SpreadView* FView = nullptr;
    // Where the mouse last was over a scroll bar (screen pixels), from the
    // bar's own mouse events: the platform's cursor position is not known on
    // every platform.
    std::optional<QPoint> FBarMouse;
    // A panning in progress: where it began, where the mouse is, whether the
    // middle button is down (as the last mouse message said), the cursor to
    // give back, and the mouse-down event that waits for its end.
    struct TPanningRun {
        QPoint Origin, Mouse;
        bool MiddleDown = true;
        TCursor SavedCursor = crDefault;
        TShiftState Shift;
    };
    std::optional<TPanningRun> FPanningRun;
    QPoint FLastMouse;  // the mouse's client position in the last mouse message
    QTimer* FPanningTimer = nullptr;
    QRegion FHotRegion;  // header cells repainted for the hot track and not painted yet
    // The keys and clicks that came while panning, with where they went:
    // they arrive, in order, when it ends.
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> FHeldInput;
    bool HoldDuringPanning(QObject* watched, QEvent* event);
};

// The component that the data sheets place on their forms.
class TFSpread7 : public TCustomFSpread {
public:
    using TCustomFSpread::TCustomFSpread;
};

}  // namespace trev
