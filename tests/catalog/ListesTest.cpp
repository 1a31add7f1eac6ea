// The rating and reference lists of one side, filled from catalogue files
// written by the test, and the reference search helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalog/Model.h"
#include "common/FormatSettings.h"
#include "tests/support/Separateur.h"
#include "tests/support/TempDir.h"
#include "tools/Writer.h"

namespace trev {
namespace {

using writer::Disjoncteur;
using writer::Entete;
using writer::Interrupteur;

using test::Separateur;

// Collects the display text of each entry of a TListe in position order, so that a whole combo
// list compares against one Textes value in a single EXPECT_EQ.
template <class T>
std::vector<std::string> Texts(const TListe<T>& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Text(i));
    return out;
}

using Textes = std::vector<std::string>;

// Builds a breaker record whose internal reference is "I-" followed by the breaking-unit
// reference; the declaration and DR references stay empty unless given, and the reference texts
// then show one piece fewer.
TDisjoncteurRec Disj(const std::string& coupure, uint8_t techno, double calibre, const std::string& decl = "",
                     const std::string& dr = "") {
    TDisjoncteurRec r = Disjoncteur("I-" + coupure, coupure, techno, calibre);
    r.Ref_Decl.Set(decl);
    r.Ref_DR.Set(dr);
    return r;
}

// Same as Disj for switches, with a pole count of 0 by default; ListesTest reads "I-" plus the
// breaking-unit reference back as an item's RefInterneCopie.
TInterrupteurRec Inter(const std::string& coupure, uint8_t fonction, double calibre, uint8_t poles = 0,
                       const std::string& decl = "", const std::string& dr = "") {
    TInterrupteurRec r = Interrupteur("I-" + coupure, coupure, fonction, calibre);
    r.Poles = poles;
    r.RefDecl.Set(decl);
    r.RefDR.Set(dr);
    return r;
}

// Each test writes its own catalogues into a fresh temporary directory that both the start-up
// parameters and the model use as their base, so a test only ever sees the files it wrote.
class ListesTest : public ::testing::Test {
protected:
    ListesTest() {
        params.BaseDonnees = dir.Dir();
        // The limit is set high enough that no rating is cut unless a test lowers it, as
        // RatingsInFirstOccurrenceOrderUpToTheLimit does with 25.
        params.LimiteCalibre = 2147483647;
        m.Base = dir.Dir();
    }

    // Every catalogue written here has "ABC" and "2020" in its header; format 1 marks the
    // upstream-only variant in UpstreamSideNotesItsCatalogue, and EnteteAmont.Format reads it
    // back.
    void Ecrit(const std::string& name, const std::vector<TDisjoncteurRec>& recs, int16_t format = 0) {
        writer::EcritCatalogue(dir.Path() / name, Entete("ABC", "2020", format), recs);
    }
    void Ecrit(const std::string& name, const std::vector<TInterrupteurRec>& recs) {
        writer::EcritCatalogue(dir.Path() / name, Entete("ABC", "2020"), recs);
    }

    // Makes `file` the selected manufacturer entry of one side.
    void Constructeur(bool amont, const std::string& text, const std::string& file) {
        // Picks the upstream or downstream manufacturer list, which is cleared so that the new
        // entry is the only one.
        auto& l = amont ? m.Cmbx_Constructeur : m.Cmbx_ConstructeurAval;
        l.Clear();
        l.Add(text, std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{file}));
        // Selecting index 0 makes this entry's file the one that RemplitListesAppareils derives
        // its catalogue name from.
        l.SetItemIndex(0);
    }

    // Sets the device type, fills both lists of the side, and stores the returned rating as that
    // side's current rating, so a second call starts from what the first one chose.
    double Remplit(bool amont, uint8_t type) {
        m.TypeIndex = type;
        const double r = m.RemplitListesAppareils(amont);
        (amont ? m.CalibreAmont : m.CalibreAval) = r;
        return r;
    }

    test::TempDir dir;
    TParametresDemarrage params;
    // m is declared after params because it is built from it, and members are initialised in
    // declaration order.
    TForm1Model m{params};
};

