// Field and text helpers over short lists kept in one text: fields separated
// by a single character (TAB in format names, grid rows, clipboard rows and
// drop-down item lists; ";" in file masks). No state. Standard library only.
//
// Texts are UTF-8; a "character" is a code point, so a separator may be any
// character (the thousand separator of a French locale is U+00A0 or U+202F).
// Two field numberings exist and must not be mixed: GetField, StrGetField and
// StrFieldIndex count from 0, ExtractField and FieldPos count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trev {

// Longest text the trimming family accepts, in characters; longer texts
// raise std::out_of_range.
inline constexpr std::size_t kMaxTrimLength = 255;

// S without its trailing run of Ch (may become empty). Raises
// std::out_of_range when S has more than 255 characters.
std::string TrimRightChar(std::string_view S, char32_t Ch);
// S without its leading run of Ch, but never shorter than one character: a
// text made only of Ch keeps one Ch.
std::string TrimLeftChar(std::string_view S, char32_t Ch);
// TrimRightChar, then TrimLeftChar.
std::string TrimChar(std::string_view S, char32_t Ch);
// S without any occurrence of Ch (255-character limit as TrimRightChar).
std::string RemoveChar(std::string_view S, char32_t Ch);
// RemoveChar with the blank.
std::string RemoveSpaces(std::string_view S);
// S without the user's thousand separator (trev::FormatSettings()), then
// converted with the user's decimal separator. Raises trev::EConvertError
// on a text that is no number, std::out_of_range over 255 characters.
double StrToFloatNoSep(std::string_view S);

// Zero-terminated texts: a view is read up to its first zero character.
// Number of occurrences of Ch (not the zero character) in P.
int StrCharCount(char32_t Ch, std::string_view P);
// Number of non-overlapping occurrences of Sub in P, left to right; 0 when
// P or Sub is empty.
int StrSubCount(std::string_view Sub, std::string_view P);
// Number of occurrences of Ch in S.
int CharCount(std::string_view S, char32_t Ch);

// Field N (from 0) of S, or the empty text when S has fewer than N + 1
// fields. The field is returned whole, whatever its length.
std::string GetField(std::uint16_t N, std::string_view S, char32_t Sep);
// Copies field N (from 0) of Src into Dest (empty when absent) and returns
// Dest.
std::string& StrGetField(std::uint16_t N, std::string& Dest, std::string_view Src, char32_t Sep);
// Index (from 0) of the first field of List equal to Item (exact), or -1.
// An occurrence of Item that is not a whole field is skipped whole: the
// search goes on after it, not inside it.
std::int32_t StrFieldIndex(std::string_view Item, std::string_view List, char32_t Sep);
// Position (from 1) of the last field of List equal to Item, blanks ignored
// on both sides; 0 when none. The result is a byte: a match beyond field 255
// raises std::out_of_range, as does a field or an item over 255 characters.
std::uint8_t FieldPos(std::string_view List, std::string_view Item, char32_t Sep);
// Field N (from 1) of S without one trailing CR, or "?" when S is empty or
// has fewer than N fields (or N is below 1).
std::string ExtractField(std::int32_t N, char32_t Sep, std::string_view S);

// Integer digits to reserve for numbers up to the larger magnitude of A and
// B: trunc(ln(max(|A|, |B|, 1)) / 2.3) + 1. The divisor is 2.3, so
// magnitudes just below a power of ten count one digit more (999 gives 4).
// Raises std::out_of_range for an infinite or NaN magnitude.
std::int32_t DigitCount(double A, double B);

// Exchanges A and B.
void SwapInt(std::int32_t& A, std::int32_t& B);

}  // namespace trev
