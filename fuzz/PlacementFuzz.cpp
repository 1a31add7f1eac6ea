// The placement of a data sheet, kept under a subkey of the program key
// ("FDisjoncteur", "FDisjoncteurAval", "FInterrupteur", or a name from the
// input, as text) of the current user's hive made of the input: restored as a sheet
// restores it at its first show, then saved. Nothing raises; the window is
// given a placement only when both coordinates were read, and at most
// once; the save succeeds and the placement reads back as the window had
// it; every other line of the hive (the program key's own values, other
// subkeys, comments) stays as it was, in its order.
//
// Input: a byte choosing the subkey (a free name after it when it is 3,
// its length the next byte), the window's placement at the save (three
// 32-bit numbers), then the hive text. In it "{CLE}" stands for the
// subkey's section header.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "app/FormStorage.h"
#include "app/MainModel.h"
#include "app/StockageRegistre.h"
#include "common/TextCore.h"
#include "fuzz/Support.h"
#include "platform/HiveFile.h"
#include "platform/Registry.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;
namespace fs = std::filesystem;

const char* const kSousCles[] = {"FDisjoncteur", "FDisjoncteurAval", "FInterrupteur"};

class TTemoin : public IStockage {
public:
    explicit TTemoin(IStockage& s) : s_(s) {}
    std::optional<TValeur> Lit(const std::string& nom) override {
        auto v = s_.Lit(nom);
        if (v) lus[nom] = *v;
        return v;
    }
    void Ecrit(const std::string& nom, const TValeur& v) override { s_.Ecrit(nom, v); }
    bool Termine() override { return s_.Termine(); }
    std::map<std::string, TValeur> lus;

private:
    IStockage& s_;
};

std::string Lit(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TCadre {
    trev::fuzz::TRepertoireTemp rep{"/dev/shm"};
    TCadre() { SetRegistryDir(rep.Chemin().string()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TCadre cadre;
    trev::fuzz::TOctets in(data, size);
    const std::size_t choix = in.Choix(4);
    // A key name is text: a free name's bytes are read as Windows-1252, one
    // level of key (no '\\'), never empty.
    std::string sousCle = choix < 3 ? std::string(kSousCles[choix]) : Cp1252ToUtf8(in.MorceauCompte(24));
    std::erase(sousCle, '\\');
    if (sousCle.empty()) sousCle = "x";
    TPlacement fenetre;
    fenetre.Left = in.Entier32();
    fenetre.Top = in.Entier32();
    fenetre.State = in.Entier32();
    std::string texte = in.Reste();
    const std::string cle = std::string(kCleProgramme) + "\\" + sousCle;
    const std::string entete = "[" + EscapeHiveName(cle) + "]";
    for (auto p = texte.find("{CLE}"); p != std::string::npos; p = texte.find("{CLE}", p + entete.size()))
        texte.replace(p, 5, entete);

    const std::string fichier = HiveFileName(HKEY_CURRENT_USER);
    std::error_code ec;
    fs::remove(fichier, ec);
    if (!texte.empty()) std::ofstream(fichier, std::ios::binary) << texte;
    const THiveText avant(Lit(fichier));

    TFormStorage stockage;
    int appliques = 0;
    stockage.AppliquePlacement = [&](const TPlacement&) { ++appliques; };
    stockage.PlacementFenetre = [&] { return fenetre; };
    try {
        {
            TStockageRegistre store(1, kCleProgramme, sousCle);
            TTemoin temoin(store);
            stockage.RestoreFormPlacement(temoin);
            Verifie(appliques <= 1, "the placement is given at most once");
            Verifie(appliques == 0 || (temoin.lus.count(kPlacementLeft) && temoin.lus.count(kPlacementTop)),
                    "a placement is given only when both coordinates were read");
        }
        {
            TStockageRegistre store(1, kCleProgramme, sousCle);
            Verifie(stockage.SaveFormPlacement(store), "the placement is saved");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        std::abort();
    }
    TStockageRegistre relu(1, kCleProgramme, sousCle);
    Verifie(relu.Lit(kPlacementLeft) == std::optional<TValeur>(fenetre.Left) &&
                relu.Lit(kPlacementTop) == std::optional<TValeur>(fenetre.Top),
            "the placement reads back as the window had it");

    const THiveText apres(Lit(fichier));
    const auto& lignes = apres.Lines();
    std::size_t j = 0;
    for (const THiveText::TLine& l : avant.Lines()) {
        if (l.kind == THiveText::TLineKind::Value && l.usable && SameTextLocale(l.key, cle) &&
            (SameTextLocale(l.name, kPlacementLeft) || SameTextLocale(l.name, kPlacementTop) ||
             SameTextLocale(l.name, kPlacementState)))
            continue;
        while (j < lignes.size() && lignes[j].text != l.text) ++j;
        Verifie(j < lignes.size(), "every other line of the hive is kept, in its order");
        ++j;
    }
    return 0;
}
