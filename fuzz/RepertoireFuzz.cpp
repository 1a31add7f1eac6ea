// The database directory typed in the main window's edit: a directory of
// entries made of the input (marker names in any letter case, as files,
// folders, FIFOs, links to an entry or to nothing, and other names), and a
// typed text naming it, a folder in it, or anything. The directory is
// accepted exactly when one of the seven marker names, ignoring the case of
// ASCII letters, is a regular file in it (or a link to one); then the
// database directory is the typed text with a trailing '/'. A refusal
// tells the user once and shows the previous directory again, changing
// nothing else. Nothing raises and no entry is changed.
//
// Input: entries, each a kind byte (0xFF ends them; bits 0-2 the kind,
// bit 3 a free name), a name (a marker's number and a mask of letters to
// flip, or a piece of the input) and nothing more; then a byte choosing
// the typed text's form and the piece it is made of.
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/MainModel.h"
#include "common/TextCore.h"
#include "fuzz/Support.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;
namespace fs = std::filesystem;

std::string Nom(trev::fuzz::TOctets& in, uint8_t genre) {
    if (genre & 8) return trev::fuzz::NomSur(in.MorceauCompte(24), 24);
    std::string nom = kMarqueursBase[in.Choix(kMarqueursBase.size())];
    const uint32_t masque = static_cast<uint32_t>(in.Entier32());
    for (std::size_t i = 0; i < nom.size() && i < 32; ++i)
        if (masque >> i & 1) {
            char& c = nom[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
    if (in.Octet() & 1) nom += "x";  // a marker name with more after it
    return nom;
}

bool Attendu(const std::string& dir) {
    std::error_code ec;
    for (const char* m : kMarqueursBase) {
        if (fs::is_regular_file(dir + m, ec)) return true;
        for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec))
            if (SameTextAscii(it->path().filename().string(), m) && fs::is_regular_file(it->path(), ec)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trev::fuzz::TOctets in(data, size);
    trev::fuzz::TRepertoireTemp rep("/dev/shm");
    const fs::path dir = rep.Chemin() / "db";
    std::error_code ec;
    fs::create_directory(dir, ec);
    std::vector<std::string> noms;
    for (int k = 0; k < 12 && !in.Vide(); ++k) {
        const uint8_t genre = in.Octet();
        if (genre == 0xFF) break;
        const std::string nom = Nom(in, genre);
        const fs::path p = dir / nom;
        fs::remove_all(p, ec);
        switch (genre & 7) {
            case 1: fs::create_directory(p, ec); break;
            case 2: ::mkfifo(p.c_str(), 0600); break;
            case 3:
                if (!noms.empty()) fs::create_symlink(noms[genre % noms.size()], p, ec);
                break;
            case 4: fs::create_symlink("absent", p, ec); break;
            case 5: fs::create_symlink(rep.Chemin() / "db", p, ec); break;
            default:
                if (std::FILE* f = std::fopen(p.c_str(), "w")) std::fclose(f);
                break;
        }
        noms.push_back(nom);
    }
    const uint8_t forme = in.Octet();
    const std::string morceau = in.Reste();
    std::string tape;
    switch (forme % 5) {
        case 0: tape = dir.string(); break;
        case 1: tape = dir.string() + "/"; break;
        case 2: tape = noms.empty() ? dir.string() : (dir / noms[forme % noms.size()]).string(); break;
        case 3: tape = dir.string() + "/" + morceau; break;
        default: tape = morceau; break;
    }
    tape = tape.substr(0, tape.find('\0'));

    std::string dirTape = tape;
    if (!dirTape.empty() && dirTape.back() != '/') dirTape += '/';
    const bool attendu = !tape.empty() && Attendu(dirTape);
    Verifie(MarqueurPresent(dirTape) == attendu || tape.empty(), "a marker is found exactly when there is one");

    TParametresDemarrage params;
    params.BaseDonnees = rep.Dir() + "avant/";
    TMainModel m(params);
    m.Base = params.BaseDonnees;
    int messages = 0;
    m.MessageErreurRepertoire = [&](const std::string&) { ++messages; };
    std::string nom = tape;
    bool action = true;
    try {
        m.JvDirectoryEdit1AfterDialog(TControle::Aucun, nom, action);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        std::abort();
    }
    if (dirTape == params.BaseDonnees) {
        Verifie(messages == 0 && m.Base == params.BaseDonnees, "the same directory again changes nothing");
    } else if (attendu) {
        Verifie(messages == 0 && nom == dirTape && m.Base == dirTape && m.Params.BaseDonnees == dirTape,
                "an accepted directory becomes the database directory");
    } else {
        Verifie(messages == 1 && nom == rep.Dir() + "avant/" && m.Base == nom && m.Params.BaseDonnees == nom,
                "a refused directory tells the user once and changes nothing");
    }
    return 0;
}
