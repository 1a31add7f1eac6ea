// The user's actions and the notifications they send, in order, with their
// records.
#include <string>
#include <vector>

#include "gridlib/UserActions.h"
#include "tests/gridlib/GridFixture.h"

namespace gridlib::test {
namespace {

using V = std::vector<UINT>;

// Fixture that drives simulated user input into the grid w and records what the grid sends through
// a Recorder. Tests empty the log with Take or TakeMessages between steps, so each expectation
// covers only the messages of one action.
class ActionTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        SSSetClientSize(w, 4000, 2000);  // every cell used here is in sight
        // Made after the base setup and the resize, so the log starts with only what the test
        // itself causes.
        rec = std::make_unique<Recorder>(w);
    }
    // The notifications since the last call.
    V Take() {
        // Copies the numbers before clearing. Take and TakeMessages empty the same log, so either
        // one resets it for the other.
        const V n = rec->Numbers();
        rec->log.clear();
        return n;
    }
    // Like Take, but keeps whole messages, so a test can read wParam, lParam and the records
    // behind them through As.
    std::vector<Message> TakeMessages() {
        const auto n = rec->Notifications();
        rec->log.clear();
        return n;
    }
    // Column first, then row, matching the pair literals the tests compare against. Both start at
    // 0, so an unread value shows as 0.
    std::pair<std::int32_t, std::int32_t> Active() const {
        std::int32_t c = 0, r = 0;
        SSGetActiveCell(w, &c, &r);
        return {c, r};
    }
    // Handlers set through rec->onMessage stay in force until they are replaced or reset to
    // nullptr.
    std::unique_ptr<Recorder> rec;
};

TEST_F(ActionTest, AnEditSendsEditModeOnDataChangeAndEditModeOffInThatOrder) {
    SSSetActiveCell(w, 2, 3);
    SSUserType(w, "12");
    EXPECT_TRUE(SSGetEditMode(w));
    EXPECT_LE(SSGetDataLen(w, 2, 3), 0);  // not in the cell until the edit ends
    SSUserKey(w, VK_RETURN);
    const auto n = TakeMessages();
    V numbers;
    for (const Message& m : n) numbers.push_back(m.msg);
    // Each of the two characters gives a KEYPRESS and an EDITCHANGE. Only the first one opens the
    // edit, so BEFOREEDITMODE and EDITMODEON come once, between the first KEYPRESS and its
    // EDITCHANGE. Enter then gives KEYDOWN, DATACHANGE and EDITMODEOFF: nine messages in all.
    EXPECT_EQ(numbers, (V{SSM_KEYPRESS, SSM_BEFOREEDITMODE, SSM_EDITMODEON, SSM_EDITCHANGE, SSM_KEYPRESS, SSM_EDITCHANGE,
                          SSM_KEYDOWN, SSM_DATACHANGE, SSM_EDITMODEOFF}));
    // Checked before indexing up to n[8], so a short log fails here instead of reading past the
    // end.
    ASSERT_EQ(n.size(), 9u);
    // The key press carries the typed character as a 32-bit integer.
    EXPECT_EQ(n[0].As<std::int32_t>(), '1');
    const auto on = n[2].As<SS_CELLCOORD>();
    EXPECT_EQ(on.Col, 2);
    EXPECT_EQ(on.Row, 3);
    // Index 6 is Enter's KEYDOWN, and its lParam holds the virtual key.
    EXPECT_EQ(n[6].lParam, VK_RETURN);
    const auto change = n[7].As<SS_CELLCOORD>();
    EXPECT_EQ(change.Col, 2);
    EXPECT_EQ(change.Row, 3);
    const auto off = n[8].As<SS_EDITMODEOFF>();
    EXPECT_EQ(off.Col, 2);
    EXPECT_EQ(off.Row, 3);
    // A kept change reports -1; the refused, dropped and cancelled edits further down report 0.
    EXPECT_EQ(off.ChangeMade, -1);
    EXPECT_EQ(Data(2, 3), "12");
    EXPECT_FALSE(SSGetEditMode(w));
    EXPECT_TRUE(SSGetBool(w, SSB_CHANGEMADE));
    // The text is in the cell when the data change arrives.
    rec->onMessage = [this](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == SSM_DATACHANGE) {
            EXPECT_EQ(Data(2, 3), "125");
        }
        return false;
    };
    // F2 reopens the edit on the stored "12", and the typed 5 is added after it rather than
    // replacing it, which gives "125".
    SSUserKey(w, VK_F2);
    SSUserType(w, "5");
    SSUserKey(w, VK_RETURN);
    EXPECT_EQ(Data(2, 3), "125");
}

