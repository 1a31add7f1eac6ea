// The column model and how the grid applies it to the library.
#include "grid/Columns.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/FormatSettings.h"
#include "common/TextCore.h"
#include "common/Tools32.h"
#include "grid/FieldForms.h"
#include "grid/USpread7.h"
#include "platform/Locale.h"

namespace trev {

using namespace gridlib;

namespace {

// The search is case-insensitive: "dd/mm/yyyy" and "DD/MM/YYYY" both count, "dd/mm/yy" does not.
// The result decides both the date format's century flag and the width of a text date field.
bool HasFourDigitYear(std::string_view format) { return UpperAscii(format).find("YYYY") != std::string::npos; }

// A separator or sign as the library's single byte: an ASCII character as
// it is, anything else (which a UTF-8 text cannot hold in one byte) as 0.
char LibraryChar(std::string_view text) {
    // The cast to unsigned char keeps bytes 0x80 and up from reading as negative. For example ","
    // gives ',', while a UTF-8 no-break space, whose lead byte is above 0x7F, gives 0, as does an
    // empty text.
    return !text.empty() && static_cast<unsigned char>(text[0]) < 0x80 ? text[0] : '\0';
}

std::int32_t CheckedInt32(double v) {
    // The negated test also refuses NaN, because every comparison with NaN is false. For example
    // 2147483648.0 throws, and 3.9 passes and becomes 3 by truncation toward zero.
    if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()))
        throw std::out_of_range("value outside 32 bits");
    return static_cast<std::int32_t>(v);
}

// The bounds of an integer column's cells: the column's, each brought
// within the numbers that its field holds (a byte 0 to 255, a short integer
// -128 to 127, ...), so that a cell never holds a number that its record
// field would take only wrapped.
void CellIntBounds(TInts sub, std::int32_t& min, std::int32_t& max) {
    // Subtypes that are not named keep the full 32-bit range.
    std::int32_t low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
    switch (sub) {
        case itShortInt: low = -128, high = 127; break;
        case itByte: low = 0, high = 255; break;
        case itSmallInt: low = -32768, high = 32767; break;
        case itWord: low = 0, high = 65535; break;
        case itInteger:
        case itLongInt: break;
    }
    // Each bound is clamped on its own. For example an itByte column with bounds -5 and 300 gives
    // 0 and 255; bounds 300 and 400 both become 255.
    min = std::clamp(min, low, high);
    max = std::clamp(max, low, high);
}

// The day, month and year of a date-time, or `otherwise` for a value that is
// no date from 1 January 1 to 31 December 9999.
SS_DATE DateParts(TDateTime d, SS_DATE otherwise) {
    QDate date;
    // The result is in day, month, year order, as SS_DATE's initializer takes it.
    return fields::DateOf(d, date) ? SS_DATE{date.day(), date.month(), date.year()} : otherwise;
}

// Hour, minute, second of a time of day.
SS_TIME TimeParts(TDateTime t) {
    // Only the time of day counts. The whole days are dropped, and fabs makes a negative date-time
    // give the same fraction as its positive value.
    const double frac = std::fabs(t - std::trunc(t));
    // The value is rounded to whole seconds. The % 86400 turns a fraction that rounds up to a full
    // day into 00:00:00 rather than 24:00:00.
    auto secs = static_cast<std::int32_t>(std::lround(frac * 86400.0)) % 86400;
    // For example 0.75 gives 64800 seconds, which is 18, 0, 0.
    return SS_TIME{secs / 3600, secs / 60 % 60, secs % 60};
}

// One bound of a float or integer detail: limited to the subtype, then,
// when it passes the other bound, the two swap roles (the other bound takes
// the value through its own setter, this one the other's old value).
template <class D, class V>
void SetBound(D& detail, V value, bool isMax, V& bound, const V& other, void (D::*setOther)(V)) {
    // The clamp's result is not used: the value is simply moved into the subtype's range when it
    // is out of range.
    detail.ClampToSubType(value, isMax);
    // Trace with min 10 and max 20, then SetMaxValue(5). 5 is below 10, so SetMinValue(5) runs and
    // sets min to 5 (it does not swap, since 5 is not above 20). The max then takes the old min,
    // 10, so the bounds become 5 and 10. The nested call swaps again only if min exceeded max
    // beforehand.
    if (isMax ? value < other : value > other) {
        const V old = other;
        (detail.*setOther)(value);
        value = old;
    }
    bound = value;
}

