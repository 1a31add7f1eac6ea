// The private runtime directory made when the session gives none.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/RuntimeDir.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

namespace fs = std::filesystem;

// Sets or unsets a variable for one test and puts the old value back.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string so it survives the setenv or unsetenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // When the variable was unset at construction it is unset again rather than set to an empty
    // value.
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// This is the path expected when no session directory is set; for example, uid 1000 gives TMPDIR
// followed by "/runtime-1000".
std::string Runtime(const test::TempDir& tmp) { return tmp.Path().string() + "/runtime-" + std::to_string(getuid()); }

TEST(RuntimeDirTest, MakesAPrivateDirectoryWhenNoneIsSet) {
    test::TempDir tmp;
    EnvGuard t("TMPDIR", tmp.Path().c_str()), x("XDG_RUNTIME_DIR", nullptr);
    const mode_t umaskAvant = umask(0);  // a loose umask does not loosen the directory
    const std::string dir = EnsureRuntimeDir();
    // The umask is restored before any ASSERT, because a failing ASSERT returns early and would
    // otherwise leave it at zero.
    umask(umaskAvant);
    EXPECT_EQ(dir, Runtime(tmp));
    struct stat st;
    // lstat is used so that a symlink at the path is not followed.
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
    // A session directory that is already set means nothing is created under TMPDIR.
    EXPECT_FALSE(fs::exists(Runtime(tmp)));
}

TEST(RuntimeDirTest, UsesNothingUnderItsNameThatIsNotPrivate) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path, const test::TempDir& tmp);
    };
    // Each case occupies the expected path with something that is not a private directory owned by
    // this user.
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
             // Giving the directory to another uid usually needs privilege. A -1 group leaves the
             // group unchanged.
             if (chown(p.c_str(), getuid() + 1, static_cast<gid_t>(-1)) != 0) GTEST_SKIP() << "cannot give it away";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        EnvGuard t("TMPDIR", tmp.Path().c_str()), x("XDG_RUNTIME_DIR", nullptr);
        c.make(Runtime(tmp), tmp);
        // GTEST_SKIP inside the lambda only leaves the lambda, so the loop checks here and ends
        // the whole test.
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(EnsureRuntimeDir(), "");
        // On refusal, XDG_RUNTIME_DIR must stay unset.
        EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    }
}

}  // namespace
}  // namespace trev
