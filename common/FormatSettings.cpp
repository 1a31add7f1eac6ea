#include "common/FormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

// FormatFixed's common case: the value's exact digits rounded to one more
// decimal (by the standard library) and then half up to `decimals`, which
// gives the rounding of the exact value unless that extra digit is a 5.
// False for a 5 there, and for values too long for the buffer.
bool FixedFromOneMore(double value, int decimals, std::string& out) {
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
    out = value < 0 && !zero ? "-" : "";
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

}  // namespace

std::string FormatFixed(double value, int decimals) {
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
