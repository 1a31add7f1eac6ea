#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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
    // Runs the tool; `as` prefixes the command (to run it as another user).
    static int Register(const std::string& path, const std::string& as = {}) {
        const std::string command = as + "'" + TREV_REGISTER_DB + "' '" + path + "' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string DataBase() {
        TRegistry reg(HKEY_CURRENT_USER);
        return reg.OpenKeyReadOnly(kProgramKey) ? reg.ReadString("DataBase") : "<no key>";
    }
    std::string Hive() const {
        std::ifstream in(dir_.Path() / "HKEY_CURRENT_USER.ini", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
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

// The hive holds other programs' values: they stay as they were, byte for
// byte; only the line of "DataBase" is added.
TEST_F(RegisterDbTest, OtherValuesStayByteForByte) {
    const std::string autres =
        "[Software%5COther%5CProgram]\n"
        "n=@Variant(\\0\\0\\0A)\n"
        "b=@ByteArray(\\xff)\n"
        "  list = a, \"b;c\"  ; comment\r\n"
        "\n"
        "[Software%5CVorn%5CTrevalonder7]\n"
        "Placement.Left=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n";
    dir_.Write("HKEY_CURRENT_USER.ini", autres);
    ASSERT_EQ(Register("/demo/db"), 0);
    EXPECT_EQ(Hive(), autres + "DataBase=str:/demo/db/\n");
    EXPECT_EQ(DataBase(), "/demo/db/");
}

// A hive that is a link to a file outside its folder: the tool records the
// directory in a file of its own in the link's place; the file linked to
// is left as it was. A hive that a save would push past what a read takes
// back is not written (the next start would find it empty).
TEST_F(RegisterDbTest, NeitherALinkedFileNorAFullHiveIsSpoilt) {
    test::TempDir dehors;
    const std::string autre = "[Software%5COther%5CProgram]\nkept=1\n";
    const auto cible = dehors.Write("theirs.ini", autre);
    const auto hive = dir_.Path() / "HKEY_CURRENT_USER.ini";
    std::filesystem::create_symlink(cible, hive);
    EXPECT_EQ(Register("/demo/db"), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(hive));
    EXPECT_EQ(Hive(), "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/demo/db/\n");
    std::ifstream in(cible, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), autre);

    const std::string plein = autre + std::string(kMaxHiveFileSize - 40 - autre.size() - 1, ';') + "\n";
    dir_.Write("HKEY_CURRENT_USER.ini", plein);
    EXPECT_EQ(Register("/a/rather/long/database/directory/name"), 1);
    EXPECT_EQ(Hive(), plein);
}

// Linux names are bytes, stored values are text: a directory whose name is
// not UTF-8 is refused (it would be recorded mangled), and nothing is
// written.
TEST_F(RegisterDbTest, ADirectoryNameThatIsNotUtf8IsRefused) {
    for (const char* nom : {"/data/caf\xE9/", "/data/\xC3(/", "/data/\xED\xA0\x80/"}) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(Register(nom), 2);
        EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "HKEY_CURRENT_USER.ini"));
    }
    EXPECT_EQ(Register("/data/caf\xC3\xA9"), 0);
    EXPECT_EQ(DataBase(), "/data/caf\xC3\xA9/");
}

// A hive that cannot be written, or that is there but cannot be read: the
// tool fails and the file stays as it was. The super-user may read and
// write any file and folder, so it runs the tool as an unprivileged user.
TEST_F(RegisterDbTest, AHiveThatCannotBeWrittenIsLeftAsItWas) {
    std::string as;
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || std::system("command -v setpriv > /dev/null") != 0)
            GTEST_SKIP() << "no unprivileged user to run the tool as";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        as = "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(gid) + " --clear-groups ";
    }
    const std::string contenu = "; mine\n[Software%5CVorn%5CTrevalonder7]\nDataBase=\n";
    const auto file = dir_.Write("HKEY_CURRENT_USER.ini", contenu);
    ASSERT_EQ(chown(dir_.Path().c_str(), uid, gid), 0);
    ASSERT_EQ(chown(file.c_str(), uid, gid), 0);
    struct Cas {
        const char* nom;
        mode_t fichier, dossier;
    };
    const Cas cas[] = {
        {"a read-only file", 0444, 0755},
        {"a read-only folder", 0644, 0555},
        {"a file that cannot be read", 0200, 0755},  // not replaced: what it holds is unknown
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        chmod(file.c_str(), c.fichier);
        chmod(dir_.Path().c_str(), c.dossier);
        EXPECT_EQ(Register("/demo/db", as), 1);
        EXPECT_EQ(Hive(), contenu);
        EXPECT_EQ(std::filesystem::directory_iterator(dir_.Path())->path(), file);  // nothing else
    }
    chmod(dir_.Path().c_str(), 0755);
}

}  // namespace
}  // namespace trev
