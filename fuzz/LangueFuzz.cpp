// The interface language at start-up: the language setting in both hives
// and two language files beside the program, made of the input. Nothing
// raises; the language text is the stored one (at most 20 characters) or
// the user's locale's; the texts in force come from the program or from a
// language file that is a regular file no larger than the limit (a larger
// one, or a FIFO, a folder, a dangling link, is never loaded, nor read
// whole); the machine's hive is never written.
//
// Input: a byte of flags (bit 0 the file is loaded; bits 1-2 the user's
// locale; bits 3-5 the form of the first file: a file, a FIFO, a folder, a
// link to the second, a dangling link, grown to the limit less the next
// byte, grown past the limit, none), a byte of each file's extension, then
// the user's hive, the machine's hive and the first file, each after a
// 16-bit length, and the second file. In the hive texts "{NOM}" stands for
// the setting's value name (the program's path, escaped).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "common/ResStrings.h"
#include "common/TextCore.h"
#include "common/UInfos.h"
#include "fuzz/Support.h"
#include "platform/HiveFile.h"
#include "platform/Locale.h"
#include "platform/ProgramFile.h"
#include "platform/Registry.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;
namespace fs = std::filesystem;

const char* const kExtensions[] = {"DEU", "DE", "ENU", "EN", "FRA", "FR", "ESP", "ES", "deu", "xx"};
const char* const kLocales[] = {"fr_FR", "en_US", "de_DE", "es_ES"};
// The text that a file over the limit gives, were it loaded.
const std::string kTrop = "\x01TROP-9f3c2a7be41d";

struct TCadre {
    trev::fuzz::TRepertoireTemp rep{"/dev/shm"};
    fs::path reg, programme;
    std::string nomValeur;
    TCadre() {
        reg = rep.Chemin() / "reg";
        fs::create_directories(reg);
        SetRegistryDir(reg.string());
        programme = rep.Chemin() / "trevalonder7";
        rep.Ecrit("trevalonder7", "program");
        SetProgramFileName(programme.string());
        nomValeur = fs::canonical(programme).string();
    }
};

TCadre& Cadre() {
    static TCadre cadre;
    return cadre;
}

std::string Lit(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string AvecNom(std::string s) {
    const std::string jeton = "{NOM}", nom = EscapeHiveName(Cadre().nomValeur);
    for (auto p = s.find(jeton); p != std::string::npos; p = s.find(jeton, p + nom.size())) s.replace(p, jeton.size(), nom);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCadre& cadre = Cadre();
    trev::fuzz::TOctets in(data, size);
    const uint8_t drapeaux = in.Octet();
    const bool charge = drapeaux & 1;
    const int forme = (drapeaux >> 3) & 7;
    const std::string ext1 = kExtensions[in.Choix(std::size(kExtensions))];
    const std::string ext2 = kExtensions[in.Choix(std::size(kExtensions))];
    const std::size_t marge = forme == 5 ? in.Octet() : 0;
    const std::string utilisateur = AvecNom(in.Morceau(in.Mot()));
    const std::string machine = AvecNom(in.Morceau(in.Mot()));
    std::string fichier1 = in.Morceau(in.Mot());
    const std::string fichier2 = in.Reste();
    SetUserLocale(kLocales[(drapeaux >> 1) & 3]);

    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cadre.rep.Chemin(), ec))
        if (e.path() != cadre.programme) fs::remove_all(e.path(), ec);
    fs::create_directory(cadre.reg, ec);
    const std::string fichierUtilisateur = HiveFileName(HKEY_CURRENT_USER);
    const std::string fichierMachine = HiveFileName(HKEY_LOCAL_MACHINE);
    {
        std::ofstream(fichierUtilisateur, std::ios::binary) << utilisateur;
        std::ofstream(fichierMachine, std::ios::binary) << machine;
    }
    const fs::path chemin1 = cadre.rep.Chemin() / ("trevalonder7." + ext1);
    const fs::path chemin2 = cadre.rep.Chemin() / ("trevalonder7." + ext2);
    cadre.rep.Ecrit(chemin2.filename().string(), fichier2);
    if (forme == 5) fichier1.resize(kMaxLanguageFileSize - marge, ';');
    if (forme == 6) fichier1 = "SMsgDlgError=" + kTrop + "\n" + std::string(kMaxLanguageFileSize, ';');
    if (chemin1 != chemin2) {
        switch (forme) {
            case 1: ::mkfifo(chemin1.c_str(), 0600); break;
            case 2: fs::create_directory(chemin1, ec); break;
            case 3: fs::create_symlink(chemin2.filename(), chemin1, ec); break;
            case 4: fs::create_symlink("absent", chemin1, ec); break;
            case 7: break;
            default: cadre.rep.Ecrit(chemin1.filename().string(), fichier1); break;
        }
    }

    std::string texte = "stale";
    try {
        ReadLanguageSetting(cadre.programme.string(), charge, texte);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        std::abort();
    }
    Verifie(Utf8Length(texte) <= kMaxLanguageText || texte == UserLocale().AbbrevLangName,
            "the language text is the stored one or the locale's");
    Verifie(charge || ResourceModule() == kProgramModule, "nothing is loaded without DoLoad");
    Verifie(ResStr("SMsgDlgError") != kTrop, "a file over the limit is never loaded");
    Verifie(Lit(fichierMachine) == machine, "the machine's hive is never written");
    ReplaceResourceModule(kProgramModule);
    Verifie(ResourceModule() == kProgramModule, "the program's texts come back");
    return 0;
}
