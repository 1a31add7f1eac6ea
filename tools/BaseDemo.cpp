// The demonstration database: two fictional manufacturers with every
// catalogue kind and the pair tables of every function and voltage. Each
// catalogue holds its records in rating order, as its lists show them.
#include "tools/BaseDemo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Records.h"
#include "tools/Writer.h"

namespace trev::writer {
namespace {

namespace fs = std::filesystem;

// Voltages of the pair tables: the token of the file name and the index of
// the matching capacity in the arrays below (240, 415, 440, 500, 660 V).
struct Tension {
    const char* token;
    int index;
};
// Each token is appended to the manufacturer's base name to form the prefix of that voltage's
// table files, e.g. "vor125" + "380" gives vor125380.cor. The index picks the matching column of
// the icu and icm arrays and of the Icu and Icm helpers.
constexpr std::array<Tension, 5> kTensions = {{{"220", 0}, {"380", 1}, {"440", 2}, {"500", 3}, {"690", 4}}};

// Pole flags, in record order.
enum : unsigned { P1P1D = 1, P2P1D = 2, P2P2D = 4, P3P3D = 8, P4P3D = 16, P4P4D = 32, P4P3DN = 64 };

// A range of breakers sharing a breaking unit; one record per rating.
struct Gamme {
    // Also starts each record's internal reference, e.g. "VX125N-63".
    const char* coupure;  // breaking-unit reference
    const char* decl;     // trip-unit reference ("" for none)
    const char* dr;       // residual-current unit ("" for none)
    // Codes 2 to 4 count as modular (see Modulaire), 5 is a motor breaker and is left out of every
    // pair table, and 7 gets a wider magnetic range.
    uint8_t technologie;
    int16_t declencheur;
    uint8_t typeDecl;
    // A 0 means not given: Association and Coordination then find no pair at that voltage.
    std::array<double, 5> icu;  // kA at 240, 415, 440, 500, 660 V
    // Bit k of these flags sets the k-th pole byte of the record.
    unsigned poles;
    // Such breakers also get a second set of selectivity lines, keyed by NoSelInst.
    bool offable;  // instantaneous trip can be switched off
    bool selectif;
    // One record per rating. For non-modular ranges the last rating becomes every record's
    // CalCoupure, so these lists run upward.
    std::vector<double> calibres;
};

// DeuxCotes records go into both the upstream and downstream lists of the tables. AmontSeul
// records go only upstream. Aucun records go in neither, and they reuse the numbers of the
// catalogue before them.
enum class Role { DeuxCotes, AmontSeul, Aucun };  // sides on which the catalogue's devices are offered

struct CatalogueDisj {
    const char* fichier;
    const char* fabricant;  // empty: the manufacturer's own name
    const char* titre;
    const char* norme;
    uint16_t typeBase;
    Role role;
    std::vector<Gamme> gammes;
};

// One switch record. Its number is given by rating order in EcritConstructeur, not by its place
// here.
struct Inter {
    const char* ref;
    const char* interne;
    uint8_t techno;    // 1 modular, 2 moulded case, 3 open
    uint8_t fonction;  // 1 switch-disconnector, 2 switch, 3 disconnector
    double calibre;
    uint8_t poles;                  // code of the pole table
    std::array<double, 5> icm;      // kA at 240, 415, 440, 500, 660 V; 0 not given
    // When 0, Tcw1 and Icw1 keep what writer::Interrupteur gives them, and the coordination tables
    // write -1 for icw.
    float icw;                      // kA for 1 s; 0 not given
    uint8_t differenciel;           // 1 with, 2 without
};

// One manufacturer: its breaker catalogues, its switch catalogue, and the pair tables built from
// both.
struct Constructeur {
    const char* nom;
    const char* base;  // base name of the catalogues and of the pair tables
    const char* annee;
    int16_t format;
    uint16_t typeBase;
    const char* pays;
    const char* code;
    double dateCreation, dateMaj;
    std::vector<CatalogueDisj> catalogues;
    const char* fichierInter;
    std::vector<Inter> interrupteurs;
};

// Modular ranges, shared by the ".dmi" catalogue and its EN 60898 twin.
std::vector<Gamme> ModulairesVorelec() {
    // No capacity at 500 and 660 V, so these breakers have no coordination lines at those
    // voltages.
    const std::array<double, 5> icu{20, 10, 6, 0, 0};
    const unsigned poles = P1P1D | P2P2D | P3P3D | P4P4D;
    return {
        {"VM45C", "", "", 2, 2, 1, icu, poles, false, false, {1, 2, 6, 10, 16, 20, 25, 32, 40, 63}},
        {"VM45B", "", "", 3, 1, 1, icu, poles, false, false, {6, 10, 16, 20, 25, 32, 40}},
        {"VM45D", "", "", 4, 3, 1, icu, poles, false, false, {2, 6, 10, 16, 20, 32, 63}},
        {"VM100H", "", "", 2, 2, 1, {50, 25, 20, 0, 0}, P3P3D | P4P4D, false, false, {80, 100, 125}},
    };
}

std::vector<Gamme> ModulairesBrantheim() {
    const std::array<double, 5> icu{15, 10, 6, 0, 0};
    const unsigned poles = P1P1D | P2P1D | P3P3D | P4P3DN;
    return {
        {"BM30C", "", "", 2, 2, 1, icu, poles, false, false, {6, 10, 16, 20, 32, 40}},
        {"BM30B", "", "", 3, 1, 1, icu, poles, false, false, {6, 10, 16, 25}},
        {"BM30D", "", "", 4, 3, 1, icu, poles, false, false, {10, 16, 25, 40}},
    };
}

std::vector<Constructeur> Constructeurs() {
    return {
        {"Vorelec", "vor125", "2024", 0, 3, "France", "VOR", 45306, 45446,
         {
             {"vor125.dug", "", "Disjoncteurs boîtier moulé et ouverts", "EN 60947-2", 3, Role::DeuxCotes,
              {
                  {"VX125N", "TMV", "", 1, 100, 1, {50, 36, 30, 22, 8}, P3P3D | P4P3D | P4P4D, false, false,
                   {40, 63, 100, 125}},
                  {"VX125N", "TMV", "VDR125", 1, 100, 1, {50, 36, 30, 22, 8}, P4P4D, false, false, {63, 100}},
                  {"VX250H", "EV2.2", "", 1, 300, 4, {85, 70, 65, 50, 20}, P3P3D | P4P4D, false, true, {160, 250}},
                  {"VX630H", "EV5.3S", "", 1, 306, 4, {100, 70, 65, 50, 25}, P3P3D | P4P4D, true, true,
                   {400, 630}},
                  {"VO16H", "EV7.0", "", 7, 306, 4, {100, 85, 85, 65, 50}, P3P3D | P4P4D, true, true,
                   {800, 1250, 1600}},
                  {"VO63H", "EV7.0", "", 7, 306, 4, {150, 100, 100, 85, 65}, P3P3D | P4P4D, true, true,
                   {2500, 4000, 6300}},
              }},
             {"vor125a.dug", "Vorelec amont", "Disjoncteurs limiteurs (amont)", "EN 60947-2", 3, Role::AmontSeul,
              {
                  {"VX125L", "TMV", "", 1, 100, 1, {150, 100, 90, 50, 20}, P3P3D | P4P4D, false, false,
                   {63, 100, 125}},
                  {"VX250L", "EV2.2", "", 1, 300, 4, {150, 100, 90, 70, 30}, P3P3D | P4P4D, false, true,
                   {160, 250}},
              }},
             {"vor125.dmi", "", "Disjoncteurs modulaires", "EN 60947-2", 3, Role::DeuxCotes, ModulairesVorelec()},
             {"vor125.dmd", "", "Disjoncteurs modulaires", "EN 60898", 3, Role::Aucun, ModulairesVorelec()},
             {"tl125.dmt", "Vorelec Moteurs", "Disjoncteurs moteurs", "EN 60947-4-1", 4, Role::DeuxCotes,
              {
                  {"VMP32", "", "", 5, 102, 1, {100, 50, 50, 10, 4}, P3P3D, false, false,
                   {1, 1.6, 2.5, 4, 6.3, 10, 16, 25, 32}},
                  {"VMP65", "", "", 5, 102, 1, {100, 50, 35, 15, 6}, P3P3D, false, false, {40, 50, 65}},
              }},
             {"vor125.dst", "", "Disjoncteurs sans thermique", "EN 60947-2", 3, Role::DeuxCotes,
              {
                  {"VX250MA", "MAV", "", 6, 200, 5, {85, 70, 65, 50, 20}, P3P3D, false, false, {100, 160, 250}},
              }},
         },
         "vor125.itr",
         {
             {"VIS63", "VIS63-3P", 2, 1, 63, 9, {15, 15, 12, 10, 6}, 3, 2},
             {"VIS63", "VIS63-4P", 2, 1, 63, 10, {15, 15, 12, 10, 6}, 3, 2},
             {"VSM20", "VSM20-2P", 1, 2, 20, 8, {3, 3, 0, 0, 0}, 0, 2},
             {"VSM40", "VSM40-4P", 1, 2, 40, 10, {4.5, 4.5, 0, 0, 0}, 0, 1},
             {"VSE100", "VSE100-3P", 2, 3, 100, 9, {0, 0, 0, 0, 0}, 4, 2},
             {"VIS160", "VIS160-3P", 2, 1, 160, 9, {30, 25, 20, 15, 10}, 6, 2},
             {"VIS250", "VIS250-3P", 2, 1, 250, 3, {40, 35, 30, 20, 15}, 8.5, 2},
             {"VIS630", "VIS630-4P", 2, 1, 630, 10, {52, 50, 45, 35, 25}, 12, 2},
             {"VSE630", "VSE630-3P", 2, 3, 630, 9, {0, 0, 0, 0, 0}, 12, 2},
             {"VIO1600", "VIO1600-4P", 3, 1, 1600, 10, {105, 105, 88, 75, 60}, 50, 2},
             {"VIO4000", "VIO4000-3P", 3, 1, 4000, 9, {187, 176, 165, 140, 105}, 85, 2},
         }},
        {"Brantheim", "bran40", "2023", 1, 0, "Belgique", "BRH", 45000, 45170,
         {
             {"bran40.dug", "", "Disjoncteurs de puissance", "EN 60947-2", 0, Role::DeuxCotes,
              {
                  {"BH160", "TMB", "", 1, 100, 1, {70, 36, 35, 25, 10}, P3P3D | P4P3D, false, false,
                   {25, 40, 63, 100, 160}},
                  {"BH400", "ELB1", "", 1, 300, 4, {85, 50, 45, 35, 20}, P3P3D | P4P4D, false, true, {250, 400}},
                  {"BA20", "ELB7", "", 7, 306, 4, {100, 80, 80, 65, 50}, P3P3D | P4P4D, true, true,
                   {1000, 1600, 2000}},
              }},
             {"bran40.dmi", "", "Disjoncteurs modulaires", "EN 60947-2", 0, Role::DeuxCotes, ModulairesBrantheim()},
             {"bran40.dmd", "", "Disjoncteurs modulaires", "EN 60898", 0, Role::Aucun, ModulairesBrantheim()},
             {"bran40.dmt", "", "Disjoncteurs moteurs", "EN 60947-4-1", 4, Role::DeuxCotes,
              {
                  {"BMS32", "", "", 5, 102, 1, {50, 50, 15, 6, 3}, P3P3D, false, false, {1, 2.5, 4, 6.3, 10, 16, 25, 32}},
              }},
             {"bran40.dst", "", "Disjoncteurs sans thermique", "EN 60947-2", 0, Role::DeuxCotes,
              {
                  {"BH160MA", "MAB", "", 6, 200, 5, {70, 36, 35, 25, 10}, P3P3D, false, false, {63, 100, 160}},
              }},
         },
         "bran40.itr",
         {
             {"BIS63", "BIS63-3P", 2, 1, 63, 9, {12, 12, 10, 8, 5}, 2.5, 2},
             {"BIS40", "BIS40-2P", 1, 2, 40, 8, {3, 3, 0, 0, 0}, 0, 2},
             {"BIS125", "BIS125-4P", 2, 1, 125, 10, {20, 20, 17, 12, 8}, 4, 2},
             {"BIS250", "BIS250-3P", 2, 1, 250, 9, {35, 30, 25, 20, 12}, 8, 2},
             {"BSE250", "BSE250-3P", 2, 3, 250, 9, {0, 0, 0, 0, 0}, 8, 2},
             {"BIS800", "BIS800-4P", 3, 1, 800, 10, {80, 75, 70, 55, 40}, 35, 2},
         }},
    };
}

// A rating as it appears in a reference: 63, 1.6 (always with a point).
std::string Nombre(double v) {
    // std::to_chars writes the shortest text that reads back as the same double and ignores the
    // locale, so 1.6 gives "1.6" and 63 gives "63".
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

double Icu(const TDisjoncteurRec& d, int index) {
    const double v[5] = {d.Icu240, d.Icu415, d.Icu440, d.Icu500, d.Icu660};
    return v[index];
}
double Icm(const TInterrupteurRec& s, int index) {
    const double v[5] = {s.Icm240, s.Icm415, s.Icm440, s.Icm500, s.Icm660};
    return v[index];
}
bool Modulaire(const TDisjoncteurRec& d) { return d.Technologie >= 2 && d.Technologie <= 4; }
// Rounds to the nearest multiple of pas, e.g. Arrondi(2.5 * 6, 0.5) = 15 and Arrondi(2.1 * 36,
// 0.1) = 75.6.
double Arrondi(double v, double pas) { return std::round(v / pas) * pas; }

TDisjoncteurRec Disjoncteur(const Gamme& g, double calibre, int numero) {
    // The "-DR" suffix keeps a residual-current variant distinct from the plain record of the same
    // range and rating.
    std::string interne = std::string(g.coupure) + "-" + Nombre(calibre);
    if (*g.dr) interne += "-DR";
    TDisjoncteurRec r = writer::Disjoncteur(interne, g.coupure, g.technologie, calibre);
    r.Ref_Decl.Set(g.decl);
    r.Ref_DR.Set(g.dr);
    r.Declencheur = g.declencheur;
    r.TypeDecl = g.typeDecl;
    // A modular breaker breaks at its own rating. The others take the range's last rating, e.g.
    // 125 for every VX125N record.
    r.CalCoupure = g.technologie >= 2 && g.technologie <= 4 ? calibre : g.calibres.back();
    r.Icu240 = g.icu[0];
    r.Icu415 = g.icu[1];
    r.Icu440 = g.icu[2];
    r.Icu500 = g.icu[3];
    r.Icu660 = g.icu[4];
    // Making capacities: the peak factor of the breaking capacity.
    r.Icm240 = static_cast<float>(2.1 * g.icu[0]);
    r.Icm415 = static_cast<float>(2.1 * g.icu[1]);
    r.Icm440 = static_cast<float>(2.1 * g.icu[2]);
    r.Icm500 = static_cast<float>(2.1 * g.icu[3]);
    r.Icm660 = static_cast<float>(2.1 * g.icu[4]);
    r.KSurclasCC = 1.0f;
    // A modular breaker's thermal setting is fixed at its rating. Others start at 0.4 times it,
    // e.g. 100 A for 250 A.
    r.IrThMin = Modulaire(r) ? calibre : 0.4 * calibre;
    // Multiplier by technology code: 3 gives 3, 2 gives 5, 4 and all others give 10. Code 7
    // instead ranges from 1.5 to 10 times the rating. For example, a code-2 breaker of 16 A has 80
    // A as both minimum and maximum.
    const double magnetique = g.technologie == 3 ? 3 : g.technologie == 4 ? 10 : g.technologie == 2 ? 5 : 10;
    r.IrMagMin = (g.technologie == 7 ? 1.5 : magnetique) * calibre;
    r.IrMagMax = (g.technologie == 7 ? 10 : magnetique) * calibre;
    r.T_Declench = g.technologie == 7 ? 50 : 10;
    r.Selectif = g.selectif;
    r.IInstOffable = g.offable;
    uint8_t* flags[7] = {&r._1P1D, &r._2P1D, &r._2P2D, &r._3P3D, &r._4P3D, &r._4P4D, &r._4P3DN};
    // For example, P3P3D | P4P4D = 8 | 32 sets only _3P3D and _4P4D.
    for (int k = 0; k < 7; ++k) *flags[k] = (g.poles >> k) & 1u;
    // The same number keys the breaker in the association, selectivity, reinforced-selectivity and
    // switch-coordination tables.
    r.NoCoord = numero;
    r.NoSel = numero;
    r.NoCoordSelRenf = numero;
    r.NoCDI = numero;
    // The 500 offset keeps the instantaneous-off key apart from the NoSel numbers while a
    // manufacturer has fewer than 500 breakers.
    r.NoSelInst = static_cast<int16_t>(g.offable ? 500 + numero : 0);
    return r;
}

TInterrupteurRec Interrupteur(const Inter& i, int numero) {
    TInterrupteurRec r = writer::Interrupteur(i.interne, i.ref, i.fonction, i.calibre);
    r.Techno = i.techno;
    r.Poles = i.poles;
    // Only modular switches (techno 1) are left without visible breaking.
    r.IsCoupVis = i.techno != 1;
    r.IsCoupApp = 1;
    r.IsCoupOmni = 1;
    r.Differenciel = i.differenciel;
    // Only residual-current switches get a residual-current range, fixed at 30 for both its
    // minimum and maximum.
    if (i.differenciel == 1) r.I_Diff_Min = r.I_Diff_Max = 30;
    r.Icm240 = i.icm[0];
    r.Icm415 = i.icm[1];
    r.Icm440 = i.icm[2];
    r.Icm500 = i.icm[3];
    r.Icm660 = i.icm[4];
    if (i.icw > 0) {
        r.Tcw1 = 1.0f;
        r.Icw1 = i.icw;
    }
    // The caller passes a number counted from 1 per manufacturer in rating order. NoAsIcmDisj is
    // the switch's key in the .cdi tables.
    r.NoAsIcwDisj = numero;
    r.NoAsIcmDisj = numero;
    return r;
}

// Association: the downstream breaker reaches the upstream one's breaking
// capacity, at most 2.5 times its own. Motor breakers are not studied.
bool Association(const TDisjoncteurRec& a, const TDisjoncteurRec& b, int v, double& kA) {
    const double icuA = Icu(a, v), icuB = Icu(b, v);
    // a is upstream and b downstream. A pair needs a non-motor upstream breaker, an upstream
    // rating at least the downstream one, both capacities given, and an upstream capacity at least
    // the downstream one. For example, 100 kA above 10 kA gives min(100, 25) = 25 kA.
    if (a.Technologie == 5 || a.Calibre < b.Calibre || icuA <= 0 || icuB <= 0 || icuA < icuB) return false;
    kA = std::fmin(icuA, Arrondi(2.5 * icuB, 0.5));
    return true;
}

// Selectivity: 2.0 or 1.0 total, -2.0 none, otherwise the limit in A.
// Pairs of modular breakers close in rating are left out of the tables.
bool Selectivite(const TDisjoncteurRec& a, const TDisjoncteurRec& b, int v, bool instOff, double& valeur) {
    if (a.Technologie == 5 || a.Calibre < b.Calibre) return false;
    // Ratio of upstream to downstream rating, e.g. 250 / 63 = 3.97.
    const double r = a.Calibre / b.Calibre;
    if (instOff) {
        // With the instantaneous trip switched off, a ratio of 2 or more counts as total (1.0).
        // Between 1.6 and 2 the limit is the lower of 20 times the upstream rating and the
        // downstream capacity in A, e.g. 400 over 250 at 70 kA gives 8000 A.
        if (r < 1.6) return false;
        valeur = r >= 2 ? 1.0 : std::fmin(20 * a.Calibre, 1000 * Icu(b, v));
        return valeur > 0;
    }
    if (Modulaire(a) && Modulaire(b) && r < 3) return false;
    // Below 1.6 the pair is written as no selectivity rather than left out.
    if (r < 1.6) {
        valeur = -2.0;
    } else if ((a.Technologie == 7 && r >= 6) || (a.Selectif && r >= 4) || r >= 10) {
        valeur = Modulaire(a) ? 1.0 : 2.0;
    } else {
        // The factor is indexed by voltage and has only three entries. EcritTables calls this only
        // for indexes 0 to 2. Example at index 1: VX250H (IrMagMax 2500) over VX125N 63 A misses
        // the ratio of 4, giving min(2500 × 0.95, 36000) = 2375 A.
        const double facteur[3] = {1.0, 0.95, 0.9};
        valeur = std::round(std::fmin(a.IrMagMax * facteur[v], 1000 * Icu(b, v)));
        if (valeur <= 0) return false;
    }
    return true;
}

// Coordination of a breaker with a downstream switch: icw and icm in kA,
// negative when not given. The breaker's rating must not exceed the switch's.
bool Coordination(const TDisjoncteurRec& a, const TInterrupteurRec& s, int v, TLigneTable2& l) {
    const double icuA = Icu(a, v);
    // The caller has already filled the line's keys; only Valeur and Valeur2 are written here. For
    // example, VX125N 63 A at 36 kA with VIS63 gives min(3, 36) = 3 and min(15, 75.6) = 15.
    if (a.Technologie == 5 || a.Calibre > s.Calibre || icuA <= 0) return false;
    l.Valeur = s.Icw1 > 0 ? std::fmin(s.Icw1, icuA) : -1.0;
    l.Valeur2 = Icm(s, v) > 0 ? std::fmin(Icm(s, v), Arrondi(2.1 * icuA, 0.1)) : -1.0;
    return true;
}

struct Famille {
    std::vector<TDisjoncteurRec> amont;   // breakers offered upstream
    std::vector<TDisjoncteurRec> aval;    // breakers offered downstream
    std::vector<TInterrupteurRec> inter;  // switches
};

void EcritTables(const fs::path& dir, const std::string& base, const Famille& f) {
    // Device numbers are stored as 16-bit keys in the table lines.
    auto key = [](int32_t n) { return static_cast<int16_t>(n); };
    for (const Tension& t : kTensions) {
        const int v = t.index;
        const fs::path prefix = dir / (base + t.token);
        // Association and selectivity tables are written for the first three voltages only,
        // reinforced selectivity only for index 1, and switch coordination for all five.
        if (v <= 2) {
            std::vector<TLigneTable> cor, sel;
            for (const auto& a : f.amont)
                for (const auto& b : f.aval) {
                    double x;
                    if (Association(a, b, v, x)) cor.push_back({key(a.NoCoord), key(b.NoCoord), x});
                    if (Selectivite(a, b, v, false, x)) sel.push_back({key(a.NoSel), key(b.NoSel), x});
                    // An offable upstream breaker gets a second line under its NoSelInst key, with
                    // the instantaneous-off limits.
                    if (a.IInstOffable && Selectivite(a, b, v, true, x))
                        sel.push_back({key(a.NoSelInst), key(b.NoSel), x});
                }
            writer::EcritTable(prefix.string() + ".cor", cor);
            writer::EcritTable(prefix.string() + ".sel", sel);
        }
        if (v == 1) {
            // Reinforced selectivity: the association and a limit raised by it.
            std::vector<TLigneTable2> csr;
            for (const auto& a : f.amont)
                for (const auto& b : f.aval) {
                    double ka, s;
                    // Only pairs that have both an association and a selectivity entry get a line.
                    if (!Association(a, b, v, ka) || !Selectivite(a, b, v, false, s)) continue;
                    // Only a limit in A is raised: the codes -2.0, 1.0 and 2.0 stay as they are.
                    // For example, 2375 becomes round(3562.5) = 3563, capped at 1000 × 70 kA.
                    if (s > 2.0) s = std::fmin(std::round(1.5 * s), 1000 * ka);
                    csr.push_back({key(a.NoCoordSelRenf), key(b.NoSel), ka, s});
                }
            writer::EcritTable(prefix.string() + ".csr", csr);
        }
        std::vector<TLigneTable2> cdi;
        for (const auto& a : f.amont)
            for (const auto& s : f.inter) {
                // The keys are set here because Coordination writes only the two values.
                TLigneTable2 l{key(a.NoCDI), key(s.NoAsIcmDisj), 0, 0};
                if (Coordination(a, s, v, l)) cdi.push_back(l);
            }
        writer::EcritTable(prefix.string() + ".cdi", cdi);
    }
}

void EcritConstructeur(const fs::path& dir, const Constructeur& c) {
    auto entete = [&](const char* fabricant, const char* titre, const char* norme, uint16_t typeBase) {
        // An empty fabricant falls back to the manufacturer's own name.
        TEnteteFichier e = writer::Entete(*fabricant ? fabricant : c.nom, c.annee, c.format, typeBase);
        e.Titre.Set(titre);
        e.Pays.Set(c.pays);
        e.Norme.Set(norme);
        e.DateCreation = c.dateCreation;
        e.DateMaj = c.dateMaj;
        e.CodeFabricant.Set(c.code);
        return e;
    };

    Famille f;
    // Device numbers run through the manufacturer's breakers; the EN 60898
    // twin of the modular catalogue repeats the numbers of its original.
    int numero = 0, debutPrecedent = 0;
    for (const CatalogueDisj& cat : c.catalogues) {
        // An Aucun catalogue numbers its records from the same start as the last catalogue with a
        // role. Because the .dmd twin lists the same ranges as its .dmi original, it gets the same
        // numbers in the same order.
        const int debut = cat.role == Role::Aucun ? debutPrecedent : numero;
        int k = debut;
        std::vector<std::pair<const Gamme*, double>> appareils;
        for (const Gamme& g : cat.gammes)
            for (double cal : g.calibres) appareils.emplace_back(&g, cal);
        // stable_sort keeps the range order among equal ratings, e.g. the plain VX125N 63 A before
        // its DR variant.
        std::stable_sort(appareils.begin(), appareils.end(),
                         [](const auto& x, const auto& y) { return x.second < y.second; });
        std::vector<TDisjoncteurRec> recs;
        // Pre-increment: the first record is numbered debut + 1.
        for (const auto& [g, cal] : appareils) recs.push_back(Disjoncteur(*g, cal, ++k));
        // An Aucun catalogue neither advances the numbering nor enters the tables; it is still
        // written as a catalogue.
        if (cat.role != Role::Aucun) {
            debutPrecedent = debut;
            numero = k;
            f.amont.insert(f.amont.end(), recs.begin(), recs.end());
        }
        if (cat.role == Role::DeuxCotes) f.aval.insert(f.aval.end(), recs.begin(), recs.end());
        writer::EcritCatalogue(dir / cat.fichier, entete(cat.fabricant, cat.titre, cat.norme, cat.typeBase), recs);
    }
    std::vector<Inter> inters = c.interrupteurs;
    // Switches are numbered from 1 per manufacturer in rating order, so their keys follow the
    // catalogue order.
    std::stable_sort(inters.begin(), inters.end(), [](const Inter& x, const Inter& y) { return x.calibre < y.calibre; });
    int n = 0;
    for (const Inter& i : inters) f.inter.push_back(Interrupteur(i, ++n));
    writer::EcritCatalogue(dir / c.fichierInter, entete("", "Interrupteurs et sectionneurs", "EN 60947-3", c.typeBase),
                           f.inter);
    // Must come after every catalogue: the tables use the upstream and downstream lists and the
    // numbers filled above.
    EcritTables(dir, c.base, f);
}

}  // namespace

void EcritBaseDemo(const fs::path& dir) {
    // Each manufacturer's catalogues and tables are written into the same directory, followed by
    // one info file.
    fs::create_directories(dir);
    for (const Constructeur& c : Constructeurs()) EcritConstructeur(dir, c);
    EcritFichier(dir / "Trevalonder7DB.inf", "Trevalonder7 demonstration database\n");
}

}  // namespace trev::writer
