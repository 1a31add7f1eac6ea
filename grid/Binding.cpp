// The record binding: one grid row bound to a packed record whose fields
// follow the Columns items in order. Two converters turn a field into its
// cell's text and the cell back into the field, by the cell's type code and
// the column's subtype, with the empty-value markers, the clamping to the
// cell's bounds and the drop-down codes. The drop-down helpers and the date
// formats of the binding live here too.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "common/FormatSettings.h"
#include "common/TextCore.h"
#include "common/Tools32.h"
#include "common/UInfos.h"
#include "grid/FieldForms.h"
#include "grid/USpread7.h"

namespace trev {

using namespace gridlib;

namespace {

// ---- Field forms ----------------------------------------------------------------------------------------

template <class T>
T Get(const std::uint8_t* f) {
    T v;
    std::memcpy(&v, f, sizeof v);
    return v;
}
template <class T>
void Put(std::uint8_t* f, T v) {
    std::memcpy(f, &v, sizeof v);
}

// The empty value of a 32-bit float field (2.987654321E-38) and of a 6-byte
// real (the same value rounded to 39 fraction bits).
constexpr std::uint32_t kEmptySingle = 0x0122A9D3;
constexpr std::uint8_t kEmptyReal48[6] = {0x04, 0x33, 0xD7, 0xD2, 0xA9, 0x22};
constexpr std::int16_t kEmptySmallInt = static_cast<std::int16_t>(0x8001);
constexpr std::uint16_t kEmptyWord = 0xFFFF;
constexpr std::int32_t kEmptyInteger = std::numeric_limits<std::int32_t>::min();

constexpr std::int32_t FloatSize(TReals sub) { return sub == ftReal48 ? 6 : sub == ftSingle ? 4 : 8; }

double ReadFloat(TReals sub, const std::uint8_t* f) {
    switch (sub) {
        case ftReal48: return fields::Real48ToDouble(f);
        case ftSingle: return Get<float>(f);
        default: return Get<double>(f);
    }
}

void WriteFloat(TReals sub, std::uint8_t* f, double v) {
    switch (sub) {
        case ftReal48: fields::DoubleToReal48(v, f); break;
        case ftSingle: Put(f, static_cast<float>(v)); break;
        default: Put(f, v); break;
    }
}

constexpr std::int32_t IntSize(TInts sub) {
    switch (sub) {
        case itShortInt:
        case itByte: return 1;
        case itSmallInt:
        case itWord: return 2;
        default: return 4;
    }
}

// An integer field widened to 32 bits by its subtype.
std::int32_t ReadInt(TInts sub, const std::uint8_t* f) {
    switch (sub) {
        case itShortInt: return Get<std::int8_t>(f);
        case itByte: return f[0];
        case itSmallInt: return Get<std::int16_t>(f);
        case itWord: return Get<std::uint16_t>(f);
        default: return Get<std::int32_t>(f);
    }
}

// The low 8, 16 or 32 bits of a number into an integer field.
void WriteInt(TInts sub, std::uint8_t* f, std::int32_t v) {
    switch (IntSize(sub)) {
        case 1: f[0] = static_cast<std::uint8_t>(v); break;
        case 2: Put(f, static_cast<std::uint16_t>(v)); break;
        default: Put(f, v); break;
    }
}

bool IsEmptyInt(TInts sub, const std::uint8_t* f) {
    switch (sub) {
        case itSmallInt: return Get<std::int16_t>(f) == kEmptySmallInt;
        case itWord: return Get<std::uint16_t>(f) == kEmptyWord;
        case itInteger:
        case itLongInt: return Get<std::int32_t>(f) == kEmptyInteger;
        default: return false;
    }
}

void WriteEmptyInt(TInts sub, std::uint8_t* f) {
    switch (sub) {
        case itSmallInt: Put(f, kEmptySmallInt); break;
        case itWord: Put(f, kEmptyWord); break;
        default: Put(f, kEmptyInteger); break;
    }
}

// ---- Texts of fields --------------------------------------------------------------------------------------
// Record texts are Windows-1252, one byte a character; every text read from
// or stored into a field takes at most FieldSize - 1 characters.

std::string ZeroTerminated(const std::uint8_t* f, std::size_t maxChars) {
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(f, 0, maxChars));
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(f), end ? end - f : maxChars));
}

// A counted text as a cell can hold it: up to a zero byte it may contain.
std::string_view CountedBytes(const std::uint8_t* f, std::size_t maxChars) {
    const std::string_view bytes(reinterpret_cast<const char*>(f + 1), std::min<std::size_t>(f[0], maxChars));
    return bytes.substr(0, bytes.find('\0'));
}

std::string Counted(const std::uint8_t* f, std::size_t maxChars) { return Cp1252ToUtf8(CountedBytes(f, maxChars)); }

void StoreZeroTerminated(std::uint8_t* f, std::size_t maxChars, std::string_view utf8) {
    const std::string bytes = Utf8ToCp1252(utf8);
    const std::size_t n = std::min(bytes.size(), maxChars);
    std::memcpy(f, bytes.data(), n);
    f[n] = 0;
}

void StoreCounted(std::uint8_t* f, std::size_t maxChars, std::string_view utf8) {
    const std::string bytes = Utf8ToCp1252(utf8);
    const std::size_t n = std::min({bytes.size(), maxChars, std::size_t{255}});
    f[0] = static_cast<std::uint8_t>(n);
    std::memcpy(f + 1, bytes.data(), n);
}

