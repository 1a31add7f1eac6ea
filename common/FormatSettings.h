// The user's number and date conventions as the program reads them once at
// start-up (platform/ fills them from the environment; tests set them), and
// the number texts built with them. Never the C library's global locale.
// Standard library only.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace trev {

struct TFormatSettings {
    std::string DecimalSeparator = ",";     // one character, UTF-8
    std::string ThousandSeparator = "\u00A0"; // one character, UTF-8
    std::string ShortDateFormat = "dd/MM/yyyy";
    std::string LongTimeFormat = "HH:mm:ss";
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    // Day names from Sunday, month names from January, as the user's
    // locale writes them.
    std::array<std::string, 7> ShortDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    std::array<std::string, 7> LongDayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    std::array<std::string, 12> ShortMonthNames = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                                   "juil.", "août", "sept.", "oct.", "nov.", "déc."};
    std::array<std::string, 12> LongMonthNames = {"janvier", "février", "mars", "avril", "mai", "juin",
                                                  "juillet", "août", "septembre", "octobre", "novembre", "décembre"};
};

// The settings in force (one instance for the process).
TFormatSettings& FormatSettings();

// Shortest general form with at most `precision` significant digits,
// trailing zeros dropped, fixed notation from 0.00001 up to `precision`
// integer digits and scientific notation otherwise ("1,5E20", "1E-6"),
// with the user's decimal separator and no thousands separator.
std::string FormatGeneral(double value, int precision);
// FloatToStr: FormatGeneral with 15 significant digits.
std::string FloatToStr(double value);
// "%.<decimals>f" with the user's decimal separator, but the exact value
// of the double rounded half away from zero (0.125 gives "0,13"), no minus
// sign on a text of zeros, and fewer than 0 decimals taken as 0.
std::string FormatFixed(double value, int decimals);

// Text to number with the user's decimal separator (no thousands
// separator; blanks around the number are allowed). Raises EConvertError
// on a text that is no number.
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);
// The same conversions with an explicit decimal separator (stored values
// use '.').
bool TryStrToFloatSep(std::string_view text, std::string_view decimalSep, double& value);
// FloatToStr with an explicit decimal separator.
std::string FloatToStrSep(double value, std::string_view decimalSep);
// Text to a whole number (optional sign, decimal digits, or '$' and hex
// digits); raises EConvertError otherwise or when out of the 32-bit range.
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);

}  // namespace trev
