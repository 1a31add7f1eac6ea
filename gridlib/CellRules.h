// What each cell type takes, and in which form it keeps it: the texts of
// number, date, time, picture-mask, check-box and drop-down cells, read and
// written by one set of rules shared by SSSetData, SSClipIn, the user's edits
// and the number readers. Internal to the library (the SS... functions are
// the interface). Standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gridlib/SSTypes.h"

namespace gridlib::rules {

// What the rules need beside the cell-type record.
struct Context {
    SS_FLOATFORMAT floatFormat{0, '.', ','};  // the window's default
    std::int32_t twoDigitYearMax = 2059;
    const std::vector<std::string>* items = nullptr;  // a drop-down cell's list
    std::string_view mask;                              // a picture cell's mask
    const std::vector<std::string>* monthNames = nullptr;  // 12 short names, else English
};

// The outcome of fitting a text to a cell: kept as given, replaced by the
// cell's own form of it (in `out`), or refused (the cell keeps its value).
enum class Fit { Keep, Replace, Refuse };

// Fits `text` to a cell of type `ct`. An empty text always fits (it empties
// the cell); for number, date, time and check-box cells so does a text of
// blanks only (replaced by the empty text).
//  - float: a number (see ParseNumber), within the cell's bounds (a value
//    outside is replaced by the bound), written with the cell's decimals;
//  - integer: a whole number, bounds as for floats, written in decimal;
//  - date, time: a valid date or time of the cell's format within its
//    bounds, written in that format;
//  - picture: a text that matches the mask character by character ('9' a
//    digit, 'A' a letter, 'N' a letter or digit, 'X' any character, any other
//    mask character itself);
//  - check box: a number, kept as "1" when not 0 (or "2" for 2 in a
//    three-state box), else "0";
//  - drop-down without the editable bit: one of the items, compared exactly,
//    else ignoring case (ASCII letters), kept as the item's own text;
//  - every other type (edit, static text, editable drop-down, owner-drawn,
//    unknown codes): any text.
Fit FitText(const SS_CELLTYPE& ct, std::string_view text, const Context& ctx, std::string& out);

// The decimal and thousands separators that a cell's numbers use: the
// record's own float format when it has one, else the context's.
SS_FLOATFORMAT NumberFormatOf(const SS_CELLTYPE& ct, const Context& ctx);

// A number text: blanks around, an optional sign, digits (thousands
// separators allowed between them), an optional decimal separator and
// digits. False for anything else, and for a value beyond the 64-bit range.
bool ParseNumber(std::string_view text, SS_FLOATFORMAT fmt, double& value);

// The value in fixed notation with `decimals` digits (0 to 15) after
// `decimal`; no thousands separator, no "-0".
std::string FormatFixed(double value, int decimals, char decimal);

// Decimals of a float record, limited to 0 to 15.
int FloatDecimals(const SS_CELLTYPE& ct);

// A date or time of a cell, parsed by its record's format (false when the
// text is not one). Dates: day, month, year; times: seconds of the day.
bool ParseDate(const SS_CELLTYPE& ct, std::string_view text, const Context& ctx, int& day, int& month, int& year);
// A date written in a date cell's format; the days of a month.
std::string FormatDate(const SS_CELLTYPE& ct, const Context& ctx, int day, int month, int year);
int DaysInMonth(int month, int year);
bool ParseTime(const SS_CELLTYPE& ct, std::string_view text, int& seconds);

// Whether a text matches a picture mask (see FitText).
bool MatchesMask(std::string_view mask, std::string_view text);

// The drop-down items of a text with a TAB after each item (the last TAB may
// be missing); items are cut to SS_COMBO_ITEM_MAX characters.
std::vector<std::string> SplitItems(std::string_view text);

// The calendar texts, library-wide (SSSetCalText): short day, long day,
// short month and long month names, each a list of items with a TAB after
// each, then the OK and Cancel captions. The date cells read the short
// month names (12 of them, else English ones).
struct CalendarTexts {
    std::string parts[6];
    std::vector<std::string> shortMonths;
};
const CalendarTexts& Calendar();
void SetCalendar(const std::string (&parts)[6]);
// Counts the calendar's changes (what a date cell takes may change with it).
inline std::uint64_t& CalendarChanges() {
    static std::uint64_t changes = 0;
    return changes;
}

// Upper case of ASCII letters only.
char UpperAscii(char c);
bool SameTextAscii(std::string_view a, std::string_view b);

}  // namespace gridlib::rules
