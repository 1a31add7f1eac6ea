// The column lists of the two data sheets' hidden grids, as data: the
// breaker sheet's grid FSpread32 (137 columns, a 626-byte record) and the
// switch sheet's grid spInter (61 columns, a 392-byte record). Column k
// describes field k of the catalogue record, in record order; the sheets add
// them to their grids with TColumns::AddAll.
#pragma once

#include <span>

#include "grid/Columns.h"

namespace trev {

std::span<const TColumnDef> ColonnesFSpread32();
std::span<const TColumnDef> ColonnesSpInter();

}  // namespace trev
