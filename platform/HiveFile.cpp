/*
 * Reads and edits an INI-style settings text as a list of lines, keeping each line's original
 * bytes so that Bytes() writes unchanged lines back as they were. The constructor sorts each line
 * into comment, section header or value, recording the section's key, the decoded name, whether
 * both decoded, and where '=' sits in the raw text. Lookups match keys, and names as a fallback,
 * case-insensitively through SameTextLocale. SetValue rewrites only what follows '=' on an
 * existing line, or inserts a new line in the key's last section, adding a header when none
 * exists. Names and values go through matching escape and unescape pairs.
 */
#include "platform/HiveFile.h"

#include <cstdint>

#include "common/TextCore.h"

namespace trev {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs count as blanks; a trailing '\r' is not trimmed here, so callers strip it
// first.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Returns 0 to 15 for either letter case and -1 for anything else; callers test for >= 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsAsciiLetterOrDigit(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A line is text: no byte below 32 but TAB, and well-formed UTF-8 (no
// overlong form, no surrogate, nothing above U+10FFFF).
bool IsText(std::string_view s) {
    // Example: the bytes C3 A9 give len 2 and cp 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at
    // least the minimum 0x80, so they are accepted; C0 80 decodes to 0, below 0x80, and is refused
    // as overlong.
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if (b < 0x20 && b != '\t') return false;
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, min = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the line is refused rather than read past the view.
        if (i + len > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Example: U+1F600 minus 0x10000 is 0xF600; 0xF600 >> 10 = 0x3D gives the high unit 0xD83D, and
// 0xF600 & 0x3FF = 0x200 gives the low unit 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    for (const char32_t cp : Utf8ToU32(s)) AppendUtf16(out, cp);
    return out;
}

// Surrogates pair up; a lone one becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s) {
    std::u32string cps;
    cps.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        // A high surrogate pairs only when the very next unit is a low one; otherwise it falls to
        // the next branch as a lone surrogate.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cps += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            cps += U'\uFFFD';
        } else {
            cps += u;
        }
    }
    return U32ToUtf8(cps);
}

// The registry's own level of a name: '%' and '/' escaped, the empty name
// as "%".
std::string EncodeName(std::string_view name) {
    // Every literal '%' becomes "%25", so a bare "%" can stand only for the empty name, and
    // DecodeName reverses both rules.
    if (name.empty()) return "%";
    std::string out;
    for (const char c : name) {
        if (c == '%')
            out += "%25";
        else if (c == '/')
            out += "%2F";
        else
            out += c;
    }
    return out;
}

