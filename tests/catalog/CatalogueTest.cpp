// Catalogue reader, record-list release and the record cache.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalog/Catalogue.h"
#include "tests/support/TempDir.h"
#include "tools/Writer.h"

namespace trev {
namespace {

namespace fs = std::filesystem;

// Packed record fields may sit at any address: they are copied before the
// assertions take them by reference.
template <class T>
T Val(T v) {
    return v;
}

std::string Raw(const TEnteteFichier& e) { return std::string(reinterpret_cast<const char*>(&e), sizeof e); }

// A header with several fields set, so that a test sees which bytes the
// reader kept.
TEnteteFichier Header() {
    TEnteteFichier e = writer::Entete("Vorelec", "2024", 1, 3);
    e.Titre.Set("Disjoncteurs de puissance");
    e.CodeFabricant.Set("VOR");
    return e;
}
std::string HeaderBytes() { return Raw(Header()); }

// Catalogues of `n` records whose internal references are R1, R2, ...
std::string Breakers(int n) {
    std::vector<TDisjoncteurRec> recs;
    for (int i = 1; i <= n; ++i) recs.push_back(writer::Disjoncteur('R' + std::to_string(i), "C", 1, 10.0 * i));
    return writer::OctetsCatalogue(Header(), recs);
}
std::string Switches(int n) {
    std::vector<TInterrupteurRec> recs;
    for (int i = 1; i <= n; ++i) recs.push_back(writer::Interrupteur('S' + std::to_string(i), "C", 2, 10.0 * i));
    return writer::OctetsCatalogue(Header(), recs);
}
// The header and `n` zero-filled records of `recSize` bytes.
std::string Blank(std::size_t n, std::size_t recSize) { return HeaderBytes() + std::string(n * recSize, '\0'); }

TEST(CatalogueTest, ReaderCountsWholeRecordsWithinCapacity) {
    enum Kind { Disj, Inter };
    struct Case {
        const char* name;
        std::string bytes;
        Kind kind;
        uint16_t recSize;
        uint16_t expected;
    };
    const std::vector<Case> cases = {
        {"empty file", "", Disj, kTailleDisjoncteur, 0},
        {"short header", HeaderBytes().substr(0, 40), Disj, kTailleDisjoncteur, 0},
        {"header only", HeaderBytes(), Disj, kTailleDisjoncteur, 0},
        {"one byte short of a record", Breakers(1).substr(0, kTailleEntete + kTailleDisjoncteur - 1), Disj,
         kTailleDisjoncteur, 0},
        {"trailing partial record", Breakers(3) + std::string(100, 'x'), Disj, kTailleDisjoncteur, 3},
        {"10000 breakers", Blank(10000, kTailleDisjoncteur), Disj, kTailleDisjoncteur, 10000},
        {"10001 breakers", Blank(10001, kTailleDisjoncteur), Disj, kTailleDisjoncteur, 0},
        {"trailing partial switch", Switches(2) + std::string(422, 'x'), Inter, kTailleInterrupteur, 2},
        {"2000 switches", Blank(2000, kTailleInterrupteur), Inter, kTailleInterrupteur, 2000},
        {"2001 switches", Blank(2001, kTailleInterrupteur), Inter, kTailleInterrupteur, 0},
        {"switch size for a breaker list", Breakers(3), Disj, kTailleInterrupteur, 0},
        {"breaker size for a switch list", Switches(3), Inter, kTailleDisjoncteur, 0},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("cat.dug", c.bytes).string();
        TEnteteFichier e;
        std::memset(&e, 0x77, sizeof e);
        uint16_t n;
        const TDisjoncteurRec* firstDisj = nullptr;
        const TInterrupteurRec* firstInter = nullptr;
        auto ld = std::make_unique<TListeDisjoncteurs>();
        auto li = std::make_unique<TListeInterrupteurs>();
        if (c.kind == Disj) {
            n = LitFichierAppareils(path, c.recSize, *ld, e);
            firstDisj = ld->Get(1);
        } else {
            n = LitFichierAppareils(path, c.recSize, *li, e);
            firstInter = li->Get(1);
        }
        EXPECT_EQ(n, c.expected);

        // The header holds the file's first bytes, zeros after a short file.
        std::string expectedHeader = c.bytes.substr(0, kTailleEntete);
        expectedHeader.resize(kTailleEntete, '\0');
        EXPECT_EQ(Raw(e), expectedHeader);

        // Slots 1..n hold the records; a refused file leaves none.
        if (c.expected == 0) {
            EXPECT_EQ(firstDisj, nullptr);
            EXPECT_EQ(firstInter, nullptr);
        } else if (c.kind == Disj) {
            EXPECT_NE(ld->Get(c.expected), nullptr);
            if (c.expected < TListeDisjoncteurs::kCapacite) { EXPECT_EQ(ld->Get(c.expected + 1), nullptr); }
        } else {
            EXPECT_NE(li->Get(c.expected), nullptr);
            if (c.expected < TListeInterrupteurs::kCapacite) { EXPECT_EQ(li->Get(c.expected + 1), nullptr); }
        }
    }
}

TEST(CatalogueTest, ReaderKeepsRecordsInFileOrder) {
    test::TempDir dir;
    auto ld = std::make_unique<TListeDisjoncteurs>();
    TEnteteFichier e{};
    ASSERT_EQ(LitFichierAppareils(dir.Write("v.dug", Breakers(3)).string(), kTailleDisjoncteur, *ld, e), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ld->Get(k)->Ref_Interne.Value(), "R" + std::to_string(k));
        EXPECT_EQ(Val(ld->Get(k)->Calibre), 10.0 * k);
    }
    EXPECT_EQ(e.Fabricant.Value(), "Vorelec");
    EXPECT_EQ(e.Titre.Value(), "Disjoncteurs de puissance");
}

TEST(CatalogueTest, ReaderGivesNothingForWhatIsNotAReadableFile) {
    test::TempDir dir;
    fs::create_directory(dir.Path() / "dir.dug");
    const std::vector<std::string> paths = {(dir.Path() / "missing.dug").string(), (dir.Path() / "dir.dug").string(),
                                            (dir.Path() / "nodir" / "x.dug").string(), ""};
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        auto ld = std::make_unique<TListeDisjoncteurs>();
        TEnteteFichier e;
        std::memset(&e, 0x77, sizeof e);
        EXPECT_EQ(LitFichierAppareils(p, kTailleDisjoncteur, *ld, e), 0);
        EXPECT_EQ(Raw(e), std::string(kTailleEntete, '\0'));
    }
}