TEST_F(ListesTest, RatingsInFirstOccurrenceOrderUpToTheLimit) {
    // Ratings come out in first-occurrence order: 16, 10, 25, 6.3. 32 is above the limit of 25,
    // and B10 and B63 repeat ratings already listed.
    Ecrit("abc.dug", {Disj("A16", 1, 16), Disj("A10", 1, 10), Disj("B16", 1, 16), Disj("A25", 1, 25),
                      Disj("A63", 1, 6.3), Disj("A32", 1, 32), Disj("B10", 1, 10), Disj("B63", 1, 6.3)});
    params.LimiteCalibre = 25;
    Constructeur(true, "ABC 2020 ", "abc.dug");
    // Runs under both decimal separators: the text of 6.3 follows the separator, and the selected
    // rating is found again through that text.
    for (const std::string sep : {",", "."}) {
        Separateur s(sep);
        m.CalibreAmont = 0;
        // A current rating of 0 is not in the list, so the first rating, 16, is chosen and its two
        // records A16 and B16 become the references.
        EXPECT_EQ(Remplit(true, 0), 16);
        EXPECT_EQ(Texts(m.CmbxCalibreAmont), (Textes{"16", "10", "25", "6" + sep + "3"}));
        EXPECT_EQ(m.CmbxCalibreAmont.ItemIndex(), 0);
        EXPECT_EQ(Texts(m.CmbxRefAmont), (Textes{"A16  ", "B16  "}));

        // The previous rating stays selected, read back from its text.
        m.CalibreAmont = 6.3;
        // 6.3 is listed at position 3, so it stays selected and only A63 and B63 are listed as
        // references.
        EXPECT_EQ(Remplit(true, 0), 6.3);
        EXPECT_EQ(m.CmbxCalibreAmont.ItemIndex(), 3);
        EXPECT_EQ(Texts(m.CmbxRefAmont), (Textes{"A63  ", "B63  "}));

        // A rating that is no longer listed gives way to the first one.
        m.CalibreAmont = 32;
        EXPECT_EQ(Remplit(true, 0), 16);
        EXPECT_EQ(m.CmbxCalibreAmont.ItemIndex(), 0);
    }
}

// A rating that needs more than 15 digits (6.3 stored through a 4-byte
// float) is compared in its 15-digit form, as its text reads back: its
// records get their references.
TEST_F(ListesTest, RatingOfMoreThanFifteenDigitsGetsItsReferences) {
    Separateur s(",");
    // The float-rounded 6.3 needs more than 15 significant digits, and its 15-digit text,
    // 6,30000019073486, is what the fill returns.
    const double calibre = static_cast<float>(6.3);
    // The next double up prints the same 15 digits, so B63 falls under the same rating entry as
    // A63, while C63 with an exact 6.3 gets its own "6,3".
    const double voisin = std::nextafter(calibre, 7.0);  // written alike in 15 digits
    Ecrit("abc.dug", {Disj("A63", 1, calibre), Disj("B63", 1, voisin), Disj("C63", 1, 6.3), Disj("A10", 1, 10)});
    Constructeur(true, "ABC 2020 ", "abc.dug");
    m.CalibreAmont = calibre;
    EXPECT_EQ(Remplit(true, 0), StrToFloat("6,30000019073486"));
    EXPECT_EQ(Texts(m.CmbxCalibreAmont), (Textes{"6,30000019073486", "6,3", "10"}));
    EXPECT_EQ(m.CmbxCalibreAmont.ItemIndex(), 0);
    EXPECT_EQ(Texts(m.CmbxRefAmont), (Textes{"A63  ", "B63  "}));
    // Refilled with the rating read back from its text: the same entries.
    EXPECT_EQ(Remplit(true, 0), StrToFloat("6,30000019073486"));
    EXPECT_EQ(Texts(m.CmbxRefAmont), (Textes{"A63  ", "B63  "}));

    // The downstream side at type 7 reads the .itr catalogue of the base name "abc", whatever
    // extension the manufacturer entry carries.
    Ecrit("abc.itr", {Inter("S63", 2, calibre), Inter("T63", 3, voisin), Inter("S10", 2, 10)});
    Constructeur(false, "ABC 2020 ", "abc.itr");
    m.CalibreAval = calibre;
    EXPECT_EQ(Remplit(false, 7), StrToFloat("6,30000019073486"));
    EXPECT_EQ(Texts(m.CmbxRefAval), (Textes{"S63  ", "T63  "}));
}

