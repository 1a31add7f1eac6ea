// The directory that trev_register_db records for its argument: an
// argument made of the input, relative ones resolved against a current
// directory whose name may come from the input (not UTF-8, say). A path
// is refused exactly when it is empty or is not UTF-8; one accepted is
// absolute, ends with '/', holds no "." nor ".." part, and reads back byte
// for byte from a hive it was written to.
//
// Input: a byte of flags (bit 0: work from a directory named by the next
// piece, its length the next byte), then the argument (up to a zero byte,
// as a command line holds it).
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/Support.h"
#include "platform/Registry.h"
#include "tools/RegisterDbPath.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;
namespace fs = std::filesystem;

// Well-formed UTF-8: no overlong form, no surrogate, nothing above
// U+10FFFF.
bool EstUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        const char32_t min[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < min[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

struct TCadre {
    trev::fuzz::TRepertoireTemp rep{"/dev/shm"};
    fs::path travail, reg;
    TCadre() {
        travail = rep.Chemin() / "travail";
        reg = rep.Chemin() / "reg";
        fs::create_directories(travail);
        fs::create_directories(reg);
        SetRegistryDir(reg.string());
    }
};

TCadre& Cadre() {
    static TCadre cadre;
    return cadre;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCadre& cadre = Cadre();
    trev::fuzz::TOctets in(data, size);
    const uint8_t drapeaux = in.Octet();
    std::error_code ec;
    fs::path ici = cadre.travail;
    if (drapeaux & 1) {
        ici = cadre.travail / trev::fuzz::NomSur(in.MorceauCompte(40), 40);
        fs::create_directory(ici, ec);
    }
    const std::string reste = in.Reste();
    const std::string argument = reste.substr(0, reste.find('\0'));
    if (::chdir(ici.c_str()) != 0) return 0;

    std::string pourquoi;
    const auto chemin = RegisteredPath(argument, pourquoi);
    if (!chemin) {
        Verifie(!pourquoi.empty(), "a refusal says why");
        std::string attendu = argument.empty() ? std::string() : fs::absolute(argument, ec).lexically_normal().string();
        Verifie(argument.empty() || !EstUtf8(attendu), "only an empty argument or a path that is not UTF-8 is refused");
    } else {
        const std::string& p = *chemin;
        Verifie(!argument.empty() && EstUtf8(p), "an accepted path is UTF-8");
        Verifie(p.front() == '/' && p.back() == '/', "an accepted path is absolute and ends with '/'");
        for (const auto& partie : fs::path(p)) Verifie(partie != "." && partie != "..", "no '.' nor '..' part");
        const fs::path hive = HiveFileName(HKEY_CURRENT_USER);
        fs::remove(hive, ec);
        {
            TRegistry reg(HKEY_CURRENT_USER);
            Verifie(reg.OpenKey("Software\\Vorn\\Trevalonder7", true), "the key opens");
            reg.WriteString("DataBase", p);
            Verifie(reg.Flush(), "the path is written");
        }
        TRegistry relu(HKEY_CURRENT_USER);
        Verifie(relu.OpenKeyReadOnly("Software\\Vorn\\Trevalonder7") && relu.ReadString("DataBase") == p,
                "the path reads back byte for byte");
    }
    if (drapeaux & 1) {
        (void)::chdir(cadre.travail.c_str());
        fs::remove_all(ici, ec);
    }
    return 0;
}
