// The advice of large pages that the start installs for large blocks of
// records.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalog/Blocs.h"
#include "platform/GrandesPages.h"

namespace trev {
namespace {

constexpr std::size_t kMio = std::size_t{1} << 20;

// The flags of the mapping that holds `adresse`, from /proc/self/smaps
// ("hg": advised for large pages); empty when none holds it.
std::string FlagsDeLaZone(const void* adresse) {
    const auto a = reinterpret_cast<std::uintptr_t>(adresse);
    std::ifstream smaps("/proc/self/smaps");
    std::string ligne;
    bool dedans = false;
    while (std::getline(smaps, ligne)) {
        std::uintptr_t debut = 0, fin = 0;
        char tiret = 0;
        std::istringstream entete(ligne);
        if (entete >> std::hex >> debut >> tiret >> fin && tiret == '-') {
            dedans = debut <= a && a < fin;
            continue;
        }
        if (dedans && ligne.rfind("VmFlags:", 0) == 0) return ligne.substr(8);
    }
    return {};
}

// Through the hook that catalogues and pair tables call on each block they
// allocate: a block of many megabytes is advised in the whole large pages
// inside it, not below the first one; a block under 4 MiB is left as it
// is, though a large page lies inside it. Each block is a mapping of its
// own, so that nothing else shares its flags, and begins 16 bytes before a
// large page.
TEST(GrandesPagesTest, LargeRecordBlocksAreAdvisedForLargePages) {
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no large pages on this system";
    InstalleConseilBlocs(&ConseilleGrandesPages);
    struct Cas {
        std::size_t octets;
        bool conseille;
    };
    for (const Cas c : {Cas{12 * kMio, true}, Cas{7 * kMio / 2, false}}) {
        SCOPED_TRACE(c.octets);
        const std::size_t taille = c.octets + 4 * kMio;
        void* zone = ::mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(zone, MAP_FAILED);
        const std::uintptr_t page = (reinterpret_cast<std::uintptr_t>(zone) + 2 * kMio) & ~(2 * kMio - 1);
        char* bloc = reinterpret_cast<char*>(page - 16);
        ConseilleBloc(bloc, c.octets);
        EXPECT_EQ(FlagsDeLaZone(bloc + 16).find(" hg") != std::string::npos, c.conseille);
        EXPECT_EQ(FlagsDeLaZone(bloc).find(" hg"), std::string::npos);
        ::munmap(zone, taille);
    }
    InstalleConseilBlocs(nullptr);
}

}  // namespace
}  // namespace trev
