// Byte layouts of the catalogue files: the 166-byte header that opens every
// catalogue, the 769-byte circuit-breaker record and the 423-byte switch
// record. Little-endian, packed, no padding. The structures are read and
// written as raw bytes; text fields are counted Windows-1252 strings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trev {

// A counted text of capacity N: a length byte, then N character bytes of
// which the first `Len` are the value. A length byte above N is taken as N.
template <int N>
struct TextField {
    // Raw length byte as read from the file. It may exceed N, so readers go through Length()
    // rather than Len; for N = 25, a byte of 30 yields 25 characters.
    uint8_t Len;
    // The characters are not null-terminated, and the bytes after the value are whatever the file
    // holds. The value must be taken through Bytes() or Value(), never as a C string.
    char Chars[N];

    // Number of characters of the value (the length byte clamped to N).
    int Length() const { return Len > N ? N : Len; }
    // Tests the raw byte, yet agrees with Length() == 0: a byte above N clamps to N, which is
    // never zero.
    bool Empty() const { return Len == 0; }
    // The raw Windows-1252 bytes of the value.
    std::string_view Bytes() const { return std::string_view(Chars, static_cast<std::size_t>(Length())); }
    // The value as UTF-8.
    std::string Value() const;
    // Stores a UTF-8 text (encoded to Windows-1252, cut to N characters);
    // the bytes after the value are zeroed.
    void Set(std::string_view utf8);
};

#pragma pack(push, 1)

// A TextField<N> takes N + 1 bytes, so Fabricant (21 bytes from 4) puts Titre at 25. The fields
// then run on without gaps to CodeFabricant, which ends at 155 + 11 = 166.
struct TEnteteFichier {
    // The scan lists a ".dmt" file as a motor catalogue only when this is 4. An upstream catalogue
    // whose value is 3 makes the downstream list look for a matching "tl" catalogue.
    uint16_t TypeBase;
    // Signed, and the scan refuses a header whose value is negative. Only the value 1 adds a
    // format token to the catalogue's displayed text.
    int16_t Format;
    // Together with AnneeCatalogue, forms the displayed text "<Fabricant> <AnneeCatalogue>
    // <token>". Of two files giving the same text, only the first in name order is listed.
    TextField<20> Fabricant;
    TextField<60> Titre;
    TextField<15> Pays;
    TextField<15> Norme;
    TextField<15> AnneeCatalogue;
    // An eight-byte double at offset 134, not a multiple of 8; only the pack(1) block keeps it
    // there instead of at an aligned offset.
    double DateCreation;
    double DateMaj;
    // Five bytes between the end of DateMaj (150) and CodeFabricant. The size assert counts them,
    // so dropping them would move CodeFabricant to 150 and fail the build.
    uint8_t Reserve150[5];
    TextField<10> CodeFabricant;
};

