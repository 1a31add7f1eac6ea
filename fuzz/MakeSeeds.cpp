// Writes the seed inputs of every fuzz target into <fuzz dir>/corpus/<target>/,
// named seed-<what>: small, valid inputs of each target's layout that reach
// its main paths, written with the catalogue writer. Running it again
// writes the same bytes.
//
// Usage: trev_fuzz_seeds <fuzz directory>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/Noms.h"
#include "tests/gridlib/DataSheetGrids.h"
#include "tests/sheets/EnregistrementsComplets.h"
#include "tools/Writer.h"

namespace {

using namespace trev;
namespace fs = std::filesystem;

template <class T>
void Ajoute(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void Octet(std::string& out, int v) { out += static_cast<char>(static_cast<uint8_t>(v)); }
void Mot(std::string& out, int v) { Ajoute(out, static_cast<uint16_t>(v)); }

struct Ecrivain {
    fs::path racine;
    int ecrits = 0;
    void operator()(const std::string& cible, const std::string& nom, const std::string& octets) {
        const fs::path dir = racine / "corpus" / cible;
        fs::create_directories(dir);
        writer::EcritFichier(dir / ("seed-" + nom), octets);
        ++ecrits;
    }
};

// ---- Catalogue reader ---------------------------------------------------------

std::string Breakers() {
    TEnteteFichier e = writer::Entete("Fabricant \xC3\xA9", "2024", 1, 3);
    std::vector<TDisjoncteurRec> r = {writer::Disjoncteur("INT-1", "NS100N", 1, 100),
                                      writer::Disjoncteur("INT-2", "NS160N", 7, 160)};
    r[1].Ref_Decl.Len = 30;  // a length byte above the capacity
    std::memset(r[1].Ref_Decl.Chars, 0x80, sizeof r[1].Ref_Decl.Chars);
    return writer::OctetsCatalogue(e, r);
}

std::string Switches() {
    TEnteteFichier e = writer::Entete("Fab", "2020", 0, 0);
    return writer::OctetsCatalogue(e, std::vector<TInterrupteurRec>{writer::Interrupteur("I-1", "INS40", 2, 40),
                                                                    writer::Interrupteur("I-2", "INS63", 3, 63)});
}

void Catalogue(Ecrivain& w) {
    const std::string b = Breakers(), s = Switches();
    w("catalogue", "breakers", std::string(1, '\0') + b);
    w("catalogue", "switches", std::string(1, '\0') + s);
    w("catalogue", "breakers-cut", std::string(1, '\0') + b + std::string(100, 'x'));
    w("catalogue", "other-size", std::string(1, '\1') + b);
    w("catalogue", "zero-size", std::string(1, '\2') + b);
    {
        std::string in(1, '\3');
        Mot(in, 12);
        w("catalogue", "own-size", in + s);
    }
    w("catalogue", "capacity-plus-one", std::string(1, static_cast<char>(0x44 | 0x30)) + b.substr(0, 166 + 769));
    w("catalogue", "cache", std::string(1, '\x08') + b);
    w("catalogue", "short-header", std::string(1, '\0') + b.substr(0, 100));
    w("catalogue", "empty", std::string(1, '\0'));
}

// ---- Pair table and verdict -----------------------------------------------------

// The control block of the pair-table target, in its reading order.
struct Controle {
    int fonction = 1, tension = 1, typeAmont = 0, typeAval = 0, normeAmont = 0, drapeaux = 2, separateur = 0;
    int calibreAmont = 1, noCoord = 10, noSel = 20, noSelInst = 21, noRenf = 30, noCdi = 40;
    double irThMin = 32, kSurclas = 0, irMagMin = 10;
    int calibreAval = 0, noCoordAval = 11, noSelAval = 22, noInter = 50;

    std::string Octets() const {
        std::string o;
        for (int v : {fonction, tension, typeAmont, typeAval, normeAmont, drapeaux, separateur, calibreAmont}) Octet(o, v);
        for (int v : {noCoord, noSel, noSelInst, noRenf, noCdi}) Mot(o, v);
        for (double v : {irThMin, kSurclas, irMagMin}) Ajoute(o, v);
        Octet(o, calibreAval);
        for (int v : {noCoordAval, noSelAval, noInter}) Mot(o, v);
        return o;
    }
};

void Tables(Ecrivain& w) {
    Controle c;
    // Selectivity 400 V: a limit, then the same pair again (the first wins).
    w("tables", "sel-limit",
      c.Octets() + writer::OctetsTable(std::vector<TLigneTable>{{1, 2, 5}, {20, 22, 1500}, {20, 22, 2}}));
    w("tables", "sel-total", c.Octets() + writer::OctetsTable(std::vector<TLigneTable>{{20, 22, 2.0}}));
    c.drapeaux = 1;  // switch off, breaker that can switch its trip off: NoSelInst keys
    w("tables", "sel-inst-off", c.Octets() + writer::OctetsTable(std::vector<TLigneTable>{{21, 22, -2.0}}) + "xyz");
    c.drapeaux = 2;
    c.tension = 2;  // reinforced
    w("tables", "csr", c.Octets() + writer::OctetsTable(std::vector<TLigneTable2>{{30, 22, 25, 1500}}));
    c.fonction = 0;
    c.tension = 0;  // association 240 V
    w("tables", "cor", c.Octets() + writer::OctetsTable(std::vector<TLigneTable>{{10, 11, 36}}));
    c.fonction = 2;
    c.tension = 4;
    c.typeAval = 7;  // coordination 690 V with a switch
    w("tables", "cdi", c.Octets() + writer::OctetsTable(std::vector<TLigneTable2>{{40, 50, -1, 30}}));
    // Modular C 32 A over 16 A without the pair: the indicative limit.
    c = Controle{};
    c.typeAmont = 2;
    c.typeAval = 2;
    c.separateur = 1;
    w("tables", "limit", c.Octets() + writer::OctetsTable(std::vector<TLigneTable>{{1, 1, 3}}));
    w("tables", "empty-table", c.Octets());
}

// ---- Database directory and moves -------------------------------------------------

// A file of a fixed name: base, token and extension by their positions.
void Fichier(std::string& in, int base, int jeton, int ext, const std::string& octets, int genre = fuzz::kFichier) {
    Octet(in, genre);
    Octet(in, base);
    Octet(in, jeton);
    Octet(in, ext);
    Mot(in, static_cast<int>(octets.size()));
    in += octets;
}

// The restored choices: separator, trailing '/', ceiling, code, texts,
// positions and the switch.
std::string Choix(int code, const std::string& constructeur, const std::string& ref, int indexRef) {
    std::string o;
    Octet(o, 0);
    Octet(o, 0);
    Octet(o, 0);
    Octet(o, code);
    for (const std::string& t : {constructeur, std::string(), ref, std::string()}) {
        Octet(o, static_cast<int>(t.size()));
        o += t;
    }
    Octet(o, indexRef);
    Octet(o, indexRef);
    Octet(o, 1);
    return o;
}

void Base(Ecrivain& w) {
    // The sheets' target takes the same inputs.
    auto seed = [&](const std::string& nom, const std::string& in) {
        w("base", nom, in);
        w("fiches", nom, in);
    };
    using namespace fuzz;
    // ABC: every kind of breaker and switch, and a table of each function.
    TEnteteFichier e = writer::Entete("Vor", "2024", 0, 3);
    std::vector<TDisjoncteurRec> dug = {writer::Disjoncteur("D1", "MC100", 1, 100), writer::Disjoncteur("D2", "MC160", 1, 160),
                                        writer::Disjoncteur("D3", "OU800", 7, 800)};
    dug[0].NoSel = 1;
    dug[0].NoCoord = 1;
    dug[1].NoSel = 2;
    dug[1].IInstOffable = 1;
    dug[1]._3P3D = 1;
    std::vector<TDisjoncteurRec> dmi = {writer::Disjoncteur("M1", "C32", 2, 32), writer::Disjoncteur("M2", "C16", 2, 16),
                                        writer::Disjoncteur("M3", "B10", 3, 10)};
    dmi[0].IrThMin = 32;
    std::string in;
    Fichier(in, 0, 0, 0, writer::OctetsCatalogue(e, dug));
    Fichier(in, 0, 0, 1, writer::OctetsCatalogue(e, dmi));
    Fichier(in, 0, 0, 2, writer::OctetsCatalogue(e, dmi));
    Fichier(in, 0, 0, 5,
            writer::OctetsCatalogue(e, std::vector<TInterrupteurRec>{writer::Interrupteur("I1", "IN40", 2, 40)}));
    Fichier(in, 0, 2, 7, writer::OctetsTable(std::vector<TLigneTable>{{2, 1, 2.0}, {1, 1, -2}}));
    Fichier(in, 0, 1, 6, writer::OctetsTable(std::vector<TLigneTable>{{1, 1, 50}}));
    Fichier(in, 0, 2, 8, writer::OctetsTable(std::vector<TLigneTable2>{{0, 1, 25, 1500}}));
    Fichier(in, 0, 1, 9, writer::OctetsTable(std::vector<TLigneTable2>{{0, 0, 5, 7}}));
    Octet(in, kFinFichiers);
    std::string moves;
    for (int m : std::initializer_list<int>{kSpinner, 1, kRefAmont, 1, kCalibreAmont, 1, kIInst, 0, kTypeAmont, 2, kTypeAval, 2,
                  kSpinner, 0x81, kSpinner, 2, kTypeAval, 7, kSpinner, 0, kVerdict, 0, kRecharge, 0})
        Octet(moves, m);
    seed("abc", in + Choix(5, "Vor 2024 ", "MC160", 0xFF) + moves);  // code 12

    // An upstream-only catalogue, a manufacturer with its motor catalogue,
    // a locked-like FIFO table, a directory and links named like catalogues.
    std::string in2;
    TEnteteFichier moteur = writer::Entete("Mot", "2023", 1, 4);
    Fichier(in2, 2, 0, 0, writer::OctetsCatalogue(e, dug));
    Fichier(in2, 2, 6, 0, writer::OctetsCatalogue(writer::Entete("Vor", "amont", 0, 0), dug));
    Fichier(in2, 7, 0, 3, writer::OctetsCatalogue(moteur, std::vector<TDisjoncteurRec>{writer::Disjoncteur("T1", "GV2", 5, 10)}));
    Fichier(in2, 2, 2, 7, std::string(), kFifo);
    Fichier(in2, 3, 0, 0, std::string(), kRepertoire);
    Fichier(in2, 8, 0, 4, std::string(), kLien | kLienVersEntree);
    Fichier(in2, 8, 0, 1, std::string(), kLien);
    Fichier(in2, 5, 0, 0, writer::OctetsCatalogue(e, dug).substr(0, 170), kFichier | kNomLong);
    Octet(in2, kFinFichiers);
    std::string moves2;
    for (int m : std::initializer_list<int>{kConstructeurAmont, 1, kConstructeurAval, 1, kSpinner, 1, kConstructeurAmont, 0, kRefAval, 1})
        Octet(moves2, m);
    seed("amont-moteur", in2 + Choix(2, "", "MC", 0xFF) + moves2);
    seed("empty", std::string(1, static_cast<char>(kFinFichiers)));

    // For the data sheets: codes outside their lists, empty markers, values
    // outside their columns' bounds, texts longer than their fields, a
    // header whose format has no name and whose dates are no dates.
    TEnteteFichier bizarre = writer::Entete("Fab \x80\x9F", "9999", -1, 3);
    bizarre.Titre.Len = 200;
    std::memset(bizarre.Titre.Chars, 0xE9, sizeof bizarre.Titre.Chars);
    bizarre.DateCreation = std::numeric_limits<double>::quiet_NaN();
    bizarre.DateMaj = 1e300;
    TDisjoncteurRec d = writer::Disjoncteur("S1", "MC100", 17, 100);
    d.Declencheur = static_cast<int16_t>(0x8001), d.TypeDecl = 200, d.ReglInIr = 0, d.TypeSelLogic = 255;
    d.Icm60 = -5, d.InstMax = 1e30f, d.KSurclasCC = std::numeric_limits<float>::quiet_NaN(), d.Cal20 = 1e308;
    d.TempoMinCR = std::numeric_limits<int32_t>::min(), d.NoCoord = -7, d.TolCrCC = 255;
    std::memset(&d._1P1D, 7, 8);
    TDisjoncteurRec d2 = writer::Disjoncteur("S2", "MC160", 0, 160);
    d2.Declencheur = 333, d2.Ref_DR.Len = 255;
    std::memset(d2.Ref_DR.Chars, 0x81, sizeof d2.Ref_DR.Chars);
    TInterrupteurRec i = writer::Interrupteur("S3", "IN63", 9, 100);
    i.Techno = 0, i.Poles = 200, i.Differenciel = 4, i.Tcw1 = std::numeric_limits<float>::quiet_NaN(), i.Icw1 = 1e38f;
    i.Tcw2 = -1, i.Icw2 = 0.255f, i.TMax = 255, i.PU = -1, i.RetardMin = -3;
    std::string in3;
    Fichier(in3, 0, 0, 0, writer::OctetsCatalogue(bizarre, std::vector<TDisjoncteurRec>{d, d2}));
    Fichier(in3, 0, 0, 5, writer::OctetsCatalogue(bizarre, std::vector<TInterrupteurRec>{i}));
    Fichier(in3, 7, 0, 3, writer::OctetsCatalogue(bizarre, std::vector<TDisjoncteurRec>{d2}));
    Octet(in3, kFinFichiers);
    std::string moves3;
    for (int m : std::initializer_list<int>{kSpinner, 2, kTypeAval, 5, kTypeAmont, 0})
        Octet(moves3, m);
    seed("fiches", in3 + Choix(12, "", "", 0) + moves3);
}

// ---- Walks of the main window's choices -------------------------------------------

// A start code position and (action, entry) pairs; the actions are those of
// fuzz/Chemins.h by their numbers (10 function, 11 switch, 12 directory, 13
// voltage).
void Chemins(Ecrivain& w) {
    auto seed = [&](const std::string& nom, int code, std::initializer_list<int> paires) {
        std::string in;
        Octet(in, code);
        for (int b : paires) Octet(in, b);
        w("chemins", nom, in);
    };
    // Every action once, from selectivity at 400 V.
    seed("each-action", 0, {0, 4, 1, 2, 2, 1, 3, 1, 4, 1, 5, 1, 6, 2, 7, 1, 8, 3, 9, 1, 10, 2, 11, 1, 12, 0, 13, 0});
    // The upstream-only and motor catalogues, then coordination and back.
    seed("amont-moteur", 5, {0, 5, 1, 2, 1, 0, 0, 4, 5, 1, 6, 5, 6, 0, 6, 5, 10, 2, 11, 3, 10, 1, 13, 0, 0, 2});
}

// ---- Command line ---------------------------------------------------------------------

void Demarrage(Ecrivain& w) {
    auto seed = [&](const std::string& nom, int drapeaux, const std::vector<std::string>& textes) {
        std::string in;
        Octet(in, drapeaux);
        for (std::size_t k = 0; k < textes.size(); ++k) {
            if (k) in += '\0';
            in += textes[k];
        }
        w("demarrage", nom, in);
    };
    // Flags: bit 0 the user's key, bit 1 the machine's, bits 2-4 the
    // thousand separator, bit 5 the decimal one.
    seed("all-switches", 1 | (1 << 2), {"/base", "", "/a=essai", "/b=/", "/w=3", "/lc=1 000,5"});
    seed("machine-only", 2, {"", "\"/base\"", "/LC=63"});
    seed("not-installed", 0, {"/base", "/base"});
    seed("quotes-only", 1 | 2, {"\"\"", "\"\"", "/A=x"});
    seed("no-argument", 1, {"/base"});
    seed("negative-w", 1, {"/base", "", "/B=/", "/W=-1", "/LC=5"});
    seed("bad-w", 1, {"/base", "", "/B=/nonexistent", "/W=abc", "/LC=5"});
    seed("bad-lc", 1 | (1 << 5), {"/base", "", "/LC=1.5.2", "/A=A=B", "sans-egal"});
}

// ---- Text helpers ---------------------------------------------------------------------

void Texte(Ecrivain& w) {
    auto seed = [&](const std::string& nom, int choix, int n, double v, const std::string& s, const std::string& item) {
        std::string in;
        Octet(in, choix);
        Mot(in, n);
        Ajoute(in, v);
        in += s;
        in += '\0';
        in += item;
        w("texte", nom, in);
    };
    // Choice: bits 0-2 the separator (TAB ; blank é nbsp CR a €), bits 3-4
    // the decimal separator, bits 5-6 the thousand separator.
    seed("semicolon-fields", 1, 1, 1.5, "a;;b;b ;\r", "b");
    seed("tab-fields", 0, 2, -12345.6, "x\ty\tz\r", "z");
    seed("cp1252", 3, 0, 1e20, "\x80\x81\x8D\x9F\xA0\xE9\xFF", "\xC3\xA9");
    seed("number-nbsp", 4 | (0 << 3), 0, 0.1, "1\xC2\xA0" "234,5", "");
    seed("number-dot", 1 | (1 << 3) | (1 << 5), 3, 2.5e-7, "  -1.5E3 ", "1");
    seed("long", 2, 300, 999.999, std::string(300, ' ') + "a", " ");
    seed("hex", 1, 0, 0, "$7FFFFFFF", "0x10");
}

// ---- Stored settings ---------------------------------------------------------------

void Reglages(Ecrivain& w) {
    // Flags: bit 0 the user's hive, bit 1 the machine's, bit 2 "/B=/", bit 3
    // "/LC=100", bit 4 "." as decimal separator; with both hives a 16-bit
    // length of the user's. "{BASE}" is the target's database directory.
    auto seed = [&](const std::string& nom, int drapeaux, const std::string& utilisateur,
                    const std::string& machine = std::string()) {
        std::string in;
        Octet(in, drapeaux);
        if ((drapeaux & 3) == 3) {
            Mot(in, static_cast<int>(utilisateur.size()));
            in += utilisateur + machine;
        } else {
            in += (drapeaux & 1) ? utilisateur : machine;
        }
        w("reglages", nom, in);
    };
    const std::string cle = "[Software%5CVorn%5CTrevalonder7]\n";
    seed("user-all", 1,
         cle +
             "Placement.Left=int:120\nPlacement.Top=int:80\nPlacement.State=int:1\n"
             "CmbxTypeAmont.ItemIndex=int:0\nCmbxTypeAval.ItemIndex=int:1\nIInst.StateOn=str:FALSE\n"
             "CmbxNormeAmont.ItemIndex=int:0\nCmbxNormeAval.ItemIndex=int:0\nBullesdaide1.Checked=str:TRUE\n"
             "CmbxConstructeur_Name=str:Alpha 2020 \nCmbxCalibreAmont_Value=str:160\nCmbxRefAmont_ItemIndex=int:0\n"
             "CmbxConstructeurAval_Name=str:Alpha 2020 \nCmbxCalibreAval_Value=str:16\n"
             "CmbxRefAval_ItemIndex=int:1\nDataBase=str:{BASE}\nLimite_Cal=float:400.5\n"
             "SelectedFunction=int:12\nApparence_Index=int:4\nFicheModale=str:FALSE\n"
             "CmbxRefAmont_Value=str:KLX160\nCmbxRefAval_Value=str:C16\n");
    seed("machine-only", 2,
         std::string(),
         cle + "DataBase=\"str:\\\"{BASE}\\\"\"\nLimite_Cal=float:63\nSelectedFunction=int:101\n"
               "CmbxConstructeur_Name=str:B\xC3\xA9ta 2021 (Dastrelon)\n");
    seed("other-keys", 3,
         "[General]\nx=1\n[Software%5COther%5CProgram]\nkey=\"a, b\"\nn=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n" + cle +
             "Kept=str:yes\nwith%252Fslash=int:3\n",
         cle + "DataBase=str:{BASE}\nApparence_Index=int:8\nFicheModale=bool:false\n");
    seed("odd-values", 1 | 8 | 16,
         "[software%5Cvorn%5Ctrevalonder7]\n"
         "database=str:{BASE}\nPlacement.Left=str:-2147483648\nPlacement.Top=float:1e300\n"
         "CmbxTypeAmont.ItemIndex=int:99\nIInst.StateOn=str:Y\nBullesdaide1.Checked=int:0\n"
         "CmbxCalibreAmont_Value=str:1,5\nCmbxRefAmont_ItemIndex=int:2147483647\n"
         "CmbxRefAval_ItemIndex=str:-9\nLimite_Cal=str:abc\nSelectedFunction=str:x\n"
         "Apparence_Index=int:-7\nFicheModale=int:0\nCmbxRefAmont_Value=a,b\n");
    seed("corrupt-user", 3, "\x01\xFF[Software%5CVorn%5CTrevalonder7\nDataBase=str:{BASE}\n",
         cle + "DataBase=str:{BASE}\nLimite_Cal=float:nan\n");
    seed("command-line", 1 | 4, cle + "DataBase=str:{BASE}\nSelectedFunction=int:2\n");
    // Bits 5-7: the form of the files (links, FIFOs, a hive near 1 MiB).
    const std::string installe = cle + "DataBase=str:{BASE}\n";
    seed("link-user", 3 | 1 << 5, cle + "DataBase=str:/elsewhere/\n", installe);
    seed("dangling-user", 3 | 2 << 5, "", installe);
    seed("fifo-user", 3 | 3 << 5, "", installe);
    for (int marge : {0, 40, 255}) {
        std::string in;
        Octet(in, 1 | 4 << 5);
        Octet(in, marge);
        in += installe + "[Other\xFFProgram]\nDataBase=str:/foreign/\n";
        w("reglages", "near-limit-" + std::to_string(marge), in);
    }
    seed("link-lock", 1 | 5 << 5, installe);
    seed("fifo-lock", 1 | 6 << 5, installe);
    seed("link-machine", 3 | 7 << 5, installe, installe);
    seed("bad-headers", 1,
         installe + "[Other\xFFProgram]\nDataBase=str:/foreign/\n;c\n[Broken\nLimite_Cal=float:1\n" + cle +
             "[x\x01]\nSelectedFunction=int:2\n");
    seed("not-installed", 1, cle + "DataBase=str:\"\"\nSelectedFunction=int:1\n");
    // Objects' texts of the settings library: plain texts here. The first
    // one aborted the program (and this target's reading) when a library
    // decoded it.
    seed("variant", 1, "X=@Variant(\\0\\0\\0A)\n");
    seed("objects-everywhere", 3,
         "[General]\nX=@Variant(\\0\\0\\0A)\n" + cle +
             "DataBase=str:{BASE}\nX=@Variant(\\0\\0\\0A)\nSelectedFunction=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\f)\n"
             "Placement.Left=@Point(10 20)\nb=@ByteArray(\\xff\\0)\n\n[Other]\nl=@Invalid()\n",
         cle + "DataBase=str:{BASE}\nn=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\0)\n");
}

// ---- Grid library: clipboard blocks into a typed grid --------------------------------

// The choices byte, the block's ends, the single cell, then the text.
std::string Bloc(int choix, int col, int row, int col2, int row2, const std::string& texte) {
    std::string in;
    for (int b : {choix, col, row, col2, row2, 3, 2}) Octet(in, b);
    return in + texte;
}

// Rows of the grid's own sample texts, TAB and CR LF.
std::string Lignes(const std::vector<gridlib::fixture::Column>& cols, int rows, char decimal) {
    std::string out, t;
    for (int r = 1; r <= rows; ++r)
        for (std::size_t c = 1; c <= cols.size(); ++c) {
            gridlib::fixture::SampleText(cols[c - 1], static_cast<std::int32_t>(c), r, t);
            for (char& ch : t)
                if (ch == '.') ch = decimal;
            out += t + (c == cols.size() ? "\r\n" : "\t");
        }
    return out;
}

void Grille(Ecrivain& w) {
    const auto breaker = gridlib::fixture::BreakerColumns();
    const auto sw = gridlib::fixture::SwitchColumns();
    // Bit 0 the switch grid, bits 1-2 the float format, bit 3 filled, bit 4 one cell too.
    w("grille", "breaker-rows", Bloc(0x00, 1, 1, 137, 3, Lignes(breaker, 2, '.')));
    w("grille", "switch-rows-comma", Bloc(0x01 | 2 << 1 | 8, 1, 4, 61, 6, Lignes(sw, 3, ',')));
    w("grille", "data-ends", Bloc(0x08 | 16, 0xFF, 0xFF, 0xFF, 0xFF, "x\t12,5\t1\r\n\t\t\r\n"));
    w("grille", "header-row", Bloc(0x08, 1, 0xFE, 5, 0xFE, "Ref\tCalibre\t\tIcm\r\n"));
    w("grille", "lf-and-cr", Bloc(0x08 | 1 << 1, 3, 2, 20, 9, "1250,5\n-3\r7\r\n\"2\"\t\t\t0x10"));
    w("grille", "lists", Bloc(0x09, 5, 1, 6, 12, "sans\tInterrupteur\nOuvert\tINTER-SECT\n \t\n?\t\xE9"));
    w("grille", "beyond", Bloc(0x08 | 16, 140, 20, 2, 1, std::string("a\0b\tc", 5)));
    w("grille", "empty", Bloc(0, 1, 1, 1, 1, ""));
}

// ---- Record binding: a breaker and a switch record through the sheets' grids ------------

// The choices byte, then the two records.
template <class B, class S>
std::string Fiches(int choix, const B& disjoncteur, const S& interrupteur) {
    std::string in;
    Octet(in, choix);
    Ajoute(in, disjoncteur);
    Ajoute(in, interrupteur);
    return in;
}

void Liaison(Ecrivain& w) {
    const TDisjoncteurRec d = fixture::DisjoncteurComplet();
    const TInterrupteurRec s = fixture::InterrupteurComplet();
    w("liaison", "whole-records", Fiches(0, d, s));
    w("liaison", "whole-records-point", Fiches(1, d, s));
    // Every value beyond its bounds, every length beyond its field.
    TDisjoncteurRec dHors = d;
    TInterrupteurRec sHors = s;
    std::memset(&dHors, 0xFF, 626);
    std::memset(&sHors, 0x7F, 392);
    w("liaison", "beyond", Fiches(0, dHors, sHors));
    // Numbers that are no number and the largest ones.
    dHors = d;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    dHors.Icm60 = nan, dHors.Icm133 = inf, dHors.Icm240 = -inf, dHors.Cal20 = std::numeric_limits<double>::max();
    dHors.I2tA = -std::numeric_limits<double>::max(), dHors.IrDiffMin = std::numeric_limits<double>::denorm_min();
    sHors = s;
    sHors.Calibre = std::numeric_limits<double>::quiet_NaN(), sHors.PU = 3.4e38f, sHors.TU = -1e-30f;
    w("liaison", "extreme-numbers", Fiches(1, dHors, sHors));
    w("liaison", "zeros", std::string(1 + 769 + 423, '\0'));
    w("liaison", "short", Fiches(0, d, s).substr(0, 300));
    // A number typed into a cell, read back: the column (a byte), the number.
    const auto tape = [&](int choix, int col, std::int32_t n) {
        std::string in = Fiches(choix, d, s);
        Octet(in, col);
        Ajoute(in, n);
        return in;
    };
    w("liaison", "typed-wide", tape(0, 4, 70000));
    w("liaison", "typed-byte", tape(2, 10, 300));
    w("liaison", "typed-negative", tape(3, 33, -1));
}

// The paste: a choices byte (bit 0 plain text, bit 1 two bands, bit 2 a row
// pending before, bit 3 the failing save raises, bits 4 to 7 the row whose
// save fails), the number of data rows before the paste (its low two bits),
// then the text.
void Coller(Ecrivain& w) {
    const auto seed = [&](const char* nom, int choix, int donnees, const std::string& text) {
        w("coller", nom, std::string(1, static_cast<char>(choix)) + std::string(1, static_cast<char>(donnees)) + text);
    };
    seed("pending-refused", 0x04 | 12 << 4, 0, "p\r\nq\r\n");
    seed("row-refused", 2 << 4, 0, "p\r\nq\r\nr\r\n");
    seed("row-raises", 0x0C | 3 << 4, 0, "p\tq\r\nr\r\ns\r\n");
    seed("data-row-refused", 2 << 4, 3, "p\r\nq\r\nr\r\n");
    seed("data-row-raises", 0x08 | 1 << 4, 2, "p\tq\r\nr\r\ns\r\n");
    std::string large;
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < 61; ++c) {
            if (c) large += '\t';
            large += 'v' + std::to_string(r * 100 + c) + "xxxx";
        }
        large += "\r\n";
    }
    seed("large", 0, 0, large);
    seed("block", 0, 0, "Modulaire\t63\t2,5\r\nOuvert\t\t\"1\"\"0\"\r\n");
    seed("plain-bands", 3, 0, "1\t2\n3");
    seed("quotes", 2, 0, "\"x\"\"y\"\t\"\"\tz\"\r\n");
    seed("empty", 0, 0, "");
}