// An edit or picture field, with its empty marker: a first byte 255, or
// the counted text of the single character 255. A counted text that a cell
// would hold as that single character (the rest of it after a zero byte) is
// the marker too: it could only be stored back as the marker.
std::string EditText(TChaines sub, const std::uint8_t* f, std::size_t maxChars) {
    if (sub == etPChar) return f[0] == 255 ? std::string() : ZeroTerminated(f, maxChars);
    const std::string_view bytes = CountedBytes(f, maxChars);
    return bytes == "\xFF" ? std::string() : Cp1252ToUtf8(bytes);
}

void StoreText(TChaines sub, std::uint8_t* f, std::size_t maxChars, std::string_view text) {
    if (sub == etPChar)
        StoreZeroTerminated(f, maxChars, text);
    else
        StoreCounted(f, maxChars, text);
}

// A drop-down's text field (trsPChar, trsString): no marker.
std::string ComboText(TTransfert sub, const std::uint8_t* f, std::size_t maxChars) {
    return sub == trsPChar ? ZeroTerminated(f, maxChars) : Counted(f, maxChars);
}

// ---- Dates and times --------------------------------------------------------------------------------------

// ---- Numbers ------------------------------------------------------------------------------------------------

// An editable drop-down's 32-bit float: rounded to 7 significant digits, in
// fixed notation with `decimals` digits when the value has a fraction (of
// either sign) and none otherwise, in exponent notation beyond 7 integer
// digits.
std::string SingleText(double v, int decimals) {
    if (!std::isfinite(v)) return FormatGeneral(v, 7);
    if (v != 0 && std::floor(std::log10(std::fabs(v))) + 1 > 7) return FormatGeneral(v, 7);
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6).ptr;
    double rounded = v;
    std::from_chars(buf, end, rounded);
    return FormatFixed(rounded, v - std::trunc(v) != 0 ? decimals : 0);
}

// A float field's text: fixed notation with `decimals` digits after the
// decimal separator of the library's numbers.
std::string CellFixed(double v, int decimals) {
    std::string text = FormatFixed(v, decimals);
    const std::string& own = FormatSettings().DecimalSeparator;
    const std::size_t at = own.empty() ? std::string::npos : text.find(own);
    if (at != std::string::npos) text.replace(at, own.size(), 1, fields::LibraryDecimal());
    return text;
}

// Whether `text` is CellFixed (v, decimals), told without formatting v.
// Such a text, of at most 15 digits, stands for the decimal m / 10^decimals
// (m its digits); m and 10^decimals are exact doubles, so their quotient is
// the double nearest that decimal. When it is v, v lies within
// |m / 10^decimals| * 2^-53 < 10^(15 - decimals) * 1.2E-16 < 0.5E-decimals
// of it, and v rounded to `decimals` digits is that decimal again, which
// CellFixed lays out as `text` is laid out (no leading zero, no sign for a
// zero, the library's decimal separator for the user's one).
bool IsCellFixedOf(std::string_view text, double v, int decimals) {
    constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals < 0 || decimals > 15) return false;
    // The user's separator is replaced where CellFixed finds it first: one
    // character that is no digit nor sign leaves the digits as they are.
    const std::string& own = FormatSettings().DecimalSeparator;
    if (own.size() != 1 || (own[0] >= '0' && own[0] <= '9') || own[0] == '-') return false;
    const char separator = static_cast<unsigned char>(own[0]) < 0x80 ? own[0] : '.';  // fields::LibraryDecimal
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool minus = p != end && *p == '-';
    if (minus) ++p;
    const char* const whole = p;
    std::uint64_t m = 0;  // (wraps for a text too long, refused below)
    for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p) m = m * 10 + static_cast<std::uint64_t>(*p - '0');
    const auto wholeDigits = static_cast<std::size_t>(p - whole);
    if (wholeDigits == 0 || (wholeDigits > 1 && *whole == '0')) return false;
    if (decimals > 0) {
        if (end - p != decimals + 1 || *p != separator) return false;
        for (++p; p != end; ++p) {
            if (static_cast<unsigned char>(*p - '0') >= 10) return false;
            m = m * 10 + static_cast<std::uint64_t>(*p - '0');
        }
    } else if (p != end) {
        return false;
    }
    if (wholeDigits + static_cast<std::size_t>(decimals) > 15 || (minus && m == 0)) return false;
    const double nearest = static_cast<double>(m) / kTens[decimals];
    return std::bit_cast<std::uint64_t>(minus ? -nearest : nearest) == std::bit_cast<std::uint64_t>(v);
}

// The cells of dates, times and numbers, whose text the library checks.
bool IsValueCell(const TSS_CellType& ct) {
    const std::uint8_t type = ct.Bytes[SS_CT_TYPE];
    return type == SS_TYPE_DATE || type == SS_TYPE_TIME || type == SS_TYPE_FLOAT || type == SS_TYPE_INTEGER;
}
std::string RefusedText(const std::string& text) { return "'" + text + "' n'est pas une valeur correcte"; }

// A whole number as the user types it into a cell: blanks around, a sign,
// digits.
bool WholeNumber(std::string_view text, std::int32_t& v) {
    int n = 0;
    if (!TryStrToInt(text, n)) return false;
    v = n;
    return true;
}

}  // namespace

// ---- Formats -------------------------------------------------------------------------------------------------

