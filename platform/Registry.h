// The registry: two hives, the current user's and the machine's, each kept
// in one INI file. A key is a group named by its whole path as written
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
// Writes are kept until the key is closed, Flush() is called or the object
// is destroyed; the file is then replaced as a whole (atomically). A hive
// file that cannot be read or is not a valid INI file reads as empty; the
// next write replaces it with a whole valid file.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class QSettings;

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
    // the file cannot be written.
    bool Flush();

private:
    QSettings* Hive();
    bool Open(std::string_view key, bool canCreate, bool readOnly);
    void BeginKey();
    void EndKey();
    // The name under which a value is stored (letter case may differ).
    bool FindValue(std::string_view name, std::string& stored);
    void WriteRaw(std::string_view name, const std::string& text);
    std::string ReadRaw(std::string_view name, bool& found);

    HKEY root_;
    std::unique_ptr<QSettings> hive_;
    bool corrupt_ = false;   // the hive file did not read: it counts as empty
    bool open_ = false;
    bool readOnly_ = false;
    std::string path_;       // as given
    std::string group_;      // stored group name of the open key
};

}  // namespace trev
