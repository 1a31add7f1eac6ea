// The version block of a program file made of the input, read as the about
// box reads it: the file is read in chunks of 1 MiB, so a block that lies
// across a chunk's end, or a marker cut by it, must read as it does when the
// whole file is at hand. What the reader finds is compared with a reading
// of the whole file at once: the first marker followed by a block (a line
// end, then "Key=Value" lines, up to a zero byte within 64 KiB, each key
// taken at its first line), or none; a key's version string (one per
// input, by its size) is that key's value or empty.
//
// Input: a 16-bit count of filler bytes (times 17, so that the block can
// lie past the first chunk's end), then the file's bytes after the filler,
// where the byte 0x01 stands for the marker.
#include <fstream>
#include <map>
#include <string>

#include "common/UInfos.h"
#include "fuzz/Support.h"
#include "platform/VersionInfo.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;

constexpr std::size_t kMaxBloc = 64 * 1024;

bool Bloc(const std::string& texte, std::map<std::string, std::string>& valeurs) {
    if (texte.empty() || texte[0] != '\n') return false;
    const std::size_t fin = texte.find('\0');
    if (fin == std::string::npos && texte.size() >= kMaxBloc) return false;
    const std::string corps = texte.substr(1, fin == std::string::npos ? std::string::npos : fin - 1);
    std::map<std::string, std::string> trouves;
    std::size_t debut = 0;
    while (debut < corps.size()) {
        std::size_t eol = corps.find('\n', debut);
        if (eol == std::string::npos) eol = corps.size();
        const std::string ligne = corps.substr(debut, eol - debut);
        debut = eol + 1;
        if (ligne.empty()) continue;
        const std::size_t eq = ligne.find('=');
        if (eq == std::string::npos || eq == 0) return false;
        trouves.emplace(ligne.substr(0, eq), ligne.substr(eq + 1));
    }
    valeurs = std::move(trouves);
    return true;
}

bool Attendu(const std::string& fichier, std::map<std::string, std::string>& valeurs) {
    const std::string marque = VersionBlockMarker();
    for (std::size_t at = fichier.find(marque); at != std::string::npos; at = fichier.find(marque, at + 1))
        if (Bloc(fichier.substr(at + marque.size(), kMaxBloc), valeurs)) return true;
    valeurs.clear();
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static trev::fuzz::TRepertoireTemp rep("/dev/shm");
    trev::fuzz::TOctets in(data, size);
    const std::size_t remplissage = std::size_t{in.Mot()} * 17;
    std::string fichier(remplissage, 'x');
    const std::string marque = VersionBlockMarker();
    for (const char c : in.Reste()) {
        if (c == '\x01')
            fichier += marque;
        else
            fichier += c;
    }
    const std::string chemin = rep.Dir() + "programme";
    Verifie(rep.Ecrit("programme", fichier), "the file is written");

    std::map<std::string, std::string> lus, attendus;
    const bool trouve = ReadVersionBlock(chemin, lus);
    Verifie(trouve == Attendu(fichier, attendus) && lus == attendus, "the block read is the whole file's");
    Verifie(trouve || lus.empty(), "no block, no values");
    // One key's string per input (each reading reads the file again).
    const std::size_t k = size % VersionKeyNames.size();
    std::string valeur = "stale";
    GetFileVersionString(chemin, static_cast<TVersionKey>(k), valeur);
    const auto it = lus.find(VersionKeyNames[k]);
    Verifie(valeur == (it == lus.end() ? std::string() : it->second), "each key's string is its value");
    return 0;
}
