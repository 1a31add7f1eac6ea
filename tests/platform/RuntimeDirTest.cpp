// What the start prepares before any window: the private runtime directory
// made when the session gives none, and the heap in large pages.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/GrandesPages.h"
#include "platform/RuntimeDir.h"
#include "tests/support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#define TREV_SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREV_SOUS_ASAN 1
#endif
#endif

namespace trev {
namespace {

namespace fs = std::filesystem;

// Sets or unsets a variable for one test and puts the old value back.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string Runtime(const test::TempDir& tmp) { return tmp.Path().string() + "/runtime-" + std::to_string(getuid()); }

TEST(RuntimeDirTest, MakesAPrivateDirectoryWhenNoneIsSet) {
    test::TempDir tmp;
    EnvGuard t("TMPDIR", tmp.Path().c_str()), x("XDG_RUNTIME_DIR", nullptr);
    const mode_t umaskAvant = umask(0);  // a loose umask does not loosen the directory
    const std::string dir = EnsureRuntimeDir();
    umask(umaskAvant);
    EXPECT_EQ(dir, Runtime(tmp));
    struct stat st;
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), dir);
    // From now on it is the one in force.
    EXPECT_EQ(EnsureRuntimeDir(), dir);
}

TEST(RuntimeDirTest, KeepsTheSessionsOwnDirectory) {
    test::TempDir tmp;
    EnvGuard t("TMPDIR", tmp.Path().c_str()), x("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(EnsureRuntimeDir(), "/run/user/4242");
    EXPECT_FALSE(fs::exists(Runtime(tmp)));
}

TEST(RuntimeDirTest, UsesNothingUnderItsNameThatIsNotPrivate) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path, const test::TempDir& tmp);
    };
    const Case cases[] = {
        {"a directory others may read", [](const std::string& p, const test::TempDir&) { mkdir(p.c_str(), 0755); }},
        {"a file", [](const std::string& p, const test::TempDir& tmp) { fs::rename(tmp.Write("f", "x"), p); }},
        {"a link to a private directory",
         [](const std::string& p, const test::TempDir& tmp) {
             const fs::path cible = tmp.Path() / "cible";
             mkdir(cible.c_str(), 0700);
             fs::create_directory_symlink(cible, p);
         }},
        {"another user's directory",
         [](const std::string& p, const test::TempDir&) {
             mkdir(p.c_str(), 0700);
             if (chown(p.c_str(), getuid() + 1, static_cast<gid_t>(-1)) != 0) GTEST_SKIP() << "cannot give it away";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        EnvGuard t("TMPDIR", tmp.Path().c_str()), x("XDG_RUNTIME_DIR", nullptr);
        c.make(Runtime(tmp), tmp);
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(EnsureRuntimeDir(), "");
        EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    }
}

// ---- The heap in large pages ---------------------------------------------

#ifndef TREV_SOUS_ASAN
// The flags of the mapping that holds `adresse`, from /proc/self/smaps
// ("hg": advised for large pages); empty when none holds it.
std::string FlagsDeLaZone(const void* adresse) {
    const auto a = reinterpret_cast<std::uintptr_t>(adresse);
    std::ifstream smaps("/proc/self/smaps");
    std::string ligne;
    bool dedans = false;
    while (std::getline(smaps, ligne)) {
        std::uintptr_t debut = 0, fin = 0;
        char tiret = 0;
        std::istringstream entete(ligne);
        if (entete >> std::hex >> debut >> tiret >> fin && tiret == '-') {
            dedans = debut <= a && a < fin;
            continue;
        }
        if (dedans && ligne.rfind("VmFlags:", 0) == 0) return ligne.substr(8);
    }
    return {};
}

// Once the heap is prepared, a block the size of the window's picture at the
// start (649 by 583 pixels of 4 bytes) comes from the heap, not from a
// mapping of its own, in its part advised for large pages; and so does the
// block after it. A second preparation changes nothing. In a process of its
// own, whose heap is as a start finds it; the exit code tells the first
// check that failed.
int VerifieTasEnGrandesPages() {
    TasEnGrandesPages(std::size_t{8} << 20);
    TasEnGrandesPages(std::size_t{8} << 20);
    const std::size_t image = 649 * 583 * 4;
    void* bloc = std::malloc(image);
    void* suivant = std::malloc(256 * 1024);
    if (!bloc || !suivant) return 1;
    const auto fin = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (reinterpret_cast<std::uintptr_t>(bloc) + image > fin) return 2;
    if (FlagsDeLaZone(bloc).find(" hg") == std::string::npos) return 3;
    if (FlagsDeLaZone(suivant).find(" hg") == std::string::npos) return 4;
    std::free(suivant);
    std::free(bloc);
    return 0;
}
#endif

TEST(GrandesPagesTest, TheStartsBlocksComeFromTheHeapInLargePages) {
#ifdef TREV_SOUS_ASAN
    GTEST_SKIP() << "the address checker's allocator is its own";
#else
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no large pages on this system";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(VerifieTasEnGrandesPages()), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace trev
