// The text primitives on arbitrary bytes: the Windows-1252 decoding and its
// way back, UTF-8 counting and folding, the field helpers, and the number
// texts (FloatToStr read back by StrToFloat gives the same text, FormatFixed
// gives the text its previous implementation gave).
//
// Input: a byte choosing the separator and the locale's separators, a
// 16-bit field number, an 8-byte number, then two texts separated by the
// first zero byte.
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "common/FormatSettings.h"
#include "common/TextCore.h"
#include "common/Tools32.h"
#include "fuzz/Support.h"
#include "tests/common/PreviousFormatFixed.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;

const char32_t kSeparateurs[] = {U'\t', U';', U' ', U'\u00E9', U'\u00A0', U'\r', U'a', U'\u20AC'};
const char* const kDecimales[] = {",", ".", "\xC2\xB7"};
const char* const kMilliers[] = {"\xC2\xA0", " ", ".", "\xE2\x80\xAF"};

bool Utf8Valide(const std::string& s) { return U32ToUtf8(Utf8ToU32(s)) == s; }

// A trimming operation: raises out_of_range exactly over 255 characters.
template <class F>
void Rogne(const std::string& s, F&& f) {
    const bool long_ = Utf8Length(s) > kMaxTrimLength;
    try {
        f();
        Verifie(!long_, "a text over 255 characters is refused");
    } catch (const std::out_of_range&) {
        Verifie(long_, "only a text over 255 characters is refused");
    }
}

// FormatFixed with the field number's decimals (from -3 to 44) and with 0
// to 6 decimals, against its previous implementation.
void FixedCommeAvant(double v, uint16_t n) {
    for (const int d : {n % 48 - 3, 0, 1, 2, 3, 4, 5, 6})
        Verifie(FormatFixed(v, d) == previous::FormatFixed(v, d), "FormatFixed gives the same text as before");
}

