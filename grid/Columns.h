// The grid control's column model: the columns of a grid (TColumns of
// TColumn items), each with its header, width, visibility, lock, alignment,
// identifier, cell type and one detail object per cell type, and the width
// in bytes of the column's field in a packed record (FieldSize). The record
// binding lays a record's fields one after the other in column order, each
// FieldSize bytes wide.
//
// A column's detail settings take effect only while the column already has
// the matching cell type ("gated" setters do nothing otherwise), so a
// column's type is set before its details. Columns made in code are added
// with their type and subtype together (TColumnKind, TColumnDef), so that
// their FieldSize is always set.
#pragma once

#include <QPixmap>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grid/SpreadTypes.h"

namespace trev {

class TColumn;
class TColumns;
class TCustomFSpread;
class TSpreadStreamer;

enum TColType : std::uint8_t {
    coDefault,
    coDate,
    coEdit,
    coPic,
    coFloat,
    coInteger,
    coStaticText,
    coTime,
    coPicture,
    coButton,
    coCombobox,
    coCHECKBOX,
    coOWNERDRAW,
};
enum TAlignmentV : std::uint8_t { alVTop, alVCenter, alVBottom };
enum TAlignmentH : std::uint8_t { alHLeft, alHCenter, alHRight };
enum TChaines : std::uint8_t { etPChar, etString };
enum TCharCase : std::uint8_t { ecLowerCase, ecNoCase, ecUpperCase };
enum TCharSet : std::uint8_t { ssCHRSET_CHR, ssCHRSET_ALPHA, ssCHRSET_ALPHANUM, ssCHRSET_NUM };
enum TStyleSpreadEdit : std::uint8_t { esAutoHScroll, esMultiline, esWantReturn, esReadOnly };
using TStyleSpreadEditSet = TSet<TStyleSpreadEdit>;
enum TTransfert : std::uint8_t { trsPChar, trsString, trsShort, trsByte, trsSingle };
enum TComboStyle : std::uint8_t { scDown, scDownList };
enum TReals : std::uint8_t { ftReal48, ftSingle, ftDouble };
enum TStyleFloat : std::uint8_t { fsMoney, fsSeparator, fsNoDecimals };
using TStyleFloatSet = TSet<TStyleFloat>;
enum TInts : std::uint8_t { itShortInt, itByte, itSmallInt, itWord, itInteger, itLongInt };
enum TDates : std::uint8_t { dtStr, dtDate };
enum TTimes : std::uint8_t { ttStr, ttTime };
enum TStyleTime : std::uint8_t { ts12HOUR, ts24HOUR };
enum TTransfertCheck : std::uint8_t { trcByte, trcWord };
enum TStyleCheckBox : std::uint8_t { bsLEFTTEXT, bsCENTER, bs3STATE };
enum TCheckPicture : std::uint8_t {
    PictureUp,
    PictureDown,
    PictFocusUp,
    PictFocusDown,
    PictDisabledUp,
    PictDisabledDown,
};

// A date or a time: days since 30 December 1899, the fraction the time of day.
using TDateTime = double;

// ---- Detail objects ------------------------------------------------------------------------------

// What the detail objects share: their column, the test of the column's
// type, and the two ways a detail notifies its column.
class TSpreadDetail {
public:
    explicit TSpreadDetail(TColumn& column) : Column_(column) {}
    TSpreadDetail(const TSpreadDetail&) = delete;
    TSpreadDetail& operator=(const TSpreadDetail&) = delete;

protected:
    bool Is(TColType type) const;
    void SetFieldSize(std::int32_t size);
    std::int32_t FieldSize() const;
    // Re-applies the column alone to the grid (when no update bracket is open).
    void NotifyColumn();

