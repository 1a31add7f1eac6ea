#include "common/UInfos.h"

#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "common/ResStrings.h"
#include "common/TextCore.h"
#include "platform/ProgramFile.h"
#include "platform/Registry.h"
#include "platform/TextFit.h"
#include "platform/VersionInfo.h"

namespace trev {

// --- Wait cursor -----------------------------------------------------------

namespace {
std::int32_t gWaitCount = 0;
// The cursor shown before the outermost BeginWait stays on the
// application's override-cursor stack, under the hourglass, until the
// outermost EndWait takes the hourglass off.
bool gHourglassShown = false;
}  // namespace

void BeginWait() {
    if (gWaitCount == 0 && qGuiApp) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        gHourglassShown = true;
    }
    ++gWaitCount;
}

void EndWait() {
    if (gWaitCount <= 0) return;
    if (--gWaitCount == 0 && gHourglassShown) {
        gHourglassShown = false;
        if (qGuiApp) QGuiApplication::restoreOverrideCursor();
    }
}

std::int32_t WaitCount() { return gWaitCount; }

// --- Paths -------------------------------------------------------------------

std::string ShortenPath(const std::string& Path, int Width, int /*Height*/, const QFont& Font) {
    return FitTextMiddle(Utf8Left(Path, kMaxShortenPath), Width, Font);
}

bool IsVistaOrLater() { return true; }

// --- Version strings -------------------------------------------------------

const std::array<const char*, 10> VersionKeyNames = {
    "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
    "LegalTradeMarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments",
};

void GetFileVersionString(const std::string& FileName, TVersionKey Key, std::string& Value) {
    const std::string key = VersionKeyNames.at(static_cast<std::size_t>(Key));
    Value.clear();
    std::map<std::string, std::string> values;
    if (!ReadVersionBlock(FileName, values)) return;
    const auto it = values.find(key);
    if (it != values.end()) Value = it->second;
}

// The running program's strings are read from its file once, at the first
// string asked for, and kept; they are read again only when the program
// file named is another one or has been replaced since.
void GetAppVersionString(TVersionKey Key, std::string& Value) {
    struct Lues {
        std::string fichier;
        struct stat etat {};
        std::map<std::string, std::string> valeurs;
        bool faites = false;
    };
    static Lues lues;
    const std::string key = VersionKeyNames.at(static_cast<std::size_t>(Key));
    Value.clear();
    const std::string fichier = ProgramFileName();
    struct stat etat {};
    const bool vu = ::stat(fichier.c_str(), &etat) == 0;
    const auto meme = [&] {
        return lues.faites && vu && lues.fichier == fichier && lues.etat.st_dev == etat.st_dev &&
               lues.etat.st_ino == etat.st_ino && lues.etat.st_size == etat.st_size &&
               lues.etat.st_mtim.tv_sec == etat.st_mtim.tv_sec && lues.etat.st_mtim.tv_nsec == etat.st_mtim.tv_nsec;
    };
    if (!meme()) {
        lues.faites = false;
        std::map<std::string, std::string> valeurs;
        ReadVersionBlock(fichier, valeurs);
        lues.valeurs = std::move(valeurs);
        lues.fichier = fichier;
        lues.etat = etat;
        lues.faites = vu;
    }
    const auto it = lues.valeurs.find(key);
    if (it != lues.valeurs.end()) Value = it->second;
}

// --- Interface language ----------------------------------------------------

