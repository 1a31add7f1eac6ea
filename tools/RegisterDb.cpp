// trev_register_db [--help] <database directory> [name=type:value...]
//
// Records a database directory as the installer does. The directory must
// exist and hold a marker file. It is written (made absolute, with a
// trailing '/') as the string "DataBase" under the program key of the
// current user's hive when that hive has no non-empty "DataBase", together
// with the values that follow it on the command line (the first settings
// of a new installation). A "DataBase" that names a directory that is gone,
// or one that holds no marker file, is replaced by the directory (the
// other values stay as they are); one that names a database is kept. A
// path that could not be recorded byte for byte (a name that is not UTF-8)
// is refused.
// Exit codes: 0 done or already registered, 1 the hive cannot be written,
// 2 wrong usage or a directory that is no database.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/MainModel.h"
#include "platform/Registry.h"
#include "tools/RegisterDbPath.h"

namespace {

constexpr const char* kProgramKey = "Software\\Vorn\\Trevalonder7";

constexpr const char* kUsage =
    "usage: trev_register_db [--help] [--] <database directory> [name=type:value...]\n"
    "\n"
    "Records the database directory (one that holds a marker file such as\n"
    "Trevalonder7DB.inf) as the installed database of the current user: when\n"
    "no database is recorded yet, or the recorded directory is gone or holds\n"
    "no marker file. A recorded database that is there is kept.\n"
    "The values after the directory are written with it when no database was\n"
    "recorded, under the program key, each as a settings line reads:\n"
    "type str, int, float or bool (true or false), for instance\n"
    "SelectedFunction=int:12 or CmbxConstructeur_Name=str:Vorelec.\n"
    "The current user's settings file is HKEY_CURRENT_USER.ini in\n"
    "$TREVALONDER_REGISTRY_DIR when that is set, else in $XDG_CONFIG_HOME/Vorn,\n"
    "else in ~/.config/Vorn; here:\n";

// A value to write beside "DataBase".
struct TValeurInitiale {
    std::string nom;
    trev::TRegDataType type = trev::TRegDataType::rdString;
    std::string texte;
    std::int32_t entier = 0;
    double reel = 0;
    bool booleen = false;
};

struct TArguments {
    bool aide = false;
    std::string repertoire;
    std::vector<TValeurInitiale> valeurs;
};

// Reads "name=type:value"; nullopt when it does not read.
std::optional<TValeurInitiale> LitValeur(std::string_view arg) {
    const auto egal = arg.find('=');
    if (egal == 0 || egal == std::string_view::npos) return std::nullopt;
    TValeurInitiale v;
    v.nom = std::string(arg.substr(0, egal));
    const std::string_view reste = arg.substr(egal + 1);
    const auto deux = reste.find(':');
    if (deux == std::string_view::npos) return std::nullopt;
    const std::string_view type = reste.substr(0, deux), corps = reste.substr(deux + 1);
    auto nombre = [&corps](auto& n) {
        const auto r = std::from_chars(corps.data(), corps.data() + corps.size(), n);
        return !corps.empty() && r.ec == std::errc() && r.ptr == corps.data() + corps.size();
    };
    if (type == "str") {
        v.type = trev::TRegDataType::rdString;
        v.texte = std::string(corps);
    } else if (type == "int") {
        v.type = trev::TRegDataType::rdInteger;
        if (!nombre(v.entier)) return std::nullopt;
    } else if (type == "float") {
        v.type = trev::TRegDataType::rdFloat;
        if (!nombre(v.reel)) return std::nullopt;
    } else if (type == "bool" && (corps == "true" || corps == "false")) {
        v.type = trev::TRegDataType::rdBoolean;
        v.booleen = corps == "true";
    } else {
        return std::nullopt;
    }
    return v;
}

// Reads the command line into `a`; the error to show when it does not read.
std::optional<std::string> LitArguments(int argc, char** argv, TArguments& a) {
    bool options = true;
    bool repertoire = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            a.aide = true;
            return std::nullopt;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return "unknown option: " + std::string(arg);
        } else if (!repertoire) {
            if (arg.empty()) return std::string("the database directory is empty");
            a.repertoire = std::string(arg);
            repertoire = true;
        } else if (auto v = LitValeur(arg)) {
            a.valeurs.push_back(std::move(*v));
        } else {
            return "not a value of the form name=type:value: " + std::string(arg);
        }
    }
    if (!repertoire) return std::string("no database directory given");
    return std::nullopt;
}

