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
// (else ","). With both hives a 16-bit length cuts the user's text from the
// machine's. In the hive texts "{BASE}" stands for the database directory
// (with its trailing '/').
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

std::string Lit(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What stays the same for the whole process: a small database written
// once, and the directories that HOME and the XDG variables point at, so
// that nothing can reach the user's own files.
struct TCadre {
    trev::fuzz::TRepertoireTemp rep;
    fs::path base, garde, reg;
    std::string dirBase;
    TEtat etatBase;

    TCadre() {
        base = rep.Chemin() / "base";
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
    {
        std::ofstream u;
        if (avecUtilisateur) {
            u.open(fichierUtilisateur, std::ios::binary | std::ios::trunc);
            u << texteUtilisateur;
        }
        std::ofstream m;
        if (avecMachine) {
            m.open(fichierMachine, std::ios::binary | std::ios::trunc);
            m << texteMachine;
        }
    }
    const THiveText avant = ReadHiveFile(fichierUtilisateur);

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
            Verifie(ok && temoin.termine == 1, "the save is written");
            Verifie(temoin.ecrits.size() == kNbEcrits, "every item is written once");
            for (std::size_t k = 0; k < kNbEcrits; ++k) Verifie(temoin.ecrits[k].first == kEcrits[k], "items in order");
            const TValeur& base = temoin.ecrits[kDataBase].second;
            Verifie(std::holds_alternative<std::string>(base) && std::get<std::string>(base) == m.Base,
                    "the database directory is written as a string");
            Verifie(Pareil(temoin.ecrits[kLimite].second, CommeEcrit(limiteLue)),
                    "the rating ceiling is written back as it was read");

            // The saved file reads back whole.
            TStockageRegistre relu(1, kCleProgramme);
            for (const auto& [nom, valeur] : temoin.ecrits) {
                const auto v = relu.Lit(nom);
                Verifie(v && Pareil(*v, valeur), "a value written reads back as it was written");
            }
        }
    } else {
        Verifie(fin == 255 && messages == 1, "a missing installation ends with 255 after one message");
    }

    // Nothing else was written, nor lost.
    if (avecMachine) Verifie(Lit(fichierMachine) == texteMachine, "the machine's hive is never written");
    if (!installe) {
        if (avecUtilisateur)
            Verifie(Lit(fichierUtilisateur) == texteUtilisateur, "a program that ends writes nothing");
        else
            Verifie(!fs::exists(fichierUtilisateur), "a program that ends makes no hive");
    } else {
        const std::string apres = Lit(fichierUtilisateur);
        Verifie(THiveText(apres).Bytes() == apres, "the saved hive reads whole: no line of it is dropped");
        Verifie(LignesGardees(avant, THiveText(apres)), "every other line of the hive is kept");
    }
    for (const auto& e : fs::recursive_directory_iterator(reg, ec)) {
        const fs::path& p = e.path();
        Verifie(p == fichierUtilisateur || (avecMachine && p == fichierMachine), "only the hives are in their folder");
    }
    Verifie(fs::is_empty(cadre.garde / "home", ec) && fs::is_empty(cadre.garde / "config", ec) &&
                fs::is_empty(cadre.garde / "xdg", ec),
            "nothing is written where HOME and XDG point");
    Verifie(Etat(cadre.base) == cadre.etatBase, "the database is left as it was");
    return 0;
}
