// The pieces that the database target builds its file names from, shared
// with the seed generator so that the seeds name the files they mean to.
#pragma once

#include <cstddef>

namespace trev::fuzz {

// A fixed name is a base, a token and an extension, each chosen by one
// byte (its value modulo the table's size).
inline const char* const kBases[] = {"ABC", "ABCa", "abc125", "XYZA", "a", "ABC.old", "\xC3\xA9", "tl125", "x", ""};
inline const char* const kJetons[] = {"", "220", "380", "440", "500", "690", "a", "125"};
inline const char* const kExtensions[] = {".dug", ".dmi", ".dmd", ".dmt", ".dst", ".itr", ".cor",
                                          ".sel", ".csr", ".cdi", ".DUG", ".inf", ".dmtx", ""};

template <class T, std::size_t N>
constexpr std::size_t Nb(T (&)[N]) {
    return N;
}

// The kind byte of a database entry: bits 0-2 what it is, bit 3 whether a
// link leads to an earlier entry, bit 5 a name longer than an entry holds,
// bit 6 a name from the input's bytes; 0xFF ends the files.
enum : unsigned char {
    kFichier = 0,
    kRepertoire = 5,
    kFifo = 6,
    kLien = 7,
    kLienVersEntree = 8,
    kNomLong = 0x20,
    kNomLibre = 0x40,
    kFinFichiers = 0xFF,
};

// The user's moves, by the first byte of each pair (modulo kNbMoves).
enum : unsigned char {
    kConstructeurAmont,
    kTypeAmont,
    kNormeAmont,
    kCalibreAmont,
    kRefAmont,
    kConstructeurAval,
    kTypeAval,
    kNormeAval,
    kCalibreAval,
    kRefAval,
    kSpinner,  // second byte: bit 7 the voltage column on show, else the function column
    kIInst,
    kRecharge,
    kVerdict,
    kNbMoves,
};

}  // namespace trev::fuzz
