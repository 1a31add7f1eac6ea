// Function codes, the downstream memory of coordination and the loading of
// pair tables, on the model of the main window over a directory written by
// the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalog/Model.h"
#include "tests/support/TempDir.h"
#include "tools/Writer.h"

namespace trev {
namespace {

// Spinner positions of a function code: function column, voltage entry.
struct Positions {
    int fonction, tension;
};
// Each code range maps to one function column, and the offset inside the range is the voltage
// entry. For example, 13 gives {1, 2} and 104 gives {2, 3}. Zero, negative codes and any gap such
// as 4 or 15 give {3, 0}.
Positions PositionsDe(int code) {
    if (code >= 1 && code <= 3) return {0, code - 1};
    if (code >= 11 && code <= 14) return {1, code - 11};
    if (code >= 101 && code <= 105) return {2, code - 101};
    return {3, 0};  // a function position outside the three
}

// Each test gets a fresh temporary directory as the database directory and a model whose only
// upstream manufacturer entry is "ABC.dug", so table names start with "ABC".
class TablesTest : public ::testing::Test {
protected:
    TablesTest() {
        // Expected table paths are built as the directory string plus the file name, such as
        // dir.Dir() + "ABC380.sel". The model's remembered names are compared against exactly that
        // concatenation.
        m.Base = dir.Dir();
        Amont("ABC.dug");
    }

    // Makes `file` the only upstream manufacturer entry, selected.
    void Amont(const std::string& file) {
        // Clearing first makes the new entry the only one, so index 0 selects it whatever was
        // listed before.
        m.Cmbx_Constructeur.Clear();
        m.Cmbx_Constructeur.Add("ABC 2020 ", std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{file}));
        m.Cmbx_Constructeur.SetItemIndex(0);
    }

    // Column 0 takes the function and column 1 + function takes the voltage entry. For code 0 or
    // an unknown code only column 0 changes (to 3), so the voltage columns keep their earlier
    // selections.
    void Code(int code) {
        const Positions p = PositionsDe(code);
        m.SmoothSpinner.Colonnes[0].Selection = p.fonction;
        if (p.fonction < 3) m.SmoothSpinner.Colonnes[1 + p.fonction].Selection = p.tension;
    }

