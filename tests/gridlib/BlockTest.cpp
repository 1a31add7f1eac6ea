// Blocks: clip texts out and in, clearing, row deletion, the data count, and
// the memory blocks that carry the texts.
#include <string>

#include "tests/gridlib/DataSheetGrids.h"
#include "tests/gridlib/GridFixture.h"

namespace gridlib::test {
namespace {

using BlockTest = GridTest;

// Builds each cell's text from a letter and the row number, the letter being 'a' plus the column
// less one; for example, column 3 of row 2 gets "c2". Rows and columns both start at 1.
void Fill(HWND w, std::int32_t cols, std::int32_t rows) {
    for (std::int32_t r = 1; r <= rows; ++r)
        for (std::int32_t c = 1; c <= cols; ++c)
            SSSetData(w, c, r, (std::string(1, static_cast<char>('a' + c - 1)) + std::to_string(r)).c_str());
}

TEST_F(BlockTest, ClipOutJoinsCellsWithTabsAndEndsEveryRowWithCrLf) {
    Fill(w, 3, 4);
    SSSetData(w, 2, 0, "B head");
    // A two-by-two block comes out row by row. TABs join the cells, and every row ends with CR LF,
    // the last one included.
    EXPECT_EQ(ClipOut(1, 1, 2, 2), "a1\tb1\r\na2\tb2\r\n");
    // A -1 end stands for the last column and row holding data. After Fill(w, 3, 4) that is column
    // 3, row 4, so this block spans columns 2..3 and rows 3..4.
    EXPECT_EQ(ClipOut(2, 3, -1, -1), "b3\tc3\r\nb4\tc4\r\n");
    // A -1 start column is expected to begin the block at column 1.
    EXPECT_EQ(ClipOut(-1, 4, 2, 4), "a4\tb4\r\n");
    // Column headers not given a text show their letters; column 2 shows the text written at row 0
    // above.
    EXPECT_EQ(ClipOut(1, SS_HEADER, 3, SS_HEADER), "A\tB head\tC\r\n");
    // Row 0 is the header row as well, so a block from row 0 gives the header texts before the
    // data rows.
    EXPECT_EQ(ClipOut(1, 0, 2, 1), "A\tB head\r\na1\tb1\r\n");
    // Column 0 is the row-header column and shows the row's number.
    EXPECT_EQ(ClipOut(0, 2, 1, 2), "2\ta2\r\n");
    EXPECT_EQ(ClipOut(3, 2, 3, 3), "c2\r\nc3\r\n");
    // Rows past the data still come out, as empty cells: three cells give two TABs and a CR LF.
    EXPECT_EQ(ClipOut(1, 5, 3, 6), "\t\t\r\n\t\t\r\n");
    EXPECT_EQ(ClipOut(2, 1, 1, 1), "");
    // An end column past the grid's 500 columns is cut to the grid, so both calls give the same
    // text.
    EXPECT_EQ(ClipOut(1, 1, 900, 1), ClipOut(1, 1, 500, 1));
    EXPECT_EQ(ClipOut(501, 1, 502, 1), "<none>");
    EXPECT_EQ(ClipOut(-2, 1, 3, 1), "<none>");
    // Without a window no memory block is returned.
    EXPECT_EQ(SSClipOut(nullptr, 1, 1, 1, 1), 0u);
}

TEST_F(BlockTest, ClipInWritesTheTextIntoTheBlockOnly) {
    Fill(w, 4, 4);
    // Two rows of three cells into a block of two by two: the third cell of
    // each row, and nothing else, stays out.
    EXPECT_TRUE(ClipIn(2, 2, 3, 3, "x\ty\tz\r\nu\tv\tw\r\nq\r\n"));
    // Only b2, c2, b3 and c3 changed: "z" and "w" lie beyond two columns, and the third row "q"
    // lies beyond two rows.
    EXPECT_EQ(ClipOut(1, 1, 4, 4), "a1\tb1\tc1\td1\r\na2\tx\ty\td2\r\na3\tu\tv\td3\r\na4\tb4\tc4\td4\r\n");
    // LF and CR alone end rows too; the last line needs no end; cells the
    // text does not reach keep their texts.
    EXPECT_TRUE(ClipIn(1, 1, 4, 4, "1\n2\t\r3"));
    // An empty cell in the text empties the cell it lands on (b2 goes from "x" to ""). Row 4,
    // which the text never reaches, keeps "a4".
    EXPECT_EQ(ClipOut(1, 1, 4, 3), "1\tb1\tc1\td1\r\n2\t\ty\td2\r\n3\tu\tv\td3\r\n");
    // The text ends at its length or at a zero byte.
    EXPECT_TRUE(SSClipIn(w, 1, 4, 2, 4, "p\tq", 1));
    EXPECT_EQ(Data(1, 4), "p");
    EXPECT_EQ(Data(2, 4), "b4");
    // The zero byte at index 1 ends the text even though the length of 4 covers "\ts".
    EXPECT_TRUE(SSClipIn(w, 1, 4, 2, 4, std::string("r\0\ts", 4).data(), 4));
    EXPECT_EQ(Data(1, 4), "r");
    EXPECT_EQ(Data(2, 4), "b4");
    // A length of -1 runs the text to its zero byte.
    EXPECT_TRUE(SSClipIn(w, 3, 4, 4, 4, "m\tn", -1));
    EXPECT_EQ(ClipOut(3, 4, 4, 4), "m\tn\r\n");
}

TEST_F(BlockTest, ClipInWithDataEndsAndTheHeaderRow) {
    Fill(w, 2, 3);
    // -1 ends are the last column and row holding data.
    EXPECT_TRUE(ClipIn(1, 1, -1, -1, "1\t2\t3\r\n4\t5\r\n6\r\n7\r\n"));
    EXPECT_EQ(ClipOut(1, 1, 3, 4), "1\t2\t\r\n4\t5\t\r\n6\tb3\t\r\n\t\t\r\n");
    // SS_HEADER rows write the column header texts.
    EXPECT_TRUE(ClipIn(1, SS_HEADER, 2, SS_HEADER, "Ref\tCalibre\r\n"));
    EXPECT_EQ(ClipOut(1, 0, 3, 0), "Ref\tCalibre\tC\r\n");
    // A block wholly outside the grid is refused.
    EXPECT_FALSE(ClipIn(501, 1, 502, 1, "x"));
}

TEST_F(BlockTest, ClipInKeepsEachCellToItsType) {
    SS_CELLTYPE i;
    SSSetTypeIntegerExt(w, &i, 0, 0, 100, 0, 0);
    // A column of -1 rows gives every cell of column 2 an integer type bounded to 0..100.
    SSSetCellType(w, 2, -1, &i);
    SSSetData(w, 2, 1, "5");
    // "b" is refused by the integer cell, so the call fails, yet "a" and "c" are still written and
    // column 2 keeps "5".
    EXPECT_FALSE(ClipIn(1, 1, 3, 1, "a\tb\tc"));
    EXPECT_EQ(ClipOut(1, 1, 3, 1), "a\t5\tc\r\n");
    // 250 is above the maximum, is taken as 100, and counts as a success.
    EXPECT_TRUE(ClipIn(1, 1, 3, 1, "a\t250\tc"));
    EXPECT_EQ(Data(2, 1), "100");
}

TEST_F(BlockTest, DeletedRowsTakeTheirSettingsAlongAndTheRowsBelowMoveUp) {
    Fill(w, 2, 6);
    SS_CELLTYPE f;
    SSSetTypeFloatExt(w, &f, 0, 3, 1, 0, 10, nullptr);
    SSSetCellType(w, 1, 5, &f);
    SSSetData(w, SS_HEADER, 5, "five");
    // Deleting row 2 moves rows 3..6 up to 2..5, together with their types and row-header texts.
    ASSERT_TRUE(SSDelRow(w, 2));
    EXPECT_EQ(ClipOut(1, 1, 2, -1), "a1\tb1\r\na3\tb3\r\na4\tb4\r\na5\tb5\r\na6\tb6\r\n");
    // The float type set on row 5 now sits on row 4, and the new row 5 has the default edit type.
    EXPECT_EQ(CellType(1, 4).Bytes[0], SS_TYPE_FLOAT);
    EXPECT_EQ(CellType(1, 5).Bytes[0], SS_TYPE_EDIT);
    EXPECT_EQ(Data(0, 4), "five");
    // The moved row header leaves row 5 showing its own number again.
    EXPECT_EQ(Data(0, 5), "5");
    std::int32_t cols, rows;
    SSGetDataCnt(w, &cols, &rows);
    EXPECT_EQ(cols, 2);
    // The data count is the last column and the last row holding data.
    EXPECT_EQ(rows, 5);
    ASSERT_TRUE(SSDelRowRange(w, 2, 3));
    EXPECT_EQ(ClipOut(1, 1, 2, -1), "a1\tb1\r\na5\tb5\r\na6\tb6\r\n");
    // An end row far past the data is accepted and removes every row from 3 down.
    ASSERT_TRUE(SSDelRowRange(w, 3, 900));
    SSGetDataCnt(w, &cols, &rows);
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(SSDelRow(w, 400));  // a row without data
    // Row 0, a row beyond the 500-row grid, and a reversed range are each refused.
    EXPECT_FALSE(SSDelRow(w, 0));
    EXPECT_FALSE(SSDelRow(w, 501));
    EXPECT_FALSE(SSDelRowRange(w, 3, 2));
    SSSetMaxRows(w, 10);
    SSDelRow(w, 1);
    SSDelRow(w, 1);
    SSGetDataCnt(w, &cols, &rows);
    EXPECT_EQ(cols, 0);
    EXPECT_EQ(rows, 0);
    // Deleting rows never shrinks the grid's maximum.
    EXPECT_EQ(SSGetMaxRows(w), 10);
}

TEST_F(BlockTest, ClearDataRangeEmptiesTheBlockAndTheDataCountFollows) {
    Fill(w, 5, 5);
    // Clearing columns 4 to the data end (column 5) across all rows leaves columns 1..3.
    ASSERT_TRUE(SSClearDataRange(w, 4, 1, -1, -1));
    std::int32_t cols, rows;
    SSGetDataCnt(w, &cols, &rows);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 5);
    SSClearDataRange(w, 1, 3, 3, 5);
    SSGetDataCnt(w, &cols, &rows);
    // Clearing rows 3..5 in every data column leaves row 2 as the last data row.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(ClipOut(1, 1, -1, -1), "a1\tb1\tc1\r\na2\tb2\tc2\r\n");
    // Types stay.
    SS_CELLTYPE i;
    SSSetTypeIntegerExt(w, &i, 0, 0, 9, 0, 0);
    SSSetCellType(w, 1, 1, &i);
    SSClearDataRange(w, 1, 1, 1, 1);
    // Clearing a text leaves the cell's type in place.
    EXPECT_EQ(CellType(1, 1).Bytes[0], SS_TYPE_INTEGER);
}

TEST_F(BlockTest, RowsOfTheDataSheetGridsGoInAndComeOutUnchanged) {
    for (const auto& cols : {fixture::BreakerColumns(), fixture::SwitchColumns()}) {
        const HWND g = SSCreateWindow();
        fixture::ApplyColumns(g, cols);
        std::string block, text;
        for (std::int32_t r = 1; r <= 3; ++r)
            for (std::int32_t c = 1; c <= static_cast<std::int32_t>(cols.size()); ++c) {
                // Each sample text fits its column's type and bounds, so the cell should hold it
                // exactly as written.
                fixture::SampleText(cols[c - 1], c, r, text);
                block += text;
                // Cells are joined with TAB and each row ends with CR LF, which is the form
                // ClipOut produces, so the texts can be compared whole.
                block += c == static_cast<std::int32_t>(cols.size()) ? "\r\n" : "\t";
            }
        EXPECT_TRUE(SSClipIn(g, 1, 1, static_cast<std::int32_t>(cols.size()), 3, block.c_str(), -1)) << cols.size();
        const HGLOBAL h = SSClipOut(g, 1, 1, -1, -1);
        // The locked memory is read as a zero-ended text and compared with the text written in.
        EXPECT_EQ(static_cast<const char*>(GlobalLock(h)), block) << cols.size();
        GlobalFree(h);
        SSDestroyWindow(g);
    }
    // These counts pin the sizes of both column lists.
    EXPECT_EQ(fixture::BreakerColumns().size(), 137u);
    EXPECT_EQ(fixture::SwitchColumns().size(), 61u);
}

TEST_F(BlockTest, MemoryBlocksAreZeroFilledAndAFreedHandleIsRefused) {
    // The count of live blocks is taken first, so that the end can check that nothing is left
    // allocated.
    const std::size_t before = GlobalBlockCount();
    const HGLOBAL h = GlobalAlloc(GHND, 32);
    ASSERT_NE(h, 0u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalSize(h), 32u);
    // The single lock is released, so no lock remains and FALSE is expected.
    EXPECT_FALSE(GlobalUnlock(h));
    // GlobalFree returns 0 on success and, on a second free, the handle itself.
    EXPECT_EQ(GlobalFree(h), 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalSize(h), 0u);
    // The slot is used again, under another handle.
    const HGLOBAL again = GlobalAlloc(GHND, 0);
    // The freed slot is reused under a new handle, so the old handle stays refused.
    EXPECT_NE(again, h);
    EXPECT_NE(GlobalLock(again), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    GlobalFree(again);
    EXPECT_EQ(GlobalBlockCount(), before);
    EXPECT_EQ(GlobalLock(0), nullptr);
}


TEST_F(BlockTest, AFreedHandleNeverReachesALiveBlockHoweverOftenItsSlotIsUsed) {
    const HGLOBAL first = GlobalAlloc(GHND, 4);
    ASSERT_NE(first, 0u);
    GlobalFree(first);
    // More uses of the slot than a handle has generations.
    for (int i = 0; i < 5000; ++i) {
        const HGLOBAL h = GlobalAlloc(GHND, 4);
        ASSERT_NE(h, 0u);
        ASSERT_NE(h, first) << "use " << i;
        // On every reuse of the slot, the first handle must still lock nothing.
        ASSERT_EQ(GlobalLock(first), nullptr) << "use " << i;
        GlobalFree(h);
    }
}


TEST_F(BlockTest, RowsHoldingOnlySettingsAreNoDataRows) {
    SSSetData(w, 1, 1, "a");
    SSSetData(w, 2, 2, "b");
    SSSetLock(w, 1, 4, SS_TRUE);  // a cell's lock
    SSSetLock(w, -1, 5, SS_TRUE);  // a row's lock
    SS_CELLTYPE ct{};
    SSSetTypeEdit(w, &ct, 0, 10, 0, 0);
    SSSetCellType(w, 3, 6, &ct);  // a cell type
    SSSetData(w, 0, 7, "Ligne");  // a row-header text
    std::int32_t cols = -1, rows = -1;
    // Only texts in data cells count toward the data count, giving 2 columns and 2 rows; locks,
    // types and row-header texts do not count.
    SSGetDataCnt(w, &cols, &rows);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 2);
}

TEST_F(BlockTest, ALockSetOnTheColumnTheRowOrTheGridAfterACellsOwnWinsOverIt) {
    struct Case {
        const char* name;
        std::int32_t col, row;  // the later lock's scope
    } cases[] = {{"the column", 2, -1}, {"the row", -1, 3}, {"the grid", -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const BOOL later : {SS_TRUE, SS_FALSE}) {
            // The cell's own lock is set first, always the opposite of the later one.
            SSSetLock(w, 2, 3, later ? SS_FALSE : SS_TRUE);  // the cell's own
            SSSetLock(w, c.col, c.row, later);
            // The cell reads the later, wider setting, whichever way that setting points.
            EXPECT_EQ(SSGetLock(w, 2, 3) != 0, later != 0);
        }
    }
}

}  // namespace
}  // namespace gridlib::test