// A catalogue that is there but cannot be opened gives nothing: the open
// fails with no file descriptor left (which holds for the superuser too,
// as the tests run in CI) and, for any other user, without the permission
// to read it.
TEST(CatalogueTest, ReaderGivesNothingForAnUnreadableFile) {
    test::TempDir dir;
    const fs::path p = dir.Write("locked.dug", Breakers(2));
    auto rienLu = [&] {
        auto ld = std::make_unique<TListeDisjoncteurs>();
        TEnteteFichier e;
        std::memset(&e, 0x77, sizeof e);
        const uint16_t n = LitFichierAppareils(p.string(), kTailleDisjoncteur, *ld, e);
        return std::make_pair(n, Raw(e)) == std::make_pair(uint16_t{0}, std::string(kTailleEntete, '\0')) &&
               ld->Get(1) == nullptr;
    };
    ASSERT_FALSE(rienLu());  // readable as it is

    rlimit avant{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &avant), 0);
    rlimit aucun = avant;
    aucun.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &aucun), 0);
    const bool sansDescripteur = rienLu();
    setrlimit(RLIMIT_NOFILE, &avant);
    EXPECT_TRUE(sansDescripteur) << "no file descriptor left";

    if (geteuid() != 0) {
        fs::permissions(p, fs::perms::none);
        EXPECT_TRUE(rienLu()) << "no permission to read";
        fs::permissions(p, fs::perms::owner_all);
    }
}

TEST(CatalogueTest, ReleaseChecksItsCount) {
    auto ld = std::make_unique<TListeDisjoncteurs>();
    ld->Create(1);
    ld->Create(10000);
    EXPECT_THROW(LibereListeDisjoncteurs(10001, ld), std::out_of_range);
    ASSERT_NE(ld, nullptr);  // a refused release keeps the list
    LibereListeDisjoncteurs(10000, ld);
    EXPECT_EQ(ld, nullptr);
    EXPECT_NO_THROW(LibereListeDisjoncteurs(65535, ld));  // no list: nothing to do

    auto li = std::make_unique<TListeInterrupteurs>();
    li->Create(2000);
    EXPECT_THROW(LibereListeInterrupteurs(2001, li), std::out_of_range);
    LibereListeInterrupteurs(2000, li);
    EXPECT_EQ(li, nullptr);
    EXPECT_NO_THROW(LibereListeInterrupteurs(2001, li));
}

