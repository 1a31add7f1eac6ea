// Library windows: procedures and subclassing, sent and posted messages,
// the owner, a window destroyed while its message is handled, and which
// calls notify.
#include <string>
#include <vector>

#include "tests/gridlib/GridFixture.h"

namespace gridlib::test {
namespace {

using WindowTest = GridTest;

constexpr UINT kPrivate = WM_USER + 0xC02;

TEST_F(WindowTest, TheClassIsRegisteredByTheLibrarysProcedure) {
    EXPECT_EQ(SpreadSheetProc(nullptr, 0, 0, 0), SS_TRUE);
    EXPECT_TRUE(SSIsClassRegistered());
    // kPrivate is a message the library's procedure does not handle, so it answers 0 for it.
    EXPECT_EQ(SpreadSheetProc(w, kPrivate, 0, 0), 0);
    const HWND styled = SSCreateWindow(SS_OPT_RESTRICTROWS | SS_OPT_LOCKDOC | WS_BORDER);
    // The style read back holds both option bits together with the border bit that was passed to
    // SSCreateWindow.
    EXPECT_EQ(SSGetWindowStyle(styled), 0x800009u);
    SSDestroyWindow(styled);
    EXPECT_FALSE(SSIsWindow(styled));
    // A second destroy of the same handle fails instead of acting again.
    EXPECT_FALSE(SSDestroyWindow(styled));
}

TEST_F(WindowTest, ASubclassSeesEveryMessageFirstAndHandsOnTheRest) {
    std::vector<std::string> seen;
    // SSSubclassWindow returns the procedure it replaces. This handler never calls it, so kPrivate
    // stops here with 42.
    WindowProc library = SSSubclassWindow(w, [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        seen.push_back("outer " + std::to_string(msg));
        return msg == kPrivate ? 42 : 0;
    });
    ASSERT_TRUE(library);
    // A second subclass goes in front of the first.
    WindowProc first = SSSubclassWindow(w, [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        seen.push_back("front " + std::to_string(msg));
        return first(h, msg, wp, lp) + 1;
    });
    // The front handler runs first, passes the message on, gets 42 back and adds 1, giving 43.
    EXPECT_EQ(SSSendMessage(w, kPrivate, 0, 0), 43);
    EXPECT_EQ(seen, (std::vector<std::string>{"front " + std::to_string(kPrivate), "outer " + std::to_string(kPrivate)}));
    // Sending to a null window reaches no procedure and yields 0. Subclassing a null window
    // likewise returns an empty procedure.
    EXPECT_EQ(SSSendMessage(nullptr, kPrivate, 0, 0), 0);
    EXPECT_FALSE(SSSubclassWindow(nullptr, library));
}

TEST_F(WindowTest, PostedMessagesArriveInOrderOnlyWhenDispatched) {
    Recorder rec(w);
    int hooks = 0;
    // The hook runs when a post finds no dispatch pending, not once per message.
    SSSetPostedMessageHook([&] {
        ++hooks;
        return true;
    });
    ASSERT_TRUE(SSPostMessage(w, kPrivate, 1, 10));
    ASSERT_TRUE(SSPostMessage(w, kPrivate, 2, 20));
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(hooks, 1);  // one dispatch is awaited for both
    // A message posted while the queue is dispatched waits for the next round.
    rec.onMessage = [&](HWND h, UINT msg, WPARAM wp, LPARAM, LRESULT&) {
        if (msg == kPrivate && wp == 1) SSPostMessage(h, kPrivate, 3, 30);
        return false;
    };
    // The dispatch handles only the two messages queued when it began, so the count is 2. The post
    // made from inside the handler lands in a fresh round, which fires the hook again and brings
    // it to 2.
    EXPECT_EQ(SSDispatchPostedMessages(), 2u);
    ASSERT_EQ(rec.log.size(), 2u);
    EXPECT_EQ(rec.log[0].wParam, 1u);
    EXPECT_EQ(rec.log[1].lParam, 20);
    EXPECT_EQ(hooks, 2);
    EXPECT_EQ(SSDispatchPostedMessages(), 1u);
    EXPECT_EQ(rec.log.back().wParam, 3u);
    // A message to a window destroyed meanwhile is dropped.
    const HWND other = SSCreateWindow();
    SSPostMessage(other, kPrivate, 0, 0);
    SSDestroyWindow(other);
    // The message queued for the destroyed window is discarded and does not count as dispatched.
    // Posting to that handle afterwards is refused.
    EXPECT_EQ(SSDispatchPostedMessages(), 0u);
    EXPECT_FALSE(SSPostMessage(other, kPrivate, 0, 0));
    // The hook captures the local counter, so it is removed before the test's stack frame ends.
    SSSetPostedMessageHook(nullptr);
}

TEST_F(WindowTest, AWindowDestroyedInsideItsHandlerStaysReadableUntilTheHandlerEnds) {
    const HWND doomed = SSCreateWindow();
    SSSetData(doomed, 1, 1, "still here");
    std::string readInside;
    // The window is destroyed while its own handler is still running. Its cell data stays readable
    // through the handle until the handler returns, but the window no longer counts as a window
    // and nested sends get 0.
    SSSubclassWindow(doomed, [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        SSDestroyWindow(h);
        char buf[32];
        SSGetData(h, 1, 1, buf);
        readInside = buf;
        EXPECT_FALSE(SSIsWindow(h));
        EXPECT_EQ(SSSendMessage(h, kPrivate, 0, 0), 0);  // takes no message any more
        return 7;
    });
    // The outer send still returns the handler's 7 although the window died during the call.
    EXPECT_EQ(SSSendMessage(doomed, kPrivate, 0, 0), 7);
    EXPECT_EQ(readInside, "still here");
    EXPECT_FALSE(SSIsWindow(doomed));
}

TEST_F(WindowTest, NotificationsGoToTheOwner) {
    const HWND owner = SSCreateWindow();
    Recorder atOwner(owner), atGrid(w);
    // Until an owner is set, a window is its own owner. SSSetOwner returns the previous owner.
    EXPECT_EQ(SSGetOwner(w), w);
    EXPECT_EQ(SSSetOwner(w, owner), w);
    EXPECT_EQ(SSGetOwner(w), owner);
    ASSERT_TRUE(SSSetEditMode(w, SS_TRUE));
    EXPECT_EQ(atOwner.Numbers(), (std::vector<UINT>{SSM_BEFOREEDITMODE, SSM_EDITMODEON}));
    EXPECT_TRUE(atGrid.Notifications().empty());
    // Without its owner the window is its own again.
    SSDestroyWindow(owner);
    EXPECT_EQ(SSGetOwner(w), w);
    SSSetEditMode(w, SS_FALSE);
    EXPECT_EQ(atGrid.Numbers(), (std::vector<UINT>{SSM_EDITMODEOFF}));
}

TEST_F(WindowTest, EditModeStartsAndEndsWithItsNotificationsAndCanBeRefused) {
    Recorder rec(w);
    SSSetActiveCell(w, 2, 3);
    SSSetData(w, 2, 3, "abc");
    ASSERT_TRUE(SSSetEditMode(w, SS_TRUE));
    EXPECT_TRUE(SSGetEditMode(w));
    auto n = rec.Notifications();
    ASSERT_EQ(n.size(), 2u);
    // As<> reads the notification's payload as the given structure. Edit mode turned on from code
    // reports the F2 action.
    const auto before = n[0].As<SS_BEFOREEDITMODE>();
    EXPECT_EQ(before.Col, 2);
    EXPECT_EQ(before.Row, 3);
    EXPECT_EQ(before.wUserAction, SS_EDITACTION_F2);
    EXPECT_EQ(n[1].As<SS_CELLCOORD>().Row, 3);
    ASSERT_TRUE(SSSetEditMode(w, SS_FALSE));
    n = rec.Notifications();
    // The log was not cleared, so the earlier two notifications are still there and
    // SSM_EDITMODEOFF is the third. ChangeMade is 0 because the text was never altered.
    ASSERT_EQ(n.size(), 3u);
    const auto off = n[2].As<SS_EDITMODEOFF>();
    EXPECT_EQ(off.Col, 2);
    EXPECT_EQ(off.ChangeMade, 0);
    EXPECT_FALSE(SSGetEditMode(w));

    // The owner refuses the edit in SSM_BEFOREEDITMODE.
    rec.log.clear();
    rec.onMessage = [](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
        // Any nonzero fCancel refuses the edit. Edit mode then stays off and no SSM_EDITMODEON
        // follows.
        if (msg == SSM_BEFOREEDITMODE) reinterpret_cast<SS_BEFOREEDITMODE*>(lp)->fCancel = -1;
        return false;
    };
    EXPECT_FALSE(SSSetEditMode(w, SS_TRUE));
    EXPECT_FALSE(SSGetEditMode(w));
    EXPECT_EQ(rec.Numbers(), (std::vector<UINT>{SSM_BEFOREEDITMODE}));
    rec.onMessage = nullptr;

    // A locked cell, or one without data, takes no edit.
    rec.log.clear();
    // A locked cell refuses editing only while SSB_PROTECT is on. Clearing that flag lets the same
    // cell enter edit mode.
    SSSetLock(w, 2, 3, SS_TRUE);
    EXPECT_FALSE(SSSetEditMode(w, SS_TRUE));
    SSSetBool(w, SSB_PROTECT, SS_FALSE);
    EXPECT_TRUE(SSSetEditMode(w, SS_TRUE));
    SSSetEditMode(w, SS_FALSE);
    SS_CELLTYPE st;
    SSSetTypeStaticText(w, &st, 0);
    SSSetCellType(w, 2, 3, &st);
    rec.log.clear();
    // A static-text cell is refused before any notification is sent, unlike the owner's refusal,
    // which still sends SSM_BEFOREEDITMODE.
    EXPECT_FALSE(SSSetEditMode(w, SS_TRUE));
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(WindowTest, CodeThatWritesTheGridNotifiesNobody) {
    Recorder rec(w);
    SS_CELLTYPE ct;
    SSSetTypeComboBoxEx(w, &ct, 0, "A\tB\t", 0, 0, 0, 0, 2);
    SSSetCellType(w, 1, -1, &ct);
    SSSetData(w, 2, 2, "x");
    SSClipIn(w, 1, 1, 3, 3, "A\ty\r\nB\tz\r\n", -1);
    SSComboBoxSendMessage(w, 1, 3, CB_SETCURSEL, 1, 0);
    SSSetActiveCell(w, 4, 9);
    const SS_CELLCOORD ul{1, 1}, lr{2, 2};
    SSSetSelectBlock(w, &ul, &lr);
    SSClearDataRange(w, 1, 1, 2, 2);
    SSDelRow(w, 1);
    SSSetMaxRows(w, 100);
    EXPECT_TRUE(rec.log.empty());
    // ClipIn left (1,3) empty. The combo message then sets it to item 1, "B". The clear touches
    // only rows 1 to 2, and deleting row 1 moves row 3 up to row 2.
    EXPECT_EQ(Data(1, 2), "B");
    std::int32_t col = 0, row = 0;
    SSGetActiveCell(w, &col, &row);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 9);
}

TEST_F(WindowTest, ActiveCellSelectionAndGeometry) {
    // Column 0 and any row beyond the 500 rows in use are rejected.
    EXPECT_FALSE(SSSetActiveCell(w, 0, 1));
    EXPECT_FALSE(SSSetActiveCell(w, 1, 501));
    SSSetMaxRows(w, 0);
    std::int32_t col = -5, row = -5;
    // With no rows, the call fails and leaves its outputs untouched.
    EXPECT_FALSE(SSGetActiveCell(w, &col, &row));
    EXPECT_EQ(col, -5);
    SSSetMaxRows(w, 500);

    SS_CELLCOORD ul{0, 0}, lr{0, 0};
    EXPECT_FALSE(SSGetSelectBlock(w, &ul, &lr));
    // Row -1 marks whole columns, here columns 2 to 4.
    const SS_CELLCOORD colsUL{2, -1}, colsLR{4, -1};
    ASSERT_TRUE(SSSetSelectBlock(w, &colsUL, &colsLR));
    ASSERT_TRUE(SSGetSelectBlock(w, &ul, &lr));
    EXPECT_EQ(ul.Col, 2);
    EXPECT_EQ(ul.Row, -1);
    EXPECT_EQ(lr.Col, 4);
    const SS_CELLCOORD bad{3, 1}, badLR{2, 1};
    // A block whose upper-left column lies right of its lower-right column is rejected.
    EXPECT_FALSE(SSSetSelectBlock(w, &bad, &badLR));
    SSDeSelectBlock(w);
    EXPECT_FALSE(SSGetSelectBlock(w, &ul, &lr));

    // 400 x 200 pixels, columns of 8 units of 10 pixels, rows of 20 pixels,
    // the row headers 40 pixels wide: cells from (1, 1) to (5, 9) in sight.
    SSSetClientSize(w, 400, 200);
    SSSetMetrics(w, 10, 20);
    RECT rc{};
    // Column 2 starts after the 40-pixel header plus one 80-pixel column, from 120 to 200. Row 3
    // starts after the 20-pixel header row plus two rows, from 60 to 80.
    ASSERT_TRUE(SSGetCellRect(w, 2, 3, &rc));
    EXPECT_EQ(rc.left, 120);
    EXPECT_EQ(rc.top, 60);
    EXPECT_EQ(rc.right, 200);
    EXPECT_EQ(rc.bottom, 80);
    ASSERT_TRUE(SSGetCellRect(w, 0, 3, &rc));
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.right, 40);
    // Column 6 would start at 440, past the 400-pixel width, so it has no visible rectangle.
    EXPECT_FALSE(SSGetCellRect(w, 6, 3, &rc));
    EXPECT_TRUE(SSGetCellFromPixel(w, &col, &row, 125, 65));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
    // Pixel (5, 5) falls in the header corner, which is cell (0, 0).
    EXPECT_TRUE(SSGetCellFromPixel(w, &col, &row, 5, 5));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    // Column 5 spans 360 to 440 and is cut off but counted, while row 9 ends exactly at 200.
    SSGetBottomRightCell(w, &col, &row);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(row, 9);
    // Moving the active cell out of sight scrolls it in.
    SSSetActiveCell(w, 20, 40);
    // The grid scrolls only as far as needed to show the cell whole. Four columns, 17 to 20, fill
    // 40 + 320 = 360 pixels, and nine rows, 32 to 40, fill 20 + 180 = 200 pixels.
    SSGetTopLeftCell(w, &col, &row);
    EXPECT_EQ(col, 17);
    EXPECT_EQ(row, 32);
    ASSERT_TRUE(SSGetCellRect(w, 20, 40, &rc));
    EXPECT_LE(rc.right, 400);
    EXPECT_LE(rc.bottom, 200);
    // Frozen columns stay in sight on the left.
    SSSetFreeze(w, 1, 0);
    ASSERT_TRUE(SSGetCellRect(w, 1, 40, &rc));
    // The frozen column 1 sits right after the row headers even while scrolled to column 17.
    EXPECT_EQ(rc.left, 40);
    EXPECT_FALSE(SSSetFreeze(w, -1, 0));
    std::int32_t fc = 0, fr = 0;
    // The rejected negative freeze left the earlier count of 1 in place.
    SSGetFreeze(w, &fc, &fr);
    EXPECT_EQ(fc, 1);
}

}  // namespace
}  // namespace gridlib::test
