/*
 * Builds the settings of a locale name with Qt's QLocale and matches the result against a table of
 * known locales for its identifier and abbreviation. The user's settings are computed once, from
 * the environment, and cached in a function-local optional that UserLocale fills on first use and
 * SetUserLocale overwrites. InitUserLocale copies the cached settings into FormatSettings() and
 * defers opening the ICU collator until the first comparison. Call it after any change to the
 * cache, as SetUserLocale does, so the two stay in step.
 */
#include "platform/Locale.h"

#include <QLocale>
#include <QString>

#include <unicode/ucol.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

#include "common/FormatSettings.h"
#include "common/TextCore.h"

namespace trev {
namespace {

// Id used when no known locale matches; it is the identifier of the "en_US" row, which pairs with
// the "ENU" fallback below.
constexpr LCID kEnglishUS = 0x0409;

// Empty until UserLocale or SetUserLocale fills it; every later UserLocale call returns the same
// object.
std::optional<TLocaleSettings>& Current() {
    static std::optional<TLocaleSettings> current;
    return current;
}

// "fr_FR.UTF-8@euro" → "fr_FR"; "" → "C".
std::string BareName(std::string_view name) {
    // With neither '.' nor '@', find_first_of gives npos and the whole name stays: "de" → "de".
    name = name.substr(0, name.find_first_of(".@"));
    return name.empty() ? std::string("C") : std::string(name);
}

bool IsLetter(QChar c, const char* letters) {
    for (const char* p = letters; *p; ++p)
        if (c == QLatin1Char(*p)) return true;
    return false;
}

// Qt's long time format names the time zone with 't'; the program's time
// texts have none.
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        // The quote itself is kept and toggles quoting, so a 't' inside quotes stays literal text;
        // trimmed drops the blank left where the zone stood: "HH:mm:ss t" → "HH:mm:ss".
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) continue;
        out += c;
    }
    return out.trimmed();
}

// The short date format with a four-digit year.
QString WithFullYear(QString format) {
    // Only the first "yy" is widened ("dd/MM/yy" → "dd/MM/yyyy"); a format that already has "yyyy"
    // is left alone.
    if (!format.contains(QStringLiteral("yyyy"))) {
        const auto at = format.indexOf(QStringLiteral("yy"));
        if (at >= 0) format.replace(at, 2, QStringLiteral("yyyy"));
    }
    return format;
}

// The first character of a format that is neither a format letter nor a
// blank: the separator of its parts.
std::string SeparatorOf(const QString& format, const char* letters, const char* fallback) {
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        // Quoted text, blanks and letters are skipped, so "dd.MM.yyyy" gives "."; a format made
        // only of those gives the fallback.
        if (quoted || c.isSpace() || c.isLetter() || IsLetter(c, letters)) continue;
        return QString(c).toStdString();
    }
    return fallback;
}

// An exact name wins; otherwise the first entry with the same language does, so "de_LI" gives
// "de_DE", the earliest "de_" row. A name without '_' such as "de" searches for "de_" too.
const TKnownLocale* FindKnown(const std::string& qtName) {
    const auto& all = KnownLocales();
    for (const auto& k : all)
        if (qtName == k.Name) return &k;
    const std::string language = qtName.substr(0, qtName.find('_')) + "_";
    for (const auto& k : all)
        if (std::string_view(k.Name).substr(0, language.size()) == language) return &k;
    return nullptr;
}

}  // namespace

const std::vector<TKnownLocale>& KnownLocales() {
    // FindKnown's language fallback takes the first row of a language, so the order of the rows
    // decides which one it picks.
    static const std::vector<TKnownLocale> locales = {
        {0x0401, "ARA", "ar_SA"}, {0x0403, "CAT", "ca_ES"}, {0x0405, "CSY", "cs_CZ"}, {0x0406, "DAN", "da_DK"},
        {0x0407, "DEU", "de_DE"}, {0x0408, "ELL", "el_GR"}, {0x0409, "ENU", "en_US"}, {0x040B, "FIN", "fi_FI"},
        {0x040C, "FRA", "fr_FR"}, {0x040E, "HUN", "hu_HU"}, {0x0410, "ITA", "it_IT"}, {0x0411, "JPN", "ja_JP"},
        {0x0412, "KOR", "ko_KR"}, {0x0413, "NLD", "nl_NL"}, {0x0414, "NOR", "nb_NO"}, {0x0415, "PLK", "pl_PL"},
        {0x0416, "PTB", "pt_BR"}, {0x0418, "ROM", "ro_RO"}, {0x0419, "RUS", "ru_RU"}, {0x041B, "SKY", "sk_SK"},
        {0x041D, "SVE", "sv_SE"}, {0x041F, "TRK", "tr_TR"}, {0x0804, "CHS", "zh_CN"}, {0x0807, "DES", "de_CH"},
        {0x0809, "ENG", "en_GB"}, {0x080A, "ESM", "es_MX"}, {0x080C, "FRB", "fr_BE"}, {0x0810, "ITS", "it_CH"},
        {0x0813, "NLB", "nl_BE"}, {0x0816, "PTG", "pt_PT"}, {0x0C07, "DEA", "de_AT"}, {0x0C09, "ENA", "en_AU"},
        {0x0C0A, "ESN", "es_ES"}, {0x0C0C, "FRC", "fr_CA"}, {0x1007, "DEL", "de_LU"}, {0x1009, "ENC", "en_CA"},
        {0x100C, "FRS", "fr_CH"}, {0x140C, "FRL", "fr_LU"}, {0x180C, "FRM", "fr_MC"},
    };
    return locales;
}

