// The heap in large pages that the start prepares before any window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/GrandesPages.h"

#if defined(__SANITIZE_ADDRESS__)
#define TREV_SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREV_SOUS_ASAN 1
#endif
#endif

namespace trev {
namespace {

#ifndef TREV_SOUS_ASAN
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

// Once the heap is prepared, a block the size of the window's picture at the
// start (649 by 583 pixels of 4 bytes) comes from the heap, not from a
// mapping of its own, in its part advised for large pages; and so does the
// block after it. A second preparation changes nothing. In a process of its
// own, whose heap is as a start finds it; the exit code tells the first
// check that failed.
int VerifieTasEnGrandesPages() {
    TasEnGrandesPages(std::size_t{8} << 20);
    TasEnGrandesPages(std::size_t{8} << 20);
    const std::size_t image = 649 * 583 * 4;
    void* bloc = std::malloc(image);
    void* suivant = std::malloc(256 * 1024);
    if (!bloc || !suivant) return 1;
    const auto fin = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (reinterpret_cast<std::uintptr_t>(bloc) + image > fin) return 2;
    if (FlagsDeLaZone(bloc).find(" hg") == std::string::npos) return 3;
    if (FlagsDeLaZone(suivant).find(" hg") == std::string::npos) return 4;
    std::free(suivant);
    std::free(bloc);
    return 0;
}

// Not built under the address checker, whose allocator is its own.
TEST(GrandesPagesTest, TheStartsBlocksComeFromTheHeapInLargePages) {
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no large pages on this system";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(VerifieTasEnGrandesPages()), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace trev
