// A pair table made of the input, loaded by ChargeTables and searched by
// the verdict on a small, valid database whose devices carry the numbers
// that the input gives. ChargeFichierFlux is also asked for the same file
// with other record sizes.
//
// Input: a control block (function and voltage, both sides' types and
// standards, the "I Inst" switch, the decimal separator, the devices'
// numbers and ratings, the minimum thermal setting of the indicative
// limit), then the table's bytes.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "catalog/Model.h"
#include "common/FormatSettings.h"
#include "fuzz/Support.h"
#include "tools/Writer.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;

// The catalogue of each type position and the technology its breakers need.
struct TypeCatalogue {
    const char* extension;
    uint8_t technologie;
};
constexpr TypeCatalogue kTypes[8] = {{".dug", 1}, {".dug", 7}, {".dmi", 2}, {".dmi", 3},
                                     {".dmi", 4}, {".dmt", 5}, {".dst", 6}, {".itr", 0}};

// A rating: common values, or any number the input gives.
double Calibre(trev::fuzz::TOctets& in) {
    static const double kCalibres[] = {16, 32, 10, 15, 6.3, 0, 1e-7, 2147483647, -4};
    const uint8_t c = in.Octet();
    if (c < 200) return kCalibres[c % (sizeof kCalibres / sizeof kCalibres[0])];
    return in.Reel();
}