// The value as the start-up check sees it: surrounding double quotes
// removed, doubled ones inside made single.
std::string Dequoted(const std::string& s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        out += s[i];
        if (s[i] == '"' && i + 2 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

// Whether the directory exists and holds a marker file, as the program
// asks of a database directory.
bool EstUneBase(std::string dir) {
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return false;
    if (dir.back() != '/') dir += '/';
    return trev::MarqueurPresent(dir);
}

}  // namespace

int main(int argc, char** argv) {
    // A save past the file-size limit fails (exit 1) rather than ending the tool.
    trev::FailWritesPastTheFileSizeLimit();
    TArguments args;
    if (const auto erreur = LitArguments(argc, argv, args)) {
        std::cerr << "trev_register_db: " << *erreur << "\n"
                  << "usage: trev_register_db [--help] [--] <database directory> [name=type:value...]\n";
        return 2;
    }
    if (args.aide) {
        std::cout << kUsage << "    " << trev::HiveFileName(trev::HKEY_CURRENT_USER) << "\n";
        return 0;
    }

    std::string path = args.repertoire;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        std::cerr << "trev_register_db: " << path << ": no such directory\n";
        return 2;
    }
    if (!EstUneBase(path)) {
        std::cerr << "trev_register_db: " << path << ": no database here (it holds no marker file such as "
                  << trev::kMarqueursBase[0] << ")\n";
        return 2;
    }
    std::string why;
    const auto accepted = trev::RegisteredPath(path, why);
    if (!accepted) {
        std::cerr << "trev_register_db: " << why << "\n";
        return 2;
    }
    path = *accepted;

    trev::TRegistry reg(trev::HKEY_CURRENT_USER);
    bool remplace = false;
    std::string current;
    if (reg.OpenKeyReadOnly(kProgramKey)) {
        try {
            current = reg.ReadString("DataBase");
        } catch (const trev::ERegistryException&) {
            // A value of another type counts as none.
        }
        if (!Dequoted(current).empty()) {
            // The program opens the stored text as it stands.
            if (EstUneBase(current)) {
                std::cout << "database already registered: " << current << "\n";
                return 0;
            }
            remplace = true;
        }
    }
    if (!reg.OpenKey(kProgramKey, true)) {
        std::cerr << "cannot open the program key in " << trev::HiveFileName(trev::HKEY_CURRENT_USER) << "\n";
        return 1;
    }
    reg.WriteString("DataBase", path);
    if (!remplace) {
        for (const TValeurInitiale& v : args.valeurs) {
            switch (v.type) {
                case trev::TRegDataType::rdInteger: reg.WriteInteger(v.nom, v.entier); break;
                case trev::TRegDataType::rdFloat: reg.WriteFloat(v.nom, v.reel); break;
                case trev::TRegDataType::rdBoolean: reg.WriteBool(v.nom, v.booleen); break;
                default: reg.WriteString(v.nom, v.texte); break;
            }
        }
    }
    if (!reg.Flush()) {
        std::cerr << "cannot write " << trev::HiveFileName(trev::HKEY_CURRENT_USER) << "\n";
        return 1;
    }
    if (remplace) {
        std::cout << "the registered database " << current
                  << (std::filesystem::is_directory(current, ec) ? " holds no marker file" : " is gone") << "\n";
    }
    std::cout << "database registered: " << path << "\n";
    return 0;
}