    // A table file of `bytes` bytes (records of increasing numbers).
    void Fichier(const std::filesystem::path& dossier, const std::string& name, std::size_t bytes) {
        // Byte i holds i % 7, so a loaded stream can be checked byte by byte; byte 8, for
        // instance, must read 1.
        std::string s(bytes, '\0');
        for (std::size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>(i % 7);
        writer::EcritFichier(dossier / name, s);
    }
    // Writes into the fixture's own directory, which is also the model's database directory.
    void Fichier(const std::string& name, std::size_t bytes) { Fichier(dir.Path(), name, bytes); }

    // Members are built in declaration order, so the directory and the parameters exist before the
    // model is constructed from them.
    test::TempDir dir;
    TParametresDemarrage params;
    TForm1Model m{params};
};

// The code is read back from the four spinner columns: functions 0 to 2 give 1 + entry, 11 + entry
// and 101 + entry. Function 3, or no selection (-1), gives 0.
TEST_F(TablesTest, CodeFromSpinnerPositions) {
    struct Case {
        int fonction, tension, code;
    };
    const Case cases[] = {{0, 0, 1},  {0, 1, 2},  {0, 2, 3},   {1, 0, 11},  {1, 1, 12},  {1, 2, 13},
                          {1, 3, 14}, {2, 0, 101}, {2, 1, 102}, {2, 2, 103}, {2, 3, 104}, {2, 4, 105},
                          {3, 0, 0},  {-1, 0, 0}};
    for (const Case& c : cases) {
        m.SmoothSpinner.Colonnes[0].Selection = c.fonction;
        // Only the voltage column of the chosen function gets the case's entry, and the other two
        // are set to 0. A result such as 14 for {1, 3} therefore cannot come from a stale column.
        for (int k = 1; k <= 3; ++k) m.SmoothSpinner.Colonnes[k].Selection = c.fonction + 1 == k ? c.tension : 0;
        EXPECT_EQ(m.LitCodeFonction(), c.code) << c.fonction << "/" << c.tension;
    }
}

TEST_F(TablesTest, CoordinationKeepsTheDownstreamChoiceOnce) {
    // No downstream reference selected: nothing is kept.
    Code(102);
    EXPECT_EQ(m.LitCodeFonction(), 102);
    // Coordination code 102 is read, but with no downstream reference selected the flag stays
    // false.
    EXPECT_FALSE(m.AvalMemorise);

    for (const char* t : {"R1", "R2", "R3"}) m.CmbxRefAval.Add(t, std::make_unique<TItemReference>());
    m.CmbxRefAval.SetItemIndex(1);
    m.CmbxTypeAval.SetItemIndex(2);
    EXPECT_EQ(m.LitCodeFonction(), 102);
    // With a reference selected, reading coordination code 102 keeps type index 2 and reference
    // index 1 and sets the flag.
    EXPECT_TRUE(m.AvalMemorise);
    EXPECT_EQ(m.TypeAvalMemorise, 2);
    EXPECT_EQ(m.RefAvalMemorise, 1);

    // Called again with other positions: the kept ones stay.
    m.CmbxRefAval.SetItemIndex(2);
    m.CmbxTypeAval.SetItemIndex(7);
    // A second read with other selections must not overwrite what was kept: only the first read
    // with a reference stores anything.
    m.LitCodeFonction();
    EXPECT_EQ(m.TypeAvalMemorise, 2);
    EXPECT_EQ(m.RefAvalMemorise, 1);

    // Association and selectivity put the kept type back; the flag stays.
    for (int code : {12, 2}) {
        // The type list is moved away to 7 first, so an index of 2 afterwards can only come from
        // the restore done when code 12 or 2 is read.
        m.CmbxTypeAval.SetItemIndex(7);
        Code(code);
        EXPECT_EQ(m.LitCodeFonction(), code);
        EXPECT_EQ(m.CmbxTypeAval.ItemIndex(), 2) << code;
        EXPECT_TRUE(m.AvalMemorise);
    }

    // No function chosen: neither operation runs.
    m.CmbxTypeAval.SetItemIndex(5);
    // Code(0) only sets column 0 to 3; the code reads 0 and the type list keeps index 5.
    Code(0);
    EXPECT_EQ(m.LitCodeFonction(), 0);
    EXPECT_EQ(m.CmbxTypeAval.ItemIndex(), 5);
}

TEST_F(TablesTest, RestoreWithoutKeptChoiceChangesNothing) {
    m.CmbxTypeAval.SetItemIndex(4);
    // A kept type is set without the kept flag; reading code 11 must leave index 4, so the restore
    // depends on the flag and not on the kept value.
    m.TypeAvalMemorise = 1;
    Code(11);
    m.LitCodeFonction();
    EXPECT_EQ(m.CmbxTypeAval.ItemIndex(), 4);
}

// The table name is the upstream catalogue's base name, then a voltage token, then an extension
// chosen by function. "ABCa.dug" loses its trailing lowercase a, while "XYZA.dug" keeps its
// capital A, and "ABC.old.dug" stops at the first dot. Codes 1 to 3 use .cor, 11, 12 and 14 use
// .sel, 13 uses .csr and 101 to 105 use .cdi. For example, 105 gives ABC690.cdi.
TEST_F(TablesTest, TableNamedAfterUpstreamCatalogueAndVoltage) {
    struct Case {
        const char* catalogue;
        int code;
        const char* table;
    };
    const Case cases[] = {
        {"ABCa.dug", 12, "ABC380.sel"},    {"ABC.dmi", 101, "ABC220.cdi"}, {"ABC.dmi", 105, "ABC690.cdi"},
        {"XYZA.dug", 3, "XYZA440.cor"},    {"ABC.old.dug", 11, "ABC220.sel"}, {"ABC.dug", 1, "ABC220.cor"},
        {"ABC.dug", 2, "ABC380.cor"},      {"ABC.dug", 13, "ABC380.csr"},  {"ABC.dug", 14, "ABC440.sel"},
        {"ABC.dmd", 102, "ABC380.cdi"},    {"ABC.dug", 103, "ABC440.cdi"}, {"ABC.dug", 104, "ABC500.cdi"},
    };
    for (const Case& c : cases) {
        // A fresh model per case keeps names remembered from an earlier case out of the result.
        TForm1Model t{params};
        t.Base = dir.Dir();
        t.Cmbx_Constructeur.Add("X", std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{c.catalogue}));
        t.Cmbx_Constructeur.SetItemIndex(0);
        const Positions p = PositionsDe(c.code);
        t.SmoothSpinner.Colonnes[0].Selection = p.fonction;
        // Every code in these cases lies in a known range, so 1 + function stays within columns 1
        // to 3.
        t.SmoothSpinner.Colonnes[1 + p.fonction].Selection = p.tension;
        t.ChargeTables();
        const std::string attendu = dir.Dir() + c.table;
        // The last four characters are the extension, which tells which of the four remembered
        // names must be set.
        const std::string ext = std::string(c.table).substr(std::string(c.table).size() - 4);
        // Only the name of the table kind the function uses is set; the other three stay empty.
        EXPECT_EQ(t.NomTableCor, ext == ".cor" ? attendu : "") << c.catalogue << " " << c.code;
        EXPECT_EQ(t.NomTableSel, ext == ".sel" ? attendu : "") << c.catalogue << " " << c.code;
        EXPECT_EQ(t.NomTableCsr, ext == ".csr" ? attendu : "") << c.catalogue << " " << c.code;
        EXPECT_EQ(t.NomTableCdi, ext == ".cdi" ? attendu : "") << c.catalogue << " " << c.code;
    }
}

// The table is the file its name finds whatever the case of its ASCII
// letters; the path asked is the one remembered.
TEST_F(TablesTest, TableFoundWhateverTheCaseOfItsName) {
    // Neither file is spelled the way the model asks ("ABC380.sel" and "ABC380.cor"), so both must
    // be found by a case-blind match.
    Fichier("abc380.SEL", 36);
    Fichier("Abc380.Cor", 24);
    Code(12);
    m.ChargeTables();
    EXPECT_EQ(m.NomTableSel, dir.Dir() + "ABC380.sel");
    EXPECT_TRUE(m.TableSelOk);
    // 36 bytes in 12-byte records give 3 records.
    EXPECT_EQ(m.NbSel, 3);
    Code(2);
    m.ChargeTables();
    EXPECT_TRUE(m.TableCorOk);
    // 24 bytes of association table give 2 records, so association records are 12 bytes as well.
    EXPECT_EQ(m.NbCor, 2);
    // The exact name first, when two files differ only in case.
    Fichier("ABC380.sel", 12);
    // Clearing the remembered name forces a new lookup, since an unchanged path is not read again.
    m.NomTableSel.clear();
    Code(12);
    m.ChargeTables();
    // The 12-byte exactly named file wins over the 36-byte one, giving 1 record instead of 3.
    EXPECT_EQ(m.NbSel, 1);
}

TEST_F(TablesTest, CodeOutsideTheTableAsksForNothing) {
    Code(0);
    m.ChargeTables();
    m.SmoothSpinner.Colonnes[0].Selection = 1;
    m.SmoothSpinner.Colonnes[2].Selection = 7;  // code 18
    m.ChargeTables();
    // Concatenating the four names checks at once that none of them was set by either call.
    EXPECT_EQ(m.NomTableCor + m.NomTableSel + m.NomTableCsr + m.NomTableCdi, "");
}

// Selectivity and association records take 12 bytes, while reinforced and coordination records
// take 20. The count is the file size divided by the record size, rounded down. A table is usable
// only with at least one whole record.
TEST_F(TablesTest, RecordCountAndMissingTables) {
    struct Case {
        int code;
        const char* name;
        std::size_t bytes;  // 0 with `missing`: no file at all
        bool missing;
        int32_t count;
        bool ok;
    };
    const Case cases[] = {
        {12, "ABC380.sel", 25, false, 2, true},  // the last byte is ignored
        {12, "ABC380.sel", 24, false, 2, true},  {12, "ABC380.sel", 11, false, 0, false},
        {12, "ABC380.sel", 0, false, 0, false},  {12, "ABC380.sel", 0, true, 0, false},
        {13, "ABC380.csr", 40, false, 2, true},  {13, "ABC380.csr", 19, false, 0, false},
        {2, "ABC380.cor", 36, false, 3, true},   {102, "ABC380.cdi", 60, false, 3, true},
    };
    for (const Case& c : cases) {
        // Each case has its own directory and model, so one case's files and remembered paths
        // cannot reach another.
        test::TempDir d;
        TForm1Model t{params};
        t.Base = d.Dir();
        t.Cmbx_Constructeur.Add("X", std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{"ABC.dug"}));
        t.Cmbx_Constructeur.SetItemIndex(0);
        const Positions p = PositionsDe(c.code);
        t.SmoothSpinner.Colonnes[0].Selection = p.fonction;
        t.SmoothSpinner.Colonnes[1 + p.fonction].Selection = p.tension;
        if (!c.missing) Fichier(d.Path(), c.name, c.bytes);
        t.ChargeTables();
        // Every name here is "ABC380" plus an extension, so the extension starts at character 6.
        const std::string ext = std::string(c.name).substr(6);
        const int32_t n = ext == ".sel" ? t.NbSel : ext == ".csr" ? t.NbCsr : ext == ".cor" ? t.NbCor : t.NbCdi;
        const bool ok = ext == ".sel" ? t.TableSelOk : ext == ".csr" ? t.TableCsrOk : ext == ".cor" ? t.TableCorOk
                                                                                         : t.TableCdiOk;
        const auto& flux = ext == ".sel" ? t.FluxSel : ext == ".csr" ? t.FluxCsr : ext == ".cor" ? t.FluxCor : t.FluxCdi;
        EXPECT_EQ(n, c.count) << c.name << " " << c.bytes;
        EXPECT_EQ(ok, c.ok) << c.name << " " << c.bytes;
        // The stream holds the whole file even when it is too short for one record (11 or 19
        // bytes); a missing file leaves the fresh model's stream empty.
        EXPECT_EQ(flux.size(), c.missing ? 0 : c.bytes) << c.name;
    }
}

