// The stored settings from hive files made of the input: the start-up's
// installation check over the hives, the main window's whole first restore
// (placement, stored properties, stored values with their handlers, then
// the scan, the reload of both sides and the first verdict over a small
// database), the store turned to the current user's hive, and the save.
// The restore never raises and leaves every list on one of its entries;
// the save succeeds, writes every item once, only into the current user's
// hive, and that file reads back whole: every value written with its type,
// every other line of the file (other keys and values, comments) as it
// was, byte for byte and in its order, and nothing that does not read (the
// file read again is the same file). The hives are read as the program
// reads them, before and after. Nothing else is written: the machine's
// hive keeps its bytes, the database and the directories that HOME and
// the XDG variables point at stay as they were. All of these lie in one
// temporary directory made for the process and removed at its end.
//
// Input: a byte of flags, then the hive texts. Flags: bit 0 the current
// user's hive is given, bit 1 the machine's; bit 2 the command line gives
// "/B=/", bit 3 "/LC=100"; bit 4 the locale's decimal separator is "."
// (else ","); bits 5-7 the form of the files (below). With both hives a
// 16-bit length cuts the user's text from the machine's. In the hive texts
// "{BASE}" stands for the database directory (with its trailing '/').
//
// Forms: 0 the hives are files; 1 the user's hive is a symbolic link to a
// file outside the hive folder holding its text, 2 a dangling link, 3 a
// FIFO; 4 the user's text grown to 1 MiB less the next byte by a comment
// line at its start (that byte comes right after the flags); 5 the user hive's lock file is a link to a file
// outside, 6 a FIFO; 7 the machine's hive is a link to a file outside. No
// link is ever followed: a link or a FIFO reads as no file, what a link
// points to keeps its bytes (a dangling link's target is never made), and a
// hive is never written past 1 MiB (a save that would is refused, leaving
// the file). Every line of a hive is read under the section that its
// nearest header above opens when that header is read alone, and none is
// read under a header that does not read.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/Environnement.h"
#include "app/MainModel.h"
#include "app/StockageRegistre.h"
#include "common/FormatSettings.h"
#include "common/TextCore.h"
#include "fuzz/Support.h"
#include "fuzz/VerifieModele.h"
#include "platform/Registry.h"
#include "tools/Writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace trev;
using trev::fuzz::Verifie;
namespace fs = std::filesystem;

// Every item a save writes, in its order: the placement, the six
// properties, the thirteen values.
const char* const kEcrits[] = {
    "Placement.Left",         "Placement.Top",         "Placement.State",          "CmbxTypeAmont.ItemIndex",
    "CmbxTypeAval.ItemIndex", "IInst.StateOn",         "CmbxNormeAmont.ItemIndex", "CmbxNormeAval.ItemIndex",
    "Bullesdaide1.Checked",   "CmbxConstructeur_Name", "CmbxCalibreAmont_Value",   "CmbxRefAmont_ItemIndex",
    "CmbxConstructeurAval_Name", "CmbxCalibreAval_Value", "CmbxRefAval_ItemIndex", "DataBase",
    "Limite_Cal",             "SelectedFunction",      "Apparence_Index",          "FicheModale",
    "CmbxRefAmont_Value",     "CmbxRefAval_Value",
};
constexpr std::size_t kNbEcrits = std::size(kEcrits);
// Positions in that list: the placement's state (read only when both
// coordinates convert), the database directory and the rating ceiling.
constexpr std::size_t kEtat = 2, kDataBase = 15, kLimite = 16;

// The files of a directory tree with their sizes and times of change.
using TEtat = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;

TEtat Etat(const fs::path& dir) {
    TEtat etat;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code e2;
        const auto taille = it->is_regular_file(e2) ? it->file_size(e2) : 0;
        etat[fs::relative(it->path(), dir, e2).string()] = {taille, it->last_write_time(e2)};
    }
    return etat;
}

