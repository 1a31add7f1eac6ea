#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "tests/support/TempDir.h"

namespace trev {
namespace {

constexpr const char* kProgramKey = "Software\\Vorn\\Trevalonder7";

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test works on hives of its own.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TREVALONDER_REGISTRY_DIR");
        savedEnv_ = old ? old : "";
        hadEnv_ = old != nullptr;
        UseDir(dir_.Path());
    }
    void TearDown() override {
        SetRegistryDir("");
        if (hadEnv_)
            setenv("TREVALONDER_REGISTRY_DIR", savedEnv_.c_str(), 1);
        else
            unsetenv("TREVALONDER_REGISTRY_DIR");
    }
    static void UseDir(const std::filesystem::path& dir) {
        SetRegistryDir("");
        setenv("TREVALONDER_REGISTRY_DIR", dir.c_str(), 1);
    }
    // Reads the hive back from a copy of its file, so that what is checked
    // is what the file holds.
    void UseCopyOfUserHive(const test::TempDir& copy) {
        std::filesystem::copy_file(HiveFileName(HKEY_CURRENT_USER), copy.Path() / "HKEY_CURRENT_USER.ini");
        UseDir(copy.Path());
    }
    test::TempDir dir_;
    std::string savedEnv_;
    bool hadEnv_ = false;
};

TEST_F(RegistryTest, HiveFilesFollowTheEnvironment) {
    EXPECT_EQ(HiveFileName(HKEY_CURRENT_USER), dir_.Dir() + "HKEY_CURRENT_USER.ini");
    EXPECT_EQ(HiveFileName(HKEY_LOCAL_MACHINE), dir_.Dir() + "HKEY_LOCAL_MACHINE.ini");
    EXPECT_EQ(HiveFileName(HKEY_CLASSES_ROOT), "");
    SetRegistryDir("/elsewhere");
    EXPECT_EQ(HiveFileName(HKEY_CURRENT_USER), "/elsewhere/HKEY_CURRENT_USER.ini");
    SetRegistryDir("");

    unsetenv("TREVALONDER_REGISTRY_DIR");
    const char* oldHome = std::getenv("XDG_CONFIG_HOME");
    const char* oldDirs = std::getenv("XDG_CONFIG_DIRS");
    const std::string savedHome = oldHome ? oldHome : "", savedDirs = oldDirs ? oldDirs : "";
    setenv("XDG_CONFIG_HOME", "/cfg/home", 1);
    setenv("XDG_CONFIG_DIRS", "/cfg/one:/cfg/two", 1);
    EXPECT_EQ(HiveFileName(HKEY_CURRENT_USER), "/cfg/home/Vorn/HKEY_CURRENT_USER.ini");
    EXPECT_EQ(HiveFileName(HKEY_LOCAL_MACHINE), "/cfg/one/Vorn/HKEY_LOCAL_MACHINE.ini");
    unsetenv("XDG_CONFIG_DIRS");
    EXPECT_EQ(HiveFileName(HKEY_LOCAL_MACHINE), "/etc/xdg/Vorn/HKEY_LOCAL_MACHINE.ini");
    oldHome ? setenv("XDG_CONFIG_HOME", savedHome.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    oldDirs ? setenv("XDG_CONFIG_DIRS", savedDirs.c_str(), 1) : unsetenv("XDG_CONFIG_DIRS");
    UseDir(dir_.Path());
}

TEST_F(RegistryTest, EveryTypeReadsBackAsWritten) {
    const std::string strings[] = {"", "C:/base/", "Sélectivité €", "@at", "str:x", "int:5", "a,b;c=d", "  blanks  ",
                                   "\"quoted\"", "two\nlines"};
    const std::int32_t ints[] = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    const double floats[] = {0.0, 0.1, -2.5, 1.0 / 3, 2147483647.0, 1e-300, 5e-324,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()};
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        for (std::size_t i = 0; i < std::size(strings); ++i) reg.WriteString("s" + std::to_string(i), strings[i]);
        for (std::size_t i = 0; i < std::size(ints); ++i) reg.WriteInteger("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(floats); ++i) reg.WriteFloat("f" + std::to_string(i), floats[i]);
        reg.WriteBool("yes", true);
        reg.WriteBool("no", false);
        EXPECT_TRUE(reg.Flush());
    }
    test::TempDir copy;
    UseCopyOfUserHive(copy);
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(kProgramKey));
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(reg.GetDataType("s" + std::to_string(i)), TRegDataType::rdString);
        EXPECT_EQ(reg.ReadString("s" + std::to_string(i)), strings[i]);
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(reg.ReadInteger("i" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const double v = reg.ReadFloat("f" + std::to_string(i));
        EXPECT_EQ(std::memcmp(&v, &floats[i], sizeof v), 0) << floats[i];
    }
    EXPECT_TRUE(reg.ReadBool("yes"));
    EXPECT_FALSE(reg.ReadBool("no"));
    EXPECT_EQ(reg.GetDataType("i0"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("f0"), TRegDataType::rdFloat);
    EXPECT_EQ(reg.GetDataType("yes"), TRegDataType::rdBoolean);
    EXPECT_EQ(reg.GetDataType("absent"), TRegDataType::rdUnknown);
}

TEST_F(RegistryTest, AbsentValuesAndOtherTypes) {
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
    reg.WriteInteger("Count", 3);
    reg.WriteString("Name", "x");
    EXPECT_EQ(reg.ReadString("Absent"), "");
    EXPECT_FALSE(reg.ValueExists("Absent"));
    EXPECT_THROW(reg.ReadInteger("Absent"), ERegistryException);
    EXPECT_THROW(reg.ReadFloat("Absent"), ERegistryException);
    EXPECT_THROW(reg.ReadBool("Absent"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Count"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Name"), ERegistryException);
    EXPECT_THROW(reg.ReadFloat("Count"), ERegistryException);
    EXPECT_TRUE(reg.ValueExists("Count"));
    EXPECT_TRUE(reg.DeleteValue("Count"));
    EXPECT_FALSE(reg.ValueExists("Count"));
    EXPECT_FALSE(reg.DeleteValue("Count"));
}

TEST_F(RegistryTest, KeysOpenForReadingOnlyWhenTheyExist) {
    TRegistry reg(HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.OpenKeyReadOnly(kProgramKey));
    EXPECT_FALSE(reg.OpenKey(kProgramKey, false));
    EXPECT_FALSE(reg.KeyExists(kProgramKey));
    EXPECT_FALSE(std::filesystem::exists(HiveFileName(HKEY_CURRENT_USER)));

    ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
    reg.WriteString("DataBase", "/base/");
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists(kProgramKey));
    EXPECT_TRUE(reg.KeyExists("Software\\Vorn"));
    EXPECT_TRUE(reg.KeyExists("\\software\\VORN\\"));
    EXPECT_FALSE(reg.KeyExists("Software\\Vor"));

    // Key paths and value names ignore letter case.
    ASSERT_TRUE(reg.OpenKeyReadOnly("SOFTWARE\\vorn\\trevalonder7"));
    EXPECT_EQ(reg.ReadString("database"), "/base/");
    EXPECT_THROW(reg.WriteString("DataBase", "other"), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue("DataBase"));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("software\\vorn\\trevalonder7", false));
    reg.WriteString("DATABASE", "/new/");
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKeyReadOnly(kProgramKey));
    EXPECT_EQ(reg.ReadString("DataBase"), "/new/");

    // The two hives are apart.
    TRegistry machine(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.OpenKeyReadOnly(kProgramKey));
    TRegistry other(HKEY_USERS);
    EXPECT_FALSE(other.OpenKey(kProgramKey, true));
    EXPECT_THROW(other.WriteString("x", "y"), ERegistryException);
}

