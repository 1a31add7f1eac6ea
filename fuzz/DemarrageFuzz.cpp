// The start-up parameters from a command line made of the input: the
// installation check over two hives whose "DataBase" values come from the
// input, then the switches. The reading never raises and never leaves a
// directory that does not exist, a negative "/W" nor a "/LC" that is no
// number behind a success.
//
// Input: a byte of flags (which hives have the program key; the locale's
// thousand and decimal separators), then texts separated by zero bytes:
// the current user's "DataBase", the machine's, and the arguments.
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/Demarrage.h"
#include "common/FormatSettings.h"
#include "common/TextCore.h"
#include "fuzz/Support.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;

const char* const kMilliers[] = {"\xC2\xA0", " ", ".", "\xE2\x80\xAF", ","};
const char* const kDecimales[] = {",", "."};

std::vector<std::string> Textes(const std::string& s) {
    std::vector<std::string> out;
    std::size_t debut = 0;
    while (out.size() < 64) {
        const auto fin = s.find('\0', debut);
        out.push_back(s.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trev::fuzz::TOctets in(data, size);
    const uint8_t drapeaux = in.Octet();
    FormatSettings().ThousandSeparator = kMilliers[(drapeaux >> 2) % 5];
    FormatSettings().DecimalSeparator = kDecimales[(drapeaux >> 5) & 1];
    std::vector<std::string> textes = Textes(in.Reste());
    const std::string baseUtilisateur = textes.size() > 0 ? textes[0] : std::string();
    const std::string baseMachine = textes.size() > 1 ? textes[1] : std::string();
    const std::vector<std::string> args(textes.size() > 2 ? textes.begin() + 2 : textes.end(), textes.end());

    TDemarrage env;
    int fin = -1;
    int messages = 0;
    env.LitChaine = [&](TRacine hive, const std::string& key, const std::string& name, std::string& value) {
        Verifie(key == kCleProgramme && name == "DataBase", "only the program key's DataBase is read");
        if (hive == TRacine::CurrentUser && (drapeaux & 1)) return value = baseUtilisateur, true;
        if (hive == TRacine::LocalMachine && (drapeaux & 2)) return value = baseMachine, true;
        return false;
    };
    env.MessageInstallation = [&](const std::string&) { ++messages; };
    env.TermineProcessus = [&](int code) { fin = code; };
    // RepertoireExiste left unset: the file system answers (read only).

    TParametresDemarrage params;
    const bool lu = LitParametresDemarrage(args, env, params);

    const bool installe = ((drapeaux & 1) && !RetireGuillemets(baseUtilisateur).empty()) ||
                          ((drapeaux & 2) && !RetireGuillemets(baseMachine).empty());
    if (!installe) {
        Verifie(!lu && fin == 255 && messages == 1, "a missing installation ends with 255 after one message");
        return 0;
    }
    Verifie(fin == -1 && messages == 0, "an installed program goes on silently");
    if (args.empty()) {
        Verifie(lu && params.BaseDonnees.empty() && params.LimiteCalibre == 0, "no argument reads nothing");
        return 0;
    }
    if (lu) {
        // The value of the first argument of that name, in any case, as
        // given. The first "/W" and "/LC" gave values that convert.
        auto valeur = [&](const std::string& nom) {
            for (const std::string& a : args) {
                const auto eq = a.find('=');
                if (eq != std::string::npos && UpperAscii(a.substr(0, eq)) == nom) return a.substr(eq + 1);
            }
            return std::string();
        };
        const std::string w = UpperAscii(valeur("/W"));
        int n = 0;
        Verifie(w.empty() || (TryStrToInt(w, n) && n >= 0), "a /W read is a whole number of at least 0");
        Verifie(!valeur("/LC").empty(), "a /LC was given");
        Verifie(std::isfinite(params.LimiteCalibre), "a rating ceiling read is a number");
        std::error_code ec;
        Verifie(params.BaseDonnees.empty() || std::filesystem::is_directory(params.BaseDonnees, ec),
                "a directory kept exists");
        Verifie(params.BaseDonnees.empty() || params.BaseDonnees == valeur("/B"),
                "the directory is the first /B value as given");
        Verifie(UpperAscii(params.EtiquetteTitre) == params.EtiquetteTitre, "the tag comes out in capitals");
    }
    return 0;
}
