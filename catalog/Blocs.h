// The large blocks of records (a catalogue's records, a pair table): the
// program may install an advice given on each block just allocated, before
// it is filled (the platform asks the system for large pages there, so
// that filling a block of many megabytes does not take one page fault per
// small page). Without one, a block is plain memory.
#pragma once

#include <cstddef>

namespace trev {

using TConseilBloc = void (*)(void* bloc, std::size_t octets);
// The advice installed; null by default.
void InstalleConseilBlocs(TConseilBloc conseil);
// Gives the advice on a block of that many bytes, when one is installed
// and the block is large.
void ConseilleBloc(void* bloc, std::size_t octets);

}  // namespace trev
