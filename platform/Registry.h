// The registry: two hives, the current user's and the machine's, each kept
// in one file whose text the program reads and writes itself (HiveFile.h).
// A key is a section named by its whole path as written
// ("Software\Vorn\Trevalonder7"); key paths and value names compare ignoring
// letter case, as the registry does. Values keep their type: strings,
// 32-bit integers, 64-bit floats (exactly) and Booleans read back as they
// were written. In the file each value carries its type as a prefix
// ("str:", "int:", "float:", "bool:"); text without one reads as a string.
//
// Where the hive files lie: both in $TREVALONDER_REGISTRY_DIR when it is set
// (or in the folder given to SetRegistryDir); otherwise the user's hive in
// $XDG_CONFIG_HOME/Vorn (else ~/.config/Vorn) and the machine's hive in the
// first folder of $XDG_CONFIG_DIRS, then Vorn (else /etc/xdg/Vorn).
//
// A hive is read when a key is opened. A hive file that is not a regular
// file, cannot be read or is larger than 1 MiB reads as empty, without
// being read whole. Writes are kept until the key is closed, Flush() is
// called or the object is destroyed; the file is then read again and the
// writes applied to it, under a lock (the file's name followed by ".lock"),
// and it is replaced as a whole, atomically, the file and its folder
// synced: every line of other keys and values stays as it was. Under the
// lock, a save removes the temporary files that saves killed half way left
// beside the file. A write fails, leaving the file as it was, when the file
// or its folder cannot be written, or the file is there but cannot be read;
// a write that failed is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HiveFile.h"

namespace trev {

// Hive handles, with the platform's values.
using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

// Raised by a write into a key opened for reading, into a hive that this
// platform does not keep, and by a read of a value of another type.
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TRegDataType { rdUnknown, rdString, rdInteger, rdFloat, rdBoolean };

// The folder that holds both hive files (tests); an empty text goes back to
// the environment.
void SetRegistryDir(const std::string& dir);
// The file of a hive (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE); empty for a
// hive this platform does not keep.
std::string HiveFileName(HKEY root);
// The text of a hive file as the registry reads it: empty when the file is
// not a regular file, cannot be read or is larger than kMaxHiveFileSize.
THiveText ReadHiveFile(const std::string& file);

// Makes a write past the process's file-size limit (ulimit -f) fail as a
// full disk does, the save failing with the file as it was, instead of
// ending the process: SIGXFSZ gets a handler that does nothing (a handler
// rather than the signal ignored, so that the programs this one starts get
// the default back). A signal already ignored stays so. Called once at the
// start of each program that saves a hive, before any thread is started.
void FailWritesPastTheFileSizeLimit();

// For tests only: runs at a point of the lock's taking, with the lock
// file's name (none when empty, as in the program).
enum class THiveLockPoint {
    // The lock file was there and could not be opened: run before anything
    // else looks at the name.
    OpenRefused,
};
void SetHiveLockHook(std::function<void(THiveLockPoint, const std::string& lockFile)> hook);

class TRegistry {
public:
    explicit TRegistry(HKEY root = HKEY_CURRENT_USER);
    ~TRegistry();  // closes the key, writing what is pending
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return root_; }
    // Closes the current key and changes the hive.
    void SetRootKey(HKEY root);

    // Opens a key (a path relative to the hive; a leading '\' is ignored);
    // creates it when absent and canCreate is set. False when the key is
    // absent and not created, or the hive is not kept here.
    bool OpenKey(std::string_view key, bool canCreate);
    // Opens an existing key for reading only; never creates it.
    bool OpenKeyReadOnly(std::string_view key);
    bool KeyExists(std::string_view key);
    // Closes the current key and writes what is pending.
    void CloseKey();
    // Path of the open key as written when it was opened; empty when none.
    const std::string& CurrentPath() const { return path_; }
    bool HasCurrentKey() const { return open_; }

    // Values of the open key (of the hive's top when no key is open).
    bool ValueExists(std::string_view name);
    TRegDataType GetDataType(std::string_view name);
    bool DeleteValue(std::string_view name);
    // The names of the values, as stored, each once.
    std::vector<std::string> GetValueNames();

    // An absent value reads as the empty text.
    std::string ReadString(std::string_view name);
    void WriteString(std::string_view name, std::string_view value);
    // Absent values and values of another type raise ERegistryException.
    std::int32_t ReadInteger(std::string_view name);
    void WriteInteger(std::string_view name, std::int32_t value);
    double ReadFloat(std::string_view name);
    void WriteFloat(std::string_view name, double value);
    bool ReadBool(std::string_view name);
    void WriteBool(std::string_view name, bool value);

    // Writes the pending changes of the hive to its file now; false when
    // the file cannot be written (they are then dropped).
    bool Flush();

private:
    // A write kept for the next Flush: a value's new text, or its deletion.
    struct TChange {
        std::string key, name;
        std::optional<std::string> text;
    };
    // The hive's text as read, with the pending writes; null for a hive
    // this platform does not keep.
    THiveText* Hive();
    bool Open(std::string_view key, bool canCreate, bool readOnly);
    const std::string& Key() const;
    void WriteRaw(std::string_view name, const std::string& text);
    std::optional<std::string> ReadRaw(std::string_view name);

    HKEY root_;
    std::optional<THiveText> hive_;
    std::vector<TChange> pending_;
    bool open_ = false;
    bool readOnly_ = false;
    std::string path_;       // as given
};

}  // namespace trev