TEST_F(ListesTest, FirstRatingReadingAsZeroStaysSelected) {
    // The previous rating 16 is listed too, yet the first entry, whose rating is 0, is what the
    // fill selects and returns.
    Ecrit("abc.dug", {Disj("Z", 1, 0), Disj("S", 1, 16)});
    Constructeur(true, "ABC 2020 ", "abc.dug");
    m.CalibreAmont = 16;
    EXPECT_EQ(Remplit(true, 0), 0);
    EXPECT_EQ(m.CmbxCalibreAmont.ItemIndex(), 0);
    EXPECT_EQ(Texts(m.CmbxRefAmont), Textes{"Z  "});
}

TEST_F(ListesTest, NonFiniteRatingsAreNotListed) {
    const double inf = std::numeric_limits<double>::infinity();
    // The largest numbers print as texts beyond them, which read as no number.
    const double max = std::numeric_limits<double>::max();
    Ecrit("abc.dug", {Disj("M", 1, -inf), Disj("N", 1, std::nan("")), Disj("P", 1, inf), Disj("X", 1, -max),
                      Disj("Y", 1, max), Disj("S", 1, 16), Disj("E", 1, 1e308)});
    // With an infinite limit, only the finiteness rule and the text round trip decide what is
    // listed.
    params.LimiteCalibre = inf;
    Constructeur(true, "ABC 2020 ", "abc.dug");
    EXPECT_EQ(Remplit(true, 0), 16);
    EXPECT_EQ(Texts(m.CmbxCalibreAmont), (Textes{"16", "1E308"}));
}

TEST_F(ListesTest, TechnologyAndCatalogueByType) {
    // Each device type reads the catalogue whose extension follows from it. Type 0 lists
    // technology 1 of abc.dug, type 1 lists technology 7, and types 2 to 4 list technologies 2 to
    // 4 of abc.dmi.
    Ecrit("abc.dug", {Disj("D100", 1, 100), Disj("O800", 7, 800), Disj("M1", 2, 1), Disj("O100", 7, 100)});
    Ecrit("abc.dmi", {Disj("C10", 2, 10), Disj("B20", 3, 20), Disj("D30", 4, 30), Disj("X40", 1, 40)});
    Ecrit("abc.dmt", {Disj("T1", 1, 1), Disj("T2", 5, 2)});
    Ecrit("abc.dst", {Disj("S3", 7, 3), Disj("S4", 0, 4)});
    struct Case {
        uint8_t type;
        // In the worked cases, types 5 and 6 list every record of their file, so 100 is absent and
        // the first rating's first reference is selected (T1, S3).
        Textes ratings, refs;  // with 100 as the previous rating
        int entry;
        std::string file;
    };
    // entry is the position in the upstream cache that holds the catalogue: 1 for .dug, 2 for
    // .dmi, 3 for .dmt and 4 for .dst.
    const Case cases[] = {
        {0, {"100"}, {"D100  "}, 1, "abc.dug"},        {1, {"800", "100"}, {"O100  "}, 1, "abc.dug"},
        {2, {"10"}, {"C10  "}, 2, "abc.dmi"},          {3, {"20"}, {"B20  "}, 2, "abc.dmi"},
        {4, {"30"}, {"D30  "}, 2, "abc.dmi"},          {5, {"1", "2"}, {"T1  "}, 3, "abc.dmt"},
        {6, {"3", "4"}, {"S3  "}, 4, "abc.dst"},
    };
    Constructeur(true, "ABC 2020 ", "abc.dug");
    for (const Case& c : cases) {
        m.CalibreAmont = 100;
        Remplit(true, c.type);
        EXPECT_EQ(Texts(m.CmbxCalibreAmont), c.ratings) << int(c.type);
        EXPECT_EQ(Texts(m.CmbxRefAmont), c.refs) << int(c.type);
        EXPECT_EQ(m.Cache[c.entry].Nom, c.file) << int(c.type);
    }
}

