// Start-up parameters: the installation check over two hives, and the
// command line; the message box and the end of the process are replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Demarrage.h"
#include "common/FormatSettings.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

// Each case drives the start-up code through the fields below: the registry read, the install
// message and the process end are lambdas that only record what they get, so a failed check
// neither shows a box nor ends the test run.
class DemarrageTest : public ::testing::Test {
protected:
    DemarrageTest() {
        // Every hive read is logged in lectures. CurrentUser answers from utilisateur and any
        // other hive from machine. A hive set to nullopt, or any key but kCleProgramme, returns
        // false. A present key lacking the name returns true with an empty value, so "key without
        // the value" differs from "no key".
        env.LitChaine = [this](TRacine hive, const std::string& key, const std::string& name, std::string& value) {
            lectures.push_back(hive);
            const auto& ruche = hive == TRacine::CurrentUser ? utilisateur : machine;
            if (key != kCleProgramme || !ruche) return false;
            const auto it = ruche->find(name);
            value = it == ruche->end() ? std::string() : it->second;
            return true;
        };
        env.MessageInstallation = [this](const std::string& t) { messages.push_back(t); };
        env.TermineProcessus = [this](int code) { sortie = code; };
        // Each test starts from LocalMachine. The check writes the hive it picks, so the cases
        // where no hive holds a usable value show that it leaves CurrentUser.
        RacineRegistre() = TRacine::LocalMachine;
    }
    // The separators were captured before CommandLineSwitches changed them; restoring them keeps
    // that change out of later tests.
    ~DemarrageTest() override {
        FormatSettings().DecimalSeparator = decimal;
        FormatSettings().ThousandSeparator = milliers;
    }
    // Installed for the current user with a directory that is then unused.
    void Installe() { utilisateur = std::map<std::string, std::string>{{"DataBase", "/base"}}; }
    bool Lit(std::vector<std::string> args) { return LitParametresDemarrage(args, env, params); }

    std::string decimal = FormatSettings().DecimalSeparator;
    std::string milliers = FormatSettings().ThousandSeparator;
    // nullopt means the program key does not exist in that hive; an empty map means the key exists
    // with no values.
    std::optional<std::map<std::string, std::string>> utilisateur, machine;
    std::vector<TRacine> lectures;
    std::vector<std::string> messages;
    std::optional<int> sortie;
    TDemarrage env;
    TParametresDemarrage params;
};

// The user hive is tried first and wins when it holds a usable value. An empty value, or one that
// becomes empty once its quotes are removed, falls through to the machine hive, as if the value
// were missing.
TEST_F(DemarrageTest, InstallationCheckChoosesTheHive) {
    struct Cas {
        const char* nom;
        std::optional<std::map<std::string, std::string>> utilisateur, machine;
        bool installe;
        TRacine racine;
    };
    using M = std::map<std::string, std::string>;
    const Cas cas[] = {
        {"both hives: the user's wins", M{{"DataBase", "/u"}}, M{{"DataBase", "/m"}}, true, TRacine::CurrentUser},
        {"machine only", std::nullopt, M{{"DataBase", "/m"}}, true, TRacine::LocalMachine},
        {"user key without the value", M{}, M{{"DataBase", "/m"}}, true, TRacine::LocalMachine},
        {"quoted value passes", M{{"DataBase", "\"/u\""}}, std::nullopt, true, TRacine::CurrentUser},
        {"empty counts as missing", M{{"DataBase", ""}}, std::nullopt, false, TRacine::CurrentUser},
        {"a pair of quotes counts as missing", M{{"DataBase", "\"\""}}, M{{"DataBase", "\"\""}}, false,
         TRacine::CurrentUser},
        {"no key anywhere", std::nullopt, std::nullopt, false, TRacine::CurrentUser},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        utilisateur = c.utilisateur;
        machine = c.machine;
        messages.clear();
        sortie.reset();
        // Parameters, messages and the exit code are reset so a case cannot pass on what the
        // previous one left.
        params = TParametresDemarrage{};
        const bool lu = Lit({});
        EXPECT_EQ(lu, c.installe);
        EXPECT_EQ(RacineRegistre(), c.racine);
        // The directory itself comes later, from the command line or the
        // stored settings.
        if (c.installe) {
            EXPECT_EQ(params.BaseDonnees, "");
            EXPECT_TRUE(messages.empty());
            EXPECT_FALSE(sortie.has_value());
        } else {
            // Exactly one message, then exit code 255 through the recording TermineProcessus; the
            // call still returns false because the process is not really ended.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "Trevalonder n'a pas été installé correctement\rVeuillez réinstaller le produit");
            EXPECT_EQ(sortie, 255);
        }
    }
}

