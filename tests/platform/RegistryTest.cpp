#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

// The calls of this program to fsync and rename, recorded while a test asks
// for it ("fsync <the file's path>", "rename <from> <to>"), then passed on
// to the C library: what the saves really do, in the order they do it.
namespace {
std::mutex gAppelsMutex;
bool gEnregistre = false;
std::vector<std::string> gAppels;

void Note(const std::string& appel) {
    std::lock_guard<std::mutex> l(gAppelsMutex);
    if (gEnregistre) gAppels.push_back(appel);
}

std::string CheminDe(int fd) {
    char lien[4096];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), lien, sizeof lien - 1);
    return n > 0 ? std::string(lien, static_cast<std::size_t>(n)) : "?";
}
}  // namespace

extern "C" int fsync(int fd) {
    static const auto suivant = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    Note("fsync " + CheminDe(fd));
    return suivant(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto suivant = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    const int r = suivant(from, to);
    if (r == 0) Note(std::string("rename ") + from + " " + to);
    return r;
}

namespace trev {
namespace {

// While it lives, the calls above are recorded.
struct TAppels {
    TAppels() {
        std::lock_guard<std::mutex> l(gAppelsMutex);
        gAppels.clear();
        gEnregistre = true;
    }
    ~TAppels() {
        std::lock_guard<std::mutex> l(gAppelsMutex);
        gEnregistre = false;
    }
    std::vector<std::string> Vus() const {
        std::lock_guard<std::mutex> l(gAppelsMutex);
        return gAppels;
    }
};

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
        for (std::size_t i = 0; i < std::size(strings); ++i) reg.WriteString('s' + std::to_string(i), strings[i]);
        for (std::size_t i = 0; i < std::size(ints); ++i) reg.WriteInteger("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(floats); ++i) reg.WriteFloat('f' + std::to_string(i), floats[i]);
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

// Hives written by the earlier versions of the program, whose settings
// library escaped names and texts in its own way: every value reads back
// with its type and text; and what this version writes, that library reads
// as the same texts.
TEST_F(RegistryTest, FilesOfTheEarlierFormatReadBackWithTheirTypes) {
    struct Cas {
        const char* stocke;  // the name as the earlier versions gave it to the library
        std::string nom;
        std::string texte;   // with its type prefix
    };
    const Cas cas[] = {
        {"s0", "s0", "str:"},
        {"s1", "s1", "str:C:/base/"},
        {"s2", "s2", "str:Sélectivité € \xF0\x9F\x98\x80"},
        {"s3", "s3", "str:a, b;c=d"},
        {"s4", "s4", "str:  blanks  "},
        {"s5", "s5", "str:\"quoted\" and \\back\\slash\\"},
        {"s6", "s6", "str:two\nlines\tand\rreturn"},
        {"s7", "s7", std::string("str:\x01\x7F\x1F" "9\0" "01", 11)},
        {"s8", "s8", "str:@Variant(\\0\\0\\0A)"},
        {"s9", "s9", "str:;x#y[z]"},
        {"i", "i", "int:-2147483648"},
        {"f", "f", "float:0.1"},
        {"b", "b", "bool:true"},
        {"%2Fusr%2Flocal%2Fbin%2Ftrevalonder7", "/usr/local/bin/trevalonder7", "str:ENU"},
        {"100%25", "100%", "str:p"},
        {"%", "", "str:empty name"},
        {"Ünï code", "Ünï code", "str:u"},
        {"Placement.Left", "Placement.Left", "int:37"},
    };
    const QString fichier = QString::fromStdString(HiveFileName(HKEY_CURRENT_USER));
    {
        QSettings ancien(fichier, QSettings::IniFormat);
        ancien.setValue(QStringLiteral("General.x"), QStringLiteral("str:top"));
        ancien.beginGroup(QString::fromUtf8(kProgramKey));
        for (const Cas& c : cas) ancien.setValue(QString::fromUtf8(c.stocke), QString::fromStdString(c.texte));
        ancien.endGroup();
    }
    auto verifie = [&](TRegistry& reg) {
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.stocke);
            const std::string type = c.texte.substr(0, c.texte.find(':'));
            const std::string corps = c.texte.substr(c.texte.find(':') + 1);
            if (type == "str") {
                EXPECT_EQ(reg.GetDataType(c.nom), TRegDataType::rdString);
                EXPECT_EQ(reg.ReadString(c.nom), corps);
            } else if (type == "int") {
                EXPECT_EQ(reg.ReadInteger(c.nom), std::stoi(corps));
            } else if (type == "float") {
                EXPECT_EQ(reg.ReadFloat(c.nom), 0.1);
            } else {
                EXPECT_TRUE(reg.ReadBool(c.nom));
            }
        }
    };
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKeyReadOnly(kProgramKey));
        verifie(reg);
        EXPECT_EQ(reg.GetValueNames().size(), std::size(cas));
        reg.CloseKey();
        EXPECT_EQ(reg.ReadString("General.x"), "top");
    }

    // The same values written by this version.
    test::TempDir nouveau;
    UseDir(nouveau.Path());
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        for (const Cas& c : cas) {
            const std::string type = c.texte.substr(0, c.texte.find(':'));
            const std::string corps = c.texte.substr(c.texte.find(':') + 1);
            if (type == "str")
                reg.WriteString(c.nom, corps);
            else if (type == "int")
                reg.WriteInteger(c.nom, std::stoi(corps));
            else if (type == "float")
                reg.WriteFloat(c.nom, 0.1);
            else
                reg.WriteBool(c.nom, true);
        }
        ASSERT_TRUE(reg.Flush());
    }
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKeyReadOnly(kProgramKey));
        verifie(reg);
    }
    QSettings ancien(QString::fromStdString(HiveFileName(HKEY_CURRENT_USER)), QSettings::IniFormat);
    EXPECT_EQ(ancien.status(), QSettings::NoError);
    ancien.beginGroup(QString::fromUtf8(kProgramKey));
    for (const Cas& c : cas)
        EXPECT_EQ(ancien.value(QString::fromUtf8(c.stocke)).toString().toStdString(), c.texte) << c.stocke;
}

