// Reading a catalogue file into a record list, and the record cache of the
// main window: one list per catalogue kind and side, the records of a file
// that both sides use read once and held by both.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalog/Blocs.h"
#include "catalog/Records.h"

namespace trev {

// A record list: `Capacity` slots numbered from 1, each empty or holding
// one zero-filled record that the list owns. The count lives beside it.
// A record is a block of its own, or a record-sized slice of a block of
// records made for a whole file at once; such a block goes when the last of
// its records is released.
template <class Rec, int Capacity>
class TListeAppareils {
public:
    using Record = Rec;
    static constexpr int kCapacite = Capacity;

    TListeAppareils() = default;
    TListeAppareils(const TListeAppareils&) = delete;
    TListeAppareils& operator=(const TListeAppareils&) = delete;
    ~TListeAppareils() {
        for (Rec* rec : slots_)
            if (rec && BlocDe(rec) == blocs_.end()) delete rec;
    }

    // Slot k (1-based); raises std::out_of_range outside 1..Capacity.
    Rec* Get(int k) const { return slots_[Slot(k)]; }
    // Stores a new zero-filled record in slot k and returns it.
    Rec* Create(int k) {
        const std::size_t i = Slot(k);
        auto rec = std::make_unique<Rec>();
        Release(k);
        slots_[i] = rec.release();
        return slots_[i];
    }
    // Stores n new zero-filled records in slots 1..n, back to back in one
    // block (a file's records are read into them at once), and returns the
    // first.
    Rec* CreateSuite(int n) {
        const std::size_t nombre = Slot(n) + 1;
        // calloc rather than a filled new[]: memory fresh from the system is
        // zero already, so that a first read does not write it twice.
        std::unique_ptr<Rec[], Libere> recs(static_cast<Rec*>(std::calloc(nombre, sizeof(Rec))));
        if (!recs) throw std::bad_alloc();
        ConseilleBloc(recs.get(), nombre * sizeof(Rec));
        blocs_.reserve(blocs_.size() + 1);
        for (int k = 1; k <= n; ++k) Release(k);
        for (std::size_t i = 0; i < nombre; ++i) slots_[i] = &recs[i];
        blocs_.push_back(Bloc{std::move(recs), n, n});
        return slots_[0];
    }
    // Releases the record of slot k.
    void Release(int k) {
        Rec* rec = std::exchange(slots_[Slot(k)], nullptr);
        if (!rec) return;
        const auto b = BlocDe(rec);
        if (b == blocs_.end())
            delete rec;
        else if (--b->Vivants == 0)
            blocs_.erase(b);
    }

private:
    static_assert(std::is_trivially_default_constructible_v<Rec> && std::is_trivially_copyable_v<Rec>,
                  "records are plain bytes");
    struct Libere {
        void operator()(Rec* recs) const { std::free(recs); }
    };
    struct Bloc {
        std::unique_ptr<Rec[], Libere> Recs;
        int Nombre;   // records of the block
        int Vivants;  // of which slots still hold
        bool Contient(const Rec* rec) const {
            const std::less<const Rec*> avant;
            return !avant(rec, Recs.get()) && avant(rec, Recs.get() + Nombre);
        }
    };
    static std::size_t Slot(int k) {
        if (k < 1 || k > Capacity) throw std::out_of_range("record index out of range");
        return static_cast<std::size_t>(k - 1);
    }
    // The block that holds `rec`; end when the record is a block of its own.
    typename std::vector<Bloc>::iterator BlocDe(const Rec* rec) {
        return std::find_if(blocs_.begin(), blocs_.end(), [rec](const Bloc& b) { return b.Contient(rec); });
    }

    std::array<Rec*, Capacity> slots_{};
    std::vector<Bloc> blocs_;
};

using TListeDisjoncteurs = TListeAppareils<TDisjoncteurRec, 10000>;
using TListeInterrupteurs = TListeAppareils<TInterrupteurRec, 2000>;

// Reads the header and the records of a catalogue file. RecSize must be
// the list's record size. Returns the number of records read; never raises:
// a missing, unreadable, oversized or short file gives 0 records, the
// header keeping the bytes read (all zeros for a missing file).
uint16_t LitFichierAppareils(const std::string& fileName, uint16_t recSize, TListeDisjoncteurs& liste,
                             TEnteteFichier& entete);
uint16_t LitFichierAppareils(const std::string& fileName, uint16_t recSize, TListeInterrupteurs& liste,
                             TEnteteFichier& entete);

// Release records 1..Count and the list, leaving it none. Nothing happens
// when the list is none; a Count above the capacity raises out_of_range.
// A list that a cache entry of the other side still holds loses only this
// holder: its records go with the last one.
void LibereListeDisjoncteurs(uint16_t count, std::unique_ptr<TListeDisjoncteurs>& liste);
void LibereListeInterrupteurs(uint16_t count, std::unique_ptr<TListeInterrupteurs>& liste);
void LibereListeDisjoncteurs(uint16_t count, std::shared_ptr<TListeDisjoncteurs>& liste);
void LibereListeInterrupteurs(uint16_t count, std::shared_ptr<TListeInterrupteurs>& liste);

enum class TGenreAppareil { Disjoncteur, Interrupteur };

// One entry of the record cache.
struct TEntreeCache {
    std::string Nom;   // name of the file last loaded (at most 25 characters), empty for none
    int32_t Nombre = 0;
    // The entry's list: breakers for entries 0 to 4, switches for entry 5;
    // held with the other side's entry of the kind while both use the file.
    std::shared_ptr<TListeDisjoncteurs> ListeDisj;
    std::shared_ptr<TListeInterrupteurs> ListeInter;
    // The header read with the records, handed to a side at every fill.
    TEnteteFichier Entete{};
};

// Entries: 0 upstream-only ".dug" variant, 1 ".dug", 2 ".dmi", 3 ".dmt",
// 4 ".dst", 5 ".itr". Each side has its own six, so that a side's device is
// always found in its own catalogue, whatever the other side loaded since.
constexpr int kNbEntreesCache = 6;
using TCache = std::array<TEntreeCache, kNbEntreesCache>;

// Makes the entry hold the records of `fileName` (no directory), read from
// the file of `base` that the name finds whatever the case of its ASCII
// letters (FindFileIgnoringCase), unless the entry already holds that file.
// When `autre` (the other side's entry of the same kind) holds it, the
// entry takes its records and header and nothing is read. The entry keeps
// the name found (the name asked when none is). A `typeBase` of 0 takes the
// TypeBase of the catalogue the entry now holds, read or not. The header
// read with the entry is copied to `entete` at every call, so a side's
// header is always its own catalogue's.
void ChargeEntreeCache(TEntreeCache& entry, const std::string& fileName, TGenreAppareil kind,
                       TEnteteFichier& entete, const std::string& base, uint16_t& typeBase,
                       const TEntreeCache* autre = nullptr);

// Releases every entry's records and list (a list that the other side's
// cache still holds stays with it).
void LibereCache(TCache& cache);

}  // namespace trev
