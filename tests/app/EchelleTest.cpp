// Scaling of design values to the screen's resolution.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "app/Echelle.h"

namespace trev {
namespace {

// The value is scaled by dpi/96 and halves are rounded away from zero: 22 at 120 is 27.5, giving
// 28, and -22 gives -28.
TEST(EchelleTest, RoundsHalvesAwayFromZero) {
    const struct {
        int32_t v, dpi, attendu;
    } cas[] = {
        {-12, 120, -15}, {-11, 120, -14},  // -13.75
        {16, 120, 20},   {11, 120, 14},    // 13.75
        {22, 120, 28},                     // 27.5
        {-22, 120, -28},                   // -27.5
        {1, 144, 2},     {-1, 144, -2},    // 1.5 and -1.5
        {3, 100, 3},                       // 3.125
        {649, 96, 649},  {0, 120, 0},
        {1, 48, 1},      {-1, 48, -1},     // 0.5 and -0.5
        {2000000000, 96, 2000000000},      // the product needs 64 bits
    };
    for (const auto& c : cas) EXPECT_EQ(MetALEchelle(c.v, c.dpi), c.attendu) << c.v << " at " << c.dpi;
    // 2000000000 × 192 / 96 is 4000000000, beyond int32, so the call throws instead of wrapping.
    EXPECT_THROW(MetALEchelle(2000000000, 192), std::out_of_range);
}

}  // namespace
}  // namespace trev
