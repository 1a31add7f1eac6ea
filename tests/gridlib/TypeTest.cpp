// Cell types: the record each SSSetType... function fills, which setting
// applies to a cell, header cells, and the types' effect on the data.
#include <cstring>
#include <utility>

#include "tests/gridlib/GridFixture.h"

namespace gridlib::test {
namespace {

using TypeTest = GridTest;

// Reads a T at a byte offset of the record through SSCellTypeGet, so each check below names the
// offset where it expects the type function to have written that argument.
template <class T>
T At(const SS_CELLTYPE& ct, int offset) {
    return SSCellTypeGet<T>(ct, offset);
}

// Every SSSetType... call fills the same record, which starts filled with 0xAB so that a byte left
// unwritten would show up. Each call returns the record it filled, and the last check shows that a
// null window gives null instead.
TEST_F(TypeTest, EachTypeFunctionFillsItsRecord) {
    SS_CELLTYPE ct;
    std::memset(ct.Bytes, 0xAB, sizeof ct.Bytes);  // every byte is written
    ASSERT_EQ(SSSetTypeIntegerExt(w, &ct, 0x101000, -5, 300, -1, 7), &ct);
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_INTEGER);
    // The integer record puts its five int32 arguments in their argument order at offsets 3, 7,
    // 11, 15 and 19, each four bytes after the one before.
    EXPECT_EQ(At<std::int32_t>(ct, 3), 0x101000);
    EXPECT_EQ(At<std::int32_t>(ct, 7), -5);
    EXPECT_EQ(At<std::int32_t>(ct, 11), 300);
    EXPECT_EQ(At<std::int32_t>(ct, 15), -1);
    EXPECT_EQ(At<std::int32_t>(ct, 19), 7);
    EXPECT_EQ(ct.Bytes[70], 0);

    SSSetTypeFloatExt(w, &ct, 0x2000, 6, 3, -1.5, 64000.25, nullptr);
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_FLOAT);
    EXPECT_EQ(At<std::int32_t>(ct, 3), 0x2000);
    // The float record packs two int16 at offsets 7 and 9 ahead of its two doubles, so the doubles
    // sit at 11 and 19, eight bytes apart.
    EXPECT_EQ(At<std::int16_t>(ct, 7), 6);
    EXPECT_EQ(At<std::int16_t>(ct, 9), 3);
    EXPECT_EQ(At<double>(ct, 11), -1.5);
    EXPECT_EQ(At<double>(ct, 19), 64000.25);

    SSSetTypeEdit(w, &ct, 0x800080, 25, SS_CHRSET_NUM, SS_CASE_UCASE);
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_EDIT);
    EXPECT_EQ(At<std::int32_t>(ct, 3), 0x800080);
    EXPECT_EQ(At<std::int16_t>(ct, 7), 25);
    EXPECT_EQ(At<std::int16_t>(ct, 9), SS_CHRSET_NUM);
    EXPECT_EQ(At<std::int16_t>(ct, 11), SS_CASE_UCASE);

    const SS_TIME tmin{8, 30, 0};
    SSSetTypeTime(w, &ct, 0x800000, nullptr, &tmin, nullptr);
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_TIME);
    // With only a minimum given, the seconds and spin words read zero and the minimum is kept as a
    // fraction of a day: 8:30 is 8.5 hours, and 8.5 / 24 is about 0.354.
    EXPECT_EQ(At<std::int32_t>(ct, SS_CT_TIME_SECONDS), 0);
    EXPECT_EQ(At<std::int32_t>(ct, SS_CT_TIME_SPIN), 0);
    EXPECT_DOUBLE_EQ(At<double>(ct, SS_CT_TIME_MIN), 8.5 / 24);
    EXPECT_EQ(ct.Bytes[44], 1);
    EXPECT_EQ(ct.Bytes[45], 0);

    const SS_DATEFORMAT f{-1, '.', SS_DATEFORMAT_YYMMDD, -1};
    const SS_DATE dmin{1, 1, 1000}, dmax{31, 12, 9999};
    SSSetTypeDate(w, &ct, 0x4, &f, &dmin, &dmax);
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_DATE);
    // The date format struct is copied byte for byte from offset 7, and the years of the two
    // limits land at offsets 28 and 40.
    EXPECT_EQ(std::memcmp(ct.Bytes + 7, &f, sizeof f), 0);
    EXPECT_EQ(At<std::int32_t>(ct, 28), 1000);
    EXPECT_EQ(At<std::int32_t>(ct, 40), 9999);

    SSSetTypeComboBoxEx(w, &ct, SS_COMBO_EDITABLE, "A\tB\t", 8, 10, 120, 0, 2);
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_COMBOBOX);
    EXPECT_EQ(At<std::int32_t>(ct, 3), SS_COMBO_EDITABLE);
    // Offset 7 holds a nonzero value once a list text is given. Only its being nonzero is checked
    // here, not its value.
    EXPECT_NE(At<std::uint32_t>(ct, 7), 0u);
    EXPECT_EQ(At<std::int16_t>(ct, 11), 8);
    EXPECT_EQ(At<std::int16_t>(ct, 13), 10);
    EXPECT_EQ(At<std::int16_t>(ct, 15), 120);
    EXPECT_EQ(At<std::int32_t>(ct, 21), 2);

    const std::uint32_t bitmap = 0x1234;
    SSSetTypeCheckBox(w, &ct, 0x305, "Oui", &bitmap, 6, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, &bitmap, 6);
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_CHECKBOX);
    EXPECT_EQ(At<std::int32_t>(ct, 3), 0x305);
    // The same picture passed first and last shows up at offsets 11 and 31, and a null picture
    // leaves 0 at 15. The two sizes of 6 land at 35 and 45.
    EXPECT_EQ(At<std::uint32_t>(ct, 11), 0x1234u);
    EXPECT_EQ(At<std::uint32_t>(ct, 15), 0u);
    EXPECT_EQ(At<std::uint32_t>(ct, 31), 0x1234u);
    EXPECT_EQ(At<std::int16_t>(ct, 35), 6);
    EXPECT_EQ(At<std::int16_t>(ct, 45), 6);

    SSSetTypeStaticText(w, &ct, 0x800001);
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_STATICTEXT);
    EXPECT_EQ(At<std::int32_t>(ct, 3), 0x800001);
    SSSetTypeOwnerDraw(w, &ct, 0);
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_OWNERDRAW);
    SSSetTypePic(w, &ct, 0, "99");
    EXPECT_EQ(ct.Bytes[0], SS_TYPE_PIC);

    EXPECT_EQ(SSSetTypeEdit(nullptr, &ct, 0, 0, 0, 0), nullptr);
}