// Four 26-byte references fill bytes 0 to 103. One-byte flags, int16 and int32 values, floats and
// doubles then follow at unaligned offsets, with 143 reserved bytes closing the record at 769.
struct TDisjoncteurRec {
    // Each reference is a TextField<25> of 26 bytes, so the four end exactly at 104 where
    // Technologie starts.
    TextField<25> Ref_Interne;
    TextField<25> Ref_Coupure;
    TextField<25> Ref_Decl;
    TextField<25> Ref_DR;
    uint8_t Technologie;
    // A two-byte value at the odd offset 105, right after the one-byte Technologie.
    int16_t Declencheur;
    // Icm60 to Icm1000 are eight 4-byte floats (107 to 138) here, while the switch record stores
    // the same names as 8-byte doubles. A value moved between the two records changes width.
    float Icm60;
    float Icm133;
    float Icm240;
    float Icm415;
    float Icm440;
    float Icm500;
    float Icm660;
    float Icm1000;
    float InstMin;
    float InstMax;
    float KSurclasCC;
    uint8_t IInstOffable;
    uint8_t I2tOnOff;
    int16_t NoSelInst;
    int16_t NoCoordCon;
    int16_t NoCransLRiFin;
    int16_t NoCranLRI;
    int16_t NoCranLRT;
    int16_t NoCranCRI;
    int16_t NoCranCRT;
    uint8_t TolCrCC;
    uint8_t TolInst;
    int16_t NoCranInst;
    double CalCoupure;
    // Calibre and Cal20 to Cal70 are doubles 8 bytes apart: Cal20 sits at 187 and Cal70 at 187 +
    // 10 × 8 = 267.
    double Calibre;
    double Cal20;
    double Cal25;
    double Cal30;
    double Cal35;
    double Cal40;
    double Cal45;
    double Cal50;
    double Cal55;
    double Cal60;
    double Cal65;
    double Cal70;
    // Eight one-byte members occupying bytes 275 to 282, before IrThMin at 283.
    uint8_t _1P1D;
    uint8_t _2P1D;
    uint8_t _2P2D;
    uint8_t _3P3D;
    uint8_t _4P3D;
    uint8_t _4P4D;
    uint8_t _4P3DN;
    uint8_t _4P3DNSup;
    double IrThMin;
    double IrMagMin;
    double IrMagMax;
    uint8_t TypeDecl;
    uint8_t ToleranceCC;
    uint8_t T_Declench;
    uint8_t Selectif;
    // The two four-byte signed values sit at 311 and 315, between the one-byte Selectif and
    // ReglInIr.
    int32_t TempoMinCR;
    int32_t TempoMaxCR;
    uint8_t ReglInIr;
    double CalUR;
    // Icu60 to Icu1000 and IcuIT60 to IcuIT1000 are sixteen consecutive doubles, 328 to 455. The
    // voltage suffixes match those of Icm60 to Icm1000.
    double Icu60;
    double Icu133;
    double Icu240;
    double Icu415;
    double Icu440;
    double Icu500;
    double Icu660;
    double Icu1000;
    double IcuIT60;
    double IcuIT133;
    double IcuIT240;
    double IcuIT415;
    double IcuIT440;
    double IcuIT500;
    double IcuIT660;
    double IcuIT1000;
    uint8_t Apti1P60;
    uint8_t Apti1P133;
    uint8_t Apti1P240;
    uint8_t Apti1P415;
    uint8_t Apti1P440;
    uint8_t Apti1P500;
    uint8_t Apti1P660;
    uint8_t Apti1P1000;
    uint8_t IsFilia1P;
    uint8_t Diff_Non_Sep;
    uint8_t Diff10mA;
    uint8_t Diff30mA;
    uint8_t Diff300mA;
    uint8_t DiffRegl;
    double IrDiffMin;
    double IrDiffMax;
    int32_t TDiffMin;
    int32_t TDiffMax;
    // PU and TU are int32 here but float in the switch record. They have the same four-byte width,
    // so copying the bytes from one record to the other would not give the same number.
    int32_t PU;
    int32_t TU;
    int32_t NoCoord;
    int32_t NoSel;
    int32_t NoCoordSelRenf;
    int32_t NoCrbDecl;
    int32_t NoCrbI2t;
    int32_t NoCrbIp;
    // Six doubles from 526 to 573 (I2tA, I2tB, I2tX, then IcrA, IcrB, IcrX), followed by the
    // one-byte DemiDecAgitCR at 574.
    double I2tA;
    double I2tB;
    double I2tX;
    double IcrA;
    double IcrB;
    double IcrX;
    uint8_t DemiDecAgitCR;
    // A four-byte signed value at 575; TLRMin and TLRMax follow as floats at 579 and 583.
    int32_t NoCDI;
    float TLRMin;
    float TLRMax;
    uint8_t TypeSelLogic;
    uint8_t IsBlocLimiteur;
    uint8_t Fonction;
    int16_t NoCranCRiFin;
    int16_t NoCranDDRi;
    int16_t NoCranDDRt;
    uint8_t IsTeteDeGroupe;
    uint8_t IsTeteDeDepart;
    uint8_t IsConsolable;
    uint8_t IsTypeAbonne;
    float Icn;
    uint8_t TolCrDCMin;
    uint8_t Tolerance_ACMin;
    uint8_t TolInstMin;
    uint8_t IsThermOffable;
    uint8_t IsCrOffable;
    uint8_t IsPlugInStd;
    // Each IsPlugIn byte is followed by a four-byte NoCran value, so the three pairs take 5 bytes
    // each, from 609 to 623.
    int32_t NoCranStd;
    uint8_t IsPlugInBas;
    int32_t NoCranBas;
    uint8_t IsPlugInHaut;
    int32_t NoCranHaut;
    uint8_t AFD;
    uint8_t TypeDifferentiel;
    // 143 bytes from 626 to 768 complete the 769-byte record. A member taken from this area must
    // shrink the array by its own width, or every size assert below fails.
    uint8_t Reserve626[143];
};

