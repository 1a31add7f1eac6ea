// Drop-down lists, column identifiers and locks.
#include <string>
#include <vector>

#include "tests/gridlib/GridFixture.h"

namespace gridlib::test {
namespace {

using ListTest = GridTest;

// Sends CB_ADDSTRING through the grid's own combo path and returns the new item's index, which
// grows 0, 1, 2 as items are appended.
LRESULT Add(HWND w, std::int32_t col, std::int32_t row, const char* item) {
    return SSComboBoxSendMessage(w, col, row, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

std::vector<std::string> Items(HWND w, std::int32_t col, std::int32_t row) {
    std::vector<std::string> out;
    // A negative count such as CB_ERR skips the loop, so a cell with no list reads as an empty
    // vector.
    const LRESULT n = SSComboBoxSendMessage(w, col, row, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // 256 bytes suffice because an item keeps at most 255 characters, as the end of the first
        // test checks.
        char buf[256];
        // Any failed read turns the whole result into {"<error>"}, so a failure shows up in the
        // comparison instead of as a partial list.
        if (SSComboBoxSendMessage(w, col, row, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf)) < 0)
            return {"<error>"};
        out.emplace_back(buf);
    }
    return out;
}

using L = std::vector<std::string>;

TEST_F(ListTest, ColumnAndCellListsAndWhichOneACellShows) {
    SS_CELLTYPE ct;
    // The items are TAB-separated with a trailing TAB, giving three items.
    SSSetTypeComboBoxEx(w, &ct, 0, "Sans\tIn Out\tOut\t", 0, 10, 0, 0, 2);
    // Row -1 addresses column 2 as a whole, so every cell of it shows this list, as row 7 does
    // below.
    ASSERT_TRUE(SSSetCellType(w, 2, -1, &ct));
    EXPECT_EQ(Items(w, 2, -1), (L{"Sans", "In Out", "Out"}));
    EXPECT_EQ(Items(w, 2, 7), (L{"Sans", "In Out", "Out"}));

    // Changed through the column: every cell shows it.
    EXPECT_EQ(SSComboBoxSendMessage(w, 2, -1, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(Add(w, 2, -1, "Standard"), 0);
    EXPECT_EQ(Add(w, 2, -1, "Bas"), 1);
    EXPECT_EQ(Items(w, 2, 7), (L{"Standard", "Bas"}));
    // Changed through a cell: that cell gets its own copy.
    EXPECT_EQ(Add(w, 2, 7, "Haut"), 2);
    EXPECT_EQ(Items(w, 2, 7), (L{"Standard", "Bas", "Haut"}));
    EXPECT_EQ(Items(w, 2, 8), (L{"Standard", "Bas"}));
    // The column changed again afterwards: the newest list applies.
    Add(w, 2, -1, "Sans");
    // "Haut" is gone: the cell now shows the column's newer list, not its own copy.
    EXPECT_EQ(Items(w, 2, 7), (L{"Standard", "Bas", "Sans"}));

    char buf[256];
    // Index 3 is past the end of three items, so the read fails; index 1 is "Bas", three
    // characters long.
    EXPECT_EQ(SSComboBoxSendMessage(w, 2, 7, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buf)), CB_ERR);
    EXPECT_EQ(SSComboBoxSendMessage(w, 2, 7, CB_GETLBTEXTLEN, 1, 0), 3);
    // Column -1 holds no list, and an unknown message number is refused the same way.
    EXPECT_EQ(SSComboBoxSendMessage(w, -1, 7, CB_GETCOUNT, 0, 0), CB_ERR);
    EXPECT_EQ(SSComboBoxSendMessage(w, 2, 7, 0x1234, 0, 0), CB_ERR);
    // An item keeps at most 255 characters, so a 256-byte buffer takes any.
    const std::string longItem(400, 'x');
    Add(w, 3, -1, longItem.c_str());
    EXPECT_EQ(SSComboBoxSendMessage(w, 3, -1, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf)), 255);
}

TEST_F(ListTest, AllTheItemsOfAListAtOnceAreThoseOfTheMessages) {
    SS_CELLTYPE ct;
    SSSetTypeComboBoxEx(w, &ct, 0, "Sans\tIn Out\tOut\t", 0, 10, 0, 0, 2);
    SSSetCellType(w, 2, -1, &ct);
    // Added by message, the TAB stays inside a single item rather than splitting it.
    Add(w, 2, 7, "Haut\tBas");  // a cell's own list, an item with a TAB
    Add(w, 3, -1, std::string(300, 'x').c_str());
    // Seeded so the checks show that SSComboBoxGetItems replaces the vector's contents rather than
    // appending to them.
    std::vector<std::string> items{"left over"};
    // (3,2) inherits column 3's list; (4,4) has none, yet the window still holds an empty list for
    // it, and because it comes last, items ends empty.
    const std::pair<std::int32_t, std::int32_t> lists[] = {{2, -1}, {2, 7}, {2, 8}, {3, -1}, {3, 2}, {4, 4}};
    for (auto [col, row] : lists) {
        EXPECT_TRUE(SSComboBoxGetItems(w, col, row, items));
        EXPECT_EQ(items, Items(w, col, row)) << col << "," << row;
        // The same items where the window keeps them.
        const std::vector<std::string>* held = SSComboBoxItems(w, col, row);
        ASSERT_NE(held, nullptr) << col << "," << row;
        EXPECT_EQ(*held, items) << col << "," << row;
    }
    EXPECT_EQ(items, L{});
    EXPECT_EQ(Items(w, 2, 7).back(), "Haut\tBas");
    // Where the messages answer CB_ERR.
    for (auto [col, row] : {std::pair{-1, 7}, {2, 0}, {0, 3}, {501, -1}, {2, 501}}) {
        items = {"left over"};
        EXPECT_FALSE(SSComboBoxGetItems(w, col, row, items)) << col << "," << row;
        EXPECT_EQ(items, L{});
        EXPECT_EQ(SSComboBoxItems(w, col, row), nullptr) << col << "," << row;
    }
    EXPECT_FALSE(SSComboBoxGetItems(nullptr, 2, 7, items));
    EXPECT_EQ(SSComboBoxItems(nullptr, 2, 7), nullptr);
}

TEST_F(ListTest, SetCurSelWritesTheItemAndAListOnlyCellTakesOnlyItsItems) {
    SS_CELLTYPE list;
    SSSetTypeComboBoxEx(w, &list, 0, "Avec\tSans\tS\xE9par\xE9\t", 0, 10, 0, 0, 2);
    SSSetCellType(w, 1, -1, &list);
    // CB_SETCURSEL returns the index and writes that item's text into the cell.
    EXPECT_EQ(SSComboBoxSendMessage(w, 1, 3, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(Data(1, 3), "Sans");
    // An index past the list fails and leaves the cell empty.
    EXPECT_EQ(SSComboBoxSendMessage(w, 1, 3, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(Data(1, 3), "");
    EXPECT_EQ(SSComboBoxSendMessage(w, 1, -1, CB_SETCURSEL, 0, 0), CB_ERR);

    // A list-only cell refuses text that is not one of its items, matches without regard to case,
    // and accepts an empty text.
    EXPECT_FALSE(SSSetData(w, 1, 4, "Autre"));
    EXPECT_EQ(Data(1, 4), "");
    EXPECT_TRUE(SSSetData(w, 1, 4, "avec"));  // the item's own letters are kept
    EXPECT_EQ(Data(1, 4), "Avec");
    EXPECT_TRUE(SSSetData(w, 1, 4, "S\xE9par\xE9"));
    EXPECT_TRUE(SSSetData(w, 1, 4, ""));

    // Made editable as the control's paste does: read the cell's type, set
    // bit 2, rebuild the record with the cell's items, give it to the cell.
    SS_CELLTYPE cell = CellType(1, 4);
    // Bytes[0] holds the cell type's tag.
    ASSERT_EQ(cell.Bytes[0], SS_TYPE_COMBOBOX);
    std::string items;
    for (const std::string& item : Items(w, 1, 4)) items += item + "\t";
    // The style gains SS_COMBO_EDITABLE, and the list is rebuilt from the cell's current items so
    // that none are lost.
    SSSetTypeComboBoxEx(w, &cell, SSCellTypeGet<std::int32_t>(cell, SS_CT_STYLE) | SS_COMBO_EDITABLE, items.c_str(), 0,
                        10, 0, 0, 2);
    ASSERT_TRUE(SSSetCellType(w, 1, 4, &cell));
    EXPECT_TRUE(SSSetData(w, 1, 4, "Autre"));
    EXPECT_EQ(Data(1, 4), "Autre");
    // Row 5 keeps the column's list-only type.
    EXPECT_FALSE(SSSetData(w, 1, 5, "Autre"));
    EXPECT_EQ(Items(w, 1, 4), (L{"Avec", "Sans", "S\xE9par\xE9"}));
}

TEST_F(ListTest, ARecordReadFromACellCarriesItsCurrentList) {
    SS_CELLTYPE ct;
    SSSetTypeComboBoxEx(w, &ct, 0, "", 0, 10, 0, 0, 2);
    SSSetCellType(w, 1, -1, &ct);
    Add(w, 1, -1, "Un");
    Add(w, 1, -1, "Deux");
    // A record read from any cell of column 1 carries the list added afterwards; applied to (4,2)
    // it brings both items, while (4,3) stays without a list.
    const SS_CELLTYPE read = CellType(1, 9);
    ASSERT_TRUE(SSSetCellType(w, 4, 2, &read));
    EXPECT_EQ(Items(w, 4, 2), (L{"Un", "Deux"}));
    EXPECT_EQ(Items(w, 4, 3), L{});
    EXPECT_TRUE(SSSetData(w, 4, 2, "Deux"));
    // Reading it again gives the same reference: the list is kept once.
    EXPECT_EQ(SSCellTypeGet<std::uint32_t>(CellType(1, 9), 7), SSCellTypeGet<std::uint32_t>(read, 7));
}

TEST_F(ListTest, ColumnIdentifiersAreExactAndTheFirstBearerAnswers) {
    ASSERT_TRUE(SSSetColID(w, 31, "Calibre"));
    // The same identifier on two columns: lookup answers with column 31, the first one set.
    SSSetColID(w, 40, "Calibre");
    EXPECT_EQ(SSGetColFromID(w, "Calibre"), 31);
    // Matching is exact and case-sensitive; an unknown or empty identifier gives a negative
    // column.
    EXPECT_LT(SSGetColFromID(w, "calibre"), 0);
    EXPECT_LT(SSGetColFromID(w, "Cal20"), 0);
    EXPECT_LT(SSGetColFromID(w, ""), 0);
    char buf[256];
    // The call returns the identifier's length, or 0 with an empty string when there is none; 300
    // characters are kept as 255.
    EXPECT_EQ(SSGetColID(w, 31, buf), 7);
    EXPECT_STREQ(buf, "Calibre");
    EXPECT_EQ(SSGetColID(w, 32, buf), 0);
    EXPECT_STREQ(buf, "");
    SSSetColID(w, 31, "");
    EXPECT_EQ(SSGetColFromID(w, "Calibre"), 40);
    const std::string longId(300, 'i');
    SSSetColID(w, 2, longId.c_str());
    EXPECT_EQ(SSGetColID(w, 2, buf), 255);
}

TEST_F(ListTest, TheNewestLockThatCoversACellApplies) {
    EXPECT_FALSE(SSGetLock(w, 3, 3));
    // The column lock covers its cells and the column itself, but not the row header at (-1,3).
    SSSetLock(w, 3, -1, SS_TRUE);
    EXPECT_TRUE(SSGetLock(w, 3, 3));
    EXPECT_TRUE(SSGetLock(w, 3, -1));
    EXPECT_FALSE(SSGetLock(w, -1, 3));
    SSSetLock(w, 3, 5, SS_FALSE);
    EXPECT_FALSE(SSGetLock(w, 3, 5));
    SSSetLock(w, -1, 6, SS_TRUE);
    EXPECT_TRUE(SSGetLock(w, -1, 6));
    EXPECT_TRUE(SSGetLock(w, 1, 6));
    // A row lock moves with its row.
    SSDelRow(w, 4);
    EXPECT_TRUE(SSGetLock(w, -1, 5));
    EXPECT_FALSE(SSGetLock(w, -1, 6));
    EXPECT_FALSE(SSGetLock(w, 3, 4));  // the cell's own unlock moved up too
    // Unlocking (-1,-1) clears every lock, both column and row.
    SSSetLock(w, -1, -1, SS_FALSE);
    EXPECT_FALSE(SSGetLock(w, 3, 3));
    EXPECT_FALSE(SSGetLock(w, 1, 5));
}

TEST_F(ListTest, HiddenColumnsAndWidths) {
    EXPECT_FALSE(SSIsColHidden(w, 4));
    EXPECT_TRUE(SSShowCol(w, 4, SS_FALSE));
    EXPECT_TRUE(SSIsColHidden(w, 4));
    EXPECT_TRUE(SSShowCol(w, 4, SS_TRUE));
    EXPECT_FALSE(SSIsColHidden(w, 4));
    // Column 0 cannot be hidden.
    EXPECT_FALSE(SSShowCol(w, 0, SS_FALSE));
    double width = 0;
    SSSetColWidth(w, 2, 25.0);
    SSGetColWidth(w, 2, &width);
    EXPECT_EQ(width, 25.0);
    SSGetColWidth(w, 3, &width);
    // An untouched column reads as 8.0; a negative width is refused.
    EXPECT_EQ(width, 8.0);
    EXPECT_FALSE(SSSetColWidth(w, 2, -1));
}

}  // namespace
}  // namespace gridlib::test