// A cell's type comes from the latest SSSetCellType that covers it, whether that call set one
// cell, a column (row -1) or every cell (-1, -1).
TEST_F(TypeTest, TheNewestSettingThatCoversACellApplies) {
    SS_CELLTYPE integer, floating, edit;
    SSSetTypeIntegerExt(w, &integer, 0, 0, 9, 0, 0);
    SSSetTypeFloatExt(w, &floating, 0, 3, 1, 0, 100, nullptr);
    SSSetTypeEdit(w, &edit, 0, 5, 0, 1);
    // By default every cell is an edit cell without limits.
    EXPECT_EQ(CellType(4, 4).Bytes[0], SS_TYPE_EDIT);
    EXPECT_EQ(CellType(-1, -1).Bytes[0], SS_TYPE_EDIT);

    // Column 2 gets the integer type and then cell (2, 5) gets its own float. Reading (2, -1)
    // gives back the column's type, not the cell's.
    ASSERT_TRUE(SSSetCellType(w, 2, -1, &integer));
    ASSERT_TRUE(SSSetCellType(w, 2, 5, &floating));
    EXPECT_EQ(CellType(2, 4).Bytes[0], SS_TYPE_INTEGER);
    EXPECT_EQ(CellType(2, 5).Bytes[0], SS_TYPE_FLOAT);
    EXPECT_EQ(CellType(2, -1).Bytes[0], SS_TYPE_INTEGER);
    EXPECT_EQ(CellType(3, 5).Bytes[0], SS_TYPE_EDIT);
    // Texts are formatted by the type in force when they are set. The float built with 1 as its
    // second int16 (the decimals) turns 12.34 into 12.3, and the integer type built with 9 turns
    // 12 into 9.
    EXPECT_TRUE(SSSetData(w, 2, 5, "12.34"));
    EXPECT_EQ(Data(2, 5), "12.3");
    EXPECT_TRUE(SSSetData(w, 2, 4, "12"));
    EXPECT_EQ(Data(2, 4), "9");

    // A column type given afterwards covers the cell's own type; the texts
    // are not looked at again.
    SSSetCellType(w, 2, -1, &edit);
    EXPECT_EQ(CellType(2, 5).Bytes[0], SS_TYPE_EDIT);
    EXPECT_EQ(Data(2, 5), "12.3");
    // So does a type for every cell.
    SSSetCellType(w, 2, 6, &floating);
    SSSetCellType(w, -1, -1, &integer);
    EXPECT_EQ(CellType(2, 6).Bytes[0], SS_TYPE_INTEGER);
    EXPECT_EQ(CellType(7, 7).Bytes[0], SS_TYPE_INTEGER);
    // A column beyond the grid is refused, and so is a row-only address (-1, 3), which
    // SSGetCellType cannot read either.
    EXPECT_FALSE(SSSetCellType(w, 501, -1, &integer));
    EXPECT_FALSE(SSSetCellType(w, -1, 3, &integer));
    SS_CELLTYPE none;
    EXPECT_FALSE(SSGetCellType(w, -1, 3, &none));
}

