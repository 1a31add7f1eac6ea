// The file side of UInfos that needs no toolkit: a string list as the
// platform's run time offered it, and the listing of a directory's files by
// extension masks. Standard library only (the catalogue scan uses it).
#pragma once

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

// Fills `list` (created when null; the caller owns it) with the names of the
// files of `dir` that match one of the ";"-separated masks of the form
// "*.ext" (extension compared ignoring case). "." and ".." are skipped,
// failures end the search quietly. `shortNames` adds nothing here: this
// platform has no short names. Returns the list.
TStringList* FindFiles(TStringList* list, const std::string& dir, const std::string& masks, bool shortNames);

}  // namespace trev