// Both bounds, in the order in which the setters do not swap them: a
// minimum above the current maximum waits for the maximum.
template <class D, class V>
void SetBoth(D& detail, V min, V max, V currentMax) {
    // Setting min first could trigger the swap. With current bounds 0 and 10 and a target of 20
    // and 30, SetMinValue(20) would swap to min 10, max 20, and then SetMaxValue(30) would leave
    // min at 10. Setting max first gives 20 and 30.
    if (min > currentMax) {
        detail.SetMaxValue(max);
        detail.SetMinValue(min);
    } else {
        detail.SetMinValue(min);
        detail.SetMaxValue(max);
    }
}

}  // namespace

// ---- Formats -----------------------------------------------------------------------------------------

std::int32_t DateFormatCode(std::string_view format) {
    // The first date letter in the format decides the code. For example "dd/MM/yyyy" gives 101,
    // "ddd dd/MM" gives 100 (DDD found anywhere), "yyyy-MM-dd" gives 103, and a format with no D,
    // M, Y or E gives 102.
    for (const char c : format) {
        switch (c) {
            case 'D': case 'd': return UpperAscii(format).find("DDD") != std::string::npos ? 100 : 101;
            case 'M': case 'm': return 102;
            case 'Y': case 'y': case 'E': case 'e': return 103;
            default: break;
        }
    }
    return 102;
}

SS_DATEFORMAT BuildDateFormat() {
    const TFormatSettings& fs = FormatSettings();
    // Fields that are not set stay zero-initialised.
    SS_DATEFORMAT f{};
    // The century flag is -1 with a four-digit year, else 0. The separator is 0 when the settings'
    // separator is not a single ASCII byte.
    f.bCentury = HasFourDigitYear(fs.ShortDateFormat) ? -1 : 0;
    f.cSeparator = LibraryChar(fs.DateSeparator);
    f.nFormat = DateFormatCode(fs.ShortDateFormat);
    f.nSpin = -1;
    return f;
}

SS_FLOATFORMAT BuildFloatFormat() {
    const TFormatSettings& fs = FormatSettings();
    // The currency symbol comes from the user's locale through QLocale, not from the format
    // settings. Only its first byte is passed, and only when that byte is ASCII: "$" is kept, "€"
    // becomes 0.
    const QString currency = QLocale(QString::fromStdString(UserLocale().Name)).currencySymbol();
    // The decimal separator is the one the binding writes; a thousands
    // separator that the library cannot hold, or that is that one, is none.
    const char decimal = fields::LibraryDecimal();
    const char thousands = LibraryChar(fs.ThousandSeparator);
    // For example, a decimal ',' with a thousands ',' gives no thousands separator at all.
    return SS_FLOATFORMAT{LibraryChar(currency.toStdString()), decimal, thousands == decimal ? '\0' : thousands};
}

// ---- Detail objects ------------------------------------------------------------------------------------

bool TSpreadDetail::Is(TColType type) const { return Column_.aColumnType() == type; }
void TSpreadDetail::SetFieldSize(std::int32_t size) { Column_.FFieldSize = size; }
std::int32_t TSpreadDetail::FieldSize() const { return Column_.FFieldSize; }
// The column's collection applies only this column to the grid, and only when no update batch is
// open.
void TSpreadDetail::NotifyColumn() { Column_.Collection().ItemChanged(Column_); }

void TSpreadCheckBox::SetaSubType(TTransfertCheck value) {
    // On a column of another type the subtype is ignored and the field size stays. trcByte takes 1
    // byte, any other subtype 2.
    if (!Is(coCHECKBOX)) return;
    FaSubType = value;
    SetFieldSize(value == trcByte ? 1 : 2);
}

void TSpreadCombo::SizeField() {
    switch (FaSubType) {
        case trsPChar:
        // Text subtypes take MaxLength plus one, or 4 when MaxLength is 0 or less. For example 20
        // gives 21. Subtypes not listed keep their size.
        case trsString: SetFieldSize(FMaxLength >= 1 ? FMaxLength + 1 : 4); break;
        case trsShort: SetFieldSize(2); break;
        case trsByte: SetFieldSize(1); break;
        case trsSingle: SetFieldSize(4); break;
    }
}

void TSpreadCombo::SetaSubType(TTransfert value) {
    if (!Is(coCombobox)) return;
    FaSubType = value;
    SizeField();
}

