#include "platform/Registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>

namespace trev {
namespace {

std::string& RegistryDirOverride() {
    static std::string dir;
    return dir;
}

std::function<void(THiveLockPoint, const std::string&)>& LockHook() {
    static std::function<void(THiveLockPoint, const std::string&)> hook;
    return hook;
}

extern "C" void OnFileSizeSignal(int) {}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::string HomeConfig() {
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "") + "/.config";
}

// Stored form of a type-tagged value. Text without a known tag (written by
// hand) is a string.
constexpr std::string_view kStr = "str:";
constexpr std::string_view kInt = "int:";
constexpr std::string_view kFloat = "float:";
constexpr std::string_view kBool = "bool:";

struct Parsed {
    TRegDataType type = TRegDataType::rdUnknown;
    std::string text;
    std::int32_t i = 0;
    double f = 0;
    bool b = false;
};

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

Parsed Parse(const std::string& raw) {
    Parsed p;
    const std::string_view s = raw;
    if (StartsWith(s, kStr)) {
        p.type = TRegDataType::rdString;
        p.text = raw.substr(kStr.size());
        return p;
    }
    if (StartsWith(s, kInt)) {
        const auto body = s.substr(kInt.size());
        const auto r = std::from_chars(body.data(), body.data() + body.size(), p.i);
        if (!body.empty() && r.ec == std::errc() && r.ptr == body.data() + body.size()) {
            p.type = TRegDataType::rdInteger;
            return p;
        }
    } else if (StartsWith(s, kFloat)) {
        const auto body = s.substr(kFloat.size());
        const auto r = std::from_chars(body.data(), body.data() + body.size(), p.f);
        if (!body.empty() && r.ec == std::errc() && r.ptr == body.data() + body.size()) {
            p.type = TRegDataType::rdFloat;
            return p;
        }
    } else if (StartsWith(s, kBool)) {
        const auto body = s.substr(kBool.size());
        if (body == "true" || body == "false") {
            p.type = TRegDataType::rdBoolean;
            p.b = body == "true";
            return p;
        }
    }
    p.type = TRegDataType::rdString;
    p.text = raw;
    return p;
}

std::string FormatFloat(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

void SetRegistryDir(const std::string& dir) { RegistryDirOverride() = dir; }

void SetHiveLockHook(std::function<void(THiveLockPoint, const std::string&)> hook) { LockHook() = std::move(hook); }

void FailWritesPastTheFileSizeLimit() {
    struct sigaction old {};
    if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = &OnFileSizeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

std::string HiveFileName(HKEY root) {
    const char* file = root == HKEY_CURRENT_USER    ? "HKEY_CURRENT_USER.ini"
                       : root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE.ini"
                                                    : nullptr;
    if (!file) return {};
    std::string dir = RegistryDirOverride();
    if (dir.empty()) dir = EnvOr("TREVALONDER_REGISTRY_DIR", "");
    if (dir.empty()) {
        if (root == HKEY_CURRENT_USER) {
            dir = EnvOr("XDG_CONFIG_HOME", HomeConfig()) + "/Vorn";
        } else {
            std::string dirs = EnvOr("XDG_CONFIG_DIRS", "");
            dirs = dirs.substr(0, dirs.find(':'));
            dir = (dirs.empty() ? std::string("/etc/xdg") : dirs) + "/Vorn";
        }
    }
    if (dir.back() != '/') dir += '/';
    return dir + file;
}

namespace {

// How long a save waits for another program's write of the same hive.
constexpr int kLockWaitMs = 5000;

// The bytes of a hive file: none when it does not exist, is not a regular
// file (a symbolic link is none: it is never followed) or is larger than
// kMaxHiveFileSize (not read then); `failed` when it is there but could not
// be read. `mode`, when given, receives the file's mode (0 when there is
// no regular file).
std::optional<std::string> ReadBytes(const std::string& file, bool& failed, mode_t* mode = nullptr) {
    failed = false;
    if (mode) *mode = 0;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // ELOOP: the name is a symbolic link.
        failed = errno != ENOENT && errno != ENOTDIR && errno != ELOOP;
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        failed = true;
    } else if (S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(kMaxHiveFileSize)) {
        if (mode) *mode = st.st_mode;
        // Read to its end, or until it has grown too large.
        std::string b;
        char chunk[64 * 1024];
        while (b.size() <= kMaxHiveFileSize) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            failed = n < 0;
            if (n <= 0) break;
            b.append(chunk, static_cast<std::size_t>(n));
        }
        if (!failed && b.size() <= kMaxHiveFileSize) bytes = std::move(b);
    } else if (mode && S_ISREG(st.st_mode)) {
        *mode = st.st_mode;
    }
    ::close(fd);
    return bytes;
}

// The temporary files of a hive's saves lie beside it, named
// "<hive>.tmp<pid>-<stamp>-<n>" after the process that makes them; the
// descriptor of a new one, opened for writing (or for reading only), or -1.
int CreateTemporary(const std::string& file, std::string& temp, bool readOnly, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        temp = file + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" +
               std::to_string(counter++);
        const int access = readOnly ? O_RDONLY : O_WRONLY;
        const int fd = ::open(temp.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The process that made a temporary file of the hive named `hive` (its name
// without the folder), when `name` is one; 0 otherwise.
pid_t TemporaryOwner(std::string_view hive, std::string_view name) {
    const std::string prefix = std::string(hive) + ".tmp";
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    pid_t pid = 0;
    for (int part = 0; part < 3; ++part) {
        std::size_t digits = 0;
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
        if (digits == 0) return 0;
        if (part == 0) {
            const auto r = std::from_chars(name.data(), name.data() + digits, pid);
            if (r.ec != std::errc() || pid <= 0) return 0;
        }
        name.remove_prefix(digits);
        if (part < 2) {
            if (name.empty() || name.front() != '-') return 0;
            name.remove_prefix(1);
        }
    }
    return name.empty() ? pid : 0;
}

bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes from the hive's folder what earlier saves left under their
// temporary names when they were ended half way: a temporary file, a fresh
// lock file, or what a lock file's place held when it was exchanged out (a
// link, a special file, an unreadable file): every entry of such a name
// whose process is gone, but a folder. A link is removed, never followed;
// nothing else is touched.
void RemoveLeftTemporaries(int folder, std::string_view hive) {
    const int fd = ::dup(folder);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir)) {
        const pid_t pid = TemporaryOwner(hive, e->d_name);
        struct stat st {};
        if (pid == 0 || ::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
        // Without AT_REMOVEDIR, a folder that came in meanwhile stays too.
        if (ProcessIsGone(pid)) ::unlinkat(folder, e->d_name, 0);
    }
    ::closedir(dir);
}

bool SameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

// 0 when the entry of that name opens for reading (a link is not followed),
// else why it does not (errno).
int OpenError(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

// The lock of a hive's writers: an advisory lock on the regular file
// "<hive>.lock", which is removed when the lock is let go. A holder that
// died lets go of its lock with its last descriptor, so a file left behind
// locks nothing. The lock counts only on the file that bears the name once
// it is taken (the holder before removes it as it lets go).
//
// The file is opened for reading only, which is all a lock needs: a lock
// file that another user left, readable, serves as well. An entry in its
// place that is no lock (a link, which is never followed, or a special
// file) and a lock file that cannot be opened at all are replaced by a
// fresh file of the saver's own, locked before it takes the name. What is
// replaced is the very entry that was seen before the open failed, never
// what bears the name by then; and a file that opens is a lock, never
// replaced nor removed (another saver may hold it).
class THiveLock {
public:
    // `folder`: the hive's folder, opened (or -1).
    THiveLock(std::string hive, int folder) : hive_(std::move(hive)), file_(hive_ + ".lock"), folder_(folder) {}
    ~THiveLock() {
        if (fd_ < 0) return;
        if (BearsName(fd_)) ::unlink(file_.c_str());
        ::close(fd_);
    }
    THiveLock(const THiveLock&) = delete;
    THiveLock& operator=(const THiveLock&) = delete;

    bool TryLock(int waitMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            const TTurn turn = Turn();
            if (turn == TTurn::Held) return true;
            if (turn == TTurn::Failed || std::chrono::steady_clock::now() >= deadline) return false;
            if (turn == TTurn::Busy) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    // Busy: another saver has it; Again: the name changed meanwhile, worth
    // trying again at once.
    enum class TTurn { Held, Busy, Again, Failed };

    TTurn Turn() {
        struct stat seen {};
        const bool there = ::lstat(file_.c_str(), &seen) == 0;
        if (there && !S_ISREG(seen.st_mode)) return Replace(seen);
        const int fd = ::open(file_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int e = errno;
            // A file that cannot be opened (EACCES): the one seen before
            // the open is replaced, if it still bears the name.
            if (e == EACCES && there) {
                if (LockHook()) LockHook()(THiveLockPoint::OpenRefused, file_);
                return Replace(seen);
            }
            // ELOOP, EISDIR, or EACCES where nothing was seen: something
            // came in meanwhile, seen next turn (EACCES with the name still
            // free: a folder that cannot be written into).
            struct stat now {};
            if (e == EACCES) return ::lstat(file_.c_str(), &now) == 0 ? TTurn::Again : TTurn::Failed;
            return e == ELOOP || e == EISDIR ? TTurn::Again : TTurn::Failed;
        }
        // A special file that came in since the lstat: replaced next turn.
        struct stat opened {};
        const bool statted = ::fstat(fd, &opened) == 0;
        if (!statted || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return statted ? TTurn::Again : TTurn::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            return e == EWOULDBLOCK || e == EINTR ? TTurn::Busy : TTurn::Failed;
        }
        return Keep(fd);
    }

    // The lock on `fd` is taken: it counts when its file bears the name.
    TTurn Keep(int fd) {
        if (!BearsName(fd)) {
            ::close(fd);
            return TTurn::Again;
        }
        fd_ = fd;
        return TTurn::Held;
    }

    bool BearsName(int fd) const {
        struct stat opened {}, named {};
        return ::fstat(fd, &opened) == 0 && ::lstat(file_.c_str(), &named) == 0 && SameEntry(opened, named);
    }

    // Puts a fresh locked file in the place of the entry `seen` (no
    // regular file, or a regular file that could not be opened), in one
    // exchange of the two names (where the file system cannot exchange
    // them, by a rename over the name), and removes what it took the place
    // of. Savers replace one at a time, under a lock on the folder, and
    // only while the name still bears what they saw and, for a regular
    // file, while it still cannot be opened: a file that opens is a lock,
    // taken the usual way. What the exchange took out is judged itself,
    // under the saver's own temporary name: it is removed only when it is
    // the entry seen and still no file that opens, else (a lock file that
    // came in meanwhile, a folder) it gets its place back. So a file that
    // comes to bear a number of an entry seen and gone (a file system may
    // give a freed inode's number to the next new file) is a lock file that
    // opens, and is never removed. A directory is never replaced.
    TTurn Replace(const struct stat& seen) {
        if (S_ISDIR(seen.st_mode)) return TTurn::Failed;
        if (folder_ >= 0 && ::flock(folder_, LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK || errno == EINTR ? TTurn::Busy : TTurn::Failed;
        struct FolderUnlock {
            int fd;
            ~FolderUnlock() {
                if (fd >= 0) ::flock(fd, LOCK_UN);
            }
        } unlock{folder_};
        struct stat now {};
        if (::lstat(file_.c_str(), &now) != 0 || !SameEntry(now, seen)) return TTurn::Again;
        if (S_ISREG(now.st_mode) && OpenError(file_.c_str()) != EACCES) return TTurn::Again;
        std::string fresh;
        const int fd = CreateTemporary(hive_, fresh, true, 0644);
        if (fd < 0) return TTurn::Failed;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::unlink(fresh.c_str());
            ::close(fd);
            return TTurn::Failed;
        }
        if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, file_.c_str(), RENAME_EXCHANGE) != 0) {
            const int e = errno;
            if ((e == EINVAL || e == ENOSYS) && ::rename(fresh.c_str(), file_.c_str()) == 0) return Keep(fd);
            ::unlink(fresh.c_str());
            ::close(fd);
            return e == ENOENT ? TTurn::Again : TTurn::Failed;
        }
        // `fresh` now names what was in the lock's place.
        struct stat taken {};
        const bool stale = ::lstat(fresh.c_str(), &taken) == 0 && SameEntry(taken, seen) && !S_ISDIR(taken.st_mode) &&
                           (!S_ISREG(taken.st_mode) || OpenError(fresh.c_str()) == EACCES);
        if (stale) {
            ::unlink(fresh.c_str());
            return Keep(fd);
        }
        // Given back; should that fail, nothing is removed and the lock is
        // not taken.
        if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, file_.c_str(), RENAME_EXCHANGE) != 0) {
            ::close(fd);
            return TTurn::Failed;
        }
        ::unlink(fresh.c_str());
        ::close(fd);
        return TTurn::Again;
    }

    std::string hive_, file_;
    int folder_;
    int fd_ = -1;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Replaces the file by a new one holding `bytes`: written whole and synced
// under a temporary name beside it, then renamed over the name itself (a
// symbolic link there is replaced, never its target), and its folder
// `folder` (when open, else -1) synced, so that the new name survives a
// power cut. `mode`: the mode of the regular file replaced, whose read and
// write permissions the new one takes (never its execute, set-user-ID,
// set-group-ID or sticky bits: a save as the super-user would give them
// to a file of its own), 0 for a new file; a file that its permissions
// keep from being written is not replaced. Nothing is ever written into
// the file in place; a write past the file-size limit fails the save
// (FailWritesPastTheFileSizeLimit) as a full disk does.
bool ReplaceFile(const std::string& file, int folder, std::string_view bytes, mode_t mode) {
    if (mode != 0 && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return false;
    std::string temp;
    const int fd = CreateTemporary(file, temp, false, 0666);
    if (fd < 0) return false;
    bool ok = (mode == 0 || ::fchmod(fd, mode & 0666) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The file is replaced by now, whatever this says: a folder that
    // cannot be synced does not fail the save.
    if (folder >= 0) ::fsync(folder);
    return true;
}

// Applies the changes to the text of the file as it is now, under its lock,
// and replaces the file atomically; the text written, or none when it
// could not be. A file that is there but does not read is not replaced,
// and no text is written that a read would not take back (larger than
// kMaxHiveFileSize). Under the lock, the temporary files that earlier
// saves of that hive left go first.
std::optional<THiveText> WriteHiveFile(const std::string& file, const std::function<void(THiveText&)>& change) {
    // Its folder, made when missing (and everything above it).
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(file, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path folder = path.parent_path();
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) return std::nullopt;
    // The folder opened, to be synced, searched for temporary files and
    // locked while a lock file is replaced (none of it in a folder that
    // cannot be read).
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct CloseFolder {
        int fd;
        ~CloseFolder() {
            if (fd >= 0) ::close(fd);
        }
    } closeFolder{folderFd};
    THiveLock lock(file, folderFd);
    if (!lock.TryLock(kLockWaitMs)) return std::nullopt;
    if (folderFd >= 0) RemoveLeftTemporaries(folderFd, path.filename().string());
    bool failed = false;
    mode_t mode = 0;
    const auto before = ReadBytes(file, failed, &mode);
    if (failed) return std::nullopt;
    THiveText text(before.value_or(std::string()));
    change(text);
    const std::string bytes = text.Bytes();
    if (bytes.size() > kMaxHiveFileSize) return std::nullopt;
    if (!ReplaceFile(file, folderFd, bytes, mode)) return std::nullopt;
    return text;
}

}  // namespace

THiveText ReadHiveFile(const std::string& file) {
    bool failed = false;
    return THiveText(ReadBytes(file, failed).value_or(std::string()));
}

TRegistry::TRegistry(HKEY root) : root_(root) {}

TRegistry::~TRegistry() {
    try {
        CloseKey();
        Flush();
    } catch (...) {
    }
}

void TRegistry::SetRootKey(HKEY root) {
    CloseKey();
    Flush();
    hive_.reset();
    root_ = root;
}

THiveText* TRegistry::Hive() {
    if (!hive_) {
        const std::string file = HiveFileName(root_);
        if (file.empty()) return nullptr;
        hive_ = ReadHiveFile(file);
    }
    return &*hive_;
}

const std::string& TRegistry::Key() const {
    static const std::string top;
    return open_ ? path_ : top;
}

bool TRegistry::KeyExists(std::string_view key) {
    const THiveText* hive = Hive();
    return hive && hive->KeyExists(key);
}

bool TRegistry::Open(std::string_view key, bool canCreate, bool readOnly) {
    CloseKey();
    // What other objects and programs wrote since is read again.
    if (pending_.empty()) hive_.reset();
    const THiveText* hive = Hive();
    if (!hive) return false;
    if (!hive->KeyExists(key) && !canCreate) return false;
    open_ = true;
    readOnly_ = readOnly;
    path_ = std::string(key);
    return true;
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate) { return Open(key, canCreate, false); }

bool TRegistry::OpenKeyReadOnly(std::string_view key) { return Open(key, false, true); }

void TRegistry::CloseKey() {
    if (open_ && !readOnly_) Flush();
    open_ = false;
    readOnly_ = false;
    path_.clear();
}

bool TRegistry::Flush() {
    if (pending_.empty()) return true;
    std::vector<TChange> changes;
    changes.swap(pending_);
    const std::string file = HiveFileName(root_);
    std::optional<THiveText> written = WriteHiveFile(file, [&](THiveText& text) {
        for (const TChange& c : changes) {
            if (c.text)
                text.SetValue(c.key, c.name, *c.text);
            else
                text.DeleteValue(c.key, c.name);
        }
    });
    hive_ = written ? std::move(*written) : ReadHiveFile(file);
    return written.has_value();
}

std::optional<std::string> TRegistry::ReadRaw(std::string_view name) {
    const THiveText* hive = Hive();
    return hive ? hive->Value(Key(), name) : std::nullopt;
}

void TRegistry::WriteRaw(std::string_view name, const std::string& text) {
    THiveText* hive = Hive();
    if (!hive) throw ERegistryException("this hive is not kept here");
    if (open_ && readOnly_) throw ERegistryException("key '" + path_ + "' is open for reading only");
    hive->SetValue(Key(), name, text);
    pending_.push_back({Key(), std::string(name), text});
}

bool TRegistry::ValueExists(std::string_view name) { return ReadRaw(name).has_value(); }

TRegDataType TRegistry::GetDataType(std::string_view name) {
    const auto raw = ReadRaw(name);
    return raw ? Parse(*raw).type : TRegDataType::rdUnknown;
}

bool TRegistry::DeleteValue(std::string_view name) {
    THiveText* hive = Hive();
    if (!hive || (open_ && readOnly_)) return false;
    if (!hive->DeleteValue(Key(), name)) return false;
    pending_.push_back({Key(), std::string(name), std::nullopt});
    return true;
}

std::vector<std::string> TRegistry::GetValueNames() {
    const THiveText* hive = Hive();
    return hive ? hive->ValueNames(Key()) : std::vector<std::string>();
}

std::string TRegistry::ReadString(std::string_view name) {
    const auto raw = ReadRaw(name);
    if (!raw) return {};
    const Parsed p = Parse(*raw);
    if (p.type != TRegDataType::rdString)
        throw ERegistryException("invalid data type for '" + std::string(name) + "'");
    return p.text;
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
    WriteRaw(name, std::string(kStr) + std::string(value));
}

namespace {
Parsed ReadTyped(const std::optional<std::string>& raw, std::string_view name, TRegDataType type) {
    if (!raw) throw ERegistryException("no value '" + std::string(name) + "'");
    Parsed p = Parse(*raw);
    if (p.type != type) throw ERegistryException("invalid data type for '" + std::string(name) + "'");
    return p;
}
}  // namespace

std::int32_t TRegistry::ReadInteger(std::string_view name) {
    return ReadTyped(ReadRaw(name), name, TRegDataType::rdInteger).i;
}

void TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
    WriteRaw(name, std::string(kInt) + std::to_string(value));
}

double TRegistry::ReadFloat(std::string_view name) {
    return ReadTyped(ReadRaw(name), name, TRegDataType::rdFloat).f;
}

void TRegistry::WriteFloat(std::string_view name, double value) {
    WriteRaw(name, std::string(kFloat) + FormatFloat(value));
}

bool TRegistry::ReadBool(std::string_view name) {
    return ReadTyped(ReadRaw(name), name, TRegDataType::rdBoolean).b;
}

void TRegistry::WriteBool(std::string_view name, bool value) {
    WriteRaw(name, std::string(kBool) + (value ? "true" : "false"));
}

}  // namespace trev
