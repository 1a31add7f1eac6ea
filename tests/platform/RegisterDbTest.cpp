#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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
    // Runs the tool with these arguments; its output and errors go to `out`.
    int Run(const std::vector<std::string>& args, std::string& out) const {
        std::string command = std::string("'") + TREV_REGISTER_DB + "'";
        for (const std::string& a : args) {
            command += " '";
            for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
            command += "'";
        }
        const auto sortie = bases_.Path() / "output.txt";
        command += " > '" + sortie.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(sortie, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out = s.str();
        std::filesystem::remove(sortie);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A database directory (with the marker file `marker`, none when empty)
    // under a folder that every user may read; its path ends with '/'.
    std::string Base(const std::string& name, const std::string& marker = "Trevalonder7DB.inf") const {
        const auto dir = bases_.Path() / name;
        std::filesystem::create_directories(dir);
        chmod(bases_.Path().c_str(), 0755);
        if (!marker.empty()) std::ofstream(dir / marker) << "base\n";
        return dir.string() + "/";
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
    test::TempDir bases_;
    std::string savedEnv_;
    bool hadEnv_ = false;
};

TEST_F(RegisterDbTest, WritesOnlyWhenNoDatabaseIsRecorded) {
    const std::string demo = Base("demo/db"), other = Base("other"), nouvelle = Base("new");
    EXPECT_EQ(Register(demo.substr(0, demo.size() - 1)), 0);
    EXPECT_EQ(DataBase(), demo);
    EXPECT_EQ(Register(other), 0);
    EXPECT_EQ(DataBase(), demo);
    // An empty value, or a pair of quotes, counts as none.
    for (const char* none : {"", "\"\""}) {
        SetDataBase(none);
        EXPECT_EQ(Register(nouvelle), 0);
        EXPECT_EQ(DataBase(), nouvelle);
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
    const std::string demo = Base("demo");
    ASSERT_EQ(Register(demo), 0);
    EXPECT_EQ(Hive(), autres + "DataBase=str:" + demo + "\n");
    EXPECT_EQ(DataBase(), demo);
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
    const std::string demo = Base("demo");
    EXPECT_EQ(Register(demo), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(hive));
    EXPECT_EQ(Hive(), "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:" + demo + "\n");
    std::ifstream in(cible, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), autre);

    const std::string plein = autre + std::string(kMaxHiveFileSize - 40 - autre.size() - 1, ';') + "\n";
    dir_.Write("HKEY_CURRENT_USER.ini", plein);
    EXPECT_EQ(Register(Base("a-rather-long-database-directory-name")), 1);
    EXPECT_EQ(Hive(), plein);
}

// Linux names are bytes, stored values are text: a directory whose name is
// not UTF-8 is refused (it would be recorded mangled), and nothing is
// written.
TEST_F(RegisterDbTest, ADirectoryNameThatIsNotUtf8IsRefused) {
    for (const char* nom : {"caf\xE9", "\xC3(", "\xED\xA0\x80"}) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(Register(Base(nom)), 2);
        EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "HKEY_CURRENT_USER.ini"));
    }
    const std::string utf8 = Base("caf\xC3\xA9");
    EXPECT_EQ(Register(utf8.substr(0, utf8.size() - 1)), 0);
    EXPECT_EQ(DataBase(), utf8);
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
    const std::string demo = Base("demo");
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
        EXPECT_EQ(Register(demo, as), 1);
        EXPECT_EQ(Hive(), contenu);
        EXPECT_EQ(std::filesystem::directory_iterator(dir_.Path())->path(), file);  // nothing else
    }
    chmod(dir_.Path().c_str(), 0755);
}

// A file-size limit (ulimit -f) below the size of the new hive: the tool's
// write fails as on a full disk, with exit code 1 and a message naming the
// file, which stays as it was; no lock file and no temporary file are left.
// The tool runs as it would be started, the signal of that limit at its
// default.
TEST_F(RegisterDbTest, AFileSizeLimitFailsTheSaveAndLeavesTheHive) {
    std::string contenu = "[Software%5COther%5CProgram]\n";
    while (contenu.size() < 8192) contenu += "; another program's comment\n";
    const auto file = dir_.Write("HKEY_CURRENT_USER.ini", contenu);
    const std::string demo = Base("demo");
    const auto sortie = bases_.Path() / "output.txt";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit limite{contenu.size(), contenu.size()};
        const int fd = ::open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0 || setrlimit(RLIMIT_FSIZE, &limite) != 0) _exit(100);
        std::signal(SIGXFSZ, SIG_DFL);
        sigset_t aucun;
        sigemptyset(&aucun);
        sigprocmask(SIG_SETMASK, &aucun, nullptr);
        execl(TREV_REGISTER_DB, TREV_REGISTER_DB, demo.c_str(), static_cast<char*>(nullptr));
        _exit(101);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::ifstream in(sortie, std::ios::binary);
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(sortie);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1) << message;
    EXPECT_NE(message.find("cannot write " + file.string()), std::string::npos) << message;
    EXPECT_EQ(Hive(), contenu);
    std::vector<std::string> entrees;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path())) entrees.push_back(e.path().filename());
    EXPECT_EQ(entrees, std::vector<std::string>{"HKEY_CURRENT_USER.ini"});
}