TEST_F(TablesTest, ChargeFichierFluxByRecordSize) {
    Fichier("t.bin", 40);
    std::vector<uint8_t> flux;
    // 40 bytes give 40 / 20 = 2 records and 40 / 12 = 3 records, and the stream receives all 40
    // bytes in file order.
    EXPECT_EQ(TForm1Model::ChargeFichierFlux(dir.Dir() + "t.bin", 20, flux), 2);
    EXPECT_EQ(flux.size(), 40u);
    EXPECT_EQ(flux[8], 8 % 7);
    EXPECT_EQ(TForm1Model::ChargeFichierFlux(dir.Dir() + "t.bin", 12, flux), 3);

    // A missing file leaves the stream as it was; a directory or a record
    // size of 0 gives no record.
    EXPECT_EQ(TForm1Model::ChargeFichierFlux(dir.Dir() + "absent.sel", 12, flux), 0);
    EXPECT_EQ(flux.size(), 40u);
    std::filesystem::create_directory(dir.Path() / "d.sel");
    EXPECT_EQ(TForm1Model::ChargeFichierFlux(dir.Dir() + "d.sel", 12, flux), 0);
    // A record size of 0 returns 0 records instead of dividing by it.
    EXPECT_EQ(TForm1Model::ChargeFichierFlux(dir.Dir() + "t.bin", 0, flux), 0);
}

