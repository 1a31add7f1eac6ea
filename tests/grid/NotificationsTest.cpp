// What the user does in a grid, through the library's user actions, and the
// grid's events that follow: the leave-cell and leave-row sequence, the row
// entry, the data changes and the pending row, the edit mode, the grid's
// own clipboard keys, and the notifications that only raise their event.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GridFixture.h"
#include "common/TextCore.h"
#include "gridlib/UserActions.h"
#include "platform/Application.h"

namespace trev::test {
namespace {

using namespace gridlib;
using Log = std::vector<std::string>;

// Four string edit columns of length 10; the tests transfer rows built by Record into them, so
// every row holds four 11-byte fields.
const TColumnDef kColumns[] = {
    {.Text = "A", .Kind = TColumnKind::Edit(etString, 10)},
    {.Text = "B", .Kind = TColumnKind::Edit(etString, 10)},
    {.Text = "C", .Kind = TColumnKind::Edit(etString, 10)},
    {.Text = "D", .Kind = TColumnKind::Edit(etString, 10)},
};

// A record of the four columns: counted texts of 11 bytes.
std::vector<std::uint8_t> Record(std::initializer_list<const char*> texts) {
    // Each text becomes one 11-byte field: a count byte, then the text, then zeros. For example,
    // Record({"a","b","c","d"}) is 44 bytes: 1, 'a' and nine zeros, then 1, 'b' and nine zeros,
    // and so on.
    std::vector<std::uint8_t> rec;
    for (const char* t : texts) {
        std::vector<std::uint8_t> field(11, 0);
        field[0] = static_cast<std::uint8_t>(std::strlen(t));
        std::memcpy(field.data() + 1, t, field[0]);
        rec.insert(rec.end(), field.begin(), field.end());
    }
    return rec;
}

// Turns a LongBool into "1" or "0" for the logs; any nonzero value prints as "1".
std::string B(LongBool v) { return v ? "1" : "0"; }

// A grid of four edit columns whose rows 1 to 5 hold data, its active cell
// (2, 3) entered with the focus; the events of the row sequence are written
// to `log`, and the errors that escape a message to `errors`.
struct Session {
    // The steps run in this order. The error handler comes first, so a throw during setup is
    // already caught. Rows 1 to 5 are filled before the cell is activated. The focus comes after
    // the active cell is set, so the grid enters row 3 and cell (2,3). The handlers are attached
    // only after that, so those first entries never reach `log`.
    Session() {
        // The handler captures `this`, which is why the destructor removes it again.
        SetExceptionHandler([this](const std::string& m) { errors.push_back(m); });
        g.Columns().AddAll(kColumns);
        g.SetMaxRows(20);
        w = g.Handle();
        SSSetClientSize(w, 4000, 2000);
        for (std::int32_t r = 1; r <= 5; ++r) {
            auto rec = Record({"a", "b", "c", "d"});
            g.TransferRow(r, rec.data(), 2);
        }
        // The active cell must be set before the focus arrives, because gaining the focus is what
        // enters the row. The first test reads the resulting LastEnteredRow back as its baseline.
        SSSetActiveCell(w, 2, 3);
        SSUserFocus(w, SS_TRUE);
        // Logs "col,row>newcol,newrow". When cancelLeaveCell is set, it cancels the move, and the
        // first test then expects the active cell to stay where it was.
        g.OnLeaveCell = [this](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int32_t nc, std::int32_t nr,
                               LongBool& cancel) {
            log.push_back("LeaveCell " + Cell(c, r) + ">" + Cell(nc, nr));
            if (cancelLeaveCell) cancel = LibTrue;
        };
        // Cell is reused here only to join the row and the second argument with a comma, so
        // "TestCellsOK 3,5" is not a cell. The handler always returns LibTrue, so this check never
        // stops a move.
        g.OnTestCellsOK = [this](TCustomFSpread*, std::int32_t row, std::int32_t rows) {
            log.push_back("TestCellsOK " + Cell(row, rows));
            return LibTrue;
        };
        // Logs every flag as 0 or 1. When cancelLeaveRow is set, it cancels the move, which still
        // lets "Save" follow, as the cancelled case in the first test shows.
        g.OnLeaveRow = [this](TCustomFSpread*, std::int32_t row, LongBool wasLast, LongBool changed, LongBool all,
                              std::int32_t newRow, LongBool newIsLast, LongBool& cancel) {
            log.push_back("LeaveRow " + std::to_string(row) + " last=" + B(wasLast) + " changed=" + B(changed) +
                          " all=" + B(all) + " >" + std::to_string(newRow) + " newLast=" + B(newIsLast));
            if (cancelLeaveRow) cancel = LibTrue;
        };
        // Each "Save n" entry marks where the grid stored the pending row n. Returning true
        // reports that the save succeeded.
        g.OnVSaveData = [this](TCustomFSpread*, std::int32_t row, void*, std::uint16_t) {
            log.push_back("Save " + std::to_string(row));
            return true;
        };
        // Here isLast arrives as an integer, so it is printed with to_string rather than B.
        g.OnEnterRow = [this](TCustomFSpread*, std::int32_t row, std::int32_t isLast) {
            log.push_back("EnterRow " + std::to_string(row) + " last=" + std::to_string(isLast));
        };
        // Simple cell events, logged with the same "col,row" text as the others.
        g.OnEnterCell = [this](TCustomFSpread*, std::int32_t c, std::int32_t r) { log.push_back("EnterCell " + Cell(c, r)); };
        g.OnExitCell = [this](TCustomFSpread*, std::int32_t c, std::int32_t r) { log.push_back("ExitCell " + Cell(c, r)); };
        g.OnChange = [this](TCustomFSpread*, std::int32_t c, std::int32_t r) { log.push_back("Change " + Cell(c, r)); };
    }
    // Without this, the handler would keep a pointer to a dead Session.
    ~Session() { SetExceptionHandler(nullptr); }
    // Copying is blocked because every handler captures `this`.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // For example, Cell(2, 3) gives "2,3".
    static std::string Cell(std::int32_t c, std::int32_t r) { return std::to_string(c) + "," + std::to_string(r); }
    // Reads the active cell from the library window itself, not through the wrapper.
    std::pair<std::int32_t, std::int32_t> Active() const {
        std::int32_t c = 0, r = 0;
        SSGetActiveCell(w, &c, &r);
        return {c, r};
    }
    // Returns the log and empties it, so each check sees only the events since the previous Take.
    Log Take() { return std::exchange(log, {}); }
    // The user types into the active cell (the edit goes on).
    void Type(const char* text) { SSUserType(w, text); }