// What the program does not know stays as it was, byte for byte and in its
// place; its own values are changed where they stand, new ones go to the
// end of their key, a new key to the end of the file.
TEST_F(RegistryTest, OtherLinesStayByteForByteThroughSaves) {
    const std::string avant =
        "; r\xC3\xA9glages\r\n"
        "[General]\n"
        "x=1\n"
        "\n"
        "[Software%5COther%5CProgram]\n"
        "n=@Variant(\\0\\0\\0A)\n"
        "b=@ByteArray(\\xff\\0)\n"
        "  key = \"a, b\" ; comment\n"
        "sub\\key=@Invalid()\n"
        "\n"
        "[Software%5CVorn%5CTrevalonder7]\r\n"
        "Kept=str:yes\n"
        "X=@Variant(\\0\\0\\0A)\n"
        "database=str:/old/\r\n"
        "Count=int:1\n"
        "Old=str:gone\n"
        "Count=int:0\n"
        "\n"
        "# the last key\n"
        "[Software%5CVorn%5CTrevalonder7%5CSub]\n"
        "Placement.Left=int:4";
    const auto file = dir_.Write("HKEY_CURRENT_USER.ini", avant);
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        EXPECT_EQ(reg.ReadString("X"), std::string("@Variant(\0\0\0A)", 14));
        EXPECT_EQ(reg.ReadInteger("Count"), 0);  // the last line of a name
        reg.WriteString("DataBase", "/new/");
        reg.WriteInteger("Count", 2);
        EXPECT_TRUE(reg.DeleteValue("Old"));
        reg.WriteString("New", "a,b");
        reg.CloseKey();
        ASSERT_TRUE(reg.OpenKey("Software\\Vorn\\Fresh", true));
        reg.WriteBool("v", false);
        ASSERT_TRUE(reg.Flush());
    }
    EXPECT_EQ(ReadFile(file),
              "; r\xC3\xA9glages\r\n"
              "[General]\n"
              "x=1\n"
              "\n"
              "[Software%5COther%5CProgram]\n"
              "n=@Variant(\\0\\0\\0A)\n"
              "b=@ByteArray(\\xff\\0)\n"
              "  key = \"a, b\" ; comment\n"
              "sub\\key=@Invalid()\n"
              "\n"
              "[Software%5CVorn%5CTrevalonder7]\r\n"
              "Kept=str:yes\n"
              "X=@Variant(\\0\\0\\0A)\n"
              "database=str:/new/\r\n"
              "Count=int:2\n"
              "New=\"str:a,b\"\n"
              "\n"
              "# the last key\n"
              "[Software%5CVorn%5CTrevalonder7%5CSub]\n"
              "Placement.Left=int:4\n"
              "\n"
              "[Software%5CVorn%5CFresh]\n"
              "v=bool:false\n");
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Other\\Program"));
    EXPECT_EQ(reg.ReadString("key"), "a, b");
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"n", "b", "key"}));
}

// Lines that are not text, or of no form, are dropped at the next save,
// with a section whose header lacks its ']'; the rest reads and stays.
TEST_F(RegistryTest, LinesThatDoNotReadAreDroppedAtTheNextSave) {
    const std::string garbage = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR=\xFF\xFE\n", 20) +
                                "a=\xC3(\n"             // not UTF-8
                                "b=\xED\xA0\x80\n"    // a surrogate
                                "no equals sign\n"
                                "=no name\n"
                                "[Broken\n"
                                "DataBase=str:/lost/\n"
                                "[Software%5CVorn%5CTrevalonder7]\n"
                                "DataBase=str:/kept/\n"
                                "c=\x01\n"
                                "d=caf\xC3\xA9\t\x7F\n";
    const auto file = dir_.Write("HKEY_CURRENT_USER.ini", garbage);
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
    EXPECT_EQ(reg.ReadString("DataBase"), "/kept/");
    EXPECT_FALSE(reg.KeyExists("Broken"));
    reg.WriteInteger("n", 1);
    ASSERT_TRUE(reg.Flush());
    EXPECT_EQ(ReadFile(file), "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/kept/\nd=caf\xC3\xA9\t\x7F\nn=int:1\n");
}

