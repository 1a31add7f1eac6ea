// trev_register_db <directory>: records a database directory as the
// installer does. When the current user's hive has no non-empty "DataBase"
// under the program key, the directory (made absolute, with a trailing
// '/') is written there as a string; otherwise nothing changes.
// A path that could not be recorded byte for byte is refused.
// Exit codes: 0 done or already registered, 1 the hive cannot be written,
// 2 wrong usage or a path refused.
#include <iostream>
#include <string>

#include "platform/Registry.h"
#include "tools/RegisterDbPath.h"

namespace {

constexpr const char* kProgramKey = "Software\\Vorn\\Trevalonder7";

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::cerr << "usage: trev_register_db <database directory>\n";
        return 2;
    }
    std::string why;
    const auto accepted = trev::RegisteredPath(argv[1], why);
    if (!accepted) {
        std::cerr << "trev_register_db: " << why << "\n";
        return 2;
    }
    const std::string& path = *accepted;

    trev::TRegistry reg(trev::HKEY_CURRENT_USER);
    if (reg.OpenKeyReadOnly(kProgramKey)) {
        std::string current;
        try {
            current = reg.ReadString("DataBase");
        } catch (const trev::ERegistryException&) {
            // A value of another type counts as none.
        }
        if (!Dequoted(current).empty()) {
            std::cout << "database already registered: " << current << "\n";
            return 0;
        }
    }
    if (!reg.OpenKey(kProgramKey, true)) {
        std::cerr << "cannot open the program key in " << trev::HiveFileName(trev::HKEY_CURRENT_USER) << "\n";
        return 1;
    }
    reg.WriteString("DataBase", path);
    if (!reg.Flush()) {
        std::cerr << "cannot write " << trev::HiveFileName(trev::HKEY_CURRENT_USER) << "\n";
        return 1;
    }
    std::cout << "database registered: " << path << "\n";
    return 0;
}
