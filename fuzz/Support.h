// What every fuzz target shares: reading its input as a stream of small
// decisions and pieces, a temporary directory that the target creates and
// removes (the only place a target writes to), and a check that stops the
// run loudly when an expected property does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The entry point of every target (libFuzzer's), also called by the replay
// program for each stored input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace trev::fuzz {

// Reads the input from its start; past its end every read gives zeros or
// empty pieces, so a short input is a valid input.
class TOctets {
public:
    TOctets(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Vide() const { return pos_ >= size_; }
    std::size_t Restant() const { return Vide() ? 0 : size_ - pos_; }
    std::uint8_t Octet();
    std::uint16_t Mot();
    std::int16_t Entier16() { return static_cast<std::int16_t>(Mot()); }
    std::int32_t Entier32();
    double Reel();
    // One of n choices (0 for n == 0).
    std::size_t Choix(std::size_t n) { return n == 0 ? 0 : Octet() % n; }
    // Up to n bytes.
    std::string Morceau(std::size_t n);
    // A piece whose length (up to `max`) is the next byte.
    std::string MorceauCompte(std::size_t max);
    // Everything not read yet.
    std::string Reste();

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A fresh directory under the system's temporary directory (or under
// `sous` when it is a directory: a memory file system such as /dev/shm for
// large files), removed with everything in it when the object goes.
class TRepertoireTemp {
public:
    explicit TRepertoireTemp(const std::filesystem::path& sous = {});
    ~TRepertoireTemp();
    TRepertoireTemp(const TRepertoireTemp&) = delete;
    TRepertoireTemp& operator=(const TRepertoireTemp&) = delete;

    const std::filesystem::path& Chemin() const { return chemin_; }
    // The directory as text, ending with '/'.
    std::string Dir() const { return chemin_.string() + "/"; }
    // Writes a file directly in the directory; `nom` is one path element
    // (no '/', not "." nor ".."), else nothing is written. False on failure.
    bool Ecrit(const std::string& nom, std::string_view octets) const;

private:
    std::filesystem::path chemin_;
};

// One path element made from arbitrary bytes: no '/' and no zero byte,
// never empty, "." nor "..", at most `max` bytes.
std::string NomSur(std::string_view octets, std::size_t max);

// Stops the process with a message when `ok` is false: a property that the
// reading code promises did not hold.
void Verifie(bool ok, const char* quoi);

}  // namespace trev::fuzz