// A hive file that is not a regular file, or larger than 1 MiB, reads as
// empty without being read; a save replaces a file, never a folder, and
// never grows one past what a read takes back.
TEST_F(RegistryTest, UnreadableHiveFilesReadAsEmpty) {
    const std::string valide = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/base/\n";
    auto rempli = [&](std::size_t taille) { return valide + std::string(taille - valide.size() - 1, ';') + "\n"; };
    struct Cas {
        const char* nom;
        std::function<void(const std::string&)> fait;
        bool lu, ecrit;
    };
    const Cas cas[] = {
        {"exactly 1 MiB", [&](const std::string& f) { std::ofstream(f, std::ios::binary) << rempli(kMaxHiveFileSize); },
         true, false},
        {"one byte more", [&](const std::string& f) { std::ofstream(f, std::ios::binary) << rempli(kMaxHiveFileSize + 1); },
         false, true},
        {"2 GB sparse",
         [&](const std::string& f) {
             std::ofstream(f, std::ios::binary) << valide;
             std::filesystem::resize_file(f, std::uintmax_t{2} << 30);
         },
         false, true},
        {"a folder", [](const std::string& f) { std::filesystem::create_directory(f); }, false, false},
        {"a pipe", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::TempDir d;
        UseDir(d.Path());
        const std::string f = HiveFileName(HKEY_CURRENT_USER);
        c.fait(f);
        const std::string avant = std::filesystem::is_regular_file(f) && c.lu ? ReadFile(f) : std::string();
        TRegistry reg(HKEY_CURRENT_USER);
        EXPECT_EQ(reg.KeyExists(kProgramKey), c.lu);
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        EXPECT_EQ(reg.ReadString("DataBase"), c.lu ? "/base/" : "");
        reg.WriteInteger("n", 1);
        EXPECT_EQ(reg.Flush(), c.ecrit);
        if (!c.ecrit && c.lu) {
            EXPECT_EQ(ReadFile(f), avant);
        } else if (!c.ecrit) {
            EXPECT_TRUE(std::filesystem::is_directory(f));
        } else if (!c.lu) {
            EXPECT_EQ(ReadFile(f), "[Software%5CVorn%5CTrevalonder7]\nn=int:1\n");
        }
    }
}

// A write that cannot be made fails the flush and leaves the file as it
// was. The super-user writes into read-only files and folders: those two
// cases run only for another user (trev_register_db's test drops to an
// unprivileged user for them).
// A first save makes the hive's folder and every folder above it, given
// absolute or relative to the current folder.
TEST_F(RegistryTest, AFirstSaveMakesTheHiveFolder) {
    test::TempDir d;
    const std::filesystem::path ici = std::filesystem::current_path();
    std::filesystem::current_path(d.Path());
    for (const std::string& dossier : {(d.Path() / "a" / "b").string(), std::string("c/d")}) {
        SCOPED_TRACE(dossier);
        SetRegistryDir(dossier);
        {
            TRegistry reg(HKEY_CURRENT_USER);
            ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
            reg.WriteString("DataBase", "/base/");
            EXPECT_TRUE(reg.Flush());
        }
        TRegistry relu(HKEY_CURRENT_USER);
        ASSERT_TRUE(relu.OpenKey(kProgramKey, false));
        EXPECT_EQ(relu.ReadString("DataBase"), "/base/");
        EXPECT_TRUE(std::filesystem::is_regular_file(d.Path() / dossier / "HKEY_CURRENT_USER.ini"));
    }
    std::filesystem::current_path(ici);
    SetRegistryDir("");
    UseDir(dir_.Path());
}

TEST_F(RegistryTest, AHiveThatCannotBeWrittenFailsTheFlush) {
    const std::string contenu = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/old/\n";
    struct Cas {
        const char* nom;
        bool racineAussi;  // holds for the super-user too
        std::function<void(const test::TempDir&)> fait;
    };
    const Cas cas[] = {
        // The registry folder is a file: nothing can be written under it.
        {"the folder is a file", true, [](const test::TempDir& d) { UseDir(d.Write("blocker", "x")); }},
        {"a folder in the file's place", true,
         [](const test::TempDir& d) { std::filesystem::create_directory(d.Path() / "HKEY_CURRENT_USER.ini"); }},
        {"a read-only file", false,
         [&](const test::TempDir& d) { chmod(d.Write("HKEY_CURRENT_USER.ini", contenu).c_str(), 0444); }},
        {"a read-only folder", false,
         [&](const test::TempDir& d) {
             d.Write("HKEY_CURRENT_USER.ini", contenu);
             chmod(d.Path().c_str(), 0555);
         }},
    };
    for (const Cas& c : cas) {
        if (!c.racineAussi && geteuid() == 0) continue;
        SCOPED_TRACE(c.nom);
        test::TempDir d;
        UseDir(d.Path());
        c.fait(d);
        const std::string f = HiveFileName(HKEY_CURRENT_USER);
        const bool dossier = std::filesystem::is_directory(f);
        const std::string avant = dossier ? std::string() : ReadFile(f);
        {
            TRegistry reg(HKEY_CURRENT_USER);
            ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
            reg.WriteString("DataBase", "/base/");
            EXPECT_FALSE(reg.Flush());
            EXPECT_EQ(reg.ReadString("DataBase"), dossier ? "" : std::string(avant.empty() ? "" : "/old/"));
        }
        if (dossier)
            EXPECT_TRUE(std::filesystem::is_directory(f));
        else
            EXPECT_EQ(ReadFile(f), avant);
        chmod(d.Path().c_str(), 0755);
    }
}

// A hive, or its lock file, that is a symbolic link: the link is never
// followed. It reads as no file, and the save puts a file of its own in
// the link's place; what the link points to (outside the hive folder here)
// is left exactly as it was, and a dangling link's target is never made.
TEST_F(RegistryTest, ASaveReplacesALinkNeverWhatItPointsTo) {
    const std::string ailleurs = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/elsewhere/\n";
    struct Cas {
        const char* nom;
        const char* lien;  // the name that is a link
        bool pendant;      // its target does not exist
    };
    const Cas cas[] = {
        {"the hive, to a file", "HKEY_CURRENT_USER.ini", false},
        {"the hive, dangling", "HKEY_CURRENT_USER.ini", true},
        {"the lock, to a file", "HKEY_CURRENT_USER.ini.lock", false},
        {"the lock, dangling", "HKEY_CURRENT_USER.ini.lock", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::TempDir hives, dehors;
        UseDir(hives.Path());
        const auto cible = dehors.Path() / "target.ini";
        if (!c.pendant) dehors.Write("target.ini", ailleurs);
        std::filesystem::create_symlink(cible, hives.Path() / c.lien);
        {
            TRegistry reg(HKEY_CURRENT_USER);
            ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
            EXPECT_EQ(reg.ReadString("DataBase"), "");
            reg.WriteString("DataBase", "/mine/");
            EXPECT_TRUE(reg.Flush());
        }
        const auto f = hives.Path() / "HKEY_CURRENT_USER.ini";
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(f)));
        EXPECT_EQ(ReadFile(f), "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/mine/\n");
        if (c.pendant) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(cible)));
        } else {
            EXPECT_EQ(ReadFile(cible), ailleurs);
        }
        // Nothing is left beside the hive: no lock, no temporary file.
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(hives.Path())) n += e.path() != f;
        EXPECT_EQ(n, 0u);
    }
}