    TestGrid g;
    HWND w = nullptr;
    Log log, errors;
    // The handlers read these flags at event time, so setting them after setup affects only later
    // moves.
    bool cancelLeaveCell = false, cancelLeaveRow = false;
};

// ---- Leaving a cell and a row ----------------------------------------------------------------------------------

struct Move {
    const char* name;
    std::pair<std::int32_t, std::int32_t> from;
    bool change;  // the user types into the cell before moving
    std::uint16_t key;
    // lockTarget locks the cell one row below `from`, which is the cell the down key moves to.
    bool cancelLeaveCell, cancelLeaveRow, busy, lockTarget;
    Log expected;
    // The active cell expected after the key.
    std::pair<std::int32_t, std::int32_t> active;
    std::int32_t lastEnteredRow;  // 0: as it was
};


// Each row of the table runs in a fresh Session. Take the "after a change" case: typing gives no
// event at first. The down key then logs Change and ExitCell, followed by LeaveCell, TestCellsOK,
// LeaveRow with changed=1, Save 3, EnterRow 4 and EnterCell. Rows 7 and 8 lie past data rows 1 to
// 5, so both report last=1.
TEST(Notifications, LeavingACellAndARowRaisesTheEventsInOrder) {
    const Move moves[] = {
        {"within the row", {2, 3}, false, VK_RIGHT, false, false, false, false,
         {"LeaveCell 2,3>3,3", "EnterCell 3,3"}, {3, 3}, 0},
        {"to another row, unchanged", {2, 3}, false, VK_DOWN, false, false, false, false,
         {"LeaveCell 2,3>2,4", "LeaveRow 3 last=0 changed=0 all=1 >4 newLast=0", "EnterRow 4 last=0", "EnterCell 2,4"},
         {2, 4}, 4},
        {"to another row after a change", {2, 3}, true, VK_DOWN, false, false, false, false,
         {"Change 2,3", "ExitCell 2,3", "LeaveCell 2,3>2,4", "TestCellsOK 3,5",
          "LeaveRow 3 last=0 changed=1 all=1 >4 newLast=0", "Save 3", "EnterRow 4 last=0", "EnterCell 2,4"},
         {2, 4}, 4},
        {"a changed row beyond the data", {2, 7}, true, VK_DOWN, false, false, false, false,
         {"Change 2,7", "ExitCell 2,7", "LeaveCell 2,7>2,8", "TestCellsOK 7,7",
          "LeaveRow 7 last=1 changed=1 all=1 >8 newLast=1", "Save 7", "EnterRow 8 last=1", "EnterCell 2,8"},
         {2, 8}, 8},
        {"leave cell cancelled", {2, 3}, false, VK_DOWN, true, false, false, false, {"LeaveCell 2,3>2,4"}, {2, 3}, 0},
        {"leave row cancelled", {2, 3}, true, VK_DOWN, false, true, false, false,
         {"Change 2,3", "ExitCell 2,3", "LeaveCell 2,3>2,4", "TestCellsOK 3,5",
          "LeaveRow 3 last=0 changed=1 all=1 >4 newLast=0", "Save 3"},
         {2, 3}, 0},
        {"while busy", {2, 3}, false, VK_DOWN, false, false, true, false, {}, {2, 4}, 0},
        {"to a locked cell", {2, 3}, false, VK_DOWN, false, false, false, true,
         {"LeaveCell 2,3>2,4", "LeaveRow 3 last=0 changed=0 all=1 >4 newLast=0", "EnterRow 4 last=0"}, {2, 4}, 4},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        Session s;
        // Dropping and regaining the focus makes the grid enter the new row, so `entered` reflects
        // the starting cell. For (2,7) it is 7.
        if (m.from != s.Active()) {
            SSSetActiveCell(s.w, m.from.first, m.from.second);
            SSUserFocus(s.w, SS_FALSE);
            SSUserFocus(s.w, SS_TRUE);
        }
        // An expected lastEnteredRow of 0 means this baseline must still hold after the key.
        const std::int32_t entered = s.g.LastEnteredRow;
        if (m.change) s.Type("x");
        // This discards the setup and refocus events. The Change caused by typing is logged only
        // when the key ends the edit, which is why it heads the expected logs.
        s.Take();
        s.cancelLeaveCell = m.cancelLeaveCell;
        s.cancelLeaveRow = m.cancelLeaveRow;
        // Busy is set only around the key, so the checks and the destructor run with the grid not
        // busy. While busy, the move happens but no event is raised and the entered row stays the
        // same.
        s.g.Busy = m.busy;
        // The locked target still gets its LeaveRow and EnterRow, but no EnterCell.
        if (m.lockTarget) s.g.SetLock(m.from.first, m.from.second + 1, true);
        SSUserKey(s.w, m.key);
        s.g.Busy = false;
        EXPECT_EQ(s.Take(), m.expected);
        EXPECT_EQ(s.Active(), m.active);
        EXPECT_EQ(s.g.LastEnteredRow, m.lastEnteredRow ? m.lastEnteredRow : entered);
        // These hold after every move, even a cancelled leave-row. There "Save 3" was logged, so
        // the row was stored and nothing is left pending.
        EXPECT_FALSE(s.g.RowChanged);
        EXPECT_FALSE(s.g.RowWasLast);
        EXPECT_EQ(s.g.PendingRow, 0);
        EXPECT_TRUE(s.errors.empty());
    }
}

// The status bar shows the message of the column the cell moves to, but only while the grid has
// the focus.
TEST(Notifications, TheColumnStatusFollowsTheCellMovedTo) {
    Session s;
    QStatusBar bar;
    s.g.StatusBar = &bar;
    // Columns 1 to 4 get the messages "colonne 1" to "colonne 4".
    for (std::int32_t i = 0; i < 4; ++i) s.g.Columns()[i].SetStrMsg("colonne " + std::to_string(i + 1));
    // The window must be shown and active before setFocus can take effect.
    s.g.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.g));
    s.g.setFocus();
    ASSERT_TRUE(s.g.hasFocus());  // its view has it
    // Moving from (2,3) to (3,3) shows the message of column 3.
    SSUserKey(s.w, VK_RIGHT);
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("colonne 3"));
    // A leave-cell towards no column shows the status of the column left.
    SS_LEAVECELL leave{2, 3, -1, 0};
    // The record reads from (2,3) to (-1,0). The direct message also raises OnLeaveCell, which
    // appears as the last log entry.
    SSSendMessage(s.w, SSM_LEAVECELL, 0, reinterpret_cast<LPARAM>(&leave));
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("colonne 2"));
    EXPECT_EQ(s.Take(), (Log{"LeaveCell 2,3>3,3", "EnterCell 3,3", "LeaveCell 2,3>-1,0"}));
    // Once the focus is gone, the next move leaves the cleared message empty.
    s.g.clearFocus();
    bar.clearMessage();
    SSUserKey(s.w, VK_RIGHT);  // without the focus the status stays
    EXPECT_TRUE(bar.currentMessage().isEmpty());
}