// The same four 26-byte references open this record, but only Techno and Fonction follow before
// Calibre. Calibre therefore starts at 106, not at the breaker record's 179.
struct TInterrupteurRec {
    TextField<25> RefInterne;
    TextField<25> RefCoupure;
    TextField<25> RefDecl;
    TextField<25> RefDR;
    uint8_t Techno;
    uint8_t Fonction;
    // Calibre and Cal20 to Cal70 are twelve doubles from 106 to 201, in the same order as in the
    // breaker record.
    double Calibre;
    double Cal20;
    double Cal25;
    double Cal30;
    double Cal35;
    double Cal40;
    double Cal45;
    double Cal50;
    double Cal55;
    double Cal60;
    double Cal65;
    double Cal70;
    uint8_t Poles;
    uint8_t IsCoupVis;
    uint8_t IsCoupApp;
    uint8_t IsCoupOmni;
    uint8_t Differenciel;
    // Two doubles (207 and 215), then two int16 at 223 and 225.
    double I_Diff_Min;
    double I_Diff_Max;
    int16_t RetardMin;
    int16_t RetardMax;
    // Eight doubles from 227 to 290 here, unlike the floats of the same names in the breaker
    // record.
    double Icm60;
    double Icm133;
    double Icm240;
    double Icm415;
    double Icm440;
    double Icm500;
    double Icm660;
    double Icm1000;
    // Five float pairs alternating Tcw and Icw, from 291 to 330.
    float Tcw1;
    float Icw1;
    float Tcw2;
    float Icw2;
    float Tcw3;
    float Icw3;
    float Tcw4;
    float Icw4;
    float Tcw5;
    float Icw5;
    double CalMingG;
    double CalMinaM;
    double CalMaxNe;
    uint8_t IsFusInParal;
    // Six four-byte signed values, 356 to 379, after the one-byte IsFusInParal.
    int32_t NoAsIcwDisj;
    int32_t NoAsIcwgG;
    int32_t NoAsIcwaM;
    int32_t NoAsIcmDisj;
    int32_t NoAsIcmgG;
    int32_t NoAsIcmaM;
    uint8_t Taille;
    uint8_t DecInt;
    float PU;
    float TU;
    uint8_t TMax;
    uint8_t TRef;
    // 31 bytes from 392 to 422 fill the record to 423. The same rule applies here as for the
    // breaker's reserve.
    uint8_t Reserve392[31];
};

// Pair-table records (".sel" and ".cor": TLigneTable; ".csr" and ".cdi":
// TLigneTable2). No header; the record count is the file size divided by
// the record size.
struct TLigneTable {
    // TLigneTable is the record of the ".cor" tables (function codes 1 to 3) and the ".sel" tables
    // (codes 11, 12 and 14). It has two signed 16-bit numbers, then Valeur at offset 4.
    int16_t NoAmont;
    int16_t NoAval;
    // An eight-byte double at offset 4, so each record is 12 bytes with no padding.
    double Valeur;
};

