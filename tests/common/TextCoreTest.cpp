#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/FormatSettings.h"
#include "common/TextCore.h"

namespace trev {
namespace {

TEST(Cp1252, DecodesTheWindowsRangeAndLatin1) {
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9C\xE9\xFF"), "€œéÿ");
    // Undefined bytes map to the C1 controls of the same value.
    EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(Utf8ToCp1252("€é\u0081"), "\x80\xE9\x81");
    EXPECT_EQ(Utf8ToCp1252("日"), "?");
}

TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(TextCore, CountsCharactersAndFoldsCase) {
    EXPECT_EQ(Utf8Length("Sélectivité"), 11u);
    EXPECT_EQ(Utf8Left("éèàb", 2), "éè");
    EXPECT_TRUE(SameTextAscii("abc.DUG", "ABC.dug"));
    EXPECT_FALSE(SameTextAscii("é", "É"));
    EXPECT_TRUE(SameTextLocale("Électrique", "éLECTRIQUE"));
    // Of the ASCII characters only the letters A to Z fold.
    EXPECT_TRUE(SameTextLocale("AZ[az]", "az[AZ]"));
    EXPECT_FALSE(SameTextLocale("@", "`"));
    EXPECT_FALSE(SameTextLocale("[", "{"));
    EXPECT_FALSE(SameTextLocale("Ab", "AbC"));
    EXPECT_LT(CompareTextLocale("abc", "ABD"), 0);
}

// Without the locale's collation installed: base letters first, then the
// accents, case never a difference.
TEST(TextCore, FallbackCollationSortsAccentedLettersWithTheirBase) {
    const std::vector<std::string> ordre = {"Abc", "eclair", "Ecole", "élan", "Électro", "Ève", "Oeuf", "Œuvre",
                                            "Straße", "Zeta", "zèta", "Zêta"};
    for (std::size_t i = 0; i < ordre.size(); ++i)
        for (std::size_t j = 0; j < ordre.size(); ++j) {
            const int attendu = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ(CompareTextLocale(ordre[i], ordre[j]), attendu) << ordre[i] << " / " << ordre[j];
        }
    // Equal ignoring case, and only then.
    EXPECT_EQ(CompareTextLocale("ÉLAN", "élan"), 0);
    EXPECT_NE(CompareTextLocale("elan", "élan"), 0);
    EXPECT_LT(CompareTextLocale("cote", "coté"), 0);
    EXPECT_LT(CompareTextLocale("coté", "côte"), 0);
    EXPECT_LT(CompareTextLocale("côte", "côté"), 0);
}

TEST(TextCore, InstalledCollationDecidesAndCaseStaysNoDifference) {
    // A collation that reverses the order of the texts' bytes.
    SetCollation([](std::string_view a, std::string_view b) { return -UpperAscii(a).compare(UpperAscii(b)); });
    EXPECT_GT(CompareTextLocale("abc", "abd"), 0);
    EXPECT_EQ(CompareTextLocale("abc", "ABC"), 0);
    // Texts it holds equal are ordered as folded, so that the order is whole.
    SetCollation([](std::string_view, std::string_view) { return 0; });
    EXPECT_LT(CompareTextLocale("b", "é"), 0);
    EXPECT_GT(CompareTextLocale("é", "b"), 0);
    EXPECT_EQ(CompareTextLocale("É", "é"), 0);
    SetCollation({});
    EXPECT_LT(CompareTextLocale("é", "z"), 0);
}

TEST(TextCore, CollationMadeAtItsFirstUseOnly) {
    int faites = 0;
    SetCollationAtFirstUse([&faites] {
        ++faites;
        return TCollation([](std::string_view a, std::string_view b) { return -UpperAscii(a).compare(UpperAscii(b)); });
    });
    EXPECT_EQ(faites, 0);
    // Texts that fold alike need no collation.
    EXPECT_EQ(CompareTextLocale("abc", "ABC"), 0);
    EXPECT_EQ(faites, 0);
    EXPECT_GT(CompareTextLocale("abc", "abd"), 0);
    EXPECT_GT(CompareTextLocale("abc", "abe"), 0);
    EXPECT_EQ(faites, 1);
    // One installed meanwhile replaces the one not made yet.
    SetCollationAtFirstUse([&faites] {
        ++faites;
        return TCollation();
    });
    SetCollation({});
    EXPECT_LT(CompareTextLocale("é", "z"), 0);
    EXPECT_EQ(faites, 1);
}

class NumberTexts : public ::testing::Test {
protected:
    void SetUp() override { saved_ = FormatSettings(); }
    void TearDown() override { FormatSettings() = saved_; }
    TFormatSettings saved_;
};

TEST_F(NumberTexts, GeneralFormatFollowsTheDecimalSeparator) {
    FormatSettings().DecimalSeparator = ',';
    const std::pair<double, const char*> cases[] = {
        {16, "16"}, {6.3, "6,3"}, {1500, "1500"}, {-1, "-1"}, {0, "0"}, {0.1, "0,1"},
        {0.00001, "0,00001"}, {0.000001, "1E-6"}, {1e15, "1E15"}, {123456789012345.0, "123456789012345"},
        {2.5, "2,5"}, {1.0 / 3, "0,333333333333333"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(FloatToStr(v), text) << v;
    FormatSettings().DecimalSeparator = '.';
    EXPECT_EQ(FloatToStr(6.3), "6.3");
    EXPECT_EQ(FormatGeneral(25, 4), "25");
    EXPECT_EQ(FormatGeneral(12345, 4), "1.235E4");
    EXPECT_EQ(FormatFixed(30, 2), "30.00");
}

TEST_F(NumberTexts, ReadsNumbersWithTheUsersSeparatorOnly) {
    FormatSettings().DecimalSeparator = ',';
    EXPECT_DOUBLE_EQ(StrToFloat(" 6,3 "), 6.3);
    EXPECT_DOUBLE_EQ(StrToFloat("-1E3"), -1000);
    EXPECT_THROW(StrToFloat("6.3"), EConvertError);
    EXPECT_THROW(StrToFloat(""), EConvertError);
    EXPECT_THROW(StrToFloat("12a"), EConvertError);
    double v = 0;
    EXPECT_TRUE(TryStrToFloatSep("12.5", ".", v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_FALSE(TryStrToFloatSep("12,5", ".", v));
    EXPECT_EQ(StrToInt(" 42"), 42);
    EXPECT_EQ(StrToInt("-1"), -1);
    EXPECT_THROW(StrToInt("x"), EConvertError);
    EXPECT_THROW(StrToInt("4294967296"), EConvertError);
}

}  // namespace
}  // namespace trev

namespace trev {
namespace {

TEST_F(NumberTexts, RoundsHalvesAwayFromZeroOnDecimalDigits) {
    FormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(FormatFixed(0.125, 2), "0,13");
    EXPECT_EQ(FormatFixed(-1.5, 0), "-2");
    EXPECT_EQ(FormatFixed(-0.001, 2), "0,00");
    EXPECT_EQ(FormatFixed(9.999, 2), "10,00");
    EXPECT_EQ(FormatFixed(1234.5, 2), "1234,50");
    EXPECT_EQ(FormatGeneral(0.99995, 4), "1");
    EXPECT_EQ(FormatGeneral(1e-5, 4), "0,00001");
}

// Fixed texts against the exact decimal value of each double, rounded half
// away from zero by hand.
TEST_F(NumberTexts, FixedTextsAreTheExactValueRounded) {
    FormatSettings().DecimalSeparator = ".";
    const auto exact = [](double v, int decimals) {
        static char buf[1500];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 1100);
        std::string t(buf, res.ptr);
        const std::size_t point = t.find('.');
        const bool up = t[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
        t.resize(point + 1 + static_cast<std::size_t>(decimals));
        for (std::size_t i = t.size(); up && i > 0; --i) {
            if (t[i - 1] == '.') continue;
            if (t[i - 1] != '9') {
                ++t[i - 1];
                break;
            }
            t[i - 1] = '0';
            if (i == 1) t.insert(t.begin(), '1');
        }
        if (decimals == 0) t.pop_back();
        return (v < 0 && t.find_first_not_of("0.") != std::string::npos ? "-" : "") + t;
    };
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = static_cast<int>(random() % 8);
        // Numbers as the grid's cells hold them, and halves a digit on.
        const double scale = std::pow(10.0, static_cast<int>(random() % 12) - 4);
        double v = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) * scale;
        if (i % 3 == 0) v = std::round(v * std::pow(10.0, decimals + 1)) / std::pow(10.0, decimals + 1);
        ASSERT_EQ(FormatFixed(v, decimals), exact(v, decimals)) << v << " " << decimals;
    }
}

// The texts round once, from the exact value of the double: rounding first
// to 17 digits, then to 15, put the last digit one off when the 16th and
// 17th digits were 4 and then 9 or more.
TEST_F(NumberTexts, RoundsOnceFromTheExactValue) {
    FormatSettings().DecimalSeparator = ",";
    const std::pair<double, const char*> cases[] = {
        {2.0 / 89, "0,0224719101123595"},           // exact ...5954999...
        {15.0 / 31, "0,483870967741935"},
        {47.0 / 55, "0,854545454545454"},
        {1234567890123.125, "1234567890123,13"},    // an exact half goes away from zero
        {-1234567890123.125, "-1234567890123,13"},
        {5e-324, "4,94065645841247E-324"},          // the exact digits run far
        {1.7976931348623157e308, "1,79769313486232E308"},
        {0.1 + 0.2, "0,3"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(FloatToStr(v), text) << v;
    EXPECT_EQ(FormatGeneral(2.5, 1), "3");
    EXPECT_EQ(FormatGeneral(-0.125, 2), "-0,13");
    EXPECT_EQ(FormatFixed(1e22, 1), "10000000000000000000000,0");
    EXPECT_EQ(FormatFixed(2.0 / 89, 17), "0,02247191011235955");
    // Looking like a half one digit further on: the exact value decides.
    EXPECT_EQ(FormatFixed(2.675, 2), "2,67");                  // exact 2.67499999...
    EXPECT_EQ(FormatFixed(0.49999999999999994, 0), "0");
    EXPECT_EQ(FormatFixed(0.5000000000000001, 0), "1");
    // A carry into the next power of ten, down to no digit kept.
    EXPECT_EQ(FormatFixed(0.0095949999999999994, 2), "0,01");
    EXPECT_EQ(FormatFixed(0.965, 0), "1");
    EXPECT_EQ(FormatGeneral(9.96, 2), "10");
    EXPECT_EQ(FormatGeneral(9.96, 1), "1E1");
}

}  // namespace
}  // namespace trev
