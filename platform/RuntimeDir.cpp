#include "platform/RuntimeDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace trev {

std::string EnsureRuntimeDir() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set) return set;
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/runtime-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) == 0)
        chmod(dir.c_str(), 0700);  // whatever the umask
    else if (errno != EEXIST)
        return {};
    // Another user may have made that name first: only a directory of our
    // own that nobody else may enter will do.
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 0777) != 0700)
        return {};
    if (setenv("XDG_RUNTIME_DIR", dir.c_str(), 1) != 0) return {};
    return dir;
}

}  // namespace trev
