#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/FormatSettings.h"
#include "common/ResStrings.h"
#include "common/UInfos.h"
#include "platform/Locale.h"
#include "platform/ProgramFile.h"
#include "platform/Registry.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

// A program file in a temporary folder, with hives of its own beside it.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFormat_ = FormatSettings();
        savedLocale_ = UserLocale().Name;
        // The previous value, and whether there was one at all, is saved before it is overwritten,
        // so TearDown can either restore it or unset it.
        const char* old = std::getenv("TREVALONDER_REGISTRY_DIR");
        hadEnv_ = old != nullptr;
        savedEnv_ = old ? old : "";
        std::filesystem::create_directory(dir_.Path() / "registry");
        SetRegistryDir("");
        setenv("TREVALONDER_REGISTRY_DIR", (dir_.Path() / "registry").c_str(), 1);
        program_ = dir_.Write("trevalonder7", "program").string();
        SetProgramFileName(program_);
        // Store and Stored use the canonical path as the value name, the same name the tests rely
        // on ApplyLanguage reading for this program.
        valueName_ = std::filesystem::canonical(program_).string();
        // With a French locale and nothing stored, Apply returns "FRA" and the program's own
        // French texts stay in force.
        SetUserLocale("fr_FR");
    }
    void TearDown() override {
        // Going back to kProgramModule undoes any language file a test loaded.
        ReplaceResourceModule(kProgramModule);
        SetProgramFileName("");
        hadEnv_ ? setenv("TREVALONDER_REGISTRY_DIR", savedEnv_.c_str(), 1) : unsetenv("TREVALONDER_REGISTRY_DIR");
        SetUserLocale(savedLocale_);
        FormatSettings() = savedFormat_;
    }
    void Store(HKEY hive, const char* key, const std::string& text) {
        TRegistry reg(hive);
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteString(valueName_, text);
    }
    std::string Stored(HKEY hive, const char* key) {
        TRegistry reg(hive);
        if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(valueName_)) return "<none>";
        return reg.ReadString(valueName_);
    }
    void LanguageFile(const std::string& extension, const std::string& content) {
        dir_.Write("trevalonder7." + extension, content);
    }
    std::string Apply(bool doLoad = true) {
        // Starts as "stale" so that a test can see the out-parameter was overwritten.
        std::string text = "stale";
        ApplyLanguage(doLoad, text);
        return text;
    }

    test::TempDir dir_;
    std::string program_, valueName_;
    TFormatSettings savedFormat_;
    std::string savedLocale_, savedEnv_;
    bool hadEnv_ = false;
};

// A FRA file on a French system is not loaded: "Faute" is ignored, and nothing is written to the
// user hive.
TEST_F(LanguageTest, NothingStoredOnAFrenchSystemLoadsNothing) {
    LanguageFile("FRA", "SMsgDlgError=Faute\n");
    EXPECT_EQ(Apply(), "FRA");
    EXPECT_EQ(ResStr("SMsgDlgError"), "Erreur");
    EXPECT_EQ(ResourceModule(), kProgramModule);
    EXPECT_EQ(Stored(HKEY_CURRENT_USER, kLocaleOverrideKey), "<none>");
}

TEST_F(LanguageTest, FrenchAskedOnAnEnglishSystemLoadsTheFrenchFile) {
    SetUserLocale("en_US");
    EXPECT_EQ(Apply(), "ENU");  // nothing stored: the user's locale
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "fra");
    LanguageFile("FRA", "SMsgDlgError=Faute\n");
    // The stored text comes back as stored, lower case kept, and "fra" still finds the file
    // trevalonder7.FRA.
    EXPECT_EQ(Apply(), "fra");
    EXPECT_EQ(ResStr("SMsgDlgError"), "Faute");
    EXPECT_NE(ResourceModule(), kProgramModule);
}

TEST_F(LanguageTest, ALanguageWithoutItsFileKeepsTheFrenchTexts) {
    // A language file in force first, then a language that has none.
    LanguageFile("DEU", "SMsgDlgError=Fehler\n");
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "DEU");
    Apply();
    ASSERT_EQ(ResStr("SMsgDlgError"), "Fehler");
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "ENU");
    // Switching to a language that has no file must drop the DEU module loaded before, not leave
    // "Fehler" in force.
    EXPECT_EQ(Apply(), "ENU");
    EXPECT_EQ(ResStr("SMsgDlgError"), "Erreur");
    EXPECT_EQ(ResourceModule(), kProgramModule);
}