// Losing the focus resets LastEnteredRow to 0, so the next gain enters row 3 again. A second gain
// on the same row logs nothing.
TEST(Notifications, TheFocusEntersTheRowOnceAndItsLossStoresThePendingRow) {
    Session s;
    s.Take();
    SSUserFocus(s.w, SS_FALSE);
    EXPECT_EQ(s.g.LastEnteredRow, 0);
    SSUserFocus(s.w, SS_TRUE);
    EXPECT_EQ(s.Take(), (Log{"EnterRow 3 last=0", "EnterCell 2,3"}));
    SSUserFocus(s.w, SS_TRUE);  // the same row: nothing more
    EXPECT_TRUE(s.Take().empty());
    // Typing alone logs nothing: Change comes only when the edit ends.
    s.Type("y");
    s.Take();
    // Losing the focus ends the edit, and the row is stored in the order Change, ExitCell, Save.
    SSUserFocus(s.w, SS_FALSE);  // the edit ends, the row is stored
    EXPECT_EQ(s.Take(), (Log{"Change 2,3", "ExitCell 2,3", "Save 3"}));
    // The typed text replaced the cell's "c", and edit mode is off.
    EXPECT_FALSE(s.g.GetEditMode());
    EXPECT_EQ(s.g.GetData(2, 3), "y");
    s.g.InPaste = true;  // a paste moves the active cell without row entries
    SSUserFocus(s.w, SS_TRUE);
    EXPECT_TRUE(s.Take().empty());
}