// A save whose text would be larger than a read takes fails, and the file
// stays as it was (else the next start would read it as empty).
TEST_F(RegistryTest, ASaveNeverWritesWhatAReadWouldNotTakeBack) {
    const std::string debut = "; another program's\n[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/base/\n";
    const std::string contenu = debut + std::string(kMaxHiveFileSize - 40 - debut.size() - 1, ';') + "\n";
    const auto f = dir_.Write("HKEY_CURRENT_USER.ini", contenu);
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
        reg.WriteString("Long", std::string(40, 'x'));
        EXPECT_FALSE(reg.Flush());
        EXPECT_FALSE(reg.ValueExists("Long"));
        EXPECT_EQ(reg.ReadString("DataBase"), "/base/");
    }
    EXPECT_EQ(ReadFile(f), contenu);
    // What fits is written, up to the limit itself.
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
    reg.WriteString("Court", std::string(40 - 11, 'x'));
    EXPECT_TRUE(reg.Flush());
    EXPECT_EQ(std::filesystem::file_size(f), kMaxHiveFileSize);
    TRegistry relu(HKEY_CURRENT_USER);
    ASSERT_TRUE(relu.OpenKeyReadOnly(kProgramKey));
    EXPECT_EQ(relu.ReadString("Court"), std::string(29, 'x'));
}

// A section header that does not read (not text, or without its ']') opens
// a section of no key: its values and comments go with it at the next save
// and are never read as values of the section above.
TEST_F(RegistryTest, TheLinesOfABadHeaderBelongToNoKey) {
    const std::string mien = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/mine/\n";
    const char* entetes[] = {"[Other\xFFProgram]", "[Other\x01Program]", "  [Other%5CProgram\xC3]\r", "[Broken"};
    for (const char* entete : entetes) {
        SCOPED_TRACE(entete);
        const auto f = dir_.Write("HKEY_CURRENT_USER.ini", mien + entete +
                                                               "\n; their comment\n\nDataBase=str:/foreign/\n"
                                                               "Other=str:x\n[Next]\nkept=1\n");
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
        EXPECT_EQ(reg.ReadString("DataBase"), "/mine/");
        EXPECT_FALSE(reg.ValueExists("Other"));
        reg.WriteInteger("n", 1);
        ASSERT_TRUE(reg.Flush());
        EXPECT_EQ(ReadFile(f), mien + "n=int:1\n[Next]\nkept=1\n");
    }
}

// Another holder keeps the lock past the wait: the save fails and the file
// is left alone.
TEST_F(RegistryTest, ASaveWaitsForTheLockThenFailsLeavingTheFile) {
    const std::string contenu = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/old/\n";
    const auto f = dir_.Write("HKEY_CURRENT_USER.ini", contenu);
    const std::string verrou = f.string() + ".lock";
    const int fd = ::open(verrou.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kProgramKey, false));
    reg.WriteString("DataBase", "/new/");
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_FALSE(reg.Flush());
    EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::seconds(4));
    EXPECT_EQ(ReadFile(f), contenu);
    EXPECT_EQ(reg.ReadString("DataBase"), "/old/");
    EXPECT_TRUE(std::filesystem::exists(verrou));  // the holder's, not removed
    ::close(fd);
    // Let go: the next save goes through.
    reg.WriteString("DataBase", "/new/");
    EXPECT_TRUE(reg.Flush());
    EXPECT_EQ(ReadFile(f), "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/new/\n");
}

// When no temporary file can be made beside the hive (a folder the user
// cannot write into, the file itself writable), the save fails: it never
// writes into the file in place. The super-user writes anywhere, so the
// save runs as an unprivileged user in a child process.
TEST_F(RegistryTest, ASaveThatCannotMakeItsTemporaryFileNeverWritesInPlace) {
    const std::string contenu = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/old/\n";
    const auto f = dir_.Write("HKEY_CURRENT_USER.ini", contenu);
    // A lock file left by an earlier save: the lock can be taken.
    const auto verrou = dir_.Write("HKEY_CURRENT_USER.ini.lock", "");
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) GTEST_SKIP() << "no unprivileged user to save as";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    ASSERT_EQ(chown(dir_.Path().c_str(), uid, gid), 0);
    ASSERT_EQ(chown(f.c_str(), uid, gid), 0);
    ASSERT_EQ(chown(verrou.c_str(), uid, gid), 0);
    chmod(f.c_str(), 0644);
    chmod(verrou.c_str(), 0644);
    chmod(dir_.Path().c_str(), 0555);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && (setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0)) _exit(3);
        TRegistry reg(HKEY_CURRENT_USER);
        if (!reg.OpenKey(kProgramKey, false)) _exit(4);
        reg.WriteString("DataBase", "/new/");
        _exit(reg.Flush() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    chmod(dir_.Path().c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(f), contenu);
}

