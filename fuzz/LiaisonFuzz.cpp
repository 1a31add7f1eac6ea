// The record binding on outside records: an arbitrary 769-byte breaker
// record and an arbitrary 423-byte switch record, each into row 1 of its
// data sheet's grid (mode 2), back into a record (mode 1), and into the row
// again. Nothing is read or written outside the record (each lies in a
// block of its own size, and the bytes beyond the bound fields keep their
// value), the second showing gives the cells' texts of the first, and the
// record read back then is the record read back before.
//
// Then a whole number typed into one cell of the row: read back, a number
// that the cell keeps is the field's value, never wrapped to the field's
// width (a number the field cannot hold empties the cell).
//
// Input: a byte of choices (bit 0: the decimal separator is '.', else ',';
// bit 1: the number goes into the switch grid, else the breaker grid), then
// the breaker record, then the switch record, then the column (a byte, taken
// modulo the columns) and the number (32 bits); missing bytes are zero.
#include <QApplication>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/FormatSettings.h"
#include "fuzz/Support.h"
#include "tests/sheets/FichesCompletes.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "fuzz_liaison";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The two grids of one decimal separator, made once (the library takes its
// number format when the columns are applied).
struct Grilles {
    TFSpread7 disjoncteur, interrupteur;
    Grilles() {
        fixture::GrilleDisjoncteur(disjoncteur);
        fixture::GrilleInterrupteur(interrupteur);
    }
};

std::vector<std::string> Textes(TCustomFSpread& g) {
    std::vector<std::string> t;
    for (std::int32_t c = 1; c <= g.Columns().Count(); ++c) t.push_back(g.GetData(c, 1));
    return t;
}

// Mode 2, mode 1, mode 2 again, mode 1 again, on records in blocks of their
// own size.
void AllerRetour(TCustomFSpread& g, const std::uint8_t* octets, std::size_t taille, std::size_t lies) {
    std::vector<std::uint8_t> rec(octets, octets + taille);
    Verifie(g.TransferRow(1, rec.data(), 2) == static_cast<std::int32_t>(lies), "the record's size");
    Verifie(std::memcmp(rec.data() + lies, octets + lies, taille - lies) == 0, "showing leaves the reserved bytes");
    const std::vector<std::string> premiers = Textes(g);

    std::vector<std::uint8_t> lu(taille, 0xEE);
    g.TransferRow(1, lu.data(), 1);
    for (std::size_t i = lies; i < taille; ++i) Verifie(lu[i] == 0xEE, "reading back leaves the reserved bytes");

    std::vector<std::uint8_t> encore = lu;
    g.TransferRow(1, encore.data(), 2);
    Verifie(encore == lu, "a record read back is shown as it is");
    Verifie(Textes(g) == premiers, "the second showing gives the texts of the first");
    std::vector<std::uint8_t> relu(taille, 0xEE);
    g.TransferRow(1, relu.data(), 1);
    Verifie(relu == lu, "the record read back again is the same");
}

// The number `n` typed into column `index` + 1 of row 1, the row read back:
// for a whole-number field (an integer column, an editable drop-down of a
// byte or 16-bit code), a number that the cell then holds is the field's.
void Tape(TCustomFSpread& g, std::size_t taille, std::uint8_t index, std::int32_t n) {
    const std::int32_t count = g.Columns().Count();
    const std::int32_t item = index % count;
    std::size_t offset = 0;
    for (std::int32_t i = 0; i < item; ++i) offset += static_cast<std::size_t>(std::max(g.Columns()[i].FieldSize(), 0));
    const TColumn& c = g.Columns()[item];
    g.SetData(c.Col(), 1, std::to_string(n));
    std::vector<std::uint8_t> lu(taille, 0);
    g.TransferRow(1, lu.data(), 1);
    const std::string text = g.GetData(c.Col(), 1);
    int held = 0;
    if (text.empty() || !TryStrToInt(text, held) || offset + 4 > taille) return;
    const std::uint8_t* f = lu.data() + offset;
    std::int32_t value;
    if (c.aColumnType() == coInteger) {
        switch (c.cInt().aSubType()) {
            case itShortInt: value = static_cast<std::int8_t>(f[0]); break;
            case itByte: value = f[0]; break;
            case itSmallInt: {
                std::int16_t v;
                std::memcpy(&v, f, 2);
                value = v;
                break;
            }
            case itWord: {
                std::uint16_t v;
                std::memcpy(&v, f, 2);
                value = v;
                break;
            }
            default: std::memcpy(&value, f, 4); break;
        }
    } else if (c.aColumnType() == coCombobox && c.cCombo().Style() == scDown && c.cCombo().aSubType() == trsByte) {
        value = f[0];
    } else if (c.aColumnType() == coCombobox && c.cCombo().Style() == scDown && c.cCombo().aSubType() == trsShort) {
        std::int16_t v;
        std::memcpy(&v, f, 2);
        value = v;
    } else {
        return;
    }
    Verifie(value == held, "a number kept by its cell is the field's, never wrapped");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Application();
    std::vector<std::uint8_t> in(1 + 769 + 423 + 1 + 4, 0);
    std::memcpy(in.data(), data, std::min(size, in.size()));
    const bool point = in[0] & 1;
    static Grilles* grilles[2] = {};
    const TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = point ? '.' : ',';
    FormatSettings().ThousandSeparator = point ? "," : "\u00A0";
    if (!grilles[point]) grilles[point] = new Grilles;
    AllerRetour(grilles[point]->disjoncteur, in.data() + 1, 769, 626);
    AllerRetour(grilles[point]->interrupteur, in.data() + 1 + 769, 423, 392);
    std::int32_t n;
    std::memcpy(&n, in.data() + 1 + 769 + 423 + 1, 4);
    if (in[0] & 2)
        Tape(grilles[point]->interrupteur, 423, in[1 + 769 + 423], n);
    else
        Tape(grilles[point]->disjoncteur, 769, in[1 + 769 + 423], n);
    FormatSettings() = saved;
    return 0;
}
