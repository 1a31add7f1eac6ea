// The database scan and the manufacturer lists on the model of the main
// window, over small catalogue directories written by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/Model.h"
#include "tests/support/TempDir.h"
#include "tools/Writer.h"

namespace trev {
namespace {

using writer::Entete;

// Members are built in declaration order, so the temporary directory and the start-up parameters
// exist before the model is built from them. Each test gets its own fresh directory.
class ScanTest : public ::testing::Test {
protected:
    // The tests expect dir.Dir() to end with '/', so the base starts out already in the form Init
    // produces.
    ScanTest() { params.BaseDonnees = dir.Dir(); }

    // A catalogue of headers only: the scan reads nothing more.
    void Catalogue(const std::string& name, const std::string& fabricant, const std::string& annee,
                   int16_t format = 0, uint16_t typeBase = 0) {
        // An empty record vector makes a file that is a header alone. Format 1 adds " (Dastrelon)"
        // to the display text. Type base 4 marks a motor catalogue only for files ending in .dmt.
        writer::EcritCatalogue(dir.Path() / name, Entete(fabricant, annee, format, typeBase),
                               std::vector<TDisjoncteurRec>{});
    }

    // Returns the displayed lines in list order, so the assertions check order as well as content.
    std::vector<std::string> Texts(const TListe<TEntreeConstructeur>& l) const {
        std::vector<std::string> out;
        for (int i = 0; i < l.Count(); ++i) out.push_back(l.Text(i));
        return out;
    }
    // Returns the file each line was read from, in the same order as Texts, so the two vectors
    // pair up index by index.
    std::vector<std::string> Files(const TListe<TEntreeConstructeur>& l) const {
        std::vector<std::string> out;
        for (int i = 0; i < l.Count(); ++i) out.push_back(l.Object(i)->NomFichier);
        return out;
    }