std::string DecodeName(std::string_view s) {
    if (s == "%") return {};
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Near the end substr yields fewer than three characters, which never match, so a short
        // tail is copied as it is; "%2F" is accepted in either case, "%25" has no case.
        const std::string_view rest = s.substr(i, 3);
        if (rest == "%25") {
            out += '%';
            i += 2;
        } else if (rest == "%2F" || rest == "%2f") {
            out += '/';
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Only leading and trailing backslashes go; inner ones stay, so "\A\B\" becomes "A\B".
std::string NormalizeKey(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return std::string(key);
}

// The section header of a key.
std::string SectionHeader(std::string_view key) {
    // The empty key is the top level, written [General]; a key whose escaped form is General in
    // any case is written [%General] so that SectionKey does not read it back as the top level.
    if (key.empty()) return "[General]";
    const std::string escaped = EscapeHiveName(key);
    return SameTextAscii(escaped, "General") ? "[%General]" : "[" + escaped + "]";
}

// The key that a section header names (the text between its brackets).
std::optional<std::string> SectionKey(std::string_view inside) {
    inside = Trim(inside);
    if (SameTextAscii(inside, "General")) return std::string();
    // Keeps the text after '%' as written, so "%general" gives the key "general".
    if (SameTextAscii(inside, "%General")) return std::string(inside.substr(1));
    // A backslash in the escaped text makes this nullopt, and the constructor marks the section
    // unusable.
    return UnescapeHiveName(inside);
}

// Where the name of a value line ends: its first '=' outside double
// quotes; npos when an unquoted ';' (a comment) comes first or there is
// none.
std::size_t EqualsOf(std::string_view line) {
    // A backslash skips the character after it. Example: in a"=b"=c the '=' at index 2 lies inside
    // quotes, so index 5 is returned.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '=') {
            return i;
        } else if (!quoted && c == ';') {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string EscapeHiveName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // EncodeName runs first, so its '%' is escaped again here. Example: "a/b" becomes "a%2Fb",
    // then "a%252Fb"; UnescapeHiveName turns "%25" back into '%' and DecodeName then "%2F" into
    // '/'.
    for (const char32_t c : Utf8ToU32(EncodeName(name))) {
        if (c == '/') {
            out += '\\';
        } else if (IsAsciiLetterOrDigit(c) || c == '_' || c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            std::u16string units;
            AppendUtf16(units, c);
            for (const char16_t u : units) {
                out += "%U";
                for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
            }
        }
    }
    return out;
}

std::optional<std::string> UnescapeHiveName(std::string_view escaped) {
    const std::u16string s = Utf8ToUtf16(escaped);
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const char16_t c = s[i];
        if (c == u'\\') return std::nullopt;  // a sub-section
        if (c == u'%' && i + 1 < s.size()) {
            // "%U" takes four hex digits and a bare '%' takes two; when too few remain, or one is
            // not a hex digit, the '%' is copied as a literal character.
            const std::size_t first = s[i + 1] == u'U' ? i + 2 : i + 1;
            const std::size_t digits = s[i + 1] == u'U' ? 4 : 2;
            if (first + digits <= s.size()) {
                unsigned v = 0;
                bool ok = true;
                for (std::size_t k = first; ok && k < first + digits; ++k) {
                    // Units above 0x7F are refused before the cast to char, which would otherwise
                    // truncate them into something HexDigit might accept.
                    const int d = s[k] < 0x80 ? HexDigit(static_cast<char>(s[k])) : -1;
                    ok = d >= 0;
                    v = v * 16 + static_cast<unsigned>(d);
                }
                if (ok) {
                    out += static_cast<char16_t>(v);
                    i = first + digits;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    // The %25 and %2F level is undone only after the hex escapes, the reverse of EscapeHiveName's
    // order.
    return DecodeName(Utf16ToUtf8(out));
}

std::string EscapeHiveValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Text starting with '@' gains a second '@', which the reader's "@@" rule in UnescapeHiveValue
    // takes off again; e.g. "@x" is written "@@x".
    std::string out = text.substr(0, 1) == "@" ? "@" : "";
    bool quotes = false, escapeNextDigit = false;
    for (const char32_t c : Utf8ToU32(text)) {
        if (c == ';' || c == ',' || c == '=') quotes = true;
        // A hexadecimal digit after a numeric escape would join it.
        if (escapeNextDigit && c < 0x80 && HexDigit(static_cast<char>(c)) >= 0) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            continue;
        }
        escapeNextDigit = false;
        switch (c) {
        case 0: out += "\\0", escapeNextDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            // Other control characters take one or two hex digits: 0x1B becomes \x1b and 0x01
            // becomes \x1.
            if (c < 0x20) {
                out += "\\x";
                if (c >= 0x10) out += kHex[c >> 4];
                out += kHex[c & 0xF];
                escapeNextDigit = true;
            } else {
                out += U32ToUtf8(std::u32string(1, c));
            }
        }
    }
    // Quotes keep ';', ',' and '=' from being read as comment, list separator or the name's end,
    // and keep leading or trailing spaces from being trimmed.
    if (quotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

// Builds the value in UTF-16, then converts it to UTF-8 once. Example: the value a , "b " reads as
// the pieces "a" (its trailing blank chopped) and "b " (quoted, kept whole), giving "a,b " with
// list set.
std::string UnescapeHiveValue(std::string_view s) {
    // Pieces of a list (outside quotes, ',' separates them) are joined with
    // ','; each piece without its surrounding blanks unless it was quoted.
    std::u16string all, piece;
    bool list = false, quoted = false, pieceQuoted = false;
    // Raised after every escape and closing quote, so blanks that came from them survive chop
    // while blanks typed after them do not.
    std::size_t keep = 0;  // blanks before this position are kept
    auto chop = [&] {
        if (pieceQuoted) return;
        while (piece.size() > keep && (piece.back() == u' ' || piece.back() == u'\t')) piece.pop_back();
    };
    auto skipBlanks = [&](std::size_t& i) {
        while (i < s.size() && IsBlank(s[i])) ++i;
    };
    std::size_t i = 0;
    skipBlanks(i);
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\\') {
            // A backslash at the very end ends the value; the blanks before it are kept.
            if (++i >= s.size()) {
                keep = piece.size();
                break;
            }
            const char e = s[i++];
            switch (e) {
            case 'a': piece += u'\a'; break;
            case 'b': piece += u'\b'; break;
            case 'f': piece += u'\f'; break;
            case 'n': piece += u'\n'; break;
            case 'r': piece += u'\r'; break;
            case 't': piece += u'\t'; break;
            case 'v': piece += u'\v'; break;
            case '"':
            case '?':
            case '\'':
            case '\\': piece += static_cast<char16_t>(e); break;
            default:
                // \x with at least one hex digit reads every following hex digit, wrapping into 16
                // bits, e.g. \x41 gives 0x41; an \x with no digit, or any unknown escape, adds
                // nothing.
                if (e == 'x' && i < s.size() && HexDigit(s[i]) >= 0) {
                    std::uint16_t v = 0;
                    for (; i < s.size() && HexDigit(s[i]) >= 0; ++i)
                        v = static_cast<std::uint16_t>(v * 16 + HexDigit(s[i]));
                    piece += static_cast<char16_t>(v);
                } else if (e >= '0' && e <= '7') {
                    auto v = static_cast<std::uint16_t>(e - '0');
                    for (; i < s.size() && s[i] >= '0' && s[i] <= '7'; ++i)
                        v = static_cast<std::uint16_t>(v * 8 + (s[i] - '0'));
                    piece += static_cast<char16_t>(v);
                }
                // Any other escaped character is dropped.
            }
            keep = piece.size();
        } else if (c == '"') {
            ++i;
            pieceQuoted = true;
            quoted = !quoted;
            if (!quoted) {
                skipBlanks(i);
                keep = piece.size();
            }
        } else if (!quoted && c == ';') {
            break;
        } else if (!quoted && c == ',') {
            chop();
            all += piece;
            all += u',';
            piece.clear();
            list = true;
            pieceQuoted = false;
            keep = 0;
            ++i;
            skipBlanks(i);
        } else {
            // A plain run is copied up to the next backslash, quote, comma or semicolon; its
            // trailing blanks may still be chopped.
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != '\\' && s[j] != '"' && s[j] != ',' && s[j] != ';') ++j;
            piece += Utf8ToUtf16(s.substr(i, j - i));
            i = j;
        }
    }
    chop();
    all += piece;
    std::string text = Utf16ToUtf8(all);
    // The two text escapes of the earlier versions.
    if (!list && text.size() >= 9 && text.compare(0, 8, "@String(") == 0 && text.back() == ')')
        return text.substr(8, text.size() - 9);
    // Only a value that is not a list loses the first of two leading '@', undoing the doubling
    // that EscapeHiveValue does.
    if (!list && text.compare(0, 2, "@@") == 0) text.erase(0, 1);
    return text;
}

// Lines split on '\n', with a final line lacking one still read. The raw text, including any '\r',
// is kept for Bytes(), which ends every line with '\n', so a text without a final newline gains
// one.
THiveText::THiveText(std::string_view bytes) {
    std::string key;          // the key of the section being read
    bool usable = true;       // that section is a key of this registry
    bool dropping = false;    // its header did not read: its lines go
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view raw = bytes.substr(0, lf);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        std::string_view line = raw;
        // A byte-order mark (at the start of the file, or of a line that
        // came to be first) is no part of the line.
        if (line.substr(0, kBom.size()) == kBom) line.remove_prefix(kBom.size());
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line that is not text is left out of lines_, so Bytes() no longer writes it.
        if (!IsText(line)) {
            // A section header that does not read opens a section of no
            // key: its lines go with it, never to the section above.
            const std::string_view body = Trim(line);
            if (!body.empty() && body.front() == '[') dropping = true;
            continue;
        }

        TLine l;
        l.text = std::string(raw);
        const std::string_view body = Trim(line);
        if (body.empty() || body.front() == ';' || body.front() == '#') {
            if (dropping) continue;
            l.kind = TLineKind::Comment;
        } else if (body.front() == '[') {
            const std::size_t close = body.find(']');
            // A header without ']' also drops the lines under it, comments included, until the
            // next header that reads.
            dropping = close == std::string_view::npos;
            if (dropping) continue;
            // The body starts with '[', so close is at least 1 and the key is the text between the
            // brackets; anything after ']' is ignored.
            const auto k = SectionKey(body.substr(1, close - 1));
            // An unusable section is still kept in lines_ for writing back, but lookups skip it
            // and its values.
            usable = k.has_value();
            key = k.value_or(std::string());
            l.kind = TLineKind::Section;
            l.key = key;
            l.usable = usable;
        } else {
            if (dropping) continue;
            const std::size_t eq = EqualsOf(line);
            // A line with no '=' before any comment, or with an empty name, is left out of lines_.
            if (eq == std::string_view::npos) continue;
            const std::string_view name = Trim(line.substr(0, eq));
            if (name.empty()) continue;
            const auto n = UnescapeHiveName(name);
            l.kind = TLineKind::Value;
            l.key = key;
            l.name = n.value_or(std::string());
            l.usable = usable && n.has_value();
            // The offset is measured in the raw text, which may start with the byte-order mark:
            // with that 3-byte mark before "a=1", eq is 1 and equals is 4.
            l.equals = static_cast<std::size_t>(eq + (line.data() - raw.data()));
        }
        lines_.push_back(std::move(l));
    }
}

std::string THiveText::Bytes() const {
    std::string out;
    for (const TLine& l : lines_) {
        out += l.text;
        out += '\n';
    }
    return out;
}

bool THiveText::KeyExists(std::string_view key) const {
    const std::string k = NormalizeKey(key);
    // The top level always exists.
    if (k.empty()) return true;
    const std::string below = k + "\\";
    for (const TLine& l : lines_) {
        if (l.kind != TLineKind::Section || !l.usable) continue;
        // A key also exists when it is only the parent of a usable section, e.g. "A" when a
        // section's key is "A\B"; the prefix is compared case-insensitively.
        if (SameTextLocale(l.key, k)) return true;
        if (l.key.size() > below.size() && SameTextLocale(std::string_view(l.key).substr(0, below.size()), below))
            return true;
    }
    return false;
}

std::vector<std::string> THiveText::ValueNames(std::string_view key) const {
    const std::string k = NormalizeKey(key);
    std::vector<std::string> names;
    for (const TLine& l : lines_) {
        if (l.kind != TLineKind::Value || !l.usable || !SameTextLocale(l.key, k)) continue;
        bool seen = false;
        // Names are told apart exactly here, so names differing only in case are listed
        // separately, in line order.
        for (const std::string& n : names) seen = seen || n == l.name;
        if (!seen) names.push_back(l.name);
    }
    return names;
}

std::size_t THiveText::Find(std::string_view key, std::string_view name) const {
    const std::string k = NormalizeKey(key);
    std::size_t exact = std::string::npos, other = std::string::npos;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TLine& l = lines_[i];
        if (l.kind != TLineKind::Value || !l.usable || !SameTextLocale(l.key, k)) continue;
        if (l.name == name)
            exact = i;
        else if (SameTextLocale(l.name, name))
            other = i;
    }
    // The last exact name wins, else the last case-insensitive one; npos when neither is found.
    return exact != std::string::npos ? exact : other;
}