// Header cells are those addressed with SS_HEADER or 0 as column or row, the corner (0, 0)
// included. With no type set, each reads back as static text with SS_HEADER_NORMAL in its style
// word.
TEST_F(TypeTest, HeaderCellsAreStaticTextWithTheirOwnStyleWords) {
    const std::pair<std::int32_t, std::int32_t> headers[] = {{3, SS_HEADER}, {3, 0}, {SS_HEADER, 4}, {0, 4}, {0, 0}};
    for (auto [col, row] : headers) {
        const SS_CELLTYPE ct = CellType(col, row);
        EXPECT_EQ(ct.Bytes[0], SS_TYPE_STATICTEXT) << col << "," << row;
        EXPECT_EQ(At<std::int32_t>(ct, SS_CT_STYLE), SS_HEADER_NORMAL) << col << "," << row;
    }
    // The pressed look of one header cell, as the control's hot track sets it.
    SS_CELLTYPE ct = CellType(3, SS_HEADER);
    // The pressed style written through (3, SS_HEADER) is read back at (3, 0), so both forms
    // address the same cell, and column 4's header stays normal.
    SSCellTypeSet<std::int32_t>(ct, SS_CT_STYLE, SS_HEADER_PRESSED);
    ASSERT_TRUE(SSSetCellType(w, 3, SS_HEADER, &ct));
    EXPECT_EQ(At<std::int32_t>(CellType(3, 0), SS_CT_STYLE), SS_HEADER_PRESSED);
    EXPECT_EQ(At<std::int32_t>(CellType(4, 0), SS_CT_STYLE), SS_HEADER_NORMAL);
    SSCellTypeSet<std::int32_t>(ct, SS_CT_STYLE, SS_HEADER_PRESSED);
    // The same holds for the row header: written as (SS_HEADER, 4), it is read back at (0, 4), and
    // row 5's header is untouched.
    SSSetCellType(w, SS_HEADER, 4, &ct);
    EXPECT_EQ(At<std::int32_t>(CellType(0, 4), SS_CT_STYLE), SS_HEADER_PRESSED);
    EXPECT_EQ(At<std::int32_t>(CellType(0, 5), SS_CT_STYLE), SS_HEADER_NORMAL);
    // The row header's type moves with its row.
    SSDelRow(w, 2);
    // After row 2 is deleted, the pressed header that belonged to row 4 is found on row 3.
    EXPECT_EQ(At<std::int32_t>(CellType(0, 3), SS_CT_STYLE), SS_HEADER_PRESSED);
}

// For every address in the list, SSGetCellTypeCode must equal the type byte of the record that
// SSGetCellType reads, or -1 where that read fails. The list covers set and default cells,
// headers, column and all-cell forms, and addresses out of range.
TEST_F(TypeTest, TheTypeCodeIsThatOfTheRecordRead) {
    SS_CELLTYPE integer, floating, list, header;
    SSSetTypeIntegerExt(w, &integer, 0, 0, 9, 0, 0);
    SSSetTypeFloatExt(w, &floating, 0, 3, 1, 0, 100, nullptr);
    SSSetTypeComboBoxEx(w, &list, 0, "un\tdeux", 0, 10, 0, 0, 2);
    SSSetTypeStaticText(w, &header, SS_HEADER_PRESSED);
    // Cells' own types out of column order, a column type given between
    // them, and a row header's own type, taken back by the header band's.
    SSSetCellType(w, 9, 4, &floating);
    SSSetCellType(w, 5, -1, &integer);
    SSSetCellType(w, 3, 4, &list);
    SSSetCellType(w, 5, 4, &floating);
    SSSetCellType(w, SS_HEADER, 4, &header);
    SSSetCellType(w, 6, 7, &list);
    SSSetCellType(w, SS_HEADER, -1, &floating);
    const std::pair<std::int32_t, std::int32_t> addresses[] = {
        {9, 4}, {3, 4}, {5, 4}, {5, 5}, {4, 4}, {10, 4}, {6, 7}, {6, 8}, {1, 1}, {500, 500},
        {0, 4}, {SS_HEADER, 7}, {3, SS_HEADER}, {0, 0}, {5, -1}, {-1, -1}, {0, -1}, {-1, SS_HEADER},
        {-1, 3}, {501, -1}, {501, 1}, {1, 501}, {-2, 1}, {1, -2}};
    for (auto [col, row] : addresses) {
        SS_CELLTYPE ct;
        const BOOL read = SSGetCellType(w, col, row, &ct);
        EXPECT_EQ(SSGetCellTypeCode(w, col, row), read ? ct.Bytes[0] : -1) << col << "," << row;
    }
    // (5, 5) takes column 5's integer because no cell type covers it. (0, 4) gives float because
    // the header band's type (SS_HEADER, -1), set last, overrides row 4's own header type.
    EXPECT_EQ(SSGetCellTypeCode(w, 9, 4), SS_TYPE_FLOAT);
    EXPECT_EQ(SSGetCellTypeCode(w, 4, 4), SS_TYPE_EDIT);
    EXPECT_EQ(SSGetCellTypeCode(w, 5, 5), SS_TYPE_INTEGER);
    EXPECT_EQ(SSGetCellTypeCode(w, 0, 4), SS_TYPE_FLOAT);
    // A null window gives -1.
    EXPECT_EQ(SSGetCellTypeCode(nullptr, 1, 1), -1);
}

