// The catalogue reader on a file made of the input, read as breakers and as
// switches: it never raises, never keeps more records than the list holds,
// and what it keeps is the file's bytes.
//
// Input: one byte of mode, then the file. Mode bits 0-1 choose the record
// size given to the reader (the list's own, the other kind's, 0, or the
// next two bytes); bits 2 and 6 together grow the file to a record count
// near the list's capacity (bits 4-5: two below to one above) by repeating
// its records, for the breakers (bit 7 clear) or the switches (set); bit 3
// reads it through the record cache instead, twice, under names that
// differ in case only. The files lie on a memory file system when there is
// one, and the large record blocks get the advice the program gives them.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "catalog/Blocs.h"
#include "catalog/Catalogue.h"
#include "catalog/Records.h"
#include "common/TextCore.h"
#include "fuzz/Support.h"
#include "platform/GrandesPages.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;

// The file's records grown to about `cible` records (the header first), by
// doubling the repeated records rather than appending them one by one,
// into memory kept from input to input (fresh megabytes cost a page fault
// per page).
const std::string& Agrandit(const std::string& fichier, std::size_t tailleRec, std::size_t cible) {
    static std::string out;
    out = fichier;
    if (fichier.size() <= sizeof(TEnteteFichier)) return out;
    const std::size_t corps = fichier.size() - sizeof(TEnteteFichier);
    const std::size_t longueur = cible * tailleRec + corps % tailleRec;
    out.reserve(sizeof(TEnteteFichier) + std::max(longueur, corps));
    while (out.size() - sizeof(TEnteteFichier) < longueur) {
        const std::size_t n = std::min(out.size() - sizeof(TEnteteFichier), longueur - (out.size() - sizeof(TEnteteFichier)));
        out.append(out, sizeof(TEnteteFichier), n);
    }
    out.resize(sizeof(TEnteteFichier) + longueur);
    return out;
}

template <int N>
void VerifieTexte(const TextField<N>& t) {
    Verifie(t.Length() <= N, "text length within its capacity");
    // Every byte decodes to one character.
    Verifie(Utf8Length(t.Value()) == static_cast<std::size_t>(t.Length()), "one character per byte");
}

void VerifieEntete(const TEnteteFichier& e, const std::string& fichier) {
    const std::size_t lus = std::min(fichier.size(), sizeof e);
    Verifie(std::memcmp(&e, fichier.data(), lus) == 0, "header holds the file's first bytes");
    const auto* p = reinterpret_cast<const unsigned char*>(&e);
    for (std::size_t k = lus; k < sizeof e; ++k) Verifie(p[k] == 0, "rest of a short header is zero");
    VerifieTexte(e.Fabricant);
    VerifieTexte(e.Titre);
    VerifieTexte(e.Pays);
    VerifieTexte(e.Norme);
    VerifieTexte(e.AnneeCatalogue);
    VerifieTexte(e.CodeFabricant);
}

// Records 1..n hold the file's bytes; a long list is sampled at its ends.
template <class Liste>
void VerifieRecords(const Liste& liste, uint16_t n, const std::string& fichier) {
    using Rec = typename Liste::Record;
    for (int k = 1; k <= n; k = (n > 64 && k == 32) ? n - 31 : k + 1) {
        const Rec* r = liste.Get(k);
        Verifie(r != nullptr, "every record counted is there");
        const std::size_t debut = sizeof(TEnteteFichier) + static_cast<std::size_t>(k - 1) * sizeof(Rec);
        Verifie(std::memcmp(r, fichier.data() + debut, sizeof(Rec)) == 0, "record holds the file's bytes");
        // The text fields that the lists and the verdict decode.
        if constexpr (sizeof(Rec) == sizeof(TDisjoncteurRec)) {
            VerifieTexte(r->Ref_Interne);
            VerifieTexte(r->Ref_Coupure);
            VerifieTexte(r->Ref_Decl);
            VerifieTexte(r->Ref_DR);
        } else {
            VerifieTexte(r->RefInterne);
            VerifieTexte(r->RefCoupure);
            VerifieTexte(r->RefDecl);
            VerifieTexte(r->RefDR);
        }
    }
}

// Reads the file as records of one kind with the given size and checks
// what came back.
template <class Liste>
void Lit(const std::string& chemin, const std::string& fichier, uint16_t tailleRec) {
    using Rec = typename Liste::Record;
    auto liste = std::make_unique<Liste>();
    TEnteteFichier entete;
    std::memset(&entete, 0xAB, sizeof entete);
    const uint16_t n = LitFichierAppareils(chemin, tailleRec, *liste, entete);
    Verifie(n <= Liste::kCapacite, "no more records than the list holds");

    std::size_t attendu = 0;
    if (tailleRec == sizeof(Rec) && fichier.size() > sizeof(TEnteteFichier)) {
        attendu = (fichier.size() - sizeof(TEnteteFichier)) / sizeof(Rec);
        if (attendu > static_cast<std::size_t>(Liste::kCapacite)) attendu = 0;
    }
    Verifie(n == attendu, "record count is the whole records of the file");
    VerifieEntete(entete, fichier);
    VerifieRecords(*liste, n, fichier);
    if (n < Liste::kCapacite) Verifie(liste->Get(n + 1) == nullptr, "no record past the count");

    if constexpr (sizeof(Rec) == sizeof(TDisjoncteurRec)) {
        LibereListeDisjoncteurs(n, liste);
    } else {
        LibereListeInterrupteurs(n, liste);
    }
    Verifie(liste == nullptr, "a released list is none");
}

