/*
 * Implements the trimming, counting and field helpers for UTF-8 texts. Each trim or separator
 * character is first turned into its UTF-8 bytes by Encode, and the work is then done with byte
 * searches on string_views. Trimming and removal go through TrimRightText, TrimLeftText and
 * RemoveText, and field lookups through FieldFrom0. The zero-terminated variants first cut their
 * input at the first zero byte with UpToZero.
 */
#include "common/Tools32.h"

#include <cmath>
#include <stdexcept>

#include "common/FormatSettings.h"
#include "common/TextCore.h"

namespace trev {
namespace {

// A character as its UTF-8 bytes. UTF-8 never starts a character inside
// another one, so searching these bytes finds whole characters only.
std::string Encode(char32_t ch) { return U32ToUtf8(std::u32string_view(&ch, 1)); }

// A zero-terminated text ends at its first zero character.
std::string_view UpToZero(std::string_view p) { return p.substr(0, p.find('\0')); }

void CheckTrimLength(std::string_view s) {
    if (Utf8Length(s) > kMaxTrimLength)
        throw std::out_of_range("text of more than 255 characters");
}

std::string TrimRightText(std::string_view s, std::string_view ch) {
    CheckTrimLength(s);
    // An empty ch would never shorten s, so the text is returned as it is.
    if (!ch.empty())
        while (s.size() >= ch.size() && s.substr(s.size() - ch.size()) == ch) s.remove_suffix(ch.size());
    return std::string(s);
}

std::string TrimLeftText(std::string_view s, std::string_view ch) {
    // Stop before the last character: the result keeps at least one.
    if (!ch.empty())
        while (s.size() > ch.size() && s.substr(0, ch.size()) == ch) s.remove_prefix(ch.size());
    return std::string(s);
}

std::string RemoveText(std::string_view s, std::string_view ch) {
    std::string text = TrimLeftText(TrimRightText(s, ch), ch);
    if (ch.empty()) return text;
    // Delete every inner run as a whole, continuing at the same position.
    std::size_t pos = 0;
    while ((pos = text.find(ch, pos)) != std::string::npos) {
        std::size_t end = pos;
        while (text.compare(end, ch.size(), ch) == 0) end += ch.size();
        text.erase(pos, end - pos);
    }
    return text;
}

int CountText(std::string_view s, std::string_view sub) {
    if (s.empty() || sub.empty()) return 0;
    int count = 0;
    // The search resumes after each match, so "aaa" contains "aa" only once.
    for (std::size_t pos = s.find(sub); pos != std::string_view::npos; pos = s.find(sub, pos + sub.size())) ++count;
    return count;
}

// Field n (from 0) of s, or nothing when s has fewer than n + 1 fields.
bool FieldFrom0(std::string_view s, std::size_t n, std::string_view sep, std::string_view& field) {
    std::size_t start = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // Separators are found from left to right. With n = 1 and ";" over "a;b;c", start becomes
        // 2 and the field is "b".
        const std::size_t hit = s.find(sep, start);
        if (hit == std::string_view::npos) return false;
        start = hit + sep.size();
    }
    const std::size_t end = s.find(sep, start);
    field = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return true;
}

std::string_view WithoutOneCr(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string TrimRightChar(std::string_view S, char32_t Ch) { return TrimRightText(S, Encode(Ch)); }

std::string TrimLeftChar(std::string_view S, char32_t Ch) { return TrimLeftText(S, Encode(Ch)); }

std::string TrimChar(std::string_view S, char32_t Ch) {
    const std::string ch = Encode(Ch);
    return TrimLeftText(TrimRightText(S, ch), ch);
}

std::string RemoveChar(std::string_view S, char32_t Ch) { return RemoveText(S, Encode(Ch)); }

std::string RemoveSpaces(std::string_view S) { return RemoveChar(S, U' '); }

double StrToFloatNoSep(std::string_view S) {
    const std::string text = RemoveText(S, FormatSettings().ThousandSeparator);
    return StrToFloat(text);
}

int StrCharCount(char32_t Ch, std::string_view P) {
    // The zero character can never occur after UpToZero's cut, so its count is 0 without
    // searching.
    if (Ch == 0) return 0;
    return CountText(UpToZero(P), Encode(Ch));
}

int StrSubCount(std::string_view Sub, std::string_view P) { return CountText(UpToZero(P), UpToZero(Sub)); }

int CharCount(std::string_view S, char32_t Ch) { return CountText(S, Encode(Ch)); }

std::string GetField(std::uint16_t N, std::string_view S, char32_t Sep) {
    std::string field;
    return StrGetField(N, field, S, Sep);
}

std::string& StrGetField(std::uint16_t N, std::string& Dest, std::string_view Src, char32_t Sep) {
    Dest.clear();
    std::string_view field;
    // Because of UpToZero, a field that lies after an embedded zero character is never found, and
    // Dest stays empty.
    if (FieldFrom0(UpToZero(Src), N, Encode(Sep), field)) Dest.assign(field);
    return Dest;
}

std::int32_t StrFieldIndex(std::string_view Item, std::string_view List, char32_t Sep) {
    const std::string_view item = UpToZero(Item);
    const std::string_view list = UpToZero(List);
    if (item.empty()) return -1;
    const std::string sep = Encode(Sep);
    // A hit must be bounded by the list ends or separators on both sides. For "ab" in "xab;ab",
    // the hit at 1 is not a field start, so the search resumes at 3, finds "ab" at 4 and returns
    // 1.
    for (std::size_t pos = list.find(item); pos != std::string_view::npos; pos = list.find(item, pos + item.size())) {
        const std::size_t after = pos + item.size();
        const bool endsField = after == list.size() || list.compare(after, sep.size(), sep) == 0;
        const bool startsField = pos == 0 || (pos >= sep.size() && list.compare(pos - sep.size(), sep.size(), sep) == 0);
        // The index is the number of separators before the match.
        if (endsField && startsField) return CountText(list.substr(0, pos), sep);
    }
    return -1;
}

std::uint8_t FieldPos(std::string_view List, std::string_view Item, char32_t Sep) {
    const std::string item = RemoveSpaces(Item);
    const std::string sep = Encode(Sep);
    if (CharCount(List, Sep) == 0) return RemoveSpaces(List) == item ? 1 : 0;
    std::uint8_t result = 0;
    std::size_t start = 0;
    for (std::size_t i = 1;; ++i) {
        const std::size_t end = List.find(sep, start);
        const std::string_view raw =
            List.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Blanks are removed after one trailing CR is cut off, so in "a ;b\r" the item "b" is
        // found at position 2.
        const std::string field = RemoveSpaces(WithoutOneCr(raw));
        // A later match overwrites result, so the last equal field wins. An empty item never
        // matches.
        if (!field.empty() && field == item) {
            if (i > 255) throw std::out_of_range("field position beyond 255");
            result = static_cast<std::uint8_t>(i);
        }
        if (end == std::string_view::npos) break;
        start = end + sep.size();
    }
    return result;
}

std::string ExtractField(std::int32_t N, char32_t Sep, std::string_view S) {
    if (S.empty() || N < 1) return "?";
    std::string_view field;
    // N is turned into a 0-based index for FieldFrom0; N = 1 over a text without a separator
    // returns all of S.
    if (!FieldFrom0(S, static_cast<std::size_t>(N) - 1, Encode(Sep), field)) return "?";
    return std::string(WithoutOneCr(field));
}

std::int32_t DigitCount(double A, double B) {
    if (std::isnan(A) || std::isnan(B)) throw std::out_of_range("DigitCount of NaN");
    double m = std::fmax(std::fabs(A), std::fabs(B));
    if (std::isinf(m)) throw std::out_of_range("DigitCount of an infinite value");
    if (m < 1.0) m = 1.0;
    // For A = 100: ln 100 ≈ 4.605, divided by 2.3 ≈ 2.002, which gives 3 digits. Magnitudes below
    // 1 are raised to 1 and give 1.
    return static_cast<std::int32_t>(std::trunc(std::log(m) / 2.3)) + 1;
}

void SwapInt(std::int32_t& A, std::int32_t& B) {
    const std::int32_t t = A;
    A = B;
    B = t;
}

}  // namespace trev