// SSGetCellTypeWithoutList must succeed or fail exactly as SSGetCellType does and write the same
// bytes. The only exception is a combo box's nonzero value at offset 7, which it leaves as 0.
TEST_F(TypeTest, TheRecordWithoutItsListIsTheRecordReadButForADropDownsListNumber) {
    SS_CELLTYPE integer, floating, list;
    SSSetTypeIntegerExt(w, &integer, 0, 0, 9, 0, 0);
    SSSetTypeFloatExt(w, &floating, 0, 3, 1, 0, 100, nullptr);
    SSSetTypeComboBoxEx(w, &list, 0, "un\tdeux", 0, 10, 0, 0, 2);
    SSSetCellType(w, 9, 4, &floating);
    SSSetCellType(w, 5, -1, &integer);
    SSSetCellType(w, 3, 4, &list);
    SSSetCellType(w, 6, -1, &list);
    const std::pair<std::int32_t, std::int32_t> addresses[] = {
        {9, 4}, {3, 4}, {5, 4}, {6, 2}, {6, -1}, {4, 4}, {0, 4}, {3, SS_HEADER}, {-1, -1}, {501, 1}, {1, -2}};
    for (auto [col, row] : addresses) {
        SS_CELLTYPE read, kept;
        // kept starts filled with 0xAB so that any byte the call does not write breaks the memcmp
        // below.
        std::memset(kept.Bytes, 0xAB, sizeof kept.Bytes);
        const BOOL found = SSGetCellType(w, col, row, &read);
        EXPECT_EQ(SSGetCellTypeWithoutList(w, col, row, &kept), found) << col << "," << row;
        if (read.Bytes[0] == SS_TYPE_COMBOBOX) {
            EXPECT_NE(At<std::uint32_t>(read, 7), 0u) << col << "," << row;
            EXPECT_EQ(At<std::uint32_t>(kept, 7), 0u) << col << "," << row;
            // The read record's offset-7 value is zeroed so that the two records can be compared
            // whole.
            SSCellTypeSet<std::uint32_t>(read, 7, 0);
        }
        EXPECT_EQ(std::memcmp(read.Bytes, kept.Bytes, sizeof read.Bytes), 0) << col << "," << row;
    }
    SS_CELLTYPE none;
    // A null window makes the call fail and still leaves the record's type byte at 0. A null
    // record makes it fail as well.
    EXPECT_FALSE(SSGetCellTypeWithoutList(nullptr, 1, 1, &none));
    EXPECT_EQ(none.Bytes[0], 0);
    EXPECT_FALSE(SSGetCellTypeWithoutList(w, 1, 1, nullptr));
}

// Column 1 gets a float with 2 decimals. Cell (1, 3)'s record, read back from the column, is given
// 0 decimals and written back as that cell's own type.
TEST_F(TypeTest, ARecordReadBackAndChangedGivesACellItsOwnType) {
    SS_CELLTYPE ct;
    SSSetTypeFloatExt(w, &ct, 0, 5, 2, 0, 1000, nullptr);
    SSSetCellType(w, 1, -1, &ct);
    // The control's decimals of one cell (offset 9), written back.
    SS_CELLTYPE one = CellType(1, 3);
    SSCellTypeSet<std::int16_t>(one, SS_CT_FLOAT_DECIMALS, 0);
    SSSetCellType(w, 1, 3, &one);
    SSSetData(w, 1, 3, "12");
    SSSetData(w, 1, 4, "12");
    // Only row 3 took the changed record: the same text "12" shows unchanged there, while row 4,
    // still under the column's type, shows 12.00.
    EXPECT_EQ(Data(1, 3), "12");
    EXPECT_EQ(Data(1, 4), "12.00");
}

}  // namespace
}  // namespace gridlib::test