TEST_F(ActionTest, MovingSendsLeaveCellBeforeTheCellMovesAndAHandlerCanKeepItThere) {
    SSSetActiveCell(w, 2, 3);
    std::pair<std::int32_t, std::int32_t> inside;
    rec->onMessage = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        // Reads the active cell during the notification, which shows whether the move has happened
        // yet.
        if (msg == SSM_LEAVECELL) inside = Active();
        return false;
    };
    SSUserKey(w, VK_RIGHT);
    auto n = TakeMessages();
    // Only KEYDOWN and LEAVECELL arrive: no edit was open and no click was made.
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].msg, SSM_KEYDOWN);
    const auto leave = n[1].As<SS_LEAVECELL>();
    EXPECT_EQ(leave.Col, 2);
    EXPECT_EQ(leave.Row, 3);
    EXPECT_EQ(leave.NewCol, 3);
    EXPECT_EQ(leave.NewRow, 3);
    EXPECT_EQ(inside, (std::pair{2, 3}));
    EXPECT_EQ(Active(), (std::pair{3, 3}));

    // The handler puts the old cell back: the move does not happen.
    rec->onMessage = [&](HWND h, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
        if (msg == SSM_LEAVECELL) {
            // lp points to the SS_LEAVECELL record. Setting the active cell back to its Col and
            // Row inside the handler cancels the move to column 5, row 8.
            const auto* l = reinterpret_cast<const SS_LEAVECELL*>(lp);
            SSSetActiveCell(h, l->Col, l->Row);
        }
        return false;
    };
    SSUserClick(w, 5, 8);
    EXPECT_EQ(Active(), (std::pair{3, 3}));
    // CLICK is still sent even though the move was refused.
    EXPECT_EQ(Take(), (V{SSM_LEAVECELL, SSM_CLICK}));
    rec->onMessage = nullptr;

    // An edit ends before the move; the grid scrolls to show the cell.
    SSSetClientSize(w, 400, 200);
    SSUserType(w, "x");
    // Drops the typing's messages, so the next expectation starts at the page-down's KEYDOWN.
    Take();
    SSUserKey(w, VK_NEXT);
    // DATACHANGE and EDITMODEOFF come before LEAVECELL, so the typed text lands in 3,3, the cell
    // it was typed in, and not in the page-down target.
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN, SSM_DATACHANGE, SSM_EDITMODEOFF, SSM_LEAVECELL, Cmd(SSN_TOPROWCHANGE)}));
    EXPECT_EQ(Data(3, 3), "x");
}

TEST_F(ActionTest, AnEditStartsFromTheCellAsTheEditModeHandlerLeftIt) {
    SS_CELLTYPE none, two;
    // The two records differ only in the fifth argument, 0 against 2. The edit text "12.00" below
    // shows the second record's two places.
    SSSetTypeFloatExt(w, &none, 0, 5, 0, 0, 100, nullptr);
    SSSetTypeFloatExt(w, &two, 0, 5, 2, 0, 100, nullptr);
    SSSetCellType(w, 1, 1, &none);
    SSSetData(w, 1, 1, "12");
    // A float record given to one cell writes its number with its decimals.
    rec->onMessage = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        // The type is swapped while EDITMODEON is handled, and the edit text is still built with
        // the new type. Swapping back at EDITMODEOFF stores the value without decimals.
        if (msg == SSM_EDITMODEON) SSSetCellType(h, 1, 1, &two);
        if (msg == SSM_EDITMODEOFF) SSSetCellType(h, 1, 1, &none);
        return false;
    };
    SSSetActiveCell(w, 1, 1);
    SSUserKey(w, VK_F2);
    std::string text;
    SSGetEditText(w, &text, nullptr);
    EXPECT_EQ(text, "12.00");
    SSUserKey(w, VK_RETURN);
    EXPECT_EQ(Data(1, 1), "12");
    // No DATACHANGE is sent: the edit ends on the same number, 12, that the cell already held.
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN, SSM_BEFOREEDITMODE, SSM_EDITMODEON, SSM_KEYDOWN, SSM_EDITMODEOFF}));
}

