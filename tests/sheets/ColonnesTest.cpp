// The column lists of the data sheets' grids lay the catalogue records out
// field by field: each column's field starts where the catalogue record's
// field starts and is as wide, with a column kind that fits the field's type.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "catalog/Records.h"
#include "common/Tools32.h"
#include "grid/USpread7.h"
#include "sheets/Colonnes.h"

namespace trev {
namespace {

// What a record field is, as far as the binding cares.
enum class Kind { Text25, Byte, Short, Int, Single, Double, Other };

// Maps a record field's C++ type to a Kind at compile time so the F macro can record it; any other
// type is Other.
template <class T>
constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, TextField<25>>) return Kind::Text25;
    else if constexpr (std::is_same_v<T, std::uint8_t>) return Kind::Byte;
    else if constexpr (std::is_same_v<T, std::int16_t>) return Kind::Short;
    else if constexpr (std::is_same_v<T, std::int32_t>) return Kind::Int;
    else if constexpr (std::is_same_v<T, float>) return Kind::Single;
    else if constexpr (std::is_same_v<T, double>) return Kind::Double;
    else return Kind::Other;
}

// The field form a column transfers.
Kind KindOf(const TColumn& c) {
    // Derives the kind from the column type and subtype; an edit counts as Text25 only when it is
    // a string edit limited to 25 characters.
    switch (c.aColumnType()) {
        case coEdit: return c.cEdit().aSubType() == etString && c.cEdit().MaxLength() == 25 ? Kind::Text25 : Kind::Other;
        case coCombobox:
            // Combo boxes transfer byte or short codes; check boxes only bytes.
            return c.cCombo().aSubType() == trsByte ? Kind::Byte : c.cCombo().aSubType() == trsShort ? Kind::Short : Kind::Other;
        case coCHECKBOX: return c.cCheck().aSubType() == trcByte ? Kind::Byte : Kind::Other;
        case coInteger:
            switch (c.cInt().aSubType()) {
                case itByte: return Kind::Byte;
                case itSmallInt: return Kind::Short;
                case itInteger: return Kind::Int;
                default: return Kind::Other;
            }
        case coFloat:
            return c.cFloat().aSubType() == ftSingle ? Kind::Single : c.cFloat().aSubType() == ftDouble ? Kind::Double : Kind::Other;
        default: return Kind::Other;
    }
}

// One record field: its name for failure messages, its offset and size in the record type, and its
// Kind.
struct Field {
    const char* name;
    std::size_t offset, size;
    Kind kind;
};

using B = TDisjoncteurRec;
using S = TInterrupteurRec;
// Builds a Field with offsetof, sizeof and decltype, so the table follows the record type's real
// layout.
#define F(R, f) Field{#f, offsetof(R, f), sizeof(R::f), KindOf<decltype(R::f)>()}

