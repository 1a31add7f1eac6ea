// Memory blocks handed between the grid library and its caller (the clip
// text of SSClipOut, the text tip block of SSM_TEXTTIPFETCH, and whatever the
// caller keeps for the library), in the manner of the platform's movable
// global memory: a block is named by a 32-bit handle (so it fits a 32-bit
// record field), locked to get its address, and freed explicitly by whoever
// owns it. Blocks are always zero-filled and never move, so an address stays
// good until the block is freed. A handle that was freed, or never given,
// is refused everywhere (no block is reached through a stale handle).
// User-interface thread only. Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gridlib/SSTypes.h"

namespace gridlib {

// Allocation flags, kept for the callers' sake: every block is zero-filled
// and never moves, whatever the flags.
inline constexpr std::uint32_t GMEM_MOVEABLE = 0x0002;
inline constexpr std::uint32_t GMEM_ZEROINIT = 0x0040;
inline constexpr std::uint32_t GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr std::uint32_t GMEM_SHARE = 0x2000;

// A new zero-filled block of `bytes` bytes (0 is allowed); 0 when the memory
// cannot be had.
HGLOBAL GlobalAlloc(std::uint32_t flags, std::size_t bytes);
// The block's address (nullptr for a refused handle). Locks nest; the
// address does not depend on them.
void* GlobalLock(HGLOBAL h);
// Undoes one GlobalLock; SS_TRUE while other locks remain.
BOOL GlobalUnlock(HGLOBAL h);
// Frees the block: 0 on success, the handle itself when it is refused.
HGLOBAL GlobalFree(HGLOBAL h);
// The block's size in bytes (0 for a refused handle).
std::size_t GlobalSize(HGLOBAL h);
// Number of blocks not freed yet (for tests).
std::size_t GlobalBlockCount();

}  // namespace gridlib