void TSpreadCombo::SetMaxLength(std::int32_t value) {
    // Narrow16 runs before the type test, so a value beyond 16 bits is refused even on a column of
    // another type.
    fields::Narrow16(value);
    if (!Is(coCombobox) || value == FMaxLength) return;
    FMaxLength = value;
    // Only the text subtypes depend on MaxLength, so only they are resized.
    if (FaSubType == trsPChar || FaSubType == trsString) SizeField();
}

void TSpreadCombo::SetDecimals(std::uint8_t value) {
    // Decimals are taken only by a drop-down of style scDown; in any other case the call does
    // nothing.
    if (!Is(coCombobox) || FStyle != scDown) return;
    FDecimals = value;
    NotifyColumn();
}

void TSpreadEdit::SizeField() {
    // etPChar always takes MaxLength plus one, so 0 gives 1. Other subtypes take MaxLength plus
    // one for 1 to 255, else 4: for example 300 gives 4 and 0 gives 4.
    if (FaSubType == etPChar)
        SetFieldSize(FMaxLength + 1);
    else
        SetFieldSize(FMaxLength >= 1 && FMaxLength <= 255 ? FMaxLength + 1 : 4);
}

void TSpreadEdit::SetaSubType(TChaines value) {
    if (!Is(coEdit)) return;
    FaSubType = value;
    SizeField();
}

void TSpreadEdit::SetMaxLength(std::int32_t value) {
    // A negative length is refused before the type test, on any column.
    if (value < 0) throw std::out_of_range("edit MaxLength below 0");
    if (!Is(coEdit) || value == FMaxLength) return;
    FMaxLength = value;
    SizeField();
}

bool TSpreadFloat::ClampToSubType(double& value, bool isMax) const {
    static constexpr double kLimit[] = {1.7E38, 3.4E38, 1.7E308};
    // The limit is indexed by the subtype, so the subtype must be one of the three values the
    // table covers.
    const double limit = kLimit[FaSubType];
    const double old = value;
    // Only one direction is clamped: a maximum below -limit is raised to it, and a minimum above
    // limit is lowered to it. The result is true when nothing moved.
    if (isMax && value < -limit) value = -limit;
    if (!isMax && value > limit) value = limit;
    return value == old;
}

void TSpreadFloat::SetaSubType(TReals value) {
    if (!Is(coFloat)) return;
    FaSubType = value;
    // A new subtype resets both bounds to 0 and sets its field size from the table. The mantissa
    // is then recounted for the range 0 to 0.
    FMinValue = FMaxValue = 0;
    static constexpr std::int32_t kSize[] = {6, 4, 8};
    SetFieldSize(kSize[value]);
    FMantisse = DigitCount(FMinValue, FMaxValue);
    NotifyColumn();
}

// The library keeps a drop-down's length and a float's digits and decimals
// in 16 bits: a value beyond them is refused before anything changes.
void TSpreadFloat::SetMantisse(std::int32_t value) { FMantisse = fields::Narrow16(value); }

void TSpreadFloat::SetDecimals(std::int32_t value) {
    // As in the drop-down, the 16-bit check comes before the type test.
    fields::Narrow16(value);
    if (!Is(coFloat)) return;
    FDecimals = value;
    NotifyColumn();
}

void TSpreadFloat::SetMaxValue(double value) {
    // NaN is refused because it equals nothing and compares false both ways. Without this check,
    // SetBound would store it as a bound.
    if (std::isnan(value)) throw std::out_of_range("float bound that is no number");
    if (!Is(coFloat) || value == FMaxValue) return;
    SetBound(*this, value, true, FMaxValue, FMinValue, &TSpreadFloat::SetMinValue);
    // The mantissa follows the bounds after every change. After a swap the nested SetMinValue has
    // already recounted it once.
    FMantisse = DigitCount(FMinValue, FMaxValue);
}

void TSpreadFloat::SetMinValue(double value) {
    if (std::isnan(value)) throw std::out_of_range("float bound that is no number");
    if (!Is(coFloat) || value == FMinValue) return;
    SetBound(*this, value, false, FMinValue, FMaxValue, &TSpreadFloat::SetMaxValue);
    FMantisse = DigitCount(FMinValue, FMaxValue);
}

void TSpreadFloat::SetBounds(double min, double max) { SetBoth(*this, min, max, FMaxValue); }

