/*
 * Stores the one installed block advice and passes it every non-null block of at least 4 MiB.
 */
#include "catalog/Blocs.h"

namespace trev {
namespace {
// Null until InstalleConseilBlocs runs; each later call replaces the one before.
TConseilBloc conseil = nullptr;
constexpr std::size_t kGrandBloc = std::size_t{4} << 20;
}  // namespace

void InstalleConseilBlocs(TConseilBloc c) { conseil = c; }

void ConseilleBloc(void* bloc, std::size_t octets) {
    if (conseil && bloc && octets >= kGrandBloc) conseil(bloc, octets);
}

}  // namespace trev
