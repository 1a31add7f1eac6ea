// FormatFixed as it was before its fast way was rewritten, kept word for
// word (the slow exact way included) so that the test and the texte fuzz
// target can hold the rewritten one to the same text for every input.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "common/FormatSettings.h"

namespace trev::previous {

// The digits of a number text in scientific form ("d.ddde+x") and the
// exponent of the first one.
inline void SplitScientific(std::string_view s, std::string& digits, int& exponent) {
    const auto epos = s.find('e');
    std::from_chars(s.data() + epos + 1 + (s[epos + 1] == '+'), s.data() + s.size(), exponent);
    digits.clear();
    for (std::size_t i = 0; i < epos; ++i)
        if (s[i] >= '0' && s[i] <= '9') digits += s[i];
}

// The exponent of the first significant digit of |value| (finite, not 0):
// rounded to 17 significant digits, no double reaches the next power of ten.
inline int DecimalExponent(double value) {
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
    std::string digits;
    int exponent = 0;
    SplitScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), digits, exponent);
    return exponent;
}

// Keeps the first `keep` digits, rounding half away from zero on the
// decimal digits (as the number texts of the original platform do).
inline void RoundDigits(std::string& digits, int& exponent, int keep) {
    if (keep < 0) {
        digits.assign(1, '0');
        return;
    }
    if (static_cast<std::size_t>(keep) >= digits.size()) return;
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++digits[static_cast<std::size_t>(i)];
        else {
            digits = '1' + digits;
            ++exponent;
        }
    }
    if (digits.empty()) digits.assign(1, '0');
}

// The digits of |value| (finite, not 0) rounded once, half away from zero,
// from its exact decimal value to `keep` significant digits, and the
// exponent of the first one. The value is first rounded to one digit more:
// a carry into the next power of ten settles it; a 5 in the last place
// leaves the way open (an exact half, or a value just below or above one),
// and then the exact digits decide (a double is a decimal of at most 767
// significant digits).
inline void RoundedDigits(double value, int keep, std::string& digits, int& exponent) {
    char buf[800];
    const double a = std::fabs(value);
    exponent = DecimalExponent(a);
    if (keep < 0) {
        digits.assign(1, '0');
        return;
    }
    if (keep < 766) {
        const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, keep);
        int rounded = 0;
        SplitScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), digits, rounded);
        if (rounded != exponent) {
            digits.assign(1, '1');
            exponent = rounded;
            return;
        }
        if (digits[static_cast<std::size_t>(keep)] != '5') {
            RoundDigits(digits, exponent, keep);
            return;
        }
    }
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 766);
    SplitScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), digits, exponent);
    RoundDigits(digits, exponent, keep);
}

// FormatFixed's common case: the value's exact digits rounded to one more
// decimal (by the standard library) and then half up to `decimals`, which
// gives the rounding of the exact value unless that extra digit is a 5.
// False for a 5 there, and for values too long for the buffer.
inline bool FixedFromOneMore(double value, int decimals, std::string& out) {
    const double a = std::fabs(value);
    char buf[360];
    if (decimals > 40 || !(a < 1e300)) return false;
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals + 1);
    if (res.ec != std::errc{} || res.ptr[-1] == '5') return false;
    std::string text(buf, static_cast<std::size_t>(res.ptr - buf - 1));  // without the extra digit
    if (res.ptr[-1] > '5') {
        std::size_t i = text.size();
        for (; i > 0; --i) {
            char& d = text[i - 1];
            if (d == '.') continue;
            if (d != '9') {
                ++d;
                break;
            }
            d = '0';
        }
        if (i == 0) text.insert(text.begin(), '1');
    }
    if (decimals == 0) text.pop_back();  // the point
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    out.assign(value < 0 && !zero ? 1 : 0, '-');
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        out += text;
    } else {
        out.append(text, 0, point);
        out += FormatSettings().DecimalSeparator;
        out.append(text, point + 1);
    }
    return true;
}

inline std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (decimals < 0) decimals = 0;
    if (std::string fast; FixedFromOneMore(value, decimals, fast)) return fast;
    std::string digits = "0";
    int exponent = 0;
    if (value != 0) RoundedDigits(value, DecimalExponent(value) + 1 + decimals, digits, exponent);
    // Lay the digits out around the decimal point.
    std::string intPart, fracPart;
    for (int pos = std::max(exponent, 0); pos >= -decimals; --pos) {
        const int idx = exponent - pos;  // index of the digit of 10^pos
        const char d = (idx >= 0 && idx < static_cast<int>(digits.size())) ? digits[static_cast<std::size_t>(idx)] : '0';
        (pos >= 0 ? intPart : fracPart) += d;
    }
    const bool allZero = intPart.find_first_not_of('0') == std::string::npos &&
                         fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !allZero) ? "-" : "";
    out += intPart;
    if (decimals > 0) {
        out += FormatSettings().DecimalSeparator;
        out += fracPart;
    }
    return out;
}

}  // namespace trev::previous
