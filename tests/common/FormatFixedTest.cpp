// FormatFixed against its previous implementation (tests/common/
// PreviousFormatFixed.h): the same text for every value, number of decimals
// and decimal separator.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "common/FormatSettings.h"
#include "tests/common/PreviousFormatFixed.h"

namespace trev {
namespace {

class FormatFixedAsBefore : public ::testing::Test {
protected:
    void SetUp() override { saved_ = FormatSettings().DecimalSeparator; }
    void TearDown() override { FormatSettings().DecimalSeparator = saved_; }
    std::string saved_;
};

const char* const kSeparators[] = {",", ".", "\xC2\xB7", "<sep>"};

// The text now and before, told apart with the value in full.
::testing::AssertionResult SameText(double v, int decimals) {
    const std::string now = FormatFixed(v, decimals);
    const std::string before = previous::FormatFixed(v, decimals);
    if (now == before) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << v << std::defaultfloat << " (" << v << ") with "
                                         << decimals << " decimals: \"" << now << "\", before \"" << before << "\"";
}

TEST_F(FormatFixedAsBefore, TrickyValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {
        0, 1, 0.5, 1.5, 2.5, 0.125, 0.375, 2.675, 9.995, 9.999, 0.965, 999.9996, 999.9995, 1234.5,
        0.001, 0.004, 0.005, 0.0049999999999999999, 0.0095949999999999994, 0.49999999999999994,
        0.5000000000000001, 1e-7, 1e15 + 0.5, 1234567890123.125, 2.0 / 89, 1.0 / 3, 0.1 + 0.2,
        // Around the edges of 64 and 128 bits once scaled.
        9007199254740992.0, 9007199254740993.0, 18446744073709551616.0, 18446744073709549568.0,
        184467440737095516.0, 1844674407370955.2, 18446744073709551.5, 1e17, 1e18 + 0.5,
        std::ldexp(1.0, -117), std::ldexp(1.0, -118), std::ldexp(1.5, -118), std::ldexp(1.0, 62),
        std::ldexp(1.0, 63), std::ldexp(1.0, 64), std::ldexp(1.0, 65),
        // Large, and too long for the buffer.
        1e20, 1e22, 1e100, 1e299, 9.999999999999999e299, 1e300, 1e308, std::numeric_limits<double>::max(),
        // Denormals and values with 40 and 41 decimals.
        std::numeric_limits<double>::denorm_min(), 4.9e-322, std::numeric_limits<double>::min(),
        2.2250738585072009e-308, 1e-40, 5e-41, 4.9999999999999996e-41, 1.5e-40, 9.5e-41, 5e-40, 1e-41,
        5e-42, 1e-39, 9.99999999999999e-41,
        inf, std::numeric_limits<double>::quiet_NaN()};
    const int decimals[] = {std::numeric_limits<int>::min(), -3, -1, 0, 1, 2, 3, 4, 6, 15, 17,
                            18, 19, 20, 21, 22, 30, 39, 40, 41, 42, 60, 400};
    int compared = 0;
    for (const char* sep : kSeparators) {
        FormatSettings().DecimalSeparator = sep;
        for (const double v : values)
            for (const double signed_ : {v, -v})
                for (const int d : decimals) {
                    ASSERT_TRUE(SameText(signed_, d)) << "separator " << sep;
                    ++compared;
                }
    }
    RecordProperty("compared", compared);
    // Both signs of 0 and a negative that rounds to 0 show no sign.
    FormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(FormatFixed(-0.0, 2), "0,00");
    EXPECT_EQ(FormatFixed(-0.004, 2), "0,00");
    EXPECT_EQ(FormatFixed(-1e-300, 0), "0");
    EXPECT_EQ(FormatFixed(-0.005, 2), "-0,01");
    EXPECT_EQ(FormatFixed(9.995, 2), "9,99");  // exact 9.99499999...
    EXPECT_EQ(FormatFixed(999.9996, 3), "1000,000");
    EXPECT_EQ(FormatFixed(1e15 + 0.5, 0), "1000000000000001");
    EXPECT_EQ(FormatFixed(-inf, 2), "-INF");
}

// Random doubles of every kind, and numbers as people type them.
TEST_F(FormatFixedAsBefore, RandomValues) {
    std::mt19937_64 random(20261216);
    int compared = 0;
    for (int i = 0; i < 1000000; ++i) {
        if (i % 125000 == 0) FormatSettings().DecimalSeparator = kSeparators[(i / 125000) % 4];
        const std::uint64_t bits = random();
        const int decimals = i % 16 == 15 ? static_cast<int>(random() % 48) - 3 : static_cast<int>(random() % 7);
        double v = 0;
        switch (i % 5) {
        case 0: v = std::bit_cast<double>(bits); break;  // any double, NaN and infinities too
        case 1: {  // any mantissa, magnitudes from 1e-25 to 1e25
            const std::uint64_t exponent = 1023 - 83 + (bits >> 12) % 167;
            v = std::bit_cast<double>((bits & 0x800FFFFFFFFFFFFFULL) | (exponent << 52));
            break;
        }
        case 2:
        case 3: {  // k / 10^j
            const auto k = static_cast<std::int64_t>(bits % 20000001) - 10000000;
            v = static_cast<double>(k) / std::pow(10.0, static_cast<int>((bits >> 40) % 8));
            break;
        }
        default: {  // a half one digit after the last one kept: k.5 / 10^decimals
            const auto k = static_cast<std::int64_t>(bits % 2000001) - 1000000;
            v = (static_cast<double>(k) + 0.5) / std::pow(10.0, std::clamp(decimals, 0, 20));
            break;
        }
        }
        ASSERT_TRUE(SameText(v, decimals)) << "separator " << FormatSettings().DecimalSeparator;
        ++compared;
    }
    RecordProperty("compared", compared);
}

}  // namespace
}  // namespace trev
