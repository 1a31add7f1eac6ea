/*
 * Converts a bound record's 6-byte reals to and from doubles, and date-time doubles (counted in
 * days from kDayZero) to and from texts shaped by the user's FormatSettings. FormatDate and DateOf
 * go through a QDate. ParseDate and ParseTime split the trimmed text on a separator and check each
 * piece with Digits.
 */
#include "grid/FieldForms.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "common/FormatSettings.h"
#include "common/TextCore.h"

namespace trev::fields {

namespace {

// Day 0 of every date-time. DateOf adds days to it and ParseDate counts from it, so 1 January 1900
// is day 2.
const QDate kDayZero(1899, 12, 30);

std::string TwoDigits(int v) {
    // For v from 0 up, only its last two digits are kept: 2024 gives "24" and 5 gives "05".
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

// A whole number of 1 to `max` digits.
bool Digits(std::string_view s, std::size_t max, int& v) {
    // Empty or over-long text fails, and with max at most 4 the value stays below 10000.
    if (s.empty() || s.size() > max) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// The mantissa is the 39 stored bits, read low byte first, plus an implied top bit, scaled by
// 2^(exponent - 129 - 39). Exponent 129 with no fraction bits gives 2^39 x 2^-39 = 1.
double Real48ToDouble(const std::uint8_t* f) {
    if (f[0] == 0) return 0;
    std::uint64_t frac = 0;
    for (int i = 5; i >= 1; --i) frac = frac << 8 | f[i];
    const bool negative = frac >> 39 & 1;
    frac &= (std::uint64_t{1} << 39) - 1;
    const double v = std::ldexp(static_cast<double>(frac | std::uint64_t{1} << 39), f[0] - 129 - 39);
    return negative ? -v : v;
}

// frexp puts m in [0.5, 1), so the biased exponent is e + 128. For v = 1, m = 0.5 and e = 1,
// giving mantissa 2^39 and exponent 129. A rounding carry up to 2^40 is shifted back one bit.
void DoubleToReal48(double v, std::uint8_t* f) {
    std::memset(f, 0, 6);
    if (v == 0 || std::isnan(v)) return;
    const bool negative = v < 0;
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);  // |v| = m * 2^e, m in [0.5, 1)
    std::uint64_t mant = 0;
    // Infinity takes an exponent past 255, so the clamp below gives the largest value with its
    // sign.
    if (std::isinf(v)) {
        e = 1000;
    } else {
        mant = static_cast<std::uint64_t>(std::nearbyint(std::ldexp(m, 40)));  // 40 bits, the top one set
        if (mant >> 40) {
            mant >>= 1;
            ++e;
        }
    }
    int exponent = e + 128;
    // Too small to hold: all six bytes stay zero.
    if (exponent < 1) return;
    if (exponent > 255) {
        exponent = 255;
        mant = (std::uint64_t{1} << 40) - 1;
    }
    // The implied top bit is dropped and the sign takes bit 39, written low byte first to match
    // Real48ToDouble.
    std::uint64_t bits = mant & ((std::uint64_t{1} << 39) - 1);
    if (negative) bits |= std::uint64_t{1} << 39;
    f[0] = static_cast<std::uint8_t>(exponent);
    for (int i = 1; i <= 5; ++i, bits >>= 8) f[i] = static_cast<std::uint8_t>(bits);
}

// Longer tokens are tried first, so "MMM" never reads as "MM" then "M", and matching is
// case-sensitive. "DD/MM/YY" on 5 March 2024 gives "05/03/24".
std::string FormatDate(std::string_view format, double dateTime) {
    QDate d;
    if (!DateOf(dateTime, d)) return {};
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        auto at = [&](std::string_view token) { return format.substr(i, token.size()) == token; };
        if (at("YYYY")) {
            std::string y = std::to_string(d.year());
            out += std::string(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
            i += 4;
        } else if (at("YY")) {
            out += TwoDigits(d.year() % 100);
            i += 2;
        } else if (at("MMM")) {
            out += FormatSettings().ShortMonthNames[static_cast<std::size_t>(d.month() - 1)];
            i += 3;
        } else if (at("MM")) {
            out += TwoDigits(d.month());
            i += 2;
        } else if (at("DD")) {
            out += TwoDigits(d.day());
            i += 2;
        } else {
            out += format[i++];
        }
    }
    return out;
}

bool ParseDate(std::string_view text, std::int32_t twoDigitYearMax, double& dateTime) {
    const TFormatSettings& fs = FormatSettings();
    const std::string sep = fs.DateSeparator.empty() ? std::string("/") : fs.DateSeparator;
    std::vector<std::string_view> parts;
    std::string_view s = Trimmed(text);
    for (std::size_t end; (end = s.find(sep)) != std::string_view::npos; s.remove_prefix(end + sep.size()))
        parts.push_back(Trimmed(s.substr(0, end)));
    parts.push_back(Trimmed(s));
    if (parts.size() != 3) return false;
    // The order of the parts: that of the first D, M and Y of the format.
    const std::string order = UpperAscii(fs.ShortDateFormat);
    const std::size_t pd = order.find('D'), pm = order.find('M'), py = order.find('Y');
    if (pd == std::string::npos || pm == std::string::npos || py == std::string::npos) return false;
    // A piece's index counts the format letters found before its own. For "MM/DD/YYYY", pm = 0, pd
    // = 3 and py = 6, so month, day and year are pieces 0, 1 and 2.
    auto part = [&](std::size_t p) { return parts[(p > pd) + (p > pm) + (p > py)]; };
    int day, month, year;
    if (!Digits(part(pd), 2, day) || !Digits(part(pm), 2, month) || !Digits(part(py), 4, year)) return false;
    // With twoDigitYearMax 2029, "30" goes ((29 - 30) % 100 + 100) % 100 = 99 years back to 1930,
    // and "29" gives 2029.
    if (part(py).size() <= 2) year = twoDigitYearMax - ((twoDigitYearMax % 100 - year) % 100 + 100) % 100;
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid()) return false;
    dateTime = static_cast<double>(kDayZero.daysTo(date));
    return true;
}

// The fraction's sign is dropped, so -1.25 and 1.25 both give 06:00:00. A fraction rounding to a
// whole day wraps to 00:00:00.
std::string FormatTime(double v) {
    if (!std::isfinite(v)) return {};
    const double frac = std::fabs(v - std::trunc(v));
    const auto ms = static_cast<int>(std::llround(frac * 86400000.0) % 86400000);
    return QTime(0, 0).addMSecs(ms).toString(QStringLiteral("HH:mm:ss")).toStdString();
}

// Bounds are checked before addDays. The fraction is cut toward zero, so -0.5 falls on day 0.
bool DateOf(double v, QDate& date) {
    if (!(v > -693594.0 && v < 2958466.0)) return false;
    date = kDayZero.addDays(static_cast<qint64>(std::trunc(v)));
    return date.isValid();
}

std::int16_t Narrow16(std::int32_t v) {
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        throw std::out_of_range("value outside 16 bits");
    return static_cast<std::int16_t>(v);
}

char LibraryDecimal() {
    const std::string& own = FormatSettings().DecimalSeparator;
    return own.size() == 1 && static_cast<unsigned char>(own[0]) < 0x80 ? own[0] : '.';
}

bool ParseTime(std::string_view text, double& v) {
    std::string_view s = Trimmed(text);
    int half = -1;
    if (s.size() >= 2) {
        const std::string tail = UpperAscii(s.substr(s.size() - 2));
        if (tail == "AM" || tail == "PM") {
            half = tail == "PM";
            s = Trimmed(s.substr(0, s.size() - 2));
        }
    }
    const std::string& own = FormatSettings().TimeSeparator;
    // The user's separator is used only if it occurs in the text, so "14:30" reads under any
    // setting.
    const std::string sep = !own.empty() && s.find(own) != std::string_view::npos ? own : std::string(":");
    int part[3] = {0, 0, 0};
    int count = 0;
    for (;;) {
        const std::size_t end = s.find(sep);
        // Each piece must be one or two digits; an empty piece or a fourth one fails.
        if (count == 3 || !Digits(Trimmed(s.substr(0, end)), 2, part[count])) return false;
        ++count;
        if (end == std::string_view::npos) break;
        s.remove_prefix(end + sep.size());
    }
    int h = part[0];
    if (half >= 0) {
        if (h < 1 || h > 12) return false;
        // 12 AM becomes hour 0, 12 PM stays 12, and 3 PM gives 15.
        h = h % 12 + half * 12;
    }
    if (count < 2 || h > 23 || part[1] > 59 || part[2] > 59) return false;
    // 18:00:00 gives 64800 / 86400 = 0.75 of a day, with no date part.
    v = (h * 3600 + part[1] * 60 + part[2]) / 86400.0;
    return true;
}

}  // namespace trev::fields
