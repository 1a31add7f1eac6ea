// Large pages for large blocks of memory.
#pragma once

#include <cstddef>

namespace trev {

// Asks the system to back the block (fresh, not filled yet) with large
// pages where it can: the whole large pages inside it. Only an advice: a
// system that cannot follow it leaves the block as it was.
void ConseilleGrandesPages(void* bloc, std::size_t octets);

// Puts the heap's next `octets` in large pages, before the start fills it:
// the widgets, their texts and pictures and the window's own picture (whose
// block the heap now serves too, instead of a mapping of its own) then take
// a few large pages instead of a thousand small ones, each of which the
// system fills and maps at its first touch. The heap also keeps what is
// freed at its top (up to 64 MiB) instead of giving it back, so that the
// advice stays. Once per process; nothing under the address checker, whose
// allocator is its own.
void TasEnGrandesPages(std::size_t octets);

}  // namespace trev