std::string TCustomFSpread::DateFormatString() {
    const SS_DATEFORMAT f = BuildDateFormat();
    const std::string& S = FormatSettings().DateSeparator;
    const std::string Y = f.bCentury ? "YYYY" : "YY";
    switch (f.nFormat) {
        case SS_DATEFORMAT_DDMONYY: return "DD" + S + "MMM" + S + Y;
        case SS_DATEFORMAT_DDMMYY: return "DD" + S + "MM" + S + Y;
        case SS_DATEFORMAT_MMDDYY: return "MM" + S + "DD" + S + Y;
        case SS_DATEFORMAT_YYMMDD: return Y + S + "MM" + S + "DD";
        default: return {};
    }
}

// ---- Rows ----------------------------------------------------------------------------------------------------

std::int32_t TCustomFSpread::RecordSize() const {
    return static_cast<std::int32_t>(std::min<std::int64_t>(FColumns.FieldSizes(), std::numeric_limits<std::int32_t>::max()));
}

bool TCustomFSpread::FitRowBuffer() {
    const std::int32_t size = RecordSize();
    if (RowBuffer && GlobalSize(RowBuffer) != static_cast<std::size_t>(size)) {
        GlobalFree(RowBuffer);
        RowBuffer = 0;
    }
    if (!RowBuffer && size > 0) RowBuffer = GlobalAlloc(GHND, static_cast<std::size_t>(size));
    RowBufferSize = static_cast<std::uint16_t>(RowBuffer ? size : 0);
    return RowBuffer != 0;
}

std::int32_t TCustomFSpread::TransferRow(std::int32_t Row, void* Buf, std::int16_t Mode) {
    RowCellsChanged = false;
    EnsureRowsLoaded(Row, Row, false);
    if (FColumns.Count() < 1) return 0;
    if (!Buf) Mode = 0;
    auto* field = static_cast<std::uint8_t*>(Buf);
    std::int64_t moved = 0;
    std::string refused;  // the first value text refused by its cell
    if (Mode == 1 || Mode == 2) {
        // One text buffer for the cells of the row, grown as a cell needs;
        // in writing, the record as given.
        std::string text;
        text.reserve(256);
        // The record as given, on the stack for a record of usual size.
        std::uint8_t near[1024];
        std::vector<std::uint8_t> far;
        std::size_t givenSize = 0;
        const std::uint8_t* given = nullptr;
        if (Mode == 2) {
            givenSize = static_cast<std::size_t>(RecordSize());
            if (givenSize > sizeof near) far.resize(givenSize);
            std::uint8_t* copy = givenSize > sizeof near ? far.data() : near;
            if (givenSize > 0) std::memcpy(copy, field, givenSize);
            given = copy;
        }
        TSS_CellType ct;
        const HWND w = Handle();
        const TIdColumns& ids = IdColumns();
        for (std::int32_t i = 0; i < FColumns.Count(); ++i) {
            const TColumn& c = FColumns[i];
            const auto at = static_cast<std::size_t>(i);
            const bool hasId = ids.ItemCol[at] != 0;
            // ColFromID raises for an identifier that no column bears.
            const std::int32_t G = !hasId ? i + 1 : ids.ItemCol[at] > 0 ? ids.ItemCol[at] : ColFromID(c.ColID());
            // Reading a cell needs only its type code, which the library
            // gives without copying the whole record.
            if (Mode == 1) {
                std::memset(ct.Bytes, 0, sizeof ct.Bytes);
                ct.Bytes[SS_CT_TYPE] = static_cast<std::uint8_t>(std::max(SSGetCellTypeCode(w, G, Row), 0));
            } else {
                // Writing reads the record's type, bounds and formats, never
                // a drop-down's list.
                SSGetCellTypeWithoutList(w, G, Row, &ct);
            }
            // The converters' grid column, as MapColumn (i + 1) finds it:
            // the item's own when grid column i + 1 bears an identifier.
            std::int32_t index = i, gridCol = i + 1;
            if (ByGridCol)
                MapColumn(i + 1, index, gridCol);
            else if (ids.BearsId[at])
                gridCol = hasId ? G : ColFromID(c.ColID());
            // (The item found again only when it is another one.)
            const auto converter = [&]() -> const TColumn& { return index == i ? c : FColumns.Items(index); };
            if (Mode == 1) {
                TextToField(converter(), i + 1, gridCol, Row, field + moved, ct);
            } else if (index >= 0 && gridCol >= 0) {
                text.clear();
                // (A cell that holds and keeps the text made needs no writing.)
                bool kept = false;
                FieldToText(converter(), i + 1, gridCol, Row, text, field + moved, ct, gridCol == G ? &kept : nullptr);
                // A text the cell does not take leaves it empty rather than
                // showing what it held before; for a value cell that is told
                // once the whole row is written.
                if (c.FieldSize() > 0 && !kept) {
                    BOOL changed = SS_FALSE;
                    if (!SSSetDataChanged(w, G, Row, text.c_str(), &changed)) {
                        SSSetDataChanged(w, G, Row, "", &changed);
                        if (refused.empty() && !text.empty() && IsValueCell(ct)) refused = text;
                    }
                    if (changed) RowCellsChanged = true;
                }
            }
            moved += std::max(c.FieldSize(), 0);
        }
        if (Mode == 2) {
            LastDataRow = std::max(GetLastDataRow(), Row);
            if (givenSize > 0 && std::memcmp(given, field, givenSize) != 0) RowCellsChanged = true;
        }
    } else {
        moved = RecordSize();
    }
    const auto size = static_cast<std::int32_t>(moved);
    if (Mode == 2 && PendingRow != 0 && Row == PendingRow && size > 0) {
        const bool own = RowBuffer && GlobalLock(RowBuffer) == Buf;
        if (RowBuffer) GlobalUnlock(RowBuffer);
        if (!own && FitRowBuffer()) {
            std::memcpy(GlobalLock(RowBuffer), Buf, static_cast<std::size_t>(size));
            GlobalUnlock(RowBuffer);
        }
    }
    if (!refused.empty()) throw EConvertError(RefusedText(refused));
    return size;
}