// What is no database directory, an unknown option or a value that does not
// read: a message that says so, exit code 2 and no settings written. --help
// answers with the usage, which names the settings file it would write, and
// writes nothing either.
TEST_F(RegisterDbTest, RefusesWhatIsNoDatabaseAndAnswersHelp) {
    const std::string sansMarqueur = Base("empty", ""), autre = Base("other.inf", "other.inf");
    const std::string demo = Base("demo");
    const std::string fichier = (bases_.Path() / "demo" / "Trevalonder7DB.inf").string();
    struct Cas {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const Cas cas[] = {
        {{"--help"}, 0, "usage: trev_register_db"},
        {{"-h"}, 0, "\n    " + (dir_.Path() / "HKEY_CURRENT_USER.ini").string() + "\n"},
        {{}, 2, "no database directory given"},
        {{""}, 2, "the database directory is empty"},
        {{"--bogus", demo}, 2, "unknown option: --bogus"},
        {{demo, "-x"}, 2, "unknown option: -x"},
        {{"/nonexistent/trevalonder"}, 2, "/nonexistent/trevalonder: no such directory"},
        {{fichier}, 2, "no such directory"},
        {{sansMarqueur}, 2, "no marker file"},
        {{autre}, 2, "no marker file"},
        {{demo, "SelectedFunction"}, 2, "not a value of the form name=type:value: SelectedFunction"},
        {{demo, "SelectedFunction=int:douze"}, 2, "name=type:value"},
        {{demo, "FicheModale=bool:oui"}, 2, "name=type:value"},
        {{demo, "X=text:x"}, 2, "name=type:value"},
    };
    for (const Cas& c : cas) {
        std::string trace;
        for (const auto& a : c.args) trace += "[" + a + "] ";
        SCOPED_TRACE(trace);
        std::string out;
        EXPECT_EQ(Run(c.args, out), c.code);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
    }
    // A directory named like an option, after "--"; the marker of another
    // product word, in other letter case.
    std::string out;
    const std::string option = Base("--help", "vintrek5db.INF");
    const auto ici = std::filesystem::current_path();
    std::filesystem::current_path(bases_.Path());
    EXPECT_EQ(Run({"--", "--help"}, out), 0) << out;
    std::filesystem::current_path(ici);
    EXPECT_EQ(DataBase(), option);
}

// A registered directory that is gone, or that holds no marker any more,
// is replaced, and the tool says so; the values of the first registration
// are written only then; a registered database that is there stays.
TEST_F(RegisterDbTest, ReplacesARegisteredDatabaseThatIsGoneAndKeepsOneThatIsThere) {
    const std::string premiere = Base("first"), seconde = Base("second"), troisieme = Base("third");
    std::string out;
    ASSERT_EQ(Run({premiere, "SelectedFunction=int:12", "CmbxConstructeur_Name=str:Vorelec a=b",
                   "FicheModale=bool:false", "Limite_Cal=float:250.5"},
                  out),
              0)
        << out;
    EXPECT_EQ(out, "database registered: " + premiere + "\n");
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKeyReadOnly(kProgramKey));
        EXPECT_EQ(reg.ReadString("DataBase"), premiere);
        EXPECT_EQ(reg.ReadInteger("SelectedFunction"), 12);
        EXPECT_EQ(reg.ReadString("CmbxConstructeur_Name"), "Vorelec a=b");
        EXPECT_FALSE(reg.ReadBool("FicheModale"));
        EXPECT_EQ(reg.ReadFloat("Limite_Cal"), 250.5);
    }
    EXPECT_EQ(Run({seconde, "SelectedFunction=int:1"}, out), 0);
    EXPECT_EQ(out, "database already registered: " + premiere + "\n");
    EXPECT_EQ(DataBase(), premiere);

    std::filesystem::remove(std::filesystem::path(premiere) / "Trevalonder7DB.inf");
    EXPECT_EQ(Run({seconde, "SelectedFunction=int:1"}, out), 0);
    EXPECT_EQ(out, "the registered database " + premiere + " holds no marker file\ndatabase registered: " + seconde +
                       "\n");
    EXPECT_EQ(DataBase(), seconde);

    std::filesystem::remove_all(seconde);
    EXPECT_EQ(Run({troisieme}, out), 0);
    EXPECT_EQ(out, "the registered database " + seconde + " is gone\ndatabase registered: " + troisieme + "\n");
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(kProgramKey));
    EXPECT_EQ(reg.ReadString("DataBase"), troisieme);
    EXPECT_EQ(reg.ReadInteger("SelectedFunction"), 12);  // the user's own, kept
}

}  // namespace
}  // namespace trev
