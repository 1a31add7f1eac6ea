// The grid control's small types: sets of enumeration elements, the
// enumerations of its properties, and the types of its events.
#pragma once

#include <QObject>
#include <QPainter>
#include <QRect>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "grid/fpSpread7.h"

namespace trev {

// A set of elements of an enumeration whose ordinals are 0 to 31: bit n
// stands for the element of ordinal n.
template <class E>
class TSet {
public:
    // An empty set: no bit is set, so Empty() is true and Bits() is 0.
    constexpr TSet() = default;
    // Each listed element ORs its bit in, so a repeated element changes nothing; {opPROTECTDOC,
    // opNOGRIDLINES} gives bits 0x4 | 0x40 = 0x44.
    constexpr TSet(std::initializer_list<E> elements) {
        for (E e : elements) bits_ |= Bit(e);
    }
    // Takes a raw mask exactly as given, including bits above the enumeration's last ordinal;
    // TGrid::Style masks the library's value with 0x7 before calling this.
    static constexpr TSet FromBits(std::uint32_t bits) {
        TSet s;
        s.bits_ = bits;
        return s;
    }
    // The raw mask; for a TOptionsSet it is ORed straight into the window style when the window is
    // created.
    constexpr std::uint32_t Bits() const { return bits_; }
    // True when the element's bit is set, whatever other bits the mask holds.
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    // Sets the element's bit and returns the set itself, so calls can be chained.
    constexpr TSet& Include(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    // Clears only the element's bit; excluding an absent element leaves the set unchanged.
    constexpr TSet& Exclude(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    // Two sets are equal exactly when their 32-bit masks are equal.
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    // The shift is by the element's ordinal, so every enumeration used in a TSet must keep its
    // ordinals below 32; those in this header stop at 11.
    static constexpr std::uint32_t Bit(E e) { return std::uint32_t{1} << static_cast<unsigned>(e); }
    // Bit n set means the element of ordinal n is in the set.
    std::uint32_t bits_ = 0;
};

// A 32-bit Boolean passed through as the library gives it.
using LongBool = std::int32_t;

// ---- Window and property enumerations ----------------------------------------------------------

enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
// bsSingle adds WS_BORDER to the window style in CreateParams; bsNone adds nothing.
enum TBorderStyle : std::uint8_t { bsNone, bsSingle };

// Window style options; element n adds the style bit 1 << n.
enum TOptions : std::uint8_t {
    // Ordinals run from 0 here to 11 for opSCROLLBAREXTMODE (bit 0x800); {opNOGRIDLINES,
    // opHIDECOLHEADERS} adds 0x40 | 0x100 = 0x140 to the style.
    opRESTRICTROWS,
    opRESTRICTCOLS,
    opPROTECTDOC,
    opLOCKDOC,
    opNORESIZE,
    opNOSELECTBLOCK,
    opNOGRIDLINES,
    opALLOWUSERFORMULAS,
    opHIDECOLHEADERS,
    opHIDEROWHEADERS,
    opALLOWCELLOVERFLOW,
    opSCROLLBAREXTMODE,
};
using TOptionsSet = TSet<TOptions>;

// The four ordinals 0 to 3 give a TSelBlockOptSet the bits 0x1 to 0x8.
enum TSelBlockOpt : std::uint8_t { SELBLOCKCOLS, SELBLOCKROWS, SELBLOCKBLOCKS, SELBLOCKALL };
using TSelBlockOptSet = TSet<TSelBlockOpt>;
enum TUserResize : std::uint8_t { USERRESIZECOL, USERRESIZEROW };
using TUserResizeSet = TSet<TUserResize>;
// SCROLLBARSHOWBUFFER is bit 0x1 and NOROWNUMBERS is bit 0x2 of a TVModeStyleSet.
enum TVModeStyle : std::uint8_t { SCROLLBARSHOWBUFFER, NOROWNUMBERS };
using TVModeStyleSet = TSet<TVModeStyle>;
// The three elements occupy bits 0x1, 0x2 and 0x4 of a TVScrollSpecialTypeSet.
enum TVScrollSpecialType : std::uint8_t { VSCROLL_NOHOMEEND, VSCROLL_NOPAGEUPDN, VSCROLL_NOUPDN };
using TVScrollSpecialTypeSet = TSet<TVScrollSpecialType>;

// InitSpread passes the ordinal 1, bdmCURRENTCELL, as a plain number when it sets the library's
// default.
enum TButtonDrawMode : std::uint8_t {
    bdmALWAYS,
    bdmCURRENTCELL,
    bdmCURRENTCOLUMN,
    bdmCURRENTROW,
    bdmcALWAYSBUTTON,
    bdmcALWAYSCOMBO,
};
// InitSpread sets eaENTERACTION_SAME, ordinal 7, as the default on each newly created window.
enum TEditEnterAction : std::uint8_t {
    eaENTERACTION_NONE,
    eaENTERACTION_UP,
    eaENTERACTION_DOWN,
    eaENTERACTION_LEFT,
    eaENTERACTION_RIGHT,
    eaENTERACTION_NEXT,
    eaENTERACTION_PREV,
    eaENTERACTION_SAME,
    eaENTERACTION_NEXTROW,
};
enum TOperationMode : std::uint8_t { omNormal, omRead, omRow, omSingle, omMulti, omExtended };
enum TUnitType : std::uint8_t { utNORMAL, utDEFAULT, utTWIPS };
// InitSpread writes apFlat, ordinal 0, as the appearance of each new window.
enum TAppearance : std::uint8_t { apFlat, ap3D, ap3DBorder, apDefault };

// Sub-object enumerations.
enum TColumDisplay : std::uint8_t { cdBlank, cdNumbers, cdLetters };
// Three elements, so a TGridStyleSet uses only bits 0x1 to 0x4; TGrid masks the library's grid
// type with 0x7 to match.
enum TGridStyle : std::uint8_t { gtHorizontal, gtVERTICAL, gtSOLID };
using TGridStyleSet = TSet<TGridStyle>;
enum TGridBackColorStyle : std::uint8_t { gbOVERGRID, gbUNDERGRID, gbOVERHORZGRIDONLY, gbOVERVERTGRIDONLY };
enum TTabStripPolicy : std::uint8_t { tsp_AsNeeded, tsp_Always, tsp_Never };

// A colour: 0x00BBGGRR, or below -1 a system colour whose low byte is the
// system colour's index.
using TColor = std::int32_t;
// As a signed value this is negative, so ColorToSpread treats it as a system colour with index
// 0x18 = 24, which SysColor maps to the palette's tool-tip base colour.
inline constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);

// ---- Events -----------------------------------------------------------------------------------

class TCustomFSpread;

// A set of grid columns 1 to 255 (bit n: column n).
using TByteSet = std::bitset<256>;

// TMouseEvent handlers receive one of these three values as the pressed button.
enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
// Ordinals 0 to 6, so a TShiftState uses bits 0x1 to 0x40; ssDouble is bit 0x40.
enum TShiftStateElement : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateElement>;

// A screen cursor by number (grid/Cursors.h): 0 the default one, 11 to 19
// the panning cursors (the direction in which the grid scrolls).
using TCursor = std::int16_t;
// 0 selects the default screen cursor.
inline constexpr TCursor crDefault = 0;
// The nine panning cursors take the numbers 11 to 19 in this order, each one naming the direction
// in which the grid scrolls.
inline constexpr TCursor crPanning = 11, crPanning_N = 12, crPanning_S = 13, crPanning_W = 14, crPanning_NW = 15,
                         crPanning_SW = 16, crPanning_E = 17, crPanning_NE = 18, crPanning_SE = 19;
// Passed to TDragOverEvent handlers, which set Accept to take or refuse the drop.
enum TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

using TNotifyEvent = std::function<void(TCustomFSpread* Sender)>;
using TChangeEvent = std::function<void(TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row)>;
using TAdvanceEvent = std::function<void(TCustomFSpread* Sender, LongBool AdvanceNext)>;
using TBlockSelectedEvent = std::function<void(TCustomFSpread* Sender, std::int32_t BlockCol, std::int32_t BlockRow,
                                               std::int32_t BlockCol2, std::int32_t BlockRow2)>;
using TButtonClickedEvent =
    std::function<void(TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row, std::int16_t ButtonDown)>;
using TRangeChangeEvent = std::function<void(TCustomFSpread* Sender, std::int32_t From, std::int32_t To)>;
using TDragDropBlockEvent = std::function<void(
    TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row, std::int32_t Col2, std::int32_t Row2,
    std::int32_t NewCol, std::int32_t NewRow, std::int32_t NewCol2, std::int32_t NewRow2, LongBool Overwrite,
    LongBool& Action, LongBool& DataOnly, LongBool& Cancel)>;
using TDrawItemEvent = std::function<void(TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row, std::uint32_t DC,
                                          gridlib::RECT& Rect, std::int32_t Style, const char* Data)>;
using TEditErrorEvent =
    std::function<void(TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row, std::int16_t EditError)>;
using TEditModeEvent = std::function<void(TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row,
                                          std::int16_t Mode, LongBool ChangeMade)>;
using TEnterRowEvent = std::function<void(TCustomFSpread* Sender, std::int32_t Row, std::int32_t RowIsLast)>;
using TLeaveCellEvent = std::function<void(TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row,
                                           std::int32_t NewCol, std::int32_t NewRow, LongBool& Cancel)>;
using TLeaveRowEvent =
    std::function<void(TCustomFSpread* Sender, std::int32_t Row, LongBool RowWasLast, LongBool RowChanged,
                       LongBool AllCellsHaveData, std::int32_t NewRow, LongBool NewRowIsLast, LongBool& Cancel)>;
using TQueryDataEvent =
    std::function<void(TCustomFSpread* Sender, std::int32_t Row, std::int32_t RowsNeeded, std::int32_t& RowsLoaded,
                       std::int16_t Direction, LongBool& AtTop, LongBool& AtBottom)>;
using TRightClickEvent = std::function<void(TCustomFSpread* Sender, std::int16_t ClickType, std::int32_t Col,
                                            std::int32_t Row, std::int16_t MouseX, std::int16_t MouseY)>;
using TSelChangeEvent =
    std::function<void(TCustomFSpread* Sender, std::int32_t BlockCol, std::int32_t BlockRow, std::int32_t BlockCol2,
                       std::int32_t BlockRow2, std::int32_t CurCol, std::int32_t CurRow)>;
using TTopLeftChangeEvent = std::function<void(TCustomFSpread* Sender, std::int32_t OldLeft, std::int32_t OldTop,
                                               std::int32_t NewLeft, std::int32_t NewTop)>;
using TEditChangeEvent = std::function<void(TCustomFSpread* Sender, const gridlib::SS_CELLREF* CellRef)>;
using TBeforeUserSortEvent = std::function<void(TCustomFSpread* Sender, std::int32_t lCol, std::int32_t lState,
                                                std::int32_t lDefaultAction)>;
using TAfterUserSortEvent = std::function<void(TCustomFSpread* Sender, std::int32_t lCol)>;
using TSheetChangeEvent =
    std::function<void(TCustomFSpread* Sender, std::int16_t PrevSheet, std::int16_t NewSheet)>;
using TBeforeEditModeEvent =
    std::function<void(TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row, std::uint16_t wUserAction,
                       std::uint16_t wCursorPos, LongBool fCancel)>;
using TBeforeScrollTipEvent = std::function<void(TCustomFSpread* Sender, LongBool fIsVertical, std::int32_t Index,
                                                 char* szText, std::int16_t nWidth)>;
using TBeforeMoveEvent = std::function<void(TCustomFSpread* Sender, std::int32_t From, std::int32_t To,
                                            std::int32_t Dest, LongBool fCancel)>;
using TComboCloseUpEvent =
    std::function<void(TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row, std::int16_t SelChange)>;
using TTextTipFetchEvent =
    std::function<void(TCustomFSpread* Sender, std::int32_t Col, std::int32_t Row, std::uint16_t& MultiLine,
                       std::int16_t& TipWidth, std::string& TipText, LongBool& ShowTip)>;
// Key: the typed character (a Unicode code point); 0 drops it.
using TKeyPressEvent = std::function<void(TCustomFSpread* Sender, char32_t& Key)>;
using TDefaultRowEvent = std::function<void(TCustomFSpread* Sender, std::int32_t Row, TByteSet& SetB, void*& DataPtr,
                                            std::int32_t BufSize)>;
using TVReadDataEvent = std::function<bool(TCustomFSpread* Sender, gridlib::SS_QUERYDATA* PVQuery)>;
using TVSaveDataEvent =
    std::function<bool(TCustomFSpread* Sender, std::int32_t Row, void* Data, std::uint16_t Len)>;
using TTestCellsOKEvent = std::function<LongBool(TCustomFSpread* Sender, std::int32_t CurrentRow, std::int32_t nbRows)>;
using TPaintEvent = std::function<void(TCustomFSpread* Sender, QPainter* aCanvas, const QRect& PaintRect)>;
using TComboGetTrueIndexEvent =
    std::function<bool(TCustomFSpread* Sender, std::int32_t ACol, const std::string& Sel, std::int32_t& Index)>;
using TComboSetTrueIndexEvent = std::function<bool(TCustomFSpread* Sender, std::int32_t ACol, std::int32_t& Index)>;
using TVRowEvent = std::function<LongBool(TCustomFSpread* Sender, std::int32_t aRow)>;
using TGetMaxEditColsEvent = std::function<std::int32_t(TCustomFSpread* Sender, std::int32_t MaxEditCols)>;
using TGetMaxEditRowsEvent = std::function<std::int32_t(TCustomFSpread* Sender)>;
using TClipBoardEvent = std::function<bool(TCustomFSpread* Sender, std::int32_t aCol, std::int32_t aRow,
                                           std::int32_t Col2, std::int32_t Row2, bool& Handled)>;
using TPasteValueEvent =
    std::function<bool(TCustomFSpread* Sender, std::int32_t ACol, std::int32_t ARow, std::string& Value)>;
using TScrollTipEvent = std::function<bool(TCustomFSpread* Sender, std::int32_t Locate, std::string& Caption)>;
using TMouseEvent = std::function<void(TCustomFSpread* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                                       std::int32_t Y)>;
using TMouseMoveEvent = std::function<void(TCustomFSpread* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y)>;
using TKeyEvent = std::function<void(TCustomFSpread* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TDragDropEvent = std::function<void(TCustomFSpread* Sender, QObject* Source, std::int32_t X, std::int32_t Y)>;
using TDragOverEvent = std::function<void(TCustomFSpread* Sender, QObject* Source, std::int32_t X, std::int32_t Y,
                                          TDragState State, bool& Accept)>;
using TEndDragEvent = std::function<void(TCustomFSpread* Sender, QObject* Target, std::int32_t X, std::int32_t Y)>;
using TStartDragEvent = std::function<void(TCustomFSpread* Sender, QObject*& DragObject)>;

// The record of the leave-row message (0x50C) that the grid sends itself
// when the active cell moves to another row (flags -1 / 0).
#pragma pack(push, 1)
struct SS_LEAVEROW {
    // Eight packed 32-bit fields with no padding, in this order; the order and widths must match
    // the message record, and the flag fields carry -1 or 0.
    std::int32_t Row, NewRow, EditMode, RowChanged, NewRowIsLast, AllCellsHaveData, RowWasLast, Cancel;
};
#pragma pack(pop)
// Fails the build if packing or a field width ever changes the record from 8 × 4 = 32 bytes.
static_assert(sizeof(SS_LEAVEROW) == 32);

}  // namespace trev