bool TSpreadInt::ClampToSubType(std::int32_t& value, bool isMax) const {
    // The default range starts at -2147483647, not at the int32 minimum.
    std::int32_t low = -2147483647, high = 2147483647;
    switch (FaSubType) {
        case itShortInt:
        case itSmallInt: low = -32768, high = 32767; break;
        case itByte: low = 0, high = 255; break;
        case itWord: low = 0, high = 65535; break;
        case itInteger:
        case itLongInt: break;
    }
    const std::int32_t old = value;
    // As in the float detail, only a maximum below low and a minimum above high are moved.
    if (isMax && value < low) value = low;
    if (!isMax && value > high) value = high;
    return value == old;
}

void TSpreadInt::SetaSubType(TInts value) {
    if (!Is(coInteger)) return;
    FaSubType = value;
    FMinValue = FMaxValue = 0;
    // Sizes are indexed by subtype, six entries. The bounds reset to 0 before the column is
    // notified.
    static constexpr std::int32_t kSize[] = {1, 1, 2, 2, 4, 4};
    SetFieldSize(kSize[value]);
    NotifyColumn();
}

void TSpreadInt::SetMaxValue(std::int32_t value) {
    if (!Is(coInteger) || value == FMaxValue) return;
    SetBound(*this, value, true, FMaxValue, FMinValue, &TSpreadInt::SetMinValue);
}

void TSpreadInt::SetMinValue(std::int32_t value) {
    if (!Is(coInteger) || value == FMinValue) return;
    SetBound(*this, value, false, FMinValue, FMaxValue, &TSpreadInt::SetMaxValue);
}

void TSpreadInt::SetBounds(std::int32_t min, std::int32_t max) { SetBoth(*this, min, max, FMaxValue); }

void TSpreadDate::SetaSubType(TDates value) {
    if (!Is(coDate)) return;
    FaSubType = value;
    // dtDate takes 8. Any other subtype takes 11 when the short date format has a four-digit year,
    // else 9.
    SetFieldSize(value == dtDate ? 8 : HasFourDigitYear(FormatSettings().ShortDateFormat) ? 11 : 9);
}

// The seconds and the 12-hour style size the field of a text time column
// only: on a column of another type they change nothing but their value.
bool TSpreadTime::SizesText() const { return Is(coTime) && FaSubType == ttStr; }

void TSpreadTime::SetaSubType(TTimes value) {
    if (!Is(coTime)) return;
    FaSubType = value;
    // ttTime takes 8. Any other subtype takes 6, plus 3 with seconds and 3 more in ts12HOUR style:
    // both give 12.
    SetFieldSize(value == ttTime ? 8 : 6 + (FDispSeconds ? 3 : 0) + (FStyle == ts12HOUR ? 3 : 0));
}

void TSpreadTime::SetDispSeconds(bool value) {
    if (value == FDispSeconds) return;
    FDispSeconds = value;
    // The size is adjusted by 3 from its current value rather than recounted. It therefore stays
    // right only if the field was sized by SetaSubType.
    if (SizesText()) SetFieldSize(FieldSize() + (value ? 3 : -3));
}

void TSpreadTime::SetStyle(TStyleTime value) {
    if (value == FStyle) return;
    FStyle = value;
    // The same adjustment of 3 as for the seconds, keyed on whether the new style is ts12HOUR.
    if (SizesText()) SetFieldSize(FieldSize() + (value == ts12HOUR ? 3 : -3));
}

void TSpreadPic::SetMask(std::string value) {
    FMask = std::move(value);
    // The mask is stored on any column, but it sizes the field only on a picture column: its
    // Utf8Length plus one.
    if (Is(coPic)) SetFieldSize(static_cast<std::int32_t>(Utf8Length(FMask)) + 1);
}

// ---- TColumn ---------------------------------------------------------------------------------------------

TColumn::TColumn(TColumns& collection)
    : FCollection(collection),
      FcCheck(std::make_unique<TSpreadCheckBox>(*this)),
      FcCombo(std::make_unique<TSpreadCombo>(*this)),
      FcEdit(std::make_unique<TSpreadEdit>(*this)),
      FcFloat(std::make_unique<TSpreadFloat>(*this)),
      FcInt(std::make_unique<TSpreadInt>(*this)),
      FcDate(std::make_unique<TSpreadDate>(*this)),
      FcTime(std::make_unique<TSpreadTime>(*this)),
      FcPic(std::make_unique<TSpreadPic>(*this)),
      FCol(collection.Count() + 1) {}

