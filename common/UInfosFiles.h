// The file side of UInfos that needs no toolkit: a string list as the
// platform's run time offered it, and the listing of a directory's files by
// extension masks. Standard library only (the catalogue scan uses it).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace trev {

// An ordered list of texts; when Sorted, texts are kept sorted ignoring
// letter case (by the user's locale), and Duplicates says what Add does
// with a text already there (compared the same way).
class TStringList {
public:
    enum class TDuplicates { dupAccept, dupIgnore };

    bool Sorted = false;
    TDuplicates Duplicates = TDuplicates::dupAccept;

    // Adds a text and returns its position (-1 when ignored as a duplicate).
    int Add(const std::string& text);
    void Clear() { strings_.clear(); }
    int Count() const { return static_cast<int>(strings_.size()); }
    // Raises std::out_of_range outside 0..Count-1.
    const std::string& operator[](int i) const { return strings_.at(static_cast<std::size_t>(i)); }
    const std::vector<std::string>& Strings() const { return strings_; }

private:
    std::vector<std::string> strings_;
};

// The name under which the file `name` lies in the directory `dir` (one '/'
// is added to it when missing), found as the file systems the databases
// come from find it: `name` itself when a regular file (or a link to one)
// of that name exists, else the first in byte order of the directory's
// regular files whose names equal `name` ignoring the case of ASCII letters;
// empty when there is none, or when the directory cannot be read. Reads the
// directory only when the name is not exact.
std::string FindFileIgnoringCase(const std::string& dir, const std::string& name);

// Longest mask, and longest directory joined with a mask, in characters.
inline constexpr std::size_t kMaxMaskLength = 260;

// Fills `list` (created when null; the caller owns it) with the names of the
// entries of `dir` (files and directories, hidden ones included) that match
// one of the ";"-separated masks, mask after mask, in the order the file
// system gives them. A name matches a mask when "*" followed by its
// extension (from the last dot, the dot included; empty without one) equals
// the mask ignoring case by the user's locale: "*.dmt" lists "A.DMT" but not
// "a.dmtx", "*" lists the names without extension, "*.*" lists nothing.
// Empty masks are skipped; "." and ".." never listed; a name matching two
// masks is added twice unless the list refuses duplicates. A '/' is added
// to `dir` when it has none. Failures (missing directory, unreadable
// entries) end that mask's search quietly, keeping what was added. Field
// numbers are 16-bit: the search ends before a 65537th mask.
// `shortNames` adds nothing: this platform has no short names.
TStringList* FindFiles(TStringList* list, const std::string& dir, const std::string& masks, bool shortNames);

}  // namespace trev
