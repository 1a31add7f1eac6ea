/*
 * Checks that LocaleSettingsFor turns a POSIX locale name into separators, date and time formats,
 * day and month names, an ID and a three-letter abbreviation. It also checks that SetUserLocale
 * copies these into the global FormatSettings and sets the collation used by sorted string lists.
 * Codeset and modifier suffixes are dropped from the name, and C, POSIX, empty and unknown names
 * fall back to US English. Tests that call SetUserLocale restore the previous locale name at the
 * end.
 */
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/FormatSettings.h"
#include "common/TextCore.h"
#include "common/UInfosFiles.h"

namespace trev {
namespace {

TEST(Locale, FrenchSeparatorsNamesAndAbbreviation) {
    // The ".UTF-8@euro" suffix is stripped, leaving Name as "fr_FR".
    const TLocaleSettings fr = LocaleSettingsFor("fr_FR.UTF-8@euro");
    EXPECT_EQ(fr.Name, "fr_FR");
    EXPECT_EQ(fr.Id, 0x040Cu);
    EXPECT_EQ(fr.AbbrevLangName, "FRA");
    EXPECT_EQ(fr.DecimalSeparator, ",");
    // Any of three spaces is accepted as the separator: no-break, narrow no-break or plain.
    EXPECT_TRUE(fr.ThousandSeparator == "\u00A0" || fr.ThousandSeparator == "\u202F" || fr.ThousandSeparator == " ")
        << fr.ThousandSeparator;
    EXPECT_EQ(fr.ShortDateFormat, "dd/MM/yyyy");
    EXPECT_EQ(fr.DateSeparator, "/");
    EXPECT_EQ(fr.TimeSeparator, ":");
    EXPECT_EQ(fr.LongTimeFormat.find('t'), std::string::npos) << fr.LongTimeFormat;
    // Index 0 of the day names is Sunday, and index 0 of the month names is January.
    EXPECT_EQ(fr.LongDayNames[0], "dimanche");
    EXPECT_EQ(fr.LongDayNames[1], "lundi");
    EXPECT_EQ(fr.LongMonthNames[0], "janvier");
    EXPECT_EQ(fr.LongMonthNames[11], "décembre");
    for (const auto& n : fr.ShortMonthNames) EXPECT_FALSE(n.empty());
}

TEST(Locale, EnglishForCPosixAndUnknownNames) {
    // "xx_YY" stands for an unknown name; it and the C and POSIX variants must all give the same
    // English settings as "en_US.UTF-8".
    for (const char* name : {"C", "POSIX", "C.UTF-8", "", "en_US.UTF-8", "xx_YY"}) {
        const TLocaleSettings l = LocaleSettingsFor(name);
        EXPECT_EQ(l.DecimalSeparator, ".") << name;
        EXPECT_EQ(l.ThousandSeparator, ",") << name;
        EXPECT_EQ(l.AbbrevLangName, "ENU") << name;
        EXPECT_EQ(l.Id, 0x0409u) << name;
        EXPECT_NE(l.ShortDateFormat.find("yyyy"), std::string::npos) << l.ShortDateFormat;
        EXPECT_EQ(l.LongDayNames[0], "Sunday") << name;
        EXPECT_EQ(l.LongMonthNames[0], "January") << name;
    }
}

TEST(Locale, OtherLocales) {
    struct Case {
        const char* name;
        const char* abbrev;
        const char* decimal;
        const char* dateSep;
    };
    const Case cases[] = {
        {"de_DE", "DEU", ",", "."}, {"de", "DEU", ",", "."}, {"fr_CA", "FRC", ",", "-"},
        {"fr_SN", "FRA", ",", "/"}, {"en_GB", "ENG", ".", "/"},
    };
    for (const auto& c : cases) {
        const TLocaleSettings l = LocaleSettingsFor(c.name);
        EXPECT_EQ(l.AbbrevLangName, c.abbrev) << c.name;
        EXPECT_EQ(l.DecimalSeparator, c.decimal) << c.name;
        EXPECT_EQ(l.DateSeparator, c.dateSep) << c.name << " " << l.ShortDateFormat;
        EXPECT_NE(l.ShortDateFormat.find("yyyy"), std::string::npos) << c.name << " " << l.ShortDateFormat;
    }
}

TEST(Locale, KnownLocalesInIdentifierOrder) {
    const auto& all = KnownLocales();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; }));
    EXPECT_EQ(LocaleAbbrevLangName(0x0407), "DEU");
    EXPECT_EQ(LocaleAbbrevLangName(0x040C), "FRA");
    // An unknown ID gives an empty abbreviation, and ID 0 gives the current user locale's
    // abbreviation.
    EXPECT_EQ(LocaleAbbrevLangName(0x7777), "");
    EXPECT_EQ(LocaleAbbrevLangName(0), UserLocale().AbbrevLangName);
}

TEST(Locale, SetUserLocaleFillsTheFormatSettings) {
    // The global settings and locale name are saved first, because SetUserLocale overwrites them
    // for every later test.
    const TFormatSettings saved = FormatSettings();
    const std::string savedName = UserLocale().Name;
    SetUserLocale("en_US");
    EXPECT_EQ(UserLocale().AbbrevLangName, "ENU");
    EXPECT_EQ(FormatSettings().DecimalSeparator, ".");
    EXPECT_EQ(FormatSettings().ThousandSeparator, ",");
    EXPECT_EQ(FormatSettings().LongMonthNames[1], "February");
    SetUserLocale("de_DE");
    EXPECT_EQ(FormatSettings().DecimalSeparator, ",");
    EXPECT_EQ(FormatSettings().ThousandSeparator, ".");
    EXPECT_EQ(FormatSettings().DateSeparator, ".");
    SetUserLocale(savedName);
    FormatSettings() = saved;
}

// Sorted lists sort by the user's locale's collation once it is set.
TEST(Locale, SortedListsFollowTheLocalesCollation) {
    const std::string savedName = UserLocale().Name;
    auto trie = [](std::vector<std::string> textes) {
        TStringList list;
        list.Sorted = true;
        // With dupIgnore, a text that compares equal to one already in the list is dropped. "ÉLAN"
        // equals "élan", which was added first, so only "élan" appears.
        list.Duplicates = TStringList::TDuplicates::dupIgnore;
        for (const std::string& t : textes) list.Add(t);
        return list.Strings();
    };
    using V = std::vector<std::string>;
    SetUserLocale("fr_FR.UTF-8");
    EXPECT_EQ(trie({"Zeta", "Électro", "élan", "Ecole", "eclair", "ÉLAN", "Łódź", "Äpple"}),
              (V{"Äpple", "eclair", "Ecole", "élan", "Électro", "Łódź", "Zeta"}));
    // French collation orders accents after the base text: cote, coté, côte, côté.
    EXPECT_EQ(trie({"côté", "côte", "coté", "cote"}), (V{"cote", "coté", "côte", "côté"}));
    EXPECT_EQ(CompareTextLocale("Électro", "ÉLECTRO"), 0);
    // Swedish sorts Ä after Z.
    SetUserLocale("sv_SE");
    // Under sv_SE, "Äpple" sorts last, whereas under French it sorted first.
    EXPECT_EQ(trie({"Äpple", "Zeta", "Apa"}), (V{"Apa", "Zeta", "Äpple"}));
    SetUserLocale(savedName);
}

}  // namespace
}  // namespace trev
