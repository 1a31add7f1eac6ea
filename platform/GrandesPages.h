// Large pages for large blocks of memory.
#pragma once

#include <cstddef>

namespace trev {

// Asks the system to back the block (fresh, not filled yet) with large
// pages where it can: the whole large pages inside it. Only an advice: a
// system that cannot follow it leaves the block as it was.
void ConseilleGrandesPages(void* bloc, std::size_t octets);

}  // namespace trev
