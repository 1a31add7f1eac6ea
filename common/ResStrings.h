// The program's resource strings: every user-visible French text, looked up
// by name. A language file (see UInfos) replaces entries by name; the
// others keep their French text. Standard library only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace trev {

// The text of a resource string; an unknown name raises std::out_of_range.
const std::string& ResStr(std::string_view name);
// True when the table has that name.
bool HasResStr(std::string_view name);
// Replaces the text of a known name; returns false (and changes nothing)
// for a name the program does not have.
bool SetResStr(std::string_view name, std::string text);
// Puts every text back to the program's own French text.
void ResetResStrings();
// Every name, in table order.
std::vector<std::string> ResStrNames();

// Replaces entries from the lines of a language file: UTF-8 lines
// "NAME=text", where "\n" in the text stands for a line break and "\\" for
// a backslash; blank lines and lines starting with ';' or '#' are skipped,
// as are unknown names. Returns the number of entries replaced.
int ApplyLanguageText(std::string_view content);

// The format with each "%s" replaced, in order, by the next text; the
// texts themselves are not scanned again.
std::string Remplit(std::string_view format, std::initializer_list<std::string> textes);

// Entry `code` (from 1) of a code table stored one entry a line; empty when
// the code is outside the table.
std::string CodeTableEntry(std::string_view table, int code);
// The trip-unit table, joined from its two strings with a line break.
std::string DeclencheurTable();

}  // namespace trev
