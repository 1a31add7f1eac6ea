// Whole catalogue records for the data sheets' grids: a breaker and a switch
// with every field the sheets bind set to a value that its column shows
// exactly (within its bounds, no more decimals than the column shows), some
// fields holding their empty marker, and the reserved bytes marked; the
// code lists the sheets give their drop-down-list columns. Shared by the
// tests, the benchmark and the fuzz seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "grid/USpread7.h"
#include "sheets/Colonnes.h"
#include "tools/Writer.h"

namespace trev::fixture {

inline constexpr float kVideSingle = 2.987654321E-38f;  // the 32-bit empty marker
inline constexpr std::int16_t kVideSmallInt = static_cast<std::int16_t>(0x8001);
inline constexpr std::int32_t kVideInteger = std::numeric_limits<std::int32_t>::min();

inline TDisjoncteurRec DisjoncteurComplet() {
    TDisjoncteurRec r = writer::Disjoncteur("NX-630 H", "NX630", 1, 630);
    r.Ref_Decl.Set("Micrologic 5.0 É");
    r.Declencheur = 300;
    r.Icm60 = 105.5f, r.Icm133 = 84, r.Icm240 = kVideSingle, r.Icm415 = 52.5f;
    r.Icm440 = 40, r.Icm500 = 30.5f, r.Icm660 = 20, r.Icm1000 = 7.25f;
    r.InstMin = 3150, r.InstMax = 6300, r.KSurclasCC = 1.25f;
    r.IInstOffable = 1;
    r.NoSelInst = 14, r.NoCoordCon = kVideSmallInt, r.NoCransLRiFin = 8, r.NoCranLRI = 5, r.NoCranLRT = 4;
    r.NoCranCRI = 10, r.NoCranCRT = 4, r.TolCrCC = 20, r.TolInst = 10, r.NoCranInst = 6;
    r.CalCoupure = 630;
    double cal = 630;
    for (double* c : {&r.Cal20, &r.Cal25, &r.Cal30, &r.Cal35, &r.Cal40, &r.Cal45, &r.Cal50, &r.Cal55, &r.Cal60, &r.Cal65,
                      &r.Cal70})
        *c = cal -= 5.5;
    r._1P1D = 0, r._2P1D = 0, r._2P2D = 1, r._3P3D = 1, r._4P3D = 1, r._4P4D = 1, r._4P3DN = 0, r._4P3DNSup = 1;
    r.IrThMin = 252, r.IrMagMin = 945.5, r.IrMagMax = 6300;
    r.TypeDecl = 4, r.ToleranceCC = 15, r.T_Declench = 20, r.Selectif = 1;
    r.TempoMinCR = 20, r.TempoMaxCR = kVideInteger, r.ReglInIr = 2, r.CalUR = 630;
    double icu = 150;
    for (double* c : {&r.Icu60, &r.Icu133, &r.Icu240, &r.Icu415, &r.Icu440, &r.Icu500, &r.Icu660, &r.Icu1000})
        *c = icu -= 12.25;
    double it = 40;
    for (double* c : {&r.IcuIT60, &r.IcuIT133, &r.IcuIT240, &r.IcuIT415, &r.IcuIT440, &r.IcuIT500, &r.IcuIT660,
                      &r.IcuIT1000})
        *c = it -= 2.5;
    r.Apti1P60 = 1, r.Apti1P240 = 1, r.Apti1P1000 = 1, r.IsFilia1P = 1;
    r.Diff30mA = 1, r.DiffRegl = 1;
    r.IrDiffMin = 0.03, r.IrDiffMax = 3;
    r.TDiffMin = 0, r.TDiffMax = 1000, r.PU = 1, r.TU = 2;
    r.NoCoord = 17, r.NoSel = 42, r.NoCoordSelRenf = 5, r.NoCrbDecl = 101, r.NoCrbI2t = 102, r.NoCrbIp = 103;
    r.I2tA = 0.00125, r.I2tB = -2.5, r.I2tX = 123456.78901, r.IcrA = 1.5, r.IcrB = -0.25, r.IcrX = 1000;
    r.DemiDecAgitCR = 1, r.NoCDI = 9, r.TLRMin = 2.5f, r.TLRMax = 10.25f;
    r.TypeSelLogic = 2, r.IsBlocLimiteur = 1, r.Fonction = 0;
    r.NoCranCRiFin = 3, r.NoCranDDRi = 2, r.NoCranDDRt = 1;
    r.IsTeteDeGroupe = 1, r.IsConsolable = 1, r.IsCrOffable = 1, r.IsPlugInBas = 1;
    std::memset(r.Reserve626, 0xA5, sizeof r.Reserve626);
    return r;
}

inline TInterrupteurRec InterrupteurComplet() {
    TInterrupteurRec r = writer::Interrupteur("INT-125 4P", "IN125", 2, 125);
    r.RefDecl.Set("Déclencheur intégré");
    r.Techno = 2;
    double cal = 125;
    for (double* c : {&r.Cal20, &r.Cal25, &r.Cal30, &r.Cal35, &r.Cal40, &r.Cal45, &r.Cal50, &r.Cal55, &r.Cal60, &r.Cal65,
                      &r.Cal70})
        *c = cal -= 2.5;
    r.Poles = 13, r.IsCoupVis = 1, r.IsCoupOmni = 1, r.Differenciel = 3;
    r.I_Diff_Min = 30, r.I_Diff_Max = 300.5, r.RetardMin = 0, r.RetardMax = kVideSmallInt;
    double icm = 20;
    for (double* c : {&r.Icm60, &r.Icm133, &r.Icm240, &r.Icm415, &r.Icm440, &r.Icm500, &r.Icm660, &r.Icm1000})
        *c = icm -= 1.5;
    r.Tcw1 = 0.5f, r.Icw1 = 12.5f, r.Tcw2 = 1, r.Icw2 = 8.5f, r.Tcw3 = 3, r.Icw3 = 5;
    r.Tcw4 = kVideSingle, r.Icw4 = kVideSingle, r.Tcw5 = kVideSingle, r.Icw5 = kVideSingle;
    r.CalMingG = 63, r.CalMinaM = 40.5, r.CalMaxNe = 160;
    r.NoAsIcwDisj = 11, r.NoAsIcwgG = 12, r.NoAsIcwaM = 13, r.NoAsIcmDisj = 14, r.NoAsIcmgG = 15, r.NoAsIcmaM = 16;
    r.Taille = 3, r.DecInt = 1, r.PU = 1.25f, r.TU = 2.5f, r.TMax = 60, r.TRef = 40;
    std::memset(r.Reserve392, 0xA5, sizeof r.Reserve392);
    return r;
}

// The grids of the two sheets, with the item lists of their drop-down-list
// columns (the selective-logic functions of the breaker; the technologies,
// functions, poles and residual-current kinds of the switch).
inline void GrilleDisjoncteur(TCustomFSpread& g) {
    g.Columns().AddAll(ColonnesFSpread32());
    g.SetColumnPickList(114, "Sans\nIn Out\nOut");
}

inline void GrilleInterrupteur(TCustomFSpread& g) {
    g.Columns().AddAll(ColonnesSpInter());
    g.SetColumnPickList(5, "Modulaire\nBoîtier moulé\nOuvert\n ");
    g.SetColumnPickList(6, "Inter-Sect\nInterrupteur\nSectionneur\n ");
    g.SetColumnPickList(19, "2P1F\n2P2F\n3P3F\n4P4F\n4P3F\n4P3F+N/2\n1P\n2P\n3P\n4P\n1P1F\n4P3F+N>\n13=3P+N>");
    g.SetColumnPickList(23, "Avec\nSans\nSéparé");
}

}  // namespace trev::fixture