TEST_F(ActionTest, TheCellTypeDecidesWhatTheUserMayTypeAndKeep) {
    SS_CELLTYPE integer, edit, date;
    SSSetTypeIntegerExt(w, &integer, 0, 0, 100, 0, 0);
    SSSetTypeEdit(w, &edit, 0, 4, SS_CHRSET_CHR, SS_CASE_UCASE);
    SSSetTypeDate(w, &date, 0, nullptr, nullptr, nullptr);
    // Row -1 gives the type to the whole column, so every case row below gets its column's type.
    SSSetCellType(w, 1, -1, &integer);
    SSSetCellType(w, 2, -1, &edit);
    SSSetCellType(w, 3, -1, &date);
    struct Case {
        std::int32_t col;
        const char* typed;
        const char* kept;
    } cases[] = {
        {1, "1a-2", "12"},          // letters and a late minus are not taken
        {1, "4000", "100"},         // kept within the bounds
        {2, "abcdef", "ABCD"},      // upper case, at most 4 characters
        {2, "ab\bc", "AC"},         // backspace
        {3, "7/3/2024", "07/03/2024"},
    };
    // Each case uses a fresh row, so earlier kept values cannot affect it. Five cases leave row at
    // 6 for the date checks below.
    std::int32_t row = 1;
    for (const Case& c : cases) {
        SSSetActiveCell(w, c.col, row);
        SSUserType(w, c.typed);
        SSUserKey(w, VK_RETURN);
        // Streams the typed text so a failure names its case.
        EXPECT_EQ(Data(c.col, row), c.kept) << c.typed;
        ++row;
    }
    // A date that is none: the cell refuses it and keeps its value.
    SSSetData(w, 3, row, "01/01/2020");
    SSSetActiveCell(w, 3, row);
    Take();
    SSUserType(w, "31/02/2024");
    Take();
    SSUserKey(w, VK_RETURN);
    const auto n = TakeMessages();
    // The three messages are the Enter key, the INVALIDDATA command and EDITMODEOFF. No DATACHANGE
    // is sent.
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[1].Code(), SSN_INVALIDDATA);
    EXPECT_EQ(n[2].As<SS_EDITMODEOFF>().ChangeMade, 0);
    EXPECT_EQ(Data(3, row), "01/01/2020");
    // Escape drops the edit.
    SSUserType(w, "02/02/2022");
    SSUserKey(w, VK_ESCAPE);
    EXPECT_EQ(Data(3, row), "01/01/2020");
    // Backspace on a cell not in edit starts an edit with the empty text.
    SSUserChar(w, '\b');
    SSUserKey(w, VK_RETURN);
    // An empty date is kept, unlike the impossible one above.
    EXPECT_EQ(Data(3, row), "");
}