// The breaker's fields in column order: entry i is checked against column i.
const std::vector<Field> kBreakerFields = {
    F(B, Ref_Interne), F(B, Ref_Coupure), F(B, Ref_Decl), F(B, Ref_DR),
    F(B, Technologie), F(B, Declencheur), F(B, Icm60), F(B, Icm133),
    F(B, Icm240), F(B, Icm415), F(B, Icm440), F(B, Icm500),
    F(B, Icm660), F(B, Icm1000), F(B, InstMin), F(B, InstMax),
    F(B, KSurclasCC), F(B, IInstOffable), F(B, I2tOnOff), F(B, NoSelInst),
    F(B, NoCoordCon), F(B, NoCransLRiFin), F(B, NoCranLRI), F(B, NoCranLRT),
    F(B, NoCranCRI), F(B, NoCranCRT), F(B, TolCrCC), F(B, TolInst),
    F(B, NoCranInst), F(B, CalCoupure), F(B, Calibre), F(B, Cal20),
    F(B, Cal25), F(B, Cal30), F(B, Cal35), F(B, Cal40),
    F(B, Cal45), F(B, Cal50), F(B, Cal55), F(B, Cal60),
    F(B, Cal65), F(B, Cal70), F(B, _1P1D), F(B, _2P1D),
    F(B, _2P2D), F(B, _3P3D), F(B, _4P3D), F(B, _4P4D),
    F(B, _4P3DN), F(B, _4P3DNSup), F(B, IrThMin), F(B, IrMagMin),
    F(B, IrMagMax), F(B, TypeDecl), F(B, ToleranceCC), F(B, T_Declench),
    F(B, Selectif), F(B, TempoMinCR), F(B, TempoMaxCR), F(B, ReglInIr),
    F(B, CalUR), F(B, Icu60), F(B, Icu133), F(B, Icu240),
    F(B, Icu415), F(B, Icu440), F(B, Icu500), F(B, Icu660),
    F(B, Icu1000), F(B, IcuIT60), F(B, IcuIT133), F(B, IcuIT240),
    F(B, IcuIT415), F(B, IcuIT440), F(B, IcuIT500), F(B, IcuIT660),
    F(B, IcuIT1000), F(B, Apti1P60), F(B, Apti1P133), F(B, Apti1P240),
    F(B, Apti1P415), F(B, Apti1P440), F(B, Apti1P500), F(B, Apti1P660),
    F(B, Apti1P1000), F(B, IsFilia1P), F(B, Diff_Non_Sep), F(B, Diff10mA),
    F(B, Diff30mA), F(B, Diff300mA), F(B, DiffRegl), F(B, IrDiffMin),
    F(B, IrDiffMax), F(B, TDiffMin), F(B, TDiffMax), F(B, PU),
    F(B, TU), F(B, NoCoord), F(B, NoSel), F(B, NoCoordSelRenf),
    F(B, NoCrbDecl), F(B, NoCrbI2t), F(B, NoCrbIp), F(B, I2tA),
    F(B, I2tB), F(B, I2tX), F(B, IcrA), F(B, IcrB),
    F(B, IcrX), F(B, DemiDecAgitCR), F(B, NoCDI), F(B, TLRMin),
    F(B, TLRMax), F(B, TypeSelLogic), F(B, IsBlocLimiteur), F(B, Fonction),
    F(B, NoCranCRiFin), F(B, NoCranDDRi), F(B, NoCranDDRt), F(B, IsTeteDeGroupe),
    F(B, IsTeteDeDepart), F(B, IsConsolable), F(B, IsTypeAbonne), F(B, Icn),
    F(B, TolCrDCMin), F(B, Tolerance_ACMin), F(B, TolInstMin), F(B, IsThermOffable),
    F(B, IsCrOffable), F(B, IsPlugInStd), F(B, NoCranStd), F(B, IsPlugInBas),
    F(B, NoCranBas), F(B, IsPlugInHaut), F(B, NoCranHaut), F(B, AFD),
    F(B, TypeDifferentiel),
};
// The switch's fields in the order of its grid's columns.
const std::vector<Field> kSwitchFields = {
    F(S, RefInterne), F(S, RefCoupure), F(S, RefDecl), F(S, RefDR),
    F(S, Techno), F(S, Fonction), F(S, Calibre), F(S, Cal20),
    F(S, Cal25), F(S, Cal30), F(S, Cal35), F(S, Cal40),
    F(S, Cal45), F(S, Cal50), F(S, Cal55), F(S, Cal60),
    F(S, Cal65), F(S, Cal70), F(S, Poles), F(S, IsCoupVis),
    F(S, IsCoupApp), F(S, IsCoupOmni), F(S, Differenciel), F(S, I_Diff_Min),
    F(S, I_Diff_Max), F(S, RetardMin), F(S, RetardMax), F(S, Icm60),
    F(S, Icm133), F(S, Icm240), F(S, Icm415), F(S, Icm440),
    F(S, Icm500), F(S, Icm660), F(S, Icm1000), F(S, Tcw1),
    F(S, Icw1), F(S, Tcw2), F(S, Icw2), F(S, Tcw3),
    F(S, Icw3), F(S, Tcw4), F(S, Icw4), F(S, Tcw5),
    F(S, Icw5), F(S, CalMingG), F(S, CalMinaM), F(S, CalMaxNe),
    F(S, IsFusInParal), F(S, NoAsIcwDisj), F(S, NoAsIcwgG), F(S, NoAsIcwaM),
    F(S, NoAsIcmDisj), F(S, NoAsIcmgG), F(S, NoAsIcmaM), F(S, Taille),
    F(S, DecInt), F(S, PU), F(S, TU), F(S, TMax),
    F(S, TRef),
};
#undef F

