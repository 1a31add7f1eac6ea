/*
 * Checks and rewrites text typed into grid cells according to the cell's type record. FitText
 * picks a fitter by the record's type byte. Each fitter parses the text with ParseNumber,
 * ParseDate or ParseTime, applies the bounds held in the record by clamping or refusing, and
 * rebuilds the text in the cell's own form. Result then answers Keep when that form equals the
 * input, and Replace with the new text otherwise. Context supplies the month names, number format,
 * list items, mask and two-digit-year limit. SetCalendar fills a static calendar store and bumps a
 * change counter.
 */
#include "gridlib/CellRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace gridlib::rules {
namespace {

// Fallback names, used when the context gives fewer than 12 month names.
const char* const kEnglishMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Letters of the 8-bit texts: ASCII letters and every byte from 0xC0 but
// the multiplication and division signs.
bool IsLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return IsAsciiLetter(c) || (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

// Only spaces are trimmed; tabs and other blanks stay and make the number, date and time parsers
// fail.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A run of 1 to `max` digits as a number; false when s is not one.
bool SmallNumber(std::string_view s, std::size_t max, int& v) {
    // For example, "07" with max 2 gives 7, while "123", "" or "7a" give false.
    if (s.empty() || s.size() > max) return false;
    v = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

// Writes only the last two digits, so 2024 gives "24" and 5 gives "05".
void AppendTwoDigits(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

std::string_view MonthName(const Context& ctx, int month) {
    // A month outside 1 to 12 would index past both tables, so callers pass only checked months.
    if (ctx.monthNames && ctx.monthNames->size() >= 12) return (*ctx.monthNames)[month - 1];
    return kEnglishMonths[month - 1];
}

struct DateFormat {
    bool century;
    char separator;
    std::int32_t code;
};
// The record keeps the century flag as an int at byte 7, the separator at byte 11 and the layout
// code at byte 12. A zero separator means '/', and an unknown layout code is read as DDMMYY.
DateFormat DateFormatOf(const SS_CELLTYPE& ct) {
    DateFormat f;
    f.century = SSCellTypeGet<std::int32_t>(ct, 7) != 0;
    f.separator = static_cast<char>(ct.Bytes[11]);
    if (f.separator == 0) f.separator = '/';
    f.code = SSCellTypeGet<std::int32_t>(ct, 12);
    if (f.code < SS_DATEFORMAT_DDMONYY || f.code > SS_DATEFORMAT_YYMMDD) f.code = SS_DATEFORMAT_DDMMYY;
    return f;
}

struct TimeFormat {
    bool hour24;
    bool seconds;
    char separator;
};
TimeFormat TimeFormatOf(const SS_CELLTYPE& ct) {
    TimeFormat f;
    // The same int at byte 7 that a date record uses for its century flag is read here as the
    // 24-hour flag.
    f.hour24 = SSCellTypeGet<std::int32_t>(ct, 7) != 0;
    f.separator = static_cast<char>(ct.Bytes[11]);
    if (f.separator == 0) f.separator = ':';
    f.seconds = SSCellTypeGet<std::int32_t>(ct, SS_CT_TIME_SECONDS) != 0;
    return f;
}

// For example, 47109 seconds is 13:05:09; with a 12-hour clock and no seconds it is written "01:05
// PM", and 0 seconds becomes "12:00 AM".
std::string FormatTime(const TimeFormat& f, int seconds) {
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    std::string out;
    AppendTwoDigits(out, f.hour24 ? h : (h % 12 == 0 ? 12 : h % 12));
    out += f.separator;
    AppendTwoDigits(out, m);
    if (f.seconds) {
        out += f.separator;
        AppendTwoDigits(out, s);
    }
    if (!f.hour24) out += h < 12 ? " AM" : " PM";
    return out;
}

// The time bounds of a record in seconds of the day (the record keeps them as
// fractions of a day).
int TimeBound(const SS_CELLTYPE& ct, int offset) {
    // For example, 0.5 becomes 43200 seconds. NaN and negative values give 0, and anything from
    // 86399 up is held at 23:59:59.
    const double v = SSCellTypeGet<double>(ct, offset) * 86400.0;
    if (!(v >= 0)) return 0;
    return v >= 86399 ? 86399 : static_cast<int>(std::lround(v));
}

// Whether a float text is already in the cell's own form: an optional minus,
// "0" or digits without a leading zero, then exactly `decimals` digits after
// the decimal separator, no more than 15 digits in all (so the text is
// exactly the number read back), and no "-0".
bool CanonicalFloat(std::string_view s, int decimals, char decimal) {
    // For example, with 2 decimals and '.', "-0.50" is canonical, while "-0.00", "007", "1.5" and
    // "1.500" are not.
    std::size_t i = 0;
    const bool minus = !s.empty() && s[0] == '-';
    if (minus) ++i;
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    const std::size_t intDigits = i - start;
    if (intDigits == 0 || (intDigits > 1 && s[start] == '0')) return false;
    bool nonZero = false;
    for (std::size_t k = start; k < i; ++k) nonZero |= s[k] != '0';
    if (decimals > 0) {
        if (i >= s.size() || s[i] != decimal) return false;
        ++i;
        const std::size_t fracStart = i;
        while (i < s.size() && IsDigit(s[i])) {
            nonZero |= s[i] != '0';
            ++i;
        }
        if (i - fracStart != static_cast<std::size_t>(decimals)) return false;
    }
    // The 15-digit cap keeps the text within the precision a double reads back exactly.
    if (i != s.size() || intDigits + static_cast<std::size_t>(decimals) > 15) return false;
    return nonZero || !minus;
}

// Moves the rebuilt form into out only when it differs from the input.
Fit Result(std::string_view text, std::string&& form, std::string& out) {
    if (form == text) return Fit::Keep;
    out = std::move(form);
    return Fit::Replace;
}

Fit FitFloat(const SS_CELLTYPE& ct, std::string_view text, const Context& ctx, std::string& out) {
    const SS_FLOATFORMAT fmt = NumberFormatOf(ct, ctx);
    double v;
    if (!ParseNumber(text, fmt, v)) return Fit::Refuse;
    const double min = SSCellTypeGet<double>(ct, SS_CT_FLOAT_MIN);
    const double max = SSCellTypeGet<double>(ct, SS_CT_FLOAT_MAX);
    bool clamped = false;
    // A minimum above the maximum means the record sets no range.
    if (min <= max) {
        if (v < min) v = min, clamped = true;
        else if (v > max) v = max, clamped = true;
    }
    const int decimals = FloatDecimals(ct);
    // A clamped value is always rebuilt. An unclamped text already in canonical form is kept as
    // typed.
    if (!clamped && CanonicalFloat(text, decimals, fmt.cDecimalSign)) return Fit::Keep;
    return Result(text, FormatFixed(v, decimals, fmt.cDecimalSign), out);
}

Fit FitInteger(const SS_CELLTYPE& ct, std::string_view text, const Context& ctx, std::string& out) {
    double v;
    // Fractions such as "2.5" are refused, but "2.0" passes and is rewritten as "2".
    if (!ParseNumber(text, NumberFormatOf(ct, ctx), v) || v != std::trunc(v)) return Fit::Refuse;
    const auto min = SSCellTypeGet<std::int32_t>(ct, SS_CT_INT_MIN);
    const auto max = SSCellTypeGet<std::int32_t>(ct, SS_CT_INT_MAX);
    // Without a range in the record, the full int32 range still bounds v, so the cast below stays
    // defined.
    double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    if (min <= max) lo = min, hi = max;
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int32_t>(v));
    const std::string_view form(buf, static_cast<std::size_t>(r.ptr - buf));
    if (form == text) return Fit::Keep;
    out.assign(form);
    return Fit::Replace;
}

Fit FitDate(const SS_CELLTYPE& ct, std::string_view text, const Context& ctx, std::string& out) {
    int d, m, y;
    if (!ParseDate(ct, text, ctx, d, m, y)) return Fit::Refuse;
    // Dates compare as yyyymmdd numbers: 5 March 2024 is 20240305.
    const int v = y * 10000 + m * 100 + d;
    auto bound = [&](int offset) {
        // A bound is three ints: day at the offset, month 4 bytes on, year 8 bytes on. A bound
        // that works out to 0 is not checked.
        return SSCellTypeGet<std::int32_t>(ct, offset + 8) * 10000 + SSCellTypeGet<std::int32_t>(ct, offset + 4) * 100 +
               SSCellTypeGet<std::int32_t>(ct, offset);
    };
    const int min = bound(20), max = bound(32);
    if ((min != 0 && v < min) || (max != 0 && v > max)) return Fit::Refuse;
    return Result(text, FormatDate(ct, ctx, d, m, y), out);
}

Fit FitTime(const SS_CELLTYPE& ct, std::string_view text, std::string& out) {
    int s;
    if (!ParseTime(ct, text, s)) return Fit::Refuse;
    const TimeFormat f = TimeFormatOf(ct);
    // Without seconds the time is cut down to the minute before the bounds are checked, so
    // "10:30:45" is written "10:30".
    if (!f.seconds) s -= s % 60;
    // Bytes 44 and 45 switch the minimum and maximum checks on; when they are 0 the bound values
    // are ignored.
    if ((ct.Bytes[44] && s < TimeBound(ct, 28)) || (ct.Bytes[45] && s > TimeBound(ct, 36))) return Fit::Refuse;
    return Result(text, FormatTime(f, s), out);
}

Fit FitCheck(const SS_CELLTYPE& ct, std::string_view text, const Context& ctx, std::string& out) {
    double v;
    if (!ParseNumber(text, NumberFormatOf(ct, ctx), v)) return Fit::Refuse;
    const auto style = SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE);
    // Styles whose low four bits are 5 or 6 keep 2 as a third state. Any other nonzero value
    // becomes "1".
    const bool threeState = (style & 0xF) == 5 || (style & 0xF) == 6;
    return Result(text, threeState && v == 2 ? "2" : v != 0 ? "1" : "0", out);
}

Fit FitList(std::string_view text, const Context& ctx, std::string& out) {
    if (!ctx.items) return Fit::Refuse;
    // An exact match is kept as typed. Otherwise the first case-insensitive match replaces the
    // text with the item's own spelling, and no match at all refuses it.
    for (const std::string& item : *ctx.items)
        if (item == text) return Fit::Keep;
    for (const std::string& item : *ctx.items)
        if (SameTextAscii(item, text)) {
            out = item;
            return Fit::Replace;
        }
    return Fit::Refuse;
}

CalendarTexts& CalendarStore() {
    static CalendarTexts texts;
    return texts;
}

}  // namespace

int DaysInMonth(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2000 and 2024 get 29 days in February, 1900 gets 28. The month must be
    // 1 to 12.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

std::string FormatDate(const SS_CELLTYPE& ct, const Context& ctx, int day, int month, int year) {
    const DateFormat f = DateFormatOf(ct);
    std::string y;
    // With a century the year is zero-padded to four digits, so 987 becomes "0987"; without one
    // only its last two digits are written.
    if (f.century) {
        y = std::to_string(year);
        while (y.size() < 4) y.insert(y.begin(), '0');
    } else {
        AppendTwoDigits(y, year % 100);
    }
    std::string out;
    auto dayMonth = [&](bool dayFirst) {
        if (dayFirst) AppendTwoDigits(out, day); else AppendTwoDigits(out, month);
        out += f.separator;
        if (dayFirst) AppendTwoDigits(out, month); else AppendTwoDigits(out, day);
    };
    // For example, 5 March 2024 with '-' and no century is "05-Mar-24" for DDMONYY, "03-05-24" for
    // MMDDYY, "24-03-05" for YYMMDD and "05-03-24" by default.
    switch (f.code) {
        case SS_DATEFORMAT_DDMONYY:
            AppendTwoDigits(out, day);
            out += f.separator;
            out += MonthName(ctx, month);
            out += f.separator;
            out += y;
            break;
        case SS_DATEFORMAT_MMDDYY:
            dayMonth(false);
            out += f.separator;
            out += y;
            break;
        case SS_DATEFORMAT_YYMMDD:
            out = y;
            out += f.separator;
            AppendTwoDigits(out, month);
            out += f.separator;
            AppendTwoDigits(out, day);
            break;
        default:
            dayMonth(true);
            out += f.separator;
            out += y;
            break;
    }
    return out;
}

const CalendarTexts& Calendar() { return CalendarStore(); }

void SetCalendar(const std::string (&parts)[6]) {
    CalendarTexts& c = CalendarStore();
    // All six texts are copied; the third is also split at tabs into the short month names.
    for (int i = 0; i < 6; ++i) c.parts[i] = parts[i];
    c.shortMonths = SplitItems(parts[2]);
    // The change counter is bumped after every store.
    ++CalendarChanges();
}

// Only a to z change; bytes of the 8-bit texts above 0x7F are compared as they are.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

SS_FLOATFORMAT NumberFormatOf(const SS_CELLTYPE& ct, const Context& ctx) {
    // A float cell with a nonzero byte 28 carries its own three-character number format in bytes
    // 27 to 29. Every other cell takes the context's format, with '.' as the decimal sign when
    // none is set.
    if (ct.Bytes[0] == SS_TYPE_FLOAT && ct.Bytes[28] != 0)
        return SS_FLOATFORMAT{static_cast<char>(ct.Bytes[27]), static_cast<char>(ct.Bytes[28]),
                              static_cast<char>(ct.Bytes[29])};
    SS_FLOATFORMAT f = ctx.floatFormat;
    if (f.cDecimalSign == 0) f.cDecimalSign = '.';
    return f;
}

int FloatDecimals(const SS_CELLTYPE& ct) {
    const auto d = SSCellTypeGet<std::int16_t>(ct, SS_CT_FLOAT_DECIMALS);
    // Decimals are clamped to 0..15, matching FormatFixed and CanonicalFloat's 15-digit limit.
    return d < 0 ? 0 : d > 15 ? 15 : d;
}

bool ParseNumber(std::string_view text, SS_FLOATFORMAT fmt, double& value) {
    const std::string_view s = TrimBlanks(text);
    const char dec = fmt.cDecimalSign ? fmt.cDecimalSign : '.';
    // A thousands separator equal to the decimal sign is ignored, so that sign is always read as
    // decimal.
    const char thou = fmt.cSeparator != dec ? fmt.cSeparator : 0;
    // The C form of the number, never longer than the text: on the stack
    // for the usual short texts.
    char small[64];
    std::string large;
    // The copy takes at most one character per input character, so a buffer of the text's size
    // always suffices.
    char* const plain = s.size() <= sizeof small ? small : (large.resize(s.size()), large.data());
    std::size_t n = 0;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') plain[n++] = '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < s.size()) {
        if (IsDigit(s[i])) {
            plain[n++] = s[i++];
            ++digits;
        } else if (thou != 0 && s[i] == thou && digits > 0 && i + 1 < s.size() && IsDigit(s[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == dec) {
        plain[n++] = '.';
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            plain[n++] = s[i++];
            ++digits;
        }
    }
    // The whole trimmed text must be used and hold at least one digit, so "+", "-" and "." alone
    // are refused.
    if (i != s.size() || digits == 0) return false;
    double v;
    const auto r = std::from_chars(plain, plain + n, v);
    // Digit runs too large for a double fail here, and the value is left untouched.
    if (r.ec != std::errc() || r.ptr != plain + n || !std::isfinite(v)) return false;
    // Turns -0 into +0, so "-0" reads as 0.
    value = v == 0 ? 0.0 : v;
    return true;
}

std::string FormatFixed(double value, int decimals, char decimal) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    char buf[400];
    // 400 bytes hold any finite double in fixed form with 15 decimals. A conversion error leaves
    // the text empty.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string out(buf, r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buf) : 0);
    // Drops the minus sign from values that round to zero: -0.001 with 2 decimals gives "0.00",
    // not "-0.00".
    if (!out.empty() && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    for (char& c : out)
        if (c == '.') c = decimal;
    return out;
}

bool ParseDate(const SS_CELLTYPE& ct, std::string_view text, const Context& ctx, int& day, int& month, int& year) {
    const DateFormat f = DateFormatOf(ct);
    const std::string_view s = TrimBlanks(text);
    std::string_view part[3];
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        // The text must split into exactly three parts at the separator; a missing separator fails
        // here, and an extra one fails below.
        const std::size_t end = k < 2 ? s.find(f.separator, start) : s.size();
        if (end == std::string_view::npos) return false;
        part[k] = s.substr(start, end - start);
        start = end + 1;
    }
    if (part[2].find(f.separator) != std::string_view::npos) return false;
    // Index of each part by layout: day-month-year by default, month-day-year for MMDDYY,
    // year-month-day for YYMMDD.
    int iDay = 0, iMonth = 1, iYear = 2;
    if (f.code == SS_DATEFORMAT_MMDDYY) iDay = 1, iMonth = 0;
    if (f.code == SS_DATEFORMAT_YYMMDD) iYear = 0, iMonth = 1, iDay = 2;
    int y;
    if (!SmallNumber(part[iDay], 2, day) || !SmallNumber(part[iYear], 4, y)) return false;
    // In DDMONYY the month may be a number or a name matched case-insensitively. An unmatched name
    // leaves 0, which the final check refuses.
    if (f.code == SS_DATEFORMAT_DDMONYY && !SmallNumber(part[iMonth], 2, month)) {
        month = 0;
        for (int m = 1; m <= 12 && month == 0; ++m)
            if (SameTextAscii(MonthName(ctx, m), part[iMonth])) month = m;
    } else if (f.code != SS_DATEFORMAT_DDMONYY && !SmallNumber(part[iMonth], 2, month)) {
        return false;
    }
    if (part[iYear].size() <= 2) {
        // A two-digit year is the one ending so in the hundred years up to
        // the two-digit-year maximum.
        const int top = ctx.twoDigitYearMax;
        // For example, with a maximum of 2029, "30" becomes 1930 and "29" becomes 2029. Three- and
        // four-digit years are taken as written.
        y = top - ((top % 100 - y) % 100 + 100) % 100;
    }
    year = y;
    return month >= 1 && month <= 12 && year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(month, year);
}

bool ParseTime(const SS_CELLTYPE& ct, std::string_view text, int& seconds) {
    const TimeFormat f = TimeFormatOf(ct);
    std::string_view s = TrimBlanks(text);
    int half = -1;  // 0 AM, 1 PM
    // A trailing AM or PM in any case is accepted, with or without a blank before it.
    if (s.size() >= 2) {
        const std::string_view tail = s.substr(s.size() - 2);
        if (SameTextAscii(tail, "AM")) half = 0;
        if (SameTextAscii(tail, "PM")) half = 1;
        if (half >= 0) s = TrimBlanks(s.substr(0, s.size() - 2));
    }
    int v[3] = {0, 0, 0};
    int count = 0;
    // Takes two or three fields of one or two digits each; a fourth field is refused.
    while (count < 3) {
        const std::size_t end = s.find(f.separator);
        if (!SmallNumber(s.substr(0, end), 2, v[count++])) return false;
        if (end == std::string_view::npos) break;
        s.remove_prefix(end + 1);
        if (count == 3) return false;
    }
    if (count < 2) return false;
    int h = v[0];
    if (half >= 0) {
        if (h < 1 || h > 12) return false;
        // 12 AM becomes hour 0, 12 PM stays 12, and 1 PM becomes 13.
        h = h % 12 + half * 12;
    }
    if (h > 23 || v[1] > 59 || v[2] > 59) return false;
    seconds = h * 3600 + v[1] * 60 + v[2];
    return true;
}

// An empty mask accepts anything. Otherwise the lengths must match: '9' takes a digit, 'A' a
// letter, 'N' a letter or digit, 'X' any byte, and every other mask character only itself.
bool MatchesMask(std::string_view mask, std::string_view text) {
    if (mask.empty()) return true;
    if (mask.size() != text.size()) return false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char m = mask[i], c = text[i];
        bool ok;
        switch (m) {
            case '9': ok = IsDigit(c); break;
            case 'A': ok = IsLetter(c); break;
            case 'N': ok = IsLetter(c) || IsDigit(c); break;
            case 'X': ok = true; break;
            default: ok = c == m; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Items are cut to SS_COMBO_ITEM_MAX characters. Empty items between tabs are kept, but an empty
// tail is dropped, so "a\t\tb\t" gives "a", "", "b" and "" gives no items.
std::vector<std::string> SplitItems(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\t', start);
        if (end == std::string_view::npos) {
            if (start < text.size()) items.emplace_back(text.substr(start, SS_COMBO_ITEM_MAX));
            break;
        }
        items.emplace_back(text.substr(start, std::min(end - start, SS_COMBO_ITEM_MAX)));
        start = end + 1;
    }
    return items;
}

Fit FitText(const SS_CELLTYPE& ct, std::string_view text, const Context& ctx, std::string& out) {
    // Empty text is always kept, and for value types a text of only spaces becomes empty.
    if (text.empty()) return Fit::Keep;
    const std::uint8_t type = ct.Bytes[0];
    const bool valueType = type == SS_TYPE_FLOAT || type == SS_TYPE_INTEGER || type == SS_TYPE_DATE ||
                           type == SS_TYPE_TIME || type == SS_TYPE_CHECKBOX;
    if (valueType && TrimBlanks(text).empty()) {
        out.clear();
        return Fit::Replace;
    }
    switch (type) {
        case SS_TYPE_FLOAT: return FitFloat(ct, text, ctx, out);
        case SS_TYPE_INTEGER: return FitInteger(ct, text, ctx, out);
        case SS_TYPE_DATE: return FitDate(ct, text, ctx, out);
        case SS_TYPE_TIME: return FitTime(ct, text, out);
        case SS_TYPE_CHECKBOX: return FitCheck(ct, text, ctx, out);
        // Picture cells are only accepted or refused, never rewritten.
        case SS_TYPE_PIC: return MatchesMask(ctx.mask, text) ? Fit::Keep : Fit::Refuse;
        case SS_TYPE_COMBOBOX:
            // Editable combo boxes take any text; the others take only their list items.
            if (SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE) & SS_COMBO_EDITABLE) return Fit::Keep;
            return FitList(text, ctx, out);
        // Any other cell type keeps its text unchecked.
        default: return Fit::Keep;
    }
}

}  // namespace gridlib::rules
