// The column model: field sizes, gated setters, bounds, and how the grid
// applies a column to the library (header, width, cell type and style).
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "GridFixture.h"

namespace trev::test {
namespace {

using namespace gridlib;

// Tests for the grid's column model. They check the byte size each column type and subtype
// reserves, which detail setters take effect for the column's own type, how minimum and maximum
// bounds swap and clamp, and that values the library cannot store are refused. They also check how
// a column is pushed into the library as a header, width, cell type, style word and pick list, and
// how the date and float format records come from the user's settings. Each test builds its own
// TestGrid, and tests that change the global format settings hold a FormatGuard.
struct SizeCase {
    const char* what;
    TColumnKind kind;
    // Runs on the freshly added column before its size is read, so setters called after Add must
    // re-size the column.
    std::function<void(TColumn&)> then;
    // The FieldSize expected once then has run.
    std::int32_t bytes;
};

// Field sizes: a string edit takes its length plus one up to 255 (25 gives 26) and falls back to 4
// at 0 or above 255. A PChar edit takes length plus one with no ceiling (300 gives 301).
// Fixed-size subtypes ignore their length, as trsByte stays 1 after MaxLength 50. Static text,
// button and owner-drawn columns reserve nothing.
TEST(ColumnFieldSize, EveryTypeAndSubtype) {
    FormatGuard guard;
    // No-op for the cases whose size follows from the kind alone.
    const auto none = [](TColumn&) {};
    const SizeCase cases[] = {
        {"edit etString 25", TColumnKind::Edit(etString, 25), none, 26},
        {"edit etString 255", TColumnKind::Edit(etString, 255), none, 256},
        {"edit etString 0", TColumnKind::Edit(etString, 0), none, 4},
        {"edit etString 300", TColumnKind::Edit(etString, 300), none, 4},
        {"edit etPChar 0", TColumnKind::Edit(etPChar, 0), none, 1},
        {"edit etPChar 300", TColumnKind::Edit(etPChar, 300), none, 301},
        {"edit MaxLength later", TColumnKind::Edit(etString), [](TColumn& c) { c.cEdit().SetMaxLength(10); }, 11},
        {"combo trsString, MaxLength 10", TColumnKind::Combo(trsString), none, 11},
        {"combo trsPChar 0", TColumnKind::Combo(trsPChar, 0), none, 4},
        {"combo trsPChar 30", TColumnKind::Combo(trsPChar, 30), none, 31},
        {"combo trsShort", TColumnKind::Combo(trsShort, 40), none, 2},
        {"combo trsByte whatever its length", TColumnKind::Combo(trsByte),
         [](TColumn& c) { c.cCombo().SetMaxLength(50); }, 1},
        {"combo trsSingle", TColumnKind::Combo(trsSingle), none, 4},
        {"float ftReal48", TColumnKind::Float(ftReal48), none, 6},
        {"float ftSingle", TColumnKind::Float(ftSingle), none, 4},
        {"float ftDouble", TColumnKind::Float(ftDouble), none, 8},
        {"itShortInt", TColumnKind::Integer(itShortInt), none, 1},
        {"itByte", TColumnKind::Integer(itByte), none, 1},
        {"itSmallInt", TColumnKind::Integer(itSmallInt), none, 2},
        {"itWord", TColumnKind::Integer(itWord), none, 2},
        {"itInteger", TColumnKind::Integer(itInteger), none, 4},
        {"itLongInt", TColumnKind::Integer(itLongInt), none, 4},
        {"dtDate", TColumnKind::Date(dtDate), none, 8},
        {"ttStr, 12-hour without seconds", TColumnKind::Time(ttStr), none, 9},
        {"ttStr with seconds", TColumnKind::Time(ttStr), [](TColumn& c) { c.cTime().SetDispSeconds(true); }, 12},
        {"ttStr 24-hour without seconds", TColumnKind::Time(ttStr),
         [](TColumn& c) { c.cTime().SetStyle(ts24HOUR); }, 6},
        {"ttStr seconds on and off again", TColumnKind::Time(ttStr),
         [](TColumn& c) {
             // Turning seconds on and then off again gives 9, the same as never turning them on,
             // so the size follows the current flag.
             c.cTime().SetDispSeconds(true);
             c.cTime().SetDispSeconds(false);
         },
         9},
        {"ttTime", TColumnKind::Time(ttTime), [](TColumn& c) { c.cTime().SetDispSeconds(true); }, 8},
        {"check trcByte", TColumnKind::CheckBox(trcByte), none, 1},
        {"check trcWord", TColumnKind::CheckBox(trcWord), none, 2},
        {"picture mask", TColumnKind::Pic(etString, "99/99/9999"), none, 11},
        {"static text", TColumnKind::StaticText(), none, 0},
        {"button", TColumnKind::Button(), none, 0},
        {"owner-drawn", TColumnKind::OwnerDraw(), none, 0},
    };
    // A fresh grid per case keeps one case's column from being sized alongside another's.
    for (const SizeCase& c : cases) {
        TestGrid g;
        TColumn& col = g.Columns().Add(c.kind);
        c.then(col);
        EXPECT_EQ(col.FieldSize(), c.bytes) << c.what;
    }
}

// A text date column reserves 11 bytes for a four-digit year and 9 for a two-digit one. The short
// date format is set before each Add, so each column sees the format in force when it is added.
TEST(ColumnFieldSize, TextDateFollowsTheYearOfTheShortDateFormat) {
    FormatGuard guard;
    TestGrid g;
    FormatSettings().ShortDateFormat = "dd/MM/yyyy";
    EXPECT_EQ(g.Columns().Add(TColumnKind::Date(dtStr)).FieldSize(), 11);
    FormatSettings().ShortDateFormat = "dd/MM/yy";
    EXPECT_EQ(g.Columns().Add(TColumnKind::Date(dtStr)).FieldSize(), 9);
}

// All of these setters go to views of another type on an edit column, so each call is dropped. The
// getters then report the view's defaults, and the 26 bytes of the string edit stay.
TEST(ColumnSetters, DetailSettersActOnlyOnTheirOwnType) {
    TestGrid g;
    TColumn& c = g.Columns().Add(TColumnKind::Edit(etString, 25));
    ASSERT_EQ(c.FieldSize(), 26);

    c.cInt().SetaSubType(itInteger);
    c.cCombo().SetMaxLength(40);
    c.cCombo().SetaSubType(trsByte);
    c.cFloat().SetDecimals(3);
    c.cFloat().SetMaxValue(10);
    c.cInt().SetMaxValue(10);
    c.cCheck().SetaSubType(trcWord);
    c.cDate().SetaSubType(dtDate);
    // Defaults seen through views of another type: itSmallInt, MaxLength 10, trsString, no
    // decimals or bounds, trcByte and dtStr.
    EXPECT_EQ(c.cInt().aSubType(), itSmallInt);
    EXPECT_EQ(c.cCombo().MaxLength(), 10);
    EXPECT_EQ(c.cCombo().aSubType(), trsString);
    EXPECT_EQ(c.cFloat().Decimals(), 0);
    EXPECT_EQ(c.cFloat().MaxValue(), 0);
    EXPECT_EQ(c.cInt().MaxValue(), 0);
    EXPECT_EQ(c.cCheck().aSubType(), trcByte);
    EXPECT_EQ(c.cDate().aSubType(), dtStr);
    EXPECT_EQ(c.FieldSize(), 26);

    // Changing the type alone keeps the field size.
    c.SetaColumnType(coInteger);
    EXPECT_EQ(c.FieldSize(), 26);
    // Once the column is an integer, its own subtype setter takes effect and itInteger resizes the
    // field to 4.
    c.cInt().SetaSubType(itInteger);
    EXPECT_EQ(c.FieldSize(), 4);

    // The seconds and the mask of a column of another type size nothing.
    c.cTime().SetDispSeconds(true);
    c.cPic().SetMask("999");
    EXPECT_EQ(c.FieldSize(), 4);
    // The seconds flag is still stored on an integer column even though sizing ignores it.
    EXPECT_TRUE(c.cTime().DispSeconds());
}

// Decimals on a drop-down are dropped while its style is the default list. After scDown makes the
// list editable, the same call is kept.
TEST(ColumnSetters, ComboDecimalsNeedAnEditableList) {
    TestGrid g;
    TColumn& c = g.Columns().Add(TColumnKind::Combo(trsSingle));
    c.cCombo().SetDecimals(2);
    EXPECT_EQ(c.cCombo().Decimals(), 0);
    c.cCombo().SetStyle(scDown);
    c.cCombo().SetDecimals(2);
    EXPECT_EQ(c.cCombo().Decimals(), 2);
}

// coDefault reads back as coEdit. Widths below -2 and negative MaxLengths raise out_of_range. Col
// is one-based and follows the order of Add.
TEST(ColumnSetters, TypeDefaultIsEditAndWidthStartsAtMinusTwo) {
    TestGrid g;
    TColumn& c = g.Columns().Add(TColumnKind::Float(ftDouble));
    c.SetaColumnType(coDefault);
    EXPECT_EQ(c.aColumnType(), coEdit);
    EXPECT_EQ(c.Width(), -2);
    EXPECT_THROW(c.SetWidth(-3), std::out_of_range);
    EXPECT_THROW(c.cEdit().SetMaxLength(-1), std::out_of_range);
    EXPECT_EQ(c.Col(), 1);
    EXPECT_EQ(g.Columns().Add(TColumnKind::Float(ftDouble)).Col(), 2);
    // Items indexes from zero, so with two columns index 2 is past the end and raises.
    EXPECT_THROW(g.Columns().Items(2), std::out_of_range);
}

TEST(ColumnSetters, AValueTheLibraryCannotTakeIsRefusedAndTheColumnStaysAsItWas) {
    // The library keeps these settings in 16 bits: a value beyond them
    // raises, and the column object, its field and the library's column
    // stay as they were; the column is applied as before afterwards.
    struct Case {
        // Label shown through SCOPED_TRACE when a case fails.
        const char* name;
        TColumnKind kind;
        // Attempts the out-of-range value, which must throw.
        std::function<void(TColumn&)> set;
        // Reads the setting back so the value can be compared before and after the throw.
        std::function<std::int32_t(TColumn&)> value;
        std::int32_t offset;  // of the setting in the library's cell type
    } cases[] = {
        {"a drop-down MaxLength above 32767", TColumnKind::Combo(trsString, 20),
         [](TColumn& c) { c.cCombo().SetMaxLength(40000); }, [](TColumn& c) { return c.cCombo().MaxLength(); }, 13},
        {"a drop-down MaxLength below -32768", TColumnKind::Combo(trsPChar, 20),
         [](TColumn& c) { c.cCombo().SetMaxLength(-40000); }, [](TColumn& c) { return c.cCombo().MaxLength(); }, 13},
        {"float integer digits above 32767", TColumnKind::Float(ftDouble),
         [](TColumn& c) { c.cFloat().SetMantisse(70000); }, [](TColumn& c) { return c.cFloat().Mantisse(); }, 7},
        {"float decimals above 32767", TColumnKind::Float(ftDouble),
         [](TColumn& c) { c.cFloat().SetDecimals(70000); }, [](TColumn& c) { return c.cFloat().Decimals(); },
         SS_CT_FLOAT_DECIMALS},
    };
    // Each case gets its own grid, so a refused value cannot leak into the next case.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestGrid g;
        TColumn& c = g.Columns().Add(k.kind);
        // Taken before the failing setter, as the reference for the column object and its field
        // size.
        const std::int32_t was = k.value(c), size = c.FieldSize();
        // Precondition: before the refused call, the library's cell type record already holds the
        // column's value as a 16-bit number at the case's offset.
        ASSERT_EQ(SSCellTypeGet<std::int16_t>(LibraryCellType(g, 1, 1), k.offset), was);
        EXPECT_THROW(k.set(c), std::out_of_range);
        EXPECT_EQ(k.value(c), was);
        EXPECT_EQ(c.FieldSize(), size);
        c.SetText("Nouveau");  // every column applied again
        EXPECT_EQ(g.GetData(1, SS_HEADER), "Nouveau");
        EXPECT_EQ(SSCellTypeGet<std::int16_t>(LibraryCellType(g, 1, 1), k.offset), was);
    }
    // Nor is a column added with such a setting.
    TestGrid g;
    // Adding a column whose kind or definition carries an oversize MaxLength, Decimals or Mantisse
    // throws before the column joins the list, so the count below stays 0.
    EXPECT_THROW(g.Columns().Add(TColumnKind::Combo(trsString, 40000)), std::out_of_range);
    EXPECT_THROW(g.Columns().Add(TColumnDef{.Text = "F", .Kind = TColumnKind::Float(ftDouble), .Decimals = 70000}),
                 std::out_of_range);
    EXPECT_THROW(g.Columns().Add(TColumnDef{.Text = "F", .Kind = TColumnKind::Float(ftDouble), .Mantisse = 70000}),
                 std::out_of_range);
    EXPECT_EQ(g.Columns().Count(), 0);