const TCustomFSpread::TIdColumns& TCustomFSpread::IdColumns() {
    TIdColumns& m = FIdColumns;
    const HWND w = Handle();
    const std::int32_t maxCols = SSGetMaxCols(w);
    const auto count = static_cast<std::size_t>(FColumns.Count());
    if (m.Window == w && m.Generation == FIdGeneration && m.MaxCols == maxCols && m.ItemCol.size() == count) return m;
    m.Window = w;
    m.Generation = FIdGeneration;
    m.MaxCols = maxCols;
    m.ItemCol.assign(count, 0);
    m.BearsId.assign(count, false);
    char id[256];
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& own = FColumns[static_cast<std::int32_t>(i)].ColID();
        if (!own.empty()) m.ItemCol[i] = std::max(SSGetColFromID(w, own.c_str()), -1);
        m.BearsId[i] = static_cast<std::int16_t>(SSGetColID(w, static_cast<std::int32_t>(i) + 1, id)) > 0;
    }
    return m;
}

std::uint16_t TCustomFSpread::TransferAll(void* Buf, std::int16_t Mode) {
    BeginWait();
    BeginUpdate();
    std::int64_t result = 0;
    try {
        const bool virtualMode = VirtualMode() != 0;
        if (!(Mode != 0 && (virtualMode || !Buf))) {
            auto* buf = static_cast<std::uint8_t*>(Buf);
            std::int32_t count = LastDataRow;
            if (Mode == 2) count = Get<std::int32_t>(buf);
            if (Mode == 1) Put(buf, count);
            if (GetBoolEx(SSB_ROWPOINTERS)) {
                // One record address per row, as wide as an address is here.
                for (std::int32_t r = 1; Mode != 0 && r <= count; ++r)
                    TransferRow(r, Get<void*>(buf + 4 + sizeof(void*) * static_cast<std::size_t>(r - 1)), Mode);
                result = 4 + static_cast<std::int64_t>(sizeof(void*)) * std::max(count, 0);
            } else if (!virtualMode) {
                const std::int32_t size = RecordSize();
                result = 4;
                for (std::int32_t r = 1; r <= count; ++r)
                    result += Mode == 0 ? size : TransferRow(r, buf + result, Mode);
            } else {
                result = TransferRow(1, nullptr, 0);
            }
        }
    } catch (...) {
        EndUpdate();
        EndWait();
        throw;
    }
    EndUpdate();
    EndWait();
    return static_cast<std::uint16_t>(result);
}

std::uint16_t TCustomFSpread::CellValue(std::int32_t Col, std::int32_t Row, void* Data, std::int16_t Mode) {
    const bool wasByGridCol = ByGridCol;
    ByGridCol = true;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{ByGridCol, wasByGridCol};
    std::int32_t index = 0, gridCol = 0;
    MapColumn(Col, index, gridCol);
    EnsureRowsLoaded(Row, Row, false);
    TSS_CellType ct;  // (its type, bounds and formats: a drop-down's list is not read)
    if (FColumns.Count() < 1 || !SSGetCellTypeWithoutList(Handle(), Col, Row, &ct)) return 0;
    const auto result = static_cast<std::uint16_t>(FColumns.Items(index).FieldSize());
    if (Mode == 2) {
        std::string text;
        RecordFieldToCellText(gridCol, Row, text, Data, ct);
        if (!SSSetData(FHandle, gridCol, Row, text.c_str())) {
            SSSetData(FHandle, gridCol, Row, "");
            if (!text.empty() && IsValueCell(ct)) throw EConvertError(RefusedText(text));
        }
    } else if (Mode == 1) {
        CellToRecordField(gridCol, Row, Data, ct);
    }
    return result;
}

// ---- Field to cell --------------------------------------------------------------------------------------------

void TCustomFSpread::AdjustFloatDecimals(const TColumn& Column, std::int32_t GridCol, std::int32_t Row, double Value,
                                         const TSS_CellType& CellType) {
    const TSpreadFloat& f = Column.cFloat();
    const bool whole = f.Style().Contains(fsNoDecimals) && Value == std::trunc(Value);
    const auto decimals = static_cast<std::int16_t>(whole ? 0 : f.Decimals());
    // A cell that has these decimals already keeps the type it has.
    if (SSCellTypeGet<std::int16_t>(CellType, SS_CT_FLOAT_DECIMALS) == decimals) return;
    TSS_CellType ct = CellType;
    SSCellTypeSet<std::int16_t>(ct, SS_CT_FLOAT_DECIMALS, decimals);
    SSSetCellType(Handle(), GridCol, Row, &ct);
    RowCellsChanged = true;
}