std::string LocaleAbbrevLangName(LCID id) {
    // 0 reads the user's locale, from the environment on its first use.
    if (id == 0) return UserLocale().AbbrevLangName;
    for (const auto& k : KnownLocales())
        if (k.Id == id) return k.Abbrev;
    return {};
}

TLocaleSettings LocaleSettingsFor(std::string_view name) {
    TLocaleSettings s;
    s.Name = BareName(name);
    QLocale locale(QString::fromStdString(s.Name));
    // An unparsable name gives a QLocale whose language is C, so unknown names are treated as
    // en_US like "C" and "POSIX".
    if (s.Name == "C" || s.Name == "POSIX" || locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    s.CollationName = locale.name().toStdString();
    const TKnownLocale* known = FindKnown(s.CollationName);
    s.Id = known ? known->Id : kEnglishUS;
    s.AbbrevLangName = known ? known->Abbrev : "ENU";
    s.DecimalSeparator = locale.decimalPoint().toStdString();
    s.ThousandSeparator = locale.groupSeparator().toStdString();
    const QString date = WithFullYear(locale.dateFormat(QLocale::ShortFormat));
    const QString time = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    s.ShortDateFormat = date.toStdString();
    s.LongTimeFormat = time.toStdString();
    s.DateSeparator = SeparatorOf(date, "dMy", "/");
    s.TimeSeparator = SeparatorOf(time, "Hhmsz", ":");
    for (int d = 0; d < 7; ++d) {
        // d counts from Sunday = 0 as TLocaleSettings wants; Sunday maps to Qt's 7.
        const int qtDay = d == 0 ? 7 : d;  // Qt counts from Monday = 1
        s.ShortDayNames[static_cast<std::size_t>(d)] = locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
        s.LongDayNames[static_cast<std::size_t>(d)] = locale.dayName(qtDay, QLocale::LongFormat).toStdString();
    }
    for (int m = 0; m < 12; ++m) {
        s.ShortMonthNames[static_cast<std::size_t>(m)] = locale.monthName(m + 1, QLocale::ShortFormat).toStdString();
        s.LongMonthNames[static_cast<std::size_t>(m)] = locale.monthName(m + 1, QLocale::LongFormat).toStdString();
    }
    return s;
}

const TLocaleSettings& UserLocale() {
    // The environment is read only here, once; later changes to it take effect only through
    // SetUserLocale.
    if (!Current()) {
        std::string name;
        // The first variable that is set and non-empty wins; with none set, the name stays "",
        // which BareName turns into "C".
        for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
            const char* v = std::getenv(var);
            if (v && *v) {
                name = v;
                break;
            }
        }
        Current() = LocaleSettingsFor(name);
    }
    return *Current();
}

void InitUserLocale() {
    const TLocaleSettings& l = UserLocale();
    TFormatSettings& f = FormatSettings();
    f.DecimalSeparator = l.DecimalSeparator;
    f.ThousandSeparator = l.ThousandSeparator;
    f.DateSeparator = l.DateSeparator;
    f.TimeSeparator = l.TimeSeparator;
    f.ShortDateFormat = l.ShortDateFormat;
    f.LongTimeFormat = l.LongTimeFormat;
    f.ShortDayNames = l.ShortDayNames;
    f.LongDayNames = l.LongDayNames;
    f.ShortMonthNames = l.ShortMonthNames;
    f.LongMonthNames = l.LongMonthNames;
    // The collator opens at the first comparison that needs it; the lambda holds its own copy of
    // the name.
    SetCollationAtFirstUse([name = l.CollationName] { return CollationFor(name); });
}

TCollation CollationFor(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open(name.c_str(), &status);
    if (U_FAILURE(status) || !opened) return {};
    // Secondary strength: letter case makes no difference, accents do once
    // the base letters are equal.
    ucol_setStrength(opened, UCOL_SECONDARY);
    // The deleter closes the collator when the last copy of the returned function goes.
    const std::shared_ptr<UCollator> collator(opened, ucol_close);
    return [collator](std::string_view a, std::string_view b) {
        constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
        // ICU takes int32_t lengths, so a longer text compares as equal instead of being cut
        // short.
        if (a.size() > kMax || b.size() > kMax) return 0;
        UErrorCode st = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(collator.get(), a.data(), static_cast<int32_t>(a.size()),
                                                    b.data(), static_cast<int32_t>(b.size()), &st);
        // The ICU result is -1, 0 or 1; an ICU error also counts as equal.
        return U_FAILURE(st) ? 0 : static_cast<int>(r);
    };
}

void SetUserLocale(std::string_view name) {
    // The cache is replaced first, because InitUserLocale reads it through UserLocale.
    Current() = LocaleSettingsFor(name);
    InitUserLocale();
}

}  // namespace trev
