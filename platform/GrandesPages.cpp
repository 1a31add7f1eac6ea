#include "platform/GrandesPages.h"

#include <sys/mman.h>

#include <cstdint>

namespace trev {

void ConseilleGrandesPages(void* bloc, std::size_t octets) {
    constexpr std::uintptr_t kPage = std::uintptr_t{2} << 20;
    const auto adresse = reinterpret_cast<std::uintptr_t>(bloc);
    const std::uintptr_t debut = (adresse + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t fin = (adresse + octets) & ~(kPage - 1);
    if (fin > debut) ::madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
}

}  // namespace trev