// ---- Language, version block, sheets' placement, database directory, register tool --------

void Langue(Ecrivain& w) {
    // Flags (bit 0 load, bits 1-2 locale, bits 3-5 form of the first file),
    // the two extensions' numbers, then the user's hive, the machine's and
    // the first file each after a 16-bit length, and the second file.
    auto seed = [&](const std::string& nom, int drapeaux, int ext1, int ext2, const std::string& utilisateur,
                    const std::string& machine, const std::string& f1, const std::string& f2, int marge = -1) {
        std::string in;
        Octet(in, drapeaux);
        Octet(in, ext1);
        Octet(in, ext2);
        if (marge >= 0) Octet(in, marge);
        for (const std::string* t : {&utilisateur, &machine, &f1}) {
            Mot(in, static_cast<int>(t->size()));
            in += *t;
        }
        w("langue", nom, in + f2);
    };
    const std::string cle = "[Software%5CVorn%5CLocales]\n{NOM}=str:DEU\n";
    const std::string fichier = "SMsgDlgError=Fehler\nSMsgDlgAll=&Alle\n; comment\n";
    seed("user-deu", 1, 0, 1, cle, "", fichier, "SMsgDlgError=Fehler (DE)\n");
    seed("machine-copied", 1 | 2, 0, 1, "", cle, fichier, "");
    seed("older-key", 1, 1, 0, "[Software%5CVorn%5CLangues]\n{NOM}=str:de\n", "", fichier, fichier);
    seed("french-on-english", 1 | 2, 4, 5, "[Software%5CVorn%5CLocales]\n{NOM}=str:FRA\n", "", fichier, "");
    seed("fifo", 1 | 1 << 3, 0, 1, cle, "", "", fichier);
    seed("folder", 1 | 2 << 3, 0, 1, cle, "", "", fichier);
    seed("link", 1 | 3 << 3, 0, 1, cle, "", "", fichier);
    seed("dangling", 1 | 4 << 3, 0, 1, cle, "", "", fichier);
    seed("near-limit", 1 | 5 << 3, 0, 1, cle, "", fichier, "", 7);
    seed("over-limit", 1 | 6 << 3, 0, 1, cle, "", fichier, fichier);
    seed("too-long", 1, 0, 1, "[Software%5CVorn%5CLocales]\n{NOM}=str:DEUDEUDEUDEUDEUDEUDEU\n", "", fichier, "");
    seed("no-load", 0, 0, 1, cle, "", fichier, "");
}