TEST_F(ListesTest, BreakerReferenceText) {
    struct Case {
        TDisjoncteurRec rec;
        std::string text;
    };
    // The text is the breaking-unit reference, then the declaration and DR references if set, each
    // followed by two spaces, and then the names of the pole configurations with a non-zero count,
    // joined by ", ".
    std::vector<Case> cases = {
        {Disj("A", 1, 16, "", "B"), "A  B  1P1D, 3P3D"},
        {Disj("A2", 1, 16, "", "B"), "A2  B  "},
        {Disj("C", 1, 16, "D"), "C  D  2P1D"},
        {Disj("E", 1, 16, "F", "G"), "E  F  G  1P1D, 2P1D, 2P2D, 3P3D, 4P3D, 4P4D, 4P3D+N"},
        {Disj("H", 1, 16), "H  "},
        {Disj("Réf€", 1, 16, "Déc"), "Réf€  Déc  "},
    };
    cases[0].rec._1P1D = cases[0].rec._3P3D = 1;
    cases[2].rec._2P1D = 1;
    auto& all = cases[3].rec;
    all._1P1D = all._2P1D = all._2P2D = all._3P3D = all._4P3D = all._4P4D = all._4P3DN = all._4P3DNSup = 2;
    // The fifth case's only non-zero count is _4P3DNSup, which prints nothing, so its text stops
    // after the reference.
    cases[4].rec._4P3DNSup = 1;          // has no name
    cases[4].rec.Ref_Decl.Chars[0] = 'X';  // a length of 0 is empty whatever follows
    std::vector<TDisjoncteurRec> recs;
    Textes texts;
    for (const Case& c : cases) {
        recs.push_back(c.rec);
        texts.push_back(c.text);
    }
    Ecrit("abc.dug", recs);
    Constructeur(true, "ABC 2020 ", "abc.dug");
    Remplit(true, 0);
    EXPECT_EQ(Texts(m.CmbxRefAmont), texts);
}