// ---- Data changes -----------------------------------------------------------------------------------------------

TEST(Notifications, AChangeInAnotherRowStoresTheEarlierPendingRowFirst) {
    // The pasted text fills (2,3) and then (2,4). The change in row 4 first stores row 3, which
    // was pending, and row 4 is then left pending.
    Session s;
    // The library's own paste writes two rows, one data change each.
    SSSetClipboardHooks(nullptr, [](std::string* text) {
        *text = "p\r\nq\r\n";
        return true;
    });
    // AutoClipboard is turned on so that the library pastes by itself.
    s.g.SetAutoClipboard(true);
    s.Take();
    // Character 22 is Ctrl+V, the same code the clipboard key table uses.
    SSUserChar(s.w, 22);
    // The hooks are removed right after the paste, so no later session sees the hooked text.
    SSSetClipboardHooks(nullptr, nullptr);
    EXPECT_EQ(s.Take(), (Log{"Change 2,3", "Save 3", "Change 2,4"}));
    EXPECT_EQ(s.g.PendingRow, 4);
}

// Row 0 and row -3 are not data rows. For each, OnChange is still raised and ChangeMade is
// cleared, but no row becomes pending and LastDataRow stays at 5.
TEST(Notifications, AChangeOutsideTheDataRowsMakesNoPendingRow) {
    Session s;
    for (const std::int32_t row : {0, -3}) {
        // ChangeMade is set before each message, so the check that follows shows that the grid
        // cleared it.
        SSSetBool(s.w, SSB_CHANGEMADE, SS_TRUE);
        SS_CELLCOORD cell{2, row};
        SSSendMessage(s.w, SSM_DATACHANGE, 0, reinterpret_cast<LPARAM>(&cell));
        EXPECT_EQ(s.g.PendingRow, 0);
        EXPECT_EQ(SSGetBool(s.w, SSB_CHANGEMADE), 0);
        EXPECT_EQ(s.g.LastDataRow, 5);
    }
    EXPECT_EQ(s.Take(), (Log{"Change 2,0", "Change 2,-3"}));
}

// The edit happens at (1,8), past the data. By the time OnChange runs, the three empty cells of
// row 8 already hold "A", both in the grid and in the row buffer, and row 8 becomes pending and
// the last data row.
TEST(Notifications, WithControlDataOnChangeTheEmptyCellsGetTheirDefaultsBeforeOnChange) {
    Session s;
    s.g.SetControlDataOnChange(true);
    std::string seen;
    std::vector<std::uint8_t> snapshot;
    s.g.OnChange = [&](TCustomFSpread*, std::int32_t, std::int32_t) {
        seen = s.g.GetData(3, 8);
        // RowBuffer is a global memory handle. It is locked just long enough to copy RowBufferSize
        // bytes, and the copy is laid out like Record's 44 bytes.
        const auto* p = static_cast<const std::uint8_t*>(GlobalLock(s.g.RowBuffer));
        snapshot.assign(p, p + s.g.RowBufferSize);
        GlobalUnlock(s.g.RowBuffer);
    };
    SSSetActiveCell(s.w, 1, 8);
    s.Type("x");
    SSUserKey(s.w, VK_RETURN);
    EXPECT_EQ(seen, "A");
    EXPECT_EQ(snapshot, Record({"x", "A", "A", "A"}));
    EXPECT_EQ(s.g.PendingRow, 8);
    EXPECT_EQ(s.g.LastDataRow, 8);
}

// The throw from OnChange is kept in LastError and never reaches the session's handler. Row 3
// still becomes pending.
TEST(Notifications, AFailingChangeEndsInLastError) {
    Session s;
    s.g.OnChange = [](TCustomFSpread*, std::int32_t, std::int32_t) { throw std::runtime_error("refusé"); };
    s.Type("x");
    SSUserKey(s.w, VK_RETURN);
    EXPECT_EQ(s.g.LastError, "refusé");
    EXPECT_EQ(s.g.PendingRow, 3);
    EXPECT_TRUE(s.errors.empty());  // nothing escaped the notification
}