void TCustomFSpread::RecordFieldToCellText(std::int32_t Col, std::int32_t Row, std::string& Text, void* Field,
                                           const TSS_CellType& CellType) {
    std::int32_t index = 0, gridCol = 0;
    MapColumn(Col, index, gridCol);
    if (index < 0 || gridCol < 0) return;
    Text.clear();
    if (FColumns.Count() < 1) return;
    FieldToText(FColumns.Items(index), Col, gridCol, Row, Text, static_cast<std::uint8_t*>(Field), CellType);
}

void TCustomFSpread::FieldToText(const TColumn& c, std::int32_t Col, std::int32_t gridCol, std::int32_t Row,
                                 std::string& Text, std::uint8_t* f, const TSS_CellType& CellType, bool* Kept) {
    const std::int32_t size = c.FieldSize();
    if (size <= 0) return;
    const auto maxChars = static_cast<std::size_t>(size - 1);

    switch (CellType.Bytes[SS_CT_TYPE]) {
        case SS_TYPE_DATE:
            if (c.cDate().aSubType() == dtStr)
                Text = Counted(f, maxChars);
            else if (size >= 8)
                Text = fields::FormatDate(DateFormatString(), Get<double>(f));
            break;
        case SS_TYPE_EDIT: Text = EditText(c.cEdit().aSubType(), f, maxChars); break;
        case SS_TYPE_PIC: Text = EditText(c.cPic().aSubType(), f, maxChars); break;
        case SS_TYPE_FLOAT: {
            const TReals sub = c.cFloat().aSubType();
            if (size < FloatSize(sub)) break;
            if (sub == ftReal48 && std::memcmp(f, kEmptyReal48, 6) == 0) break;
            if (sub == ftSingle && Get<std::uint32_t>(f) == kEmptySingle) break;
            double v = ReadFloat(sub, f);
            const double min = SSCellTypeGet<double>(CellType, SS_CT_FLOAT_MIN);
            const double max = SSCellTypeGet<double>(CellType, SS_CT_FLOAT_MAX);
            // A value that is no number lies within no bounds: it becomes
            // the minimum. The bound is shown as the field holds it (a
            // 32-bit float or a 6-byte real rounds it), so that the record
            // read back from the cell shows the same text.
            if (v < min || std::isnan(v)) {
                WriteFloat(sub, f, min);
                v = ReadFloat(sub, f);
            } else if (v > max) {
                WriteFloat(sub, f, max);
                v = ReadFloat(sub, f);
            }
            AdjustFloatDecimals(c, gridCol, Row, v, CellType);
            if (Kept) {
                // A row read a moment ago mostly holds these very texts.
                char held[32];
                const std::int32_t n = SSGetKeptData(FHandle, gridCol, Row, held, sizeof held);
                if (n > 0 && IsCellFixedOf(std::string_view(held, static_cast<std::size_t>(n)), v, c.cFloat().Decimals())) {
                    Text.assign(held, static_cast<std::size_t>(n));
                    *Kept = true;
                    break;
                }
            }
            Text = CellFixed(v, c.cFloat().Decimals());
            break;
        }
        case SS_TYPE_INTEGER: {
            const TInts sub = c.cInt().aSubType();
            if (size < IntSize(sub) || IsEmptyInt(sub, f)) break;
            std::int32_t v = ReadInt(sub, f);
            const auto min = SSCellTypeGet<std::int32_t>(CellType, SS_CT_INT_MIN);
            const auto max = SSCellTypeGet<std::int32_t>(CellType, SS_CT_INT_MAX);
            if (v < min) {
                v = min;
                WriteInt(sub, f, v);
            } else if (v > max) {
                v = max;
                WriteInt(sub, f, v);
            }
            Text = std::to_string(v);
            break;
        }
        case SS_TYPE_TIME:
            if (c.cTime().aSubType() == ttStr)
                Text = Counted(f, maxChars);
            else if (size >= 8)
                Text = fields::FormatTime(Get<double>(f));
            break;
        case SS_TYPE_COMBOBOX: {
            const TSpreadCombo& k = c.cCombo();
            const TTransfert sub = k.aSubType();
            if (sub == trsPChar || sub == trsString) {
                Text = ComboText(sub, f, maxChars);
            } else if (k.Style() == scDownList) {
                if (sub == trsSingle || (sub == trsShort && size < 2)) break;
                const std::int32_t v = sub == trsShort ? Get<std::int16_t>(f) : f[0];
                const std::int32_t pos = ComboTrueIndexToPos(Col, Row, k.ListBasedZero() ? v : v - 1);
                char item[256] = {};
                if (pos >= 0 && ComboSendMessage(gridCol, Row, CB_GETLBTEXT, static_cast<WPARAM>(pos),
                                                 reinterpret_cast<LPARAM>(item)) >= 0)
                    Text = item;
            } else if (sub == trsShort) {
                if (size >= 2 && Get<std::int16_t>(f) != kEmptySmallInt) Text = std::to_string(Get<std::int16_t>(f));
            } else if (sub == trsByte) {
                Text = std::to_string(f[0]);
            } else if (size >= 4 && Get<std::uint32_t>(f) != kEmptySingle) {
                Text = SingleText(Get<float>(f), k.Decimals());
            }
            break;
        }
        case SS_TYPE_CHECKBOX: Text.assign(1, f[0] != 0 ? '1' : '0'); break;
        case SS_TYPE_OWNERDRAW: Text = ZeroTerminated(f, maxChars); break;
        default: break;
    }
}