// Two objects (or two programs) writing the same hive: each save applies
// its own writes to the file as it is then.
TEST_F(RegistryTest, WritersOfOneHiveKeepEachOthersValues) {
    TRegistry a(HKEY_CURRENT_USER), b(HKEY_CURRENT_USER);
    ASSERT_TRUE(a.OpenKey(kProgramKey, true));
    ASSERT_TRUE(b.OpenKey(kProgramKey, true));
    a.WriteString("A", "a");
    b.WriteString("B", "b");
    ASSERT_TRUE(b.Flush());
    ASSERT_TRUE(a.Flush());
    TRegistry c(HKEY_CURRENT_USER);
    ASSERT_TRUE(c.OpenKeyReadOnly(kProgramKey));
    EXPECT_EQ(c.ReadString("A"), "a");
    EXPECT_EQ(c.ReadString("B"), "b");
    EXPECT_FALSE(std::filesystem::exists(HiveFileName(HKEY_CURRENT_USER) + ".lock"));
}


constexpr uid_t kNobody = 65534;

// Starts `body` in a child process, run as the user nobody when this one is
// the super-user; the child ends with the code that `body` returns.
pid_t StartAsNobody(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                           setresuid(kNobody, kNobody, kNobody) != 0))
        _exit(100);
    _exit(body());
}

// The exit code of a child, -1 when it did not exit.
int ExitCode(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A save of the value DataBase: its exit code 0 when the save went
// through, 1 when it failed.
int SaveDataBase(const char* base) {
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(kProgramKey, true)) return 2;
    reg.WriteString("DataBase", base);
    return reg.Flush() ? 0 : 1;
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Savers at once (each a process started by `start`), each saving values
// of its own one at a time, then the process `poseur` stopped: how many
// values saved are not in the hive (every saver's save is to succeed).
int ValuesLost(int savers, int saves, pid_t poseur, const std::function<pid_t(const std::function<int()>&)>& start) {
    std::vector<pid_t> pids;
    for (int i = 0; i < savers; ++i) {
        pids.push_back(start([i, saves] {
            TRegistry reg(HKEY_CURRENT_USER);
            if (!reg.OpenKey(kProgramKey, true)) return 2;
            for (int k = 0; k < saves; ++k) {
                reg.WriteInteger("S" + std::to_string(i) + "_" + std::to_string(k), k);
                if (!reg.Flush()) return 1;
            }
            return 0;
        }));
    }
    for (const pid_t pid : pids) EXPECT_EQ(ExitCode(pid), 0);
    ::kill(poseur, SIGKILL);
    ExitCode(poseur);
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKeyReadOnly(kProgramKey)) return savers * saves;
    int perdues = 0;
    for (int i = 0; i < savers; ++i)
        for (int k = 0; k < saves; ++k) perdues += !reg.ValueExists("S" + std::to_string(i) + "_" + std::to_string(k));
    return perdues;
}

// A lock file that a run as another user (the super-user here) left in the
// user's own folder: read-only, it takes the lock as well (a descriptor
// opened for reading is all a lock needs), and one its owner holds keeps
// the save waiting; one that cannot be opened at all is replaced, when the
// folder can be written. Either way the lock file goes as the save lets go
// of it, and every line of the hive but the value saved stays as it was.
TEST_F(RegistryTest, ALockFileLeftByAnotherUserNeverBlocksASave) {
    if (geteuid() != 0) GTEST_SKIP() << "a lock file of another user is made by the super-user";
    const std::string avant = "; kept\n[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/old/\nAutre=int:7\n";
    const std::string apres = "; kept\n[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/new/\nAutre=int:7\n";
    struct Cas {
        const char* nom;
        mode_t verrou, dossier;
        int tenuMs;  // how long the lock file's owner holds it
        bool enregistre;
    };
    const Cas cas[] = {
        {"readable", 0444, 0755, 0, true},
        {"readable, held by its owner for a while", 0444, 0755, 300, true},
        {"that cannot be opened", 0000, 0755, 0, true},
        {"that cannot be opened, in a folder the user cannot write", 0000, 0555, 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::TempDir d;
        UseDir(d.Path());
        const auto f = d.Write("HKEY_CURRENT_USER.ini", avant);
        ASSERT_EQ(chown(f.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(d.Path().c_str(), kNobody, kNobody), 0);
        const std::string verrou = f.string() + ".lock";
        const int fd = ::open(verrou.c_str(), O_RDONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fchmod(fd, c.verrou), 0);
        if (c.tenuMs > 0) {
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        }
        ASSERT_EQ(chmod(d.Path().c_str(), c.dossier), 0);
        // The child lets go of its copy of the owner's descriptor, which
        // would hold the owner's lock.
        const pid_t pid = StartAsNobody([fd] {
            ::close(fd);
            return SaveDataBase("/new/");
        });
        if (c.tenuMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.tenuMs));
            EXPECT_EQ(ReadFile(f), avant);  // not while the owner holds it
        }
        ::close(fd);
        EXPECT_EQ(ExitCode(pid), c.enregistre ? 0 : 1);
        chmod(d.Path().c_str(), 0755);
        EXPECT_EQ(ReadFile(f), c.enregistre ? apres : avant);
        if (c.enregistre) {
            EXPECT_EQ(Entries(d.Path()), std::vector<std::string>{"HKEY_CURRENT_USER.ini"});
        } else {
            const std::vector<std::string> laisses = {"HKEY_CURRENT_USER.ini", "HKEY_CURRENT_USER.ini.lock"};
            EXPECT_EQ(Entries(d.Path()), laisses);
            struct stat st {};
            ASSERT_EQ(::lstat(verrou.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, 0u);
            EXPECT_EQ(st.st_mode & 07777, c.verrou);
        }
    }
}

// Savers that find a link in the lock's place (planted again whenever the
// name is free): each puts a lock file of its own there without ever
// removing another saver's, so that they hold the lock one at a time and
// no saver's values are lost; the link's target is never made.
TEST_F(RegistryTest, SaversThatFindALinkInTheLocksPlaceHoldTheLockOneAtATime) {
    const std::string verrou = HiveFileName(HKEY_CURRENT_USER) + ".lock";
    const std::string cible = (dir_.Path() / "cible").string();
    const pid_t poseur = fork();
    ASSERT_GE(poseur, 0);
    if (poseur == 0) {
        for (;;) ::symlink(cible.c_str(), verrou.c_str());
    }
    const auto lance = [](const std::function<int()>& body) {
        const pid_t pid = fork();
        if (pid == 0) _exit(body());
        return pid;
    };
    EXPECT_EQ(ValuesLost(4, 25, poseur, lance), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(cible)));
}

