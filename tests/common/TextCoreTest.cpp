#include <gtest/gtest.h>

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
    EXPECT_LT(CompareTextLocale("abc", "ABD"), 0);
}

class NumberTexts : public ::testing::Test {
protected:
    void SetUp() override { saved_ = FormatSettings(); }
    void TearDown() override { FormatSettings() = saved_; }
    TFormatSettings saved_;
};

TEST_F(NumberTexts, GeneralFormatFollowsTheDecimalSeparator) {
    FormatSettings().DecimalSeparator = ",";
    const std::pair<double, const char*> cases[] = {
        {16, "16"}, {6.3, "6,3"}, {1500, "1500"}, {-1, "-1"}, {0, "0"}, {0.1, "0,1"},
        {0.00001, "0,00001"}, {0.000001, "1E-6"}, {1e15, "1E15"}, {123456789012345.0, "123456789012345"},
        {2.5, "2,5"}, {1.0 / 3, "0,333333333333333"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(FloatToStr(v), text) << v;
    FormatSettings().DecimalSeparator = ".";
    EXPECT_EQ(FloatToStr(6.3), "6.3");
    EXPECT_EQ(FormatGeneral(25, 4), "25");
    EXPECT_EQ(FormatGeneral(12345, 4), "1.235E4");
    EXPECT_EQ(FormatFixed(30, 2), "30.00");
}

TEST_F(NumberTexts, ReadsNumbersWithTheUsersSeparatorOnly) {
    FormatSettings().DecimalSeparator = ",";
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
    FormatSettings().DecimalSeparator = ",";
    EXPECT_EQ(FormatFixed(0.125, 2), "0,13");
    EXPECT_EQ(FormatFixed(-1.5, 0), "-2");
    EXPECT_EQ(FormatFixed(-0.001, 2), "0,00");
    EXPECT_EQ(FormatFixed(9.999, 2), "10,00");
    EXPECT_EQ(FormatFixed(1234.5, 2), "1234,50");
    EXPECT_EQ(FormatGeneral(0.99995, 4), "1");
    EXPECT_EQ(FormatGeneral(1e-5, 4), "0,00001");
}

}  // namespace
}  // namespace trev
