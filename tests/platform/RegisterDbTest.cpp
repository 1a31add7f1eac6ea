#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <string>

#include "platform/Registry.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

constexpr const char* kProgramKey = "Software\\Vorn\\Trevalonder7";

class RegisterDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetRegistryDir("");
        const char* old = std::getenv("TREVALONDER_REGISTRY_DIR");
        hadEnv_ = old != nullptr;
        savedEnv_ = old ? old : "";
        setenv("TREVALONDER_REGISTRY_DIR", dir_.Path().c_str(), 1);
    }
    void TearDown() override {
        hadEnv_ ? setenv("TREVALONDER_REGISTRY_DIR", savedEnv_.c_str(), 1) : unsetenv("TREVALONDER_REGISTRY_DIR");
    }
    static int Register(const std::string& path) {
        const std::string command = std::string("'") + TREV_REGISTER_DB + "' '" + path + "' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string DataBase() {
        TRegistry reg(HKEY_CURRENT_USER);
        return reg.OpenKeyReadOnly(kProgramKey) ? reg.ReadString("DataBase") : "<no key>";
    }
    static void SetDataBase(const std::string& text) {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        reg.WriteString("DataBase", text);
    }
    test::TempDir dir_;
    std::string savedEnv_;
    bool hadEnv_ = false;
};

TEST_F(RegisterDbTest, WritesOnlyWhenNoDatabaseIsRecorded) {
    EXPECT_EQ(Register("/demo/db"), 0);
    EXPECT_EQ(DataBase(), "/demo/db/");
    EXPECT_EQ(Register("/other"), 0);
    EXPECT_EQ(DataBase(), "/demo/db/");
    // An empty value, or a pair of quotes, counts as none.
    for (const char* none : {"", "\"\""}) {
        SetDataBase(none);
        EXPECT_EQ(Register("/new/"), 0);
        EXPECT_EQ(DataBase(), "/new/");
    }
    // The machine's hive is left alone.
    TRegistry machine(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.OpenKeyReadOnly(kProgramKey));
    EXPECT_EQ(Register(""), 2);
}

}  // namespace
}  // namespace trev