TColumn::~TColumn() = default;

std::int32_t TColumn::Index() const {
    // This is a linear search by address, and -1 means the column is no longer in its collection.
    for (std::int32_t i = 0; i < FCollection.Count(); ++i)
        if (&FCollection.Items(i) == this) return i;
    return -1;
}

// An empty header text shows as "TColumn".
std::string TColumn::GetDisplayName() const { return FText.empty() ? std::string("TColumn") : FText; }

std::int32_t TColumn::NaturalWidth() const {
    // The width is in characters: the larger of the header's length and what the type's content
    // needs. For example a float with mantissa 7 and 2 decimals under the header "Prix" gives 9.
    const auto L = static_cast<std::int32_t>(Utf8Length(FText));
    switch (FaColumnType) {
        case coDefault: return 1;
        case coDate:
        case coTime: return std::max(L, FFieldSize);
        case coEdit: return std::max(L, FcEdit->MaxLength());
        case coPic: return std::max(L, static_cast<std::int32_t>(Utf8Length(FcPic->Mask())));
        case coFloat: return std::max(L, FcFloat->Mantisse() + FcFloat->Decimals());
        case coInteger: return std::max(L, DigitCount(FcInt->MinValue(), FcInt->MaxValue()));
        case coCombobox: return std::max(L, FcCombo->MaxLength());
        default: return L;
    }
}

void TColumn::Changed() { FCollection.Changed(); }

void TColumn::SetText(std::string value) {
    FText = std::move(value);
    Changed();
}

void TColumn::SetaColumnType(TColType value) {
    // coDefault is stored as coEdit. A change of type notifies the whole collection, not just this
    // column.
    if (value == coDefault) value = coEdit;
    if (value == FaColumnType) return;
    FaColumnType = value;
    Changed();
}

void TColumn::SetWidth(std::int32_t value) {
    // -1 and -2 are kept as markers for ApplyColumn: -2 sizes the column to its header, -1 to its
    // natural width. Anything below -2 is refused.
    if (value < -2) throw std::out_of_range("column width below -2");
    if (value == FWidth) return;
    FWidth = value;
    Changed();
}

std::int32_t TColumn::LibraryCol() const {
    // A column with an identifier is located in the library by that identifier; one without uses
    // its own FCol.
    return FColID.empty() ? FCol : FCollection.GetOwner().ColFromID(FColID);
}

void TColumn::SetVisible(bool value) {
    if (value == FVisible) return;
    // The flag changes only when the grid accepts the change, so a refused call leaves the column
    // as it was.
    if (FCollection.GetOwner().ShowCol(LibraryCol(), value)) FVisible = value;
}

void TColumn::SetLocked(bool value) {
    if (value == FLocked) return;
    // Row -1 is passed to the grid's SetLock for the whole column.
    if (FCollection.GetOwner().SetLock(LibraryCol(), -1, value)) FLocked = value;
}

void TColumn::SetColID(std::string value) {
    if (value == FColID) return;
    FColID = std::move(value);
    TCustomFSpread& grid = FCollection.GetOwner();
    // The identifier is sent to the library column FCol, not to LibraryCol, and the grid is then
    // told that identifiers changed.
    SSSetColID(grid.Handle(), FCol, FColID.c_str());
    grid.ColumnIdChanged();
}

// ---- TColumns ----------------------------------------------------------------------------------------------

TColumns::TColumns(TCustomFSpread& grid) : FGrid(grid) {}
TColumns::~TColumns() = default;

TColumn& TColumns::Items(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("column index out of range");
    return *FItems[static_cast<std::size_t>(index)];
}

std::int64_t TColumns::FieldSizes() const {
    std::int64_t size = 0;
    // Negative field sizes count as 0, and the sum is 64-bit so that many large fields cannot
    // overflow it.
    for (const std::unique_ptr<TColumn>& c : FItems) size += std::max(c->FieldSize(), 0);
    return size;
}

TColumn& TColumns::AddItem() {
    // The new column takes FCol = Count() + 1 while it is built, before it is pushed, so it gets
    // its 1-based position at that moment.
    FItems.push_back(std::unique_ptr<TColumn>(new TColumn(*this)));
    Changed();
    return *FItems.back();
}