TEST_F(ActionTest, TheKeyPressHandlerMayChangeOrDropTheCharacterAndASubclassSeesTheInputFirst) {
    SSSetActiveCell(w, 1, 1);
    rec->onMessage = [](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
        if (msg == SSM_KEYPRESS) {
            // lp points to the character as an int32. Overwriting it changes what gets typed, and
            // 0 drops it: "azc" becomes "bc".
            auto* key = reinterpret_cast<std::int32_t*>(lp);
            if (*key == 'a') *key = 'b';
            if (*key == 'z') *key = 0;
        }
        if (msg == WM_CHAR && wp == 3) {  // Ctrl+C: the control's own copy
            // Setting the result and returning true answers the message in the handler, so the
            // library never receives it.
            r = 0;
            return true;
        }
        return false;
    };
    SSUserType(w, "azc\x03");
    std::string text;
    ASSERT_TRUE(SSGetEditText(w, &text, nullptr));
    EXPECT_EQ(text, "bc");
    ASSERT_GE(rec->log.size(), 2u);
    EXPECT_EQ(rec->log[0].msg, WM_CHAR);  // the input, before the library's notification
    EXPECT_EQ(rec->log[1].msg, SSM_KEYPRESS);
    EXPECT_EQ(rec->log.back().msg, WM_CHAR);  // Ctrl+C went no further
}

TEST_F(ActionTest, ADropDownListOpensPicksAndClosesWithItsNotifications) {
    SS_CELLTYPE list;
    SSSetTypeComboBoxEx(w, &list, 0, "Standard\tBas\tHaut\t", 0, 10, 0, 0, 2);
    SSSetCellType(w, 1, -1, &list);
    SSSetActiveCell(w, 1, 2);
    SSUserDropDown(w);
    // Opening the list starts an edit first; COMBODROPDOWN comes last.
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN, SSM_BEFOREEDITMODE, SSM_EDITMODEON, SSM_COMBODROPDOWN}));
    std::int32_t mark = 9;
    ASSERT_TRUE(SSIsDroppedDown(w, &mark));
    // mark starts at 9, so the -1 proves the call wrote it: no item is marked when the list opens.
    EXPECT_EQ(mark, -1);
    SSUserKey(w, VK_DOWN);
    // From no mark, the first Down marks item 0, "Standard", and the second marks item 1, "Bas".
    SSUserKey(w, VK_DOWN);
    SSUserKey(w, VK_RETURN);
    auto n = TakeMessages();
    // Only the last three are checked: the pick, then the edit text change, then the close with
    // SelChange 1.
    ASSERT_EQ(n.size(), 6u);
    EXPECT_EQ(n[3].msg, SSM_COMBOSELCHANGE);
    EXPECT_EQ(n[4].msg, SSM_EDITCHANGE);
    EXPECT_EQ(n[5].msg, SSM_COMBOCLOSEUP);
    EXPECT_EQ(n[5].As<SS_COMBOCLOSEUP>().SelChange, 1);
    EXPECT_FALSE(SSIsDroppedDown(w, nullptr));
    // Closing the list leaves the edit open; the next Enter ends it and stores the pick.
    EXPECT_TRUE(SSGetEditMode(w));
    SSUserKey(w, VK_RETURN);
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN, SSM_DATACHANGE, SSM_EDITMODEOFF}));
    EXPECT_EQ(Data(1, 2), "Bas");

    // Picked with the mouse; closed without a pick.
    SSUserDropDown(w);
    // Picks item 2, "Haut", with the mouse.
    EXPECT_TRUE(SSUserPickItem(w, 2));
    SSUserDropDown(w);
    Take();
    SSUserKey(w, VK_ESCAPE);
    n = TakeMessages();
    ASSERT_EQ(n.size(), 2u);
    // Escape closes the list with SelChange 0. The pick made before stays and is stored by the
    // next Enter.
    EXPECT_EQ(n[1].As<SS_COMBOCLOSEUP>().SelChange, 0);
    SSUserKey(w, VK_RETURN);
    EXPECT_EQ(Data(1, 2), "Haut");
    // Returns false when no list is open.
    EXPECT_FALSE(SSUserPickItem(w, 0));
    // Typing into the list-only cell picks by the typed beginning.
    SSUserType(w, "st");
    SSUserKey(w, VK_RETURN);
    // "st" matches the beginning of "Standard". "x" matches no item, so the cell keeps "Standard".
    EXPECT_EQ(Data(1, 2), "Standard");
    SSUserType(w, "x");
    SSUserKey(w, VK_RETURN);
    EXPECT_EQ(Data(1, 2), "Standard");
}