TEST_F(ListesTest, OneEntryPerReferenceTextWithTheFirstRecordsItem) {
    const std::string long1 = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
    const std::string long2 = "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ";       // 20 characters
    TDisjoncteurRec l = Disj(long2, 1, 16);
    l.Ref_Interne.Set(long1);
    // Of the rating-16 records, "REF" repeats "Ref" ignoring case and is dropped. The first record
    // of each text keeps its item, whose Index is the 1-based record position: 2 for Ref and 4 for
    // l.
    Ecrit("abc.dug", {Disj("X", 1, 10), Disj("Ref", 1, 16), Disj("REF", 1, 16), l, Disj("Ref", 1, 10)});
    Constructeur(true, "ABC 2020 ", "abc.dug");
    m.CalibreAmont = 16;
    Remplit(true, 0);
    ASSERT_EQ(Texts(m.CmbxRefAmont), (Textes{"Ref  ", long2 + "  "}));
    const TItemReference* a = m.CmbxRefAmont.Object(0);
    EXPECT_EQ(a->Index, 2);
    EXPECT_EQ(a->RefInterneCopie, "I-Ref");
    EXPECT_EQ(a->RefCoupureCopie, "Ref");
    const TItemReference* b = m.CmbxRefAmont.Object(1);
    EXPECT_EQ(b->Index, 4);
    // The stored copies are cut to 15 characters: 15 of the 25 letters here, and 15 of the 20
    // two-byte É below. The list text keeps the full reference.
    EXPECT_EQ(b->RefInterneCopie, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(b->RefCoupureCopie, "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ");
}

TEST_F(ListesTest, SwitchLists) {
    TInterrupteurRec big = Inter("ABCDEFGHIJKLMNOPQRSTUVWXY", 1, 40, 7);
    Ecrit("abc.itr", {Inter("S63", 3, 63, 7), Inter("P7", 1, 40, 7), Inter("P8", 2, 40, 8),
                      Inter("P9", 1, 40, 9, "D", "R"), Inter("P10", 2, 40, 10), Inter("P5", 3, 40, 5),
                      Inter("F0", 0, 50, 7), Inter("p7", 2, 40, 7), big});
    // The entry names a .dug file, but type 7 reads abc.itr, held afterwards in downstream cache
    // entry 5.
    Constructeur(false, "ABC 2020 ", "abc.dug");
    m.ConstructeurAval = "old";
    m.FichierAmont = "amont.dug";
    // S63 has no other record at 63 and no 63 is listed, so the rating falls back to the first one
    // listed, 40.
    m.CalibreAval = 63;  // only a "Sectionneur" has it: not listed
    EXPECT_EQ(Remplit(false, 7), 40);
    EXPECT_EQ(m.ConstructeurAval, "ABC 2020 ");
    EXPECT_EQ(m.FichierAmont, "amont.dug");
    EXPECT_EQ(Texts(m.CmbxCalibreAval), Textes{"40"});
    // Pole counts 7 to 10 print 1P to 4P and 5 prints nothing; "p7" repeats "P7" ignoring case,
    // and F0, at 50, is not listed.
    EXPECT_EQ(Texts(m.CmbxRefAval),
              (Textes{"P7  1P", "P8  2P", "P9  D  R  3P", "P10  4P", "P5  ", "ABCDEFGHIJKLMNOPQRSTUVWXY  1P"}));
    EXPECT_EQ(m.CmbxRefAval.Object(0)->Index, 2);
    EXPECT_EQ(m.CmbxRefAval.Object(5)->Index, 9);
    EXPECT_EQ(m.CmbxRefAval.Object(5)->RefCoupureCopie, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(m.CacheAval[5].Nom, "abc.itr");
}

TEST_F(ListesTest, BreakerReferenceSelection) {
    // At rating 10 the list is K1, K2, K4; at rating 16 it is K3, "K2  X", the empty reference,
    // then K4.
    Ecrit("abc.dug", {Disj("K1", 1, 10), Disj("K2", 1, 10), Disj("K4", 1, 10), Disj("K3", 1, 16),
                      Disj("K2", 1, 16, "X"), Disj("", 1, 16), Disj("K4", 1, 16)});
    struct Case {
        int previous;  // position chosen in the list of rating 10, -1 for none
        std::string ref;
        std::string selected;  // in the list of rating 16
    };
    // Selection order: the previous entry's text, then the breaking-unit reference ignoring case,
    // then the first entry. Case 2: "K2  " is gone at rating 16, so "k2" finds "K2  X".
    const Case cases[] = {
        {2, "k2", "K4  "},     // the previous text is there
        {1, "k2", "K2  X  "},  // else the breaking-unit reference, ignoring case
        {0, "K9", "K3  "},     // else the first entry
        {-1, "", "K3  "},      // an empty reference is not looked for
    };
    Constructeur(true, "ABC 2020 ", "abc.dug");
    for (const Case& c : cases) {
        m.CalibreAmont = 10;
        Remplit(true, 0);
        m.CmbxRefAmont.SetItemIndex(c.previous);
        m.RefAmont = c.ref;
        m.CalibreAmont = 16;
        Remplit(true, 0);
        EXPECT_EQ(m.CmbxRefAmont.SelectedText(), c.selected) << c.ref;
    }
}

TEST_F(ListesTest, SwitchSelectedByAnEmptyReferenceToo) {
    // Unlike the breaker lists, an empty downstream reference is looked for and selects the record
    // whose breaking-unit reference is empty.
    Ecrit("abc.itr", {Inter("S1", 1, 40), Inter("", 1, 40, 0, "D"), Inter("S3", 1, 40)});
    Constructeur(false, "ABC 2020 ", "abc.dug");
    m.RefAval = "";
    Remplit(false, 7);
    EXPECT_EQ(m.CmbxRefAval.ItemIndex(), 1);
    m.CmbxRefAval.SetItemIndex(2);
    Remplit(false, 7);
    EXPECT_EQ(m.CmbxRefAval.ItemIndex(), 2);  // the previous text first
    m.CmbxRefAval.SetItemIndex(-1);
    m.RefAval = "s3";
    Remplit(false, 7);
    EXPECT_EQ(m.CmbxRefAval.ItemIndex(), 2);
}

TEST_F(ListesTest, UpstreamSideNotesItsCatalogue) {
    Ecrit("abc.dug", {Disj("A", 1, 16)});
    Ecrit("abca.dug", {Disj("V", 1, 20)}, 1);
    // The entry's text is stored as the upstream manufacturer and its file as FichierAmont; the
    // variant is held in cache entry 0, not in entry 1 like a base .dug.
    Constructeur(true, "ABC 2020 (Dastrelon)", "abca.dug");
    m.ConstructeurAmont = "old";
    EXPECT_EQ(Remplit(true, 0), 20);
    EXPECT_EQ(m.ConstructeurAmont, "ABC 2020 (Dastrelon)");
    EXPECT_EQ(m.FichierAmont, "abca.dug");
    EXPECT_EQ(m.Cache[0].Nom, "abca.dug");  // the upstream-only variant's own entry
    EXPECT_EQ(m.EnteteAmont.Format, 1);
    EXPECT_EQ(Texts(m.CmbxRefAmont), Textes{"V  "});
}

TEST_F(ListesTest, DownstreamUpstreamOnlyVariantGivesWayToItsBase) {
    Ecrit("ABC.dug", {Disj("BASE", 1, 10)});
    Ecrit("ABCa.dug", {Disj("AMONT", 1, 20)}, 1);
    // Init builds the upstream manufacturer list from the directory's files;
    // RemplitConstructeursAval then offers downstream only the variant selected upstream.
    m.Init();
    ASSERT_EQ(Texts(m.Cmbx_Constructeur), (Textes{"ABC 2020 ", "ABC 2020 (Dastrelon)"}));
    m.Cmbx_Constructeur.SetItemIndex(1);
    m.RemplitConstructeursAval();
    ASSERT_EQ(Texts(m.Cmbx_ConstructeurAval), Textes{"ABC 2020 (Dastrelon)"});

    for (int round = 0; round < 2; ++round) {
        // A downstream fill on the variant reads its base ABC.dug instead, and adds the base's
        // entry once at the end of the downstream list.
        EXPECT_EQ(Remplit(false, 0), 10);
        // Added once, at the end, and selected the first time only.
        EXPECT_EQ(Texts(m.Cmbx_ConstructeurAval), (Textes{"ABC 2020 (Dastrelon)", "ABC 2020 "}));
        EXPECT_EQ(m.Cmbx_ConstructeurAval.Object(1)->NomFichier, "ABC.dug");
        // The base entry is selected only when it is added; on the second round the variant stays
        // selected, yet the base is still what is read.
        EXPECT_EQ(m.Cmbx_ConstructeurAval.ItemIndex(), round == 0 ? 1 : 0);
        EXPECT_EQ(m.ConstructeurAval, "ABC 2020 ");
        EXPECT_EQ(Texts(m.CmbxRefAval), Textes{"BASE  "});
        EXPECT_EQ(m.EnteteAval.Format, 0);
        EXPECT_EQ(m.CacheAval[1].Nom, "ABC.dug");
        m.Cmbx_ConstructeurAval.SetItemIndex(0);
    }

    // Without a base catalogue upstream the variant itself is read.
    m.Cmbx_Constructeur.Delete(0);
    m.ConstructeurAval = "kept";
    EXPECT_EQ(Remplit(false, 0), 20);
    EXPECT_EQ(m.ConstructeurAval, "kept");
    EXPECT_EQ(m.Cmbx_ConstructeurAval.Count(), 2);
    EXPECT_EQ(Texts(m.CmbxRefAval), Textes{"AMONT  "});
}

TEST_F(ListesTest, DownstreamVariantWithTwoDotsLooksForTheNameWithoutEither) {
    Ecrit("AB.dug", {Disj("BASE", 1, 10)});
    Ecrit("AB.x.dug", {Disj("POINT", 1, 10)});
    Ecrit("AB.xa.dug", {Disj("VARIANTE", 1, 10)});
    m.Cmbx_Constructeur.Clear();
    // The upstream entries' texts are their file names, so ConstructeurAval shows which one was
    // taken.
    for (const char* f : {"AB.x.dug", "AB.dug"})
        m.Cmbx_Constructeur.Add(f, std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{f}));
    Constructeur(false, "AB.xa.dug", "AB.xa.dug");
    // For AB.xa.dug the base looked for is AB.dug, with the part after the first dot dropped, so
    // AB.x.dug is passed over.
    Remplit(false, 0);
    EXPECT_EQ(m.ConstructeurAval, "AB.dug");
    EXPECT_EQ(Texts(m.CmbxRefAval), Textes{"BASE  "});
    EXPECT_EQ(Texts(m.Cmbx_ConstructeurAval), (Textes{"AB.xa.dug", "AB.dug"}));
}

TEST_F(ListesTest, NoListsWithoutCatalogueOrType) {
    Ecrit("abc.dug", {Disj("A", 1, 16)});
    struct Case {
        std::string what;
        std::string file;  // empty: no manufacturer entry
        uint8_t type;
    };
    const Case cases[] = {
        {"type 8", "abc.dug", 8},      {"type 255", "abc.dug", 255}, {"no manufacturer", "", 0},
        {"missing file", "x.dug", 0},  {"no base name", ".dug", 0},  {"no switch catalogue", "abc.dug", 7},
    };
    for (const Case& c : cases) {
        m.Cmbx_Constructeur.Clear();
        if (!c.file.empty()) Constructeur(true, "ABC 2020 ", c.file);
        // Stale entries are put in first, to show that a fill with nothing to read empties both
        // lists and returns the previous rating 12.5 unchanged.
        m.CmbxCalibreAmont.Add("99");
        m.CmbxCalibreAmont.SetItemIndex(0);
        m.CmbxRefAmont.Add("old", std::make_unique<TItemReference>());
        m.CmbxRefAmont.SetItemIndex(0);
        m.CalibreAmont = 12.5;
        EXPECT_EQ(Remplit(true, c.type), 12.5) << c.what;
        EXPECT_TRUE(m.CmbxCalibreAmont.Empty()) << c.what;
        EXPECT_TRUE(m.CmbxRefAmont.Empty()) << c.what;
        EXPECT_EQ(m.CmbxRefAmont.ItemIndex(), -1) << c.what;
    }
}

TEST_F(ListesTest, LargeCatalogueOfOneRating) {
    std::vector<TDisjoncteurRec> recs;
    // 10000 records of one rating give one rating entry and 10000 reference entries, each item's
    // Index being its 1-based record position.
    for (int i = 1; i <= 10000; ++i) recs.push_back(Disj('R' + std::to_string(i), 1, 250));
    Ecrit("abc.dug", recs);
    Constructeur(true, "ABC 2020 ", "abc.dug");
    EXPECT_EQ(Remplit(true, 0), 250);
    EXPECT_EQ(Texts(m.CmbxCalibreAmont), Textes{"250"});
    ASSERT_EQ(m.CmbxRefAmont.Count(), 10000);
    for (int p : {0, 4999, 9999}) {
        EXPECT_EQ(m.CmbxRefAmont.Text(p), "R" + std::to_string(p + 1) + "  ");
        EXPECT_EQ(m.CmbxRefAmont.Object(p)->Index, p + 1);
    }
}

TEST(TListeAddUnique, FirstTextWinsIgnoringCase) {
    for (bool sorted : {false, true}) {
        TListe<TItemReference> l(sorted);
        EXPECT_EQ(l.AddUnique("b", std::make_unique<TItemReference>()), 0);
        // AddUnique returns the position the text took, or -1 if a text equal ignoring case is
        // already there; in a sorted list "a" goes before "b".
        EXPECT_EQ(l.AddUnique("a"), sorted ? 0 : 1);
        EXPECT_EQ(l.AddUnique("B", std::make_unique<TItemReference>()), -1);
        EXPECT_EQ(l.AddUnique("É"), 2);
        // "é" repeats "É": the case of this accented letter is ignored here too, unlike in
        // IndexReference.
        EXPECT_EQ(l.AddUnique("é"), -1);
        EXPECT_EQ(Texts(l), sorted ? (Textes{"a", "b", "É"}) : (Textes{"b", "a", "É"}));
        EXPECT_EQ(l.IndexOf("A"), sorted ? 0 : 1);
    }
}

TEST(TListeIndexOf, FirstPositionThroughGrowthInsertionsAndDeletions) {
    TListe<> l;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(l.AddUnique("Réf" + std::to_string(i)), i);
    EXPECT_EQ(l.AddUnique("RÉF999"), -1);
    // Add does not check for repeats, so "réf10" now sits at positions 10 and 1000, and IndexOf
    // gives the first.
    l.Add("réf10");  // a second entry of that text: the first one is found
    l.Add("Autre");
    const std::pair<std::string, int> cases[] = {
        {"réf0", 0}, {"RÉF500", 500}, {"réf999", 999}, {"RÉF10", 10}, {"autre", 1001}, {"réf1000", -1}, {"", -1}};
    for (const auto& [text, pos] : cases) EXPECT_EQ(l.IndexOf(text), pos) << text;

    // Deleting position 10 shifts every later entry down by one, so the second "réf10" answers at
    // 999 and "réf11" at 10.
    l.Delete(10);  // the later entry of the same text takes its place
    EXPECT_EQ(l.IndexOf("réf10"), 999);
    EXPECT_EQ(l.IndexOf("réf11"), 10);
    l.Clear();
    EXPECT_EQ(l.IndexOf("réf11"), -1);
    EXPECT_EQ(l.AddUnique("b"), 0);
    EXPECT_EQ(l.IndexOf("B"), 0);

    TListe<> trie(true);
    for (const char* t : {"m", "c", "x", "a", "C"}) trie.Add(t);
    // Texts equal ignoring case keep their insertion order in a sorted list, and IndexOf("c")
    // gives the first of them, at 1.
    EXPECT_EQ(Texts(trie), (Textes{"a", "c", "C", "m", "x"}));
    for (const auto& [text, pos] : {std::pair<std::string, int>{"A", 0}, {"c", 1}, {"M", 3}, {"X", 4}})
        EXPECT_EQ(trie.IndexOf(text), pos) << text;
}

TEST(ChercheReference, Rules) {
    TListe<TItemReference> items;
    // The entries are matched against pieces of the searched text split on ';', each piece trimmed
    // of spaces and tabs, with case counting: "k2" finds only the third entry.
    for (const char* t : {"K1  1P1D", "K2  X  3P3D", " k2  \t"}) items.Add(t, std::make_unique<TItemReference>());
    std::string many, manyBad;
    for (int i = 0; i < 299; ++i) many += "K2;";
    manyBad = many + "Z";
    many += "3P3D";
    // Every piece must be found in one entry. No match, an empty piece or an empty text all give
    // 0, the same value as a match at position 0. many has 300 pieces and still finds entry 1.
    const std::pair<std::string, int> cases[] = {
        {"K2", 1},          {"k2", 2},         {"X;3P3D", 1},        {" 3P3D\t; K2 ", 1}, {"k2  ", 2},
        {"X;1P1D", 0},      {"K2;", 0},        {";K2", 0},           {"K2;;X", 0},        {"K2; ;X", 0},
        {"Z", 0},           {many, 1},         {manyBad, 0},         {"", 0},
    };
    for (const auto& [text, pos] : cases) EXPECT_EQ(TForm1Model::ChercheReference(items, text), pos) << text;
    EXPECT_EQ(TForm1Model::ChercheReference(TListe<TItemReference>{}, "K2"), 0);
}

// Matching is on RefCoupureCopie alone, over its whole length, with only ASCII letters' case
// ignored; -1 means no entry, and an empty reference finds an empty copy.
TEST(IndexReference, ByBreakingUnitReferenceIgnoringAsciiCase) {
    TListe<TItemReference> items;
    for (const char* r : {"abc", "ÉTÉ", ""}) {
        auto item = std::make_unique<TItemReference>();
        item->RefCoupureCopie = r;
        items.Add("x", std::move(item));
    }
    EXPECT_EQ(TForm1Model::IndexReference(items, "ABC"), 0);
    EXPECT_EQ(TForm1Model::IndexReference(items, "ÉTÉ"), 1);
    EXPECT_EQ(TForm1Model::IndexReference(items, "été"), -1);  // ASCII letters only
    EXPECT_EQ(TForm1Model::IndexReference(items, ""), 2);
    EXPECT_EQ(TForm1Model::IndexReference(items, "abcd"), -1);
}

TEST(DecoupeTexte, PiecesBetweenDelimiters) {
    // Any character of the delimiter text splits: an empty text gives no piece, and each delimiter
    // at an end gives an empty piece.
    const std::tuple<std::string, std::string, Textes> cases[] = {
        {"", ";", {}},
        {"abc", ";", {"abc"}},
        {"a;b", ";", {"a", "b"}},
        {";", ";", {"", ""}},
        {"a;;b;", ";", {"a", "", "b", ""}},
        {"a,b;c d", ";, ", {"a", "b", "c", "d"}},
        {"é§ü§", "§", {"é", "ü", ""}},
    };
    for (const auto& [text, delims, pieces] : cases) EXPECT_EQ(TForm1Model::DecoupeTexte(text, delims), pieces) << text;
}

TEST(PosSeparateur, FirstDelimiterFromStart) {
    // Positions are 1-based and count bytes. In "é§", é fills bytes 1 and 2, so § is at 3. No
    // delimiter at or after the start gives 0, even for a start past the end.
    const std::tuple<std::string, std::string, int, int> cases[] = {
        {";,", "ab,c;d", 1, 3}, {";,", "ab,c;d", 3, 3}, {";,", "ab,c;d", 4, 5}, {";,", "ab,c;d", 6, 0},
        {";,", "ab,c;d", 60, 0}, {";", "", 1, 0},       {"", "a;b", 1, 0},       {"§", "é§", 1, 3},
    };
    for (const auto& [delims, text, start, pos] : cases)
        EXPECT_EQ(TForm1Model::PosSeparateur(delims, text, start), pos) << text << " " << start;
    // A start of 0 is below the 1-based range and throws std::out_of_range.
    EXPECT_THROW(TForm1Model::PosSeparateur(";", "a;b", 0), std::out_of_range);
}

}  // namespace
}  // namespace trev
