#include "common/FormatSettings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "common/TextCore.h"

namespace trev {

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// The digits of a number text in scientific form ("d.ddde+x") and the
// exponent of the first one.
void SplitScientific(std::string_view s, std::string& digits, int& exponent) {
    const auto epos = s.find('e');
    std::from_chars(s.data() + epos + 1 + (s[epos + 1] == '+'), s.data() + s.size(), exponent);
    digits.clear();
    for (std::size_t i = 0; i < epos; ++i)
        if (s[i] >= '0' && s[i] <= '9') digits += s[i];
}

// The exponent of the first significant digit of |value| (finite, not 0):
// rounded to 17 significant digits, no double reaches the next power of ten.
int DecimalExponent(double value) {
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
    std::string digits;
    int exponent = 0;
    SplitScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), digits, exponent);
    return exponent;
}

// Keeps the first `keep` digits, rounding half away from zero on the
// decimal digits (as the number texts of the original platform do).
void RoundDigits(std::string& digits, int& exponent, int keep) {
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
void RoundedDigits(double value, int keep, std::string& digits, int& exponent) {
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

std::string GeneralWith(double value, int precision, std::string_view sep) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    if (precision < 1) precision = 1;
    if (precision > 17) precision = 17;
    std::string digits;
    int exponent = 0;
    RoundedDigits(value, precision, digits, exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    const bool fixed = exponent < precision && std::fabs(value) >= 0.00001;
    if (fixed) {
        if (exponent < 0) {
            out += '0';
            out += sep;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto intDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += sep;
                out += digits.substr(intDigits);
            }
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += sep;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

}  // namespace

std::string FormatGeneral(double value, int precision) {
    return GeneralWith(value, precision, FormatSettings().DecimalSeparator);
}

std::string FloatToStr(double value) { return FormatGeneral(value, 15); }

std::string FloatToStrSep(double value, std::string_view decimalSep) {
    return GeneralWith(value, 15, decimalSep);
}

namespace {

// The digits of a fixed text, in a buffer of the caller's: the integer
// digits, the decimals, and whether every one of them is 0.
struct FixedDigits {
    std::string_view whole, decimals;
    bool zero = true;
};

// Room for the longest text of the fast ways: 300 integer digits, the
// point and 41 decimals, and a carry out of the first digit.
using FixedBuffer = std::array<char, 360>;

// The fixed text from its digits, built at its size at once: a minus sign
// when asked, the integer digits, and with decimals the user's separator
// and the decimals.
std::string FixedText(bool minus, std::string_view whole, std::string_view decimals) {
    const std::string& sep = FormatSettings().DecimalSeparator;
    std::string out;
    out.reserve((minus ? 1 : 0) + whole.size() + (decimals.empty() ? 0 : sep.size() + decimals.size()));
    if (minus) out += '-';
    out += whole;
    if (!decimals.empty()) {
        out += sep;
        out += decimals;
    }
    return out;
}

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// FormatFixed's usual case, from the binary value itself: |value| is
// m * 2^e exactly, so |value| * 10^decimals is m * 10^decimals * 2^e, a
// product of at most 117 bits, and its rounding half away from zero to a
// whole number is exact in 128-bit arithmetic. False when that whole number
// does not fit in 64 bits or for 20 decimals and more.
bool ScaledDigits(double a, int decimals, FixedBuffer& buf, FixedDigits& out) {
    __extension__ using U128 = unsigned __int128;
    if (decimals >= static_cast<int>(kPowersOfTen.size())) return false;
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);  // a is positive: no sign bit
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (biased != 0 ? std::uint64_t{1} << 52 : 0);
    const int e = (biased != 0 ? biased : 1) - 1075;
    const U128 p = static_cast<U128>(m) * kPowersOfTen[static_cast<std::size_t>(decimals)];  // below 2^117
    U128 r = 0;
    if (e >= 0) {
        if (e > 10) return false;
        r = p << e;
    } else if (e >= -117) {  // further down p is below half of 2^-e: r stays 0
        const int s = -e;
        const U128 q = p >> s;
        r = q + ((p - (q << s)) >= (U128{1} << (s - 1)) ? 1 : 0);
    }
    if (r > std::numeric_limits<std::uint64_t>::max()) return false;
    auto v = static_cast<std::uint64_t>(r);
    char* const end = buf.data() + buf.size();
    char* first = end;
    do {
        *--first = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (end - first <= decimals) *--first = '0';
    char* const point = end - decimals;
    out = {std::string_view(first, static_cast<std::size_t>(point - first)),
           std::string_view(point, static_cast<std::size_t>(decimals)), r == 0};
    return true;
}

// FormatFixed for other values not too long: the value's exact digits
// rounded to one more decimal (by the standard library) and then half up to
// `decimals`, which gives the rounding of the exact value unless that extra
// digit is a 5. False for a 5 there, and for values too long for the
// buffer.
bool OneMoreDigits(double a, int decimals, FixedBuffer& buf, FixedDigits& out) {
    if (decimals > 40 || !(a < 1e300)) return false;
    char* first = buf.data() + 1;  // room for a carry out of the first digit
    const auto res = std::to_chars(first, buf.data() + buf.size(), a, std::chars_format::fixed, decimals + 1);
    if (res.ec != std::errc{} || res.ptr[-1] == '5') return false;
    char* const end = res.ptr - 1;  // without the extra digit
    bool zero = true;
    if (res.ptr[-1] > '5') {
        zero = false;
        for (char* d = end;;) {
            if (d == first) {
                *--first = '1';
                break;
            }
            if (*--d == '.') continue;
            if (*d != '9') {
                ++*d;
                break;
            }
            *d = '0';
        }
    } else {
        zero = std::all_of(first, end, [](char c) { return c == '0' || c == '.'; });
    }
    char* const point = end - decimals - 1;
    out = {std::string_view(first, static_cast<std::size_t>(point - first)),
           std::string_view(point + 1, static_cast<std::size_t>(decimals)), zero};
    return true;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (decimals < 0) decimals = 0;
    FixedBuffer buf;
    if (FixedDigits fast; ScaledDigits(std::fabs(value), decimals, buf, fast) ||
                          OneMoreDigits(std::fabs(value), decimals, buf, fast))
        return FixedText(value < 0 && !fast.zero, fast.whole, fast.decimals);
    // The exact digits for the rest: a 5 one decimal on, or a value too long.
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
    return FixedText(value < 0 && !allZero, intPart, fracPart);
}

bool TryStrToFloatSep(std::string_view text, std::string_view decimalSep, double& value) {
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return false;
    // Put the C form together: the user's separator becomes '.', and a '.'
    // that is not the user's separator is no part of a number.
    std::string c;
    c.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (!decimalSep.empty() && s.substr(i, decimalSep.size()) == decimalSep) {
            c += '.';
            i += decimalSep.size();
            continue;
        }
        const char ch = s[i];
        const bool ok = (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == 'e' || ch == 'E';
        if (!ok) return false;
        c += ch;
        ++i;
    }
    std::size_t start = 0;
    if (c[0] == '+') {
        start = 1;
        if (c.size() > 1 && c[1] == '-') return false;
    }
    const char* first = c.data() + start;
    const char* last = c.data() + c.size();
    if (first == last) return false;
    double v = 0;
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last) return false;
    value = v;
    return true;
}

bool TryStrToFloat(std::string_view text, double& value) {
    return TryStrToFloatSep(text, FormatSettings().DecimalSeparator, value);
}

double StrToFloat(std::string_view text) {
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError("'" + std::string(text) + "' n'est pas une valeur en virgule flottante correcte");
    return v;
}

bool TryStrToInt(std::string_view text, int& value) {
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return false;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    long long v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    if (negative) v = -v;
    if (base == 16 && !negative && v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL) v -= 0x100000000LL;
    if (v < -2147483648LL || v > 2147483647LL) return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view text) {
    int v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError("'" + std::string(text) + "' n'est pas une valeur entière correcte");
    return v;
}

}  // namespace trev