TEST_F(ActionTest, ACheckBoxTogglesWithSpaceOrAClickOnTheActiveCell) {
    SS_CELLTYPE check;
    SSSetTypeCheckBox(w, &check, 0, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    SSSetCellType(w, 2, -1, &check);
    SSUserClick(w, 2, 2);  // moves there, no toggle
    EXPECT_EQ(Data(2, 2), "");
    // A click on the cell that is already active toggles it, from empty to "1".
    SSUserClick(w, 2, 2);
    EXPECT_EQ(Data(2, 2), "1");
    Take();
    SSUserChar(w, ' ');
    // Space toggles in one full edit cycle, with no EDITCHANGE: "1" becomes "0".
    EXPECT_EQ(Take(), (V{SSM_KEYPRESS, SSM_BEFOREEDITMODE, SSM_EDITMODEON, SSM_DATACHANGE, SSM_EDITMODEOFF}));
    EXPECT_EQ(Data(2, 2), "0");
    SSUserChar(w, 'x');
    EXPECT_EQ(Data(2, 2), "0");
}

TEST_F(ActionTest, ClicksDoubleClicksAndRightClicks) {
    SSUserClick(w, 4, 6);
    // Clicking away from the active cell sends LEAVECELL before CLICK.
    EXPECT_EQ(Take(), (V{SSM_LEAVECELL, SSM_CLICK}));
    SSSetData(w, 4, 6, "abc");
    SSUserDoubleClick(w, 4, 6);
    // 4,6 is already active, so there is no LEAVECELL. The double click opens an edit holding the
    // cell's text.
    EXPECT_EQ(Take(), (V{SSM_CLICK, SSM_DBLCLICK, SSM_BEFOREEDITMODE, SSM_EDITMODEON}));
    std::string text;
    SSGetEditText(w, &text, nullptr);
    EXPECT_EQ(text, "abc");
    SSUserKey(w, VK_ESCAPE);
    Take();
    RECT rc;
    // The cell rectangle is read first, so the expected mouse position is the cell's center.
    SSGetCellRect(w, 2, 5, &rc);
    SSUserRightClick(w, 2, 5);
    const auto n = TakeMessages();
    ASSERT_EQ(n.size(), 2u);
    const auto right = n[0].As<SS_RIGHTCLICK>();
    EXPECT_EQ(right.Col, 2);
    EXPECT_EQ(right.Row, 5);
    EXPECT_EQ(right.MouseX, (rc.left + rc.right) / 2);
    EXPECT_EQ(right.MouseY, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(right.ClickType, SS_RBUTTON_DOWN);
    EXPECT_EQ(n[1].As<SS_RIGHTCLICK>().ClickType, SS_RBUTTON_UP);
    // A right click does not move the active cell.
    EXPECT_EQ(Active(), (std::pair{4, 6}));
    // Out of sight: no click.
    SSSetClientSize(w, 185, 105);
    // Returns false when the cell lies outside the shrunken client area.
    EXPECT_FALSE(SSUserClick(w, 30, 30));
}

TEST_F(ActionTest, TheUserSelectsBlocksColumnsRowsAndTheWholeGrid) {
    SS_CELLCOORD ul, lr;
    auto block = [&] {
        if (!SSGetSelectBlock(w, &ul, &lr)) return std::vector<std::int32_t>{};
        return std::vector<std::int32_t>{ul.Col, ul.Row, lr.Col, lr.Row};
    };
    SSUserSelect(w, 4, 5, 2, 7);
    // The corners may be given in any order. The block comes back as upper left 2,5 and lower
    // right 4,7, and the first corner, 4,5, becomes active.
    EXPECT_EQ(block(), (std::vector<std::int32_t>{2, 5, 4, 7}));
    const V n = Take();
    EXPECT_EQ(n.back(), Cmd(SSN_SELCHANGE));
    EXPECT_EQ(n[n.size() - 2], Cmd(SSN_BLOCKSELECTED));
    EXPECT_EQ(Active(), (std::pair{4, 5}));
    // Shift and an arrow extend it from the active cell.
    SSUserKey(w, VK_DOWN, SS_SHIFT);
    EXPECT_EQ(block(), (std::vector<std::int32_t>{2, 5, 4, 8}));
    // A plain move takes it away.
    Take();
    SSUserKey(w, VK_LEFT);
    // A plain move clears the block: BLOCKDESELECTED follows LEAVECELL.
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN, SSM_LEAVECELL, Cmd(SSN_BLOCKDESELECTED)}));
    EXPECT_EQ(block(), std::vector<std::int32_t>{});
    // Headers: a column, a range of rows with Shift, the whole grid.
    SSUserClick(w, 3, SS_HEADER);
    // -1 in the row fields marks whole columns, and -1 in the column fields marks whole rows. All
    // four at -1 means the whole grid.
    EXPECT_EQ(block(), (std::vector<std::int32_t>{3, -1, 3, -1}));
    const auto clicks = TakeMessages();
    // A click on a column header is reported with Row 0.
    EXPECT_EQ(clicks.back().As<SS_CELLCOORD>().Row, 0);
    SSUserClick(w, SS_HEADER, 2);
    SSUserClick(w, SS_HEADER, 4, MK_SHIFT);
    EXPECT_EQ(block(), (std::vector<std::int32_t>{-1, 2, -1, 4}));
    SSUserClick(w, 0, 0);
    EXPECT_EQ(block(), (std::vector<std::int32_t>{-1, -1, -1, -1}));
    // What may not be selected is not.
    SSDeSelectBlock(w);
    SSSetSelBlockOptions(w, SS_SELBLOCK_BLOCKS);
    // With only blocks allowed, a column-header click selects nothing.
    SSUserClick(w, 3, 0);
    EXPECT_EQ(block(), std::vector<std::int32_t>{});
    // A second window made with the no-selection option. It belongs to the test, so it is
    // destroyed here.
    const HWND plain = SSCreateWindow(SS_OPT_NOSELECTBLOCK);
    SSSetClientSize(plain, 4000, 2000);
    SSUserSelect(plain, 1, 1, 3, 3);
    EXPECT_FALSE(SSGetSelectBlock(plain, &ul, &lr));
    SSDestroyWindow(plain);
}