    TColumn& Column_;
};

class TSpreadCheckBox : public TSpreadDetail {
public:
    using TSpreadDetail::TSpreadDetail;
    TTransfertCheck aSubType() const { return FaSubType; }
    void SetaSubType(TTransfertCheck value);  // gated on coCHECKBOX; sets FieldSize
    TStyleCheckBox Style() const { return FStyle; }
    void SetStyle(TStyleCheckBox value) { FStyle = value; }
    const std::string& Text() const { return FText; }
    void SetText(std::string value) { FText = std::move(value); }
    const QPixmap& Picture(TCheckPicture which) const { return FPictures.at(which); }
    void SetPicture(TCheckPicture which, const QPixmap& picture) { FPictures.at(which) = picture; }

private:
    TTransfertCheck FaSubType = trcByte;
    TStyleCheckBox FStyle = bsLEFTTEXT;
    std::string FText;
    std::array<QPixmap, 6> FPictures;
};

class TSpreadCombo : public TSpreadDetail {
public:
    using TSpreadDetail::TSpreadDetail;
    TTransfert aSubType() const { return FaSubType; }
    void SetaSubType(TTransfert value);  // gated on coCombobox; sets FieldSize
    const std::vector<std::string>& PickList() const { return FPickList; }
    void SetPickList(std::vector<std::string> lines) { FPickList = std::move(lines); }
    std::int32_t MaxLength() const { return FMaxLength; }
    // Gated, when it differs; FieldSize of the text subtypes. A value beyond
    // 16 bits is refused (std::out_of_range), whatever the type.
    void SetMaxLength(std::int32_t value);
    TComboStyle Style() const { return FStyle; }
    void SetStyle(TComboStyle value) { FStyle = value; }
    bool ListBasedZero() const { return FListBasedZero; }
    void SetListBasedZero(bool value) { FListBasedZero = value; }
    std::uint8_t Decimals() const { return FDecimals; }
    void SetDecimals(std::uint8_t value);  // gated on coCombobox and scDown; notifies the column
    std::int16_t MaxRows() const { return FMaxRows; }
    void SetMaxRows(std::int16_t value) { FMaxRows = value; }
    std::int16_t ComboWidth() const { return FComboWidth; }
    void SetComboWidth(std::int16_t value) { FComboWidth = value; }

private:
    void SizeField();
    TTransfert FaSubType = trsString;
    std::vector<std::string> FPickList;
    std::int32_t FMaxLength = 10;
    TComboStyle FStyle = scDownList;
    bool FListBasedZero = false;
    std::uint8_t FDecimals = 0;
    std::int16_t FMaxRows = 0;
    std::int16_t FComboWidth = 0;
};

class TSpreadEdit : public TSpreadDetail {
public:
    using TSpreadDetail::TSpreadDetail;
    TChaines aSubType() const { return FaSubType; }
    void SetaSubType(TChaines value);  // gated on coEdit; sets FieldSize
    TCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TCharCase value) { FCharCase = value; }
    TCharSet CharSet() const { return FCharSet; }
    void SetCharSet(TCharSet value) { FCharSet = value; }
    TStyleSpreadEditSet Style() const { return FStyle; }
    void SetStyle(TStyleSpreadEditSet value) { FStyle = value; }
    std::int32_t MaxLength() const { return FMaxLength; }
    // Gated on coEdit, when it differs; sets FieldSize. Raises
    // std::out_of_range for a negative length.
    void SetMaxLength(std::int32_t value);

private:
    void SizeField();
    TChaines FaSubType = etString;
    TCharCase FCharCase = ecNoCase;
    TCharSet FCharSet = ssCHRSET_CHR;
    TStyleSpreadEditSet FStyle{esAutoHScroll};
    std::int32_t FMaxLength = 0;
};

class TSpreadFloat : public TSpreadDetail {
public:
    using TSpreadDetail::TSpreadDetail;
    TReals aSubType() const { return FaSubType; }
    // Gated on coFloat: bounds to 0, FieldSize, Mantisse; notifies the column.
    void SetaSubType(TReals value);
    TStyleFloatSet Style() const { return FStyle; }
    void SetStyle(TStyleFloatSet value) { FStyle = value; }
    std::int32_t Mantisse() const { return FMantisse; }
    // Plain. A value beyond 16 bits is refused (std::out_of_range).
    void SetMantisse(std::int32_t value);
    std::int32_t Decimals() const { return FDecimals; }
    // Gated on coFloat; notifies the column. A value beyond 16 bits is
    // refused (std::out_of_range), whatever the type.
    void SetDecimals(std::int32_t value);
    double MinValue() const { return FMinValue; }
    double MaxValue() const { return FMaxValue; }
    // Gated on coFloat, when it differs: limited to the subtype's range and
    // kept ordered (a maximum below the minimum swaps the roles); Mantisse
    // follows. No notification.
    void SetMinValue(double value);
    void SetMaxValue(double value);
    // Both bounds, set in the order in which neither setter swaps them.
    void SetBounds(double min, double max);
    // Raises a maximum below the subtype's lowest value to it, lowers a
    // minimum above its highest value to it; true when `value` is unchanged.
    bool ClampToSubType(double& value, bool isMax) const;

private:
    TReals FaSubType = ftReal48;
    TStyleFloatSet FStyle;
    std::int32_t FMantisse = 0;
    std::int32_t FDecimals = 0;
    double FMinValue = 0;
    double FMaxValue = 0;
};

