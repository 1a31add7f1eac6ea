// Writes catalogue files and pair tables in the layouts the program reads.
// Used by the tests to write their fixtures, by the benchmarks and by the
// demo-database maker. Standard library only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/Records.h"

namespace trev::writer {

// A header with the fields the scan reads; the other fields are zero.
TEnteteFichier Entete(const std::string& fabricant, const std::string& annee, int16_t format = 0,
                      uint16_t typeBase = 0);

// A breaker record with its identity, technology and rating; every other
// field is zero (set the rest on the returned value).
TDisjoncteurRec Disjoncteur(const std::string& refInterne, const std::string& refCoupure, uint8_t technologie,
                            double calibre);
// A switch record with its identity, function and rating.
TInterrupteurRec Interrupteur(const std::string& refInterne, const std::string& refCoupure, uint8_t fonction,
                              double calibre);

// The bytes of a catalogue file: the header, then the records.
std::string OctetsCatalogue(const TEnteteFichier& entete, const std::vector<TDisjoncteurRec>& records);
std::string OctetsCatalogue(const TEnteteFichier& entete, const std::vector<TInterrupteurRec>& records);
// The bytes of a pair table.
std::string OctetsTable(const std::vector<TLigneTable>& lignes);
std::string OctetsTable(const std::vector<TLigneTable2>& lignes);

// Writes bytes to a file (replacing it); raises std::runtime_error on failure.
void EcritFichier(const std::filesystem::path& path, const std::string& bytes);

void EcritCatalogue(const std::filesystem::path& path, const TEnteteFichier& entete,
                    const std::vector<TDisjoncteurRec>& records);
void EcritCatalogue(const std::filesystem::path& path, const TEnteteFichier& entete,
                    const std::vector<TInterrupteurRec>& records);
void EcritTable(const std::filesystem::path& path, const std::vector<TLigneTable>& lignes);
void EcritTable(const std::filesystem::path& path, const std::vector<TLigneTable2>& lignes);

// The largest database the program must handle, written into `dir` (which
// must exist): catalogues ABC and XYZ of every breaker kind with 10000
// breakers each (ABC: 25 ratings of 400 references; XYZ: one rating of 10000
// references), 2000 switches, and pair tables of a million records for
// every function at 400 V whose matching pair (upstream number
// kGrandeBaseNoAmont, downstream kGrandeBaseNoAval: the first two breakers)
// is the last record; and the marker file. Other sizes (a larger base, to
// see how a start grows with it) may be given.
constexpr int16_t kGrandeBaseNoAmont = 7;
constexpr int16_t kGrandeBaseNoAval = 9;
struct TTaillesBase {
    int Disjoncteurs = 10000;  // breakers in each catalogue
    int Interrupteurs = 2000;
    int Lignes = 1000000;  // records in each pair table
};
void EcritGrandeBase(const std::filesystem::path& dir, const TTaillesBase& tailles = {});

}  // namespace trev::writer