TEST_F(ActionTest, FocusEnterActionsAndTheGridsEnds) {
    SSUserFocus(w, SS_TRUE);
    // Gaining focus sends only ROWENTRY.
    EXPECT_EQ(Take(), (V{Cmd(SSN_ROWENTRY)}));
    SSUserType(w, "a");
    Take();
    SSUserFocus(w, SS_FALSE);
    // Losing focus during an edit stores the text before KILLFOCUS.
    EXPECT_EQ(Take(), (V{SSM_DATACHANGE, SSM_EDITMODEOFF, Cmd(SSN_KILLFOCUS)}));

    SSSetMaxCols(w, 3);
    SSSetMaxRows(w, 2);
    SSSetEditEnterAction(w, SS_ENTERACTION_NEXT);
    SSSetActiveCell(w, 3, 1);
    SSUserKey(w, VK_RETURN);
    // With the next-cell enter action, Enter in the last column, 3, wraps to column 1 of the next
    // row.
    EXPECT_EQ(Active(), (std::pair{1, 2}));
    SSSetActiveCell(w, 3, 2);
    Take();
    SSUserKey(w, VK_RETURN);
    // In the last cell there is nowhere to go, so only ADVANCENEXT is sent and the cell stays at
    // 3,2.
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN, Cmd(SSN_ADVANCENEXT)}));
    // Tab moves only with the option.
    SSUserKey(w, VK_TAB, SS_SHIFT);
    EXPECT_EQ(Active(), (std::pair{3, 2}));
    SSSetBool(w, SSB_PROCESSTAB, SS_TRUE);
    SSUserKey(w, VK_TAB, SS_SHIFT);
    EXPECT_EQ(Active(), (std::pair{2, 2}));
    SSUserKey(w, VK_HOME, SS_CTRL);
    EXPECT_EQ(Active(), (std::pair{1, 1}));
    // Arrows stop at the grid's edges.
    Take();
    SSUserKey(w, VK_UP);
    // Up from row 1 sends only KEYDOWN, with no LEAVECELL.
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN}));
}