// The error escapes to the handler once. No LeaveRow or EnterRow is logged, yet the cell move to
// (2,4) goes ahead.
TEST(Notifications, AnErrorThatEscapesAHandlerEndsThatMessageOnly) {
    Session s;
    s.g.OnLeaveRow = [](TCustomFSpread*, std::int32_t, LongBool, LongBool, LongBool, std::int32_t, LongBool,
                        LongBool&) { throw std::runtime_error("pas ici"); };
    s.Take();
    SSUserKey(s.w, VK_DOWN);
    EXPECT_EQ(s.errors, (Log{"pas ici"}));
    // The leave-cell handling went on: the move was not cancelled.
    EXPECT_EQ(s.Take(), (Log{"LeaveCell 2,3>2,4", "EnterCell 2,4"}));
    EXPECT_EQ(s.Active(), std::make_pair(2, 4));
}

// ---- Edit mode ----------------------------------------------------------------------------------------------------

TEST(Notifications, AutoClipboardIsOnDuringAnEdit) {
    Session s;
    // Both starting values are checked. F2 turns AutoClipboard on for the edit (mode 1), and
    // Escape restores the earlier value before OnEditMode reports mode 0.
    for (const bool before : {false, true}) {
        s.g.SetAutoClipboard(before);
        std::vector<std::pair<std::int16_t, bool>> seen;  // mode, AutoClipboard
        s.g.OnEditMode = [&](TCustomFSpread*, std::int32_t, std::int32_t, std::int16_t mode, LongBool) {
            seen.emplace_back(mode, s.g.AutoClipboard());
        };
        SSUserKey(s.w, VK_F2);
        EXPECT_TRUE(s.g.AutoClipboard());
        SSUserKey(s.w, VK_ESCAPE);
        EXPECT_EQ(s.g.AutoClipboard(), before);
        EXPECT_EQ(seen, (std::vector<std::pair<std::int16_t, bool>>{{1, true}, {0, before}}));
    }
}

// With fsNoDecimals, 12 is shown as "12" but edited as "12.00". A typed "12.5" comes back as
// "12.50". A value with a fraction, such as 12.5, keeps both decimals everywhere.
TEST(Notifications, ANoDecimalsFloatCellIsEditedWithItsDecimals) {
    // The separators set below are restored when `guard` goes out of scope.
    FormatGuard guard;
    FormatSettings().DecimalSeparator = ".";
    FormatSettings().ThousandSeparator = ",";
    struct Case {
        double value;
        const char* typed;  // nullptr: F2 keeps the text
        const char* shown, *edited, *after;
    } cases[] = {
        {12, nullptr, "12", "12.00", "12"},
        {12, "12.5", "12", "12.5", "12.50"},
        {12.5, nullptr, "12.50", "12.50", "12.50"},
        {12.5, "7", "12.50", "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TestGrid g;
        g.Columns().Add(TColumnDef{.Text = "f", .Kind = TColumnKind::Float(ftDouble), .Decimals = 2, .MaxValue = 100});
        g.Columns()[0].cFloat().SetStyle({fsNoDecimals});
        double v = c.value;
        // Here the row is a single double, copied from `v`.
        g.TransferRow(1, &v, 2);
        EXPECT_EQ(g.GetData(1, 1), c.shown);
        const HWND w = g.Handle();
        SSSetActiveCell(w, 1, 1);
        if (c.typed)
            SSUserType(w, c.typed);
        else
            SSUserKey(w, VK_F2);
        std::string edited;
        // Reads the text of the cell being edited; the null second argument asks for nothing more.
        SSGetEditText(w, &edited, nullptr);
        EXPECT_EQ(edited, c.edited);
        SSUserKey(w, VK_RETURN);
        EXPECT_EQ(g.GetData(1, 1), c.after);
    }
}

// ---- The grid's own clipboard keys ---------------------------------------------------------------------------

TEST(Notifications, ClipboardKeysWhileAutoClipboardIsOff) {
    struct Key {
        const char* name;
        std::uint16_t vk;    // a key, or 0 for the character
        std::uint32_t shift;
        char32_t ch;
        Log off;  // what the grid does with AutoClipboard off (on: nothing)
    } keys[] = {
        {"Shift+Insert", VK_INSERT, SS_SHIFT, 0, {"Paste"}},
        {"Ctrl+Insert", VK_INSERT, SS_CTRL, 0, {"Copy"}},
        {"Ctrl+Shift+Insert", VK_INSERT, SS_CTRL | SS_SHIFT, 0, {"Paste"}},
        {"Shift+Delete", VK_DELETE, SS_SHIFT, 0, {"Cut"}},
        {"Insert", VK_INSERT, 0, 0, {}},
        {"Ctrl+Delete", VK_DELETE, SS_CTRL, 0, {}},
        {"Ctrl+C", 0, 0, 3, {"copied"}},
        {"Ctrl+V", 0, 0, 22, {"pasted"}},
        {"Ctrl+X", 0, 0, 24, {"Copy"}},  // the cut consults OnCopy, which copies nothing here
    };
    // The system clipboard is shared by every session. It is reset to "z" before each key, so any
    // change to it can be detected.
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const bool autoClipboard : {false, true}) {
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(k.name) + (autoClipboard ? " on" : " off"));
            Session s;
            s.g.SetAutoClipboard(autoClipboard);
            Log seen;
            // Builds a handler that records `what`, marks the key as handled and returns false.
            const auto handled = [&](const char* what) {
                return [&seen, what](TCustomFSpread*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     bool& handled) {
                    seen.push_back(what);
                    handled = true;
                    return false;
                };
            };
            s.g.OnPaste = handled("Paste");
            s.g.OnCopy = handled("Copy");
            s.g.OnCut = handled("Cut");
            clipboard->setText(QStringLiteral("z"));
            if (k.vk)
                SSUserKey(s.w, k.vk, k.shift);
            else
                SSUserCharCode(s.w, k.ch);
            // A clipboard that no longer holds "z" counts as "copied". A "z" in the active cell
            // counts as "pasted".
            if (clipboard->text() != QStringLiteral("z")) seen.push_back("copied");
            if (s.g.GetData(2, 3) == "z") seen.push_back("pasted");
            // With AutoClipboard on, none of these keys has any effect here.
            EXPECT_EQ(seen, autoClipboard ? Log{} : k.off);
            // Row 4 keeps its "b", so neither Delete combination removed a row.
            EXPECT_EQ(s.g.GetData(2, 4), "b");  // no row was deleted
        }
    }
}