const char* kSeparateurs[] = {",", ".", "\xC2\xA0"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trev::fuzz::TOctets in(data, size);
    const int fonction = static_cast<int>(in.Choix(3));
    const uint8_t tension = in.Octet();
    const int typeAmont = static_cast<int>(in.Choix(7));
    const int typeAval = static_cast<int>(in.Choix(8));
    const int normeAmont = static_cast<int>(in.Choix(2));
    const uint8_t drapeaux = in.Octet();
    FormatSettings().DecimalSeparator = kSeparateurs[in.Choix(3)];

    TDisjoncteurRec amont = writer::Disjoncteur("AMONT-INTERNE", "AM1", kTypes[typeAmont].technologie, 0);
    amont.Calibre = Calibre(in);
    amont.NoCoord = in.Entier16();
    amont.NoSel = in.Entier16();
    amont.NoSelInst = in.Entier16();
    amont.NoCoordSelRenf = in.Entier16();
    amont.NoCDI = in.Entier16();
    amont.IInstOffable = drapeaux & 1;
    amont.IrThMin = in.Reel();
    amont.KSurclasCC = static_cast<float>(in.Reel());
    amont.IrMagMin = in.Reel();

    TDisjoncteurRec aval = writer::Disjoncteur("AVAL-INTERNE", "AV1", kTypes[typeAval].technologie, 0);
    aval.Calibre = Calibre(in);
    aval.NoCoord = in.Entier16();
    aval.NoSel = in.Entier16();
    TInterrupteurRec inter = writer::Interrupteur("INTER-INTERNE", "IN1", 2, aval.Calibre);
    inter.NoAsIcmDisj = in.Entier16();
    const std::string table = in.Reste();

    trev::fuzz::TRepertoireTemp rep;
    const TEnteteFichier entete = writer::Entete("Fab", "2024", 0, 0);
    const std::string extAmont = kTypes[typeAmont].extension;
    const std::string extAval = kTypes[typeAval].extension;
    // Each catalogue file with the devices that read it: the upstream
    // breaker, the downstream device, and the upstream breaker again in the
    // modular catalogue of the indicative limit, as the standard asks.
    std::map<std::string, std::vector<TDisjoncteurRec>> catalogues;
    catalogues["ABC" + extAmont].push_back(amont);
    if (typeAval != 7) catalogues["ABC" + extAval].push_back(aval);
    auto& limite = catalogues[normeAmont == 0 ? "ABC.dmi" : "ABC.dmd"];
    if (limite.empty() || std::memcmp(&limite.front(), &amont, sizeof amont) != 0) limite.push_back(amont);
    for (const auto& [nom, records] : catalogues) writer::EcritCatalogue(rep.Chemin() / nom, entete, records);
    if (typeAval == 7)
        writer::EcritCatalogue(rep.Chemin() / "ABC.itr", entete, std::vector<TInterrupteurRec>{inter});

    TParametresDemarrage params;
    params.BaseDonnees = rep.Chemin().string();
    params.LimiteCalibre = 2147483647;
    TForm1Model m(params);
    auto& col = m.SmoothSpinner.Colonnes;
    col[0].Selection = fonction;
    col[1 + fonction].Selection = static_cast<int>(tension % col[1 + fonction].Entrees.size());
    m.IInst.SetStateOn((drapeaux & 2) != 0);
    m.CmbxTypeAmont.SetItemIndex(typeAmont);
    m.CmbxTypeAval.SetItemIndex(typeAval);
    m.CmbxNormeAmont.SetItemIndex(normeAmont);

    // The table, named after the upstream catalogue for the chosen code.
    const int code = m.LitCodeFonction();
    std::string nomTable = "ABC";
    switch (code) {
        case 1: case 11: case 101: nomTable += "220"; break;
        case 2: case 12: case 13: case 102: nomTable += "380"; break;
        case 3: case 14: case 103: nomTable += "440"; break;
        case 104: nomTable += "500"; break;
        case 105: nomTable += "690"; break;
        default: break;
    }
    nomTable += code <= 3 ? ".cor" : code == 13 ? ".csr" : code <= 14 ? ".sel" : ".cdi";
    if (!rep.Ecrit(nomTable, table)) return 0;

    // The reload after the first show, by hand: scan, both sides, verdict.
    m.Init();
    m.ChoisitCote(true);
    m.CalibreAmont = m.RemplitListesAppareils(true);
    if (const TItemReference* item = m.CmbxRefAmont.SelectedObject()) m.RefAmont = item->RefCoupureCopie;
    m.RemplitConstructeursAval();
    m.ChoisitCote(false);
    m.CalibreAval = m.RemplitListesAppareils(false);
    if (const TItemReference* item = m.CmbxRefAval.SelectedObject()) m.RefAval = item->RefCoupureCopie;
    m.ChargeTables();
    m.AfficheResultat();
    Verifie(m.MmResultat.Lines.size() <= 3, "the verdict holds at most three lines");

    // The flag says whether the table holds a record of its kind.
    const std::size_t tailleLigne = (code == 13 || code > 100) ? sizeof(TLigneTable2) : sizeof(TLigneTable);
    const bool ok = code <= 3 ? m.TableCorOk : code == 13 ? m.TableCsrOk : code <= 14 ? m.TableSelOk : m.TableCdiOk;
    Verifie(ok == (table.size() >= tailleLigne), "a table is loaded exactly when it holds a record");

    // The stream loader alone, with the sizes of both record kinds and some
    // that no table has.
    const std::string chemin = rep.Dir() + nomTable;
    for (uint16_t taille : {uint16_t{12}, uint16_t{20}, uint16_t{0}, uint16_t{1}, uint16_t{65535}}) {
        std::vector<uint8_t> flux{1, 2, 3};
        const int32_t n = TForm1Model::ChargeFichierFlux(chemin, taille, flux);
        const std::size_t attendu = taille == 0 ? 0 : table.size() / taille;
        Verifie(n >= 0 && static_cast<std::size_t>(n) == attendu, "record count is the whole records");
        if (taille != 0) Verifie(flux.size() == table.size(), "the stream holds the whole file");
    }
    std::vector<uint8_t> flux{7};
    Verifie(TForm1Model::ChargeFichierFlux(rep.Dir() + "absent.sel", 12, flux) == 0 && flux.size() == 1,
            "a missing file leaves the stream alone");
    return 0;
}