namespace {

constexpr std::size_t kMaxPath = 260;

struct Modules {
    std::map<HMODULE, std::string> loaded;  // language files: their text
    HMODULE next = kProgramModule + 1;
    HMODULE current = kProgramModule;
};

Modules& TheModules() {
    static Modules modules;
    return modules;
}

// Copies a text into a buffer of `size` bytes with its terminator, cut at a
// character boundary.
void CopyToBuffer(char* dest, std::size_t size, std::string_view text) {
    if (size == 0) return;
    std::size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

// Loads a file as data only: its text is kept, nothing in it is run. A
// file larger than kMaxLanguageFileSize is not loaded (nor read whole).
HMODULE LoadDataModule(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::string text(kMaxLanguageFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return 0;
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxLanguageFileSize) return 0;
    Modules& m = TheModules();
    const HMODULE handle = m.next++;
    m.loaded.emplace(handle, std::move(text));
    return handle;
}

// The language text stored under `name` in the open key, when it is a
// string of at most 20 characters.
bool QueryLanguage(TRegistry& reg, const std::string& name, std::string& text) {
    try {
        if (reg.GetDataType(name) != TRegDataType::rdString) return false;
        std::string value = reg.ReadString(name);
        if (Utf8Length(value) > kMaxLanguageText) return false;
        text = std::move(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void ApplyLanguage(bool DoLoad, std::string& LangText) { ReadLanguageSetting(ProgramFileName(), DoLoad, LangText); }

void ReadLanguageSetting(const std::string& ModuleName, bool DoLoad, std::string& LangText) {
    char buffer[kMaxPath + 1];
    CopyToBuffer(buffer, sizeof buffer, ModuleName);
    ExpandLongPath(buffer, sizeof buffer);
    const std::string valueName = buffer;

    std::string text;
    bool found = false;
    bool fromMachine = false;
    try {
        {
            TRegistry user(HKEY_CURRENT_USER);
            if (user.OpenKeyReadOnly(kLocaleOverrideKey) || user.OpenKeyReadOnly(kLocaleOverrideOldKey))
                found = QueryLanguage(user, valueName, text);
        }
        if (!found) {
            TRegistry machine(HKEY_LOCAL_MACHINE);
            if (machine.OpenKeyReadOnly(kLocaleOverrideKey)) fromMachine = found = QueryLanguage(machine, valueName, text);
        }
        text = Utf8Left(text, kMaxLanguageText);
        if (fromMachine) {
            TRegistry user(HKEY_CURRENT_USER);
            if (user.OpenKey(kLocaleOverrideKey, true)) {
                user.WriteString(valueName, text);
                user.CloseKey();
            }
        }
    } catch (const std::exception&) {
        // A registry that cannot be read or written leaves the French texts.
    }
    if (text.empty()) text = UserLocale().AbbrevLangName;
    LangText = text;

    if (!DoLoad) return;
    if (SameTextAscii(text, "FRA")) {
        if (!SameTextAscii(UserLocale().AbbrevLangName, "FRA")) LoadLanguageModule(LanguageToLocaleID(text));
    } else {
        LoadLanguageModule(LanguageToLocaleID(text));
    }
}

LCID LanguageToLocaleID(std::string_view Lang) {
    const std::string_view text = Lang.substr(0, Lang.find(','));
    for (const TKnownLocale& k : KnownLocales()) {
        const std::string_view abbrev = k.Abbrev;
        if (SameTextAscii(abbrev, text) || SameTextAscii(abbrev.substr(0, 2), text)) return k.Id;
    }
    return 0;
}

HMODULE LoadLanguageModule(LCID Locale) {
    const std::string path = Utf8Left(ProgramFileName(), kMaxPath);
    const std::string abbrev = Utf8Left(LocaleAbbrevLangName(Locale), 4);
    if (path.empty() || abbrev.empty()) return 0;
    // The language file is named after the program with the abbreviation as
    // extension, in place of the program's own extension when it has one.
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? path.substr(0, dot + 1) : path + ".";
    HMODULE module = LoadDataModule(base + abbrev);
    if (!module) module = LoadDataModule(base + Utf8Left(abbrev, 2));
    if (!module) {
        // The program file itself: its own French texts.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) module = kProgramModule;
    }
    return module ? ReplaceResourceModule(module) : 0;
}

HMODULE ReplaceResourceModule(HMODULE Module) {
    Modules& m = TheModules();
    if (Module != kProgramModule && m.loaded.count(Module) == 0) return 0;
    if (m.current != kProgramModule && m.current != Module) m.loaded.erase(m.current);
    m.current = Module;
    ResetResStrings();
    if (Module != kProgramModule) ApplyLanguageText(m.loaded[Module]);
    return Module;
}

HMODULE ResourceModule() { return TheModules().current; }

char* ExpandLongPath(char* FileName, std::size_t BufSize) {
    if (!FileName || BufSize == 0) return FileName;
    std::error_code ec;
    const auto full = std::filesystem::canonical(std::filesystem::path(FileName), ec);
    // A path that does not lead to an existing file has no other form here;
    // a long form over the path limit is not taken either.
    if (!ec && Utf8Length(full.string()) <= kMaxPath) CopyToBuffer(FileName, BufSize, full.string());
    return FileName;
}

const char* NextBackslash(const char* P) {
    while (*P && *P != '/') ++P;
    return P;
}

}  // namespace trev