TEST_F(TablesTest, ChargeFichierFluxIntoTheTablesBufferGivesTheFilesBytes) {
    Fichier("t.bin", 40);
    // The buffer is prefilled with 100 bytes of 0xEE, so any leftover byte would show as a size
    // over 40 or a value outside 0 to 6.
    TFlux flux(100, 0xEE);
    EXPECT_EQ(TForm1Model::ChargeFichierFlux(dir.Dir() + "t.bin", 12, flux), 3);
    ASSERT_EQ(flux.size(), 40u);
    for (std::size_t i = 0; i < flux.size(); ++i) EXPECT_EQ(flux[i], i % 7) << i;
    // A shorter file leaves nothing of the longer one.
    Fichier("u.bin", 5);
    // 5 bytes hold no 12-byte record, yet the buffer is cut to exactly those 5 bytes.
    EXPECT_EQ(TForm1Model::ChargeFichierFlux(dir.Dir() + "u.bin", 12, flux), 0);
    ASSERT_EQ(flux.size(), 5u);
    for (std::size_t i = 0; i < flux.size(); ++i) EXPECT_EQ(flux[i], i % 7) << i;
    // A missing file leaves the buffer as it was; an empty file empties it.
    EXPECT_EQ(TForm1Model::ChargeFichierFlux(dir.Dir() + "absent.sel", 12, flux), 0);
    EXPECT_EQ(flux.size(), 5u);
    Fichier("vide.bin", 0);
    EXPECT_EQ(TForm1Model::ChargeFichierFlux(dir.Dir() + "vide.bin", 12, flux), 0);
    EXPECT_TRUE(flux.empty());
}