// A save killed between its temporary file and the rename leaves that file;
// the next save removes it, and every other entry under a temporary name of
// the hive whose process is gone, whatever a saver killed half way can
// leave there (a file, or what a lock file's place held when it was
// exchanged out: a link, which is removed and never followed, a pipe, a
// socket). What is not one (an entry of a process still there, a folder,
// another name, another hive's) stays. After every kill the hive holds a
// whole text: what it held before, with the value of one of the saves.
TEST_F(RegistryTest, ASaveRemovesTheTemporaryFilesOfKilledSaves) {
    std::string commentaires;
    for (int i = 0; commentaires.size() < 400 * 1024; ++i)
        commentaires += "; line " + std::to_string(i) + " of a long comment\n";
    const std::string cle = commentaires + "[Software%5CVorn%5CTrevalonder7]\n";
    const std::string avant = cle + "DataBase=str:/old/\n";
    const auto f = dir_.Write("HKEY_CURRENT_USER.ini", avant);
    const std::string hive = f.filename().string();
    auto temporaires = [&] {
        std::vector<std::string> t;
        for (const std::string& e : Entries(dir_.Path()))
            if (e.rfind(hive + ".tmp", 0) == 0) t.push_back(e);
        return t;
    };
    // Real saves, killed at random moments, until one leaves its file.
    std::srand(static_cast<unsigned>(getpid()));
    int essais = 0;
    while (temporaires().empty() && essais++ < 100) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TRegistry reg(HKEY_CURRENT_USER);
            if (!reg.OpenKey(kProgramKey, false)) _exit(2);
            for (int k = 0;; ++k) {
                reg.WriteInteger("n", k);
                reg.Flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + std::rand() % 30000));
        ::kill(pid, SIGKILL);
        ExitCode(pid);
        const std::string texte = ReadFile(f);
        ASSERT_EQ(texte.substr(0, avant.size()), avant);
        const std::string reste = texte.substr(avant.size());
        EXPECT_TRUE(reste.empty() || (reste.rfind("n=int:", 0) == 0 && reste.back() == '\n')) << reste;
    }
    RecordProperty("kills", essais);
    const std::vector<std::string> tues = temporaires();
    // And one made by hand by a process that was killed.
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    const pid_t mort = fork();
    ASSERT_GE(mort, 0);
    if (mort == 0) {
        const std::string t = f.string() + ".tmp" + std::to_string(getpid()) + "-123-0";
        std::ofstream(t) << avant << "n=int:99\n";
        ::write(tube[1], "x", 1);
        pause();
    }
    char x;
    ASSERT_EQ(::read(tube[0], &x, 1), 1);
    ::kill(mort, SIGKILL);
    ExitCode(mort);
    ::close(tube[0]);
    ::close(tube[1]);
    const std::string m = std::to_string(mort), vivant = std::to_string(getpid());
    const auto dehors = dir_.Write("dehors", "target");
    // Left by the killed process: a link to a file outside, a dangling one,
    // a pipe, a socket, a file no one may read.
    std::filesystem::create_symlink(dehors, f.string() + ".tmp" + m + "-1-1");
    std::filesystem::create_symlink(dir_.Path() / "absent", f.string() + ".tmp" + m + "-1-3");
    ASSERT_EQ(mkfifo((f.string() + ".tmp" + m + "-1-4").c_str(), 0600), 0);
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        const std::string nom = f.string() + ".tmp" + m + "-1-5";
        ASSERT_LT(nom.size(), sizeof adresse.sun_path);
        std::strcpy(adresse.sun_path, nom.c_str());
        ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
        ::close(s);
    }
    chmod(dir_.Write(hive + ".tmp" + m + "-1-6", "x").c_str(), 0000);
    std::filesystem::create_directory(f.string() + ".tmp" + m + "-1-2");
    dir_.Write(hive + ".tmp" + m + "-1-2/inside", "kept");
    ASSERT_EQ(mkfifo((f.string() + ".tmp" + vivant + "-1-4").c_str(), 0600), 0);
    const std::vector<std::string> gardes = {
        hive + ".tmp" + vivant + "-1-0", hive + ".tmp" + vivant + "-1-4",  // a process still there
        hive + ".tmp" + m + "-1-2",
        hive + ".tmp" + m, hive + ".tmp" + m + "-1", hive + ".tmp" + m + "-1-2x", hive + ".tmp-1-2",
        "HKEY_LOCAL_MACHINE.ini.tmp" + m + "-1-0", "x" + hive + ".tmp" + m + "-1-0"};
    for (const std::string& g : gardes)
        if (!std::filesystem::exists(std::filesystem::symlink_status(dir_.Path() / g))) dir_.Write(g, "kept");
    EXPECT_EQ(SaveDataBase("/new/"), 0);
    std::vector<std::string> attendus = gardes;
    attendus.push_back(hive);
    attendus.push_back("dehors");
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(Entries(dir_.Path()), attendus) << tues.size() << " left by " << essais << " kills";
    EXPECT_EQ(ReadFile(dehors), "target");
    EXPECT_EQ(ReadFile(dir_.Path() / (hive + ".tmp" + m + "-1-2") / "inside"), "kept");
    EXPECT_EQ(ReadFile(f).rfind(cle + "DataBase=str:/new/\n", 0), 0u);
}

