// The forms of a bound record's fields that need more than a copy: the
// 6-byte real, and date-times (days since 30 December 1899, the fraction
// the time of day) written and read as the user's texts. Used by the record
// binding and the defaults of empty cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QDate;

namespace trev::fields {

// The 6-byte real: byte 0 the exponent biased by 129 (0 is zero), then 39
// fraction bits, the sign in the top bit of byte 5. Its exact value.
double Real48ToDouble(const std::uint8_t* f);
// The nearest 6-byte real (ties to even); beyond the largest one the
// largest, below the smallest zero; not a number gives zero.
void DoubleToReal48(double v, std::uint8_t* f);

// A date-time's date in a format of DD, MM, MMM (the user's short month
// name), YYYY and YY, every other character standing for itself; empty for
// a value that is no date from 1 January 1 to 31 December 9999.
std::string FormatDate(std::string_view format, double dateTime);
// A date text in the order of the user's short date format: day, month and
// year numbers between the user's date separators. A two-digit year is the
// one ending so in the hundred years up to `twoDigitYearMax`, as the date
// cells read it. False for anything else.
bool ParseDate(std::string_view text, std::int32_t twoDigitYearMax, double& dateTime);
// A date-time's time of day as the grid's time cells read it whatever the
// user's long time format: HH:MM:SS on 24 hours; empty when it is no number.
std::string FormatTime(double dateTime);
// The date of a date-time: its whole days since 30 December 1899 (the
// fraction, of either sign, is the time of day), as the platform takes them
// (from 1 January 1 to 31 December 9999); false for a value outside.
bool DateOf(double dateTime, QDate& date);
// A number as a 16-bit one; std::out_of_range when it does not fit.
std::int16_t Narrow16(std::int32_t v);
// The decimal separator of the library's numbers: the user's when it is one
// ASCII character, else '.'. The texts of number fields use it too.
char LibraryDecimal();
// A time text: hours and minutes, seconds optional, between the user's time
// separators or ':' (as the time cells write them), with AM or PM.
bool ParseTime(std::string_view text, double& dateTime);

}  // namespace trev::fields
