/*
 * Converts between Windows-1252 bytes, UTF-8 and code points, and compares texts while ignoring
 * letter case. All decoding goes through NextCp and all encoding through AppendUtf8, so every
 * conversion handles invalid input the same way. CompareTextLocale first compares case-folded code
 * points. Only texts that differ there are ordered by the installed collation, or by base letters
 * when none is installed, with the folded order breaking ties. The collation lives in one
 * function-local static; SetCollation assigns it directly, while SetCollationAtFirstUse stores a
 * maker in a second static that Collation runs on its next call.
 */
#include "common/TextCore.h"

#include <array>
#include <utility>

namespace trev {
namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ByteToCp(unsigned char b) {
    // Only bytes 0x80..0x9F differ from Latin-1; every other byte is its own code point, so 0xE9
    // gives U+00E9.
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    return b;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // The encoding is chosen by range. For example, U+20AC is at least 0x800 and below 0x10000, so
    // it becomes the three bytes 0xE2 0x82 0xAC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at s[i], advancing i; invalid input gives U+FFFD.
char32_t NextCp(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // When the sequence a lead byte announces runs past the end, the result is U+FFFD and i moves
    // by one byte only, so each following byte is decoded on its own.
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // A byte that is not a continuation ends the sequence as U+FFFD. Because i moves by one
        // byte only, that byte is read next as a new start.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    return cp;
}

bool IsAscii(std::string_view s) {
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80) return false;
    return true;
}

// Folds the letters the Windows-1252 code page knows to lower case.
char32_t FoldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // Capitals U+00C0..U+00DE move by 32 to their small forms, so U+00C9 becomes U+00E9. U+00D7 is
    // excluded because U+00F7 is not its small form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
    case 0x0160: return 0x0161;
    case 0x0152: return 0x0153;
    case 0x017D: return 0x017E;
    case 0x0178: return 0xFF;
    default: return c;
    }
}

// Code points after case folding: <0, 0, >0.
int CompareFolded(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x, y;
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        // Two ASCII bytes are compared as single characters without decoding. Otherwise both sides
        // decode a whole code point, so 'z' (0x7A) sorts before U+00E9.
        if ((ca | cb) < 0x80) {  // two ASCII characters: one byte each, A to Z folded
            x = ca >= 'A' && ca <= 'Z' ? ca + 32u : ca;
            y = cb >= 'A' && cb <= 'Z' ? cb + 32u : cb;
            ++i, ++j;
        } else {
            x = FoldCase(NextCp(a, i));
            y = FoldCase(NextCp(b, j));
        }
        if (x != y) return x < y ? -1 : 1;
    }
    // When the loop ends, a text that is a prefix of the other sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// Appends the base letters of a folded code point: the Latin letters of
// Windows-1252 without their accents, the ligatures and the sharp s
// spelt out; any other character as it is.
void AppendBase(std::u32string& out, char32_t c) {
    // Below U+00DF every code point, ASCII included, is its own base. Callers fold first, so
    // Latin-1 capitals have already become small letters above this bound.
    if (c < 0xDF) {
        out += c;
        return;
    }
    static constexpr const char* kBases[] = {
        "ss", "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // ß à..ï
        "d",  "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y",   // ð..ÿ (÷ kept)
    };
    static_assert(sizeof kBases / sizeof kBases[0] == 0x100 - 0xDF);
    const char* base = nullptr;
    // The index is c - 0xDF: U+00DF gives "ss", and U+00E9 gives index 10, which is "e".
    if (c <= 0xFF)
        base = kBases[c - 0xDF];
    else if (c == 0x0161)
        base = "s";
    else if (c == 0x0153)
        base = "oe";
    else if (c == 0x017E)
        base = "z";
    if (!base) {
        out += c;
        return;
    }
    // A base of several letters adds several code points, so "æ" compares as "ae" against "ad" and
    // "af".
    for (const char* p = base; *p; ++p) out += static_cast<char32_t>(*p);
}