// A save that fails once its temporary file is made (the file cannot be
// written whole; its place is a folder, so that the rename fails) leaves
// the hive as it was, and neither its temporary file nor the lock.
TEST_F(RegistryTest, ASaveThatFailsMidWayLeavesNothingBehind) {
    const std::string avant = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/old/\n";
    struct Cas {
        const char* nom;
        bool dossier;  // a folder in the hive's place, else a file that cannot grow
    };
    for (const Cas c : {Cas{"the file cannot be written whole", false}, Cas{"a folder in the file's place", true}}) {
        SCOPED_TRACE(c.nom);
        test::TempDir d;
        UseDir(d.Path());
        const auto f = d.Path() / "HKEY_CURRENT_USER.ini";
        if (c.dossier)
            std::filesystem::create_directory(f);
        else
            d.Write(f.filename(), avant);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The process may write no file larger than the hive is now.
            const rlimit limite{avant.size(), avant.size()};
            std::signal(SIGXFSZ, SIG_IGN);
            if (!c.dossier && setrlimit(RLIMIT_FSIZE, &limite) != 0) _exit(3);
            TRegistry reg(HKEY_CURRENT_USER);
            if (!reg.OpenKey(kProgramKey, true)) _exit(2);
            reg.WriteString("DataBase", std::string(1000, 'x'));
            _exit(reg.Flush() ? 1 : 0);
        }
        EXPECT_EQ(ExitCode(pid), 0);
        if (c.dossier)
            EXPECT_TRUE(std::filesystem::is_directory(f));
        else
            EXPECT_EQ(ReadFile(f), avant);
        EXPECT_EQ(Entries(d.Path()), std::vector<std::string>{"HKEY_CURRENT_USER.ini"});
    }
}

// A save writes its new file whole and syncs it under its temporary name,
// renames it over the hive, and only then syncs the folder, so that the new
// name survives a power cut (the calls recorded as the C library gets
// them).
TEST_F(RegistryTest, ASaveSyncsItsFileThenRenamesItThenSyncsTheFolder) {
    const auto f = dir_.Write("HKEY_CURRENT_USER.ini", "; kept\n");
    const std::string dossier = std::filesystem::canonical(dir_.Path()).string();
    const std::string hive = std::filesystem::canonical(f).string();
    std::vector<std::string> vus;
    {
        TAppels appels;
        ASSERT_EQ(SaveDataBase("/new/"), 0);
        vus = appels.Vus();
    }
    std::string bilan;
    for (const std::string& v : vus) bilan += v + "\n";
    SCOPED_TRACE(bilan);
    std::size_t renomme = vus.size();
    std::string temporaire;
    for (std::size_t i = 0; i < vus.size(); ++i) {
        std::istringstream mots(vus[i]);
        std::string appel, de, vers;
        mots >> appel >> de >> vers;
        if (appel != "rename" || std::filesystem::weakly_canonical(vers).string() != hive) continue;
        EXPECT_EQ(renomme, vus.size()) << "renamed twice";
        renomme = i;
        temporaire = std::filesystem::weakly_canonical(de).string();
    }
    ASSERT_LT(renomme, vus.size()) << "the new file is never renamed over the hive";
    EXPECT_EQ(temporaire.rfind(hive + ".tmp", 0), 0u) << temporaire;
    const auto avant = std::find(vus.begin(), vus.begin() + static_cast<std::ptrdiff_t>(renomme), "fsync " + temporaire);
    EXPECT_NE(avant, vus.begin() + static_cast<std::ptrdiff_t>(renomme)) << "the new file is not synced before its rename";
    const auto apres = std::find(vus.begin() + static_cast<std::ptrdiff_t>(renomme), vus.end(), "fsync " + dossier);
    EXPECT_NE(apres, vus.end()) << "the folder is not synced after the rename";
    EXPECT_EQ(ReadFile(f), "; kept\n\n[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/new/\n");
}

// A folder in the lock file's place is no lock and is never replaced nor
// moved: the save fails, the folder stays whole at its name, and nothing
// new is left beside it.
TEST_F(RegistryTest, AFolderInTheLocksPlaceFailsTheSaveAndStaysWhole) {
    const std::string avant = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/old/\n";
    const auto f = dir_.Write("HKEY_CURRENT_USER.ini", avant);
    const auto verrou = dir_.Path() / "HKEY_CURRENT_USER.ini.lock";
    std::filesystem::create_directory(verrou);
    dir_.Write("HKEY_CURRENT_USER.ini.lock/inside", "kept");
    EXPECT_EQ(SaveDataBase("/new/"), 1);
    EXPECT_EQ(ReadFile(f), avant);
    ASSERT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(verrou)));
    EXPECT_EQ(Entries(verrou), std::vector<std::string>{"inside"});
    EXPECT_EQ(ReadFile(verrou / "inside"), "kept");
    const std::vector<std::string> laisses = {"HKEY_CURRENT_USER.ini", "HKEY_CURRENT_USER.ini.lock"};
    EXPECT_EQ(Entries(dir_.Path()), laisses);
}