TEST_F(ActionTest, ScrollingReportsTheTopLeftChanges) {
    SSUserScroll(w, SS_TRUE, SB_LINEDOWN);
    EXPECT_EQ(Take(), (V{Cmd(SSN_TOPROWCHANGE)}));
    SSUserScroll(w, SS_FALSE, SB_LINEDOWN);
    EXPECT_EQ(Take(), (V{Cmd(SSN_LEFTCOLCHANGE)}));
    // Dragging the thumb scrolls only when tracking is on; releasing it does.
    SSUserScroll(w, SS_TRUE, SB_THUMBTRACK, 40);
    // While tracking is off, dragging the thumb sends nothing.
    EXPECT_EQ(Take(), V{});
    SSUserScroll(w, SS_TRUE, SB_THUMBPOSITION, 40);
    SSUserScroll(w, SS_TRUE, SB_ENDSCROLL);
    EXPECT_EQ(Take(), (V{Cmd(SSN_TOPROWCHANGE)}));
    std::int32_t col, row;
    SSGetTopLeftCell(w, &col, &row);
    // Column 2 comes from the horizontal line-down above, row 40 from the released thumb position.
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 40);
    SSSetBool(w, SSB_SCROLLBARTRACKVERT, SS_TRUE);
    SSUserScroll(w, SS_TRUE, SB_THUMBTRACK, 45);
    EXPECT_EQ(Take(), (V{Cmd(SSN_TOPROWCHANGE)}));
    SSUserScroll(w, SS_TRUE, SB_LINEUP);
    SSGetTopLeftCell(w, &col, &row);
    // With tracking on, the drag to 45 scrolls at once; a line up then gives 44.
    EXPECT_EQ(row, 44);
    SSUserScroll(w, SS_TRUE, SB_TOP);
    SSUserScroll(w, SS_TRUE, SB_LINEUP);
    SSGetTopLeftCell(w, &col, &row);
    // A line up from the top stays at row 1.
    EXPECT_EQ(row, 1);
}

TEST_F(ActionTest, DeletingTheEditedRowOrOneAboveEndsTheEditWithoutItsText) {
    SSSetActiveCell(w, 1, 4);
    SSSetData(w, 1, 5, "below");
    SSUserType(w, "typed");
    Take();
    SSDelRow(w, 6);  // below the edited row: the edit goes on
    EXPECT_EQ(Take(), V{});
    SSDelRow(w, 3);
    const auto n = TakeMessages();
    ASSERT_EQ(n.size(), 1u);
    // Only EDITMODEOFF arrives, with ChangeMade 0 and no DATACHANGE. The typed text is lost.
    EXPECT_EQ(n[0].As<SS_EDITMODEOFF>().ChangeMade, 0);
    EXPECT_FALSE(SSGetEditMode(w));
    // The rows below move up by one: the edited row becomes row 3 without its text, and "below"
    // moves from row 5 to row 4.
    EXPECT_EQ(Data(1, 3), "");
    EXPECT_EQ(Data(1, 4), "below");
}

TEST_F(ActionTest, AWindowDestroyedByAHandlerEndsTheAction) {
    const HWND doomed = SSCreateWindow();
    SSSetClientSize(doomed, 4000, 2000);
    int after = 0;
    WindowProc library;
    // library receives the procedure that SSSubclassWindow returns. The lambda captures it by
    // reference, so it reads the value assigned here when it is called.
    library = SSSubclassWindow(doomed, [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == SSM_LEAVECELL) SSDestroyWindow(h);
        if (msg == SSM_CLICK) ++after;
        return library(h, msg, wp, lp);
    });
    SSSetData(doomed, 1, 1, "x");
    SSUserClick(doomed, 3, 3);
    EXPECT_FALSE(SSIsWindow(doomed));
    // The click action stops once the window is gone, so CLICK never arrives.
    EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace gridlib::test