    test::TempDir dir;
    TParametresDemarrage params;
    TForm1Model m{params};
};

TEST_F(ScanTest, BaseGetsTrailingSlashAndEditShowsIt) {
    params.BaseDonnees = dir.Path().string();  // no trailing '/'
    // A base without a trailing '/' gets one. With no hook, the edit shows the whole normalised
    // base.
    m.Init();
    EXPECT_EQ(m.Base, dir.Dir());
    EXPECT_EQ(m.JvDirectoryEdit1.Text, dir.Dir());

    params.BaseDonnees = dir.Dir();  // already ends with '/'
    // The hook keeps the last four characters, so a base ending "xyz/" is shown as "...xyz/". The
    // edit shows the hook's result, not the base.
    m.ShortenPathHook = [](const std::string& p) { return "..." + p.substr(p.size() - 4); };
    m.Init();
    EXPECT_EQ(m.Base, dir.Dir());
    EXPECT_EQ(m.JvDirectoryEdit1.Text, "..." + dir.Dir().substr(dir.Dir().size() - 4));
}

// Every file carries the text "ABC 2020 ", and only the first file in case-insensitive name order
// keeps the line. '.' sorts before 'a', so ABC.dmd beats ABC.dmi, which beats ABC.dug, which beats
// ABCa.dug. In plain byte order 'B' would beat 'a', so the last case shows that case is ignored.
TEST_F(ScanTest, FirstFileInNameOrderWinsAmongEqualTexts) {
    struct Case {
        std::vector<std::string> files;
        std::string winner;
    };
    const Case cases[] = {
        {{"ABCa.dug", "ABC.dug", "ABC.dmi", "ABC.dmd"}, "ABC.dmd"},
        {{"ABCa.dug", "ABC.dug", "ABC.dmi"}, "ABC.dmi"},
        {{"ABCa.dug", "ABC.dug"}, "ABC.dug"},
        {{"ABCa.dug"}, "ABCa.dug"},
        {{"B.dmi", "a.dug"}, "a.dug"},  // names compared ignoring case
    };
    for (const Case& c : cases) {
        test::TempDir d;
        // The same model is re-initialised over a new directory in each case. The single expected
        // line shows that Init rebuilds the list and does not append to it.
        params.BaseDonnees = d.Dir();
        for (const auto& f : c.files)
            writer::EcritCatalogue(d.Path() / f, Entete("ABC", "2020"), std::vector<TDisjoncteurRec>{});
        m.Init();
        // The display text is the manufacturer, a space, the year, a space, then the format
        // suffix, which is empty for format 0.
        EXPECT_EQ(Texts(m.Cmbx_Constructeur), std::vector<std::string>{"ABC 2020 "}) << c.winner;
        EXPECT_EQ(Files(m.Cmbx_Constructeur), std::vector<std::string>{c.winner});
        EXPECT_EQ(m.Cmbx_Constructeur.ItemIndex(), 0);
    }
}

TEST_F(ScanTest, UpstreamListSortedAndCaseInsensitiveDuplicatesDropped) {
    Catalogue("a.dug", "Zeta", "2019");
    Catalogue("b.dug", "Abc", "2020");
    // Duplicates are judged on the whole text ignoring case. f.dug's format 1 makes "Abc 2020
    // (Dastrelon)" a separate line, so that file stays.
    Catalogue("c.dmi", "ABC", "2020");  // same text ignoring case: b.dug keeps it
    Catalogue("d.dmd", "delta", "2021");
    Catalogue("e.dug", "DELTA", "2021");
    Catalogue("f.dug", "Abc", "2020", 1);
    m.Init();
    EXPECT_EQ(Texts(m.Cmbx_Constructeur),
              (std::vector<std::string>{"Abc 2020 ", "Abc 2020 (Dastrelon)", "delta 2021 ", "Zeta 2019 "}));
    // Each kept file follows its line into text order: "delta" sorts before "Zeta" despite the
    // case.
    EXPECT_EQ(Files(m.Cmbx_Constructeur), (std::vector<std::string>{"b.dug", "f.dug", "d.dmd", "a.dug"}));

    // Accented letters fold by the user's locale too.
    test::TempDir d;
    params.BaseDonnees = d.Dir();
    writer::EcritCatalogue(d.Path() / "a.dug", Entete("élan", "2021"), std::vector<TDisjoncteurRec>{});
    writer::EcritCatalogue(d.Path() / "b.dug", Entete("ÉLAN", "2021"), std::vector<TDisjoncteurRec>{});
    m.Init();
    // The two texts differ only by the case of an accented letter. They fold to one line, which
    // keeps a.dug's spelling.
    EXPECT_EQ(Texts(m.Cmbx_Constructeur), std::vector<std::string>{"élan 2021 "});
}

// Sorted by the user's locale: an accented letter sorts with its base
// letter, not after "z" (the fallback order of the text helpers; the window
// installs the locale's own collation).
TEST_F(ScanTest, AccentedLettersSortWithTheirBaseLetters) {
    Catalogue("a.dug", "Zeta", "2020");
    Catalogue("b.dug", "Électro", "2020");
    Catalogue("c.dug", "eclair", "2020");
    // Motor catalogues go only to ListeCataloguesMoteur; no .dmt file ever appears in the
    // manufacturer list.
    Catalogue("zmoteur.dmt", "Zeta", "2020", 0, 4);
    Catalogue("émoteur.dmt", "Électro", "2020", 0, 4);
    m.Init();
    EXPECT_EQ(Texts(m.Cmbx_Constructeur), (std::vector<std::string>{"eclair 2020 ", "Électro 2020 ", "Zeta 2020 "}));
    // A motor line is the display text, a space, then the file name, which gives two spaces for
    // format 0. Here the lines follow file-name order, émoteur before zmoteur.
    EXPECT_EQ(m.ListeCataloguesMoteur,
              (std::vector<std::string>{"Électro 2020  émoteur.dmt", "Zeta 2020  zmoteur.dmt"}));
}

TEST_F(ScanTest, DisplayTextByFormat) {
    const std::pair<int16_t, std::string> cases[] = {
        {0, "ABC 2020 "}, {1, "ABC 2020 (Dastrelon)"}, {2, "ABC 2020 "}, {7, "ABC 2020 "}};
    for (const auto& [format, text] : cases) {
        test::TempDir d;
        params.BaseDonnees = d.Dir();
        writer::EcritCatalogue(d.Path() / "abc.dug", Entete("ABC", "2020", format), std::vector<TDisjoncteurRec>{});
        writer::EcritCatalogue(d.Path() / "tlabc.dmt", Entete("ABC", "2020", format, 4),
                               std::vector<TDisjoncteurRec>{});
        m.Init();
        EXPECT_EQ(Texts(m.Cmbx_Constructeur), std::vector<std::string>{text}) << format;
        EXPECT_EQ(m.ListeCataloguesMoteur, std::vector<std::string>{text + " tlabc.dmt"}) << format;
    }
}

TEST_F(ScanTest, MotorCataloguesByTypeBase) {
    Catalogue("tl125.dmt", "Moteur", "2020", 0, 4);
    // Type base 3 keeps this .dmt file out of the motor list, and being .dmt keeps it out of the
    // manufacturer list too.
    Catalogue("other.dmt", "Autre", "2020", 0, 3);  // not a motor catalogue
    Catalogue("tl100.dmt", "Moteur", "2020", 1, 4);
    Catalogue("TL200.dmt", "Moteur", "2020", 0, 4);  // name order ignores case
    Catalogue("m.dug", "Marque", "2020", 0, 4);     // still an upstream catalogue
    m.Init();
    // Motor lines come out in case-insensitive file-name order (tl100, tl125, TL200), whatever
    // their texts.
    EXPECT_EQ(m.ListeCataloguesMoteur, (std::vector<std::string>{"Moteur 2020 (Dastrelon) tl100.dmt",
                                                                "Moteur 2020  tl125.dmt", "Moteur 2020  TL200.dmt"}));
    EXPECT_EQ(Texts(m.Cmbx_Constructeur), std::vector<std::string>{"Marque 2020 "});
}

TEST_F(ScanTest, UnreadableShortAndNegativeFormatFilesSkipped) {
    Catalogue("ok.dug", "Bon", "2020");
    // Directories whose names look like catalogues are skipped, not opened as files.
    std::filesystem::create_directory(dir.Path() / "dir.dug");
    std::filesystem::create_directory(dir.Path() / "dir.dmt");
    const std::string header = writer::OctetsCatalogue(Entete("Court", "2020"), std::vector<TDisjoncteurRec>{});
    // Cutting the header to 165 bytes leaves the file shorter than a full header, so it is
    // skipped.
    dir.Write("short.dug", header.substr(0, 165));
    dir.Write("short.dmt", header.substr(0, 165));
    // A negative format drops the catalogue from both lists.
    Catalogue("neg.dmi", "Negatif", "2020", -1);
    Catalogue("neg.dmt", "Negatif", "2020", -1, 4);
    Catalogue("exact.dmd", "Juste", "2020");  // a header and no record is listed
    m.Init();
    EXPECT_EQ(Texts(m.Cmbx_Constructeur), (std::vector<std::string>{"Bon 2020 ", "Juste 2020 "}));
    EXPECT_TRUE(m.ListeCataloguesMoteur.empty());
}

TEST_F(ScanTest, StoredUpstreamSelection) {
    Catalogue("a.dug", "Alpha", "2020");
    Catalogue("b.dug", "Beta", "2020");
    // The stored choice is matched ignoring case, so "BETA 2020 " selects Beta at index 1. An
    // unknown or empty choice falls back to the first line.
    const std::pair<std::string, int> cases[] = {{"BETA 2020 ", 1}, {"Gone 1999 ", 0}, {"", 0}};
    for (const auto& [stored, pos] : cases) {
        m.ConstructeurAmont = stored;
        m.Init();
        EXPECT_EQ(m.Cmbx_Constructeur.ItemIndex(), pos) << stored;
    }
}

TEST_F(ScanTest, EmptyOrMissingDirectoryGivesEmptyLists) {
    for (const std::string& base : {dir.Dir(), (dir.Path() / "missing").string()}) {
        params.BaseDonnees = base;
        // Stale entries are planted first, so the checks show that Init clears both lists even
        // when the directory is empty or missing.
        m.ListeCataloguesMoteur = {"old"};
        m.Cmbx_Constructeur.Add("old", std::make_unique<TEntreeConstructeur>());
        m.Init();
        EXPECT_TRUE(m.Cmbx_Constructeur.Empty());
        EXPECT_EQ(m.Cmbx_Constructeur.ItemIndex(), -1);
        EXPECT_TRUE(m.ListeCataloguesMoteur.empty());
        m.RemplitConstructeursAval();
        EXPECT_TRUE(m.Cmbx_ConstructeurAval.Empty());
        // With no upstream line, the downstream list stays empty and is disabled.
        EXPECT_FALSE(m.Cmbx_ConstructeurAval.Enabled());
    }
}

TEST_F(ScanTest, OverlongFileNameLeftOut) {
    // 95 letters plus ".dug" make 99 characters, which is kept. 96 letters make 100, which is left
    // out of both lists.
    const std::string name99 = std::string(95, 'n') + ".dug";   // 99 characters
    const std::string name100 = std::string(96, 'o') + ".dug";  // 100 characters
    const std::string motor100 = std::string(96, 't') + ".dmt";
    Catalogue(name99, "Garde", "2020");
    Catalogue(name100, "Trop", "2020");
    Catalogue(motor100, "Trop", "2020", 0, 4);
    m.Init();
    EXPECT_EQ(Files(m.Cmbx_Constructeur), std::vector<std::string>{name99});
    EXPECT_TRUE(m.ListeCataloguesMoteur.empty());
}

TEST_F(ScanTest, CatalogueNames) {
    struct Case {
        std::string name, base;
        bool amont;
    };
    // The base name drops the last extension, then one trailing lowercase 'a'. The 'a' also makes
    // the catalogue upstream. For example, "ab.ca.dug" becomes "ab.ca", then "ab.c" (upstream).
    // "abc.a" loses ".a" only, and "XYZA" keeps its uppercase 'A'.
    const Case cases[] = {
        {"ABCa.dug", "ABC", true}, {"XYZA.dug", "XYZA", false}, {"a.dug", "", true},
        {"", "", false},           {".dug", "", false},         {"ABC.dug", "ABC", false},
        {"ABCa", "ABC", true},     {"ab.ca.dug", "ab.c", true}, {"abc.a", "abc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TForm1Model::NomBaseCatalogue(c.name), c.base) << c.name;
        EXPECT_EQ(TForm1Model::EstCatalogueAmont(c.name), c.amont) << c.name;
    }
}

TEST_F(ScanTest, IndexConstructeurByBaseNameIgnoringCase) {
    TListe<TEntreeConstructeur> l;
    for (const char* f : {"abc.dug", "Été.dmi", "ABC.dmd"})
        l.Add(f, std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{f}));
    // Base names are compared ignoring case, and the first match wins, so ABC.dmd at index 2 is
    // never reached.
    EXPECT_EQ(TForm1Model::IndexConstructeur(l, "ABC"), 0);
    EXPECT_EQ(TForm1Model::IndexConstructeur(l, "éTÉ"), 1);
    // A full file name or a prefix does not match a base name, and an empty list gives -1.
    EXPECT_EQ(TForm1Model::IndexConstructeur(l, "abc.dug"), -1);
    EXPECT_EQ(TForm1Model::IndexConstructeur(l, "ab"), -1);
    EXPECT_EQ(TForm1Model::IndexConstructeur(TListe<TEntreeConstructeur>{}, "abc"), -1);
}

TEST_F(ScanTest, DownstreamListOffersTheMotorCatalogue) {
    Catalogue("abc125.dug", "ABC", "2020", 0, 3);
    Catalogue("tl125.dmt", "ABC Moteur", "2021", 0, 4);
    Catalogue("tl125b.dmt", "Autre", "2021", 0, 4);  // also holds "tl125": never looked at
    m.Init();
    // Type base 3 is what asks for a motor catalogue. The name wanted is "tl" plus the digits of
    // the upstream name, so abc125 gives tl125.
    m.TypeBase = 3;
    m.RemplitConstructeursAval();
    const auto& aval = m.Cmbx_ConstructeurAval;
    // The upstream catalogue is always the first line. The motor line's text ends with two spaces.
    EXPECT_EQ(Texts(aval), (std::vector<std::string>{"ABC 2020 ", "ABC Moteur 2021  "}));
    EXPECT_EQ(Files(aval), (std::vector<std::string>{"abc125.dug", "tl125.dmt"}));
    EXPECT_TRUE(aval.Enabled());
    EXPECT_EQ(aval.ItemIndex(), 0);

    // The stored downstream choice is taken back when the list is enabled.
    m.ConstructeurAval = "abc moteur 2021  ";
    m.RemplitConstructeursAval();
    EXPECT_EQ(aval.ItemIndex(), 1);
    m.ConstructeurAval = "gone";
    m.RemplitConstructeursAval();
    EXPECT_EQ(aval.ItemIndex(), 0);
}

// The motor catalogue is found whatever the case of its file name; a line
// holding the name as written comes first.
TEST_F(ScanTest, MotorCatalogueFoundWhateverTheCaseOfItsName) {
    struct Case {
        std::vector<std::string> motors;  // the manufacturer of the i-th is "M<i>"
        int found;                        // -1: none
    };
    const Case cases[] = {
        {{"TL125.DMT"}, 0},
        {{"Tl125.Dmt"}, 0},
        {{"TL125.dmt", "tl125x.dmt"}, 1},  // as written before ignoring case
        {{"TL200.DMT"}, -1},
    };
    for (const Case& c : cases) {
        test::TempDir d;
        params.BaseDonnees = d.Dir();
        writer::EcritCatalogue(d.Path() / "ABC125.DUG", Entete("ABC", "2020", 0, 3), std::vector<TDisjoncteurRec>{});
        for (std::size_t i = 0; i < c.motors.size(); ++i)
            writer::EcritCatalogue(d.Path() / c.motors[i], Entete('M' + std::to_string(i), "2021", 0, 4),
                                   std::vector<TDisjoncteurRec>{});
        m.Init();
        m.TypeBase = 3;
        m.RemplitConstructeursAval();
        const auto& aval = m.Cmbx_ConstructeurAval;
        if (c.found < 0) {
            // When no motor line matches, the list holds the upstream line alone.
            EXPECT_EQ(aval.Count(), 1) << c.motors[0];
            continue;
        }
        const std::string& found = c.motors[static_cast<std::size_t>(c.found)];
        ASSERT_EQ(aval.Count(), 2) << found;
        EXPECT_EQ(aval.Text(1), "M" + std::to_string(c.found) + " 2021  ");
        EXPECT_EQ(aval.Object(1)->NomFichier, found);
        EXPECT_TRUE(aval.Enabled());
    }
}

TEST_F(ScanTest, DownstreamListWithoutMotorCatalogue) {
    struct Case {
        std::string upstream;  // upstream file
        uint16_t typeBase;
        std::size_t count;
        bool enabled;
    };
    const Case cases[] = {
        {"abc200.dug", 3, 1, false},  // no motor line holds "tl200"
        {"abc125.dug", 0, 1, false},  // the catalogue does not ask for it
        {"abc125.dug", 4, 1, false},
        {"abcg.dug", 3, 2, true},     // no digit: "tl" and the last character
    };
    Catalogue("tl125.dmt", "Moteur", "2021", 0, 4);
    Catalogue("tlg.dmt", "MoteurG", "2021", 0, 4);
    for (const Case& c : cases) {
        test::TempDir d;
        // Each case's directory holds the two motor catalogues and one upstream file, so the
        // upstream choice is always that file.
        std::filesystem::copy(dir.Path() / "tl125.dmt", d.Path() / "tl125.dmt");
        std::filesystem::copy(dir.Path() / "tlg.dmt", d.Path() / "tlg.dmt");
        writer::EcritCatalogue(d.Path() / c.upstream, Entete("ABC", "2020", 0, c.typeBase), std::vector<TDisjoncteurRec>{});
        params.BaseDonnees = d.Dir();
        m.Init();
        m.ConstructeurAval = "ABC 2020 ";
        m.RemplitConstructeursAval();
        EXPECT_EQ(static_cast<std::size_t>(m.Cmbx_ConstructeurAval.Count()), c.count) << c.upstream;
        EXPECT_EQ(m.Cmbx_ConstructeurAval.Text(0), "ABC 2020 ");
        EXPECT_EQ(m.Cmbx_ConstructeurAval.Object(0)->NomFichier, c.upstream);
        EXPECT_EQ(m.Cmbx_ConstructeurAval.Enabled(), c.enabled) << c.upstream;
        EXPECT_EQ(m.Cmbx_ConstructeurAval.ItemIndex(), 0);
    }
}

TEST_F(ScanTest, ScanWritesNothing) {
    Catalogue("abc.dug", "ABC", "2020");
    Catalogue("tl1.dmt", "ABC", "2020", 0, 4);
    const auto before = std::filesystem::last_write_time(dir.Path() / "abc.dug");
    std::vector<std::string> names;
    m.Init();
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"abc.dug", "tl1.dmt"}));
    // Init only reads: the directory holds the same two names, and the catalogue keeps its
    // modification time.
    EXPECT_EQ(std::filesystem::last_write_time(dir.Path() / "abc.dug"), before);
}

}  // namespace
}  // namespace trev