// The record cache over the same file: read once for two names that
// differ only in the case of their letters; a second file whose name
// differs only in case is a catalogue of its own.
void LitParCache(const trev::fuzz::TRepertoireTemp& rep, const std::string& fichier, bool interrupteurs) {
    const std::string nom = interrupteurs ? "Cat.itr" : "Cat.dug";
    const std::string casse = interrupteurs ? "cAT.ITR" : "cAT.DUG";
    const std::string autre = interrupteurs ? "CAT.ITR" : "CAT.DUG";
    TEntreeCache entree;
    TEnteteFichier entete{};
    uint16_t typeBase = 0;
    const auto genre = interrupteurs ? TGenreAppareil::Interrupteur : TGenreAppareil::Disjoncteur;
    ChargeEntreeCache(entree, nom, genre, entete, rep.Dir(), typeBase);
    const int32_t premier = entree.Nombre;
    VerifieEntete(entete, fichier);
    Verifie(typeBase == entete.TypeBase, "TypeBase taken from the first catalogue read");
    // The same file asked in another case: the entry is not read again, even
    // though the file changed meanwhile.
    rep.Ecrit(nom, "");
    ChargeEntreeCache(entree, casse, genre, entete, rep.Dir(), typeBase);
    Verifie(entree.Nombre == premier && entree.Nom == nom, "a name differing in case finds the same catalogue");
    if (interrupteurs) {
        if (entree.ListeInter) VerifieRecords(*entree.ListeInter, static_cast<uint16_t>(premier), fichier);
    } else if (entree.ListeDisj) {
        VerifieRecords(*entree.ListeDisj, static_cast<uint16_t>(premier), fichier);
    }
    rep.Ecrit(autre, "");
    ChargeEntreeCache(entree, autre, genre, entete, rep.Dir(), typeBase);
    Verifie(entree.Nombre == 0 && entree.Nom == autre, "another file differing in case is another catalogue");
    TCache cache;
    cache[0] = std::move(entree);
    LibereCache(cache);
}

}  // namespace

// The address checker clears the shadow of a large block by mapping fresh
// pages over it, and each such mapping stops every processor to flush its
// address cache; a plain clear of pages already there finds the same
// faults, and a record block of a switch catalogue (under a megabyte) comes
// and goes with every input.
extern "C" const char* __asan_default_options() { return "clear_shadow_mmap_threshold=1073741824"; }

// As at the program's start: large record blocks are backed by large pages
// where the system can.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstalleConseilBlocs(&ConseilleGrandesPages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trev::fuzz::TOctets in(data, size);
    const uint8_t mode = in.Octet();
    uint16_t tailleAutre = 0;
    if ((mode & 3) == 3) tailleAutre = in.Mot();
    std::string fichier = in.Reste();

    // In memory: a grown file holds megabytes.
    trev::fuzz::TRepertoireTemp rep("/dev/shm");
    for (const bool interrupteurs : {false, true}) {
        const uint16_t propre = interrupteurs ? kTailleInterrupteur : kTailleDisjoncteur;
        const uint16_t autre = interrupteurs ? kTailleDisjoncteur : kTailleInterrupteur;
        const uint16_t taille = (mode & 3) == 0 ? propre : (mode & 3) == 1 ? autre : (mode & 3) == 2 ? 0 : tailleAutre;
        const std::string* contenu = &fichier;
        // One kind only is grown (bit 7: the switches), the other read as
        // it is: a grown file holds megabytes.
        if ((mode & 0x44) == 0x44 && interrupteurs == ((mode & 0x80) != 0)) {
            // Near the capacity: two below to one above, by the mode's top bits.
            const std::size_t capacite = interrupteurs ? TListeInterrupteurs::kCapacite : TListeDisjoncteurs::kCapacite;
            contenu = &Agrandit(fichier, propre, capacite - 2 + ((mode >> 4) & 3));
        }
        const std::string nom = interrupteurs ? "Cat.itr" : "Cat.dug";
        if (!rep.Ecrit(nom, *contenu)) return 0;
        const std::string chemin = rep.Dir() + nom;
        if (mode & 8) {
            LitParCache(rep, *contenu, interrupteurs);
        } else if (interrupteurs) {
            Lit<TListeInterrupteurs>(chemin, *contenu, taille);
        } else {
            Lit<TListeDisjoncteurs>(chemin, *contenu, taille);
        }
    }
    return 0;
}