// TLigneTable2 is the record of the ".csr" table (code 13) and the ".cdi" tables (codes 101 to
// 105). It repeats TLigneTable's first 12 bytes and adds Valeur2.
struct TLigneTable2 {
    int16_t NoAmont;
    int16_t NoAval;
    // Valeur2 brings the record to 20 bytes.
    double Valeur;
    double Valeur2;
};

#pragma pack(pop)

// The loaded byte count is divided by these sizes to get the record count. A 1205-byte ".sel" file
// gives 1205 / 12 = 100 records, and its last 5 bytes are never read as a record.
static_assert(sizeof(TLigneTable) == 12);
static_assert(sizeof(TLigneTable2) == 20);
static_assert(offsetof(TLigneTable, Valeur) == 4);
static_assert(offsetof(TLigneTable2, Valeur2) == 12);

// The scan reads exactly this many bytes, so a catalogue file shorter than 166 bytes is not
// listed.
static_assert(sizeof(TEnteteFichier) == 166);
static_assert(offsetof(TEnteteFichier, TypeBase) == 0);
static_assert(offsetof(TEnteteFichier, Format) == 2);
static_assert(offsetof(TEnteteFichier, Fabricant) == 4);
static_assert(offsetof(TEnteteFichier, Titre) == 25);
static_assert(offsetof(TEnteteFichier, Pays) == 86);
static_assert(offsetof(TEnteteFichier, Norme) == 102);
static_assert(offsetof(TEnteteFichier, AnneeCatalogue) == 118);
static_assert(offsetof(TEnteteFichier, DateCreation) == 134);
static_assert(offsetof(TEnteteFichier, DateMaj) == 142);
static_assert(offsetof(TEnteteFichier, Reserve150) == 150);
static_assert(offsetof(TEnteteFichier, CodeFabricant) == 155);
// When a member change moves later fields, the first offset assert that fails names the first
// member that moved.
static_assert(sizeof(TDisjoncteurRec) == 769);
static_assert(offsetof(TDisjoncteurRec, Ref_Interne) == 0);
static_assert(offsetof(TDisjoncteurRec, Ref_Coupure) == 26);
static_assert(offsetof(TDisjoncteurRec, Ref_Decl) == 52);
static_assert(offsetof(TDisjoncteurRec, Ref_DR) == 78);
static_assert(offsetof(TDisjoncteurRec, Technologie) == 104);
static_assert(offsetof(TDisjoncteurRec, Declencheur) == 105);
static_assert(offsetof(TDisjoncteurRec, Icm60) == 107);
static_assert(offsetof(TDisjoncteurRec, Icm133) == 111);
static_assert(offsetof(TDisjoncteurRec, Icm240) == 115);
static_assert(offsetof(TDisjoncteurRec, Icm415) == 119);
static_assert(offsetof(TDisjoncteurRec, Icm440) == 123);
static_assert(offsetof(TDisjoncteurRec, Icm500) == 127);
static_assert(offsetof(TDisjoncteurRec, Icm660) == 131);
static_assert(offsetof(TDisjoncteurRec, Icm1000) == 135);
static_assert(offsetof(TDisjoncteurRec, InstMin) == 139);
static_assert(offsetof(TDisjoncteurRec, InstMax) == 143);
static_assert(offsetof(TDisjoncteurRec, KSurclasCC) == 147);
static_assert(offsetof(TDisjoncteurRec, IInstOffable) == 151);
static_assert(offsetof(TDisjoncteurRec, I2tOnOff) == 152);
static_assert(offsetof(TDisjoncteurRec, NoSelInst) == 153);
static_assert(offsetof(TDisjoncteurRec, NoCoordCon) == 155);
static_assert(offsetof(TDisjoncteurRec, NoCransLRiFin) == 157);
static_assert(offsetof(TDisjoncteurRec, NoCranLRI) == 159);
static_assert(offsetof(TDisjoncteurRec, NoCranLRT) == 161);
static_assert(offsetof(TDisjoncteurRec, NoCranCRI) == 163);
static_assert(offsetof(TDisjoncteurRec, NoCranCRT) == 165);
static_assert(offsetof(TDisjoncteurRec, TolCrCC) == 167);
static_assert(offsetof(TDisjoncteurRec, TolInst) == 168);
static_assert(offsetof(TDisjoncteurRec, NoCranInst) == 169);
static_assert(offsetof(TDisjoncteurRec, CalCoupure) == 171);
static_assert(offsetof(TDisjoncteurRec, Calibre) == 179);
static_assert(offsetof(TDisjoncteurRec, Cal20) == 187);
static_assert(offsetof(TDisjoncteurRec, Cal25) == 195);
static_assert(offsetof(TDisjoncteurRec, Cal30) == 203);
static_assert(offsetof(TDisjoncteurRec, Cal35) == 211);
static_assert(offsetof(TDisjoncteurRec, Cal40) == 219);
static_assert(offsetof(TDisjoncteurRec, Cal45) == 227);
static_assert(offsetof(TDisjoncteurRec, Cal50) == 235);
static_assert(offsetof(TDisjoncteurRec, Cal55) == 243);
static_assert(offsetof(TDisjoncteurRec, Cal60) == 251);
static_assert(offsetof(TDisjoncteurRec, Cal65) == 259);
static_assert(offsetof(TDisjoncteurRec, Cal70) == 267);
static_assert(offsetof(TDisjoncteurRec, _1P1D) == 275);
static_assert(offsetof(TDisjoncteurRec, _2P1D) == 276);
static_assert(offsetof(TDisjoncteurRec, _2P2D) == 277);
static_assert(offsetof(TDisjoncteurRec, _3P3D) == 278);
static_assert(offsetof(TDisjoncteurRec, _4P3D) == 279);
static_assert(offsetof(TDisjoncteurRec, _4P4D) == 280);
static_assert(offsetof(TDisjoncteurRec, _4P3DN) == 281);
static_assert(offsetof(TDisjoncteurRec, _4P3DNSup) == 282);
static_assert(offsetof(TDisjoncteurRec, IrThMin) == 283);
static_assert(offsetof(TDisjoncteurRec, IrMagMin) == 291);
static_assert(offsetof(TDisjoncteurRec, IrMagMax) == 299);
static_assert(offsetof(TDisjoncteurRec, TypeDecl) == 307);
static_assert(offsetof(TDisjoncteurRec, ToleranceCC) == 308);
static_assert(offsetof(TDisjoncteurRec, T_Declench) == 309);
static_assert(offsetof(TDisjoncteurRec, Selectif) == 310);
static_assert(offsetof(TDisjoncteurRec, TempoMinCR) == 311);
static_assert(offsetof(TDisjoncteurRec, TempoMaxCR) == 315);
static_assert(offsetof(TDisjoncteurRec, ReglInIr) == 319);
static_assert(offsetof(TDisjoncteurRec, CalUR) == 320);
static_assert(offsetof(TDisjoncteurRec, Icu60) == 328);
static_assert(offsetof(TDisjoncteurRec, Icu133) == 336);
static_assert(offsetof(TDisjoncteurRec, Icu240) == 344);
static_assert(offsetof(TDisjoncteurRec, Icu415) == 352);
static_assert(offsetof(TDisjoncteurRec, Icu440) == 360);
static_assert(offsetof(TDisjoncteurRec, Icu500) == 368);
static_assert(offsetof(TDisjoncteurRec, Icu660) == 376);
static_assert(offsetof(TDisjoncteurRec, Icu1000) == 384);
static_assert(offsetof(TDisjoncteurRec, IcuIT60) == 392);
static_assert(offsetof(TDisjoncteurRec, IcuIT133) == 400);
static_assert(offsetof(TDisjoncteurRec, IcuIT240) == 408);
static_assert(offsetof(TDisjoncteurRec, IcuIT415) == 416);
static_assert(offsetof(TDisjoncteurRec, IcuIT440) == 424);
static_assert(offsetof(TDisjoncteurRec, IcuIT500) == 432);
static_assert(offsetof(TDisjoncteurRec, IcuIT660) == 440);
static_assert(offsetof(TDisjoncteurRec, IcuIT1000) == 448);
static_assert(offsetof(TDisjoncteurRec, Apti1P60) == 456);
static_assert(offsetof(TDisjoncteurRec, Apti1P133) == 457);
static_assert(offsetof(TDisjoncteurRec, Apti1P240) == 458);
static_assert(offsetof(TDisjoncteurRec, Apti1P415) == 459);
static_assert(offsetof(TDisjoncteurRec, Apti1P440) == 460);
static_assert(offsetof(TDisjoncteurRec, Apti1P500) == 461);
static_assert(offsetof(TDisjoncteurRec, Apti1P660) == 462);
static_assert(offsetof(TDisjoncteurRec, Apti1P1000) == 463);
static_assert(offsetof(TDisjoncteurRec, IsFilia1P) == 464);
static_assert(offsetof(TDisjoncteurRec, Diff_Non_Sep) == 465);
static_assert(offsetof(TDisjoncteurRec, Diff10mA) == 466);
static_assert(offsetof(TDisjoncteurRec, Diff30mA) == 467);
static_assert(offsetof(TDisjoncteurRec, Diff300mA) == 468);
static_assert(offsetof(TDisjoncteurRec, DiffRegl) == 469);
static_assert(offsetof(TDisjoncteurRec, IrDiffMin) == 470);
static_assert(offsetof(TDisjoncteurRec, IrDiffMax) == 478);
static_assert(offsetof(TDisjoncteurRec, TDiffMin) == 486);
static_assert(offsetof(TDisjoncteurRec, TDiffMax) == 490);
static_assert(offsetof(TDisjoncteurRec, PU) == 494);
static_assert(offsetof(TDisjoncteurRec, TU) == 498);
static_assert(offsetof(TDisjoncteurRec, NoCoord) == 502);
static_assert(offsetof(TDisjoncteurRec, NoSel) == 506);
static_assert(offsetof(TDisjoncteurRec, NoCoordSelRenf) == 510);
static_assert(offsetof(TDisjoncteurRec, NoCrbDecl) == 514);
static_assert(offsetof(TDisjoncteurRec, NoCrbI2t) == 518);
static_assert(offsetof(TDisjoncteurRec, NoCrbIp) == 522);
static_assert(offsetof(TDisjoncteurRec, I2tA) == 526);
static_assert(offsetof(TDisjoncteurRec, I2tB) == 534);
static_assert(offsetof(TDisjoncteurRec, I2tX) == 542);
static_assert(offsetof(TDisjoncteurRec, IcrA) == 550);
static_assert(offsetof(TDisjoncteurRec, IcrB) == 558);
static_assert(offsetof(TDisjoncteurRec, IcrX) == 566);
static_assert(offsetof(TDisjoncteurRec, DemiDecAgitCR) == 574);
static_assert(offsetof(TDisjoncteurRec, NoCDI) == 575);
static_assert(offsetof(TDisjoncteurRec, TLRMin) == 579);
static_assert(offsetof(TDisjoncteurRec, TLRMax) == 583);
static_assert(offsetof(TDisjoncteurRec, TypeSelLogic) == 587);
static_assert(offsetof(TDisjoncteurRec, IsBlocLimiteur) == 588);
static_assert(offsetof(TDisjoncteurRec, Fonction) == 589);
static_assert(offsetof(TDisjoncteurRec, NoCranCRiFin) == 590);
static_assert(offsetof(TDisjoncteurRec, NoCranDDRi) == 592);
static_assert(offsetof(TDisjoncteurRec, NoCranDDRt) == 594);
static_assert(offsetof(TDisjoncteurRec, IsTeteDeGroupe) == 596);
static_assert(offsetof(TDisjoncteurRec, IsTeteDeDepart) == 597);
static_assert(offsetof(TDisjoncteurRec, IsConsolable) == 598);
static_assert(offsetof(TDisjoncteurRec, IsTypeAbonne) == 599);
static_assert(offsetof(TDisjoncteurRec, Icn) == 600);
static_assert(offsetof(TDisjoncteurRec, TolCrDCMin) == 604);
static_assert(offsetof(TDisjoncteurRec, Tolerance_ACMin) == 605);
static_assert(offsetof(TDisjoncteurRec, TolInstMin) == 606);
static_assert(offsetof(TDisjoncteurRec, IsThermOffable) == 607);
static_assert(offsetof(TDisjoncteurRec, IsCrOffable) == 608);
static_assert(offsetof(TDisjoncteurRec, IsPlugInStd) == 609);
static_assert(offsetof(TDisjoncteurRec, NoCranStd) == 610);
static_assert(offsetof(TDisjoncteurRec, IsPlugInBas) == 614);
static_assert(offsetof(TDisjoncteurRec, NoCranBas) == 615);
static_assert(offsetof(TDisjoncteurRec, IsPlugInHaut) == 619);
static_assert(offsetof(TDisjoncteurRec, NoCranHaut) == 620);
static_assert(offsetof(TDisjoncteurRec, AFD) == 624);
static_assert(offsetof(TDisjoncteurRec, TypeDifferentiel) == 625);
static_assert(offsetof(TDisjoncteurRec, Reserve626) == 626);
// Checked like the breaker record; a wrong width anywhere above Reserve392 shows up as a failed
// offset here.
static_assert(sizeof(TInterrupteurRec) == 423);
static_assert(offsetof(TInterrupteurRec, RefInterne) == 0);
static_assert(offsetof(TInterrupteurRec, RefCoupure) == 26);
static_assert(offsetof(TInterrupteurRec, RefDecl) == 52);
static_assert(offsetof(TInterrupteurRec, RefDR) == 78);
static_assert(offsetof(TInterrupteurRec, Techno) == 104);
static_assert(offsetof(TInterrupteurRec, Fonction) == 105);
static_assert(offsetof(TInterrupteurRec, Calibre) == 106);
static_assert(offsetof(TInterrupteurRec, Cal20) == 114);
static_assert(offsetof(TInterrupteurRec, Cal25) == 122);
static_assert(offsetof(TInterrupteurRec, Cal30) == 130);
static_assert(offsetof(TInterrupteurRec, Cal35) == 138);
static_assert(offsetof(TInterrupteurRec, Cal40) == 146);
static_assert(offsetof(TInterrupteurRec, Cal45) == 154);
static_assert(offsetof(TInterrupteurRec, Cal50) == 162);
static_assert(offsetof(TInterrupteurRec, Cal55) == 170);
static_assert(offsetof(TInterrupteurRec, Cal60) == 178);
static_assert(offsetof(TInterrupteurRec, Cal65) == 186);
static_assert(offsetof(TInterrupteurRec, Cal70) == 194);
static_assert(offsetof(TInterrupteurRec, Poles) == 202);
static_assert(offsetof(TInterrupteurRec, IsCoupVis) == 203);
static_assert(offsetof(TInterrupteurRec, IsCoupApp) == 204);
static_assert(offsetof(TInterrupteurRec, IsCoupOmni) == 205);
static_assert(offsetof(TInterrupteurRec, Differenciel) == 206);
static_assert(offsetof(TInterrupteurRec, I_Diff_Min) == 207);
static_assert(offsetof(TInterrupteurRec, I_Diff_Max) == 215);
static_assert(offsetof(TInterrupteurRec, RetardMin) == 223);
static_assert(offsetof(TInterrupteurRec, RetardMax) == 225);
static_assert(offsetof(TInterrupteurRec, Icm60) == 227);
static_assert(offsetof(TInterrupteurRec, Icm133) == 235);
static_assert(offsetof(TInterrupteurRec, Icm240) == 243);
static_assert(offsetof(TInterrupteurRec, Icm415) == 251);
static_assert(offsetof(TInterrupteurRec, Icm440) == 259);
static_assert(offsetof(TInterrupteurRec, Icm500) == 267);
static_assert(offsetof(TInterrupteurRec, Icm660) == 275);
static_assert(offsetof(TInterrupteurRec, Icm1000) == 283);
static_assert(offsetof(TInterrupteurRec, Tcw1) == 291);
static_assert(offsetof(TInterrupteurRec, Icw1) == 295);
static_assert(offsetof(TInterrupteurRec, Tcw2) == 299);
static_assert(offsetof(TInterrupteurRec, Icw2) == 303);
static_assert(offsetof(TInterrupteurRec, Tcw3) == 307);
static_assert(offsetof(TInterrupteurRec, Icw3) == 311);
static_assert(offsetof(TInterrupteurRec, Tcw4) == 315);
static_assert(offsetof(TInterrupteurRec, Icw4) == 319);
static_assert(offsetof(TInterrupteurRec, Tcw5) == 323);
static_assert(offsetof(TInterrupteurRec, Icw5) == 327);
static_assert(offsetof(TInterrupteurRec, CalMingG) == 331);
static_assert(offsetof(TInterrupteurRec, CalMinaM) == 339);
static_assert(offsetof(TInterrupteurRec, CalMaxNe) == 347);
static_assert(offsetof(TInterrupteurRec, IsFusInParal) == 355);
static_assert(offsetof(TInterrupteurRec, NoAsIcwDisj) == 356);
static_assert(offsetof(TInterrupteurRec, NoAsIcwgG) == 360);
static_assert(offsetof(TInterrupteurRec, NoAsIcwaM) == 364);
static_assert(offsetof(TInterrupteurRec, NoAsIcmDisj) == 368);
static_assert(offsetof(TInterrupteurRec, NoAsIcmgG) == 372);
static_assert(offsetof(TInterrupteurRec, NoAsIcmaM) == 376);
static_assert(offsetof(TInterrupteurRec, Taille) == 380);
static_assert(offsetof(TInterrupteurRec, DecInt) == 381);
static_assert(offsetof(TInterrupteurRec, PU) == 382);
static_assert(offsetof(TInterrupteurRec, TU) == 386);
static_assert(offsetof(TInterrupteurRec, TMax) == 390);
static_assert(offsetof(TInterrupteurRec, TRef) == 391);
static_assert(offsetof(TInterrupteurRec, Reserve392) == 392);