// The records of one read lie in one block, each record a slice of it:
// every record is zero-filled and of its own size, is released on its own,
// and a later read or Create replaces only its own slots. The sanitizer
// build checks that no record is used after its release, freed twice or
// lost.
TEST(CatalogueTest, RecordsReadTogetherLiveAndGoOneByOne) {
    auto ld = std::make_unique<TListeDisjoncteurs>();
    TDisjoncteurRec* recs = ld->CreateSuite(3);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(ld->Get(k), recs + (k - 1));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(ld->Get(k)), kTailleDisjoncteur),
                  std::string(kTailleDisjoncteur, '\0'));
    }
    std::memset(ld->Get(2), 0xFF, kTailleDisjoncteur);
    EXPECT_EQ(ld->Get(1)->Reserve626[142], 0);
    EXPECT_EQ(ld->Get(3)->Ref_Interne.Len, 0);
    LibereListeDisjoncteurs(3, ld);
    EXPECT_EQ(ld, nullptr);

    test::TempDir dir;
    ld = std::make_unique<TListeDisjoncteurs>();
    TEnteteFichier e{};
    ASSERT_EQ(LitFichierAppareils(dir.Write("five.dug", Breakers(5)).string(), kTailleDisjoncteur, *ld, e), 5);
    ld->Release(2);
    EXPECT_EQ(ld->Get(2), nullptr);
    EXPECT_EQ(ld->Get(1)->Ref_Interne.Value(), "R1");
    ld->Create(3)->Ref_Interne.Set("NEW");
    // A second file of two records fills slots 1 and 2 only.
    ASSERT_EQ(LitFichierAppareils(dir.Write("two.dug", Breakers(2)).string(), kTailleDisjoncteur, *ld, e), 2);
    const std::vector<std::string> expected = {"R1", "R2", "NEW", "R4", "R5"};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(ld->Get(k)->Ref_Interne.Value(), expected[k - 1u]) << k;
    EXPECT_EQ(Val(ld->Get(2)->Calibre), 20.0);

    // A list dropped without release takes its records with it.
    auto other = std::make_unique<TListeDisjoncteurs>();
    ASSERT_EQ(LitFichierAppareils((dir.Path() / "five.dug").string(), kTailleDisjoncteur, *other, e), 5);
    other->Create(7);
    other.reset();

    LibereListeDisjoncteurs(5, ld);
    EXPECT_EQ(ld, nullptr);
}

// The cache over one directory, the way the side lists use it.
class CacheTest : public ::testing::Test {
protected:
    void WriteBreakers(const std::string& name, int n, uint16_t typeBase = 0) {
        std::vector<TDisjoncteurRec> recs;
        for (int i = 1; i <= n; ++i) recs.push_back(writer::Disjoncteur(name + "#" + std::to_string(i), "C", 1, 16));
        writer::EcritCatalogue(dir.Path() / name, writer::Entete(name, "2024", 0, typeBase), recs);
    }
    int32_t Fill(TEntreeCache& entry, const std::string& name, TEnteteFichier& side,
                 const TEntreeCache* other = nullptr) {
        ChargeEntreeCache(entry, name, TGenreAppareil::Disjoncteur, side, dir.Dir(), typeBase, other);
        return entry.Nombre;
    }

    test::TempDir dir;
    TCache cache, cacheAval;
    TEnteteFichier amont{}, aval{};
    uint16_t typeBase = 0;
};

TEST_F(CacheTest, ReadsAFileOnceWhateverTheCaseOfItsName) {
    WriteBreakers("ABC.DUG", 2);
    TEntreeCache& e = cache[1];
    EXPECT_EQ(Fill(e, "ABC.DUG", amont), 2);
    EXPECT_EQ(e.Nom, "ABC.DUG");
    WriteBreakers("ABC.DUG", 5);  // not read again: the entry already holds that name
    EXPECT_EQ(Fill(e, "abc.dug", aval), 2);
    EXPECT_EQ(e.Nom, "ABC.DUG");
    EXPECT_EQ(e.ListeDisj->Get(2)->Ref_Interne.Value(), "ABC.DUG#2");
    EXPECT_EQ(e.ListeDisj->Get(3), nullptr);

    e.Nom.clear();  // emptying the name forces the next fill to read the file
    EXPECT_EQ(Fill(e, "ABC.DUG", amont), 5);
    EXPECT_EQ(e.ListeDisj->Get(5)->Ref_Interne.Value(), "ABC.DUG#5");
}

