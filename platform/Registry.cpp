#include "platform/Registry.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <charconv>
#include <cstdlib>

#include "common/TextCore.h"

namespace trev {
namespace {

std::string& RegistryDirOverride() {
    static std::string dir;
    return dir;
}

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

// Names as QSettings keys: '/' would split them into groups.
QString EncodeName(std::string_view name) {
    if (name.empty()) return QStringLiteral("%");
    std::string out;
    for (const char c : name) {
        if (c == '%')
            out += "%25";
        else if (c == '/')
            out += "%2F";
        else
            out += c;
    }
    return QString::fromStdString(out);
}

std::string DecodeName(const QString& stored) {
    const std::string s = stored.toStdString();
    if (s == "%") return {};
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && s.compare(i, 3, "%25") == 0) {
            out += '%';
            i += 2;
        } else if (s[i] == '%' && (s.compare(i, 3, "%2F") == 0 || s.compare(i, 3, "%2f") == 0)) {
            out += '/';
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string NormalizeKey(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return std::string(key);
}

std::string FormatFloat(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

void SetRegistryDir(const std::string& dir) { RegistryDirOverride() = dir; }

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

TRegistry::TRegistry(HKEY root) : root_(root) {}

TRegistry::~TRegistry() {
    try {
        CloseKey();
    } catch (...) {
    }
}

void TRegistry::SetRootKey(HKEY root) {
    CloseKey();
    hive_.reset();
    corrupt_ = false;
    root_ = root;
}

QSettings* TRegistry::Hive() {
    if (!hive_) {
        const std::string file = HiveFileName(root_);
        if (file.empty()) return nullptr;
        hive_ = std::make_unique<QSettings>(QString::fromStdString(file), QSettings::IniFormat);
        corrupt_ = hive_->status() != QSettings::NoError;
    }
    return hive_.get();
}

bool TRegistry::KeyExists(std::string_view key) {
    QSettings* hive = Hive();
    if (!hive) return false;
    const std::string k = NormalizeKey(key);
    if (k.empty()) return true;
    if (corrupt_) return false;
    const std::string prefix = k + "\\";
    for (const QString& g : hive->childGroups()) {
        const std::string name = DecodeName(g);
        if (SameTextLocale(name, k)) return true;
        if (name.size() > prefix.size() && SameTextLocale(std::string_view(name).substr(0, prefix.size()), prefix))
            return true;
    }
    return false;
}

bool TRegistry::Open(std::string_view key, bool canCreate, bool readOnly) {
    CloseKey();
    QSettings* hive = Hive();
    if (!hive) return false;
    const std::string k = NormalizeKey(key);
    std::string group = k;
    bool exists = k.empty();
    if (!exists && !corrupt_) {
        // Prefer the key as it is stored, whatever its letter case.
        for (const QString& g : hive->childGroups()) {
            const std::string name = DecodeName(g);
            if (name == k || (!exists && SameTextLocale(name, k))) {
                group = name;
                exists = true;
            }
        }
        if (!exists) exists = KeyExists(k);
    }
    if (!exists && !canCreate) return false;
    open_ = true;
    readOnly_ = readOnly;
    path_ = std::string(key);
    group_ = group;
    return true;
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate) { return Open(key, canCreate, false); }

bool TRegistry::OpenKeyReadOnly(std::string_view key) { return Open(key, false, true); }

void TRegistry::CloseKey() {
    if (open_ && !readOnly_) Flush();
    open_ = false;
    readOnly_ = false;
    path_.clear();
    group_.clear();
}

bool TRegistry::Flush() {
    if (!hive_) return true;
    hive_->sync();
    return hive_->status() != QSettings::AccessError;
}

void TRegistry::BeginKey() {
    if (!group_.empty()) hive_->beginGroup(EncodeName(group_));
}

void TRegistry::EndKey() {
    if (!group_.empty()) hive_->endGroup();
}

bool TRegistry::FindValue(std::string_view name, std::string& stored) {
    if (!Hive() || corrupt_) return false;
    BeginKey();
    const QStringList keys = hive_->childKeys();
    EndKey();
    bool found = false;
    for (const QString& k : keys) {
        const std::string candidate = DecodeName(k);
        if (candidate == name) {
            stored = candidate;
            return true;
        }
        if (!found && SameTextLocale(candidate, name)) {
            stored = candidate;
            found = true;
        }
    }
    return found;
}

std::string TRegistry::ReadRaw(std::string_view name, bool& found) {
    found = false;
    std::string stored;
    if (!FindValue(name, stored)) return {};
    BeginKey();
    const QVariant v = hive_->value(EncodeName(stored));
    EndKey();
    if (!v.isValid()) return {};
    found = true;
    // Text written by hand with commas reads as a list.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(',')).toStdString();
    return v.toString().toStdString();
}

void TRegistry::WriteRaw(std::string_view name, const std::string& text) {
    if (!Hive()) throw ERegistryException("this hive is not kept here");
    if (open_ && readOnly_) throw ERegistryException("key '" + path_ + "' is open for reading only");
    if (corrupt_) {
        hive_->clear();
        corrupt_ = false;
    }
    std::string stored;
    if (!FindValue(name, stored)) stored = std::string(name);
    BeginKey();
    hive_->setValue(EncodeName(stored), QString::fromStdString(text));
    EndKey();
}

bool TRegistry::ValueExists(std::string_view name) {
    bool found = false;
    ReadRaw(name, found);
    return found;
}

TRegDataType TRegistry::GetDataType(std::string_view name) {
    bool found = false;
    const std::string raw = ReadRaw(name, found);
    return found ? Parse(raw).type : TRegDataType::rdUnknown;
}

bool TRegistry::DeleteValue(std::string_view name) {
    if (!Hive() || corrupt_) return false;
    if (open_ && readOnly_) return false;
    std::string stored;
    if (!FindValue(name, stored)) return false;
    BeginKey();
    hive_->remove(EncodeName(stored));
    EndKey();
    return true;
}

std::string TRegistry::ReadString(std::string_view name) {
    bool found = false;
    const std::string raw = ReadRaw(name, found);
    if (!found) return {};
    const Parsed p = Parse(raw);
    if (p.type != TRegDataType::rdString)
        throw ERegistryException("invalid data type for '" + std::string(name) + "'");
    return p.text;
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
    WriteRaw(name, std::string(kStr) + std::string(value));
}

namespace {
Parsed ReadTyped(const std::string& raw, bool found, std::string_view name, TRegDataType type) {
    if (!found) throw ERegistryException("no value '" + std::string(name) + "'");
    Parsed p = Parse(raw);
    if (p.type != type) throw ERegistryException("invalid data type for '" + std::string(name) + "'");
    return p;
}
}  // namespace

std::int32_t TRegistry::ReadInteger(std::string_view name) {
    bool found = false;
    const std::string raw = ReadRaw(name, found);
    return ReadTyped(raw, found, name, TRegDataType::rdInteger).i;
}

void TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
    WriteRaw(name, std::string(kInt) + std::to_string(value));
}

double TRegistry::ReadFloat(std::string_view name) {
    bool found = false;
    const std::string raw = ReadRaw(name, found);
    return ReadTyped(raw, found, name, TRegDataType::rdFloat).f;
}

void TRegistry::WriteFloat(std::string_view name, double value) {
    WriteRaw(name, std::string(kFloat) + FormatFloat(value));
}

bool TRegistry::ReadBool(std::string_view name) {
    bool found = false;
    const std::string raw = ReadRaw(name, found);
    return ReadTyped(raw, found, name, TRegDataType::rdBoolean).b;
}

void TRegistry::WriteBool(std::string_view name, bool value) {
    WriteRaw(name, std::string(kBool) + (value ? "true" : "false"));
}

}  // namespace trev
