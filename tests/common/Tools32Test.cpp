/*
 * Tests the Tools32 text and number helpers: trimming and removing one character, counting
 * characters and substrings, splitting separated texts into fields in three numbering styles,
 * reading numbers that carry a thousand separator, counting digits and swapping integers.
 * StrToFloatNoSep reads its separators from the global FormatSettings, so the tests that change
 * them use the Tools32Number fixture, which saves the settings before each test and restores them
 * after. Length limits are tested at the edge: 255 characters pass and 256 raise
 * std::out_of_range. The length is counted in characters, not in UTF-8 bytes.
 */
#include "common/Tools32.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "common/FormatSettings.h"
#include "common/TextCore.h"

namespace trev {
namespace {

// k255 sits exactly at the 255-character limit of the trimming functions, and k256 is one
// character past it.
const std::string k255(255, 'a');
const std::string k256(256, 'a');

TEST(Tools32Trim, TrimmingFamily) {
    // Each case holds the result, computed when the table is built, next to the expected text, and
    // name labels a failing row.
    struct Case {
        const char* name;
        std::string result, expected;
    };
    const Case cases[] = {
        {"right", TrimRightChar("xaxx", U'x'), "xa"},
        {"right to empty", TrimRightChar("xxx", U'x'), ""},
        {"left", TrimLeftChar("xxax", U'x'), "ax"},
        {"left keeps one", TrimLeftChar("xxx", U'x'), "x"},
        {"left of empty", TrimLeftChar("", U'x'), ""},
        {"both", TrimChar("  a b  ", U' '), "a b"},
        {"both of only Ch", TrimChar("xxx", U'x'), ""},
        {"remove", RemoveChar("  a b  ", U' '), "ab"},
        {"remove inner runs", RemoveChar("a--b---c", U'-'), "abc"},
        {"remove only Ch", RemoveChar("xxx", U'x'), ""},
        {"remove spaces", RemoveSpaces(" 1 000 "), "1000"},
        {"non-ASCII character", RemoveChar("1\u202F000\u202F000", U'\u202F'), "1000000"},
        {"non-ASCII kept whole", TrimRightChar("é", U'\u00C9'), "é"},
        {"255 characters", TrimRightChar(k255, U' '), k255},
        {"255 characters, not bytes", TrimRightChar(std::string(255 * 1, 'a').replace(0, 1, "é"), U'a'), "é"},
    };
    // EXPECT_EQ goes on after a mismatch, so every failing case is reported by name, not only the
    // first one.
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(Tools32Trim, MoreThan255CharactersIsARangeError) {
    // The right trim, the trim of both sides, both remove functions and StrToFloatNoSep all refuse
    // a 256-character text with std::out_of_range.
    EXPECT_THROW(TrimRightChar(k256, U' '), std::out_of_range);
    EXPECT_THROW(TrimChar(k256, U' '), std::out_of_range);
    EXPECT_THROW(RemoveChar(k256, U' '), std::out_of_range);
    EXPECT_THROW(RemoveSpaces(k256), std::out_of_range);
    EXPECT_THROW(StrToFloatNoSep(std::string(256, '1')), std::out_of_range);
    // Only the right trim counts the length.
    EXPECT_EQ(TrimLeftChar(k256, U'a'), "a");
    // 255 characters of two bytes each are still within the limit.
    std::string accents;
    // The result is 255 two-byte UTF-8 characters, which is 510 bytes but only 255 characters, so
    // it must pass the limit.
    for (int i = 0; i < 255; ++i) accents += "é";
    EXPECT_EQ(TrimRightChar(accents, U' '), accents);
    // One more accented letter makes 256 characters, so the right trim throws.
    EXPECT_THROW(TrimRightChar(accents + "é", U' '), std::out_of_range);
}

// SetUp copies the global settings and TearDown assigns the copy back, because the tests here
// overwrite the separators in place.
class Tools32Number : public ::testing::Test {
protected:
    void SetUp() override { saved_ = FormatSettings(); }
    void TearDown() override { FormatSettings() = saved_; }
    // saved_ holds the settings as they were before the test started.
    TFormatSettings saved_;
};

TEST_F(Tools32Number, StrToFloatNoSepRemovesTheThousandSeparator) {
    struct Case {
        const char* decimal;
        const char* thousand;
        const char* text;
        double expected;
    };
    // Worked example: with decimal ',' and thousand '.', the dot of "1.000" is dropped and the
    // text reads 1000, while the comma of "12,5" stays as the decimal point and gives 12.5.
    // Multi-byte separators such as the no-break spaces are also removed, and blanks around " 3 "
    // are accepted.
    const Case cases[] = {
        {",", ".", "1.000", 1000},           {",", ".", "12,5", 12.5},
        {",", "\u00A0", "1\u00A0234,5", 1234.5}, {",", "\u202F", "2\u202F000\u202F000", 2000000},
        {".", ",", "1,234.25", 1234.25},     {".", ",", "-7", -7},
        {".", ",", " 3 ", 3},
    };
    for (const auto& c : cases) {
        // The separators are set before each call because StrToFloatNoSep reads them from the
        // global settings.
        FormatSettings().DecimalSeparator = c.decimal;
        FormatSettings().ThousandSeparator = c.thousand;
        EXPECT_DOUBLE_EQ(StrToFloatNoSep(c.text), c.expected) << c.text;
    }
}

TEST_F(Tools32Number, StrToFloatNoSepRaisesTheConversionError) {
    FormatSettings().DecimalSeparator = ",";
    FormatSettings().ThousandSeparator = "\u00A0";
    // With ',' as decimal and a no-break space as thousand separator, each of these raises
    // EConvertError: the empty text, letters, a point, two decimal commas and a number followed by
    // a unit.
    for (const char* text : {"", "abc", "12.5", "1,2,3", "12 kA"})
        EXPECT_THROW(StrToFloatNoSep(text), EConvertError) << text;
}

TEST(Tools32Count, CharactersAndSubstrings) {
    // StrCharCount takes the character first and the text second, and counts code points, so "éaé"
    // counts 2.
    EXPECT_EQ(StrCharCount(U'\t', "a\tb\t"), 2);
    EXPECT_EQ(StrCharCount(U'\t', ""), 0);
    EXPECT_EQ(StrCharCount(U'é', "éaé"), 2);
    // A zero-terminated text ends at its first zero.
    EXPECT_EQ(StrCharCount(U'a', std::string_view("a\0a", 3)), 1);
    EXPECT_EQ(StrSubCount("\r\n", "a\r\nb\r\n"), 2);
    // StrSubCount counts occurrences that do not overlap: "aa" occurs twice in "aaaa" but once in
    // "aaa". An empty pattern counts 0.
    EXPECT_EQ(StrSubCount("aa", "aaaa"), 2);
    EXPECT_EQ(StrSubCount("aa", "aaa"), 1);
    EXPECT_EQ(StrSubCount("", "abc"), 0);
    EXPECT_EQ(StrSubCount("a", ""), 0);
    // CharCount takes the text first, and "a;b;;" holds three separators, the trailing ones
    // included.
    EXPECT_EQ(CharCount("a;b;;", U';'), 3);
    EXPECT_EQ(CharCount("", U';'), 0);
}

TEST(Tools32Fields, GetFieldCountsFromZero) {
    struct Case {
        int n;
        const char* text;
        const char* expected;
    };
    // GetField counts from 0. In "a\t\tc", field 1 is the empty field between the two TABs and
    // field 2 is "c". A number past the last field gives "".
    const Case cases[] = {
        {0, "", ""}, {2, "a", ""}, {0, "a", "a"}, {1, "a\t\tc", ""}, {2, "a\t\tc", "c"},
        {3, "a\t\tc", ""}, {1, "\t(Dastrelon)", "(Dastrelon)"}, {0, "\t(Dastrelon)", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetField(static_cast<std::uint16_t>(c.n), c.text, U'\t'), c.expected) << c.n << " " << c.text;
        // dest starts as "stale" to show that StrGetField overwrites it, even with an empty field,
        // and returns the same text it stores.
        std::string dest = "stale";
        EXPECT_EQ(StrGetField(static_cast<std::uint16_t>(c.n), dest, c.text, U'\t'), c.expected);
        EXPECT_EQ(dest, c.expected);
    }
    // A field longer than 255 characters comes back whole.
    EXPECT_EQ(GetField(1, "x\t" + k256, U'\t'), k256);
    // A separator of several bytes.
    EXPECT_EQ(GetField(1, "a\u00A0bc\u00A0d", U'\u00A0'), "bc");
}

TEST(Tools32Fields, ExtractFieldCountsFromOneAndSaysQuestionMark) {
    struct Case {
        int n;
        const char* text;
        const char* expected;
    };
    // ExtractField counts from 1 and gives "?" for a field that does not exist, 0 and -1 included.
    // A trailing separator adds one empty field, so "a;b;" has field 3 "" and field 4 "?". Only
    // one trailing CR is dropped, so "ab\r\r" gives "ab\r".
    const Case cases[] = {
        {1, "", "?"},      {3, "", "?"},      {3, "a;b", "?"},  {2, ";abc;d", "abc"}, {2, "a;;", ""},
        {2, "a;b;", "b"},  {3, "a;b;", ""},   {4, "a;b;", "?"}, {1, "ab\r", "ab"},    {1, "ab\r\r", "ab\r"},
        {2, "a\r;b\r", "b"}, {0, "a;b", "?"}, {-1, "a;b", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractField(c.n, U';', c.text), c.expected) << c.n << " " << c.text;
    EXPECT_EQ(ExtractField(2, U'\t', "&Ok\tA&nnuler"), "A&nnuler");
}

TEST(Tools32Fields, StrFieldIndex) {
    struct Case {
        const char* item;
        const char* list;
        int expected;
    };
    // StrFieldIndex gives the zero-based index of the field equal to the item, or -1 if there is
    // none. A "b" inside "ab" is not a match, and an item that holds the separator can match a run
    // of fields: "a;b" in "x;a;b" is at 1.
    const Case cases[] = {
        {"b", "ab;b", 1},
        {"b", "b;c", 0},
        {"", "a;;b", -1},
        {"c", "a;b;c", 2},
        {"d", "a;b;c", -1},
        {"a", "", -1},
        {"a;b", "x;a;b", 1},
        // An occurrence that is not a field is skipped whole: the valid one
        // starting inside it is not seen.
        {"x;x", "zx;x;x", -1},
        {"aa", "aaa;aa", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(StrFieldIndex(c.item, c.list, U';'), c.expected) << c.item << " in " << c.list;
    // With TAB as the separator and a trailing TAB, "B" is field 1.
    EXPECT_EQ(StrFieldIndex("B", "A\tB\t", U'\t'), 1);
}

TEST(Tools32Fields, FieldPos) {
    struct Case {
        const char* list;
        const char* item;
        int expected;
    };
    const Case cases[] = {
        {"a; b ;a b", "ab", 3},  // blanks ignored, the last match wins
        {"x y", "xy", 1},        // one field
        {"x y", "xz", 0},
        {"a;;b", "", 0},         // an empty field never matches
        {"a;b;a", "a", 3},
        {"a;b;c", " b ", 2},
        {"a;b\r", "b", 2},       // the field loses one trailing CR
        {"", "", 1},             // one field: the stripped texts are compared
    };
    // FieldPos counts from 1 and gives 0 when nothing matches, with the blanks removed from both
    // texts before they are compared.
    for (const auto& c : cases) EXPECT_EQ(FieldPos(c.list, c.item, U';'), c.expected) << c.item << " in " << c.list;
}

TEST(Tools32Fields, FieldPosIsAByte) {
    std::string list;
    // The list holds 300 TAB-ended fields "f1" to "f300", so the position of "f255" still fits in
    // a byte and that of "f256" does not.
    for (int i = 1; i <= 300; ++i) list += 'f' + std::to_string(i) + '\t';
    EXPECT_EQ(FieldPos(list, "f255", U'\t'), 255);
    EXPECT_EQ(FieldPos(list, "nowhere", U'\t'), 0);
    // A match at position 256 cannot be returned as a byte and raises out_of_range. An item of 256
    // characters raises as well.
    EXPECT_THROW(FieldPos(list, "f256", U'\t'), std::out_of_range);
    EXPECT_THROW(FieldPos("a;b", k256, U';'), std::out_of_range);
}

TEST(Tools32Numbers, DigitCountUsesTheDivisor23) {
    struct Case {
        double a, b;
        int expected;
    };
    // The order of the two arguments does not change the result, and a minus sign adds no digit,
    // as both 12345.6 cases show. Zero and values below 1 give 1.
    const Case cases[] = {
        {99, 0, 2},     {100, 0, 3},   {999, 0, 4},      {9.99, 0, 2}, {999999, 0, 7},
        {0.5, 0.2, 1},  {0, 0, 1},     {-12345.6, 3, 5}, {3, -12345.6, 5}, {1, 1, 1},
        {1e308, 0, 309},
    };
    for (const auto& c : cases) EXPECT_EQ(DigitCount(c.a, c.b), c.expected) << c.a << " " << c.b;
    // Infinity or NaN in either argument raises std::out_of_range.
    EXPECT_THROW(DigitCount(std::numeric_limits<double>::infinity(), 0), std::out_of_range);
    EXPECT_THROW(DigitCount(0, std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
}

TEST(Tools32Numbers, SwapInt) {
    std::int32_t a = -5, b = 7;
    // SwapInt exchanges the two 32-bit values in place.
    SwapInt(a, b);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, -5);
}

}  // namespace
}  // namespace trev