void Version(Ecrivain& w) {
    // A 16-bit filler count (times 17), then the bytes, 0x01 for the marker.
    auto seed = [&](const std::string& nom, int remplissage, const std::string& octets) {
        std::string in;
        Mot(in, remplissage);
        w("version", nom, in + octets);
    };
    const std::string bloc = std::string("\x01\nCompanyName=Vorn\nFileVersion=1.2.3.4\nProductName=Trevalonder7\n", 62) +
                             std::string(1, '\0');
    seed("block", 0, "ELF...." + bloc + "rest");
    seed("across-the-chunk", (1 << 20) / 17 - 2, bloc);
    seed("marker-cut", (1 << 20) / 17, bloc);
    seed("bad-then-good", 0, "\x01no block\x01\n=bad\n" + std::string(1, '\0') + bloc);
    seed("no-end", 0, "\x01\nA=b\n");
    seed("none", 0, "no marker at all");
}

void Placement(Ecrivain& w) {
    // The subkey's number, the window's placement, then the hive ("{CLE}"
    // is the subkey's header).
    auto seed = [&](const std::string& nom, int choix, int32_t x, int32_t y, int32_t etat, const std::string& texte) {
        std::string in;
        Octet(in, choix);
        Ajoute(in, x);
        Ajoute(in, y);
        Ajoute(in, etat);
        w("placement", nom, in + texte);
    };
    const std::string programme = "[Software%5CVorn%5CTrevalonder7]\nDataBase=str:/base/\nPlacement.Left=int:5\n";
    seed("stored", 0, 120, 80, 0,
         programme + "{CLE}\nPlacement.Left=int:300\nPlacement.Top=int:200\nPlacement.State=int:1\n");
    seed("none", 1, 10, 20, 1, programme);
    seed("left-only", 2, -5, 7, 0, "{CLE}\nPlacement.Left=int:1\n; kept\n[Other]\nPlacement.Top=int:2\n");
    seed("other-types", 0, 1, 1, 0, "{CLE}\nPlacement.Left=str:abc\nplacement.top=float:1e300\nPlacement.State=bool:true\n");
    seed("free-name", 3, 1, 2, 3, "");
    w("placement", "free-name-2", std::string(1, '\3') + std::string(1, '\6') + "x\\y/%z" + std::string(12, '\1') +
                                      "{CLE}\nPlacement.Left=int:9\nPlacement.Top=int:9\n");
}

