// Cell texts and the rules of each cell type: numbers, check boxes, dates,
// times, masks; header cells; the grid's size.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <functional>
#include <string>

#include "tests/gridlib/GridFixture.h"

namespace gridlib::test {
namespace {

using DataTest = GridTest;

// Builds a float type with the given decimals and bounds and returns it by value, so callers can
// pass its address to SSSetCellType.
SS_CELLTYPE FloatType(HWND w, std::int16_t decimals, double min, double max) {
    SS_CELLTYPE ct;
    SSSetTypeFloatExt(w, &ct, 0, 10, decimals, min, max, nullptr);
    return ct;
}

TEST_F(DataTest, ARowsLengthsAreThoseOfItsCellsOneByOne) {
    ASSERT_TRUE(SSSetMaxCols(w, 6));
    ASSERT_TRUE(SSSetMaxRows(w, 4));
    SSSetData(w, 2, 1, "deux");
    SSSetData(w, 6, 1, "six");
    SSSetData(w, 1, 3, "x");
    SSSetData(w, 3, SS_HEADER, "titre");
    // Covers rows beyond the 4-row maximum, the header rows and -1. The nine slots also cover
    // columns 7..9, past the six columns.
    for (const std::int32_t row : {1, 2, 3, 4, 5, 0, SS_HEADER, -1}) {
        std::int32_t lens[9];
        // The -5 fill shows whether every slot was written.
        std::fill(std::begin(lens), std::end(lens), -5);
        ASSERT_TRUE(SSGetDataLens(w, row, 9, lens));
        for (std::int32_t col = 1; col <= 9; ++col) EXPECT_EQ(lens[col - 1], SSGetDataLen(w, col, row)) << col << "," << row;
    }
    std::int32_t none[2] = {7, 7};
    // Without a window the call fails but still zeroes the array.
    EXPECT_FALSE(SSGetDataLens(nullptr, 1, 2, none));
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(none[1], 0);
    // A count of 0 is refused.
    EXPECT_FALSE(SSGetDataLens(w, 1, 0, none));
}

TEST_F(DataTest, ARowsTypeCodesAndLocksAreThoseOfItsCellsOneByOne) {
    ASSERT_TRUE(SSSetMaxCols(w, 6));
    ASSERT_TRUE(SSSetMaxRows(w, 4));
    SS_CELLTYPE number, text, list;
    SSSetTypeIntegerExt(w, &number, 0, 0, 99, SS_FALSE, 1);
    SSSetTypeEdit(w, &text, 0, 10, SS_CHRSET_CHR, SS_CASE_NOCASE);
    SSSetTypeComboBoxEx(w, &list, 0, "a\tb\t", 0, 10, 0, 0, 0);
    // Cell, row, column and window settings, each newer than some others.
    ASSERT_TRUE(SSSetCellType(w, 4, 1, &list));
    ASSERT_TRUE(SSSetCellType(w, 4, -1, &number));
    ASSERT_TRUE(SSSetCellType(w, 2, -1, &list));
    ASSERT_TRUE(SSSetCellType(w, 2, 3, &text));
    ASSERT_TRUE(SSSetCellType(w, 6, 2, &number));
    ASSERT_TRUE(SSSetCellType(w, 0, 2, &number));
    ASSERT_TRUE(SSSetLock(w, 5, 3, SS_TRUE));
    ASSERT_TRUE(SSSetLock(w, 1, -1, SS_TRUE));
    ASSERT_TRUE(SSSetLock(w, -1, 2, SS_TRUE));
    ASSERT_TRUE(SSSetLock(w, 1, 2, SS_FALSE));
    ASSERT_TRUE(SSSetLock(w, 3, 2, SS_FALSE));
    ASSERT_TRUE(SSSetLock(w, 5, -1, SS_FALSE));
    ASSERT_TRUE(SSSetLock(w, 6, 4, SS_TRUE));
    for (const std::int32_t row : {1, 2, 3, 4, 5, 0, SS_HEADER, -1, -2})
        for (const std::int32_t col : {1, 3, 0, -1, SS_HEADER, 2147483640}) {
            std::int32_t codes[9];
            BOOL locks[9];
            std::fill(std::begin(codes), std::end(codes), -5);
            std::fill(std::begin(locks), std::end(locks), 7);
            ASSERT_TRUE(SSGetCellTypeCodes(w, col, row, 9, codes));
            ASSERT_TRUE(SSGetLocks(w, col, row, 9, locks));
            for (std::int32_t k = 0; k < 9; ++k) {
                // Done in 64 bits so that adding k cannot overflow. Positions past INT32_MAX are
                // expected to read as code -1 and unlocked.
                const std::int64_t at = std::int64_t{col} + k;
                const std::int32_t one = at <= 2147483647 ? SSGetCellTypeCode(w, static_cast<std::int32_t>(at), row) : -1;
                const BOOL lock = at <= 2147483647 ? SSGetLock(w, static_cast<std::int32_t>(at), row) : SS_FALSE;
                EXPECT_EQ(codes[k], one) << at << "," << row;
                EXPECT_EQ(locks[k], lock) << at << "," << row;
            }
        }
    std::int32_t codes[2] = {7, 7};
    BOOL locks[2] = {7, 7};
    EXPECT_FALSE(SSGetCellTypeCodes(nullptr, 1, 1, 2, codes));
    EXPECT_FALSE(SSGetLocks(nullptr, 1, 1, 2, locks));
    // Without a window both calls fail and fill their arrays with -1 and SS_FALSE.
    EXPECT_EQ(codes[1], -1);
    EXPECT_EQ(locks[1], SS_FALSE);
    EXPECT_FALSE(SSGetCellTypeCodes(w, 1, 1, 0, codes));
    EXPECT_FALSE(SSGetLocks(w, 1, 1, 0, locks));
}

TEST_F(DataTest, AKeptTextIsOneThatWritingAgainLeavesAsItIs) {
    ASSERT_TRUE(SSSetMaxCols(w, 4));
    ASSERT_TRUE(SSSetMaxRows(w, 3));
    const SS_CELLTYPE two = FloatType(w, 2, 0, 100), three = FloatType(w, 3, 0, 100);
    ASSERT_TRUE(SSSetCellType(w, 1, -1, &two));
    // Reads the kept text into a buffer of `size` bytes filled with 'x', then checks for a zero
    // right after what is returned. A negative count means no text is kept.
    const auto kept = [this](std::int32_t col, std::int32_t row, std::int32_t size = 16) {
        std::string held(static_cast<std::size_t>(size), 'x');
        const std::int32_t n = SSGetKeptData(w, col, row, held.data(), size);
        if (size > 0) {
            EXPECT_EQ(held[static_cast<std::size_t>(std::max(n, 0))], '\0') << col << "," << row;
        }
        return n < 0 ? std::string("<none>") : held.substr(0, static_cast<std::size_t>(n));
    };
    ASSERT_TRUE(SSSetData(w, 1, 1, "1.5"));  // made "1.50" by the cell: not kept as written
    EXPECT_EQ(kept(1, 1), "<none>");
    ASSERT_TRUE(SSSetData(w, 1, 1, "1.50"));
    // A text already in the cell's own form is kept as written.
    EXPECT_EQ(kept(1, 1), "1.50");
    ASSERT_TRUE(SSSetData(w, 2, 1, "libre"));
    EXPECT_EQ(kept(2, 1), "libre");
    EXPECT_EQ(kept(2, 1, 5), "<none>");  // no room for its zero
    EXPECT_EQ(kept(2, 1, 0), "<none>");
    // Whatever is given, writing it again changes nothing.
    for (const auto& [col, row] : {std::pair{1, 1}, {2, 1}}) {
        const std::string text = kept(col, row);
        BOOL changed = SS_TRUE;
        ASSERT_TRUE(SSSetDataChanged(w, col, row, text.c_str(), &changed));
        EXPECT_FALSE(changed);
        EXPECT_EQ(Data(col, row), text);
    }
    // A new type writes the text again in its form, not known to be kept.
    ASSERT_TRUE(SSSetCellType(w, 1, 1, &three));
    EXPECT_EQ(Data(1, 1), "1.500");
    EXPECT_EQ(kept(1, 1), "<none>");
    // Empty cells, cells beyond the grid, header cells and row-header cells have no kept text.
    EXPECT_EQ(kept(3, 2), "<none>");  // empty
    EXPECT_EQ(kept(9, 1), "<none>");  // beyond the sheet
    ASSERT_TRUE(SSSetData(w, 2, SS_HEADER, "titre"));
    EXPECT_EQ(kept(2, SS_HEADER), "<none>");
    EXPECT_EQ(kept(0, 1), "<none>");
    char none[4] = "abc";
    // Without a window the result is -1 and the buffer is emptied.
    EXPECT_EQ(SSGetKeptData(nullptr, 2, 1, none, 4), -1);
    EXPECT_EQ(none[0], '\0');
}

TEST_F(DataTest, TextsRoundTripAsTheirBytesAndAnEmptyTextEmptiesTheCell) {
    const std::string bytes = "R\xE9" "f\x80\xFF \t\x01 fin";  // 8-bit, any byte but zero
    ASSERT_TRUE(SSSetData(w, 3, 7, bytes.c_str()));
    EXPECT_EQ(Data(3, 7), bytes);
    EXPECT_EQ(SSGetDataLen(w, 3, 7), static_cast<std::int32_t>(bytes.size()));
    ASSERT_TRUE(SSSetData(w, 3, 7, ""));
    // LE 0 lets an empty cell report either 0 or a negative length.
    EXPECT_LE(SSGetDataLen(w, 3, 7), 0);
    EXPECT_EQ(Data(3, 7), "");
    // A cell left of a written one, and the neighbours, stay empty.
    ASSERT_TRUE(SSSetData(w, 5, 7, "x"));
    // Writing column 5 makes no cell appear in column 4 or in row 8.
    EXPECT_LE(SSGetDataLen(w, 4, 7), 0);
    EXPECT_LE(SSGetDataLen(w, 5, 8), 0);
}

TEST_F(DataTest, ATextWithItsLengthIsWrittenUpToItsZero) {
    const SS_CELLTYPE two = FloatType(w, 2, 0, 100);
    ASSERT_TRUE(SSSetCellType(w, 2, -1, &two));
    struct Case {
        std::int32_t col;
        std::string text;
        std::int32_t length;
    } cases[] = {{1, "abc", 3}, {1, "abcdef", 2}, {1, std::string("ab\0cd", 5), 5}, {1, "x", 0},
                 {2, "1.5", 3},  {2, "12x", 2},   {2, "abc", 3},                     {2, "7", 1}};
    for (const Case& c : cases) {
        const std::string before = Data(c.col, 4);
        // Takes the first `length` bytes, then cuts again at any zero through c_str; for example,
        // "ab\0cd" with 5 becomes "ab". That prefix goes into row 3 through SSSetData and serves
        // as the reference.
        const std::string prefix(c.text.substr(0, static_cast<std::size_t>(c.length)).c_str());
        const BOOL written = SSSetData(w, c.col, 3, prefix.c_str());
        // SSSetDataLen on row 4 must give the same result. "12x" with 2 writes "12" into the float
        // column, while "abc" is refused and row 4 keeps its earlier text.
        EXPECT_EQ(SSSetDataLen(w, c.col, 4, c.text.data(), c.length), written) << c.text;
        EXPECT_EQ(Data(c.col, 4), written ? Data(c.col, 3) : before) << c.text;
    }
    ASSERT_TRUE(SSSetData(w, 1, 5, "kept"));
    // A negative length is refused and the cell keeps its text.
    EXPECT_FALSE(SSSetDataLen(w, 1, 5, "abc", -1));
    EXPECT_EQ(Data(1, 5), "kept");
    // A null text with a length empties the cell.
    EXPECT_TRUE(SSSetDataLen(w, 1, 5, nullptr, 4));
    EXPECT_EQ(Data(1, 5), "");
    EXPECT_FALSE(SSSetDataLen(nullptr, 1, 5, "abc", 3));
}

TEST_F(DataTest, NumbersAlwaysWriteTheirOutValue) {
    SSSetData(w, 1, 1, "abc");
    SSSetData(w, 2, 1, "12");
    struct Case {
        std::int32_t col;
        BOOL ok;
        double f;
        std::int32_t i;
    } cases[] = {{1, SS_FALSE, 0, 0}, {2, SS_TRUE, 12, 12}, {3, SS_FALSE, 0, 0}};
    for (const Case& c : cases) {
        double f = 99;
        std::int32_t i = 99;
        EXPECT_EQ(SSGetFloat(w, c.col, 1, &f), c.ok) << c.col;
        EXPECT_EQ(f, c.f) << c.col;
        EXPECT_EQ(SSGetInteger(w, c.col, 1, &i), c.ok) << c.col;
        EXPECT_EQ(i, c.i) << c.col;
    }
    // Not a live window: 0 all the same.
    double f = 99;
    std::int32_t i = 99;
    EXPECT_FALSE(SSGetFloat(nullptr, 1, 1, &f));
    EXPECT_FALSE(SSGetInteger(nullptr, 1, 1, &i));
    EXPECT_EQ(f, 0);
    EXPECT_EQ(i, 0);
}

TEST_F(DataTest, FloatCellsReadTheFloatFormatAndKeepTheirDecimalsAndBounds) {
    // The decimal separator is ',' and a ' ' between digits is accepted, as in "1 250,5".
    const SS_FLOATFORMAT comma{0, ',', ' '};
    ASSERT_TRUE(SSSetDefFloatFormat(w, &comma));
    SS_CELLTYPE ct = FloatType(w, 2, -100, 5000);
    ASSERT_TRUE(SSSetCellType(w, 1, -1, &ct));
    struct Case {
        const char* in;
        BOOL taken;
        const char* kept;
        double value;
    } cases[] = {
        {"1250,5", SS_TRUE, "1250,50", 1250.5},
        {"1 250,5", SS_TRUE, "1250,50", 1250.5},
        {" -3,456 ", SS_TRUE, "-3,46", -3.46},
        {"12", SS_TRUE, "12,00", 12},
        {"9999", SS_TRUE, "5000,00", 5000},
        {"-1000", SS_TRUE, "-100,00", -100},
        {"-0,001", SS_TRUE, "0,00", 0},
        {"12.5", SS_FALSE, "", 0},
        {"1e3", SS_FALSE, "", 0},
        {"abc", SS_FALSE, "", 0},
        {",", SS_FALSE, "", 0},
    };
    std::int32_t row = 1;
    for (const Case& c : cases) {
        // Each case gets a fresh row, so a refused text leaves the cell empty and its value reads
        // 0.
        EXPECT_EQ(SSSetData(w, 1, row, c.in), c.taken) << c.in;
        EXPECT_EQ(Data(1, row), c.kept) << c.in;
        double v = 99;
        SSGetFloat(w, 1, row, &v);
        EXPECT_DOUBLE_EQ(v, c.value) << c.in;
        ++row;
    }
    // A refused text leaves the cell as it was; blanks empty it.
    SSSetData(w, 1, row, "7");
    EXPECT_FALSE(SSSetData(w, 1, row, "x"));
    EXPECT_EQ(Data(1, row), "7,00");
    // Blanks alone are taken as a write and empty the cell.
    EXPECT_TRUE(SSSetData(w, 1, row, "   "));
    EXPECT_LE(SSGetDataLen(w, 1, row), 0);
    // A new decimal separator rewrites the texts kept.
    const SS_FLOATFORMAT point{0, '.', ','};
    SSSetDefFloatFormat(w, &point);
    // Switching to '.' rewrites the kept "1250,50" as "1250.50".
    EXPECT_EQ(Data(1, 1), "1250.50");
    double v;
    EXPECT_TRUE(SSGetFloat(w, 1, 1, &v));
    EXPECT_EQ(v, 1250.5);
}

TEST_F(DataTest, IntegerAndCheckBoxCellsKeepTheirOwnForms) {
    SS_CELLTYPE i;
    // The integer cells are bounded to 0..32767.
    SSSetTypeIntegerExt(w, &i, 0, 0, 32767, 0, 1);
    SSSetCellType(w, 1, -1, &i);
    SS_CELLTYPE c;
    SSSetTypeCheckBox(w, &c, 0, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    SSSetCellType(w, 2, -1, &c);
    SS_CELLTYPE c3;
    SSSetTypeCheckBox(w, &c3, SS_CHECK_3STATE, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                      nullptr, 0);
    SSSetCellType(w, 3, -1, &c3);
    struct Case {
        std::int32_t col;
        const char* in;
        BOOL taken;
        const char* kept;
    } cases[] = {
        {1, "42", SS_TRUE, "42"},     {1, "0042", SS_TRUE, "42"},    {1, "40000", SS_TRUE, "32767"},
        {1, "-5", SS_TRUE, "0"},      {1, "12.0", SS_TRUE, "12"},    {1, "12.5", SS_FALSE, ""},
        {1, "x1", SS_FALSE, ""},      {2, "1", SS_TRUE, "1"},        {2, "2", SS_TRUE, "1"},
        {2, "0", SS_TRUE, "0"},       {2, "oui", SS_FALSE, ""},      {2, "", SS_TRUE, ""},
        {3, "2", SS_TRUE, "2"},
    };
    std::int32_t row = 1;
    for (const Case& k : cases) {
        EXPECT_EQ(SSSetData(w, k.col, row, k.in), k.taken) << k.col << " " << k.in;
        EXPECT_EQ(Data(k.col, row), k.kept) << k.col << " " << k.in;
        ++row;
    }
}

TEST_F(DataTest, DatesTimesAndMasksTakeOnlyValidTexts) {
    // Day, month, year with '/', limited to 1 Jan 1000 through 31 Dec 2030.
    const SS_DATEFORMAT dmy{-1, '/', SS_DATEFORMAT_DDMMYY, -1};
    const SS_DATEFORMAT ymd2{0, '-', SS_DATEFORMAT_YYMMDD, -1};
    const SS_DATE min{1, 1, 1000}, max{31, 12, 2030};
    SS_CELLTYPE d1, d2, t1, t2, p;
    SSSetTypeDate(w, &d1, 0, &dmy, &min, &max);
    SSSetTypeDate(w, &d2, 0, &ymd2, nullptr, nullptr);
    const SS_TIMEFORMAT seconds{-1, -1, ':'};
    const SS_TIME t8{8, 0, 0};
    SSSetTypeTime(w, &t1, 0, nullptr, nullptr, nullptr);
    SSSetTypeTime(w, &t2, 0, &seconds, &t8, nullptr);
    SSSetTypePic(w, &p, 0, "99-AA");
    SSSetCellType(w, 1, -1, &d1);
    SSSetCellType(w, 2, -1, &d2);
    SSSetCellType(w, 3, -1, &t1);
    SSSetCellType(w, 4, -1, &t2);
    SSSetCellType(w, 5, -1, &p);
    struct Case {
        std::int32_t col;
        const char* in;
        const char* kept;  // nullptr: refused
    } cases[] = {
        {1, "7/3/2024", "07/03/2024"}, {1, "29/02/2023", nullptr}, {1, "29/02/2024", "29/02/2024"},
        {1, "1/1/2031", nullptr},      {1, "1/1/24", "01/01/2024"}, {1, "1-1-2024", nullptr},
        {2, "24-3-7", "24-03-07"},     {2, "1960-3-7", "60-03-07"},
        {3, "8:5", "08:05"},           {3, "8:05:59", "08:05"},     {3, "2:30 pm", "14:30"},
        {3, "24:00", nullptr},         {4, "9:15", "09:15:00"},     {4, "7:59:59", nullptr},
        {5, "12-AB", "12-AB"},         {5, "1A-AB", nullptr},       {5, "12-AB ", nullptr},
    };
    std::int32_t row = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(SSSetData(w, c.col, row, c.in), c.kept ? SS_TRUE : SS_FALSE) << c.col << " " << c.in;
        EXPECT_EQ(Data(c.col, row), c.kept ? c.kept : "") << c.col << " " << c.in;
        ++row;
    }
    // Two-digit years end in the hundred years up to the maximum.
    SSSetTwoDigitYearMax(w, 2029);
    // With 2029 as the maximum, two-digit years cover 1930..2029, so "30" becomes 1930.
    EXPECT_TRUE(SSSetData(w, 1, row, "1/1/30"));
    EXPECT_EQ(Data(1, row), "01/01/1930");
}

TEST_F(DataTest, MonthNamesOfDateCellsComeFromTheCalendarTexts) {
    const SS_DATEFORMAT monthNames{-1, '-', SS_DATEFORMAT_DDMONYY, 0};
    SS_CELLTYPE ct;
    SSSetTypeDate(w, &ct, 0, &monthNames, nullptr, nullptr);
    SSSetCellType(w, 1, -1, &ct);
    // The default month names accept "mar" and write it as "Mar".
    EXPECT_TRUE(SSSetData(w, 1, 1, "7-mar-2024"));
    EXPECT_EQ(Data(1, 1), "07-Mar-2024");
    // The third text lists the short month names, each ended by a TAB. Afterwards "MARS" matches
    // and is written "mars", while "Mar" is no longer known.
    ASSERT_TRUE(SSSetCalText("dim.\tlun.\t", "dimanche\t", "janv.\tf\xE9vr.\tmars\tavr.\tmai\tjuin\tjuil.\tao\xFBt\t"
                             "sept.\toct.\tnov.\td\xE9" "c.\t",
                             "janvier\t", "&Ok", "A&nnuler"));
    // Texts are read back by index 0..5; index 6 gives an empty text.
    EXPECT_EQ(SSGetCalText(0), "dim.\tlun.\t");
    EXPECT_EQ(SSGetCalText(5), "A&nnuler");
    EXPECT_EQ(SSGetCalText(6), "");
    EXPECT_TRUE(SSSetData(w, 1, 2, "7-MARS-2024"));
    EXPECT_EQ(Data(1, 2), "07-mars-2024");
    EXPECT_TRUE(SSSetData(w, 1, 3, "7-3-2024"));  // the month's number too
    EXPECT_EQ(Data(1, 3), "07-mars-2024");
    EXPECT_FALSE(SSSetData(w, 1, 4, "7-Mar-2024"));
    // Nulls are used here to put back the calendar texts for the tests that follow.
    SSSetCalText(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// A text written again into a cell that holds it goes through the rules in
// force now: a change of the cell's or its column's type or list, of the
// two-digit-year maximum or of the calendar can refuse what was kept.
TEST_F(DataTest, ATextWrittenAgainMeetsTheRulesOfNow) {
    const SS_DATEFORMAT noCentury{0, '-', SS_DATEFORMAT_YYMMDD, -1};
    const SS_DATEFORMAT monthNames{-1, '-', SS_DATEFORMAT_DDMONYY, 0};
    const SS_DATE until2000{31, 12, 2000};
    SS_CELLTYPE editable, listOnly, other, date2000, dateNames, integer;
    SSSetTypeComboBoxEx(w, &editable, SS_COMBO_EDITABLE, "A\tB\t", 0, 0, 0, 0, 0);
    SSSetTypeComboBoxEx(w, &listOnly, 0, "A\tB\t", 0, 0, 0, 0, 0);
    SSSetTypeComboBoxEx(w, &other, 0, "C\t", 0, 0, 0, 0, 0);
    SSSetTypeDate(w, &date2000, 0, &noCentury, nullptr, &until2000);
    SSSetTypeDate(w, &dateNames, 0, &monthNames, nullptr, nullptr);
    SSSetTypeIntegerExt(w, &integer, 0, 0, 100, SS_FALSE, 1);
    // Wraps each lambda in one std::function type so that all cases fit in a single array.
    const auto change = [&](auto&& what) { return std::function<void(std::int32_t, std::int32_t)>(what); };
    struct Case {
        const char* name;
        const SS_CELLTYPE* type;  // the column's, before
        const char* text;
        std::function<void(std::int32_t, std::int32_t)> change;
    } cases[] = {
        {"cell type", &editable, "Autre", change([&](std::int32_t c, std::int32_t r) { SSSetCellType(w, c, r, &listOnly); })},
        {"column type", &editable, "Autre", change([&](std::int32_t c, std::int32_t) { SSSetCellType(w, c, -1, &listOnly); })},
        {"window type", nullptr, "abc", change([&](std::int32_t, std::int32_t) { SSSetCellType(w, -1, -1, &integer); })},
        {"cell list", &listOnly, "A",
         change([&](std::int32_t c, std::int32_t r) { SSComboBoxSendMessage(w, c, r, CB_RESETCONTENT, 0, 0); })},
        {"column list", &listOnly, "A", change([&](std::int32_t c, std::int32_t) { SSSetCellType(w, c, -1, &other); })},
        {"two-digit years", &date2000, "50-01-01",
         change([&](std::int32_t, std::int32_t) { SSSetTwoDigitYearMax(w, 2059); })},
        {"calendar", &dateNames, "07-Mar-2024", change([&](std::int32_t, std::int32_t) {
             SSSetCalText("", "", "janv.\tf\xE9vr.\tmars\tavr.\tmai\tjuin\tjuil.\tao\xFBt\tsept.\toct.\tnov.\td\xE9" "c.\t", "",
                          "", "");
         })},
    };
    std::int32_t col = 1;
    for (const Case& c : cases) {
        // Each case starts with 2049 as the maximum. For example, "50-01-01" then means 1950,
        // within the 2000 limit; after the change to 2059 it means 2050, which is refused.
        SSSetTwoDigitYearMax(w, 2049);
        if (c.type) SSSetCellType(w, col, -1, c.type);
        ASSERT_TRUE(SSSetData(w, col, 1, c.text)) << c.name;
        // A second write of the same text is taken while the rules still hold.
        ASSERT_TRUE(SSSetData(w, col, 1, c.text)) << c.name;  // kept as it is
        c.change(col, 1);
        ASSERT_EQ(Data(col, 1), c.text) << c.name;
        // Once the rules change, the same text is refused although the cell still holds it.
        EXPECT_FALSE(SSSetData(w, col, 1, c.text)) << c.name;
        SSSetCalText(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        SS_CELLTYPE plain;
        // The calendar and the window type are reset, and each case uses its own column, so one
        // case's change cannot reach the next.
        SSSetCellType(w, -1, -1, SSSetTypeEdit(w, &plain, 0, 0, 0, 0));
        ++col;
    }
}

// SSSetDataChanged tells whether the text the cell holds is another now.
TEST_F(DataTest, AWriteTellsWhetherTheCellChanged) {
    SS_CELLTYPE ct = FloatType(w, 2, -100, 5000);
    ASSERT_TRUE(SSSetCellType(w, 1, -1, &ct));
    struct Case {
        const char* in;
        BOOL taken, changed;
        const char* kept;
    } cases[] = {
        {"12.5", SS_TRUE, SS_TRUE, "12.50"},  {"12.50", SS_TRUE, SS_FALSE, "12.50"},
        {"12.5", SS_TRUE, SS_FALSE, "12.50"}, {"abc", SS_FALSE, SS_FALSE, "12.50"},
        {"13", SS_TRUE, SS_TRUE, "13.00"},    {"", SS_TRUE, SS_TRUE, ""},
        {"", SS_TRUE, SS_FALSE, ""},
    };
    for (const Case& c : cases) {
        BOOL changed = 7;
        EXPECT_EQ(SSSetDataChanged(w, 1, 1, c.in, &changed), c.taken) << c.in;
        EXPECT_EQ(changed, c.changed) << c.in;
        EXPECT_EQ(Data(1, 1), c.kept) << c.in;
    }
    // Header cells too; and no window, no change.
    BOOL changed = 7;
    EXPECT_TRUE(SSSetDataChanged(w, 2, SS_HEADER, "Titre", &changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(SSSetDataChanged(w, 2, SS_HEADER, "Titre", &changed));
    EXPECT_FALSE(changed);
    // Without a window the call fails and reports no change.
    EXPECT_FALSE(SSSetDataChanged(nullptr, 1, 1, "1", &changed));
    EXPECT_FALSE(changed);
}

TEST_F(DataTest, FontsBordersAndTextTipsAreKeptForTheView) {
    // As the control gives them: every cell, the two header bands, the cells.
    SSSetFont(w, -1, -1, 1, SS_FALSE);
    SSSetFont(w, SS_HEADER, -1, 2, SS_FALSE);
    SSSetFont(w, -1, SS_HEADER, 3, SS_FALSE);
    EXPECT_EQ(SSGetFont(w, 5, 5), 1u);
    EXPECT_EQ(SSGetFont(w, 0, 5), 2u);
    EXPECT_EQ(SSGetFont(w, 5, SS_HEADER), 3u);
    // The range covers data cells only, so the row-header column keeps font 2.
    SSSetFontRange(w, 1, 1, -1, -1, 4, SS_FALSE);
    EXPECT_EQ(SSGetFont(w, 500, 500), 4u);
    EXPECT_EQ(SSGetFont(w, 0, 5), 2u);
    // A cell's own font, set later, overrides the range's font.
    SSSetFont(w, 2, 3, 5, SS_TRUE);
    EXPECT_EQ(SSGetFont(w, 2, 3), 5u);
    EXPECT_EQ(SSGetFont(w, 2, 4), 4u);

    // The frozen-column border drawn, then removed.
    std::uint16_t style = 9;
    COLORREF color = 9;
    ASSERT_TRUE(SSSetBorderRange(w, 2, 1, 2, 500, 2, 1, 0x0000FF));
    // A border is read back only for the edge and column set; other edges and columns return
    // FALSE.
    EXPECT_TRUE(SSGetBorder(w, 2, 7, 2, &style, &color));
    EXPECT_EQ(style, 1);
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_FALSE(SSGetBorder(w, 2, 7, 8, &style, &color));
    EXPECT_FALSE(SSGetBorder(w, 3, 7, 2, &style, &color));
    SSSetBorderRange(w, 2, 1, 2, 500, 2, 0, 0);
    // Style 0 removes the border, and the failed read sets style to 0.
    EXPECT_FALSE(SSGetBorder(w, 2, 7, 2, &style, &color));
    EXPECT_EQ(style, 0);
    // A reversed column range is refused.
    EXPECT_FALSE(SSSetBorderRange(w, 3, 1, 2, 1, 2, 1, 0));

    SS_LOGFONT font{};
    font.lfHeight = -11;
    std::memcpy(font.lfFaceName, "Arial", 6);
    // Status, delay, font and colors are kept and read back as given.
    ASSERT_TRUE(SSSetTextTip(w, 2, 500, &font, static_cast<COLORREF>(0x80000018u), 0));
    std::int16_t status = 0;
    std::int32_t delay = 0;
    SS_LOGFONT back{};
    COLORREF bg = 0, fg = 1;
    SSGetTextTip(w, &status, &delay, &back, &bg, &fg);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(delay, 500);
    EXPECT_EQ(back.lfHeight, -11);
    EXPECT_STREQ(back.lfFaceName, "Arial");
    EXPECT_EQ(bg, static_cast<COLORREF>(0x80000018u));
    EXPECT_EQ(fg, 0);
}

TEST_F(DataTest, HeaderCellsTakeAnyTextAndOtherwiseShowTheirLabels) {
    EXPECT_EQ(Data(1, SS_HEADER), "A");
    // Column 28 shows "AB": 26 letters, then "AA" at 27. The corner cell (0,0) is empty.
    EXPECT_EQ(Data(28, 0), "AB");
    EXPECT_EQ(Data(SS_HEADER, 12), "12");
    EXPECT_EQ(Data(0, 0), "");
    ASSERT_TRUE(SSSetData(w, 2, SS_HEADER, "Calibre"));
    EXPECT_EQ(Data(2, 0), "Calibre");
    EXPECT_EQ(Data(2, SS_HEADER), "Calibre");
    // An empty text brings back the column's label.
    SSSetData(w, 2, 0, "");
    EXPECT_EQ(Data(2, SS_HEADER), "B");
    SSSetColHeaderDisplay(w, SS_HEADERDISPLAY_NUMBERS);
    SSSetStartingNumbers(w, 10, 1);
    // Column numbers start at 10 for column 1, so column 2 shows 11.
    EXPECT_EQ(Data(2, 0), "11");
    // Header texts are no data.
    SSSetData(w, 5, 0, "Titre");
    std::int32_t cols = -1, rows = -1;
    // Header texts do not count as data.
    SSGetDataCnt(w, &cols, &rows);
    EXPECT_EQ(cols, 0);
    EXPECT_EQ(rows, 0);
}

TEST_F(DataTest, CellsOutsideTheGridAreRefusedAndASmallerGridDropsWhatLiesBeyond) {
    // The grid is 500 by 500 here, and -1 or -2 are not cell positions.
    EXPECT_FALSE(SSSetData(w, 501, 1, "x"));
    EXPECT_FALSE(SSSetData(w, 1, 501, "x"));
    EXPECT_FALSE(SSSetData(w, -1, 1, "x"));
    EXPECT_FALSE(SSSetData(w, 1, -2, "x"));
    SSSetData(w, 10, 10, "a");
    SSSetData(w, 3, 20, "b");
    // Shrinking drops the texts beyond the new size, and growing again does not bring them back.
    ASSERT_TRUE(SSSetMaxCols(w, 5));
    ASSERT_TRUE(SSSetMaxRows(w, 15));
    std::int32_t cols, rows;
    SSGetDataCnt(w, &cols, &rows);
    EXPECT_EQ(cols, 0);
    EXPECT_EQ(rows, 0);
    SSSetMaxCols(w, 20);
    SSSetMaxRows(w, 30);
    EXPECT_EQ(Data(10, 10), "");
    EXPECT_EQ(Data(3, 20), "");
    // A negative maximum is refused.
    EXPECT_FALSE(SSSetMaxRows(w, -1));
}

TEST_F(DataTest, OptionsKeepWhatIsWrittenAndLastRowTrackingStartsOn) {
    EXPECT_TRUE(SSGetBool(w, SSB_TRACKLASTROW));
    EXPECT_FALSE(SSGetBool(w, SSB_CHANGEMADE));
    // SSSetBool returns the value held before; -1 is kept as written rather than turned into TRUE.
    EXPECT_EQ(SSSetBool(w, SSB_REDRAW, -1), SS_TRUE);
    EXPECT_EQ(SSGetBool(w, SSB_REDRAW), -1);
    EXPECT_EQ(SSSetBool(w, SSB_REDRAW, 0), -1);
    // An unknown option number reads as false.
    EXPECT_FALSE(SSGetBool(w, 64));
    COLORREF back, fore;
    SSSetGrayAreaColor(w, 0xFFFFFF, static_cast<COLORREF>(0x8000000Bu));
    SSGetGrayAreaColor(w, &back, &fore);
    // Colors are kept as given, high bits included.
    EXPECT_EQ(back, 0xFFFFFF);
    EXPECT_EQ(fore, static_cast<COLORREF>(0x8000000Bu));
    std::int32_t rowsBuf, overlap;
    SSVSetBufferSize(w, 6, 2);
    SSVGetBufferSize(w, &rowsBuf, &overlap);
    EXPECT_EQ(rowsBuf, 6);
    EXPECT_EQ(overlap, 2);
}

}  // namespace
}  // namespace gridlib::test