// OnKeyPress may rewrite a key or zero it out. The 'é' becomes 'É', and the second pass sees the
// 'É'. The '!' is set to 0 on the first pass, so it is never seen again and never reaches the
// edit.
TEST(Notifications, TheKeyPressHandlerSeesTheCharacterTwiceAndMayDropIt) {
    Session s;
    std::vector<char32_t> seen;
    s.g.OnKeyPress = [&](TCustomFSpread*, char32_t& key) {
        seen.push_back(key);
        if (key == U'é') key = U'É';
        if (key == U'!') key = 0;
    };
    SSUserType(s.w, "é!");
    // Once as the grid's own key press, once as the library's notification.
    EXPECT_EQ(seen, (std::vector<char32_t>{U'é', U'É', U'!'}));
    std::string edited;
    SSGetEditText(s.w, &edited, nullptr);
    EXPECT_EQ(edited, "É");
}

// ---- Notifications that raise their event --------------------------------------------------------------------

TEST(Notifications, TheUsersActionsRaiseTheirEvents) {
    Session s;
    Log seen;
    const auto cell = [&](const char* what) {
        return [&seen, what](TCustomFSpread*, std::int32_t c, std::int32_t r) {
            seen.push_back(std::string(what) + " " + std::to_string(c) + "," + std::to_string(r));
        };
    };
    s.g.OnClick = cell("Click");
    s.g.OnDblClick = cell("DblClick");
    // The session's own enter and leave handlers are removed, so only `seen` records events.
    s.g.OnEnterCell = nullptr;
    s.g.OnLeaveCell = nullptr;
    s.g.OnRightClick = [&](TCustomFSpread*, std::int16_t type, std::int32_t c, std::int32_t r, std::int16_t, std::int16_t) {
        seen.push_back("RightClick " + std::to_string(type) + " " + std::to_string(c) + "," + std::to_string(r));
    };
    s.g.OnBlockSelected = [&](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2) {
        seen.push_back("Block " + std::to_string(c) + "," + std::to_string(r) + "-" + std::to_string(c2) + "," +
                       std::to_string(r2));
    };
    s.g.OnSelChange = [&](TCustomFSpread*, std::int32_t, std::int32_t, std::int32_t c2, std::int32_t r2,
                          std::int32_t ac, std::int32_t ar) {
        seen.push_back("SelChange " + std::to_string(c2) + "," + std::to_string(r2) + " at " + std::to_string(ac) + "," +
                       std::to_string(ar));
    };
    s.g.OnBlockDeselected = [&](TCustomFSpread*) { seen.push_back("Deselected"); };
    s.g.OnAdvance = [&](TCustomFSpread*, LongBool next) { seen.push_back(next ? "Advance next" : "Advance prev"); };
    s.g.OnBeforeEditMode = [&](TCustomFSpread*, std::int32_t c, std::int32_t r, std::uint16_t action, std::uint16_t,
                               LongBool) { seen.push_back("BeforeEdit " + std::to_string(action) + " " + std::to_string(c) + "," + std::to_string(r)); };
    s.g.OnEditMode = [&](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int16_t mode, LongBool changed) {
        seen.push_back("EditMode " + std::to_string(mode) + " " + B(changed) + " " + std::to_string(c) + "," + std::to_string(r));
    };
    s.g.OnEditChange = [&](TCustomFSpread*, const SS_CELLREF* ref) {
        seen.push_back("EditChange " + std::to_string(ref->Col) + "," + std::to_string(ref->Row));
    };

    // A double-click logs Click before DblClick. Typing 'q' logs BeforeEdit 2, EditMode 1 and
    // EditChange, and Escape then logs EditMode 0 with changed=0.
    SSUserClick(s.w, 3, 2);
    SSUserDoubleClick(s.w, 3, 2);
    SSUserChar(s.w, 'q');
    SSUserKey(s.w, VK_ESCAPE);
    // A right-click raises OnRightClick twice, with types 1 and 2.
    SSUserRightClick(s.w, 1, 1);
    // The selection logs Click at its start, then Block, then SelChange with the active cell. The
    // later click at (3,3) first logs Deselected.
    SSUserSelect(s.w, 1, 1, 2, 2);
    SSUserClick(s.w, 3, 3);
    // With ProcessTab on, Tab from the last column (4,3) raises Advance next, and Shift+Tab from
    // (1,1) raises Advance prev.
    s.g.SetProcessTab(LibTrue);
    SSSetActiveCell(s.w, 4, 3);
    SSUserKey(s.w, VK_TAB);
    SSSetActiveCell(s.w, 1, 1);
    SSUserKey(s.w, VK_TAB, SS_SHIFT);
    EXPECT_EQ(seen, (Log{"Click 3,2", "Click 3,2", "DblClick 3,2", "BeforeEdit 2 3,2", "EditMode 1 0 3,2",
                         "EditChange 3,2", "EditMode 0 0 3,2", "RightClick 1 1,1", "RightClick 2 1,1", "Click 1,1", "Block 1,1-2,2",
                         "SelChange 2,2 at 1,1", "Deselected", "Click 3,3", "Advance next", "Advance prev"}));
}