// ---- Cell to field --------------------------------------------------------------------------------------------

void TCustomFSpread::CellToRecordField(std::int32_t Col, std::int32_t Row, void* Field, const TSS_CellType& CellType) {
    std::int32_t index = 0, gridCol = 0;
    MapColumn(Col, index, gridCol);
    if (FColumns.Count() < 1) return;
    EnsureRowsLoaded(Row, Row, false);
    TextToField(FColumns.Items(index), Col, gridCol, Row, static_cast<std::uint8_t*>(Field), CellType);
}

std::string TCustomFSpread::CellText(std::int32_t Col, std::int32_t Row) {
    std::string text;
    const std::int32_t n = SSGetDataLen(FHandle, Col, Row);
    if (n > 0) {
        text.assign(static_cast<std::size_t>(n) + 1, '\0');
        text.resize(static_cast<std::size_t>(SSGetData(FHandle, Col, Row, text.data())));
    }
    return text;
}

// Of the cell type, only its type code is read (a row's reading gives no
// more).
void TCustomFSpread::TextToField(const TColumn& c, std::int32_t Col, std::int32_t gridCol, std::int32_t Row,
                                 std::uint8_t* f, const TSS_CellType& CellType) {
    const std::int32_t size = c.FieldSize();
    const std::uint8_t type = CellType.Bytes[SS_CT_TYPE];
    if (size <= 0 || type > SS_TYPE_OWNERDRAW) return;
    const auto maxChars = static_cast<std::size_t>(size - 1);
    // The number cells of these types are empty exactly when the library
    // holds no text for them.
    auto empty = [&] { return SSGetDataLen(FHandle, gridCol, Row) <= 0; };

    switch (type) {
        case SS_TYPE_DATE: {
            const std::string text = CellText(gridCol, Row);
            if (c.cDate().aSubType() == dtStr) {
                StoreCounted(f, maxChars, text);
            } else if (size >= 8) {
                // A cleared date stores the empty date 0; a text that is no
                // date leaves the field as it was.
                double d = 0;
                if (text.empty() || fields::ParseDate(text, TwoDigitYearMax(), d)) Put(f, d);
            }
            break;
        }
        case SS_TYPE_TIME: {
            const std::string text = CellText(gridCol, Row);
            if (c.cTime().aSubType() == ttStr) {
                StoreCounted(f, maxChars, text);
            } else if (size >= 8) {
                double v = 0;
                if (!text.empty() && !fields::ParseTime(text, v))
                    throw EConvertError("'" + text + "' n'est pas une heure correcte");
                Put(f, v);  // a cleared time stores the empty time 0
            }
            break;
        }
        case SS_TYPE_EDIT: StoreText(c.cEdit().aSubType(), f, maxChars, CellText(gridCol, Row)); break;
        case SS_TYPE_PIC: StoreText(c.cPic().aSubType(), f, maxChars, CellText(gridCol, Row)); break;
        case SS_TYPE_FLOAT: {
            const TReals sub = c.cFloat().aSubType();
            if (size < FloatSize(sub)) break;
            // A number read is a cell that is not empty.
            double v = 0;
            if (!SSGetFloat(FHandle, gridCol, Row, &v) && sub != ftDouble && empty()) {
                if (sub == ftReal48)
                    std::memcpy(f, kEmptyReal48, 6);
                else
                    Put(f, kEmptySingle);
            } else {
                WriteFloat(sub, f, v);
            }
            break;
        }
        case SS_TYPE_INTEGER: {
            const TInts sub = c.cInt().aSubType();
            if (size < IntSize(sub)) break;
            std::int32_t v = 0;
            if (!SSGetInteger(FHandle, gridCol, Row, &v) && sub != itByte && sub != itShortInt && empty())
                WriteEmptyInt(sub, f);
            else
                WriteInt(sub, f, v);
            break;
        }
        case SS_TYPE_COMBOBOX: {
            const TSpreadCombo& k = c.cCombo();
            const TTransfert sub = k.aSubType();
            const std::string text = CellText(gridCol, Row);
            if (sub == trsPChar || sub == trsString) {
                StoreText(sub == trsPChar ? etPChar : etString, f, maxChars, text);
            } else if (sub == trsSingle) {
                if (k.Style() == scDownList || size < 4) break;
                if (text.empty()) {
                    Put(f, kEmptySingle);
                    break;
                }
                try {
                    Put(f, static_cast<float>(StrToFloatNoSep(TrimChar(text, U' '))));
                } catch (const EConvertError&) {
                    Put(f, kEmptySingle);
                    SetData(gridCol, Row, "");
                    RowCellsChanged = true;
                }
            } else if (sub == trsShort && size < 2) {
                break;
            } else if (k.Style() == scDownList) {
                const std::int32_t code =
                    !text.empty() ? ComboTextToTrueIndex(Col, Row, text) : k.ListBasedZero() ? 255 : 0;
                if (sub == trsShort)
                    Put(f, static_cast<std::uint16_t>(code));
                else
                    f[0] = static_cast<std::uint8_t>(code);
            } else {
                // The number typed into an editable drop-down: its decimal
                // value; an empty cell, or a text that is no whole number or
                // lies outside the field's range (then emptied), stores the
                // empty value. A value is never wrapped.
                std::int32_t v = 0;
                const bool number = WholeNumber(text, v) && (sub == trsShort ? v >= std::numeric_limits<std::int16_t>::min() &&
                                                                                   v <= std::numeric_limits<std::int16_t>::max()
                                                                             : v >= 0 && v <= 255);
                if (!number && !text.empty()) {
                    SetData(gridCol, Row, "");
                    RowCellsChanged = true;
                }
                if (sub == trsShort)
                    Put(f, number ? static_cast<std::int16_t>(v) : kEmptySmallInt);
                else
                    f[0] = static_cast<std::uint8_t>(number ? v : 0);
            }
            break;
        }
        case SS_TYPE_CHECKBOX: {
            char one[2] = {};  // the text is exactly "1"
            f[0] = SSGetDataLen(FHandle, gridCol, Row) == 1 && SSGetData(FHandle, gridCol, Row, one) == 1 && one[0] == '1';
            break;
        }
        case SS_TYPE_OWNERDRAW: StoreZeroTerminated(f, maxChars, CellText(gridCol, Row)); break;
        default: break;
    }
}