TEST_F(CacheTest, OnlyAsciiLettersIgnoreTheirCase) {
    // "été" and "éTÉ" differ by an accented letter's case: two catalogues.
    WriteBreakers("été.dug", 2);
    WriteBreakers("éTÉ.DUG", 3);
    TEntreeCache& e = cache[1];
    EXPECT_EQ(Fill(e, "été.dug", amont), 2);
    EXPECT_EQ(Fill(e, "éTÉ.DUG", amont), 3);
    EXPECT_EQ(e.Nom, "éTÉ.DUG");
    // Only ASCII letters differ: the same catalogue, not read again (no file
    // of that name exists).
    EXPECT_EQ(Fill(e, "éTÉ.dug", amont), 3);
}

// The entry keys by the file found: two files whose names differ only in
// case are two catalogues, each read under its own name.
TEST_F(CacheTest, TwoFilesWhoseNamesDifferOnlyInCaseAreTwoCatalogues) {
    WriteBreakers("abc.dug", 2);
    WriteBreakers("ABC.DUG", 3);
    TEntreeCache& e = cache[1];
    EXPECT_EQ(Fill(e, "abc.dug", amont), 2);
    EXPECT_EQ(Fill(e, "ABC.DUG", amont), 3);
    EXPECT_EQ(e.ListeDisj->Get(3)->Ref_Interne.Value(), "ABC.DUG#3");
    EXPECT_EQ(Fill(e, "abc.dug", amont), 2);
    EXPECT_EQ(e.Nom, "abc.dug");
    // A name of neither spelling finds the first in byte order.
    EXPECT_EQ(Fill(e, "Abc.dug", amont), 3);
    EXPECT_EQ(e.Nom, "ABC.DUG");
}

TEST_F(CacheTest, MissingFileKeepsItsNameUntilTheNameChanges) {
    TEntreeCache& e = cache[1];
    std::memset(&amont, 0x77, sizeof amont);
    EXPECT_EQ(Fill(e, "late.dug", amont), 0);
    EXPECT_EQ(e.Nom, "late.dug");
    EXPECT_EQ(Raw(amont), std::string(kTailleEntete, '\0'));
    ASSERT_NE(e.ListeDisj, nullptr);
    const TListeDisjoncteurs* emptyList = e.ListeDisj.get();

    WriteBreakers("late.dug", 3);
    EXPECT_EQ(Fill(e, "late.dug", amont), 0);
    EXPECT_EQ(Fill(e, "LATE.DUG", amont), 0);

    // An entry that held no record keeps its list for the next load.
    WriteBreakers("other.dug", 1);
    EXPECT_EQ(Fill(e, "other.dug", amont), 1);
    EXPECT_EQ(e.ListeDisj.get(), emptyList);
    EXPECT_EQ(Fill(e, "late.dug", amont), 3);
    EXPECT_EQ(e.ListeDisj->Get(1)->Ref_Interne.Value(), "late.dug#1");
}

TEST_F(CacheTest, LongNamesAreCutAndReadAtEveryFill) {
    const std::string name = "Catalogue_très_long_Vorelec_2024.dug";  // 36 characters, 37 bytes
    WriteBreakers(name, 1);
    TEntreeCache& e = cache[1];
    EXPECT_EQ(Fill(e, name, amont), 1);
    EXPECT_EQ(e.Nom, "Catalogue_très_long_Vorel");
    WriteBreakers(name, 4);
    EXPECT_EQ(Fill(e, name, amont), 4);
    WriteBreakers(name, 2);
    EXPECT_EQ(Fill(e, name, amont), 2);
}

// The catalogue a fill uses gives TypeBase, whether it is read then or
// held already, by that side or by the other.
TEST_F(CacheTest, TypeBaseComesFromTheFirstCatalogueUsedAfterItWasCleared) {
    WriteBreakers("m3.dug", 1, 3);
    WriteBreakers("m4.dmi", 1, 4);
    WriteBreakers("m5.dug", 1, 5);
    Fill(cache[1], "m3.dug", amont);
    EXPECT_EQ(typeBase, 3);
    Fill(cache[2], "m4.dmi", amont);
    EXPECT_EQ(typeBase, 3);  // later catalogues leave it

    typeBase = 0;
    Fill(cache[1], "M3.DUG", amont);  // held already
    EXPECT_EQ(typeBase, 3);
    typeBase = 0;
    Fill(cacheAval[2], "m4.dmi", aval, &cache[2]);  // held by the other side
    EXPECT_EQ(typeBase, 4);
    typeBase = 0;
    Fill(cache[1], "m5.dug", amont);
    EXPECT_EQ(typeBase, 5);
}