TColumn& TColumns::Add(const TColumnKind& kind) {
    // (No column is added when its settings are refused.)
    if (kind.Type() == coEdit && kind.MaxLength() < 0) throw std::out_of_range("edit MaxLength below 0");
    // Checked before BeginUpdate, so a refused length leaves the collection untouched.
    if (kind.Type() == coCombobox) fields::Narrow16(kind.MaxLength());
    // The setters below would each apply the column. The batch defers this to a single Changed at
    // the outermost EndUpdate.
    BeginUpdate();
    try {
        TColumn& c = AddItem();
        c.SetaColumnType(kind.Type());
        switch (kind.Type()) {
            case coEdit:
                c.cEdit().SetaSubType(static_cast<TChaines>(kind.SubType()));
                c.cEdit().SetMaxLength(kind.MaxLength());
                break;
            case coPic:
                c.cPic().SetaSubType(static_cast<TChaines>(kind.SubType()));
                c.cPic().SetMask(kind.Mask() ? kind.Mask() : "");
                break;
            case coFloat: c.cFloat().SetaSubType(static_cast<TReals>(kind.SubType())); break;
            case coInteger: c.cInt().SetaSubType(static_cast<TInts>(kind.SubType())); break;
            case coCombobox:
                c.cCombo().SetaSubType(static_cast<TTransfert>(kind.SubType()));
                c.cCombo().SetMaxLength(kind.MaxLength());
                break;
            case coCHECKBOX: c.cCheck().SetaSubType(static_cast<TTransfertCheck>(kind.SubType())); break;
            case coDate: c.cDate().SetaSubType(static_cast<TDates>(kind.SubType())); break;
            case coTime: c.cTime().SetaSubType(static_cast<TTimes>(kind.SubType())); break;
            default: break;
        }
        EndUpdate();
        return c;
    } catch (...) {
        // The column was already added when a setter throws, so it stays in the collection;
        // EndUpdate only keeps the batch count balanced.
        EndUpdate();
        throw;
    }
}

TColumn& TColumns::Add(const TColumnDef& def) {
    const bool isInt = def.Kind.Type() == coInteger;
    // Integer bounds must fit in 32 bits, and the float's mantissa and decimals in 16 bits. All of
    // this is checked before anything is added.
    const std::int32_t intMin = isInt ? CheckedInt32(def.MinValue) : 0;
    const std::int32_t intMax = isInt ? CheckedInt32(def.MaxValue) : 0;
    if (def.Kind.Type() == coFloat) {
        fields::Narrow16(def.Mantisse);
        fields::Narrow16(def.Decimals);
    }
    BeginUpdate();
    try {
        // Add(kind) opens a nested batch. Its EndUpdate does not reach zero, so the collection is
        // applied once, here.
        TColumn& c = Add(def.Kind);
        c.SetText(def.Text);
        c.SetValidEmpty(def.ValidEmpty);
        switch (def.Kind.Type()) {
            case coCombobox: c.cCombo().SetStyle(def.ComboStyle); break;
            case coEdit: c.cEdit().SetCharCase(def.CharCase); break;
            case coFloat:
                c.cFloat().SetMantisse(def.Mantisse);
                c.cFloat().SetDecimals(def.Decimals);
                c.cFloat().SetBounds(def.MinValue, def.MaxValue);
                break;
            case coInteger:
                c.cInt().SetBounds(intMin, intMax);
                break;
            default: break;
        }
        c.SetColID(def.ColID ? def.ColID : "");
        EndUpdate();
        return c;
    } catch (...) {
        EndUpdate();
        throw;
    }
}