// ---- Drop-down lists ----------------------------------------------------------------------------------------

namespace {

// An item as a 256-byte buffer takes it from CB_GETLBTEXT: up to its zero,
// at most 255 characters; `tab` tells whether that holds a TAB.
std::string_view BufferItem(std::string_view item, bool& tab) {
    item = item.substr(0, 255);
    tab = false;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (item[i] == '\0') return item.substr(0, i);
        tab = tab || item[i] == '\t';
    }
    return item;
}

// The items of a list as the messages read them one by one, each followed
// by a TAB; the messages' 16-bit index reads item i & 0xFFFF.
std::string JoinItems(const std::vector<std::string>& list) {
    std::string items;
    bool tab = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        items += BufferItem(list[i & 0xFFFF], tab);
        items += '\t';
    }
    return items;
}

// StrFieldIndex (Item, JoinItems (List), TAB). Up to the first item read
// that holds a TAB, the joined list's fields are the items read: an item
// without TAB is found among them, with no list joined.
std::int32_t ItemPosition(std::string_view Item, const std::vector<std::string>& List) {
    const std::string_view item = Item.substr(0, Item.find('\0'));
    if (item.empty()) return -1;
    if (item.find('\t') == std::string_view::npos) {
        const std::size_t n = std::min(List.size(), std::size_t{0x10000});
        std::size_t i = 0;
        for (bool tab = false; i < n; ++i) {
            const std::string_view read = BufferItem(List[i], tab);
            if (read == item) return static_cast<std::int32_t>(i);
            if (tab) break;
        }
        if (i == n) return -1;
    }
    return StrFieldIndex(Item, JoinItems(List), U'\t');
}

}  // namespace

const std::vector<std::string>& TCustomFSpread::ComboItemList(std::int32_t Col, std::int32_t Row) {
    if (VirtualMode()) {
        // Rows may be asked for (and any handler run) at each message: the
        // list is read message by message.
        std::vector<std::string> read;
        const LRESULT n = ComboSendMessage(Col, Row, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char item[256] = {};
            ComboSendMessage(Col, Row, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            read.emplace_back(item);
        }
        FComboItems = std::move(read);
    } else if (const HWND w = Handle()) {
        SSComboBoxGetItems(w, Col, Row, FComboItems);
    } else {
        FComboItems.clear();
    }
    return FComboItems;
}

std::string TCustomFSpread::GetComboItems(std::int32_t Col, std::int32_t Row) { return JoinItems(ComboItemList(Col, Row)); }

std::int32_t TCustomFSpread::ComboTrueIndexToPos(std::int32_t Col, std::int32_t Row, std::int32_t TrueIndex) {
    std::int32_t index = 0, gridCol = 0;
    MapColumn(Col, index, gridCol);
    EnsureRowsLoaded(Row, Row, false);
    std::int32_t result = TrueIndex;
    if (OnComboSetTrueIndex) OnComboSetTrueIndex(this, gridCol, TrueIndex);
    try {
        if (FColumns.Count() > 0) {
            // Without paging the library's list is read where it lies (no
            // handler runs meanwhile).
            static const std::vector<std::string> kNoItems;
            const HWND w = VirtualMode() ? nullptr : Handle();
            const std::vector<std::string>* held = w ? SSComboBoxItems(w, gridCol, Row) : nullptr;
            const std::vector<std::string>& list = w ? (held ? *held : kNoItems) : ComboItemList(gridCol, Row);
            const std::vector<std::string>& pick = FColumns.Items(index).cCombo().PickList();
            if (pick.empty())
                result = TrueIndex;
            else if (TrueIndex >= 0 && TrueIndex < static_cast<std::int32_t>(pick.size()))
                result = ItemPosition(pick[static_cast<std::size_t>(TrueIndex)], list);
            else
                result = -1;
        }
    } catch (...) {
        // The lookup's failures are not the caller's: the result stays what
        // it had reached.
    }
    return result;
}

std::int32_t TCustomFSpread::ComboTextToTrueIndex(std::int32_t Col, std::int32_t Row, std::string_view Text) {
    std::int32_t index = 0, gridCol = 0;
    MapColumn(Col, index, gridCol);
    if (OnComboGetTrueIndex) {
        std::int32_t result = 0;
        if (OnComboGetTrueIndex(this, gridCol, std::string(Text), result)) return result;
    }
    const bool known = index >= 0 && index < FColumns.Count();
    const bool basedZero = known && FColumns[index].cCombo().ListBasedZero();
    if (known && !FColumns[index].cCombo().PickList().empty()) {
        const std::vector<std::string>& pick = FColumns[index].cCombo().PickList();
        std::int32_t found = -1;
        for (std::size_t i = 0; i < pick.size() && found < 0; ++i)
            if (SameTextLocale(pick[i], Text)) found = static_cast<std::int32_t>(i);
        return basedZero ? found : found + 1;
    }
    const std::int32_t p = FieldPos(GetComboItems(gridCol, Row), Text, U'\t');
    return basedZero ? p - 1 : p;
}

void TCustomFSpread::SetColumnPickList(std::int32_t Col, std::string_view Items) {
    if (Col < 1 || Col > 255 || FColumns.Count() < 1) return;
    std::int32_t index = 0, gridCol = 0;
    MapColumn(Col, index, gridCol);
    const HGLOBAL saved = ClipOut(gridCol, 1, gridCol, -1);
    struct Free {
        HGLOBAL h;
        ~Free() {
            if (h) GlobalFree(h);
        }
    } release{saved};

    std::vector<std::string> lines;
    for (std::size_t start = 0; start < Items.size();) {
        std::size_t end = Items.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = Items.size();
        lines.emplace_back(Items.substr(start, end - start));
        start = end;
        if (start < Items.size() && Items[start] == '\r') ++start;
        if (start < Items.size() && Items[start] == '\n') ++start;
    }
    TSpreadCombo& combo = FColumns.Items(index).cCombo();
    combo.SetPickList(std::move(lines));

    ComboSendMessage(gridCol, -1, CB_RESETCONTENT, 0, 0);
    if (!Items.empty())
        for (const std::string& item : combo.PickList())
            ComboSendMessage(gridCol, -1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));

    if (saved) {
        const auto* text = static_cast<const char*>(GlobalLock(saved));
        if (text && *text) ClipIn(gridCol, 1, gridCol, -1, text, static_cast<std::int32_t>(std::strlen(text)));
        GlobalUnlock(saved);
    }
}

