#include "app/Demarrage.h"

#include <filesystem>
#include <system_error>

#include "common/FormatSettings.h"
#include "common/ResStrings.h"
#include "common/TextCore.h"
#include "common/Tools32.h"

namespace trev {

TRacine& RacineRegistre() {
    static TRacine racine = TRacine::CurrentUser;
    return racine;
}

int IndexRacine(TRacine hive) {
    switch (hive) {
    case TRacine::ClassesRoot:
        return 0;
    case TRacine::CurrentUser:
        return 1;
    case TRacine::LocalMachine:
        return 2;
    case TRacine::Users:
        return 3;
    case TRacine::CurrentConfig:
        return 5;
    case TRacine::DynData:
        return 6;
    default:
        return 1;
    }
}

std::string RetireGuillemets(const std::string& s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string out;
    const std::string inner = s.substr(1, s.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    }
    return out;
}

bool LitBaseRegistre(TRacine hive, const TDemarrage& env, TParametresDemarrage& params) {
    std::string value;
    if (!env.LitChaine || !env.LitChaine(hive, kCleProgramme, "DataBase", value)) return false;
    params.BaseDonnees = RetireGuillemets(value);
    return !params.BaseDonnees.empty();
}

namespace {

// The value of a switch: the text after the first "=" of the first
// argument whose part before that "=" is the switch's name in any case;
// empty when none. The value comes out in capitals, or as given when
// `tel` is set.
std::string Valeur(const std::vector<std::string>& args, const std::string& nom, bool tel = false) {
    for (const std::string& a : args) {
        const auto eq = a.find('=');
        if (eq == std::string::npos) continue;
        if (UpperAscii(a.substr(0, eq)) == nom) return tel ? a.substr(eq + 1) : UpperAscii(a.substr(eq + 1));
    }
    return {};
}

bool Existe(const TDemarrage& env, const std::string& path) {
    if (env.RepertoireExiste) return env.RepertoireExiste(path);
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

bool LitParametresDemarrage(const std::vector<std::string>& args, const TDemarrage& env,
                            TParametresDemarrage& params) {
    // Installation check: the current user's hive, else the machine's.
    RacineRegistre() = TRacine::CurrentUser;
    if (!LitBaseRegistre(TRacine::CurrentUser, env, params)) {
        if (LitBaseRegistre(TRacine::LocalMachine, env, params)) {
            RacineRegistre() = TRacine::LocalMachine;
        } else {
            if (env.MessageInstallation) env.MessageInstallation(ResStr("SInstallIncorrecte") + "\r" + ResStr("SReinstaller"));
            if (env.TermineProcessus) env.TermineProcessus(255);
            return false;
        }
    }
    // The value only proved the installation and chose the hive.
    params.BaseDonnees.clear();

    if (args.empty()) return true;
    // Any error ends the reading at once; what was taken stays.
    try {
        params.EtiquetteTitre = Valeur(args, "/A");
        // A directory's name is written as the file system spells it.
        params.BaseDonnees = Valeur(args, "/B", true);
        const std::string w = Valeur(args, "/W");
        if (!w.empty() && StrToInt(w) < 0) return false;
        if (!params.BaseDonnees.empty() && !Existe(env, params.BaseDonnees)) params.BaseDonnees.clear();
        params.LimiteCalibre = StrToFloatNoSep(Valeur(args, "/LC"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace trev