class TSpreadInt : public TSpreadDetail {
public:
    using TSpreadDetail::TSpreadDetail;
    TInts aSubType() const { return FaSubType; }
    void SetaSubType(TInts value);  // gated on coInteger: bounds to 0, FieldSize; notifies the column
    LongBool Spin() const { return FSpin; }
    void SetSpin(LongBool value) { FSpin = value; }
    LongBool SpinWrap() const { return FSpinWrap; }
    void SetSpinWrap(LongBool value) { FSpinWrap = value; }
    std::int32_t SpinInc() const { return FSpinInc; }
    void SetSpinInc(std::int32_t value) { FSpinInc = value; }
    std::int32_t MinValue() const { return FMinValue; }
    std::int32_t MaxValue() const { return FMaxValue; }
    // As the float bounds, without Mantisse.
    void SetMinValue(std::int32_t value);
    void SetMaxValue(std::int32_t value);
    void SetBounds(std::int32_t min, std::int32_t max);
    bool ClampToSubType(std::int32_t& value, bool isMax) const;

private:
    TInts FaSubType = itSmallInt;
    LongBool FSpin = 0;
    LongBool FSpinWrap = 0;
    std::int32_t FSpinInc = 0;
    std::int32_t FMinValue = 0;
    std::int32_t FMaxValue = 0;
};

class TSpreadDate : public TSpreadDetail {
public:
    using TSpreadDetail::TSpreadDetail;
    TDates aSubType() const { return FaSubType; }
    void SetaSubType(TDates value);  // gated on coDate; sets FieldSize
    TDateTime MinDate() const { return FMinDate; }
    void SetMinDate(TDateTime value) { FMinDate = value; }
    TDateTime MaxDate() const { return FMaxDate; }
    void SetMaxDate(TDateTime value) { FMaxDate = value; }
    bool Spin() const { return FSpin; }
    void SetSpin(bool value) { FSpin = value; }

private:
    TDates FaSubType = dtStr;
    TDateTime FMinDate = 0;  // 0: no limit
    TDateTime FMaxDate = 0;
    bool FSpin = false;
};

class TSpreadTime : public TSpreadDetail {
public:
    using TSpreadDetail::TSpreadDetail;
    TTimes aSubType() const { return FaSubType; }
    void SetaSubType(TTimes value);  // gated on coTime; sets FieldSize
    TDateTime MinTime() const { return FMinTime; }
    void SetMinTime(TDateTime value) { FMinTime = value; }
    TDateTime MaxTime() const { return FMaxTime; }
    void SetMaxTime(TDateTime value) { FMaxTime = value; }
    // Stored when it differs; a `ttStr` time column's FieldSize grows by 3
    // with the seconds and with the 12-hour style.
    bool DispSeconds() const { return FDispSeconds; }
    void SetDispSeconds(bool value);
    bool Spin() const { return FSpin; }
    void SetSpin(bool value) { FSpin = value; }
    TStyleTime Style() const { return FStyle; }
    void SetStyle(TStyleTime value);

private:
    bool SizesText() const;
    TTimes FaSubType = ttStr;
    TDateTime FMinTime = 0;  // 0: no limit
    TDateTime FMaxTime = 0;
    bool FDispSeconds = false;
    bool FSpin = false;
    TStyleTime FStyle = ts12HOUR;
};

class TSpreadPic : public TSpreadDetail {
public:
    using TSpreadDetail::TSpreadDetail;
    TChaines aSubType() const { return FaSubType; }
    void SetaSubType(TChaines value) { FaSubType = value; }
    const std::string& Mask() const { return FMask; }
    // Stores the mask; a picture column's FieldSize becomes its length + 1.
    void SetMask(std::string value);

private:
    TChaines FaSubType = etString;
    std::string FMask;
};

// ---- Column and column list ------------------------------------------------------------------------