// A lock file that cannot be opened, put aside by another saver between this
// saver's refused open and its next look at the name (the other saver's own
// lock file, which it holds, bearing the name by then): that file is never
// taken from its holder. The save waits for the holder to let go and
// writes nothing meanwhile. The save runs as an unprivileged user, whom a
// file without permissions keeps out.
TEST_F(RegistryTest, ALockFileThatCameInAfterARefusedOpenIsNeverTakenFromItsHolder) {
    const std::string avant = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/old/\n";
    const auto f = dir_.Write("HKEY_CURRENT_USER.ini", avant);
    const std::string verrou = f.string() + ".lock";
    const int plante = ::open(verrou.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0000);
    ASSERT_GE(plante, 0);
    ::close(plante);
    if (geteuid() == 0) {
        for (const std::string& p : {dir_.Path().string(), f.string(), verrou})
            ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0);
    }
    const pid_t pid = StartAsNobody([&] {
        int tenu = -1;
        std::atomic<int> faute{0};
        std::thread lacheur;
        SetHiveLockHook([&](THiveLockPoint, const std::string& nom) {
            if (tenu >= 0 || faute) return;  // once
            // The other saver's lock file, locked, takes the name.
            const std::string autre = nom + ".other";
            tenu = ::open(autre.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (tenu < 0 || ::flock(tenu, LOCK_EX | LOCK_NB) != 0 || ::rename(autre.c_str(), nom.c_str()) != 0) {
                faute = 20;
                return;
            }
            lacheur = std::thread([&, nom] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                struct stat a {}, b {};
                const bool garde = ::fstat(tenu, &a) == 0 && ::lstat(nom.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                                   a.st_ino == b.st_ino;
                if (!garde)
                    faute = 10;
                else if (ReadFile(f) != avant)
                    faute = 11;
                // Let go as a saver does.
                if (garde) ::unlink(nom.c_str());
                ::close(tenu);
            });
        });
        const int r = SaveDataBase("/new/");
        SetHiveLockHook({});
        if (lacheur.joinable()) lacheur.join();
        return faute ? faute.load() : tenu < 0 ? 21 : r;
    });
    // 10: the held lock file lost its name; 11: the hive was written while
    // it was held; 21: the open was never refused.
    EXPECT_EQ(ExitCode(pid), 0);
    EXPECT_EQ(ReadFile(f), "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/new/\n");
    EXPECT_EQ(Entries(dir_.Path()), std::vector<std::string>{"HKEY_CURRENT_USER.ini"});
}

// Eight savers at once as one user, while an unreadable lock file is planted
// again whenever the lock's name is free (one of the user's own with no
// permission at all, or another user's 0600 one): each saver replaces only
// an unreadable file, never a lock file that another saver holds, so that
// they hold the lock one at a time and no value saved is lost.
TEST_F(RegistryTest, SaversAmongUnreadableLockFilesPlantedLoseNoValue) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's lock file is made by the super-user";
    struct Cas {
        const char* nom;
        uid_t proprietaire;
        mode_t mode;
    };
    const Cas cas[] = {{"the user's own, mode 0000", kNobody, 0000}, {"another user's, mode 0600", 0, 0600}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::TempDir d;
        UseDir(d.Path());
        ASSERT_EQ(chown(d.Path().c_str(), kNobody, kNobody), 0);
        const std::string verrou = HiveFileName(HKEY_CURRENT_USER) + ".lock";
        const pid_t poseur = fork();
        ASSERT_GE(poseur, 0);
        if (poseur == 0) {
            for (;;) {
                const int fd = ::open(verrou.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0000);
                if (fd < 0) continue;
                if (::fchown(fd, c.proprietaire, c.proprietaire) != 0 || ::fchmod(fd, c.mode) != 0) _exit(1);
                ::close(fd);
            }
        }
        EXPECT_EQ(ValuesLost(8, 30, poseur, StartAsNobody), 0);
    }
}

// A save as the super-user gives its new file the read and write
// permissions of the file it replaces, and nothing more: never the execute,
// set-user-ID, set-group-ID or sticky bits, which would make of the file it
// owns, in a folder every user writes into, a program run with its rights.
TEST_F(RegistryTest, ASaveGivesTheNewFileTheReadAndWriteBitsOfTheOldOnly) {
    const std::pair<mode_t, mode_t> cas[] = {{06777, 0666}, {04755, 0644}, {02750, 0640}, {01600, 0600}, {0640, 0640}};
    for (const auto& [avant, apres] : cas) {
        std::ostringstream nom;
        nom << std::oct << avant;
        SCOPED_TRACE(nom.str());
        test::TempDir d;
        UseDir(d.Path());
        ASSERT_EQ(chmod(d.Path().c_str(), 01777), 0);
        const auto f = d.Write("HKEY_CURRENT_USER.ini", "; theirs\n");
        if (geteuid() == 0) {
            ASSERT_EQ(chown(f.c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(chmod(f.c_str(), avant), 0);
        EXPECT_EQ(SaveDataBase("/new/"), 0);
        struct stat st {};
        ASSERT_EQ(::lstat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, apres) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_NE(ReadFile(f).find("DataBase=str:/new/\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace trev
