/*
 * Builds catalogue and pair-table files as raw memory images. Each header or record is
 * zero-filled, given its fields, then appended byte for byte, so the file layout is the in-memory
 * layout of the structs from catalog/Records.h. A catalogue file is the header followed by its
 * records; a pair table is its rows alone. The Ecrit functions pass the bytes from the Octets
 * builders to EcritFichier, which replaces the file.
 */
#include "tools/Writer.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace trev::writer {
namespace {

template <class T>
void Append(std::string& out, const T& value) {
    // Copies sizeof(T) bytes, padding included, in host byte order, so T must be trivially
    // copyable for the image to mean anything.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class Rec>
std::string Catalogue(const TEnteteFichier& entete, const std::vector<Rec>& records) {
    std::string out;
    out.reserve(sizeof entete + records.size() * sizeof(Rec));
    Append(out, entete);
    for (const Rec& r : records) Append(out, r);
    return out;
}

template <class Ligne>
std::string Table(const std::vector<Ligne>& lignes) {
    std::string out;
    out.reserve(lignes.size() * sizeof(Ligne));
    // There is no header: a pair table is its rows back to back, so its size is the row count
    // times sizeof(Ligne).
    for (const Ligne& l : lignes) Append(out, l);
    return out;
}

}  // namespace

TEnteteFichier Entete(const std::string& fabricant, const std::string& annee, int16_t format, uint16_t typeBase) {
    TEnteteFichier e;
    // memset zeroes every byte, padding and unused string space included, so anything not set here
    // is written as zeros.
    std::memset(&e, 0, sizeof e);
    e.TypeBase = typeBase;
    e.Format = format;
    e.Fabricant.Set(fabricant);
    e.AnneeCatalogue.Set(annee);
    return e;
}

TDisjoncteurRec Disjoncteur(const std::string& refInterne, const std::string& refCoupure, uint8_t technologie,
                            double calibre) {
    TDisjoncteurRec r;
    std::memset(&r, 0, sizeof r);
    r.Ref_Interne.Set(refInterne);
    r.Ref_Coupure.Set(refCoupure);
    r.Technologie = technologie;
    r.Calibre = calibre;
    return r;
}

TInterrupteurRec Interrupteur(const std::string& refInterne, const std::string& refCoupure, uint8_t fonction,
                              double calibre) {
    TInterrupteurRec r;
    std::memset(&r, 0, sizeof r);
    r.RefInterne.Set(refInterne);
    r.RefCoupure.Set(refCoupure);
    r.Fonction = fonction;
    r.Calibre = calibre;
    return r;
}

std::string OctetsCatalogue(const TEnteteFichier& e, const std::vector<TDisjoncteurRec>& r) { return Catalogue(e, r); }
std::string OctetsCatalogue(const TEnteteFichier& e, const std::vector<TInterrupteurRec>& r) { return Catalogue(e, r); }
std::string OctetsTable(const std::vector<TLigneTable>& l) { return Table(l); }
std::string OctetsTable(const std::vector<TLigneTable2>& l) { return Table(l); }

void EcritFichier(const std::filesystem::path& path, const std::string& bytes) {
    // trunc replaces an existing file, and binary keeps the bytes unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checking after close catches a failed open, write or final flush alike. An empty bytes
    // string still creates an empty file.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void EcritCatalogue(const std::filesystem::path& p, const TEnteteFichier& e, const std::vector<TDisjoncteurRec>& r) {
    EcritFichier(p, OctetsCatalogue(e, r));
}
void EcritCatalogue(const std::filesystem::path& p, const TEnteteFichier& e, const std::vector<TInterrupteurRec>& r) {
    EcritFichier(p, OctetsCatalogue(e, r));
}
void EcritTable(const std::filesystem::path& p, const std::vector<TLigneTable>& l) { EcritFichier(p, OctetsTable(l)); }
void EcritTable(const std::filesystem::path& p, const std::vector<TLigneTable2>& l) { EcritFichier(p, OctetsTable(l)); }

}  // namespace trev::writer
