/*
 * Writes fixed catalogue and table files into a directory, for tests to read back. Catalogue
 * records come from the writer helpers, then get their cross-reference numbers set here. The table
 * rows link devices by those numbers. EcritBaseTest writes an Alpha and a Beta set, and
 * EcritBaseMoteurs writes a Delta set with motor breakers and switches.
 */
#include "tests/app/Fixture.h"

#include <string>
#include <vector>

#include "tools/Writer.h"

namespace trev::test {

namespace {

namespace w = writer;

// Builds a breaker record and fills its link numbers. NoSelInst and IInstOffable default to 0
// unless a caller passes them.
TDisjoncteurRec Disj(const std::string& interne, const std::string& coupure, uint8_t techno, double calibre,
                     int32_t noSel, int16_t noSelInst = 0, uint8_t offable = 0) {
    TDisjoncteurRec r = w::Disjoncteur(interne, coupure, techno, calibre);
    r.NoSel = noSel;
    r.NoSelInst = noSelInst;
    r.IInstOffable = offable;
    // NoCDI is always offset from NoSel: noSel 10 gives 110, which is the first key of the row in
    // ALP220.cdi.
    r.NoCDI = noSel + 100;
    return r;
}

// Every switch is built with a fixed 2 as the third writer argument. Its only link number is
// NoAsIcmDisj.
TInterrupteurRec Inter(const std::string& interne, const std::string& coupure, double calibre, int32_t no) {
    TInterrupteurRec r = w::Interrupteur(interne, coupure, 2, calibre);
    r.NoAsIcmDisj = no;
    return r;
}

}  // namespace

void EcritBaseTest(const std::filesystem::path& dir) {
    // Only the first breaker gets a nonzero NoSelInst (11). Both 100 A and 160 A MC breakers pass
    // offable 1.
    w::EcritCatalogue(dir / "ALP.dug", w::Entete("Alpha", "2020"),
                      std::vector<TDisjoncteurRec>{
                          Disj("A-MC-100", "KLX100", 1, 100, 10, 11, 1),
                          Disj("A-MC-160", "KLX160", 1, 160, 12, 0, 1),
                          Disj("A-MC-100B", "KLX100B", 1, 100, 13),
                          Disj("A-OU-800", "MTZ800", 7, 800, 14),
                      });
    w::EcritCatalogue(dir / "ALP.itr", w::Entete("Alpha", "2020"),
                      std::vector<TInterrupteurRec>{
                          Inter("A-IN-63", "INS63", 63, 40),
                          Inter("A-IN-63B", "INS63B", 63, 41),
                          Inter("A-IN-100", "INS100", 100, 42),
                          Inter("A-IN-100B", "INS100B", 100, 43),
                      });
    w::EcritCatalogue(dir / "BET.dug", w::Entete("Beta", "2021"),
                      std::vector<TDisjoncteurRec>{Disj("B-MC-250", "BX250", 1, 250, 50)});
    // The keys must match catalogue numbers. 10 and 13 are the NoSel of A-MC-100 and A-MC-100B,
    // and 11 is the NoSelInst of A-MC-100.
    w::EcritTable(dir / "ALP380.sel", std::vector<TLigneTable>{
                                          {10, 10, 2.0},
                                          {11, 10, 1500.0},
                                          {10, 13, -2.0},
                                      });
    // Pairs NoCDI 110 (A-MC-100) with switch key 43 (A-IN-100B).
    w::EcritTable(dir / "ALP220.cdi", std::vector<TLigneTable2>{{110, 43, 5.0, 10.0}});
    w::EcritTable(dir / "BET380.sel", std::vector<TLigneTable>{{50, 50, 2.0}});
}

void EcritBaseMoteurs(const std::filesystem::path& dir) {
    // Every number of a device is the same; the switches' is their icm key.
    auto disj = [](const std::string& interne, const std::string& coupure, uint8_t techno, double calibre,
                   int16_t no) {
        TDisjoncteurRec r = w::Disjoncteur(interne, coupure, techno, calibre);
        r.NoCoord = r.NoSel = r.NoCoordSelRenf = r.NoCDI = no;
        return r;
    };
    w::EcritCatalogue(dir / "DEL125.dug", w::Entete("Delta", "2024", 0, 3),
                      std::vector<TDisjoncteurRec>{disj("D-160", "DX160", 1, 160, 60), disj("D-250A", "DX250A", 1, 250, 61),
                                                   disj("D-250B", "DX250B", 1, 250, 62)});
    w::EcritCatalogue(dir / "tl125.dmt", w::Entete("Delta Moteurs", "2024", 0, 4),
                      std::vector<TDisjoncteurRec>{disj("M-10", "DM10", 5, 10, 70), disj("M-25A", "DM25A", 5, 25, 71),
                                                   disj("M-25B", "DM25B", 5, 25, 72), disj("M-25C", "DM25C", 5, 25, 73)});
    w::EcritCatalogue(dir / "tl125.itr", w::Entete("Delta Moteurs", "2024"),
                      std::vector<TInterrupteurRec>{Inter("S-40", "DS40", 40, 80), Inter("S-63A", "DS63A", 63, 81),
                                                    Inter("S-63B", "DS63B", 63, 82)});
    // Rows pair Delta breakers with motor breakers: 60 is D-160 with M-10 (70), and 62 is D-250B
    // with M-25C (73). D-250A and the 25 A motor breakers A and B appear in no row.
    w::EcritTable(dir / "DEL125380.cor", std::vector<TLigneTable>{{60, 70, 25.0}, {62, 73, 36.0}});
    w::EcritTable(dir / "DEL125380.sel", std::vector<TLigneTable>{{60, 70, 2.0}, {62, 73, 1500.0}});
    w::EcritTable(dir / "DEL125380.csr", std::vector<TLigneTable2>{{60, 70, 50.0, 2.0}, {62, 73, 50.0, 4000.0}});
    // Here the second key is a switch key: 81 is S-63A and 82 is S-63B.
    w::EcritTable(dir / "DEL125380.cdi", std::vector<TLigneTable2>{{60, 81, 5.0, 10.0}, {62, 82, 8.0, 16.0}});
}

}  // namespace trev::test
