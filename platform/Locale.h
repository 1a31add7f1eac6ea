// The user's locale as the program reads it once at start-up: number
// separators, date and time formats, day and month names, the abbreviated
// language name ("FRA", "ENU"...), and the list of known locales with their
// identifiers and three-letter abbreviations. It comes from the first of
// LC_ALL, LC_NUMERIC and LANG that is set ("fr_FR.UTF-8" → French of
// France); "C", "POSIX" and unknown names count as English of the United
// States. Tests set it with SetUserLocale. Texts sort by the locale's
// collation (ICU), installed for CompareTextLocale with the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/TextCore.h"

namespace trev {

using LCID = std::uint32_t;

struct TKnownLocale {
    LCID Id;             // 0x040C
    const char* Abbrev;  // three letters: "FRA"
    const char* Name;    // "fr_FR"
};

// The known locales, in the order of their identifiers.
const std::vector<TKnownLocale>& KnownLocales();
// The abbreviation of a known locale; for 0, the user's own; empty for an
// identifier that is not known.
std::string LocaleAbbrevLangName(LCID id);

struct TLocaleSettings {
    std::string Name;            // as read: "fr_FR", "C"
    std::string CollationName;   // the locale whose collation sorts texts: "fr_FR", "en_US" for "C"
    LCID Id = 0;                 // the known locale it stands for
    std::string AbbrevLangName;  // "FRA"
    std::string DecimalSeparator;
    std::string ThousandSeparator;
    std::string DateSeparator;
    std::string TimeSeparator;
    std::string ShortDateFormat;  // with a four-digit year: "dd/MM/yyyy"
    std::string LongTimeFormat;   // "HH:mm:ss"
    std::array<std::string, 7> ShortDayNames, LongDayNames;  // Sunday first
    std::array<std::string, 12> ShortMonthNames, LongMonthNames;
};

// The settings of a locale name such as "fr_FR.UTF-8@euro", "de", "C".
TLocaleSettings LocaleSettingsFor(std::string_view name);
// The user's locale, read from the environment on first use.
const TLocaleSettings& UserLocale();
// Replaces the user's locale (tests) and fills trev::FormatSettings() and
// the collation from it.
void SetUserLocale(std::string_view name);
// Start-up: fills trev::FormatSettings() from the user's locale and installs
// its collation, opened at the first comparison that needs it
// (SetCollationAtFirstUse).
void InitUserLocale();
// The collation of a locale ignoring letter case: base letters first, then
// accents. Empty when ICU cannot open one.
TCollation CollationFor(const std::string& name);

}  // namespace trev