    // An edit field may be longer: the user types at most the library's
    // longest text into it.
    TColumn& e = g.Columns().Add(TColumnKind::Edit(etPChar, 70000));
    // 70000 plus one, as for any PChar edit with no ceiling.
    EXPECT_EQ(e.FieldSize(), 70001);
    EXPECT_EQ(SSGetCellTypeCode(g.Handle(), 1, 1), SS_TYPE_EDIT);
    // The library record for this column holds 32767 at offset 7, while FieldSize keeps the full
    // 70001.
    EXPECT_EQ(SSCellTypeGet<std::int16_t>(LibraryCellType(g, 1, 1), 7), 32767);
}

// A float or integer column with bounds min, max, then one bound set.
struct BoundsCase {
    // Label printed when a case fails.
    const char* what;
    // True when the case sets the maximum and false when it sets the minimum.
    bool setMax;
    // The bound set, then the minimum and maximum expected afterwards.
    double value, min, max;
};

// Starting from 10..20, a maximum of 5 turns the old minimum 10 into the maximum and gives 5..10.
// A minimum of 30 gives 20..30. The float and integer views follow the same rule.
TEST(ColumnBounds, AskingABoundPastTheOtherSwapsTheirRoles) {
    const BoundsCase cases[] = {
        {"maximum 5 below minimum 10", true, 5, 5, 10},
        {"minimum 30 above maximum 20", false, 30, 20, 30},
        {"maximum 15 inside", true, 15, 10, 15},
        {"minimum 12 inside", false, 12, 12, 20},
    };
    for (const BoundsCase& c : cases) {
        TestGrid g;
        TSpreadFloat& f = g.Columns().Add(TColumnKind::Float(ftDouble)).cFloat();
        // The maximum is set first, so the minimum of 10 never lands above the maximum and
        // triggers the swap under test.
        f.SetMaxValue(20);
        f.SetMinValue(10);
        TSpreadInt& n = g.Columns().Add(TColumnKind::Integer(itInteger)).cInt();
        n.SetMaxValue(20);
        n.SetMinValue(10);
        if (c.setMax) {
            f.SetMaxValue(c.value);
            n.SetMaxValue(static_cast<std::int32_t>(c.value));
        } else {
            f.SetMinValue(c.value);
            n.SetMinValue(static_cast<std::int32_t>(c.value));
        }
        EXPECT_EQ(f.MinValue(), c.min) << c.what;
        EXPECT_EQ(f.MaxValue(), c.max) << c.what;
        EXPECT_EQ(n.MinValue(), c.min) << c.what;
        EXPECT_EQ(n.MaxValue(), c.max) << c.what;
    }
}

// ClampToSubType pulls a value into the subtype's range in place and returns true only when the
// value was left unchanged. A word bound of -1 becomes 0, a byte 300 becomes 255 and a word 70000
// becomes 65535. The itInteger minimum stops at -2147483647, one above the int32 lowest.
TEST(ColumnBounds, ClampedToTheSubtype) {
    TestGrid g;
    struct IntCase {
        TInts sub;
        bool isMax;
        std::int32_t value, expected;
    };
    const IntCase ints[] = {
        {itWord, true, -1, 0},
        {itInteger, true, std::numeric_limits<std::int32_t>::min(), -2147483647},
        {itLongInt, false, std::numeric_limits<std::int32_t>::max(), 2147483647},
        {itByte, false, 300, 255},
        {itByte, true, -5, 0},
        {itShortInt, true, -40000, -32768},
        {itSmallInt, false, 40000, 32767},
        {itWord, false, 70000, 65535},
        {itWord, false, 100, 100},
    };
    for (const IntCase& c : ints) {
        TSpreadInt& n = g.Columns().Add(TColumnKind::Integer(c.sub)).cInt();
        std::int32_t v = c.value;
        // The expected return is derived from the case: true exactly when no clamping was needed,
        // as for word 100.
        EXPECT_EQ(n.ClampToSubType(v, c.isMax), c.expected == c.value);
        EXPECT_EQ(v, c.expected) << c.value;
    }
    struct FloatCase {
        TReals sub;
        bool isMax;
        double value, expected;
    };
    // Float limits: 1E39 is clamped to 3.4E38 for ftSingle and to 1.7E38 for ftReal48, while 1E300
    // fits a double untouched.
    const FloatCase floats[] = {
        {ftSingle, false, 1E39, 3.4E38},
        {ftSingle, true, -1E39, -3.4E38},
        {ftReal48, false, 1E39, 1.7E38},
        {ftDouble, true, -std::numeric_limits<double>::max(), -1.7E308},
        {ftDouble, false, 1E300, 1E300},
    };
    for (const FloatCase& c : floats) {
        TSpreadFloat& f = g.Columns().Add(TColumnKind::Float(c.sub)).cFloat();
        double v = c.value;
        EXPECT_EQ(f.ClampToSubType(v, c.isMax), c.expected == c.value);
        EXPECT_EQ(v, c.expected) << c.value;
    }

    // Through the setter: a byte minimum of 300 becomes the byte's highest.
    TSpreadInt& n = g.Columns().Add(TColumnKind::Integer(itByte)).cInt();
    n.SetMaxValue(1000);  // a maximum is only ever raised
    // The minimum is clamped to the byte range before it is compared with the maximum, so 300
    // becomes 255 and stays below 1000 without a swap.
    n.SetMinValue(300);
    // The maximum of 1000 is kept even though it exceeds the byte range.
    EXPECT_EQ(n.MinValue(), 255);
    EXPECT_EQ(n.MaxValue(), 1000);
}

// SetBounds takes both values together and stores them as given. The same holds for MinValue and
// MaxValue passed in a TColumnDef.
TEST(ColumnBounds, BothBoundsAtOnceStayAsGiven) {
    TestGrid g;
    TSpreadFloat& f = g.Columns().Add(TColumnKind::Float(ftDouble)).cFloat();
    f.SetBounds(5, 10);
    EXPECT_EQ(f.MinValue(), 5);
    EXPECT_EQ(f.MaxValue(), 10);
    f.SetBounds(-10, -5);
    EXPECT_EQ(f.MinValue(), -10);
    EXPECT_EQ(f.MaxValue(), -5);
    TSpreadInt& n = g.Columns().Add(TColumnKind::Integer(itInteger)).cInt();
    n.SetBounds(20, 30);
    EXPECT_EQ(n.MinValue(), 20);
    EXPECT_EQ(n.MaxValue(), 30);
    const TColumnDef def{.Text = "n", .Kind = TColumnKind::Integer(itSmallInt), .MinValue = 5, .MaxValue = 10};
    const TColumn& made = g.Columns().Add(def);
    EXPECT_EQ(made.cInt().MinValue(), 5);
    EXPECT_EQ(made.cInt().MaxValue(), 10);
}

// Mantisse follows the bounds: the maximum 2147483647 has ten digits, giving 10, and a minimum of
// -1E9 does not change it. Changing the subtype resets both bounds to 0 and Mantisse to 1, and the
// float's field size becomes 8 for ftDouble.
TEST(ColumnBounds, SubtypeResetsBoundsAndMantisseFollowsThem) {
    TestGrid g;
    TSpreadFloat& f = g.Columns().Add(TColumnKind::Float(ftSingle)).cFloat();
    f.SetMaxValue(2147483647);
    EXPECT_EQ(f.Mantisse(), 10);
    f.SetMinValue(-1E9);
    EXPECT_EQ(f.Mantisse(), 10);
    f.SetaSubType(ftDouble);
    EXPECT_EQ(f.MinValue(), 0);
    EXPECT_EQ(f.MaxValue(), 0);
    EXPECT_EQ(f.Mantisse(), 1);
    EXPECT_EQ(g.Columns()[0].FieldSize(), 8);

    TSpreadInt& n = g.Columns().Add(TColumnKind::Integer(itInteger)).cInt();
    n.SetMaxValue(500);
    // On the integer view too, a new subtype clears the earlier maximum of 500.
    n.SetaSubType(itWord);
    EXPECT_EQ(n.MaxValue(), 0);
}

// IndexOfColID returns the zero-based index of the first exact, case-sensitive match, or -1.
// "Cal20" is not taken as a prefix match for "Calibre", and of the two "Cal20" columns index 1
// wins.
TEST(ColumnsTest, IndexOfColIDIsExactAndFindsTheFirst) {
    TestGrid g;
    g.Columns().Add(TColumnKind::Edit(etString)).SetColID("Calibre");
    g.Columns().Add(TColumnKind::Edit(etString)).SetColID("Cal20");
    g.Columns().Add(TColumnKind::Edit(etString)).SetColID("Cal20");
    EXPECT_EQ(g.Columns().IndexOfColID("Cal20"), 1);
    EXPECT_EQ(g.Columns().IndexOfColID("CALIBRE"), -1);
    EXPECT_EQ(g.Columns().IndexOfColID("Calibre"), 0);
    EXPECT_EQ(g.Columns().GetColID(2), "Cal20");
    // The identifier reached the library column at once.
    EXPECT_EQ(SSGetColFromID(g.Handle(), "Calibre"), 1);
}

// ---- Applying a column ------------------------------------------------------------------------------

TEST(ApplyColumn, AutomaticAndExplicitWidths) {
    TestGrid g;
    // Precondition: the control is 185 wide, so the capped width of a wide column below is 185
    // less 20, which is 165.
    ASSERT_EQ(g.width(), 185);
    TColumn& header = g.Columns().Add(TColumnKind::Edit(etString, 25));
    header.SetText("abc");
    TColumn& content = g.Columns().Add(TColumnKind::Edit(etString, 25));
    content.SetText("abc");
    // A width of -1 sizes the column from its content, giving 25 for an edit of MaxLength 25. The
    // columns left at the starting -2 get 5.
    content.SetWidth(-1);
    TColumn& wide = g.Columns().Add(TColumnKind::Edit(etString, 250));
    wide.SetWidth(-1);
    TColumn& fixed = g.Columns().Add(TColumnKind::Edit(etString, 25));
    fixed.SetWidth(300);
    TColumn& untitled = g.Columns().Add(TColumnKind::Float(ftDouble));
    TColumn& number = g.Columns().Add(TColumnKind::Float(ftDouble));
    number.cFloat().SetMaxValue(9999);
    number.cFloat().SetDecimals(2);
    number.SetWidth(-1);

    EXPECT_EQ(LibraryColWidth(g, header.Col()), 5);
    EXPECT_EQ(LibraryColWidth(g, content.Col()), 25);
    EXPECT_EQ(LibraryColWidth(g, wide.Col()), 165);  // the control's width less 20
    EXPECT_EQ(LibraryColWidth(g, fixed.Col()), 300);
    EXPECT_EQ(LibraryColWidth(g, untitled.Col()), 5);
    EXPECT_EQ(LibraryColWidth(g, number.Col()), 7);  // 5 digits and 2 decimals

    // A header text reaches the header cell; an empty one keeps the label.
    EXPECT_EQ(g.GetData(header.Col(), SS_HEADER), "abc");
    // The untitled fifth column keeps the library's own label instead of an empty header.
    EXPECT_EQ(g.GetData(untitled.Col(), SS_HEADER), "E");
}

struct StyleCase {
    const char* what;
    TColumnKind kind;
    std::function<void(TColumn&)> set;
    // Cell type code expected in the first byte of the library's record.
    std::uint8_t type;
    // Style word expected in the record, built from the library's style bits.
    std::int32_t style;
};

// ApplyColumn takes a zero-based index, so 1 is the case's column, which is library column 2. The
// record is read at row 5, and column 1 must still be an edit, so applying one column leaves its
// neighbour alone.
TEST(ApplyColumn, CellTypeAndStyleBitsByColumnType) {
    const StyleCase cases[] = {
        {"edit, default style", TColumnKind::Edit(etString, 10), [](TColumn&) {}, SS_TYPE_EDIT,
         kDefaultAlign | 0x80 | 0x800000},
        {"edit, multi-line read-only, top right", TColumnKind::Edit(etString, 10),
         [](TColumn& c) {
             c.cEdit().SetStyle({esMultiline, esWantReturn, esReadOnly});
             c.SetAlignmentV(alVTop);
             c.SetAlignmentH(alHRight);
         },
         SS_TYPE_EDIT, 0x10000 | 0x400000 | 0x4 | 0x1000 | 0x800 | 0x800000},
        {"date with spin, bottom centre", TColumnKind::Date(dtDate),
         [](TColumn& c) {
             c.cDate().SetSpin(true);
             c.SetAlignmentV(alVBottom);
             c.SetAlignmentH(alHCenter);
         },
         SS_TYPE_DATE, 0x40000 | 0x200000 | 0x4 | 0x40 | 0x800000},
        {"picture mask", TColumnKind::Pic(etString, "999"), [](TColumn&) {}, SS_TYPE_PIC, kDefaultAlign | 0x800000},
        {"float money separator no-decimals", TColumnKind::Float(ftDouble),
         [](TColumn& c) { c.cFloat().SetStyle({fsMoney, fsSeparator, fsNoDecimals}); }, SS_TYPE_FLOAT,
         kDefaultAlign | 0x1000 | 0x2000},
        {"integer with spin", TColumnKind::Integer(itInteger), [](TColumn& c) { c.cInt().SetSpin(-1); },
         SS_TYPE_INTEGER, kDefaultAlign | 0x1000},
        {"static text", TColumnKind::StaticText(), [](TColumn& c) { c.SetAlignmentH(alHRight); },
         SS_TYPE_STATICTEXT, 0x800001},
        {"time", TColumnKind::Time(ttStr), [](TColumn&) {}, SS_TYPE_TIME, kDefaultAlign | 0x800000},
        {"drop-down list", TColumnKind::Combo(trsByte), [](TColumn&) {}, SS_TYPE_COMBOBOX, kDefaultAlign},
        {"editable drop-down", TColumnKind::Combo(trsByte), [](TColumn& c) { c.cCombo().SetStyle(scDown); },
         SS_TYPE_COMBOBOX, kDefaultAlign | 0x2},
        {"check box", TColumnKind::CheckBox(trcByte), [](TColumn&) {}, SS_TYPE_CHECKBOX, kDefaultAlign | 0x20},
        {"centred check box", TColumnKind::CheckBox(trcByte),
         [](TColumn& c) { c.cCheck().SetStyle(bsCENTER); }, SS_TYPE_CHECKBOX, kDefaultAlign | 0x300},
        {"three-state check box", TColumnKind::CheckBox(trcByte),
         [](TColumn& c) { c.cCheck().SetStyle(bs3STATE); }, SS_TYPE_CHECKBOX, kDefaultAlign | 0x5},
        {"owner-drawn", TColumnKind::OwnerDraw(), [](TColumn&) {}, SS_TYPE_OWNERDRAW, 0},
    };
    for (const StyleCase& c : cases) {
        TestGrid g;
        g.Columns().Add(TColumnKind::Edit(etString));  // a neighbour that keeps its own type
        TColumn& col = g.Columns().Add(c.kind);
        c.set(col);
        g.ApplyColumn(1);
        // Row 5 shows the type and style reach rows other than the first.
        const SS_CELLTYPE ct = LibraryCellType(g, 2, 5);
        EXPECT_EQ(ct.Bytes[0], c.type) << c.what;
        EXPECT_EQ(Style(ct), c.style) << c.what;
        EXPECT_EQ(LibraryCellType(g, 1, 5).Bytes[0], SS_TYPE_EDIT) << c.what;
    }
}

// ApplyAllColumns writes decimals, float and integer bounds and the time flags into each column's
// record. Boolean flags arrive as -1, and the integer maximum 32767 set before the minimum -7
// survives as given.
TEST(ApplyColumn, DetailsReachTheCellTypeRecord) {
    TestGrid g;
    TColumn& f = g.Columns().Add(TColumnKind::Float(ftDouble));
    f.cFloat().SetDecimals(3);
    f.cFloat().SetMinValue(-5);
    f.cFloat().SetMaxValue(500);
    TColumn& n = g.Columns().Add(TColumnKind::Integer(itSmallInt));
    n.cInt().SetMaxValue(32767);
    n.cInt().SetMinValue(-7);
    TColumn& t = g.Columns().Add(TColumnKind::Time(ttTime));
    t.cTime().SetDispSeconds(true);
    t.cTime().SetSpin(true);
    t.cTime().SetMinTime(0.5);
    g.ApplyAllColumns();

    const SS_CELLTYPE fct = LibraryCellType(g, 1, 1);
    EXPECT_EQ(SSCellTypeGet<std::int16_t>(fct, SS_CT_FLOAT_DECIMALS), 3);
    EXPECT_EQ(SSCellTypeGet<double>(fct, SS_CT_FLOAT_MIN), -5);
    EXPECT_EQ(SSCellTypeGet<double>(fct, SS_CT_FLOAT_MAX), 500);
    const SS_CELLTYPE nct = LibraryCellType(g, 2, 1);
    EXPECT_EQ(SSCellTypeGet<std::int32_t>(nct, SS_CT_INT_MIN), -7);
    EXPECT_EQ(SSCellTypeGet<std::int32_t>(nct, SS_CT_INT_MAX), 32767);
    const SS_CELLTYPE tct = LibraryCellType(g, 3, 1);
    EXPECT_EQ(SSCellTypeGet<std::int32_t>(tct, SS_CT_TIME_SECONDS), -1);
    EXPECT_EQ(SSCellTypeGet<std::int32_t>(tct, SS_CT_TIME_SPIN), -1);
    EXPECT_EQ(SSCellTypeGet<double>(tct, SS_CT_TIME_MIN), 0.5);
}

// The combo's pick list becomes the items of the library combo for all rows. CB_GETCOUNT reports
// 2, and CB_GETLBTEXT at index 1 returns the second entry.
TEST(ApplyColumn, PickListBecomesTheColumnsItems) {
    TestGrid g;
    TColumn& c = g.Columns().Add(TColumnKind::Combo(trsByte));
    c.cCombo().SetPickList({"A", "B"});
    g.ApplyColumn(0);
    ASSERT_EQ(g.ComboSendMessage(1, SS_ALLROWS, CB_GETCOUNT, 0, 0), 2);
    char item[256] = {};
    g.ComboSendMessage(1, SS_ALLROWS, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "B");
}

// Button and picture columns leave the library's cell type at edit but still send their header
// text and width. The picture column, given no width, gets 5.
TEST(ApplyColumn, ButtonAndPictureColumnsGetAHeaderAndAWidthButNoCellType) {
    TestGrid g;
    TColumn& button = g.Columns().Add(TColumnKind::Button());
    button.SetText("Bouton");
    button.SetWidth(12);
    TColumn& picture = g.Columns().Add(TColumnKind::Picture());
    picture.SetText("Image");
    EXPECT_EQ(LibraryCellType(g, 1, 1).Bytes[0], SS_TYPE_EDIT);
    EXPECT_EQ(LibraryCellType(g, 2, 1).Bytes[0], SS_TYPE_EDIT);
    EXPECT_EQ(g.GetData(1, SS_HEADER), "Bouton");
    EXPECT_EQ(LibraryColWidth(g, 1), 12);
    EXPECT_EQ(LibraryColWidth(g, 2), 5);
}

// Columns added between BeginUpdate and EndUpdate are applied when the batch ends, so MaxCols and
// VisibleColCount are already 4 afterwards.
TEST(ApplyAllColumns, SizesTheGridAndCountsTheVisibleColumns) {
    FormatGuard guard;
    FormatSettings().DecimalSeparator = ",";
    TestGrid g;
    g.Columns().BeginUpdate();
    for (int i = 0; i < 4; ++i) {
        TSpreadFloat& f = g.Columns().Add(TColumnKind::Float(ftDouble)).cFloat();
        f.SetDecimals(2);
        f.SetMaxValue(100);
    }
    g.Columns().EndUpdate();
    EXPECT_EQ(g.MaxCols(), 4);
    EXPECT_EQ(g.VisibleColCount, 4);

    // Hiding the zero-based index 2 hides library column 3 and drops the count at once. Applying
    // all columns again must not change the count a second time.
    g.Columns()[2].SetVisible(false);
    EXPECT_TRUE(g.IsColHidden(3));
    EXPECT_EQ(g.VisibleColCount, 3);
    g.ApplyAllColumns();
    EXPECT_EQ(g.VisibleColCount, 3);

    // The user's decimal separator is the library's.
    SS_FLOATFORMAT f{};
    // The user's decimal comma reaches the library's default float format, so the text "2,25"
    // reads back as 2.25.
    SSGetDefFloatFormat(g.Handle(), &f);
    EXPECT_EQ(f.cDecimalSign, ',');
    g.SetData(1, 1, "2,25");
    EXPECT_EQ(g.GetFloat(1, 1), 2.25);
}

// Visible and Locked keep only what the library took.
TEST(ColumnVisibleAndLocked, StoredOnlyWhenTheLibraryTookThem) {
    TestGrid g;
    TColumn& named = g.Columns().Add(TColumnKind::Edit(etString));
    named.SetColID("Ref");
    TColumn& second = g.Columns().Add(TColumnKind::Edit(etString));
    // With the identifier cleared in the library, both setters throw EDatabaseError. The column
    // keeps Visible true and Locked false, and the library column stays shown.
    SSSetColID(g.Handle(), 1, "");  // the library no longer knows the identifier
    EXPECT_THROW(named.SetVisible(false), EDatabaseError);
    EXPECT_THROW(named.SetLocked(true), EDatabaseError);
    EXPECT_TRUE(named.Visible());
    EXPECT_FALSE(named.Locked());
    EXPECT_FALSE(g.IsColHidden(1));

    // Outside the library's grid, the setters return without throwing and store nothing.
    SSSetMaxCols(g.Handle(), 1);  // column 2 is outside the library's grid
    second.SetVisible(false);
    second.SetLocked(true);
    EXPECT_TRUE(second.Visible());
    EXPECT_FALSE(second.Locked());

    // With column 2 back in the grid, the lock is taken and shows on an arbitrary row such as 7.
    SSSetMaxCols(g.Handle(), 2);
    second.SetLocked(true);
    EXPECT_TRUE(second.Locked());
    EXPECT_TRUE(g.GetLock(2, 7));
    // Through the identifier, once the library knows it again.
    named.SetColID("");
    named.SetColID("Ref");
    SSSetColID(g.Handle(), 2, "Ref2");
    second.SetColID("Ref2");
    second.SetVisible(false);
    EXPECT_TRUE(g.IsColHidden(2));
}

// SetColumns copies the list only into a grid that already has at least one column. The target's
// check box is replaced by the two source columns, with their text, identifier, bounds and field
// sizes (12 plus one gives 13), and MaxCols becomes 2.
TEST(ColumnsTest, AssigningAListCopiesItOnlyIntoAGridThatHasColumns) {
    TestGrid source;
    TColumn& a = source.Columns().Add(TColumnKind::Edit(etString, 12));
    a.SetText("Nom");
    a.SetColID("Nom");
    TColumn& b = source.Columns().Add(TColumnKind::Float(ftSingle));
    b.cFloat().SetMaxValue(1000);

    TestGrid empty;
    empty.SetColumns(source.Columns());
    EXPECT_EQ(empty.Columns().Count(), 0);

    TestGrid target;
    target.Columns().Add(TColumnKind::CheckBox(trcByte));
    target.SetColumns(source.Columns());
    ASSERT_EQ(target.Columns().Count(), 2);
    EXPECT_EQ(target.Columns()[0].Text(), "Nom");
    EXPECT_EQ(target.Columns()[0].FieldSize(), 13);
    EXPECT_EQ(target.Columns()[1].cFloat().MaxValue(), 1000);
    EXPECT_EQ(target.Columns()[1].FieldSize(), 4);
    EXPECT_EQ(target.ColFromID("Nom"), 1);
    EXPECT_EQ(target.MaxCols(), 2);
}

struct DateCodeCase {
    // Short date format given to DateFormatCode.
    const char* format;
    // Code expected back.
    std::int32_t code;
};

// DateFormatCode picks the code from the first date letter found. dd gives 101, MM gives 102 and
// yyyy gives 103, while ddd gives 100. An empty format gives 102. An e counts like a year, and
// letters inside quotes are not skipped.
TEST(DateFormat, CodeOfTheFirstDateLetter) {
    const DateCodeCase cases[] = {
        {"dd/MM/yyyy", 101}, {"ddd dd MMM yyyy", 100}, {"MM/dd/yyyy", 102}, {"yyyy-MM-dd", 103},
        {"", 102},           {"e.MM.dd", 103},         {"d/M/yy", 101},
        {"'le' d/M/yy", 103},  // the quoted "le" holds an E
    };
    for (const DateCodeCase& c : cases) EXPECT_EQ(DateFormatCode(c.format), c.code) << c.format;
}

// BuildDateFormat sets bCentury to -1 for a four-digit year and 0 for two digits, copies the date
// separator, takes nFormat from DateFormatCode and sets nSpin to -1. The unary plus prints
// char-sized fields as numbers in gtest messages.
TEST(DateFormat, RecordFromTheUsersSettings) {
    FormatGuard guard;
    FormatSettings().ShortDateFormat = "yyyy-MM-dd";
    FormatSettings().DateSeparator = "-";
    SS_DATEFORMAT f = BuildDateFormat();
    EXPECT_EQ(+f.bCentury, -1);
    EXPECT_EQ(f.cSeparator, '-');
    EXPECT_EQ(+f.nFormat, 103);
    EXPECT_EQ(+f.nSpin, -1);
    FormatSettings().ShortDateFormat = "dd.MM.yy";
    FormatSettings().DateSeparator = ".";
    f = BuildDateFormat();
    EXPECT_EQ(+f.bCentury, 0);
    EXPECT_EQ(f.cSeparator, '.');
    EXPECT_EQ(+f.nFormat, 101);
}

// The no-break space as a thousands separator does not fit the record's single char, so cSeparator
// becomes '\0' while the comma decimal sign is kept. One-byte separators pass through unchanged.
TEST(FloatFormat, SeparatorsTheLibraryCanReadInOneByte) {
    FormatGuard guard;
    FormatSettings().DecimalSeparator = ",";
    FormatSettings().ThousandSeparator = "\u00A0";
    SS_FLOATFORMAT f = BuildFloatFormat();
    EXPECT_EQ(f.cDecimalSign, ',');
    EXPECT_EQ(+f.cSeparator, '\0');
    FormatSettings().DecimalSeparator = ".";
    FormatSettings().ThousandSeparator = ",";
    f = BuildFloatFormat();
    EXPECT_EQ(f.cDecimalSign, '.');
    EXPECT_EQ(+f.cSeparator, ',');
}

}  // namespace
}  // namespace trev::test