// A column's type with the subtype (and the settings) that give its
// FieldSize; made only by the functions below, so that no column type goes
// without its subtype.
class TColumnKind {
public:
    static constexpr TColumnKind Edit(TChaines sub, std::int32_t maxLength = 0) {
        return {coEdit, sub, maxLength, nullptr};
    }
    static constexpr TColumnKind Pic(TChaines sub, const char* mask) { return {coPic, sub, 0, mask}; }
    static constexpr TColumnKind Float(TReals sub) { return {coFloat, sub, 0, nullptr}; }
    static constexpr TColumnKind Integer(TInts sub) { return {coInteger, sub, 0, nullptr}; }
    static constexpr TColumnKind Combo(TTransfert sub, std::int32_t maxLength = 10) {
        return {coCombobox, sub, maxLength, nullptr};
    }
    static constexpr TColumnKind CheckBox(TTransfertCheck sub) { return {coCHECKBOX, sub, 0, nullptr}; }
    static constexpr TColumnKind Date(TDates sub) { return {coDate, sub, 0, nullptr}; }
    static constexpr TColumnKind Time(TTimes sub) { return {coTime, sub, 0, nullptr}; }
    // Types without a field.
    static constexpr TColumnKind StaticText() { return {coStaticText, 0, 0, nullptr}; }
    static constexpr TColumnKind Picture() { return {coPicture, 0, 0, nullptr}; }
    static constexpr TColumnKind Button() { return {coButton, 0, 0, nullptr}; }
    static constexpr TColumnKind OwnerDraw() { return {coOWNERDRAW, 0, 0, nullptr}; }

    TColType Type() const { return type_; }
    std::uint8_t SubType() const { return sub_; }
    std::int32_t MaxLength() const { return maxLength_; }  // edit and drop-down columns
    const char* Mask() const { return mask_; }             // picture-mask columns

private:
    constexpr TColumnKind(TColType type, std::uint8_t sub, std::int32_t maxLength, const char* mask)
        : type_(type), sub_(sub), maxLength_(maxLength), mask_(mask) {}
    TColType type_;
    std::uint8_t sub_;
    std::int32_t maxLength_;
    const char* mask_;
};

// One column of a column list kept as data: its heading, kind and the
// settings that the record binding and the data sheets use. Every column so
// made is visible, unlocked and left-aligned.
struct TColumnDef {
    const char* Text;
    TColumnKind Kind;
    std::int32_t Decimals = 0;  // float columns
    std::int32_t Mantisse = 0;  // float columns: integer digits
    double MinValue = 0;        // float and integer columns
    double MaxValue = 0;
    const char* ColID = "";
    bool ValidEmpty = false;
    TCharCase CharCase = ecNoCase;        // edit columns
    TComboStyle ComboStyle = scDownList;  // drop-down columns
};

class TColumn {
public:
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;
    ~TColumn();

    TSpreadCheckBox& cCheck() { return *FcCheck; }
    TSpreadCombo& cCombo() { return *FcCombo; }
    TSpreadEdit& cEdit() { return *FcEdit; }
    TSpreadFloat& cFloat() { return *FcFloat; }
    TSpreadInt& cInt() { return *FcInt; }
    TSpreadDate& cDate() { return *FcDate; }
    TSpreadTime& cTime() { return *FcTime; }
    TSpreadPic& cPic() { return *FcPic; }
    const TSpreadCheckBox& cCheck() const { return *FcCheck; }
    const TSpreadCombo& cCombo() const { return *FcCombo; }
    const TSpreadEdit& cEdit() const { return *FcEdit; }
    const TSpreadFloat& cFloat() const { return *FcFloat; }
    const TSpreadInt& cInt() const { return *FcInt; }
    const TSpreadDate& cDate() const { return *FcDate; }
    const TSpreadTime& cTime() const { return *FcTime; }
    const TSpreadPic& cPic() const { return *FcPic; }

    TAlignmentV AlignmentV() const { return FAlignmentV; }
    void SetAlignmentV(TAlignmentV value) { FAlignmentV = value; }
    TAlignmentH AlignmentH() const { return FAlignmentH; }
    void SetAlignmentH(TAlignmentH value) { FAlignmentH = value; }
    // The header text; setting it always notifies (Changed).
    const std::string& Text() const { return FText; }
    void SetText(std::string value);
    // The cell type; coDefault stores coEdit; a change notifies. The
    // FieldSize stays what the subtype setters made it.
    TColType aColumnType() const { return FaColumnType; }
    void SetaColumnType(TColType value);
    bool ValidEmpty() const { return FValidEmpty; }
    void SetValidEmpty(bool value) { FValidEmpty = value; }
    const std::string& StrMsg() const { return FStrMsg; }
    void SetStrMsg(std::string value) { FStrMsg = std::move(value); }
    // Shows or hides the library column at once, found through ColID when
    // it has one (ColFromID raises EDatabaseError for an identifier no
    // library column bears). The value is kept only when the library took it.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // -2 sizes the column from its header, -1 from its content settings, 0
    // or more is the width. Below -2 raises std::out_of_range.
    std::int32_t Width() const { return FWidth; }
    void SetWidth(std::int32_t value);
    // The identifier given to the library column; a change reaches the
    // library at once (creating the grid's window when needed).
    const std::string& ColID() const { return FColID; }
    void SetColID(std::string value);
    // Locks or unlocks every cell of the library column, found as for
    // Visible; kept only when the library took it.
    bool Locked() const { return FLocked; }
    void SetLocked(bool value);
    std::int32_t Tag() const { return FTag; }
    void SetTag(std::int32_t value) { FTag = value; }
    const std::string& Categorie() const { return FCategorie; }
    void SetCategorie(std::string value) { FCategorie = std::move(value); }

