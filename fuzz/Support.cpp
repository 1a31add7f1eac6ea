/*
 * TOctets reads the fuzz input through a cursor; past the end every read yields zero or an empty
 * piece, so short input never fails. TRepertoireTemp creates a unique scratch directory and
 * removes it, with all it holds, when destroyed. Ecrit and NomSur keep names to a single path
 * component, and Verifie aborts with a message when a property fails.
 */
#include "fuzz/Support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace trev::fuzz {

// Past the end this returns 0 without moving the cursor, so multi-byte reads pad with zeros.
std::uint8_t TOctets::Octet() { return Vide() ? 0 : data_[pos_++]; }

std::uint16_t TOctets::Mot() {
    const std::uint16_t lo = Octet();
    const std::uint16_t hi = Octet();
    // Little-endian: bytes 0x34 then 0x12 give 0x1234.
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::int32_t TOctets::Entier32() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(Octet()) << (8 * k);
    return static_cast<std::int32_t>(v);
}

double TOctets::Reel() {
    std::uint8_t b[8];
    for (auto& x : b) x = Octet();
    double v;
    // The eight bytes are copied as raw bits, so NaN and infinities can come out.
    std::memcpy(&v, b, sizeof v);
    return v;
}

std::string TOctets::Morceau(std::size_t n) {
    const std::size_t k = n < Restant() ? n : Restant();
    std::string s(reinterpret_cast<const char*>(data_ + pos_), k);
    pos_ += k;
    return s;
}

std::string TOctets::MorceauCompte(std::size_t max) {
    const std::size_t n = Octet();
    // A count byte of 30 with max 24 asks for 30 % 25 = 6 bytes, and Morceau then clamps that to
    // what remains.
    return Morceau(max == 0 ? 0 : n % (max + 1));
}

std::string TOctets::Reste() { return Morceau(Restant()); }

TRepertoireTemp::TRepertoireTemp(const std::filesystem::path& sous) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // sous is used only if it is an existing writable directory.
    if (!sous.empty() && std::filesystem::is_directory(sous, ec) && access(sous.c_str(), W_OK) == 0) base = sous;
    std::string modele = (base / "trev-fuzz-XXXXXX").string();
    std::vector<char> tampon(modele.begin(), modele.end());
    tampon.push_back('\0');
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable null-terminated copy.
    if (!mkdtemp(tampon.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    chemin_ = tampon.data();
}

TRepertoireTemp::~TRepertoireTemp() {
    std::error_code ec;
    std::filesystem::remove_all(chemin_, ec);
}

bool TRepertoireTemp::Ecrit(const std::string& nom, std::string_view octets) const {
    if (nom.empty() || nom == "." || nom == ".." || nom.find('/') != std::string::npos ||
        nom.find('\0') != std::string::npos)
        return false;
    std::ofstream out(chemin_ / nom, std::ios::binary | std::ios::trunc);
    out.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    return static_cast<bool>(out);
}

std::string NomSur(std::string_view octets, std::size_t max) {
    std::string nom;
    for (char c : octets) {
        if (nom.size() >= max) break;
        if (c == '/' || c == '\0') continue;
        nom += c;
    }
    // "" becomes "_" and ".." becomes "_..", so the name is never empty or a dot entry.
    if (nom.empty() || nom == "." || nom == "..") nom = "_" + nom;
    return nom;
}

void Verifie(bool ok, const char* quoi) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: property failed: %s\n", quoi);
    std::abort();
}

}  // namespace trev::fuzz