TEST_F(LanguageTest, TheFileReplacesTheTextsItNamesAndLeavesTheOthers) {
    // The file opens with a UTF-8 byte-order mark and a ';' comment line. The unknown name is
    // ignored, and names the file does not list, such as SMsgDlgWarning, keep their French text.
    LanguageFile("DEU", "\xEF\xBB\xBF; Deutsch\nSMsgDlgError=Fehler\nSMsgDlgAll=&Alle\nUnknownName=x\n");
    // Only the part before the comma decides which file is loaded: "DEU,FRA" loads the DEU file.
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "DEU,FRA");
    EXPECT_EQ(Apply(), "DEU,FRA");
    EXPECT_EQ(ResStr("SMsgDlgError"), "Fehler");
    EXPECT_EQ(ResStr("SMsgDlgAll"), "&Alle");
    EXPECT_EQ(ResStr("SMsgDlgWarning"), "Avertissement");
}

TEST_F(LanguageTest, TheTwoLetterFileIsTheSecondChoice) {
    // With only the two-letter file present it is used; once the three-letter file exists, that
    // one wins.
    LanguageFile("DE", "SMsgDlgError=Fehler (DE)\n");
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "DEU");
    Apply();
    EXPECT_EQ(ResStr("SMsgDlgError"), "Fehler (DE)");
    LanguageFile("DEU", "SMsgDlgError=Fehler (DEU)\n");
    Apply();
    EXPECT_EQ(ResStr("SMsgDlgError"), "Fehler (DEU)");
}

// A language file larger than the limit counts as absent: the two-letter
// one is tried next, then the program's own texts stay.
TEST_F(LanguageTest, ALanguageFileOverTheLimitIsNotLoaded) {
    const std::string debut = "SMsgDlgError=Fehler (DEU)\n";
    // Builds a file of exactly `taille` bytes: the entry line, a line of ';' filler and a final
    // newline. For example, taille 100 gives 26 + 73 + 1 bytes.
    auto rempli = [&](std::size_t taille) { return debut + std::string(taille - debut.size() - 1, ';') + "\n"; };
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "DEU");
    LanguageFile("DEU", rempli(kMaxLanguageFileSize + 1));
    LanguageFile("DE", "SMsgDlgError=Fehler (DE)\n");
    Apply();
    EXPECT_EQ(ResStr("SMsgDlgError"), "Fehler (DE)");
    std::filesystem::remove(dir_.Path() / "trevalonder7.DE");
    Apply();
    EXPECT_EQ(ResStr("SMsgDlgError"), "Erreur");
    EXPECT_EQ(ResourceModule(), kProgramModule);
    // A file of exactly the limit is still loaded.
    LanguageFile("DEU", rempli(kMaxLanguageFileSize));
    Apply();
    EXPECT_EQ(ResStr("SMsgDlgError"), "Fehler (DEU)");
}

TEST_F(LanguageTest, ASettingOfMoreThan20CharactersCountsAsAbsent) {
    SetUserLocale("en_US");
    LanguageFile("DEU", "SMsgDlgError=Fehler\n");
    // 21 characters is over the limit, so the user's value counts as absent and the machine's
    // "DEU" is taken.
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "DEU,FRA,ENU,ITA,ESPXY");  // 21
    Store(HKEY_LOCAL_MACHINE, kLocaleOverrideKey, "DEU");
    // Absent in the user's hive: the machine's value is taken.
    EXPECT_EQ(Apply(), "DEU");
    EXPECT_EQ(ResStr("SMsgDlgError"), "Fehler");

    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "DEU,FRA,ENU,ITA,ESPX");  // 20
    EXPECT_EQ(Apply(), "DEU,FRA,ENU,ITA,ESPX");
}

