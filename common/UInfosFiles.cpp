#include "common/UInfosFiles.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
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

namespace {

// The directory as the searches are given it: with a final '/'.
std::string AvecSeparateur(const std::string& dir) {
    return dir.empty() || dir.back() != '/' ? dir + '/' : dir;
}

bool EstFichier(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string FindFileIgnoringCase(const std::string& dir, const std::string& name) {
    if (name.empty()) return {};
    const std::string base = AvecSeparateur(dir);
    if (EstFichier(base + name)) return name;
    std::string trouve;
    std::error_code ec;
    std::filesystem::directory_iterator it(std::filesystem::path(base), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string nom = it->path().filename().string();
        if (!SameTextAscii(nom, name) || (!trouve.empty() && nom >= trouve)) continue;
        if (EstFichier(it->path())) trouve = std::move(nom);
    }
    return trouve;
}

TStringList* FindFiles(TStringList* list, const std::string& dir, const std::string& masks, bool /*shortNames*/) {
    if (!list) list = new TStringList;
    list->Clear();
    if (masks.empty()) return list;
    // The directory joined with a mask, as the search is given it.
    const std::string base = AvecSeparateur(dir);
    // The fields of the masks, one after the other, as StrGetField reads
    // them (up to a zero character). Their numbers are 16-bit and range
    // checking is on: the search ends at field 65536 instead of starting
    // over from the first.
    const std::string_view champs = std::string_view(masks).substr(0, masks.find('\0'));
    std::size_t debut = 0;
    for (std::uint32_t numero = 0; numero <= 0xFFFF && debut <= champs.size(); ++numero) {
        const std::size_t fin = std::min(champs.find(';', debut), champs.size());
        const std::string mask(champs.substr(debut, fin - debut));
        debut = fin + 1;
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