    // The grid column of the item: its position + 1 when it was added.
    std::int32_t Col() const { return FCol; }
    // Bytes of the column's field in a bound record.
    std::int32_t FieldSize() const { return FFieldSize; }
    std::int32_t Index() const;
    TColumns& Collection() const { return FCollection; }
    std::string GetDisplayName() const;
    // Width in characters for an automatic width of -1.
    std::int32_t NaturalWidth() const;
    // Notifies the collection for all items.
    void Changed();

private:
    friend class TColumns;
    friend class TSpreadDetail;
    friend class TSpreadStreamer;
    explicit TColumn(TColumns& collection);
    std::int32_t LibraryCol() const;

    TColumns& FCollection;
    std::unique_ptr<TSpreadCheckBox> FcCheck;
    std::unique_ptr<TSpreadCombo> FcCombo;
    std::unique_ptr<TSpreadEdit> FcEdit;
    std::unique_ptr<TSpreadFloat> FcFloat;
    std::unique_ptr<TSpreadInt> FcInt;
    std::unique_ptr<TSpreadDate> FcDate;
    std::unique_ptr<TSpreadTime> FcTime;
    std::unique_ptr<TSpreadPic> FcPic;
    TAlignmentV FAlignmentV = alVCenter;
    TAlignmentH FAlignmentH = alHLeft;
    std::string FText;
    TColType FaColumnType = coEdit;
    std::int32_t FCol = 0;
    std::int32_t FFieldSize = 0;
    bool FValidEmpty = false;
    std::string FStrMsg;
    bool FVisible = true;
    std::int32_t FWidth = -2;
    std::string FColID;
    bool FLocked = false;
    std::int32_t FTag = 0;
    std::string FCategorie;
};

class TColumns {
public:
    explicit TColumns(TCustomFSpread& grid);
    TColumns(const TColumns&) = delete;
    TColumns& operator=(const TColumns&) = delete;
    ~TColumns();

    TCustomFSpread& GetOwner() const { return FGrid; }
    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    // The item at a 0-based index; std::out_of_range outside the list.
    TColumn& Items(std::int32_t index) const;
    TColumn& operator[](std::int32_t index) const { return Items(index); }
    // The sum of the items' field sizes, a size below 0 counting 0.
    std::int64_t FieldSizes() const;

    // A new column with its type and subtype (and the settings of the kind).
    TColumn& Add(const TColumnKind& kind);
    // A new column from its definition, settings in streaming order.
    TColumn& Add(const TColumnDef& def);
    // Every column of a list, within one update bracket: the grid applies
    // them once, at the end.
    void AddAll(std::span<const TColumnDef> defs);
    void Clear();

    // While an update bracket is open, changes do not reach the grid;
    // closing the outermost one applies every column.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    // The 0-based index of the first item whose ColID is exactly `id`, -1
    // when none.
    std::int32_t IndexOfColID(std::string_view id) const;
    std::string GetColID(std::int32_t index) const { return Items(index).ColID(); }

    // After a change while no bracket is open: all columns (item nullptr)
    // or one column re-applied to the grid.
    void Update(const TColumn* item);
    // A change for all items; an item's own change.
    void Changed();
    void ItemChanged(const TColumn& item);

private:
    friend class TSpreadStreamer;
    TColumn& AddItem();

    TCustomFSpread& FGrid;
    std::vector<std::unique_ptr<TColumn>> FItems;
    std::int32_t FUpdateCount = 0;
};

// The library's date format from the user's short date format and date
// separator, and the code of a date format's order (100 DD-MMM-YY, 101
// day-month-year, 102 month-day-year, 103 year-month-day).
std::int32_t DateFormatCode(std::string_view format);
gridlib::SS_DATEFORMAT BuildDateFormat();
// Currency sign, decimal and thousands separators for the library.
gridlib::SS_FLOATFORMAT BuildFloatFormat();

}  // namespace trev