TEST_F(LanguageTest, AMachineOnlySettingIsCopiedToTheCurrentUser) {
    Store(HKEY_LOCAL_MACHINE, kLocaleOverrideKey, "DEU");
    EXPECT_EQ(Stored(HKEY_CURRENT_USER, kLocaleOverrideKey), "<none>");
    // Even without loading, reading the machine-only value copies it into the user hive.
    EXPECT_EQ(Apply(false), "DEU");
    EXPECT_EQ(Stored(HKEY_CURRENT_USER, kLocaleOverrideKey), "DEU");
    // From then on the user's own value counts.
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "ENU");
    EXPECT_EQ(Apply(false), "ENU");
    // The copy goes one way only: the machine keeps "DEU" after the user's value changes.
    EXPECT_EQ(Stored(HKEY_LOCAL_MACHINE, kLocaleOverrideKey), "DEU");
}

TEST_F(LanguageTest, TheOlderPathIsReadWhenTheCurrentKeyIsMissing) {
    Store(HKEY_CURRENT_USER, kLocaleOverrideOldKey, "DEU");
    EXPECT_EQ(Apply(false), "DEU");
    // Once the current key exists, the older path is no longer read.
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(kLocaleOverrideKey, true));
        // A value for another program is enough to create the current key, and then the older path
        // is skipped and the locale's "FRA" is used.
        reg.WriteString("another program", "ITA");
    }
    EXPECT_EQ(Apply(false), "FRA");
    // The older path is never looked for under the machine.
    Store(HKEY_LOCAL_MACHINE, kLocaleOverrideOldKey, "ITA");
    EXPECT_EQ(Apply(false), "FRA");
}

TEST_F(LanguageTest, WithoutDoLoadNothingIsLoaded) {
    LanguageFile("DEU", "SMsgDlgError=Fehler\n");
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "DEU");
    EXPECT_EQ(Apply(false), "DEU");
    EXPECT_EQ(ResStr("SMsgDlgError"), "Erreur");
}

TEST_F(LanguageTest, AProgramWithAnExtensionHasItReplaced) {
    program_ = dir_.Write("prog.bin", "program").string();
    SetProgramFileName(program_);
    dir_.Write("prog.DEU", "SMsgDlgError=Fehler\n");
    // For "prog.bin" the file looked for is "prog.DEU", with the extension replaced; a nonzero
    // module handle is returned for the ID.
    EXPECT_NE(LoadLanguageModule(0x0407), 0u);
    EXPECT_EQ(ResStr("SMsgDlgError"), "Fehler");
}

TEST_F(LanguageTest, AnUnknownAbbreviationTakesTheUsersLocale) {
    SetUserLocale("de_DE");
    LanguageFile("DEU", "SMsgDlgError=Fehler\n");
    Store(HKEY_CURRENT_USER, kLocaleOverrideKey, "XYZ");
    // "XYZ" maps to no ID, so the user locale (de_DE) picks the DEU file, while the stored text is
    // still returned unchanged.
    EXPECT_EQ(Apply(), "XYZ");
    EXPECT_EQ(ResStr("SMsgDlgError"), "Fehler");
}

TEST(LanguageToLocaleID, ThreeOrTwoLettersUpToAComma) {
    struct Case {
        const char* text;
        LCID id;
    };
    // Only the three or two letters before a comma count, in any case; "FRB" has its own ID. An
    // empty text, a leading comma, a single letter or an unknown abbreviation give 0.
    const Case cases[] = {
        {"FRA", 0x040C}, {"fra", 0x040C}, {"FR", 0x040C}, {"FRB", 0x080C}, {"DEU,FRA", 0x0407},
        {"ENU", 0x0409}, {"en", 0x0409}, {"XYZ", 0}, {"", 0}, {",FRA", 0}, {"F", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageToLocaleID(c.text), c.id) << c.text;
}

TEST(ResourceModule, OnlyLoadedModulesReplaceTheTexts) {
    // A null or unknown handle is refused with 0; the program module is accepted and returned, and
    // stays current.
    EXPECT_EQ(ReplaceResourceModule(0), 0u);
    EXPECT_EQ(ReplaceResourceModule(987654), 0u);
    EXPECT_EQ(ReplaceResourceModule(kProgramModule), kProgramModule);
    EXPECT_EQ(ResourceModule(), kProgramModule);
}

}  // namespace
}  // namespace trev
