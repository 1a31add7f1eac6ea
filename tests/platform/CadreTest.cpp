// Where a window's frame goes to show whole in a screen's area.
#include <gtest/gtest.h>

#include <climits>

#include "platform/Cadre.h"

namespace trev {
namespace {

TEST(Cadre, AFrameIsMovedInJustEnoughToShowWhole) {
    const QRect zone(0, 0, 1400, 1050);
    const struct {
        const char* nom;
        QRect cadre;
        QPoint attendu;
    } cas[] = {
        {"whole already", {745, 100, 655, 610}, {745, 100}},
        {"against every edge", {0, 0, 1400, 1050}, {0, 0}},
        {"off the right edge", {745, 100, 817, 760}, {583, 100}},
        {"19 pixels below", {100, 459, 869, 610}, {100, 440}},
        {"off the left and top edges", {-30, -10, 655, 610}, {0, 0}},
        {"wider: its left edge kept", {300, 100, 1500, 610}, {300, 100}},
        {"wider, its left edge off: brought in", {1500, 100, 1500, 610}, {1399, 100}},
        {"taller, above: brought in", {100, -50, 655, 1100}, {100, 0}},
        {"far away", {INT_MAX - 700, INT_MIN + 10, 655, 610}, {745, 0}},
    };
    for (const auto& c : cas) EXPECT_EQ(RentreDans(c.cadre, zone), c.attendu) << c.nom;
    // A zone that does not start at the origin (a second screen).
    EXPECT_EQ(RentreDans(QRect(3000, 900, 655, 610), QRect(1400, 0, 1920, 1080)), QPoint(2665, 470));
}

}  // namespace
}  // namespace trev