// One pair of surrounding quotes is removed and a doubled quote inside becomes one, so
// "\"/a\"\"b\"" reads /a"b. An unquoted value or an unmatched opening quote is kept as stored. The
// result is true only when the value read is not empty.
TEST_F(DemarrageTest, LitBaseRegistreRemovesQuotesAndKeepsTheDirectoryWhenTheKeyIsMissing) {
    struct Cas {
        const char* stocke;
        const char* lu;
    } cas[] = {
        {"\"/a b\"", "/a b"},          {"\"/a\"\"b\"", "/a\"b"}, {"/a\"b", "/a\"b"},
        {"\"/a", "\"/a"},              {"\"", "\""},            {"", ""},
    };
    for (const auto& c : cas) {
        utilisateur = std::map<std::string, std::string>{{"DataBase", c.stocke}};
        EXPECT_EQ(LitBaseRegistre(TRacine::CurrentUser, env, params), *c.lu != 0) << c.stocke;
        EXPECT_EQ(params.BaseDonnees, c.lu) << c.stocke;
    }
    // machine is nullopt here, so the read fails and the directory set before must survive.
    params.BaseDonnees = "kept";
    EXPECT_FALSE(LitBaseRegistre(TRacine::LocalMachine, env, params));
    EXPECT_EQ(params.BaseDonnees, "kept");
}

// The numbers skip 4, and PerformanceData shares 1 with CurrentUser.
TEST_F(DemarrageTest, IndexRacineNumbersTheHives) {
    EXPECT_EQ(IndexRacine(TRacine::ClassesRoot), 0);
    EXPECT_EQ(IndexRacine(TRacine::CurrentUser), 1);
    EXPECT_EQ(IndexRacine(TRacine::LocalMachine), 2);
    EXPECT_EQ(IndexRacine(TRacine::Users), 3);
    EXPECT_EQ(IndexRacine(TRacine::CurrentConfig), 5);
    EXPECT_EQ(IndexRacine(TRacine::DynData), 6);
    EXPECT_EQ(IndexRacine(TRacine::PerformanceData), 1);
}

TEST_F(DemarrageTest, CommandLineSwitches) {
    // The install check must pass so that each case tests only the switches.
    Installe();
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "base");
    std::filesystem::create_directory(dir.Path() / "BASE");
    // Only this exact spelling exists, so "/TMP/BASE" is refused and BaseDonnees stays empty.
    env.RepertoireExiste = [](const std::string& p) { return p == "/tmp/Base"; };
    // With these separators "/LC=1.000" reads 1000 and "/LC=12,5" reads 12.5.
    FormatSettings().DecimalSeparator = ",";
    FormatSettings().ThousandSeparator = ".";

    struct Cas {
        const char* nom;
        std::vector<std::string> args;
        bool complet;
        std::string tag, base;
        double limite;
    };
    // When the reading stops early (a bad /W, or no valid /LC), the result is false and
    // LimiteCalibre stays 0. The tag is upper-cased, and only the first of two equal switches
    // counts.
    const Cas cas[] = {
        {"no argument", {}, true, "", "", 0},
        {"tag in capitals", {"/a=essai", "/LC=5"}, true, "ESSAI", "", 5},
        {"names in any case, the directory as given", {"/b=/tmp/Base", "/lc=0"}, true, "", "/tmp/Base", 0},
        {"a directory in other letters is another one", {"/B=/TMP/BASE", "/LC=0"}, true, "", "", 0},
        {"first of two switches", {"/A=un", "/A=deux", "/LC=1"}, true, "UN", "", 1},
        {"no equals sign, empty tag", {"/A", "/A=", "/LC=2"}, true, "", "", 2},
        {"missing directory ignored", {"/B=/nowhere", "/LC=2"}, true, "", "", 2},
        {"/W of 5 accepted", {"/w=5", "/B=/tmp/Base", "/LC=3"}, true, "", "/tmp/Base", 3},
        {"/W of -1 stops before the directory test", {"/A=t", "/B=/nowhere", "/W=-1", "/LC=3"}, false, "T",
         "/nowhere", 0},
        {"/W not a number stops", {"/B=/nowhere", "/W=x", "/LC=3"}, false, "", "/nowhere", 0},
        {"no /LC leaves 0", {"/A=t", "/B=/tmp/Base"}, false, "T", "/tmp/Base", 0},
        {"/LC not a number", {"/LC=abc"}, false, "", "", 0},
        {"thousand separator removed", {"/LC=1.000"}, true, "", "", 1000},
        {"decimal comma", {"/LC=12,5"}, true, "", "", 12.5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        params = TParametresDemarrage{};
        EXPECT_EQ(Lit(c.args), c.complet);
        EXPECT_EQ(params.EtiquetteTitre, c.tag);
        EXPECT_EQ(params.BaseDonnees, c.base);
        EXPECT_DOUBLE_EQ(params.LimiteCalibre, c.limite);
    }
    // The real directory test, relative to the working directory: each of
    // two directories whose names differ only in case is found as given;
    // a third spelling names none.
    env.RepertoireExiste = nullptr;
    // The working directory is process-wide, so it is restored; EXPECT rather than ASSERT in the
    // loop keeps the restore always reached.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    for (const char* nom : {"base", "BASE", "Base"}) {
        params = TParametresDemarrage{};
        EXPECT_TRUE(Lit({std::string("/b=") + nom, "/LC=1"}));
        EXPECT_EQ(params.BaseDonnees, std::string(nom) == "Base" ? "" : nom);
    }
    std::filesystem::current_path(cwd);
}

}  // namespace
}  // namespace trev