void TColumns::AddAll(std::span<const TColumnDef> defs) {
    BeginUpdate();
    // Every definition goes into one batch. Those before a failing one stay added.
    try {
        for (const TColumnDef& d : defs) Add(d);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TColumns::Clear() {
    BeginUpdate();
    // The single Changed after this reaches ApplyAllColumns, which configures nothing when no
    // columns are left.
    FItems.clear();
    EndUpdate();
}

void TColumns::EndUpdate() {
    // A call without a matching BeginUpdate does nothing, and Changed fires only when the count
    // returns to zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

std::int32_t TColumns::IndexOfColID(std::string_view id) const {
    for (std::int32_t i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)]->ColID() == id) return i;
    return -1;
}

void TColumns::Update(const TColumn* item) {
    // A null item means every column.
    if (item)
        FGrid.ApplyColumn(item->Index());
    else
        FGrid.ApplyAllColumns();
}

void TColumns::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TColumns::ItemChanged(const TColumn& item) {
    if (FUpdateCount == 0) Update(&item);
}

// ---- Applying the columns to the library -----------------------------------------------------------------

void TCustomFSpread::ApplyAllColumns() {
    // Fonts are set even when the grid has no handle yet or no columns.
    SetFontHeaders(FFontHeaders);
    SetFontCells(FFontCells);
    if (!HandleAllocated() || FColumns.Count() < 1) return;
    // Busy is set for the whole pass and cleared on both the normal and the exception path.
    Busy = true;
    try {
        const SS_FLOATFORMAT format = BuildFloatFormat();
        SSSetDefFloatFormat(FHandle, &format);
        // The library's column count follows the collection.
        SetMaxCols(FColumns.Count());
        ColumnIdChanged();
        for (std::int32_t i = 0; i < FColumns.Count(); ++i) {
            // ApplyColumn runs before the identifier is sent, so the column's cell type and width
            // are set on its FCol first.
            ApplyColumn(i);
            const TColumn& c = FColumns[i];
            // Every library column carries its item's identifier, an empty
            // one included (an identifier given while the grid had fewer
            // columns did not reach the library then, and one of a column
            // removed must not stay).
            SSSetColID(FHandle, c.Col(), c.ColID().c_str());
            ShowCol(c.Col(), c.Visible());
            if (!c.Visible()) --VisibleColCount;
        }
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}

void TCustomFSpread::ApplyColumn(std::int32_t Index) {
    // An index outside the collection configures nothing. The column's
    // settings are those its setters let in, which the library takes: a
    // failure here is no setting's and reaches the caller.
    if (!HandleAllocated() || Index < 0 || Index >= FColumns.Count()) return;
    TColumn& c = FColumns.Items(Index);
    const std::int32_t K = c.Col();
    TSS_CellType ct{};

    if (!c.Text().empty()) SetData(K, SS_HEADER, c.Text());

    std::int32_t width = c.Width();
    if (width < 0) {
        // Trace: with the header "Qté", width -2 gives 3 characters, raised to 5. With a natural
        // width of 120 and a widget 100 wide, the result is 80. The cap comes last, so a widget
        // narrower than 25 can give under 5.
        width = width == -2 ? static_cast<std::int32_t>(Utf8Length(c.Text())) : c.NaturalWidth();
        width = std::max(width, 5);
        width = std::min(width, this->width() - 20);
    }
    SSSetColWidth(FHandle, K, width);

    static constexpr std::int32_t kAlignV[] = {SS_ALIGN_VTOP, SS_ALIGN_VCENTER, SS_ALIGN_VBOTTOM};
    static constexpr std::int32_t kAlignH[] = {SS_ALIGN_HLEFT, SS_ALIGN_HCENTER, SS_ALIGN_HRIGHT};
    // The tables are indexed by AlignmentV and AlignmentH, three values each, and their flags are
    // ORed into one style.
    const std::int32_t align = kAlignV[c.AlignmentV()] | kAlignH[c.AlignmentH()];
    constexpr std::int32_t kTextBit = 0x800000;

    switch (c.aColumnType()) {
        case coDate: {
            const TSpreadDate& d = c.cDate();
            const SS_DATEFORMAT format = BuildDateFormat();
            // A bound of 0 means none, and falls back to 1/1/1000 or 31/12/9999. A date that is
            // outside 1 to 9999 falls back the same way.
            const SS_DATE min = d.MinDate() == 0 ? SS_DATE{1, 1, 1000} : DateParts(d.MinDate(), SS_DATE{1, 1, 1000});
            const SS_DATE max =
                d.MaxDate() == 0 ? SS_DATE{31, 12, 9999} : DateParts(d.MaxDate(), SS_DATE{31, 12, 9999});
            SSSetTypeDate(FHandle, &ct, align | 0x4 | (d.Spin() ? 0x40 : 0) | kTextBit, &format, &min, &max);
            break;
        }
        case coEdit: {
            const TSpreadEdit& e = c.cEdit();
            std::int32_t style = align | kTextBit;
            if (e.Style().Contains(esAutoHScroll)) style |= SS_EDIT_AUTOHSCROLL;
            if (e.Style().Contains(esMultiline)) style |= SS_EDIT_MULTILINE;
            if (e.Style().Contains(esWantReturn)) style |= SS_EDIT_WANTRETURN;
            if (e.Style().Contains(esReadOnly)) style |= SS_EDIT_READONLY;
            // (A field longer than the library's longest typed text, 16 bits,
            // takes texts of that length from the user.)
            const auto typed = static_cast<std::int16_t>(std::min(e.MaxLength(), 32767));
            SSSetTypeEdit(FHandle, &ct, style, typed, e.CharSet(), e.CharCase());
            break;
        }
        case coPic: SSSetTypePic(FHandle, &ct, align | kTextBit, c.cPic().Mask().c_str()); break;
        case coFloat: {
            const TSpreadFloat& f = c.cFloat();
            std::int32_t style = align;
            if (f.Style().Contains(fsMoney)) style |= SS_FLOAT_MONEY;
            if (f.Style().Contains(fsSeparator)) style |= SS_FLOAT_SEPARATOR;
            // Narrow16 throws here if a mantissa or decimals value set directly on the detail is
            // out of 16-bit range.
            SSSetTypeFloatExt(FHandle, &ct, style, fields::Narrow16(f.Mantisse()), fields::Narrow16(f.Decimals()), f.MinValue(),
                              f.MaxValue(), nullptr);
            break;
        }
        case coInteger: {
            const TSpreadInt& n = c.cInt();
            std::int32_t min = n.MinValue(), max = n.MaxValue();
            // The library gets the column's bounds narrowed to its field's range, not the bounds
            // as stored.
            CellIntBounds(n.aSubType(), min, max);
            SSSetTypeIntegerExt(FHandle, &ct, align | (n.Spin() ? SS_INTEGER_SPIN : 0), min, max, n.SpinWrap(),
                                n.SpinInc());
            break;
        }
        case coStaticText: SSSetTypeStaticText(FHandle, &ct, 0x800001); break;
        case coTime: {
            const TSpreadTime& t = c.cTime();
            // Both are computed, but a bound of 0 is passed as nullptr, so the library sets no
            // limit on that side.
            const SS_TIME min = TimeParts(t.MinTime()), max = TimeParts(t.MaxTime());
            SSSetTypeTime(FHandle, &ct, align | kTextBit, nullptr, t.MinTime() == 0 ? nullptr : &min,
                          t.MaxTime() == 0 ? nullptr : &max);
            SSCellTypeSet<std::int32_t>(ct, SS_CT_TIME_SECONDS, LibBool(t.DispSeconds()));
            SSCellTypeSet<std::int32_t>(ct, SS_CT_TIME_SPIN, LibBool(t.Spin()));
            break;
        }
        case coCombobox: {
            const TSpreadCombo& k = c.cCombo();
            std::string items;
            // Each item is followed by a TAB, the last one included: {"A", "B"} gives "A\tB\t".
            for (const std::string& line : k.PickList()) items += line + '\t';
            SSSetTypeComboBoxEx(FHandle, &ct, (k.Style() == scDown ? SS_COMBO_EDITABLE : 0) | align,
                                items.c_str(), k.MaxRows(), fields::Narrow16(k.MaxLength()), k.ComboWidth(), 0,
                                SS_COMBO_SEARCH_PREFIX);
            break;
        }
        case coCHECKBOX: {
            const TSpreadCheckBox& k = c.cCheck();
            static constexpr std::int32_t kStyle[] = {SS_CHECK_LEFTTEXT, SS_CHECK_CENTER, SS_CHECK_3STATE};
            std::array<std::uint32_t, 6> pictures{};
            std::array<std::int16_t, 6> types{};
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                // There are six picture slots, one per TCheckPicture value. A slot without a
                // picture handle gets type 0, one with a handle gets 6.
                pictures[i] = SpreadPictureHandle(k.Picture(static_cast<TCheckPicture>(i)));
                types[i] = pictures[i] ? 6 : 0;
            }
            SetTypeCheckBox(ct, kStyle[k.Style()] | align, k.Text().empty() ? nullptr : k.Text().c_str(),
                            pictures, types);
            break;
        }
        case coOWNERDRAW: SSSetTypeOwnerDraw(FHandle, &ct, 0); break;
        default: return;  // the library's own default cell type stays
    }
    // The cell type built above is applied to every row of the column.
    SSSetCellType(FHandle, K, SS_ALLROWS, &ct);
}

}  // namespace trev