// Each side has its own entry of a kind: a file that both use is read once
// and held by both; a side that needs another file of the kind reads it
// into its own entry and the other side keeps its records.
TEST_F(CacheTest, EachSideKeepsItsOwnCatalogueOfAKind) {
    WriteBreakers("vor.dmi", 2);
    TEntreeCache &haut = cache[2], &bas = cacheAval[2];
    EXPECT_EQ(Fill(bas, "vor.dmi", aval, &haut), 2);
    WriteBreakers("vor.dmi", 5);  // not read again while a side holds it
    EXPECT_EQ(Fill(haut, "VOR.DMI", amont, &bas), 2);
    EXPECT_EQ(haut.Nom, "vor.dmi");
    EXPECT_EQ(haut.ListeDisj, bas.ListeDisj);
    EXPECT_EQ(Raw(amont), Raw(aval));

    // The upstream side needs a file that is missing: the downstream side
    // keeps its records, and gets them again without a read.
    EXPECT_EQ(Fill(haut, "vora.dmi", amont, &bas), 0);
    EXPECT_EQ(haut.Nom, "vora.dmi");
    EXPECT_NE(haut.ListeDisj, bas.ListeDisj);
    EXPECT_EQ(Fill(bas, "vor.dmi", aval, &haut), 2);
    ASSERT_NE(bas.ListeDisj, nullptr);
    EXPECT_EQ(bas.ListeDisj->Get(2)->Ref_Interne.Value(), "vor.dmi#2");
    EXPECT_EQ(aval.Fabricant.Value(), "vor.dmi");
    EXPECT_EQ(Raw(amont), std::string(kTailleEntete, '\0'));

    // Back on the upstream side: taken from the downstream side, still not
    // read. Once neither side holds it, the file is read again.
    EXPECT_EQ(Fill(haut, "vor.dmi", amont, &bas), 2);
    EXPECT_EQ(haut.ListeDisj, bas.ListeDisj);
    const std::weak_ptr<TListeDisjoncteurs> commune = bas.ListeDisj;
    WriteBreakers("autre.dmi", 1);
    EXPECT_EQ(Fill(haut, "autre.dmi", amont, &bas), 1);
    EXPECT_FALSE(commune.expired());
    EXPECT_EQ(Fill(bas, "autre.dmi", aval, &haut), 1);
    EXPECT_TRUE(commune.expired());  // released with its last holder
    EXPECT_EQ(Fill(bas, "vor.dmi", aval, &haut), 5);
}

TEST_F(CacheTest, EverySideGetsTheHeaderOfItsOwnCatalogue) {
    WriteBreakers("vor.dug", 2, 3);
    WriteBreakers("bra.dmi", 2, 0);
    std::memset(&aval, 0x77, sizeof aval);
    Fill(cache[1], "vor.dug", amont);
    Fill(cache[2], "bra.dmi", aval);
    EXPECT_EQ(amont.Fabricant.Value(), "vor.dug");
    EXPECT_EQ(aval.Fabricant.Value(), "bra.dmi");

    // The downstream side now picks the catalogue the upstream side loaded.
    Fill(cache[1], "vor.dug", aval);
    EXPECT_EQ(aval.Fabricant.Value(), "vor.dug");
    EXPECT_EQ(Val(aval.TypeBase), 3);
    EXPECT_EQ(Raw(aval), Raw(amont));
}

TEST_F(CacheTest, SwitchEntryReadsSwitchRecords) {
    writer::EcritCatalogue(dir.Path() / "vor.itr", writer::Entete("Vorelec", "2024"),
                           std::vector<TInterrupteurRec>{writer::Interrupteur("IV63", "IV63", 2, 63),
                                                         writer::Interrupteur("IV100", "IV100", 1, 100)});
    TEntreeCache& e = cache[5];
    ChargeEntreeCache(e, "vor.itr", TGenreAppareil::Interrupteur, aval, dir.Dir(), typeBase);
    EXPECT_EQ(e.Nombre, 2);
    EXPECT_EQ(e.ListeDisj, nullptr);
    ASSERT_NE(e.ListeInter, nullptr);
    EXPECT_EQ(Val(e.ListeInter->Get(2)->Calibre), 100.0);
    EXPECT_EQ(aval.Fabricant.Value(), "Vorelec");

    LibereCache(cache);
    for (const TEntreeCache& entry : cache) {
        EXPECT_EQ(entry.ListeDisj, nullptr);
        EXPECT_EQ(entry.ListeInter, nullptr);
        EXPECT_EQ(entry.Nombre, 0);
        EXPECT_TRUE(entry.Nom.empty());
    }
}

}  // namespace
}  // namespace trev