// Adds the definitions to a fresh grid and walks its columns, adding up FieldSize: column i must
// start where field i starts, have its size and transfer its kind, and the total must equal bytes.
// Since the offset builds up from column sizes, one wrong size shifts every later column.
void ExpectLayout(std::span<const TColumnDef> defs, const std::vector<Field>& fields, std::size_t bytes) {
    TFSpread7 grid;
    grid.Columns().AddAll(defs);
    // Stops when the counts differ, since the index pairing below would then be meaningless.
    ASSERT_EQ(static_cast<std::size_t>(grid.Columns().Count()), fields.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TColumn& c = grid.Columns()[static_cast<std::int32_t>(i)];
        const Field& f = fields[i];
        EXPECT_EQ(offset, f.offset) << "column " << i + 1 << " " << f.name;
        EXPECT_EQ(static_cast<std::size_t>(c.FieldSize()), f.size) << "column " << i + 1 << " " << f.name;
        EXPECT_EQ(KindOf(c), f.kind) << "column " << i + 1 << " " << f.name;
        offset += static_cast<std::size_t>(c.FieldSize());
    }
    EXPECT_EQ(offset, bytes);
}

TEST(SheetColumns, BreakerColumnsLayOutTheBreakerRecord) {
    // The bound columns must cover the breaker record up to byte 626, where its reserved bytes
    // begin.
    ExpectLayout(ColonnesFSpread32(), kBreakerFields, 626);
    EXPECT_EQ(offsetof(TDisjoncteurRec, Reserve626), 626u);
}

TEST(SheetColumns, SwitchColumnsLayOutTheSwitchRecord) {
    // The switch record's columns must cover it up to byte 392, where its reserve begins.
    ExpectLayout(ColonnesSpInter(), kSwitchFields, 392);
    EXPECT_EQ(offsetof(TInterrupteurRec, Reserve392), 392u);
}

// What the grid made of the definitions: the settings the record binding
// and the sheets read.
TEST(SheetColumns, SettingsReachTheColumns) {
    TFSpread7 grid;
    grid.Columns().AddAll(ColonnesFSpread32());
    const TColumns& cols = grid.Columns();
    // One grid column per breaker definition: 137.
    EXPECT_EQ(grid.MaxCols(), 137);
    int ids = 0;
    for (std::int32_t i = 0; i < cols.Count(); ++i) {
        const TColumn& c = cols[i];
        EXPECT_TRUE(c.Visible());
        EXPECT_FALSE(c.Locked());
        EXPECT_EQ(c.AlignmentH(), alHLeft);
        // Only columns with an ID are looked up; ColFromID answers 1-based, hence i + 1.
        if (!c.ColID().empty()) {
            ++ids;
            EXPECT_EQ(grid.ColFromID(c.ColID()), i + 1) << c.ColID();
        }
        // The integer digits are those of the bounds.
        if (c.aColumnType() == coFloat) {
            EXPECT_EQ(c.cFloat().Mantisse(), DigitCount(c.cFloat().MinValue(), c.cFloat().MaxValue())) << i + 1;
        }
        // Column captions are taken unchanged from the definitions.
        EXPECT_EQ(c.Text(), ColonnesFSpread32()[static_cast<std::size_t>(i)].Text);
    }
    // 99 of the 137 breaker columns carry an ID.
    EXPECT_EQ(ids, 99);
    EXPECT_EQ(cols[0].cEdit().CharCase(), ecUpperCase);
    EXPECT_EQ(cols[1].cEdit().CharCase(), ecNoCase);
    EXPECT_EQ(cols[4].cCombo().Style(), scDown);
    // Index 113 is a drop-down list, unlike the editable combo at index 4.
    EXPECT_EQ(cols[113].cCombo().Style(), scDownList);
    EXPECT_EQ(cols[113].Text(), "Sel Logic");
    EXPECT_TRUE(cols[0].ValidEmpty());
    EXPECT_FALSE(cols[6].ValidEmpty());
    EXPECT_EQ(cols[13].cFloat().Decimals(), 2);
    EXPECT_EQ(cols[103].cFloat().MinValue(), -1000000000);
    EXPECT_EQ(cols[110].ColID(), "NoCDI");
    EXPECT_EQ(cols[110].Text(), "N°CDI");

    TFSpread7 inter;
    inter.Columns().AddAll(ColonnesSpInter());
    // No switch column carries an ID.
    for (std::int32_t i = 0; i < inter.Columns().Count(); ++i) EXPECT_EQ(inter.Columns()[i].ColID(), "");
    EXPECT_EQ(inter.Columns()[57].cFloat().Mantisse(), 39);
    EXPECT_EQ(inter.Columns()[59].cInt().MaxValue(), 1000);  // a byte's maximum is never lowered
    EXPECT_EQ(inter.Columns()[18].Text(), "Pôles");
}

}  // namespace
}  // namespace trev
