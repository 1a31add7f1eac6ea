// Whole catalogue records for the data sheets' grids: a breaker and a switch
// with every field the sheets bind set to a value that its column shows
// exactly (within its bounds, no more decimals than the column shows), some
// fields holding their empty marker, and the reserved bytes marked. Shared
// by the tests, the benchmark and the fuzz seeds; written with the
// catalogue writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "tools/Writer.h"

namespace trev::fixture {

inline constexpr float kVideSingle = 2.987654321E-38f;  // the 32-bit empty marker
// The 16-bit empty marker, the value the breaker page test also uses for an empty trip unit.
inline constexpr std::int16_t kVideSmallInt = static_cast<std::int16_t>(0x8001);
// The empty value for 32-bit integer fields, the lowest int32.
inline constexpr std::int32_t kVideInteger = std::numeric_limits<std::int32_t>::min();

// Starts from the writer's minimal breaker and sets the bound fields; Icm240, NoCoordCon and
// TempoMaxCR hold empty markers.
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
    // (The fields are packed: assigned one by one, never through pointers.)
    double v = 630;
    // Each call lowers v by step and returns the new value: from 630 by 5.5, Cal20 is 624.5, Cal25
    // 619, and Cal70 569.5.
    auto next = [&v](double step) { return v -= step; };
    r.Cal20 = next(5.5), r.Cal25 = next(5.5), r.Cal30 = next(5.5), r.Cal35 = next(5.5), r.Cal40 = next(5.5);
    r.Cal45 = next(5.5), r.Cal50 = next(5.5), r.Cal55 = next(5.5), r.Cal60 = next(5.5), r.Cal65 = next(5.5);
    r.Cal70 = next(5.5);
    r._1P1D = 0, r._2P1D = 0, r._2P2D = 1, r._3P3D = 1, r._4P3D = 1, r._4P4D = 1, r._4P3DN = 0, r._4P3DNSup = 1;
    r.IrThMin = 252, r.IrMagMin = 945.5, r.IrMagMax = 6300;
    r.TypeDecl = 4, r.ToleranceCC = 15, r.T_Declench = 20, r.Selectif = 1;
    r.TempoMinCR = 20, r.TempoMaxCR = kVideInteger, r.ReglInIr = 2, r.CalUR = 630;
    v = 150;
    // From 150 by 12.25: Icu60 is 137.75 and Icu1000 52.
    r.Icu60 = next(12.25), r.Icu133 = next(12.25), r.Icu240 = next(12.25), r.Icu415 = next(12.25);
    r.Icu440 = next(12.25), r.Icu500 = next(12.25), r.Icu660 = next(12.25), r.Icu1000 = next(12.25);
    v = 40;
    // From 40 by 2.5: IcuIT60 is 37.5 and IcuIT1000 20.
    r.IcuIT60 = next(2.5), r.IcuIT133 = next(2.5), r.IcuIT240 = next(2.5), r.IcuIT415 = next(2.5);
    r.IcuIT440 = next(2.5), r.IcuIT500 = next(2.5), r.IcuIT660 = next(2.5), r.IcuIT1000 = next(2.5);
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
    // A non-zero pattern fills the reserve, so byte-wise comparisons notice any write into it.
    std::memset(r.Reserve626, 0xA5, sizeof r.Reserve626);
    return r;
}

// Starts from the writer's minimal switch; RetardMax holds the 16-bit empty marker and Tcw4 to
// Icw5 the 32-bit one.
inline TInterrupteurRec InterrupteurComplet() {
    TInterrupteurRec r = writer::Interrupteur("INT-125 4P", "IN125", 2, 125);
    r.RefDecl.Set("Déclencheur intégré");
    r.Techno = 2;
    double v = 125;
    auto next = [&v](double step) { return v -= step; };
    // From 125 by 2.5: Cal20 is 122.5 and Cal70 97.5.
    r.Cal20 = next(2.5), r.Cal25 = next(2.5), r.Cal30 = next(2.5), r.Cal35 = next(2.5), r.Cal40 = next(2.5);
    r.Cal45 = next(2.5), r.Cal50 = next(2.5), r.Cal55 = next(2.5), r.Cal60 = next(2.5), r.Cal65 = next(2.5);
    r.Cal70 = next(2.5);
    r.Poles = 13, r.IsCoupVis = 1, r.IsCoupOmni = 1, r.Differenciel = 3;
    r.I_Diff_Min = 30, r.I_Diff_Max = 300.5, r.RetardMin = 0, r.RetardMax = kVideSmallInt;
    v = 20;
    // From 20 by 1.5: Icm60 is 18.5 and Icm1000 8.
    r.Icm60 = next(1.5), r.Icm133 = next(1.5), r.Icm240 = next(1.5), r.Icm415 = next(1.5);
    r.Icm440 = next(1.5), r.Icm500 = next(1.5), r.Icm660 = next(1.5), r.Icm1000 = next(1.5);
    r.Tcw1 = 0.5f, r.Icw1 = 12.5f, r.Tcw2 = 1, r.Icw2 = 8.5f, r.Tcw3 = 3, r.Icw3 = 5;
    r.Tcw4 = kVideSingle, r.Icw4 = kVideSingle, r.Tcw5 = kVideSingle, r.Icw5 = kVideSingle;
    r.CalMingG = 63, r.CalMinaM = 40.5, r.CalMaxNe = 160;
    r.NoAsIcwDisj = 11, r.NoAsIcwgG = 12, r.NoAsIcwaM = 13, r.NoAsIcmDisj = 14, r.NoAsIcmgG = 15, r.NoAsIcmaM = 16;
    r.Taille = 3, r.DecInt = 1, r.PU = 1.25f, r.TU = 2.5f, r.TMax = 60, r.TRef = 40;
    // Marks the switch's reserve the same way as the breaker's.
    std::memset(r.Reserve392, 0xA5, sizeof r.Reserve392);
    return r;
}

}  // namespace trev::fixture