TEST_F(TablesTest, DirectoryNamedLikeTheTableCountsAsMissing) {
    // A directory carrying the table's name is not loaded, but its path is still remembered.
    std::filesystem::create_directory(dir.Path() / "ABC380.sel");
    Code(12);
    m.ChargeTables();
    EXPECT_FALSE(m.TableSelOk);
    EXPECT_EQ(m.NomTableSel, dir.Dir() + "ABC380.sel");
}

TEST_F(TablesTest, SamePathIsNotReadAgain) {
    Fichier("ABC380.sel", 24);
    Code(12);
    m.ChargeTables();
    ASSERT_EQ(m.NbSel, 2);

    // The file grows to 36 bytes, but the same path is not read again, so the count stays at 2.
    Fichier("ABC380.sel", 36);
    m.ChargeTables();
    EXPECT_EQ(m.NbSel, 2);
    // "ABCa.dug" still yields the base name ABC, so the path and the count are unchanged.
    Amont("ABCa.dug");  // same base name, same path
    m.ChargeTables();
    EXPECT_EQ(m.NbSel, 2);

    // Another function and back: each kind keeps its table.
    Fichier("ABC380.cor", 12);
    Code(2);
    m.ChargeTables();
    // The association table is read under its own remembered name, and the selectivity name is
    // untouched, so going back to 12 reads nothing again.
    EXPECT_EQ(m.NbCor, 1);
    EXPECT_TRUE(m.TableCorOk);
    Code(12);
    m.ChargeTables();
    EXPECT_EQ(m.NbSel, 2);
    EXPECT_TRUE(m.TableSelOk);

    // Another voltage and back reads the table again.
    Code(14);
    // Code 14 asks for ABC440.sel, which does not exist.
    m.ChargeTables();
    EXPECT_FALSE(m.TableSelOk);
    EXPECT_EQ(m.NbSel, 2);  // a missing file keeps the old count and stream
    EXPECT_EQ(m.FluxSel.size(), 24u);
    Code(12);
    // The remembered path is now the 440 one, so going back to 380 reads the 36-byte file: 3
    // records.
    m.ChargeTables();
    EXPECT_EQ(m.NbSel, 3);
    EXPECT_TRUE(m.TableSelOk);
}

