// Text primitives shared by every part of the program: the Windows-1252
// code page of the catalogue files, UTF-8 character counting and the
// case-insensitive comparisons used by the lists. Standard library only.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trev {

// Raised where a text cannot be turned into a number.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Windows-1252 bytes to UTF-8. Bytes 0x80..0x9F map as Windows maps them;
// the five bytes Windows leaves undefined map to U+0081, U+008D, U+008F,
// U+0090 and U+009D, as Windows' own decoder does.
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252; a character without a byte becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// The Windows-1252 byte of one code point, or -1 when there is none.
int Cp1252Byte(char32_t cp);

// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);
// The first n characters of a UTF-8 text.
std::string Utf8Left(std::string_view utf8, std::size_t n);
// Decodes a UTF-8 text into code points (invalid bytes become U+FFFD).
std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view text);

// Upper case of the ASCII letters only.
std::string UpperAscii(std::string_view s);
// Equal ignoring the case of ASCII letters.
bool SameTextAscii(std::string_view a, std::string_view b);
// Equal ignoring letter case as the user's locale folds it (ASCII and the
// Latin letters of Windows-1252).
bool SameTextLocale(std::string_view a, std::string_view b);
// The order of two texts in the user's locale, ignoring letter case: <0, 0,
// >0, and 0 exactly when they are SameTextLocale. The collation installed
// by SetCollation decides; texts it holds equal go by their code points
// after case folding. Without one, the Latin letters of Windows-1252 go by
// their base letters first ("Électro" before "Zeta"), then as folded.
int CompareTextLocale(std::string_view a, std::string_view b);

// A collation of the user's locale: <0, 0, >0. It must hold texts that are
// SameTextLocale equal (case is no difference to it).
using TCollation = std::function<int(std::string_view, std::string_view)>;
// Installs the collation that CompareTextLocale uses (the platform layer
// installs the user's locale's); an empty one brings the fallback back.
void SetCollation(TCollation collation);
// The same for the collation `make` gives, made at the first comparison
// that needs it (opening one has a cost that a start may not need to pay).
void SetCollationAtFirstUse(std::function<TCollation()> make);
// The text with its letters folded as SameTextLocale folds them: two texts
// are SameTextLocale exactly when their keys are equal.
std::string FoldKey(std::string_view s);

}  // namespace trev
