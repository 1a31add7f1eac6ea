/*
 * Keeps one process-wide table of named texts, built from the entries compiled in from
 * ResStringsTable.inc, and lets callers read, replace or reset those texts by name. TheTable
 * builds the table at its first call. The entries stay in compile order in a vector, and a map
 * from each name to its vector position finds them. A replacement changes only the text, never the
 * names or their order. ApplyLanguageText splits a language file into "NAME=text" lines and passes
 * each one to SetResStr, so names the table lacks are ignored.
 */
#include "common/ResStrings.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace trev {
namespace {

struct Entry {
    const char* name;
    const char* text;
};

constexpr Entry kTable[] = {
#include "common/ResStringsTable.inc"
};

struct Table {
    std::vector<std::pair<std::string, std::string>> items;
    std::map<std::string, std::size_t, std::less<>> index;
    Table() { Reset(); }
    void Reset() {
        items.clear();
        index.clear();
        for (const Entry& e : kTable) {
            // The index is taken before push_back, so it equals the position the pair is about to
            // get. With a duplicate name, emplace keeps the first index, so the later pair is
            // stored but cannot be reached by name.
            index.emplace(e.name, items.size());
            items.emplace_back(e.name, e.text);
        }
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end, or one followed by any other character, is copied
        // unchanged, so "\q" stays two characters.
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[i + 1];
            if (n == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (n == 'r') {
                out += '\r';
                ++i;
                continue;
            }
            if (n == 't') {
                out += '\t';
                ++i;
                continue;
            }
            if (n == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

}  // namespace

const std::string& ResStr(std::string_view name) {
    Table& t = TheTable();
    const auto it = t.index.find(name);
    if (it == t.index.end()) throw std::out_of_range("resource string " + std::string(name));
    return t.items[it->second].second;
}

bool HasResStr(std::string_view name) {
    Table& t = TheTable();
    return t.index.find(name) != t.index.end();
}

bool SetResStr(std::string_view name, std::string text) {
    Table& t = TheTable();
    const auto it = t.index.find(name);
    if (it == t.index.end()) return false;
    t.items[it->second].second = std::move(text);
    return true;
}

void ResetResStrings() { TheTable().Reset(); }

std::vector<std::string> ResStrNames() {
    std::vector<std::string> names;
    for (const auto& item : TheTable().items) names.push_back(item.first);
    return names;
}

int ApplyLanguageText(std::string_view content) {
    int replaced = 0;
    // A three-byte leading marker is dropped before the first line, so it cannot become part of
    // the first name.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    while (!content.empty()) {
        auto eol = content.find('\n');
        std::string_view line = content.substr(0, eol);
        // The last line need not end with a newline: npos leaves content empty, which ends the
        // loop.
        content = eol == std::string_view::npos ? std::string_view() : content.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        const auto eq = line.find('=');
        // Only the first '=' splits the line, so "A=b=c" gives A the text "b=c". A line with no
        // '=', or with an empty name, is skipped.
        if (eq == std::string_view::npos || eq == 0) continue;
        if (SetResStr(line.substr(0, eq), Unescape(line.substr(eq + 1)))) ++replaced;
    }
    return replaced;
}

std::string Remplit(std::string_view format, std::initializer_list<std::string> textes) {
    std::string out;
    auto it = textes.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' that is not followed by 's' is copied as it is. Once the texts run out, further
        // "%s" are dropped: Remplit("%s-%s", {"a"}) gives "a-".
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (it != textes.end()) out += *it++;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string CodeTableEntry(std::string_view table, int code) {
    if (code < 1) return {};
    // An unknown table name throws from ResStr instead of giving the empty text.
    const std::string& text = ResStr(table);
    std::size_t start = 0;
    // The loop skips code - 1 line breaks. For code 3 over "x\ny\nz", start moves to 2 and then to
    // 4, and the entry is "z"; for code 4 the third search fails and the result is empty.
    for (int k = 1; k < code; ++k) {
        const auto nl = text.find('\n', start);
        if (nl == std::string::npos) return {};
        start = nl + 1;
    }
    if (start > text.size()) return {};
    const auto nl = text.find('\n', start);
    return text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
}

std::string DeclencheurTable() { return ResStr("SDeclencheur1") + "\n" + ResStr("SDeclencheur2"); }

}  // namespace trev