TEST(Notifications, TopLeftChangesReportTheCellLastReported) {
    Session s;
    // A small client area, so the grid can scroll both ways.
    SSSetClientSize(s.w, 185, 105);
    SSSetBool(s.w, SSB_SCROLLBARMAXALIGN, SS_FALSE);  // the four columns fit: the bar would stop at the first
    std::vector<std::array<std::int32_t, 4>> seen;
    s.g.OnTopLeftChange = [&](TCustomFSpread*, std::int32_t ol, std::int32_t ot, std::int32_t nl, std::int32_t nt) {
        seen.push_back({ol, ot, nl, nt});
    };
    // The old corner is the one last reported, starting at (0,0). Scrolling down reports (0,0) to
    // (1,2), and scrolling right then reports (1,2) to (2,2).
    SSUserScroll(s.w, SS_TRUE, SB_LINEDOWN);
    SSUserScroll(s.w, SS_FALSE, SB_LINEDOWN);
    EXPECT_EQ(seen, (std::vector<std::array<std::int32_t, 4>>{{0, 0, 1, 2}, {1, 2, 2, 2}}));
}

TEST(Notifications, RecordsWithFieldsInAndOut) {
    Session s;
    // The text tip: the application's text goes back in a block of its own.
    s.g.OnTextTipFetch = [](TCustomFSpread*, std::int32_t c, std::int32_t r, std::uint16_t& multi, std::int16_t& width,
                            std::string& tip, LongBool& show) {
        EXPECT_EQ(tip, "cellule");
        tip = "abc";
        multi = 1, width = 120, show = LibTrue;
        EXPECT_EQ(c, 2);
        EXPECT_EQ(r, 3);
    };
    SS_TEXTTIPFETCH fetch{};
    fetch.Col = 2, fetch.Row = 3;
    // The text placed in the record is what the handler receives as `tip`.
    std::strcpy(fetch.Text, "cellule");
    SSSendMessage(s.w, SSM_TEXTTIPFETCH, 0, reinterpret_cast<LPARAM>(&fetch));
    // (The record is packed: its fields are read through copies.)
    const LongBool show = fetch.ShowTip;
    const std::int16_t multi = fetch.MultiLine, width = fetch.TipWidth;
    // The handler's "abc" comes back in a new global block of 4 bytes: the three characters and a
    // closing zero. The caller frees the block.
    const HGLOBAL block = fetch.TextBlock;
    EXPECT_EQ(show, LibTrue);
    EXPECT_EQ(multi, 1);
    EXPECT_EQ(width, 120);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(GlobalSize(block), 4u);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), 4), std::string("abc\0", 4));
    GlobalUnlock(block);
    GlobalFree(block);

    // A query of virtual rows without OnQueryData: 0 when VReadData agrees.
    s.g.OnVReadData = [](TCustomFSpread*, SS_QUERYDATA*) { return false; };
    SS_QUERYDATA query{};
    EXPECT_EQ(SSSendMessage(s.w, SSM_QUERYDATA, 0, reinterpret_cast<LPARAM>(&query)), 1);

    // Drag and drop: the three fields the handler may change come back.
    s.g.OnDragDropBlock = [](TCustomFSpread*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, std::int32_t, LongBool, LongBool& action, LongBool& dataOnly,
                             LongBool& cancel) { action = 2, dataOnly = LibTrue, cancel = LibTrue; };
    // The record starts zeroed. Action, DataOnly and Cancel come back as the handler set them.
    SS_DRAGDROPBLOCK drag{};
    SSSendMessage(s.w, SSM_DRAGDROPBLOCK, 0, reinterpret_cast<LPARAM>(&drag));
    const LongBool action = drag.Action, dataOnly = drag.DataOnly, cancel = drag.Cancel;
    EXPECT_EQ(action, 2);
    EXPECT_EQ(dataOnly, LibTrue);
    EXPECT_EQ(cancel, LibTrue);

    // Numbers in place of records, and halves of one number.
    std::vector<std::string> seen;
    s.g.OnEditError = [&](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int16_t e) {
        seen.push_back("EditError " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(e));
    };
    s.g.OnSheetChanged = [&](TCustomFSpread*, std::int16_t prev, std::int16_t next) {
        seen.push_back("Sheet " + std::to_string(prev) + ">" + std::to_string(next));
    };
    s.g.OnDrawItem = [&](TCustomFSpread*, std::int32_t, std::int32_t, std::uint32_t, RECT&, std::int32_t,
                         const char*) { throw std::runtime_error("dessin"); };
    // EDITERROR4 with 7 reports column -1, row 7, code 4. EDITERROR2 with 4 reports column 4, row
    // -1, code 2.
    SSSendMessage(s.w, SSM_EDITERROR4, 0, 7);
    SSSendMessage(s.w, SSM_EDITERROR2, 0, 4);
    // The high half carries the previous sheet (1) and the low half the new one (2), which gives
    // "Sheet 1>2".
    SSSendMessage(s.w, SSM_SHEETCHANGED, 0, 2 | (1 << 16));
    SS_DRAWITEM item{};
    // The exception from OnDrawItem reaches neither `seen` nor the session's errors.
    SSSendMessage(s.w, SSM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(seen, (Log{"EditError -1,7 4", "EditError 4,-1 2", "Sheet 1>2"}));
    EXPECT_TRUE(s.errors.empty());  // what the drawing raised went nowhere
}