// The bytes of a regular file (never through a link, never from a FIFO);
// "<none>" for anything else.
std::string Lit(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "<none>";
    struct stat st {};
    std::string out;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "<none>";
    }
    char tampon[65536];
    for (ssize_t n; (n = ::read(fd, tampon, sizeof tampon)) > 0;) out.append(tampon, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

bool EstLien(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

// The lines of a hive as read, worked out line by line: each line read
// alone, under the key that the nearest header above opens when read
// alone; nothing under a header that does not read alone.
std::vector<THiveText::TLine> LignesAttendues(std::string_view octets) {
    std::vector<THiveText::TLine> out;
    std::string cle;
    bool utilisable = true, perdue = false;
    while (!octets.empty()) {
        const std::size_t lf = octets.find('\n');
        const std::string_view brute = octets.substr(0, lf);
        octets.remove_prefix(lf == std::string_view::npos ? octets.size() : lf + 1);
        std::string_view corps = brute;
        if (corps.substr(0, 3) == "\xEF\xBB\xBF") corps.remove_prefix(3);
        while (!corps.empty() && (corps.front() == ' ' || corps.front() == '\t')) corps.remove_prefix(1);
        const THiveText seule{std::string(brute) + "\n"};
        const auto& l = seule.Lines();
        if (!corps.empty() && corps.front() == '[') {
            perdue = l.empty() || l[0].kind != THiveText::TLineKind::Section;
            if (perdue) continue;
            cle = l[0].key;
            utilisable = l[0].usable;
            out.push_back(l[0]);
            continue;
        }
        if (perdue || l.empty()) continue;
        THiveText::TLine x = l[0];
        if (x.kind == THiveText::TLineKind::Value) {
            x.key = cle;
            x.usable = x.usable && utilisable;
        }
        out.push_back(std::move(x));
    }
    return out;
}

bool SectionsJustes(std::string_view octets) {
    const THiveText lu{octets};
    const auto attendu = LignesAttendues(octets);
    if (lu.Lines().size() != attendu.size()) return false;
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        const auto &a = lu.Lines()[i], &b = attendu[i];
        if (a.text != b.text || a.kind != b.kind || a.key != b.key || a.name != b.name || a.usable != b.usable ||
            a.equals != b.equals)
            return false;
    }
    return true;
}

// What stays the same for the whole process: a small database written
// once, and the directories that HOME and the XDG variables point at, so
// that nothing can reach the user's own files.
struct TCadre {
    trev::fuzz::TRepertoireTemp rep;
    fs::path base, garde, reg;
    std::string dirBase;
    TEtat etatBase;
    fs::path dehors;  // what the links point at, outside the hive folder

    TCadre() {
        base = rep.Chemin() / "base";
        dehors = rep.Chemin() / "dehors";
        garde = rep.Chemin() / "garde";
        reg = rep.Chemin() / "reg";
        fs::create_directories(base);
        fs::create_directories(reg);
        for (const char* d : {"home", "config", "xdg"}) fs::create_directories(garde / d);
        setenv("HOME", (garde / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (garde / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (garde / "xdg").c_str(), 1);
        setenv("TREVALONDER_REGISTRY_DIR", (garde / "config").c_str(), 1);
        dirBase = base.string() + "/";

        namespace w = writer;
        auto disj = [](const char* interne, const char* coupure, uint8_t techno, double calibre, int32_t noSel,
                       uint8_t offable = 0) {
            TDisjoncteurRec r = w::Disjoncteur(interne, coupure, techno, calibre);
            r.NoSel = noSel;
            r.NoSelInst = static_cast<int16_t>(offable ? noSel + 1 : 0);
            r.IInstOffable = offable;
            r.NoCDI = noSel + 100;
            r.NoCoord = noSel + 200;
            return r;
        };
        auto inter = [](const char* interne, const char* coupure, double calibre, int32_t no) {
            TInterrupteurRec r = w::Interrupteur(interne, coupure, 2, calibre);
            r.NoAsIcmDisj = no;
            return r;
        };
        w::EcritCatalogue(base / "ALP.dug", w::Entete("Alpha", "2020"),
                          std::vector<TDisjoncteurRec>{disj("A-MC-100", "KLX100", 1, 100, 10, 1),
                                                       disj("A-MC-160", "KLX160", 1, 160, 12),
                                                       disj("A-MC-100B", "KLX100B", 1, 100, 13),
                                                       disj("A-OU-800", "MTZ800", 7, 800, 14)});
        w::EcritCatalogue(base / "ALP.dmi", w::Entete("Alpha", "2020"),
                          std::vector<TDisjoncteurRec>{disj("A-C32", "C32", 2, 32, 20), disj("A-C16", "C16", 2, 16, 21),
                                                       disj("A-B10", "B10", 3, 10, 22)});
        w::EcritCatalogue(base / "ALP.itr", w::Entete("Alpha", "2020"),
                          std::vector<TInterrupteurRec>{inter("A-IN-63", "INS63", 63, 40),
                                                        inter("A-IN-100", "INS100", 100, 42)});
        w::EcritCatalogue(base / "BET.dug", w::Entete("B\xC3\xA9ta", "2021", 1),
                          std::vector<TDisjoncteurRec>{disj("B-MC-250", "BX250", 1, 250, 50)});
        w::EcritTable(base / "ALP380.sel", std::vector<TLigneTable>{{10, 10, 2.0}, {11, 10, 1500.0}, {10, 21, -2.0}});
        w::EcritTable(base / "ALP220.cdi", std::vector<TLigneTable2>{{110, 42, 5.0, 10.0}});
        w::EcritTable(base / "ALP240.cor", std::vector<TLigneTable>{{210, 220, 36}});
        w::EcritTable(base / "BET380.sel", std::vector<TLigneTable>{{50, 50, 2.0}});
        w::EcritFichier(base / "Trevalonder7DB.inf", "");
        etatBase = Etat(base);
    }
};

TCadre& Cadre() {
    static TCadre cadre;
    return cadre;
}

// The hive text with "{BASE}" replaced by the database directory.
std::string AvecBase(std::string s) {
    const std::string jeton = "{BASE}";
    for (auto p = s.find(jeton); p != std::string::npos; p = s.find(jeton, p + Cadre().dirBase.size()))
        s.replace(p, jeton.size(), Cadre().dirBase);
    return s;
}

// A store that notes what goes through it.
class TTemoin : public IStockage {
public:
    explicit TTemoin(IStockage& s) : s_(s) {}
    std::optional<TValeur> Lit(const std::string& nom) override {
        ++lus[nom];
        auto v = s_.Lit(nom);
        if (v) valeursLues[nom] = *v;
        return v;
    }
    void Ecrit(const std::string& nom, const TValeur& v) override {
        ecrits.emplace_back(nom, v);
        s_.Ecrit(nom, v);
    }
    bool Termine() override {
        ++termine;
        return s_.Termine();
    }
    std::map<std::string, int> lus;
    std::map<std::string, TValeur> valeursLues;
    std::vector<std::pair<std::string, TValeur>> ecrits;
    int termine = 0;

private:
    IStockage& s_;
};

bool Pareil(const TValeur& a, const TValeur& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return (std::isnan(*x) && std::isnan(y)) || (*x == y && std::signbit(*x) == std::signbit(y));
    }
    return a == b;
}

// The value as the save writes it: Booleans as text.
TValeur CommeEcrit(const TValeur& v) {
    if (const auto* b = std::get_if<bool>(&v)) return std::string(*b ? "TRUE" : "FALSE");
    return v;
}

// Whether the save may have replaced or dropped that line: a value of one
// of its items under the program key, names compared as the registry
// compares them.
bool Remplacable(const THiveText::TLine& l) {
    if (l.kind != THiveText::TLineKind::Value || !l.usable || !SameTextLocale(l.key, kCleProgramme)) return false;
    for (const char* n : kEcrits)
        if (SameTextLocale(l.name, n)) return true;
    return false;
}

// Every line of `avant` that the save may not replace stands in `apres`,
// as it was and in the same order.
bool LignesGardees(const THiveText& avant, const THiveText& apres) {
    const auto& lignes = apres.Lines();
    std::size_t j = 0;
    for (const THiveText::TLine& l : avant.Lines()) {
        if (Remplacable(l)) continue;
        while (j < lignes.size() && lignes[j].text != l.text) ++j;
        if (j == lignes.size()) {
            std::fprintf(stderr, "line not kept: %s\n", l.text.c_str());
            return false;
        }
        ++j;
    }
    return true;
}

void VerifieEtat(const TMainModel& m) {
    fuzz::VerifieListes(m);
    Verifie(m.Afficherunefichematriel1.Checked == m.FicheModale && m.Afficherdeuxfichesmatriel1.Checked != m.FicheModale,
            "one of the two sheet items is checked, as FicheModale says");
    int coches = 0;
    for (TElementMenu* e : const_cast<TMainModel&>(m).ElementsApparence()) coches += e->Checked;
    Verifie(coches <= 1, "at most one style item is checked");
}

// Runs a step as the window's first show does; an exception there would
// leave the window never ready.
template <class F>
void Etape(const char* quoi, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception in %s: %s\n", quoi, e.what());
        std::abort();
    }
}

// The registry points at the process's guard directory again when the
// input is done.
struct TRegistreIci {
    explicit TRegistreIci(const std::string& dir) { SetRegistryDir(dir); }
    ~TRegistreIci() {
        SetRegistryDir("");
        RacineRegistre() = TRacine::CurrentUser;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCadre& cadre = Cadre();
    trev::fuzz::TOctets in(data, size);
    const uint8_t drapeaux = in.Octet();
    const bool avecUtilisateur = drapeaux & 1, avecMachine = drapeaux & 2;
    const int forme = drapeaux >> 5;
    const std::size_t visee = kMaxHiveFileSize - (forme == 4 ? in.Octet() : 0);
    std::string texteUtilisateur, texteMachine;
    if (avecUtilisateur && avecMachine) {
        texteUtilisateur = in.Morceau(in.Mot());
        texteMachine = in.Reste();
    } else {
        (avecUtilisateur ? texteUtilisateur : texteMachine) = in.Reste();
    }
    texteUtilisateur = AvecBase(texteUtilisateur);
    texteMachine = AvecBase(texteMachine);
    std::vector<std::string> args;
    if (drapeaux & 4) args.push_back("/B=/");
    if (drapeaux & 8) args.push_back("/LC=100");
    FormatSettings().DecimalSeparator = (drapeaux & 16) ? "." : ",";
    if (forme == 4 && avecUtilisateur && texteUtilisateur.size() + 3 <= visee)
        texteUtilisateur = ";" + std::string(visee - texteUtilisateur.size() - 2, '-') + "\n" + texteUtilisateur;

    // The hives lie in the same folder from input to input (the settings
    // library keeps what it read of a file by the file's name), emptied
    // first.
    const fs::path& reg = cadre.reg;
    std::error_code ec;
    fs::remove_all(reg, ec);
    fs::create_directory(reg, ec);
    const TRegistreIci registre(reg.string() + "/");
    const std::string fichierUtilisateur = HiveFileName(HKEY_CURRENT_USER);
    const std::string fichierMachine = HiveFileName(HKEY_LOCAL_MACHINE);
    Verifie(fs::path(fichierUtilisateur).parent_path() == reg && fs::path(fichierMachine).parent_path() == reg,
            "both hives lie in the temporary directory");
    fs::remove_all(cadre.dehors, ec);
    fs::create_directory(cadre.dehors, ec);
    const fs::path cible = cadre.dehors / "cible";
    // The entry planted in the hive folder besides the hives, and what the
    // target outside holds (none: it does not exist).
    fs::path plante;
    std::optional<std::string> texteDehors;
    auto ecrit = [](const fs::path& p, const std::string& t) {
        std::ofstream o(p, std::ios::binary | std::ios::trunc);
        o << t;
    };
    const std::string verrou = fichierUtilisateur + ".lock";
    if (avecUtilisateur) {
        if (forme == 1 || forme == 2) {
            if (forme == 1) ecrit(cible, *(texteDehors = texteUtilisateur));
            fs::create_symlink(cible, fichierUtilisateur, ec);
        } else if (forme == 3) {
            ::mkfifo(fichierUtilisateur.c_str(), 0600);
        } else {
            ecrit(fichierUtilisateur, texteUtilisateur);
        }
    }
    if (avecMachine) {
        if (forme == 7) {
            ecrit(cible, *(texteDehors = texteMachine));
            fs::create_symlink(cible, fichierMachine, ec);
        } else {
            ecrit(fichierMachine, texteMachine);
        }
    }
    if (forme == 5) {
        ecrit(cible, *(texteDehors = "lock"));
        fs::create_symlink(cible, verrou, ec);
        plante = verrou;
    } else if (forme == 6) {
        ::mkfifo(verrou.c_str(), 0600);
        plante = verrou;
    }
    const bool utilisateurFichier = avecUtilisateur && (forme == 0 || forme >= 4);
    const bool machineFichier = avecMachine && forme != 7;
    if (utilisateurFichier) Verifie(SectionsJustes(texteUtilisateur), "the user's hive: every line under its section");
    if (machineFichier) Verifie(SectionsJustes(texteMachine), "the machine's hive: every line under its section");
    const THiveText avant = ReadHiveFile(fichierUtilisateur);
    Verifie(utilisateurFichier || avant.Lines().empty(), "a link or a FIFO reads as no file");
    const std::string octetsAvant = Lit(fichierUtilisateur);

    // The start-up: the installation check chooses the hive read first.
    TDemarrage env = EnvironnementProgramme();
    int messages = 0, fin = -1;
    env.MessageInstallation = [&](const std::string&) { ++messages; };
    env.TermineProcessus = [&](int code) { fin = code; };
    TParametresDemarrage params;
    bool installe = false;
    Etape("the start-up", [&] {
        LitParametresDemarrage(args, env, params);
        installe = fin == -1;
    });

    bool sauve = false;
    if (installe) {
        Verifie(messages == 0, "an installed program starts silently");
        const TRacine lue = RacineRegistre();
        Verifie(lue == TRacine::CurrentUser || (lue == TRacine::LocalMachine && avecMachine),
                "the settings are read from a hive that was found");

        TMainModel m(params);
        TValeur limiteLue;
        m.MessageErreurRepertoire = [](const std::string&) {};
        // The window: takes the placement read, tells it back at the save.
        TPlacement placement{100, 100, 0};
        m.FormStorage1.AppliquePlacement = [&](const TPlacement& p) { placement = p; };
        m.FormStorage1.PlacementFenetre = [&] { return placement; };
        // The first show: the store reads the hive found at start-up.
        {
            TStockageRegistre store(IndexRacine(lue), kCleProgramme);
            TTemoin temoin(store);
            Etape("the restore", [&] { m.FormStorage1.RestoreFormPlacement(temoin); });
            Verifie(m.FormStorage1.Restored() && m.Pret, "the restore ends with the window ready");
            for (std::size_t k = 0; k < kNbEcrits; ++k) {
                const auto it = temoin.lus.find(kEcrits[k]);
                const int n = it == temoin.lus.end() ? 0 : it->second;
                Verifie(n == 1 || (k == kEtat && n == 0), "each stored item is read once");
            }
            Verifie(temoin.lus.size() <= kNbEcrits, "nothing else is read");
            const auto limite = temoin.valeursLues.find(kEcrits[kLimite]);
            limiteLue = limite == temoin.valeursLues.end() ? TValeur(0.0) : limite->second;
            VerifieEtat(m);
            Verifie(m.Params.LimiteCalibre != 0, "a rating ceiling is set");
        }
        // The show handler: every later read and the save use the user's hive.
        RacineRegistre() = TRacine::CurrentUser;
        {
            TStockageRegistre store(IndexRacine(RacineRegistre()), kCleProgramme);
            TTemoin temoin(store);
            bool ok = false;
            Etape("the save", [&] { ok = m.FormStorage1.SaveFormPlacement(temoin); });
            // Only a hive grown near the limit may refuse the save; it is
            // then left as it was.
            Verifie(temoin.termine == 1, "the save is tried once");
            Verifie(ok || (forme == 4 && Lit(fichierUtilisateur) == octetsAvant), "the save is written");
            sauve = ok;
            Verifie(temoin.ecrits.size() == kNbEcrits, "every item is written once");
            for (std::size_t k = 0; k < kNbEcrits; ++k) Verifie(temoin.ecrits[k].first == kEcrits[k], "items in order");
            const TValeur& base = temoin.ecrits[kDataBase].second;
            Verifie(std::holds_alternative<std::string>(base) && std::get<std::string>(base) == m.Base,
                    "the database directory is written as a string");
            Verifie(Pareil(temoin.ecrits[kLimite].second, CommeEcrit(limiteLue)),
                    "the rating ceiling is written back as it was read");

            // The saved file reads back whole.
            TStockageRegistre relu(1, kCleProgramme);
            for (const auto& [nom, valeur] : ok ? temoin.ecrits : decltype(temoin.ecrits)()) {
                const auto v = relu.Lit(nom);
                Verifie(v && Pareil(*v, valeur), "a value written reads back as it was written");
            }
        }
    } else {
        Verifie(fin == 255 && messages == 1, "a missing installation ends with 255 after one message");
    }

    // Nothing else was written, nor lost.
    if (machineFichier) Verifie(Lit(fichierMachine) == texteMachine, "the machine's hive is never written");
    if (forme == 7 && avecMachine) Verifie(EstLien(fichierMachine), "the machine's hive is never replaced");
    if (texteDehors) Verifie(Lit(cible) == *texteDehors, "what a link points at keeps its bytes");
    else Verifie(!fs::exists(fs::symlink_status(cible, ec)), "a dangling link's target is never made");
    const std::string apres = Lit(fichierUtilisateur);
    Verifie(apres == "<none>" || apres.size() <= kMaxHiveFileSize, "no hive is written past what a read takes");
    if (!installe) {
        if (utilisateurFichier)
            Verifie(apres == texteUtilisateur, "a program that ends writes nothing");
        else if (avecUtilisateur)
            Verifie(apres == "<none>", "a program that ends replaces no link nor FIFO");
        else
            Verifie(!fs::exists(fs::symlink_status(fichierUtilisateur, ec)), "a program that ends makes no hive");
    } else if (sauve) {
        Verifie(THiveText(apres).Bytes() == apres, "the saved hive reads whole: no line of it is dropped");
        Verifie(LignesGardees(avant, THiveText(apres)), "every other line of the hive is kept");
        Verifie(SectionsJustes(apres), "the saved hive: every line under its section");
    }
    // A save takes the lock, which removes whatever was planted there.
    for (const auto& e : fs::recursive_directory_iterator(reg, ec)) {
        const fs::path& p = e.path();
        Verifie(p == fichierUtilisateur || (avecMachine && p == fichierMachine) || (!installe && p == plante),
                "only the hives are in their folder");
    }
    Verifie(fs::is_empty(cadre.garde / "home", ec) && fs::is_empty(cadre.garde / "config", ec) &&
                fs::is_empty(cadre.garde / "xdg", ec),
            "nothing is written where HOME and XDG point");
    Verifie(Etat(cadre.base) == cadre.etatBase, "the database is left as it was");
    return 0;
}