// The order of the base letters; 0 for texts of the same base letters.
int CompareBases(std::string_view a, std::string_view b) {
    // Two ASCII texts have no accents to strip. Returning 0 leaves their order to the folded
    // comparison in CompareTextLocale.
    if (IsAscii(a) && IsAscii(b)) return 0;  // their own base letters
    auto bases = [](std::string_view s) {
        std::u32string out;
        out.reserve(s.size());
        for (std::size_t i = 0; i < s.size();) AppendBase(out, FoldCase(NextCp(s, i)));
        return out;
    };
    // The base sequences are compared by code point: "Électro" becomes "electro" and sorts before
    // "zeta".
    return bases(a).compare(bases(b));
}

// The collation given to be made at its first use, until then.
std::function<TCollation()>& CollationAFaire() {
    static std::function<TCollation()> faire;
    return faire;
}

TCollation& Collation() {
    static TCollation collation;
    if (CollationAFaire()) {
        // The maker is moved out and its slot cleared before it runs. A comparison made inside the
        // maker therefore finds no maker pending and does not start it again.
        const std::function<TCollation()> faire = std::move(CollationAFaire());
        CollationAFaire() = nullptr;
        collation = faire();
    }
    return collation;
}

}  // namespace

void SetCollation(TCollation collation) {
    // Clearing the pending maker first stops the Collation call below from running it and then
    // overwriting it with the collation given here.
    CollationAFaire() = nullptr;
    Collation() = std::move(collation);
}

void SetCollationAtFirstUse(std::function<TCollation()> make) {
    CollationAFaire() = nullptr;
    // Clearing first stops this Collation call from running an older maker only to throw its
    // result away.
    Collation() = {};
    CollationAFaire() = std::move(make);
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    // ASCII text is identical in both encodings, so it is copied without being re-encoded.
    if (IsAscii(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) AppendUtf8(out, ByteToCp(static_cast<unsigned char>(ch)));
    return out;
}

int Cp1252Byte(char32_t cp) {
    // ASCII and 0xA0..0xFF are their own bytes. Code points that would map to 0x80..0x9F are found
    // only through the table: U+0081 maps back to 0x81, but U+0080 has no byte and gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == cp) return static_cast<int>(0x80 + k);
    return -1;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = Cp1252Byte(NextCp(utf8, i));
        // Invalid UTF-8 decodes to U+FFFD, which has no byte and also becomes '?'.
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    // Each invalid byte counts as one character, because NextCp moves by one byte on it.
    for (std::size_t i = 0; i < utf8.size(); ++n) NextCp(utf8, i);
    return n;
}

std::string Utf8Left(std::string_view utf8, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < utf8.size(); ++k) NextCp(utf8, i);
    // The cut always falls on a boundary NextCp reached; an n beyond the character count returns
    // the whole text.
    return std::string(utf8.substr(0, i));
}

std::u32string Utf8ToU32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out += NextCp(utf8, i);
    return out;
}

std::string U32ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

int CompareTextLocale(std::string_view a, std::string_view b) {
    const int folded = CompareFolded(a, b);
    if (folded == 0) return 0;
    // A collation result is reduced to -1 or 1. When the collation holds the texts equal, the
    // folded order decides, so only folded-equal texts give 0.
    const int c = Collation() ? Collation()(a, b) : CompareBases(a, b);
    if (c != 0) return c < 0 ? -1 : 1;
    return folded;
}

std::string FoldKey(std::string_view s) {
    // ASCII texts are folded byte by byte; other texts go through FoldCase, so keys agree with
    // CompareFolded.
    if (IsAscii(s)) {
        std::string out(s);
        for (char& ch : out)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
        return out;
    }
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) AppendUtf8(out, FoldCase(NextCp(s, i)));
    return out;
}

bool SameTextLocale(std::string_view a, std::string_view b) { return CompareFolded(a, b) == 0; }

}  // namespace trev