TEST_F(TablesTest, MissingTableIsNotLookedForUntilThePathChanges) {
    Code(12);
    m.ChargeTables();
    EXPECT_FALSE(m.TableSelOk);
    Fichier("ABC380.sel", 12);
    // The file now exists, but the path equals the remembered one, so it is not looked for.
    m.ChargeTables();
    EXPECT_FALSE(m.TableSelOk);
    // Code 11 asks for ABC220.sel; the path changes away and back, so the 12-byte file is found on
    // return.
    Code(11);
    m.ChargeTables();
    Code(12);
    m.ChargeTables();
    EXPECT_TRUE(m.TableSelOk);
    EXPECT_EQ(m.NbSel, 1);
}

TEST_F(TablesTest, NewDatabaseDirectoryReadsTheTableAgain) {
    Fichier("ABC380.sel", 12);
    Code(12);
    m.ChargeTables();
    ASSERT_EQ(m.NbSel, 1);

    test::TempDir autre;
    Fichier(autre.Path(), "ABC380.sel", 48);
    // A new base changes the path, so the 48-byte file there is read: 48 / 12 = 4 records.
    m.Base = autre.Dir();
    m.ChargeTables();
    EXPECT_EQ(m.NbSel, 4);
    EXPECT_EQ(m.NomTableSel, autre.Dir() + "ABC380.sel");
}

TEST_F(TablesTest, EmptyUpstreamListLoadsNothing) {
    Fichier("ABC380.sel", 24);
    Fichier("ABC220.cdi", 20);
    Code(12);
    m.ChargeTables();
    Code(101);
    m.ChargeTables();
    // The 20-byte coordination file holds one 20-byte record.
    ASSERT_TRUE(m.TableSelOk && m.TableCdiOk);

    m.Cmbx_Constructeur.Clear();
    // Pointing the base at a directory that does not exist shows that no lookup happens without an
    // upstream entry.
    m.Base = "/nonexistent/";
    for (int code : {2, 12, 13, 102}) {
        Code(code);
        m.ChargeTables();
    }
    EXPECT_EQ(m.NomTableCor, "");
    EXPECT_EQ(m.NomTableCsr, "");
    // Names, flags and counts loaded earlier stay as they were; names never set stay empty.
    EXPECT_EQ(m.NomTableSel, dir.Dir() + "ABC380.sel");
    EXPECT_EQ(m.NomTableCdi, dir.Dir() + "ABC220.cdi");
    EXPECT_TRUE(m.TableSelOk && m.TableCdiOk);
    EXPECT_FALSE(m.TableCorOk || m.TableCsrOk);
    EXPECT_EQ(m.NbSel, 2);
    EXPECT_EQ(m.NbCdi, 1);
}

TEST_F(TablesTest, FailedReloadLeavesTheTableMissing) {
    Fichier("ABC380.sel", 24);
    Code(12);
    m.ChargeTables();
    ASSERT_TRUE(m.TableSelOk);
    // Another directory whose table is too short to hold a record.
    test::TempDir autre;
    Fichier(autre.Path(), "ABC380.sel", 5);
    m.Base = autre.Dir();
    m.ChargeTables();
    EXPECT_FALSE(m.TableSelOk);
    // Unlike a missing file, which keeps the old count, a file read but too short sets the count
    // to 0.
    EXPECT_EQ(m.NbSel, 0);
}

}  // namespace
}  // namespace trev
