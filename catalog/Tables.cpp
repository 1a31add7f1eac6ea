// Function codes and pair tables: the code read from the spinner, the
// downstream choice kept while coordination forces the switch type, and the
// pair table of the current code loaded whole into memory when its path
// changed.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "catalog/Model.h"
#include "common/UInfosFiles.h"

namespace trev {
namespace {

// The voltage token that a code carries in table names; empty for a code
// that names no table.
const char* JetonTension(int code) {
    switch (code) {
        case 1: case 11: case 101: return "220";
        case 2: case 12: case 13: case 102: return "380";
        case 3: case 14: case 103: return "440";
        case 104: return "500";
        case 105: return "690";
        default: return "";
    }
}

bool FichierExiste(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

int TForm1Model::LitCodeFonction() {
    const auto& col = SmoothSpinner.Colonnes;
    switch (col[0].Selection) {
        case 0:
            RestaureTypeAval();
            return 1 + col[1].Selection;
        case 1:
            RestaureTypeAval();
            return 11 + col[2].Selection;
        case 2:
            MemoriseAval();
            return 101 + col[3].Selection;
        default:
            return 0;
    }
}

void TForm1Model::MemoriseAval() {
    if (AvalMemorise || CmbxRefAval.ItemIndex() < 0) return;
    AvalMemorise = true;
    TypeAvalMemorise = CmbxTypeAval.ItemIndex();
    RefAvalMemorise = CmbxRefAval.ItemIndex();
}

void TForm1Model::RestaureTypeAval() {
    if (AvalMemorise) CmbxTypeAval.SetItemIndex(TypeAvalMemorise);
}

void TForm1Model::ChargeTables() {
    if (Cmbx_Constructeur.Empty()) return;
    const TEntreeConstructeur* entree = Cmbx_Constructeur.SelectedObject();
    if (!entree) return;  // a filled list always has a selection
    const std::string fichier = entree->NomFichier;
    const int code = LitCodeFonction();
    const std::string racine = ChangeExtension(NomBaseCatalogue(fichier), "") + JetonTension(code);

    TFlux* flux;
    int32_t* nombre;
    bool* ok;
    std::string* nomTable;
    const char* extension;
    uint16_t tailleLigne;
    if (code >= 1 && code <= 3) {
        flux = &FluxCor, nombre = &NbCor, ok = &TableCorOk, nomTable = &NomTableCor;
        extension = ".cor", tailleLigne = sizeof(TLigneTable);
    } else if (code == 11 || code == 12 || code == 14) {
        flux = &FluxSel, nombre = &NbSel, ok = &TableSelOk, nomTable = &NomTableSel;
        extension = ".sel", tailleLigne = sizeof(TLigneTable);
    } else if (code == 13) {
        flux = &FluxCsr, nombre = &NbCsr, ok = &TableCsrOk, nomTable = &NomTableCsr;
        extension = ".csr", tailleLigne = sizeof(TLigneTable2);
    } else if (code >= 101 && code <= 105) {
        flux = &FluxCdi, nombre = &NbCdi, ok = &TableCdiOk, nomTable = &NomTableCdi;
        extension = ".cdi", tailleLigne = sizeof(TLigneTable2);
    } else {
        return;
    }

    const std::string nom = racine + extension;
    const std::string chemin = Base + nom;
    if (chemin == *nomTable) return;
    // Remembered even when the file is missing: it is not looked for again
    // until another path is asked for. The file is the one the name finds
    // whatever the case of its letters.
    *nomTable = chemin;
    const std::string trouve = FindFileIgnoringCase(Base, nom);
    if (!trouve.empty()) {
        *nombre = ChargeFichierFlux(Base + trouve, tailleLigne, *flux);
        *ok = *nombre > 0;
    } else {
        *ok = false;
    }
}

namespace {

// The whole file into `flux` in one read, into memory not cleared first
// when the buffer's type allows it.
template <class Flux>
int32_t LitFichierFlux(const std::string& path, uint16_t recSize, Flux& flux) {
    if (!FichierExiste(path)) return 0;
    // Read only: the file is never written here. The stream closes the
    // file on every way out.
    std::ifstream f(path, std::ios::binary);
    if (!f) return 0;
    f.seekg(0, std::ios::end);
    const std::streamoff fin = f.tellg();
    if (fin < 0) return 0;
    f.seekg(0, std::ios::beg);
    const auto taille = static_cast<uint64_t>(fin);
    if (recSize == 0 || taille / recSize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return 0;

    try {
        flux.clear();
        flux.resize(static_cast<std::size_t>(taille));
    } catch (const std::exception&) {
        flux.clear();
        return 0;
    }
    f.read(reinterpret_cast<char*>(flux.data()), static_cast<std::streamsize>(flux.size()));
    const auto lus = static_cast<std::size_t>(f.gcount());
    if (f.bad()) {
        flux.clear();
        return 0;
    }
    flux.resize(lus);  // a file that became shorter keeps what it holds
    return static_cast<int32_t>(lus / recSize);
}

}  // namespace

int32_t TForm1Model::ChargeFichierFlux(const std::string& path, uint16_t recSize, TFlux& flux) {
    return LitFichierFlux(path, recSize, flux);
}

int32_t TForm1Model::ChargeFichierFlux(const std::string& path, uint16_t recSize, std::vector<uint8_t>& flux) {
    return LitFichierFlux(path, recSize, flux);
}

}  // namespace trev
