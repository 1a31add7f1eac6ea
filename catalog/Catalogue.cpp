// Catalogue reader, record lists and the record cache of the main window.
#include "catalog/Catalogue.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "common/TextCore.h"
#include "common/UInfosFiles.h"

namespace trev {
namespace {

// Longest name an entry keeps, in characters.
constexpr std::size_t kLongueurNom = 25;

// Releases records 1..count of a list that failed to fill.
template <class Liste>
void LibereEnregistrements(Liste& liste, int count) {
    for (int k = 1; k <= count; ++k) liste.Release(k);
}

// Reads `size` bytes; false when the file ends first or the read fails.
bool LitOctets(std::ifstream& in, void* dest, std::size_t size) {
    in.read(static_cast<char*>(dest), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

template <class Liste>
uint16_t LitFichier(const std::string& fileName, uint16_t recSize, Liste& liste, TEnteteFichier& entete) {
    using Rec = typename Liste::Record;
    std::memset(&entete, 0, sizeof entete);
    int crees = 0;
    try {
        std::error_code ec;
        // Only a plain file (or a link to one) is a catalogue: a directory,
        // a device or a pipe named like one gives no record.
        if (!std::filesystem::is_regular_file(fileName, ec) || ec) return 0;

        std::ifstream in(fileName, std::ios::binary | std::ios::in);
        if (!in.is_open()) return 0;
        in.seekg(0, std::ios::end);
        const std::streamoff taille = in.tellg();
        in.seekg(0, std::ios::beg);
        if (taille < 0 || !in) return 0;

        // The header: up to 166 bytes, the rest left zero.
        const std::streamoff lusEntete = taille < std::streamoff{sizeof entete} ? taille : std::streamoff{sizeof entete};
        if (lusEntete > 0 && !LitOctets(in, &entete, static_cast<std::size_t>(lusEntete))) return 0;
        if (recSize != sizeof(Rec)) return 0;

        const std::streamoff n = (taille - lusEntete) / recSize;
        if (n > std::numeric_limits<uint16_t>::max() || n > Liste::kCapacite) return 0;

        // The records in file order, read in one go into records that lie
        // back to back as in the file.
        if (n == 0) return 0;
        Rec* recs = liste.CreateSuite(static_cast<int>(n));
        crees = static_cast<int>(n);
        if (!LitOctets(in, recs, static_cast<std::size_t>(n) * recSize)) {
            LibereEnregistrements(liste, crees);
            return 0;
        }
        return static_cast<uint16_t>(n);
    } catch (...) {
        // Out of memory or a failing stream: nothing is kept.
        try {
            LibereEnregistrements(liste, crees);
        } catch (...) {
        }
        return 0;
    }
}

template <class Liste, class Pointeur>
void LibereListe(uint16_t count, Pointeur& liste, bool seul) {
    if (!liste) return;
    if (count > Liste::kCapacite) throw std::out_of_range("record count above the list's capacity");
    if (seul)
        for (int k = 1; k <= count; ++k) liste->Release(k);
    liste.reset();
}

// Reloads the entry's list of one kind from `chemin`. A list that the other
// side still holds stays with it, whatever its count: the entry starts a
// list of its own.
template <class Liste>
int32_t RechargeListe(TEntreeCache& entry, std::shared_ptr<Liste>& liste, const std::string& chemin,
                      void (*libere)(uint16_t, std::shared_ptr<Liste>&)) {
    if (liste && (entry.Nombre > 0 || liste.use_count() > 1)) libere(static_cast<uint16_t>(entry.Nombre), liste);
    entry.Nombre = 0;
    if (!liste) liste = std::make_shared<Liste>();
    return LitFichierAppareils(chemin, sizeof(typename Liste::Record), *liste, entry.Entete);
}

}  // namespace

uint16_t LitFichierAppareils(const std::string& fileName, uint16_t recSize, TListeDisjoncteurs& liste,
                             TEnteteFichier& entete) {
    return LitFichier(fileName, recSize, liste, entete);
}

uint16_t LitFichierAppareils(const std::string& fileName, uint16_t recSize, TListeInterrupteurs& liste,
                             TEnteteFichier& entete) {
    return LitFichier(fileName, recSize, liste, entete);
}

void LibereListeDisjoncteurs(uint16_t count, std::unique_ptr<TListeDisjoncteurs>& liste) {
    LibereListe<TListeDisjoncteurs>(count, liste, true);
}

void LibereListeInterrupteurs(uint16_t count, std::unique_ptr<TListeInterrupteurs>& liste) {
    LibereListe<TListeInterrupteurs>(count, liste, true);
}

void LibereListeDisjoncteurs(uint16_t count, std::shared_ptr<TListeDisjoncteurs>& liste) {
    LibereListe<TListeDisjoncteurs>(count, liste, liste.use_count() == 1);
}

void LibereListeInterrupteurs(uint16_t count, std::shared_ptr<TListeInterrupteurs>& liste) {
    LibereListe<TListeInterrupteurs>(count, liste, liste.use_count() == 1);
}

void ChargeEntreeCache(TEntreeCache& entry, const std::string& fileName, TGenreAppareil kind,
                       TEnteteFichier& entete, const std::string& base, uint16_t& typeBase,
                       const TEntreeCache* autre) {
    // The entry keys by the file found: a name that differs from the one
    // held only in the case of its ASCII letters is the same catalogue when
    // it finds the same file, and two files whose names differ only in case
    // are two catalogues.
    std::string nom = fileName;
    const auto tenu = [&nom](const TEntreeCache* e) { return e && nom == e->Nom; };
    if (!tenu(&entry) && !tenu(autre)) {
        std::string trouve = FindFileIgnoringCase(base, fileName);
        if (!trouve.empty()) nom = std::move(trouve);
    }
    if (tenu(&entry)) {
        // Already held: nothing to read.
    } else if (tenu(autre)) {
        // The other side's catalogue: its records are held by both, not
        // read again.
        if (kind == TGenreAppareil::Disjoncteur)
            LibereListeDisjoncteurs(static_cast<uint16_t>(entry.Nombre), entry.ListeDisj);
        else
            LibereListeInterrupteurs(static_cast<uint16_t>(entry.Nombre), entry.ListeInter);
        entry.Nom = autre->Nom;
        entry.Nombre = autre->Nombre;
        entry.ListeDisj = autre->ListeDisj;
        entry.ListeInter = autre->ListeInter;
        entry.Entete = autre->Entete;
    } else {
        // The name is kept before the file is read: a missing or unreadable
        // catalogue is not tried again while the name stays the same.
        entry.Nom = Utf8Left(nom, kLongueurNom);
        const std::string chemin = base + nom;
        if (kind == TGenreAppareil::Disjoncteur)
            entry.Nombre = RechargeListe(entry, entry.ListeDisj, chemin, &LibereListeDisjoncteurs);
        else
            entry.Nombre = RechargeListe(entry, entry.ListeInter, chemin, &LibereListeInterrupteurs);
    }
    // The catalogue the fill uses, read now or held already.
    if (typeBase == 0) typeBase = entry.Entete.TypeBase;
    // Every fill hands the side the header of its own catalogue.
    entete = entry.Entete;
}

void LibereCache(TCache& cache) {
    for (TEntreeCache& e : cache) {
        e.ListeDisj.reset();
        e.ListeInter.reset();
        e.Nombre = 0;
        e.Nom.clear();
        std::memset(&e.Entete, 0, sizeof e.Entete);
    }
}

}  // namespace trev