bool TCustomFSpread::SetComboEditable(std::int32_t Col, std::int32_t Row, bool Editable, TComboForms* Forms) {
    std::int32_t index = 0, gridCol = 0;
    MapColumn(Col, index, gridCol);
    EnsureRowsLoaded(Row, Row, false);
    return ComboEditableAt(index, gridCol, Row, Editable, Forms, true);
}

bool TCustomFSpread::ComboEditableAt(std::int32_t index, std::int32_t gridCol, std::int32_t Row, bool Editable,
                                     TComboForms* Forms, bool Paging) {
    // Only a drop-down's record carries its list: the record of any other
    // cell is read without one.
    const HWND w = Handle();
    // (A record that cannot be read reads as zeros: no drop-down.)
    TSS_CellType ct;
    SSGetCellType(w, gridCol, Row, &ct);
    if (ct.Bytes[SS_CT_TYPE] != SS_TYPE_COMBOBOX || FColumns.Count() < 1) return false;
    const TSpreadCombo& combo = FColumns.Items(index).cCombo();
    if (combo.Style() != scDownList) return false;
    const std::int16_t maxRows = combo.MaxRows(), maxLength = fields::Narrow16(combo.MaxLength()), width = combo.ComboWidth();
    // The library's lists never change once made: the list number in the
    // type stands for the items.
    if (Forms && Forms->Window != FHandle) {
        Forms->Window = FHandle;
        Forms->Forms.clear();
        Forms->Next = 0;
    }
    // Without paging the cell's row needs no loading before its type is set.
    const auto setType = [&](const TSS_CellType& type) {
        if (Paging)
            SetCellType(gridCol, Row, type);
        else
            SSSetCellType(w, gridCol, Row, &type);
    };
    // (No two forms are made for the same cell type and settings: the search
    // may begin anywhere, here after the last found, as a block's cells come
    // in the order of its columns.)
    if (Forms) {
        const std::size_t n = Forms->Forms.size();
        for (std::size_t k = 0; k < n; ++k) {
            std::size_t at = Forms->Next + k;
            if (at >= n) at -= n;
            const TComboForms::Form& f = Forms->Forms[at];
            if (f.Editable == Editable && f.MaxRows == maxRows && f.MaxLength == maxLength && f.ComboWidth == width &&
                std::memcmp(f.From.Bytes, ct.Bytes, sizeof ct.Bytes) == 0) {
                Forms->Next = at + 1;
                setType(f.To);
                return true;
            }
        }
    }
    const std::string items = GetComboItems(gridCol, Row);
    auto style = SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE);
    style = Editable ? style | SS_COMBO_EDITABLE : style & ~SS_COMBO_EDITABLE;
    TSS_CellType made = ct;
    SetTypeComboBox(made, style, items.c_str(), maxRows, maxLength, width, 0);
    // (A block's few types: a form beyond them is made again each time.)
    if (Forms && Forms->Forms.size() < 64) Forms->Forms.push_back({ct, made, Editable, maxRows, maxLength, width});
    SetCellType(gridCol, Row, made);
    return true;
}

LRESULT TCustomFSpread::ComboSetCurSel(std::int32_t Col, std::int32_t Row, std::int16_t Index) {
    EnsureRowsLoaded(Row, Row, false);
    return ComboSendMessage(Col, Row, CB_SETCURSEL, static_cast<WPARAM>(static_cast<std::uint16_t>(Index)), 0);
}

}  // namespace trev
