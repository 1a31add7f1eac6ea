// Scaling of a value designed at 96 dots per inch to the screen's
// resolution. Standard library only.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace trev {

// The window was designed at this resolution.
constexpr int kDpiConception = 96;

// v × dpi / 96 with a 64-bit intermediate product, rounded to the nearest
// whole number, halves away from zero. A result outside the 32-bit range
// raises std::out_of_range.
inline int32_t MetALEchelle(int32_t v, int32_t dpi) {
    const int64_t produit = static_cast<int64_t>(v) * dpi;
    const int64_t d = kDpiConception;
    const int64_t q = produit / d;
    const int64_t r = produit % d;
    int64_t res = q;
    if (2 * (r < 0 ? -r : r) >= d) res += (produit < 0 ? -1 : 1);
    if (res < INT32_MIN || res > INT32_MAX) throw std::out_of_range("scaled value out of range");
    return static_cast<int32_t>(res);
}

}  // namespace trev
