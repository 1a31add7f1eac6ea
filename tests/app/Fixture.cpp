#include "tests/app/Fixture.h"

#include <string>
#include <vector>

#include "tools/Writer.h"

namespace trev::test {

namespace {

namespace w = writer;

TDisjoncteurRec Disj(const std::string& interne, const std::string& coupure, uint8_t techno, double calibre,
                     int32_t noSel, int16_t noSelInst = 0, uint8_t offable = 0) {
    TDisjoncteurRec r = w::Disjoncteur(interne, coupure, techno, calibre);
    r.NoSel = noSel;
    r.NoSelInst = noSelInst;
    r.IInstOffable = offable;
    r.NoCDI = noSel + 100;
    return r;
}

TInterrupteurRec Inter(const std::string& interne, const std::string& coupure, double calibre, int32_t no) {
    TInterrupteurRec r = w::Interrupteur(interne, coupure, 2, calibre);
    r.NoAsIcmDisj = no;
    return r;
}

}  // namespace

void EcritBaseTest(const std::filesystem::path& dir) {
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
    w::EcritTable(dir / "ALP380.sel", std::vector<TLigneTable>{
                                          {10, 10, 2.0},
                                          {11, 10, 1500.0},
                                          {10, 13, -2.0},
                                      });
    w::EcritTable(dir / "ALP220.cdi", std::vector<TLigneTable2>{{110, 43, 5.0, 10.0}});
    w::EcritTable(dir / "BET380.sel", std::vector<TLigneTable>{{50, 50, 2.0}});
}

}  // namespace trev::test