// The minimum time 8.5/24 is 08:30 as a fraction of a day. An invalid text is replaced by 08:30.
// Once OnEditError is set, the second invalid text also reports code 5.
TEST(Notifications, InvalidTimeTextGetsTheColumnsMinimumTime) {
    FormatGuard guard;
    FormatSettings().LongTimeFormat = "HH:mm:ss";
    FormatSettings().TimeSeparator = ":";
    TestGrid g;
    g.Columns().Add(TColumnDef{.Text = "t", .Kind = TColumnKind::Time(ttTime)});
    g.Columns().Add(TColumnDef{.Text = "e", .Kind = TColumnKind::Edit(etString, 10)});
    g.Columns()[0].cTime().SetMinTime(8.5 / 24);
    g.Columns()[0].cTime().SetStyle(ts24HOUR);
    const HWND w = g.Handle();
    SSSetActiveCell(w, 1, 1);
    SSUserType(w, "99:99");
    SSUserKey(w, VK_RETURN);
    EXPECT_EQ(g.GetData(1, 1), "08:30");  // as the cell shows a time
    std::vector<std::int16_t> errors;
    g.OnEditError = [&](TCustomFSpread*, std::int32_t, std::int32_t, std::int16_t e) { errors.push_back(e); };
    SSUserType(w, "77:77");
    SSUserKey(w, VK_RETURN);
    EXPECT_EQ(errors, std::vector<std::int16_t>{5});
    EXPECT_EQ(g.GetData(1, 1), "08:30");  // as the cell shows a time
}

}  // namespace
}  // namespace trev::test