void Repertoire(Ecrivain& w) {
    // Entries: a kind byte (0xFF ends them; bit 3 a free name), a marker's
    // number, a 32-bit mask of letters to flip and a byte (bit 0: more after
    // the name); then the typed text's form and its piece.
    auto entree = [](std::string& in, int genre, int marqueur, uint32_t masque, int plus) {
        Octet(in, genre);
        Octet(in, marqueur);
        Ajoute(in, masque);
        Octet(in, plus);
    };
    std::string in;
    entree(in, 0, 3, 0, 0);  // Vintrek5DB.inf
    Octet(in, 0xFF);
    Octet(in, 0);
    w("repertoire", "fourth-marker", in);
    in.clear();
    entree(in, 0, 0, 0x5555, 0);  // another letter case
    Octet(in, 0xFF);
    Octet(in, 1);
    w("repertoire", "other-case", in);
    in.clear();
    entree(in, 1, 0, 0, 0);  // a folder
    entree(in, 2, 1, 0, 0);  // a FIFO
    entree(in, 4, 2, 0, 0);  // a dangling link
    entree(in, 0, 4, 0, 1);  // a longer name
    Octet(in, 0xFF);
    Octet(in, 0);
    w("repertoire", "no-marker", in);
    in.clear();
    entree(in, 0, 6, 0, 0);
    entree(in, 3, 5, 0xFFFFFFFF, 0);  // a link to it
    Octet(in, 0xFF);
    Octet(in, 2);
    w("repertoire", "link", in);
    in.clear();
    Octet(in, 0xFF);
    Octet(in, 4);
    w("repertoire", "empty-text", in);
    Octet(in, 0);
    w("repertoire", "elsewhere", in + "/nonexistent/dir");
}

