// The choices of the main window walked by the input's bytes, with the
// oracle of fuzz/Chemins.h after every action: the verdict, the lists of
// both sides and the records and headers handed to the data sheets equal
// those of a fresh model brought to the same choices. A difference prints
// the walk and the difference, then stops the run.
//
// Input: a byte choosing the function code of the start, then pairs of
// bytes, each an action (its value modulo the number of actions, see
// fuzz/Chemins.h) and the entry it picks.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "fuzz/Chemins.h"
#include "fuzz/Support.h"
#include "fuzz/VerifieModele.h"

namespace {

using namespace trev;

// The two database directories, written once for the process.
const trev::fuzz::TRepertoireTemp& Bases() {
    static const trev::fuzz::TRepertoireTemp rep("/dev/shm");
    static const bool ecrites = [] {
        chemins::EcritBases(rep.Chemin());
        return true;
    }();
    (void)ecrites;
    return rep;
}

const int kCodes[] = {12, 1, 2, 3, 11, 13, 14, 101, 102, 103, 104, 105};
constexpr int kActions = 64;

// The actions walked by the process, told when it ends.
unsigned long long& Faites() {
    static unsigned long long n = [] {
        std::atexit([] { std::fprintf(stderr, "chemins: %llu actions walked\n", Faites()); });
        return 0ull;
    }();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trev::fuzz::TOctets in(data, size);
    const auto& rep = Bases();
    try {
        chemins::TMarche marche(rep.Chemin(), kCodes[in.Choix(sizeof kCodes / sizeof kCodes[0])]);
        for (int k = 0; k < kActions && !in.Vide(); ++k) {
            const uint8_t quoi = in.Octet();
            const uint8_t i = in.Octet();
            if (!marche.Agit(quoi, i)) continue;
            ++Faites();
            trev::fuzz::VerifieListes(marche.Modele());
            const std::string d = marche.Compare();
            if (!d.empty()) {
                std::fprintf(stderr, "the walk\n%s%s", marche.Journal().c_str(), d.c_str());
                trev::fuzz::Verifie(false, "what the window shows depends only on the current choices");
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        std::abort();
    }
    return 0;
}
