// The text of a registry hive file, read and written line by line by the
// program itself. Standard library only.
//
// Each line ends with LF (a CR before it belongs to the line ending, and a
// byte-order mark at its start is no part of it either). A line
// "[name]" opens a section: a registry key, whose values are the lines
// "name=value" under it; the lines before the first section and those of a
// section "[General]" are the values at the top of the hive. Blank lines,
// and lines whose first character other than a blank is ';' or '#', are
// comments.
//
// Names (of keys and values) are escaped: ASCII letters, digits and "_-."
// stand for themselves, any other character is "%XX" (a character below
// 256) or "%UXXXX" (one UTF-16 unit), and, one level below that, '%' and '/'
// of a registry name are "%25" and "%2F" and the empty name is "%"; so the
// key "Software\Vorn\Trevalonder7" is the section
// "[Software%5CVorn%5CTrevalonder7]" and the value "/usr/bin/x" the name
// "%252Fusr%252Fbin%252Fx". A '\' left in an escaped name makes a line (or a
// section) of a sub-section, which is no key or value of this registry.
//
// A value is text: blanks around it are dropped; \a \b \f \n \r \t \v \\ \"
// \' \? are escapes, \x followed by hexadecimal digits and \ followed by
// octal digits stand for one UTF-16 unit, a '\' before any other character
// drops that character; between double quotes blanks, ',', ';' and '='
// stand for themselves; outside them a ';' ends the value (a comment
// follows) and the blanks around a ',' are dropped. The program writes
// every value escaped so, in double quotes when it holds ',', ';' or '=' or
// begins or ends with a blank. Two escapes of the earlier versions of the
// program stand too: "@@..." is the text "@...", and "@String(...)" the text
// between the parentheses. No text has any other meaning: a value that
// looks like "@Variant(...)" or "@ByteArray(...)" is that text.
//
// Every line that is read stays in the text, byte for byte and in its place,
// until a value of the program replaces it or is deleted. Lines that are not
// text (a byte below 32 other than TAB, or a byte sequence that is not
// UTF-8), lines that are none of the forms above (no '=', or an empty name
// before it), and a section header that is not text or lacks its ']'
// together with every line of that section are dropped when the file is
// read, so the next save leaves them out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trev {

// Largest hive file that is read; a larger one counts as unreadable.
inline constexpr std::size_t kMaxHiveFileSize = 1024 * 1024;

class THiveText {
public:
    enum class TLineKind { Comment, Section, Value };
    struct TLine {
        std::string text;  // as in the file, without its LF
        TLineKind kind = TLineKind::Comment;
        // The key that the section opens, or the key of the value's
        // section ("" for the top of the hive); the value's name.
        std::string key, name;
        // False for a line of a sub-section.
        bool usable = false;
        std::size_t equals = 0;  // a value: position of its '=' in text
    };

    THiveText() = default;
    // The lines of a file's bytes (those that are dropped left out).
    explicit THiveText(std::string_view bytes);
    // The file: every line kept, then the ones added, each ended by LF.
    std::string Bytes() const;
    const std::vector<TLine>& Lines() const { return lines_; }

    // Keys and value names compare ignoring letter case. A key path has no
    // leading or trailing '\'; "" is the top of the hive, which always
    // exists.
    // A section of that key, or of a key below it.
    bool KeyExists(std::string_view key) const;
    // The names of the key's values as stored, each once, in file order.
    std::vector<std::string> ValueNames(std::string_view key) const;
    // The text of a value: the last one stored under that name with the
    // same letter case, else the last one whose name differs in case only.
    std::optional<std::string> Value(std::string_view key, std::string_view name) const;
    // Replaces the text of that value where it stands (its name kept as
    // stored), dropping the other lines of the same name; a new value goes
    // after the last value of the key's last section, and a new key at the
    // end of the file.
    void SetValue(std::string_view key, std::string_view name, std::string_view text);
    // Drops every line of that value; false when there is none.
    bool DeleteValue(std::string_view key, std::string_view name);

private:
    // Position of the value's line that Value reads, or npos.
    std::size_t Find(std::string_view key, std::string_view name) const;
    // Drops the other lines of the same value as line `kept`; its new
    // position.
    std::size_t DropDuplicates(std::size_t kept);

    std::vector<TLine> lines_;
};

// The stored forms of a name and of a value, and back (exposed for tests).
std::string EscapeHiveName(std::string_view name);
// Empty when the escaped name holds a sub-section's '\'.
std::optional<std::string> UnescapeHiveName(std::string_view escaped);
std::string EscapeHiveValue(std::string_view text);
std::string UnescapeHiveValue(std::string_view stored);

}  // namespace trev
