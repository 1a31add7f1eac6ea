#include "common/UInfosFiles.h"

#include <filesystem>
#include <system_error>

#include "common/TextCore.h"
#include "common/Tools32.h"

namespace trev {

int TStringList::Add(const std::string& text) {
    if (!Sorted) {
        strings_.push_back(text);
        return Count() - 1;
    }
    std::size_t lo = 0, hi = strings_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (CompareTextLocale(strings_[mid], text) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (Duplicates == TDuplicates::dupIgnore && lo < strings_.size() && SameTextLocale(strings_[lo], text))
        return -1;
    strings_.insert(strings_.begin() + static_cast<std::ptrdiff_t>(lo), text);
    return static_cast<int>(lo);
}

TStringList* FindFiles(TStringList* list, const std::string& dir, const std::string& masks, bool /*shortNames*/) {
    if (!list) list = new TStringList;
    list->Clear();
    if (masks.empty()) return list;
    // The directory joined with a mask, as the search is given it.
    std::string base = dir;
    if (base.empty() || base.back() != '/') base += '/';
    const int maskCount = CharCount(masks, U';') + 1;
    std::string mask;
    for (int i = 0; i < maskCount; ++i) {
        StrGetField(static_cast<std::uint16_t>(i), mask, masks, U';');
        if (mask.empty()) continue;
        // Longer masks or search paths than the platform's path limit find
        // nothing.
        if (Utf8Length(mask) > kMaxMaskLength || Utf8Length(base) + Utf8Length(mask) > kMaxMaskLength) continue;
        std::error_code ec;
        std::filesystem::directory_iterator it(std::filesystem::path(base), ec), end;
        if (ec) continue;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            const std::string name = it->path().filename().string();
            if (name == "." || name == "..") continue;
            // Only "*" followed by the extension (from the last dot) counts,
            // so "*.dmt" does not list "a.dmtx".
            const auto dot = name.rfind('.');
            const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
            if (SameTextLocale("*" + ext, mask)) list->Add(name);
        }
    }
    return list;
}

}  // namespace trev
