#include "common/UInfosFiles.h"

#include <filesystem>
#include <system_error>

#include "common/TextCore.h"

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
    std::size_t start = 0;
    while (start <= masks.size() && !masks.empty()) {
        const auto sep = masks.find(';', start);
        const std::string mask = masks.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
        start = sep == std::string::npos ? masks.size() + 1 : sep + 1;
        if (mask.empty()) continue;
        std::error_code ec;
        std::filesystem::directory_iterator it(std::filesystem::path(dir.empty() ? "." : dir), ec), end;
        if (ec) continue;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            const std::string name = it->path().filename().string();
            if (name == "." || name == "..") continue;
            const auto dot = name.rfind('.');
            const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
            if (SameTextLocale("*" + ext, mask)) list->Add(name);
        }
    }
    return list;
}

}  // namespace trev
