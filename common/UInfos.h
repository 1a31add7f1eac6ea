// Small services around the desktop and the file system: the nesting wait
// cursor, the listing of a directory's files by masks (UInfosFiles.h),
// path shortening for display, the system version test, the version
// strings of a program file, and the start-up choice of the interface
// language.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/UInfosFiles.h"
#include "platform/Locale.h"

class QFont;

namespace trev {

// --- Wait cursor -----------------------------------------------------------

// Shows the hourglass over every window of the program; nests.
void BeginWait();
// Ends one level of BeginWait; the outermost one puts back the cursor shown
// before the first BeginWait. Without a matching BeginWait it does nothing.
void EndWait();
// The nesting depth (0 when no wait cursor is shown).
std::int32_t WaitCount();

// --- Paths -------------------------------------------------------------------

// Longest path ShortenPath fits; the rest of a longer one is dropped.
inline constexpr std::size_t kMaxShortenPath = 517;

// Path fitted into Width pixels in Font on one line, its middle replaced by
// an ellipsis as needed; unchanged when it fits. Height does not matter.
std::string ShortenPath(const std::string& Path, int Width, int Height, const QFont& Font);

// The operating system's major version is 6 or more: always true here.
bool IsVistaOrLater();

// --- Version strings -------------------------------------------------------

enum TVersionKey : int {
    vkCompanyName,
    vkFileDescription,
    vkFileVersion,
    vkInternalName,
    vkLegalCopyright,
    vkLegalTradeMarks,
    vkOriginalFilename,
    vkProductName,
    vkProductVersion,
    vkComments,
};
extern const std::array<const char*, 10> VersionKeyNames;

// Value := the version string of that file for Key; empty when the file has
// no version information or no such key. Raises std::system_error when the
// file opens but cannot be read.
void GetFileVersionString(const std::string& FileName, TVersionKey Key, std::string& Value);
// The same for the running program's file (its strings read from it once
// and kept while it stays the same file).
void GetAppVersionString(TVersionKey Key, std::string& Value);

// --- Interface language ----------------------------------------------------

// A module: 0 none, 1 the program file itself (its own French texts), other
// values a language file loaded as data.
using HMODULE = std::uintptr_t;
inline constexpr HMODULE kProgramModule = 1;

// The locale-override keys: the current one, looked for under the current
// user and under the machine, and the older one, under the current user
// only. The value is named after the program's full long path and holds a
// language abbreviation of at most 20 characters ("ENU").
inline constexpr const char* kLocaleOverrideKey = "Software\\Vorn\\Locales";
inline constexpr const char* kLocaleOverrideOldKey = "Software\\Vorn\\Langues";
inline constexpr std::size_t kMaxLanguageText = 20;
// Largest language file that is loaded; a larger one counts as absent.
inline constexpr std::size_t kMaxLanguageFileSize = 1024 * 1024;

// Reads the language setting of the program file and, when DoLoad is set,
// loads its language file (start-up, before any window exists).
void ApplyLanguage(bool DoLoad, std::string& LangText);
// The work of ApplyLanguage for a given module path.
void ReadLanguageSetting(const std::string& ModuleName, bool DoLoad, std::string& LangText);
// The identifier of the first known locale whose three-letter abbreviation,
// or its first two letters, equals Lang (up to a first ",") ignoring case;
// 0 when none.
LCID LanguageToLocaleID(std::string_view Lang);
// Loads the language file beside the program for Locale (program name with
// the locale's three-letter abbreviation as extension, else the first two
// letters; else the program file itself, whose texts are French) and makes
// it the resource module; the module, or 0.
HMODULE LoadLanguageModule(LCID Locale);
// Makes Module the source of the program's texts, releasing a language
// file in force before; returns Module, or 0 (nothing changed) for a module
// that is not loaded.
HMODULE ReplaceResourceModule(HMODULE Module);
// The module whose texts are in force.
HMODULE ResourceModule();
// Converts the path in FileName (a buffer of BufSize bytes) to its long
// form: the canonical absolute path when the file exists and that path has
// at most 260 characters, else unchanged; at most BufSize - 1 bytes and a
// terminator. Returns FileName.
char* ExpandLongPath(char* FileName, std::size_t BufSize);
// The next path delimiter ('/') at or after P, or the terminator.
const char* NextBackslash(const char* P);

}  // namespace trev