std::optional<std::string> THiveText::Value(std::string_view key, std::string_view name) const {
    const std::size_t i = Find(key, name);
    if (i == std::string::npos) return std::nullopt;
    const TLine& l = lines_[i];
    // Everything after '=', less a trailing '\r'; the blanks after '=' are skipped by
    // UnescapeHiveValue.
    std::string_view v = std::string_view(l.text).substr(l.equals + 1);
    if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
    return UnescapeHiveValue(v);
}

// Removes in place every other usable value line with exactly the same name under the same key,
// and returns the kept line's new index. Example: kept 3 with duplicates at 1 and 5 returns 2.
std::size_t THiveText::DropDuplicates(std::size_t kept) {
    const std::string key = lines_[kept].key, name = lines_[kept].name;
    std::size_t at = kept, out = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TLine& l = lines_[i];
        // A name differing in case is not a duplicate here and stays.
        if (i != kept && l.kind == TLineKind::Value && l.usable && l.name == name && SameTextLocale(l.key, key))
            continue;
        if (i == kept) at = out;
        if (out != i) lines_[out] = std::move(lines_[i]);
        ++out;
    }
    lines_.resize(out);
    return at;
}

void THiveText::SetValue(std::string_view key, std::string_view name, std::string_view text) {
    const std::string k = NormalizeKey(key);
    const std::string stored = EscapeHiveValue(text);
    const std::size_t i = Find(k, name);
    if (i != std::string::npos) {
        // The line Find chose keeps its place, its name text and the spacing up to '='; only what
        // follows is replaced.
        TLine& l = lines_[DropDuplicates(i)];
        const bool cr = !l.text.empty() && l.text.back() == '\r';
        // The '\r' of a CRLF line is put back so the line keeps its ending.
        l.text = l.text.substr(0, l.equals + 1) + stored + (cr ? "\r" : "");
        return;
    }
    TLine l;
    l.kind = TLineKind::Value;
    l.key = k;
    l.name = std::string(name);
    l.usable = true;
    const std::string escaped = EscapeHiveName(name);
    l.text = escaped + "=" + stored;
    l.equals = escaped.size();
    // After the last value (or the header) of the key's last section; the
    // values at the top of the hive may also stand before any section.
    std::size_t at = std::string::npos;
    // For the top level, lines before any section count as its own.
    bool inKey = k.empty();
    for (std::size_t j = 0; j < lines_.size(); ++j) {
        const TLine& x = lines_[j];
        if (x.kind == TLineKind::Section) inKey = x.usable && SameTextLocale(x.key, k);
        // Comments are not counted, so a new value goes after the key's last value or header and
        // before comments that follow it.
        if (inKey && x.kind != TLineKind::Comment) at = j;
    }
    if (at != std::string::npos) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at + 1), std::move(l));
        return;
    }
    // A blank line goes before the new header unless the last line already holds only spaces, tabs
    // or '\r'.
    if (!lines_.empty() && lines_.back().text.find_first_not_of(" \t\r") != std::string::npos) lines_.push_back(TLine{});
    TLine header;
    header.kind = TLineKind::Section;
    header.key = k;
    header.usable = true;
    header.text = SectionHeader(k);
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(l));
}

// Find may choose a case-insensitive match; the lines removed are those whose name is exactly that
// line's name.
bool THiveText::DeleteValue(std::string_view key, std::string_view name) {
    const std::size_t i = Find(key, name);
    if (i == std::string::npos) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(DropDuplicates(i)));
    return true;
}

}  // namespace trev