void Inscription(Ecrivain& w) {
    // A byte of flags (bit 0: a working directory named by the next piece),
    // then the argument.
    w("inscription", "absolute", std::string(1, '\0') + "/demo/db");
    w("inscription", "relative", std::string(1, '\0') + "a/./b/../c");
    w("inscription", "not-utf8", std::string(1, '\0') + "/data/caf\xE9");
    w("inscription", "surrogate", std::string(1, '\0') + "/data/\xED\xA0\x80");
    w("inscription", "cwd-not-utf8", std::string(1, '\1') + "\4\xFF\xFE\xFD\xFC" + "db");
    w("inscription", "escapes", std::string(1, '\0') + "/x/\"a,b;c\"\\n=@String(y) ");
    w("inscription", "empty", std::string(1, '\0'));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fuzz directory>\n", argv[0]);
        return 2;
    }
    try {
        Ecrivain w{argv[1]};
        Catalogue(w);
        Tables(w);
        Base(w);
        Demarrage(w);
        Texte(w);
        Reglages(w);
        Grille(w);
        Liaison(w);
        Coller(w);
        Langue(w);
        Version(w);
        Placement(w);
        Repertoire(w);
        Inscription(w);
        Chemins(w);
        std::printf("%d seeds written under %s/corpus\n", w.ecrits, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