// The kinds of value a FieldDesc entry can describe. The width each kind spans is given by the
// entry's Size, not by the kind.
enum class FieldKind { Byte, Flag, Word, SmallInt, Integer, Single, Double, Date, Text, Bytes };

// One field of a layout: its data-sheet grid column (0 for the header and
// the reserved bytes), its name, its column heading, offset and width.
struct FieldDesc {
    // Data-sheet grid column of the field. It is 0 for header fields and reserved bytes, so it
    // cannot be used as a unique key across a record.
    int Col;
    const char* Name;
    const char* Heading;
    // Byte offset from the start of the structure, counted in the packed layout. The offsetof
    // asserts above give the position of each member.
    int Offset;
    // Width in bytes; for a TextField<N> member the whole field spans N + 1 bytes, its length byte
    // included.
    int Size;
    FieldKind Kind;
};

// Eleven is the number of TEnteteFichier members. Likewise, 138 and 62 equal the member counts of
// the breaker and switch records, so a member added to a record leaves these counts one short.
extern const std::array<FieldDesc, 11> TEnteteFichierFields;
extern const std::array<FieldDesc, 138> TDisjoncteurRecFields;
extern const std::array<FieldDesc, 62> TInterrupteurRecFields;

// uint16_t holds all three sizes (166, 769 and 423). The table loader also takes its record size
// as uint16_t.
constexpr uint16_t kTailleEntete = sizeof(TEnteteFichier);
constexpr uint16_t kTailleDisjoncteur = sizeof(TDisjoncteurRec);
constexpr uint16_t kTailleInterrupteur = sizeof(TInterrupteurRec);

}  // namespace trev
