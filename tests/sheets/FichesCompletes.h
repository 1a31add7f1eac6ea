// The grids of the data sheets with the item lists of their drop-down-list
// columns, as the sheets give them, and the whole records of
// tests/sheets/EnregistrementsComplets.h to put into them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "grid/USpread7.h"
#include "sheets/Colonnes.h"
#include "tests/sheets/EnregistrementsComplets.h"

namespace trev::fixture {

// The grids of the two sheets, with the item lists of their drop-down-list
// columns (the selective-logic functions of the breaker; the technologies,
// functions, poles and residual-current kinds of the switch).
inline void GrilleDisjoncteur(TCustomFSpread& g) {
    g.Columns().AddAll(ColonnesFSpread32());
    g.SetColumnPickList(114, "Sans\nIn Out\nOut");
}

inline void GrilleInterrupteur(TCustomFSpread& g) {
    g.Columns().AddAll(ColonnesSpInter());
    g.SetColumnPickList(5, "Modulaire\nBoîtier moulé\nOuvert\n ");
    g.SetColumnPickList(6, "Inter-Sect\nInterrupteur\nSectionneur\n ");
    g.SetColumnPickList(19, "2P1F\n2P2F\n3P3F\n4P4F\n4P3F\n4P3F+N/2\n1P\n2P\n3P\n4P\n1P1F\n4P3F+N>\n13=3P+N>");
    g.SetColumnPickList(23, "Avec\nSans\nSéparé");
}

// n switch records, the count in front, back to back in the 392 bytes that
// the switch grid binds, as TransferAll takes them: the whole record with
// its rating and its number changed from one to the next.
inline std::vector<std::uint8_t> Interrupteurs(std::int32_t n) {
    constexpr std::size_t kLie = 392;
    std::vector<std::uint8_t> all(4 + kLie * static_cast<std::size_t>(n));
    std::memcpy(all.data(), &n, 4);
    TInterrupteurRec r = InterrupteurComplet();
    for (std::int32_t k = 0; k < n; ++k) {
        r.Calibre = 1 + k % 1000;
        r.NoAsIcmDisj = k;
        std::memcpy(all.data() + 4 + kLie * static_cast<std::size_t>(k), &r, kLie);
    }
    return all;
}

}  // namespace trev::fixture
