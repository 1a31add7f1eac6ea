// The record binding, field by field: each field form into its cell's text
// and back, the empty markers, the clamping written back into the record,
// decimals, text cuts, check boxes, drop-down codes and dates, in a comma
// and a point locale; and the row-level transfers (snapshot, TransferAll).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "common/Tools32.h"
#include "grid/FieldForms.h"

namespace trev::test {
namespace {

using namespace gridlib;
using Bytes = std::vector<std::uint8_t>;

// memcpy reads a T from a byte address of any alignment, so a field can be read at any offset
// inside a record.
template <class T>
T Get(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Of gives the bytes of v in the machine's byte order, which is the form a record field holds.
template <class T>
Bytes Of(T v) {
    Bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}
// Real48 gives the six-byte real form of v, as fields::DoubleToReal48 writes it.
Bytes Real48(double v) {
    Bytes b(6);
    fields::DoubleToReal48(v, b.data());
    return b;
}
// A counted text in a field of `size` bytes, the bytes after it `fill`.
Bytes Counted(std::string_view cp1252, std::size_t size, int length = -1, std::uint8_t fill = 0xCC) {
    // Worked example: Counted("ab", 5) gives {2, 'a', 'b', 0xCC, 0xCC}. A given length changes
    // only the count byte, not the bytes copied, and a text longer than size - 1 is cut.
    Bytes b(size, fill);
    b[0] = static_cast<std::uint8_t>(length < 0 ? cp1252.size() : static_cast<std::size_t>(length));
    std::memcpy(b.data() + 1, cp1252.data(), std::min(cp1252.size(), size - 1));
    return b;
}
// The buffer is zero-filled, so a text shorter than size ends in a zero, while a text of size
// bytes or more has no zero.
Bytes Text0(std::string_view cp1252, std::size_t size) {
    Bytes b(size, 0);
    std::memcpy(b.data(), cp1252.data(), std::min(cp1252.size(), size));
    return b;
}

// These are the field bytes that the EmptyMarkers tests expect the grid to read as an empty cell
// and to write for one, for the four-byte and the six-byte real.
const Bytes kEmptySingle = Of<std::uint32_t>(0x0122A9D3);
const Bytes kEmptyReal48 = {0x04, 0x33, 0xD7, 0xD2, 0xA9, 0x22};

// The user's separators for one test; the grids are made after it.
class Locale {
public:
    // The guard_ member is built before this body runs, so it saves the settings before they
    // change and restores them when the Locale ends. A comma decimal takes the no-break space as
    // thousand separator, and any other decimal takes ','.
    explicit Locale(const std::string& decimal) {
        FormatSettings().DecimalSeparator = decimal;
        FormatSettings().ThousandSeparator = decimal == "," ? "\u00A0" : ",";
        FormatSettings().ShortDateFormat = "dd/MM/yyyy";
        FormatSettings().DateSeparator = '/';
        FormatSettings().LongTimeFormat = "HH:mm:ss";
    }
    // A number text written with '.' in the locale's form.
    std::string operator()(std::string text) const {
        // Only the first byte of the separator replaces '.', which is enough for the one-byte ','
        // and '.' used here.
        for (char& c : text)
            if (c == '.') c = FormatSettings().DecimalSeparator[0];
        return text;
    }

private:
    FormatGuard guard_;
};

// Each helper builds one column definition of its kind, and its one-letter Text is only a header.
TColumnDef FloatDef(TReals sub, std::int32_t decimals, double min, double max) {
    return {.Text = "f", .Kind = TColumnKind::Float(sub), .Decimals = decimals, .MinValue = min, .MaxValue = max};
}
TColumnDef IntDef(TInts sub, double min, double max) {
    return {.Text = "i", .Kind = TColumnKind::Integer(sub), .MinValue = min, .MaxValue = max};
}
TColumnDef EditDef(TChaines sub, std::int32_t length) { return {.Text = "e", .Kind = TColumnKind::Edit(sub, length)}; }
TColumnDef ComboDef(TTransfert sub, TComboStyle style) {
    return {.Text = "c", .Kind = TColumnKind::Combo(sub), .ComboStyle = style};
}
const TColumnDef kCheck{.Text = "k", .Kind = TColumnKind::CheckBox(trcByte)};

using More = std::function<void(TestGrid&, TColumn&)>;
// kNone is an empty function, so OneField skips both the extra step and ApplyAllColumns.
const More kNone;
// The returned step sets the decimals of the column's combo, for editable number drop-downs.
More ComboDecimals(std::uint8_t d) {
    return [d](TestGrid&, TColumn& c) { c.cCombo().SetDecimals(d); };
}

// A grid of one bound column.
struct OneField {
    TestGrid g;
    // The extra step changes the column after Add, and ApplyAllColumns then puts the changed
    // settings into the grid. A column added without a step is used as added.
    OneField(const TColumnDef& def, const More& more) {
        TColumn& c = g.Columns().Add(def);
        if (more) {
            more(g, c);
            g.ApplyAllColumns();
        }
    }
};

// A record-to-cell case: the field's bytes, the cell text expected in both locales, and the field
// as the transfer leaves it.
struct ToCell {
    const char* what;
    TColumnDef def;
    More more;
    Bytes field;
    const char* text;  // with '.' for the decimal separator
    Bytes after;       // the field after the transfer; empty: unchanged
};

TEST(RecordFieldToCell, EachFormInBothLocales) {
    // Values out of range or not a number are clamped, and the clamp is written back into the
    // record, so after differs from field. A count byte larger than the field gives only the
    // characters the field holds, and a check box byte of 2 shows "1".
    const std::vector<ToCell> cases = {
        {"ftReal48 below its minimum shows and stores the minimum", FloatDef(ftReal48, 1, 0, 100), kNone,
         Real48(-5), "0.0", Real48(0)},
        {"itWord above its maximum", IntDef(itWord, 0, 32767), kNone, Of<std::uint16_t>(40000), "32767",
         Of<std::uint16_t>(32767)},
        {"ftSingle rounded to 1 decimal", FloatDef(ftSingle, 1, 0, 100), kNone, Of(12.345f), "12.3", {}},
        {"ftDouble with no decimal", FloatDef(ftDouble, 0, 0, 100), kNone, Of(12.345), "12", {}},
        {"ftDouble has no empty value", FloatDef(ftDouble, 2, 0, 100), kNone, Of(2.987654321E-38), "0.00", {}},
        {"a float that is no number becomes the minimum", FloatDef(ftDouble, 1, 5, 100), kNone, Of(std::nan("")),
         "5.0", Of(5.0)},
        {"a 32-bit float above its maximum shows the bound as the field holds it", FloatDef(ftSingle, 2, 0, 3.4e38),
         kNone, Of(std::numeric_limits<float>::infinity()), "339999995214436424907732413799364296704.00", Of(3.4e38f)},
        {"itByte 0", IntDef(itByte, 0, 255), kNone, Of<std::uint8_t>(0), "0", {}},
        {"itShortInt negative", IntDef(itShortInt, -10, 10), kNone, Of<std::int8_t>(-5), "-5", {}},
        {"itSmallInt below its minimum", IntDef(itSmallInt, 0, 100), kNone, Of<std::int16_t>(-3), "0",
         Of<std::int16_t>(0)},
        {"etString of Windows-1252 characters", EditDef(etString, 10), kNone, Counted("D\xC9" "CL\x80", 11),
         "DÉCL€", {}},
        {"etString whose length says 30 gives its 25 characters", EditDef(etString, 25), kNone,
         Counted(std::string(25, 'x'), 26, 30), "xxxxxxxxxxxxxxxxxxxxxxxxx", {}},
        {"etString of the single character 255 is empty", EditDef(etString, 10), kNone, Counted("\xFF", 11), "", {}},
        {"etString of length 0 is empty", EditDef(etString, 10), kNone, Counted("", 11), "", {}},
        {"etString whose text is the character 255 before a zero is empty", EditDef(etString, 10), kNone,
         Counted(std::string("\xFF\0x", 3), 11), "", {}},
        {"etString cut at a zero", EditDef(etString, 10), kNone, Counted(std::string("ab\0c", 4), 11), "ab", {}},
        {"etPChar whose first byte is 255 is empty", EditDef(etPChar, 10), kNone, Text0("\xFF" "abc", 11), "", {}},
        {"etPChar without its zero stops at the field's end", EditDef(etPChar, 4), kNone, Bytes{'a', 'b', 'c', 'd', 'e'},
         "abcd", {}},
        {"check box 2", kCheck, kNone, Of<std::uint8_t>(2), "1", {}},
        {"check box 0", kCheck, kNone, Of<std::uint8_t>(0), "0", {}},
        {"editable trsSingle 2.5 with 2 decimals", ComboDef(trsSingle, scDown), ComboDecimals(2), Of(2.5f), "2.50", {}},
        {"editable trsSingle 3.0 without decimals", ComboDef(trsSingle, scDown), ComboDecimals(2), Of(3.0f), "3", {}},
        {"editable trsSingle -1.25 shows its decimals", ComboDef(trsSingle, scDown), ComboDecimals(2), Of(-1.25f),
         "-1.25", {}},
        {"editable trsSingle rounded to 7 digits", ComboDef(trsSingle, scDown), ComboDecimals(3), Of(1.23456789f),
         "1.235", {}},
        {"editable trsShort", ComboDef(trsShort, scDown), kNone, Of<std::int16_t>(-12), "-12", {}},
        {"editable trsByte", ComboDef(trsByte, scDown), kNone, Of<std::uint8_t>(200), "200", {}},
        {"dtDate in the short date format", {.Text = "d", .Kind = TColumnKind::Date(dtDate)}, kNone, Of(45000.75),
         "15/03/2023", {}},
        {"dtDate that is no date", {.Text = "d", .Kind = TColumnKind::Date(dtDate)}, kNone, Of(1e300), "", {}},
        {"ttTime", {.Text = "t", .Kind = TColumnKind::Time(ttTime)}, kNone, Of(45000.75), "18:00", {}},
    };
    // Every case runs once in the comma locale and once in the point locale. locale(c.text) turns
    // the '.' of the expected text into that locale's separator.
    for (const char* sep : {",", "."}) {
        const Locale locale(sep);
        for (const ToCell& c : cases) {
            // A fresh grid for each case keeps the cells and column settings of earlier cases from
            // carrying over.
            OneField one(c.def, c.more);
            Bytes field = c.field;
            // Mode 2 copies record to row, and mode 1 copies row to record. The result is the
            // number of record bytes the row covers, here the one field's size.
            EXPECT_EQ(one.g.TransferRow(1, field.data(), 2), static_cast<std::int32_t>(field.size())) << c.what;
            EXPECT_EQ(one.g.GetData(1, 1), locale(c.text)) << c.what << " (" << sep << ")";
            // An empty after means the field must come back byte for byte as it went in.
            EXPECT_EQ(field, c.after.empty() ? c.field : c.after) << c.what;
        }
    }
}

// A cell-to-record case. start is the field before the transfer, and a null cellAfter leaves the
// cell's text unchecked.
struct ToField {
    const char* what;
    TColumnDef def;
    More more;
    const char* text;  // set into the cell, with '.' for the decimal separator
    Bytes start;       // the field before
    Bytes expected;
    const char* cellAfter = nullptr;  // the cell's text afterwards, when it changes
};

TEST(CellToRecordField, EachFormInBothLocales) {
    // In the three-state style a cell text of "2" is stored as 0 in the byte field, as the case
    // below expects.
    const More threeState = [](TestGrid&, TColumn& c) { c.cCheck().SetStyle(bs3STATE); };
    const TColumnDef date{.Text = "d", .Kind = TColumnKind::Date(dtDate)};
    const TColumnDef time{.Text = "t", .Kind = TColumnKind::Time(ttTime)};
    // The cell's UTF-8 text is stored as Windows-1252, one byte per character, so
    // "\xC3\xA9t\xE2\x82\xAC" gives a count of 3 and the 0xCC filler after it stays. An editable
    // number drop-down with a text that is no number stores its empty marker and clears the cell.
    const std::vector<ToField> cases = {
        {"etString keeps its first 25 characters", EditDef(etString, 25), kNone, "abcdefghijklmnopqrstuvwxyz1234",
         Bytes(26, 0), Counted("abcdefghijklmnopqrstuvwxy", 26)},
        {"etString leaves the bytes after its text", EditDef(etString, 10), kNone, "\xC3\xA9t\xE2\x82\xAC",
         Bytes(11, 0xCC), Counted("\xE9t\x80", 11)},
        {"etPChar ends with a zero", EditDef(etPChar, 4), kNone, "abcdef", Bytes(5, 0xCC), Bytes{'a', 'b', 'c', 'd', 0}},
        {"ftSingle", FloatDef(ftSingle, 2, -100, 100), kNone, "-1.25", Bytes(4), Of(-1.25f)},
        {"ftReal48", FloatDef(ftReal48, 1, 0, 100), kNone, "12.5", Bytes(6), Real48(12.5)},
        {"an empty ftDouble stores what GetFloat gives", FloatDef(ftDouble, 1, 0, 100), kNone, "", Of(7.0), Of(0.0)},
        {"an empty itByte stores 0", IntDef(itByte, 0, 255), kNone, "", Of<std::uint8_t>(9), Of<std::uint8_t>(0)},
        {"itWord", IntDef(itWord, 0, 65535), kNone, "65000", Bytes(2), Of<std::uint16_t>(65000)},
        {"check box 1", kCheck, kNone, "1", Bytes{0}, Bytes{1}},
        {"check box 0", kCheck, kNone, "0", Bytes{5}, Bytes{0}},
        {"check box 2 (three states)", kCheck, threeState, "2", Bytes{1}, Bytes{0}},
        {"a cleared date stores 0", date, kNone, "", Of(45000.0), Of(0.0)},
        {"a date", date, kNone, "15/03/2023", Of(0.0), Of(45000.0)},
        {"a cleared time stores 0", time, kNone, "", Of(0.5), Of(0.0)},
        {"a time", time, kNone, "18:00", Of(0.0), Of(0.75)},
        {"a cleared text date stores the empty text", {.Text = "d", .Kind = TColumnKind::Date(dtStr)}, kNone, "",
         Counted("01/01/2000", 11), Counted("01/01/2000", 11, 0)},
        {"editable trsSingle", ComboDef(trsSingle, scDown), kNone, "-1.25", Bytes(4), Of(-1.25f)},
        {"editable trsSingle that is no number", ComboDef(trsSingle, scDown), kNone, "abc", Bytes(4), kEmptySingle,
         ""},
        {"a number typed into an editable trsShort", ComboDef(trsShort, scDown), kNone, "-12", Bytes(2),
         Of<std::int16_t>(-12)},
        {"an empty editable trsShort", ComboDef(trsShort, scDown), kNone, "", Bytes(2), Of<std::uint16_t>(0x8001)},
        {"an editable trsShort that is no number", ComboDef(trsShort, scDown), kNone, "x", Bytes(2),
         Of<std::uint16_t>(0x8001), ""},
        {"a number typed into an editable trsByte", ComboDef(trsByte, scDown), kNone, " 200 ", Bytes(1),
         Of<std::uint8_t>(200)},
    };
    for (const char* sep : {",", "."}) {
        const Locale locale(sep);
        for (const ToField& c : cases) {
            OneField one(c.def, c.more);
            // The cell is filled before the transfer, and mode 1 then copies it into the field.
            one.g.SetData(1, 1, locale(c.text));
            Bytes field = c.start;
            // The field starts from c.start, so bytes the transfer does not write stay visible in
            // the comparison.
            one.g.TransferRow(1, field.data(), 1);
            EXPECT_EQ(field, c.expected) << c.what << " (" << sep << ")";
            if (c.cellAfter) {
                EXPECT_EQ(one.g.GetData(1, 1), c.cellAfter) << c.what;
            }
        }
    }
}

TEST(RecordFieldToCell, ADoubleNearItsBoundWritesItsWholeText) {
    const Locale locale(",");
    // With bounds of ±1.7E308 the value is not clamped. Its fixed text has 309 integer digits, one
    // separator and two decimals, 312 characters, and reading it back through mode 1 gives the
    // same 8 bytes.
    OneField one(FloatDef(ftDouble, 2, -1.7E308, 1.7E308), kNone);
    Bytes field = Of(1.7E308);
    one.g.TransferRow(1, field.data(), 2);
    const std::string text = one.g.GetData(1, 1);
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text, FormatFixed(1.7E308, 2));
    EXPECT_EQ(text.substr(text.size() - 3), ",00");
    Bytes back(8);
    one.g.TransferRow(1, back.data(), 1);
    EXPECT_EQ(back, field);
}

TEST(RecordFieldToCell, WholeValuesOfANoDecimalsColumnShowNone) {
    const Locale locale(".");
    // With fsNoDecimals, 12.0 shows as "12", but 12.5 still shows the column's 2 decimals,
    // "12.50".
    OneField one(FloatDef(ftDouble, 2, 0, 100), [](TestGrid&, TColumn& c) { c.cFloat().SetStyle({fsNoDecimals}); });
    Bytes field = Of(12.0);
    one.g.TransferRow(1, field.data(), 2);
    EXPECT_EQ(one.g.GetData(1, 1), "12");
    field = Of(12.5);
    one.g.TransferRow(1, field.data(), 2);
    EXPECT_EQ(one.g.GetData(1, 1), "12.50");
}

// Writing back a record just read from its row: cells that hold and keep
// the very text of their value are left alone. A second grid with the same
// texts whose cells are not known to keep them (their own type set again)
// takes the full writing; both end the same, cell by cell.
TEST(TransferRow, AWriteBackOfTheTextsHeldLeavesWhatTheFullWritingLeaves) {
    // The six float columns differ in form, decimals and bounds. The texts cover signs, blanks,
    // exponents, leading zeros, too many digits and non-numbers, and 400 random decimals follow
    // them.
    const std::vector<TColumnDef> defs = {FloatDef(ftDouble, 2, -1e15, 1e15), FloatDef(ftDouble, 0, -1e17, 1e17),
                                          FloatDef(ftDouble, 5, 0, 100),        FloatDef(ftSingle, 3, -1e6, 1e6),
                                          FloatDef(ftReal48, 4, -1e9, 1e9),     FloatDef(ftDouble, 2, 0, 100)};
    // Texts with '.' for the separator, for every column; then random ones.
    std::vector<std::string> texts = {"0", "0.00", "-0.00", "-0", "1.50", "-1.50", "1.5", "007.50", "12",
                                      "99.99999", "100.00", "100.01", "-0.01", "9999999999999.99", "99999999999999.99",
                                      "123456789012345", "1234567890123456", "0.10000", "1e3", "12.", ".5", "+1.50",
                                      " 1.50", "1.50 ", "--1", "", "abc", "0.33333", "2.50000"};
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    // A xorshift step with shifts 13, 7 and 17 from a fixed seed, so the random texts are the same
    // on every run.
    const auto next = [&seed] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 400; ++i) {
        // digits lies in 1 to 18 and decimals in 0 to 6.
        const int digits = static_cast<int>(next() % 18) + 1, decimals = static_cast<int>(next() % 7);
        std::uint64_t m = next() % 1000000000000000000u;
        // m loses one digit for each digit short of 18, so it keeps at most digits digits: with
        // digits 15 it loses three.
        for (int k = digits; k < 18; ++k) m /= 10;
        std::string t = std::to_string(m);
        if (decimals > 0) {
            // Zeros are added in front so a digit comes before the point: "5" with 3 decimals
            // becomes "0005", then "0.005".
            if (t.size() <= static_cast<std::size_t>(decimals)) t.insert(0, static_cast<std::size_t>(decimals) + 1 - t.size(), '0');
            t.insert(t.size() - static_cast<std::size_t>(decimals), 1, '.');
        }
        // About one text in three gets a minus sign.
        if (next() % 3 == 0) t.insert(0, 1, '-');
        texts.push_back(t);
    }
    for (const char* sep : {",", "."}) {
        const Locale locale(sep);
        TestGrid kept, full;
        // Both grids get the same columns and the same texts, so any difference comes only from
        // how they are written back.
        for (TestGrid* g : {&kept, &full}) {
            g->SetMaxCols(static_cast<std::int32_t>(defs.size()));
            g->SetMaxRows(static_cast<std::int32_t>(texts.size()));
            for (const TColumnDef& d : defs) g->Columns().Add(d);
            g->ApplyAllColumns();
            for (std::size_t r = 0; r < texts.size(); ++r)
                for (std::size_t c = 0; c < defs.size(); ++c)
                    g->SetData(static_cast<std::int32_t>(c + 1), static_cast<std::int32_t>(r + 1), locale(texts[r]));
        }
        // Another two-digit-year maximum, seen, then the same again: no
        // cell of the second grid is known to keep its text.
        const HWND w = full.Handle();
        // held is scratch space, and only the result of SSGetKeptData is used.
        char held[64];
        const std::int16_t yearMax = SSGetTwoDigitYearMax(w);
        // The year maximum is changed, every kept text is read, and the old maximum is restored.
        // After that, every cell of full reports -1, as the loop below asserts.
        ASSERT_TRUE(SSSetTwoDigitYearMax(w, static_cast<std::int16_t>(yearMax - 1)));
        for (std::int32_t r = 1; r <= full.MaxRows(); ++r)
            for (std::int32_t c = 1; c <= full.MaxCols(); ++c) SSGetKeptData(w, c, r, held, sizeof held);
        ASSERT_TRUE(SSSetTwoDigitYearMax(w, yearMax));
        for (std::int32_t r = 1; r <= full.MaxRows(); ++r)
            for (std::int32_t c = 1; c <= full.MaxCols(); ++c) ASSERT_EQ(SSGetKeptData(w, c, r, held, sizeof held), -1);
        // Mode 0 with no record gives only the record size.
        const std::size_t size = static_cast<std::size_t>(kept.TransferRow(1, nullptr, 0));
        for (std::int32_t r = 1; r <= full.MaxRows(); ++r) {
            const std::string what = texts[static_cast<std::size_t>(r - 1)] + " (" + sep + ")";
            Bytes recKept(size), recFull(size);
            std::string errorKept, errorFull;
            // Each row is read into a record (mode 1) and written back (mode 2). An exception is
            // caught as text, so the two grids are also compared on their errors.
            const auto transfer = [r](TestGrid& g, Bytes& rec, std::string& error) {
                try {
                    g.TransferRow(r, rec.data(), 1);
                    g.TransferRow(r, rec.data(), 2);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            };
            transfer(kept, recKept, errorKept);
            transfer(full, recFull, errorFull);
            EXPECT_EQ(errorKept, errorFull) << what;
            EXPECT_EQ(recKept, recFull) << what;
            EXPECT_EQ(kept.RowCellsChanged, full.RowCellsChanged) << what;
            for (std::int32_t c = 1; c <= full.MaxCols(); ++c) {
                EXPECT_EQ(kept.GetData(c, r), full.GetData(c, r)) << what << " col " << c;
                // The raw library cell types are compared byte by byte, so the write-back must
                // leave the same type settings as the full writing.
                const SS_CELLTYPE a = LibraryCellType(kept, c, r), b = LibraryCellType(full, c, r);
                EXPECT_EQ(std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes), 0) << what << " col " << c;
            }
        }
    }
}

TEST(FieldForms, SixByteReals) {
    Bytes b(6);
    // This value converts to the six-byte empty marker.
    fields::DoubleToReal48(2.987654321E-38, b.data());
    EXPECT_EQ(b, kEmptyReal48);
    for (const double v : {1.0, -5.0, 12.5, 0.1, 1e-30, -1.7e38, 123456.789}) {
        fields::DoubleToReal48(v, b.data());
        const double back = fields::Real48ToDouble(b.data());
        // The tolerance is relative to the value, 1e-11 of it, to allow for the shorter mantissa
        // of the six-byte form.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-11) << v;
        Bytes again(6);
        fields::DoubleToReal48(back, again.data());
        EXPECT_EQ(again, b) << v;  // a 6-byte real's value converts back to itself
    }
    fields::DoubleToReal48(1e39, b.data());  // beyond the largest real
    EXPECT_EQ(b, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    fields::DoubleToReal48(1e-40, b.data());  // below the smallest
    EXPECT_EQ(b, Bytes(6, 0));
}

// ---- Empty markers, in both directions -------------------------------------------------------------------------

struct Marked {
    // One column of the marker test, with the field bytes that stand for an empty cell in it.
    TColumnDef def;
    Bytes marker;      // the field that reads as an empty cell
    const char* text;  // what the field shows when it is not a marker (no marker)
};

TEST(EmptyMarkers, EveryMarkerGivesAnEmptyCellAndEveryEmptyCellItsMarker) {
    const Locale locale(".");
    const std::vector<Marked> cols = {
        {FloatDef(ftSingle, 1, -10, 10), kEmptySingle, nullptr},
        {FloatDef(ftReal48, 1, -10, 10), kEmptyReal48, nullptr},
        {IntDef(itSmallInt, -32768, 32767), Of<std::uint16_t>(0x8001), nullptr},
        {IntDef(itWord, 0, 65535), Of<std::uint16_t>(0xFFFF), nullptr},
        {IntDef(itInteger, -2147483647, 2147483647), Of<std::uint32_t>(0x80000000), nullptr},
        {IntDef(itLongInt, -2147483647, 2147483647), Of<std::uint32_t>(0x80000000), nullptr},
        {ComboDef(trsSingle, scDown), kEmptySingle, nullptr},
        {ComboDef(trsShort, scDown), Of<std::uint16_t>(0x8001), nullptr},
        {ComboDef(trsByte, scDownList), Of<std::uint8_t>(0), nullptr},
        {ComboDef(trsShort, scDownList), Of<std::uint16_t>(0), nullptr},
        // No marker: the value shows, and an empty cell stores 0.
        {FloatDef(ftDouble, 1, -10, 10), Of(0.0), "0.0"},
        {IntDef(itByte, 0, 255), Of<std::uint8_t>(0), "0"},
    };
    // One grid holds all twelve columns, and the record joins their markers in column order, so
    // each field starts at the sum of the sizes before it.
    TestGrid g;
    Bytes record;
    for (const Marked& m : cols) {
        g.Columns().Add(m.def);
        record.insert(record.end(), m.marker.begin(), m.marker.end());
    }
    const Bytes markers = record;
    // Writing the markers shows every marked column empty, leaves the record unchanged, and
    // returns the full record size.
    ASSERT_EQ(g.TransferRow(1, record.data(), 2), static_cast<std::int32_t>(record.size()));
    EXPECT_EQ(record, markers);
    for (std::size_t i = 0; i < cols.size(); ++i)
        EXPECT_EQ(g.GetData(static_cast<std::int32_t>(i) + 1, 1), cols[i].text ? cols[i].text : "") << i + 1;

    g.ClearDataRange(1, 1, -1, 1);
    Bytes back(record.size(), 0xEE);
    // The buffer starts as 0xEE, so reading the cleared row must write every byte: each marker, or
    // 0 where a column has none.
    g.TransferRow(1, back.data(), 1);
    EXPECT_EQ(back, markers);
}

TEST(EmptyMarkers, ListsCountingFromZeroStore255) {
    TestGrid g;
    // In zero-based lists an empty cell stores 255: the byte field gets 255 and the two-byte field
    // the bytes 255, 0.
    g.Columns().Add(ComboDef(trsByte, scDownList)).cCombo().SetListBasedZero(true);
    g.Columns().Add(ComboDef(trsShort, scDownList)).cCombo().SetListBasedZero(true);
    // The 0x11 filler shows that all three bytes are written.
    Bytes record(3, 0x11);
    g.TransferRow(1, record.data(), 1);
    EXPECT_EQ(record, (Bytes{255, 255, 0}));
}

// ---- Drop-down codes ---------------------------------------------------------------------------------------------

struct ListGrid {
    TestGrid g;
    // The pick list gives three items, and the trailing newline adds no fourth, as GetComboItems
    // shows in a later test.
    explicit ListGrid(bool basedZero) {
        g.Columns().Add(ComboDef(trsByte, scDownList)).cCombo().SetListBasedZero(basedZero);
        g.SetColumnPickList(1, "Sans\nIn Out\nOut\n");
    }
    // Show writes a code to row 1 and returns the cell's text. Store sets a text and reads back
    // its code, starting from 0x77 so that a missing write is seen.
    std::string Show(std::uint8_t code) {
        g.TransferRow(1, &code, 2);
        return g.GetData(1, 1);
    }
    std::uint8_t Store(const std::string& text) {
        g.SetData(1, 1, text);
        std::uint8_t code = 0x77;
        g.TransferRow(1, &code, 1);
        return code;
    }
};

TEST(DropDownCodes, CodeToItemAndBack) {
    ListGrid list(false);
    // When the list does not count from zero, codes start at 1: 1 is "Sans" and 3 is "Out". Code 0
    // and codes past the end give an empty cell, and an empty cell stores 0.
    EXPECT_EQ(list.Show(3), "Out");
    EXPECT_EQ(list.Show(1), "Sans");
    EXPECT_EQ(list.Show(0), "");
    EXPECT_EQ(list.Show(4), "");  // past the end
    EXPECT_EQ(list.Store("Out"), 3);
    EXPECT_EQ(list.Store("in out"), 2);  // the cell takes the item's own text
    EXPECT_EQ(list.Store(""), 0);

    ListGrid zero(true);
    // When the list counts from zero, 0 is "Sans" and 2 is "Out", and an empty cell stores 255.
    EXPECT_EQ(zero.Show(0), "Sans");
    EXPECT_EQ(zero.Show(2), "Out");
    EXPECT_EQ(zero.Show(3), "");
    EXPECT_EQ(zero.Store("Out"), 2);
    EXPECT_EQ(zero.Store(""), 255);
}

TEST(DropDownCodes, TheCodeNamesAPickListItemWhereverTheCellsListHoldsIt) {
    ListGrid list(false);
    // The cell's own list, in another order.
    list.g.ComboSendMessage(1, 1, CB_RESETCONTENT, 0, 0);
    for (const char* item : {"Out", "Sans", "In Out"})
        list.g.ComboSendMessage(1, 1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // ComboTrueIndexToPos maps a pick-list index to its position in the refilled list Out, Sans,
    // In Out: "Sans" (index 0) is at 1, "Out" (index 2) is at 0, and index 3 has no item.
    EXPECT_EQ(list.g.ComboTrueIndexToPos(1, 1, 0), 1);
    EXPECT_EQ(list.g.ComboTrueIndexToPos(1, 1, 2), 0);
    EXPECT_EQ(list.g.ComboTrueIndexToPos(1, 1, 3), -1);
    // Code 1 still shows "Sans", because the code goes through the pick list and not through the
    // position in the cell's list.
    EXPECT_EQ(list.Show(1), "Sans");

    // Without pick list the code is the position in the cell's list, and a
    // text is found there (the last equal item, blanks ignored).
    list.g.Columns()[0].cCombo().SetPickList({});
    // Without a pick list the index is the position itself. " Sans " gives 2 in the list Out,
    // Sans, In Out, and a text not in the list gives 0.
    EXPECT_EQ(list.g.ComboTrueIndexToPos(1, 1, 2), 2);
    EXPECT_EQ(list.g.ComboTextToTrueIndex(1, 1, " Sans "), 2);
    EXPECT_EQ(list.g.ComboTextToTrueIndex(1, 1, "Autre"), 0);
}

TEST(DropDownCodes, TheItemIsFoundAsInTheCellsItemsJoined) {
    // The position is that of the pick-list item among the cell's items
    // joined with TABs, also where an item holds a TAB (two fields in the
    // joined list), is repeated, or is not there; with and without paging.
    const std::vector<std::vector<std::string>> lists = {
        {"Out", "Sans", "In Out"},
        {"Sans", "Sans", "Out"},
        {"a", "b\tIn Out", "Sans"},
        {"In Out\tOut", "Sans"},
        {"Sans\tb", "In Out"},
        {},
    };
    // Each list is tried with paging off and on, against a pick list that holds TAB-joined items
    // and an empty item.
    for (const bool paging : {false, true})
        for (const auto& items : lists) {
            ListGrid list(false);
            list.g.Columns()[0].cCombo().SetPickList({"Sans", "In Out", "Out", "b\tIn Out", "", "Sans\tb"});
            list.g.SetVirtualMode(paging ? LibTrue : LibFalse);
            list.g.ComboSendMessage(1, 2, CB_RESETCONTENT, 0, 0);
            for (const std::string& item : items)
                list.g.ComboSendMessage(1, 2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            std::string joined;
            for (const std::string& item : items) joined += item + "\t";
            // The cell's items come back joined, each followed by a TAB, which is the text
            // StrFieldIndex searches below.
            ASSERT_EQ(list.g.GetComboItems(1, 2), joined);
            const auto& pick = list.g.Columns()[0].cCombo().PickList();
            // The expected position is StrFieldIndex of the pick item in the joined text, so an
            // item holding a TAB counts as two fields.
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(pick.size()); ++i)
                EXPECT_EQ(list.g.ComboTrueIndexToPos(1, 2, i), StrFieldIndex(pick[i], joined, U'\t'))
                    << (paging ? "paging, " : "") << "list " << joined << ", item " << pick[i];
        }
}

TEST(DropDownCodes, TheApplicationMayTranslateCodes) {
    ListGrid list(false);
    std::vector<std::int32_t> seen;
    // On record to cell, the handler gets the column and may change the index, and returning true
    // keeps the change. Code 1 is true index 0, which the handler turns into 2, "Out".
    list.g.OnComboSetTrueIndex = [&](TCustomFSpread*, std::int32_t col, std::int32_t& index) {
        seen.push_back(col);
        index = 2 - index;  // the application's own order
        return true;
    };
    // On cell to record, the handler answers only for "Out" and stores 42. For other texts it
    // returns false, and the usual code is used.
    list.g.OnComboGetTrueIndex = [&](TCustomFSpread*, std::int32_t, const std::string& sel, std::int32_t& index) {
        if (sel != "Out") return false;
        index = 42;
        return true;
    };
    EXPECT_EQ(list.Show(1), "Out");  // true index 0 read as 2
    EXPECT_EQ(seen, std::vector<std::int32_t>{1});
    EXPECT_EQ(list.Store("Out"), 42);
    EXPECT_EQ(list.Store("Sans"), 1);  // the handler declined
}

TEST(DropDownCodes, PickListsReachOnlyListColumnsAndKeepTheCellsTexts) {
    ListGrid list(false);
    list.g.SetData(1, 2, "In Out");
    list.g.SetData(1, 3, "Out");
    // Columns 0 and 256 are not columns of this grid, so these calls leave the pick list as it
    // was.
    list.g.SetColumnPickList(0, "A\nB");
    list.g.SetColumnPickList(256, "A\nB");
    EXPECT_EQ(list.g.GetComboItems(1, -1), "Sans\tIn Out\tOut\t");
    // CR LF and a lone CR also split items, and the new list replaces the old one while the cells
    // keep their texts.
    list.g.SetColumnPickList(1, "Out\r\nIn Out\rSans");
    EXPECT_EQ(list.g.GetComboItems(1, -1), "Out\tIn Out\tSans\t");
    EXPECT_EQ(list.g.Columns()[0].cCombo().PickList(), (std::vector<std::string>{"Out", "In Out", "Sans"}));
    EXPECT_EQ(list.g.GetData(1, 2), "In Out");
    EXPECT_EQ(list.g.GetData(1, 3), "Out");
}

TEST(DropDownCodes, EditableAndCurrentSelection) {
    ListGrid list(false);
    list.g.SetData(1, 1, "autre chose");
    // A list cell takes only texts from its items. When the cell is made editable it takes any
    // text, and once it is made non-editable again a new unknown text leaves the old one in place.
    EXPECT_EQ(list.g.GetData(1, 1), "");  // a list cell takes only its items
    list.g.SetComboEditable(1, 1, true);
    list.g.SetData(1, 1, "autre chose");
    EXPECT_EQ(list.g.GetData(1, 1), "autre chose");
    EXPECT_EQ(list.g.GetComboItems(1, 1), "Sans\tIn Out\tOut\t");
    list.g.SetComboEditable(1, 1, false);
    list.g.SetData(1, 1, "encore");
    EXPECT_EQ(list.g.GetData(1, 1), "autre chose");
    // ComboSetCurSel returns the index it selects and puts that item's text, "Out", into the cell.
    EXPECT_EQ(list.g.ComboSetCurSel(1, 1, 2), 2);
    EXPECT_EQ(list.g.GetData(1, 1), "Out");
}

TEST(DateFormats, FromTheUsersShortDateFormat) {
    FormatGuard guard;
    TestGrid g;
    // DateFormatString writes the user's short date format in upper case with the date separator.
    // Single M and d become two letters, and the day name "ddd" is dropped.
    const struct {
        const char* format;
        const char* sep;
        const char* expected;
    } cases[] = {
        {"dd/MM/yyyy", "/", "DD/MM/YYYY"}, {"yy/MM/dd", "/", "YY/MM/DD"}, {"M.d.yyyy", ".", "MM.DD.YYYY"},
        {"ddd dd-MMM-yy", "-", "DD-MMM-YY"},
    };
    for (const auto& c : cases) {
        FormatSettings().ShortDateFormat = c.format;
        FormatSettings().DateSeparator = c.sep;
        EXPECT_EQ(g.DateFormatString(), c.expected) << c.format;
    }
    // Index 2 is the third month, which MMM uses: serial 45000 is 15 March 2023, as the date cases
    // above show.
    FormatSettings().ShortMonthNames[2] = "mars";
    EXPECT_EQ(fields::FormatDate("DD-MMM-YY", 45000), "15-mars-23");
}

// ---- Rows --------------------------------------------------------------------------------------------------------

TEST(TransferRow, ModeZeroGivesTheSizeAndTouchesNothing) {
    TestGrid g;
    // A grid with no columns has a record size of 0.
    EXPECT_EQ(g.TransferRow(1, nullptr, 0), 0);  // no column
    g.Columns().Add(FloatDef(ftDouble, 1, 0, 10));
    g.Columns().Add(EditDef(etString, 25));
    g.Columns().Add(TColumnKind::StaticText());
    // The record is 8 bytes for the double plus 26 for the etString (25 characters and a count),
    // and the static text column adds nothing, so 34 in all.
    Bytes record(34, 0x5A);
    EXPECT_EQ(g.TransferRow(1, record.data(), 0), 34);
    EXPECT_EQ(record, Bytes(34, 0x5A));
    EXPECT_EQ(g.GetData(1, 1), "");
    // Mode 2 without a record returns the size but writes no row, so LastDataRow stays 0.
    EXPECT_EQ(g.TransferRow(1, nullptr, 2), 34);  // no record: nothing to transfer
    EXPECT_EQ(g.LastDataRow, 0);
}

TEST(TransferRow, ThePendingRowsSnapshotFollowsTheRecord) {
    TestGrid g;
    g.Columns().Add(IntDef(itInteger, 0, 1000));
    std::int32_t v = 7;
    // Writing row 7 raises LastDataRow to at least 7. No row is pending, so no snapshot is made.
    g.TransferRow(7, &v, 2);
    EXPECT_GE(g.LastDataRow, 7);
    EXPECT_EQ(g.RowBuffer, 0u);  // no row pending

    // With PendingRow 3, writing row 2 makes no snapshot, and writing row 3 copies its 4-byte
    // record into the global memory block RowBuffer.
    g.PendingRow = 3;
    g.TransferRow(2, &v, 2);
    EXPECT_EQ(g.RowBuffer, 0u);
    v = 42;
    g.TransferRow(3, &v, 2);
    ASSERT_NE(g.RowBuffer, 0u);
    EXPECT_EQ(g.RowBufferSize, 4);
    EXPECT_EQ(Get<std::int32_t>(GlobalLock(g.RowBuffer)), 42);
    GlobalUnlock(g.RowBuffer);

    // New columns: the snapshot takes the new record's size.
    g.Columns().Add(FloatDef(ftDouble, 1, 0, 10));
    Bytes record(12, 0);
    std::memcpy(record.data(), &v, 4);
    const double d = 2.5;
    std::memcpy(record.data() + 4, &d, 8);
    // After the double column is added the record grows to 12 bytes, and the snapshot block and
    // its size follow it.
    g.TransferRow(3, record.data(), 2);
    EXPECT_EQ(GlobalSize(g.RowBuffer), 12u);
    EXPECT_EQ(g.RowBufferSize, 12);
    EXPECT_EQ(std::memcmp(GlobalLock(g.RowBuffer), record.data(), 12), 0);
    GlobalUnlock(g.RowBuffer);
}

TEST(TransferRow, ColumnsWithIdentifiersAreFoundByThem) {
    TestGrid g;
    // ColID names the column a field belongs to, and the record's fields follow column order.
    TColumn& x = g.Columns().Add(TColumnDef{.Text = "x", .Kind = TColumnKind::Integer(itInteger), .MaxValue = 99, .ColID = "x"});
    g.Columns().Add(TColumnDef{.Text = "y", .Kind = TColumnKind::Integer(itInteger), .MaxValue = 99, .ColID = "y"});
    std::int32_t record[2] = {1, 2};
    g.TransferRow(1, record, 2);
    EXPECT_EQ(g.GetData(1, 1), "1");
    EXPECT_EQ(g.GetData(2, 1), "2");
    // Column 1 bears "y" too: both fields go to the first column bearing it.
    x.SetColID("y");
    record[0] = 3, record[1] = 4;
    g.TransferRow(1, record, 2);
    // Both fields were written to column 1, so it keeps the later one, 4, and column 2 keeps its
    // old 2.
    EXPECT_EQ(g.GetData(1, 1), "4");
    EXPECT_EQ(g.GetData(2, 1), "2");

    // An identifier that no column bears stops the transfer there.
    x.SetColID("x");
    // With one column left, the second field's identifier "y" is found in no column. The error
    // names it, and the first field has already been written.
    g.SetMaxCols(1);
    record[0] = 5;
    try {
        g.TransferRow(1, record, 2);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Champ 'y' non trouvé");
    }
    EXPECT_EQ(g.GetData(1, 1), "5");
}

TEST(TransferRow, RecordsBeyondSixteenBitsAreSizedWhole) {
    TestGrid g;
    g.SetMaxRows(10);
    // etPChar of 70000 characters takes 70001 bytes, and the integer brings the record to 70005
    // bytes, more than 16 bits can hold.
    g.Columns().Add(EditDef(etPChar, 70000));
    g.Columns().Add(IntDef(itInteger, 0, 1000));
    constexpr std::size_t size = 70005;
    Bytes all(4 + 2 * size, 0);
    const std::int32_t count = 2;
    std::memcpy(all.data(), &count, 4);
    std::memset(all.data() + 4, 'a', 69999);
    // The integer field of the first record sits at offset 70001 inside it.
    all[4 + 70001] = 7;
    std::memset(all.data() + 4 + size, 'b', 10);
    all[4 + size + 70001] = 8;
    g.PendingRow = 1;
    // TransferAll returns the total cut to 16 bits, while the pending row's snapshot gets the
    // whole 70005 bytes and RowBufferSize keeps only its low 16 bits.
    EXPECT_EQ(g.TransferAll(all.data(), 2), static_cast<std::uint16_t>(4 + 2 * size));
    EXPECT_EQ(GlobalSize(g.RowBuffer), size);
    EXPECT_EQ(g.RowBufferSize, static_cast<std::uint16_t>(size));
    EXPECT_EQ(g.GetData(1, 1), std::string(69999, 'a'));
    EXPECT_EQ(g.GetData(2, 2), "8");
    Bytes back(all.size(), 0);
    // Reading every row back gives the buffer byte for byte.
    g.TransferAll(back.data(), 1);
    EXPECT_EQ(back, all);
}

TEST(TransferAll, AllDataRowsToAndFromOneBuffer) {
    TestGrid source;
    source.SetMaxRows(300);
    source.Columns().Add(IntDef(itInteger, 0, 1000000));
    source.Columns().Add(EditDef(etString, 10));
    // 4 bytes of count, then 15-byte records.
    Bytes all(4 + 200 * 15);
    const std::int32_t count = 200;
    std::memcpy(all.data(), &count, 4);
    for (std::int32_t r = 0; r < count; ++r) {
        // Row r + 1 holds r * 11 and the text "r" followed by r, counted in 11 bytes with zeros
        // after it. Row 200 therefore holds 199 * 11 = 2189, and row 17 holds "r16".
        const std::int32_t n = r * 11;
        std::memcpy(all.data() + 4 + 15 * r, &n, 4);
        const Bytes text = Counted('r' + std::to_string(r), 11, -1, 0);
        std::memcpy(all.data() + 4 + 15 * r + 4, text.data(), 11);
    }
    // 4 + 200 * 15 = 3004 bytes; the results are 16-bit.
    EXPECT_EQ(source.TransferAll(all.data(), 2), 3004);
    EXPECT_EQ(source.LastDataRow, 200);
    EXPECT_EQ(source.GetData(1, 200), "2189");
    EXPECT_EQ(source.GetData(2, 17), "r16");
    Bytes back(all.size(), 0);
    EXPECT_EQ(source.TransferAll(back.data(), 1), 3004);
    EXPECT_EQ(back, all);

    source.LastDataRow = 5000;  // 4 + 5000 * 15 = 75004, cut to 16 bits
    // 75004 - 65536 = 9468, the size cut to 16 bits. Mode 1 with no buffer returns 0.
    EXPECT_EQ(source.TransferAll(nullptr, 0), 75004 - 65536);
    EXPECT_EQ(source.TransferAll(nullptr, 1), 0);
    source.LastDataRow = 3;
    // With SSB_ROWPOINTERS the buffer holds the count and then one record address per row, 4 + 3
    // pointers in all.
    SSSetBool(source.Handle(), SSB_ROWPOINTERS, LibTrue);
    EXPECT_EQ(source.TransferAll(nullptr, 0), 4 + 3 * sizeof(void*));
    // With record addresses: each row to its own record.
    Bytes r1(15), r2(15), r3(15);
    Bytes table(4 + 3 * sizeof(void*));
    void* addresses[] = {r1.data(), r2.data(), r3.data()};
    std::memcpy(table.data() + 4, addresses, sizeof addresses);
    // The count 3 is written into the table, and row 3's value 22 (2 * 11) goes to the record at
    // the third address.
    source.TransferAll(table.data(), 1);
    EXPECT_EQ(Get<std::int32_t>(table.data()), 3);
    EXPECT_EQ(Get<std::int32_t>(r3.data()), 22);

    SSSetBool(source.Handle(), SSB_ROWPOINTERS, LibFalse);
    // In virtual mode the size is that of one record, and reading all rows returns 0.
    source.SetVirtualMode(LibTrue);
    EXPECT_EQ(source.TransferAll(nullptr, 0), 15);  // one record
    EXPECT_EQ(source.TransferAll(back.data(), 1), 0);
}

}  // namespace
}  // namespace trev::test
