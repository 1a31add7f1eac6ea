#include "platform/GrandesPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TREV_ALLOCATEUR_SYSTEME 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREV_ALLOCATEUR_SYSTEME 0
#endif
#endif
#ifndef TREV_ALLOCATEUR_SYSTEME
#define TREV_ALLOCATEUR_SYSTEME 1
#endif

namespace trev {
namespace {
constexpr std::uintptr_t kPage = std::uintptr_t{2} << 20;
// The stretch of the heap set aside below its first large page (volatile:
// the block is kept, though nothing reads it; unused with the sanitizers' allocator).
[[maybe_unused]] void* volatile reserveAvant = nullptr;
}  // namespace

void ConseilleGrandesPages(void* bloc, std::size_t octets) {
    const auto adresse = reinterpret_cast<std::uintptr_t>(bloc);
    const std::uintptr_t debut = (adresse + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t fin = (adresse + octets) & ~(kPage - 1);
    if (fin > debut) ::madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
}

void TasEnGrandesPages(std::size_t octets) {
#if TREV_ALLOCATEUR_SYSTEME
    static bool fait = false;
    if (fait || octets == 0) return;
    fait = true;
    // Blocks below 32 MiB (the most the heap would take by itself once such
    // blocks have been freed) come from the heap; what is freed at its top
    // stays there up to 64 MiB.
    constexpr std::size_t kSeuilBloc = std::size_t{32} << 20;
    constexpr std::size_t kSeuilRendu = std::size_t{64} << 20;
    if (octets + kPage >= kSeuilBloc) octets = kSeuilBloc - kPage - 4096;
    if (::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kSeuilBloc)) != 1) return;
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kSeuilRendu));
    // The heap grows by one block, which is advised and given back at once:
    // it becomes the heap's free top, untouched.
    void* bloc = std::malloc(octets + kPage);
    if (!bloc) return;
    const auto debut = reinterpret_cast<std::uintptr_t>(bloc);
    const bool duTas = debut < reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (duTas) ConseilleGrandesPages(bloc, octets + kPage);
    std::free(bloc);
    if (!duTas) return;
    // The heap's next blocks would begin below the first large page, in
    // small pages: that stretch is set aside (reserved, never touched but for
    // its header), so that they begin at the large page.
    const std::uintptr_t aligne = (debut + kPage - 1) & ~(kPage - 1);
    if (aligne - debut >= 64) reserveAvant = std::malloc(aligne - debut - 2 * sizeof(std::size_t));
#else
    (void)octets;
#endif
}

}  // namespace trev