void Nombres(double v) {
    if (!std::isfinite(v)) {
        double w;
        Verifie(!TryStrToFloat(FloatToStr(v), w), "a text of no number does not read back");
        return;
    }
    // The rating lists show a number and read its text back. At the very
    // top of the range the rounded text may lie beyond the largest double,
    // so it is not read back there.
    if (std::fabs(v) > 1e308) {
        (void)FloatToStr(v);
        (void)FormatGeneral(v, 4);
        (void)FormatFixed(v, 2);
        return;
    }
    const std::string t = FloatToStr(v);
    double w = 0;
    Verifie(TryStrToFloat(t, w), "FloatToStr reads back");
    Verifie(FloatToStr(w) == t, "FloatToStr of the number read back is the same text");
    Verifie(std::fabs(w - v) <= std::fabs(v) * 1e-14, "the number read back is within 15 digits");
    Verifie(TryStrToFloat(FormatGeneral(v, 4), w), "%0.4g reads back");
    const std::string f = FormatFixed(v, 2);
    Verifie(TryStrToFloat(f, w), "%.2f reads back");
    Verifie(std::fabs(w - v) <= 0.005 * (1 + 1e-9) + std::fabs(v) * 1e-15, "%.2f is within half a hundredth");
    (void)DigitCount(v, -v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trev::fuzz::TOctets in(data, size);
    const uint8_t choix = in.Octet();
    const char32_t sep = kSeparateurs[choix & 7];
    FormatSettings().DecimalSeparator = kDecimales[(choix >> 3) % 3];
    FormatSettings().ThousandSeparator = kMilliers[(choix >> 5) & 3];
    const uint16_t n = in.Mot();
    const double reel = in.Reel();
    const std::string reste = in.Reste();
    const auto zero = reste.find('\0');
    const std::string s = reste.substr(0, zero);
    std::string item;
    if (zero != std::string::npos) {
        item = reste.substr(zero + 1);
        item = item.substr(0, item.find('\0'));
    }

    // Windows-1252: every byte is one character, and the way back is exact.
    const std::string utf8 = Cp1252ToUtf8(s);
    Verifie(Utf8Length(utf8) == s.size(), "one character per Windows-1252 byte");
    Verifie(Utf8ToCp1252(utf8) == s, "Windows-1252 decoding goes back exactly");
    (void)Utf8ToCp1252(s);
    Verifie(Utf8Left(s, n).size() <= s.size() && s.compare(0, Utf8Left(s, n).size(), Utf8Left(s, n)) == 0,
            "Utf8Left is a prefix");
    Verifie(Utf8Length(U32ToUtf8(Utf8ToU32(s))) == Utf8Length(s), "decoding keeps the count of characters");
    Verifie(SameTextLocale(s, item) == (FoldKey(s) == FoldKey(item)), "folding keys agree with the comparison");
    const int ordre = CompareTextLocale(s, item);
    Verifie(ordre == -CompareTextLocale(item, s), "the order is antisymmetric");
    Verifie((ordre == 0) == SameTextLocale(s, item), "texts sort as equal exactly when equal ignoring case");
    if (ordre < 0 && CompareTextLocale(item, utf8) < 0) Verifie(CompareTextLocale(s, utf8) < 0, "the order is transitive");
    Verifie(SameTextAscii(s, UpperAscii(s)), "upper case of ASCII letters compares equal");

    // The field helpers.
    Rogne(s, [&] { (void)TrimRightChar(s, sep); });
    Rogne(s, [&] { (void)TrimChar(s, sep); });
    Rogne(s, [&] {
        const std::string r = RemoveChar(s, sep);
        if (Utf8Valide(s)) Verifie(CharCount(r, sep) == 0, "RemoveChar leaves no separator");
    });
    (void)TrimLeftChar(s, sep);
    (void)StrCharCount(sep, s);
    (void)StrSubCount(item, s);
    const int champs = CharCount(s, sep) + 1;
    const std::string champ = GetField(n, s, sep);
    if (n >= champs) Verifie(champ.empty(), "an absent field is empty");
    std::string dest = "x";
    Verifie(StrGetField(n, dest, s, sep) == champ, "StrGetField gives GetField's field");
    const int32_t index = StrFieldIndex(item, s, sep);
    Verifie(index >= -1 && index < champs, "StrFieldIndex is a field of the list");
    // (An item that holds the separator is matched as written, over fields.)
    if (index >= 0 && index <= 65535 && CharCount(item, sep) == 0)
        Verifie(GetField(static_cast<uint16_t>(index), s, sep) == item, "the field found is the item");
    const std::string extrait = ExtractField(static_cast<int32_t>(n) + 1, sep, s);
    if (s.empty() || n >= champs)
        Verifie(extrait == "?", "an absent field extracts as ?");
    else
        Verifie(extrait == champ || extrait + "\r" == champ, "ExtractField counts from 1");
    try {
        const uint8_t pos = FieldPos(s, item, sep);
        Verifie(pos <= champs, "FieldPos is a field of the list");
    } catch (const std::out_of_range&) {
        // Over 255 characters, or a match beyond field 255.
    }

    // Number texts.
    try {
        const double v = StrToFloatNoSep(s);
        Verifie(std::isfinite(v), "a number read is finite");
    } catch (const EConvertError&) {
    } catch (const std::out_of_range&) {
        Verifie(Utf8Length(s) > kMaxTrimLength, "only a long text is out of range");
    }
    double v;
    if (TryStrToFloat(s, v)) {
        Nombres(v);
        FixedCommeAvant(v, n);
    }
    int entier;
    if (TryStrToInt(s, entier)) Verifie(StrToInt(s) == entier, "StrToInt agrees with TryStrToInt");
    Nombres(reel);
    FixedCommeAvant(reel, n);
    try {
        (void)DigitCount(reel, static_cast<double>(n));
    } catch (const std::out_of_range&) {
        Verifie(!std::isfinite(reel), "DigitCount refuses only what is no finite number");
    }
    return 0;
}