TEST_F(RegistryTest, ValueNamesMayHoldPathDelimiters) {
    const std::string names[] = {"/usr/local/bin/trevalonder7", "a\\b", "100%", "%2F"};
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("Software\\Vorn\\Locales", true));
        for (const auto& n : names) reg.WriteString(n, "v" + n);
    }
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Vorn\\Locales"));
    for (const auto& n : names) EXPECT_EQ(reg.ReadString(n), "v" + n) << n;
    EXPECT_FALSE(reg.ValueExists("/usr"));
    EXPECT_FALSE(reg.KeyExists("Software\\Vorn\\Locales\\usr"));
}

TEST_F(RegistryTest, ACorruptHiveReadsAsEmptyAndTheNextSaveReplacesIt) {
    const auto file = HiveFileName(HKEY_CURRENT_USER);
    {
        std::ofstream out(file, std::ios::binary);
        out << "\x01\xFF garbage\n[Software%5CVorn%5CTrevalonder7\nDataBase=str:/old/\n";
    }
    {
        TRegistry reg(HKEY_CURRENT_USER);
        EXPECT_FALSE(reg.KeyExists(kProgramKey));
        EXPECT_FALSE(reg.OpenKeyReadOnly(kProgramKey));
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        EXPECT_EQ(reg.ReadString("DataBase"), "");
        reg.WriteString("DataBase", "/new/");
        EXPECT_TRUE(reg.Flush());
    }
    const std::string text = ReadFile(file);
    EXPECT_EQ(text.find("garbage"), std::string::npos);
    test::TempDir copy;
    UseCopyOfUserHive(copy);
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(kProgramKey));
    EXPECT_EQ(reg.ReadString("DataBase"), "/new/");
}

TEST_F(RegistryTest, AHiveThatCannotBeWrittenFailsTheFlush) {
    // The registry folder is a file: nothing can be written under it.
    const auto blocker = dir_.Write("blocker", "x");
    UseDir(blocker);
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
    reg.WriteString("DataBase", "/base/");
    EXPECT_FALSE(reg.Flush());
}

}  // namespace
}  // namespace trev
