// The grid's rows: the pending row and its posting, the defaults of a row's
// required empty cells, the virtual paging in blocks, the query of virtual
// rows, the rows below the data, and the deletion of the selected rows, of
// a range and of one row.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <set>
#include <vector>

#include "GridFixture.h"
#include "common/UInfos.h"

namespace trev::test {
namespace {

using namespace gridlib;

// A text column of 10 characters without ValidEmpty, so an empty cell in it counts as one to fill.
// The ApplyRowDefaults test below expects such a column to take 11 bytes of a row's record: a
// length byte, then the characters.
TColumnDef Edit(const char* text) { return {.Text = text, .Kind = TColumnKind::Edit(etString, 10)}; }

// ---- Pending row -----------------------------------------------------------------------------------------------

TEST(PendingRow, PostRowHandsTheSnapshotOverAndKeepsARefusedRowPending) {
    TestGrid g;
    // An itInteger column, so the snapshot handed to OnVSaveData is 4 bytes long, as the handler
    // checks.
    g.Columns().Add(TColumnDef{.Text = "n", .Kind = TColumnKind::Integer(itInteger), .MaxValue = 1000});
    std::vector<std::pair<std::int32_t, std::int32_t>> saved;  // row, value
    bool answer = false;
    // The handler checks that it runs inside the wait state (WaitCount above zero) and records the
    // row and value it got. The shared `answer` decides whether the row counts as stored, so one
    // handler serves the refused and the accepted post.
    g.OnVSaveData = [&](TCustomFSpread*, std::int32_t row, void* data, std::uint16_t len) {
        EXPECT_EQ(len, 4);
        EXPECT_GT(WaitCount(), 0);
        std::int32_t v = 0;
        std::memcpy(&v, data, sizeof v);
        saved.emplace_back(row, v);
        return answer;
    };
    // With PendingRow at 0 there is nothing to post, so no handler call is expected.
    g.PostRow();  // nothing pending
    EXPECT_TRUE(saved.empty());

    g.PendingRow = 3;
    std::int32_t v = 42;
    // Puts 42 into row 3's snapshot; PostRow later hands that snapshot to the handler, which reads
    // it back as (3, 42).
    g.TransferRow(3, &v, 2);  // the snapshot of the pending row
    // Both the grid's flag and the library's SSB_CHANGEMADE are set, so the accepted post further
    // down can be seen clearing both.
    g.SetChangeMade(true);
    SSSetBool(g.Handle(), SSB_CHANGEMADE, LibTrue);
    g.PostRow();
    EXPECT_EQ(saved, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 42}}));
    EXPECT_EQ(g.PendingRow, 3);  // refused: still pending, the change stays
    EXPECT_EQ(g.LastError, "La ligne 3 n'a pas été enregistrée");
    EXPECT_TRUE(g.ChangeMade);
    g.LastError.clear();

    // Accepted: the row is no longer pending, and ChangeMade and the library flag both drop to
    // false.
    answer = true;
    g.PostRow();
    EXPECT_EQ(g.PendingRow, 0);
    EXPECT_FALSE(g.ChangeMade);
    EXPECT_EQ(SSGetBool(g.Handle(), SSB_CHANGEMADE), 0);

    g.PendingRow = 3;
    // A throwing handler: the exception leaves PostRow, the row stays pending, and the wait count
    // is back at zero even though the post did not finish.
    g.OnVSaveData = [](TCustomFSpread*, std::int32_t, void*, std::uint16_t) -> bool { throw std::runtime_error("x"); };
    EXPECT_THROW(g.PostRow(), std::runtime_error);
    EXPECT_EQ(g.PendingRow, 3);  // not stored: still pending
    EXPECT_EQ(WaitCount(), 0);

    g.PendingRow = 3;
    // Without OnVSaveData, PendingRow goes back to 0 but ChangeMade stays set.
    g.OnVSaveData = nullptr;  // without a handler a post is refused
    g.SetChangeMade(true);
    g.PostRow();
    EXPECT_EQ(g.PendingRow, 0);
    EXPECT_TRUE(g.ChangeMade);
}

TEST(PendingRow, TestCellsOK) {
    TestGrid g;
    // Without a handler the answer is false for (5, 4) and true for (4, 4), with the same second
    // argument.
    EXPECT_FALSE(g.TestCellsOK(5, 4));
    EXPECT_TRUE(g.TestCellsOK(4, 4));
    // The handler's answer replaces the built-in one, with -1 as true and 0 as false, so both
    // results are inverted.
    g.OnTestCellsOK = [](TCustomFSpread*, std::int32_t row, std::int32_t) { return LongBool(row == 5 ? -1 : 0); };
    EXPECT_TRUE(g.TestCellsOK(5, 4));
    EXPECT_FALSE(g.TestCellsOK(4, 4));
    EXPECT_TRUE(g.UnusedHook());
}

// ---- Defaults ----------------------------------------------------------------------------------------------------

TEST(RowDefaults, RequiredEmptyCellsGetTheDefaultOfTheirType) {
    // Runs once with each decimal separator, so the float defaults can be checked against the
    // separator in force ("1,50" or "1.50").
    for (const char* sep : {",", "."}) {
        FormatGuard guard;
        FormatSettings().DecimalSeparator = sep;
        FormatSettings().ShortDateFormat = "dd/MM/yyyy";
        FormatSettings().DateSeparator = "/";
        FormatSettings().LongTimeFormat = "HH:mm:ss";
        TestGrid g;
        TColumns& cols = g.Columns();
        cols.BeginUpdate();
        cols.Add(Edit("texte"));
        // An edit restricted to the numeric character set gets "0" rather than the "A" of a plain
        // text column.
        cols.Add(Edit("chiffres")).cEdit().SetCharSet(ssCHRSET_NUM);
        // ValidEmpty does not spare the check box: it is still marked empty and gets "0".
        cols.Add(TColumnDef{.Text = "case", .Kind = TColumnKind::CheckBox(trcByte), .ValidEmpty = true});
        cols.Add(Edit("verrou"));
        // The picture column with mask "99" stays empty after FillDefaults.
        cols.Add(TColumnDef{.Text = "masque", .Kind = TColumnKind::Pic(etString, "99")});
        // A float's default is its MinValue shown with its Decimals: 1.5 with 2 decimals gives "1"
        // + sep + "50", 2 with 1 decimal gives "2" + sep + "0", and -3 with none gives "-3".
        cols.Add(TColumnDef{.Text = "s", .Kind = TColumnKind::Float(ftSingle), .Decimals = 2, .MinValue = 1.5, .MaxValue = 9});
        cols.Add(TColumnDef{.Text = "r", .Kind = TColumnKind::Float(ftReal48), .Decimals = 1, .MinValue = 2, .MaxValue = 9});
        cols.Add(TColumnDef{.Text = "d", .Kind = TColumnKind::Float(ftDouble), .MinValue = -3, .MaxValue = 9});
        // The combo's default is the first item of the pick list set below, "premier".
        cols.Add(TColumnDef{.Text = "liste", .Kind = TColumnKind::Combo(trsByte)});
        cols.Add(TColumnDef{.Text = "i", .Kind = TColumnKind::Integer(itSmallInt), .MinValue = 5, .MaxValue = 9});
        // A ValidEmpty edit is marked empty too, but it is left as "".
        cols.Add(TColumnDef{.Text = "libre", .Kind = TColumnKind::Edit(etString, 10), .ValidEmpty = true});
        // The minimum date and time set here become the defaults; the dtStr column gets the same
        // text as the dtDate one.
        cols.Add(TColumnDef{.Text = "date", .Kind = TColumnKind::Date(dtDate)}).cDate().SetMinDate(45000);
        cols.Add(TColumnDef{.Text = "heure", .Kind = TColumnKind::Time(ttTime)}).cTime().SetMinTime(0.5);
        cols.Add(TColumnDef{.Text = "date texte", .Kind = TColumnKind::Date(dtStr)}).cDate().SetMinDate(45000);
        cols.Add(Edit("plein"));
        cols.EndUpdate();
        // Locked after EndUpdate; the locked column 4 stays "" although it is empty.
        cols[3].SetLocked(true);
        g.SetColumnPickList(9, "premier\nsecond");
        // Column 15 holds "x", so it is the one column left out of the empty set and keeps its
        // text.
        g.SetData(15, 1, "x");

        TByteSet empty;
        // Bits are indexed by column number, from 1 to 15.
        g.EmptyCells(1, empty);
        for (std::int32_t k = 1; k <= 15; ++k) EXPECT_EQ(empty.test(static_cast<std::size_t>(k)), k != 15) << k;
        g.FillDefaults(1, empty);
        // FillDefaults leaves ByGridCol false once it has written the cells.
        EXPECT_FALSE(g.ByGridCol);
        const std::string d(sep);
        // Indexed by column minus one; `d` is the separator of the current pass.
        const std::vector<std::string> expected = {"A",       "0",   "0",       "",    "",
                                                   "1" + d + "50", "2" + d + "0", "-3", "premier", "5",
                                                   "",        "15/03/2023", "12:00", "15/03/2023", "x"};
        for (std::int32_t k = 1; k <= 15; ++k)
            EXPECT_EQ(g.GetData(k, 1), expected[static_cast<std::size_t>(k - 1)]) << "column " << k << " (" << sep << ")";
    }
}

TEST(RowDefaults, ApplyRowDefaultsOffersTheRecordWithTheEmptyColumns) {
    TestGrid g;
    g.Columns().Add(Edit("a"));
    g.Columns().Add(TColumnDef{.Text = "b", .Kind = TColumnKind::Edit(etString, 10), .ValidEmpty = true});
    g.Columns().Add(Edit("c"));
    g.SetData(1, 2, "déjà");
    TByteSet seen;
    // Three 11-byte fields make the size 33. The handler's byte 11 is column b's length byte,
    // followed by its text. Replacing `data` with a pointer of its own has no effect on what is
    // stored.
    g.OnDefaultRow = [&](TCustomFSpread*, std::int32_t row, TByteSet& set, void*& data, std::int32_t size) {
        EXPECT_EQ(row, 2);
        EXPECT_EQ(size, 33);
        seen = set;
        auto* b = static_cast<std::uint8_t*>(data);
        b[11] = 3;  // column b's text
        std::memcpy(b + 12, "abc", 3);
        data = nullptr;  // a pointer of its own is not used
    };
    // Marking row 2 as pending makes ApplyRowDefaults also refresh RowBuffer, the pending row's
    // snapshot.
    g.PendingRow = 2;
    g.ApplyRowDefaults(2);
    // Column a already holds "déjà", so only b and c are offered. b is offered even though it is
    // ValidEmpty.
    EXPECT_EQ(seen.count(), 2u);
    EXPECT_TRUE(seen.test(2) && seen.test(3));
    EXPECT_EQ(g.GetData(1, 2), "déjà");
    EXPECT_EQ(g.GetData(2, 2), "abc");
    // Column c, which the handler left empty, still gets the plain text default "A".
    EXPECT_EQ(g.GetData(3, 2), "A");
    ASSERT_NE(g.RowBuffer, 0u);  // the pending row's snapshot holds the handler's change
    // Offset 11 holds length 3 followed by "abc", the handler's write.
    EXPECT_EQ(std::memcmp(static_cast<const char*>(GlobalLock(g.RowBuffer)) + 11, "\x03" "abc", 4), 0);
    GlobalUnlock(g.RowBuffer);

    // Nothing empty: the snapshot is read from the cells, at the record's size.
    seen.reset();
    // A fourth column adds 11 bytes: the record grows to 44, and its field at offset 33 holds
    // length 1 followed by "z".
    g.Columns().Add(Edit("d"));
    g.SetData(4, 2, "z");
    g.ApplyRowDefaults(2);
    // With no empty column, `seen` stays as it was reset.
    EXPECT_TRUE(seen.none());
    EXPECT_EQ(GlobalSize(g.RowBuffer), 44u);
    EXPECT_EQ(std::memcmp(static_cast<const char*>(GlobalLock(g.RowBuffer)) + 33, "\x01z", 2), 0);
    GlobalUnlock(g.RowBuffer);
}

// ---- Enter and exit events ------------------------------------------------------------------------------------

TEST(EnterExitCell, NeitherEventRunsInsideTheOther) {
    TestGrid g;
    std::vector<std::string> calls;
    g.OnEnterCell = [&](TCustomFSpread*, std::int32_t c, std::int32_t r) {
        calls.push_back("enter " + std::to_string(c) + "," + std::to_string(r));
        // Raising an exit from inside OnEnterCell must not reach OnExitCell: `calls` holds no
        // "exit 9,9".
        g.DoEnterExitCell(false, CellPair{9, 9});
    };
    g.OnExitCell = [&](TCustomFSpread*, std::int32_t c, std::int32_t r) {
        calls.push_back("exit " + std::to_string(c) + "," + std::to_string(r));
        // The throwing exit handler checks that InEnterCell and InLeaveCell are both cleared even
        // when an event ends in an exception.
        throw std::runtime_error("x");
    };
    g.DoEnterExitCell(true, CellPair{2, 3});
    EXPECT_THROW(g.DoEnterExitCell(false, CellPair{4, 5}), std::runtime_error);
    EXPECT_FALSE(g.InEnterCell);
    EXPECT_FALSE(g.InLeaveCell);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter 2,3", "exit 4,5"}));
}

// ---- Virtual paging --------------------------------------------------------------------------------------------

struct PagedGrid {
    TestGrid g;
    std::vector<std::pair<std::int32_t, std::int32_t>> asked;  // Row, RowsNeeded
    std::int32_t bottomAt = 0;
    PagedGrid() {
        g.SetVirtualMode(LibTrue);
        g.SetVirtualRows(4);
        // The handler checks that loading runs while Busy and inside the wait state, and records
        // each query's Row and RowsNeeded.
        g.OnVReadData = [this](TCustomFSpread*, SS_QUERYDATA* q) {
            EXPECT_TRUE(g.Busy);
            EXPECT_GT(WaitCount(), 0);
            asked.emplace_back(q->Row, q->RowsNeeded);
            // A cell read during a load must not start another query; if it did, `asked` would
            // hold extra pairs.
            g.GetData(1, 200);  // reading cells meanwhile asks for nothing
            // A query starting at `bottomAt` reports AtBottom (-1), which ends the caller's loop.
            if (q->Row == bottomAt) q->AtBottom = -1;
            return true;
        };
    }
    // Clears the record first, so each call returns only the queries made by this one
    // EnsureRowsLoaded.
    std::vector<std::pair<std::int32_t, std::int32_t>> Ask(std::int32_t first, std::int32_t last, bool force = false) {
        asked.clear();
        g.EnsureRowsLoaded(first, last, force);
        return asked;
    }
};
using Asked = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST(VirtualPaging, BlocksOfSixteenRowsEachAskedOnce) {
    PagedGrid p;
    // Row 16 lies in the first block, which is asked from row 1 for 16 rows.
    EXPECT_EQ(p.Ask(16, 16), (Asked{{1, 16}}));
    // Rows 17 to 40 span two blocks, 17–32 and 33–48, each asked from its first row.
    EXPECT_EQ(p.Ask(17, 40), (Asked{{17, 16}, {33, 16}}));
    EXPECT_EQ(p.Ask(17, 40), Asked{});
    // `force` asks again for blocks already loaded, and a reversed range is taken as 17 to 40.
    EXPECT_EQ(p.Ask(40, 17, true), (Asked{{17, 16}, {33, 16}}));
    // Neither a range starting at row 0 within the loaded first block nor a negative row causes a
    // query.
    EXPECT_EQ(p.Ask(0, 5), Asked{});
    EXPECT_EQ(p.Ask(-1, -1), Asked{});
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_FALSE(p.g.Busy);

    // Outside virtual mode nothing is asked.
    p.g.SetVirtualMode(LibFalse);
    EXPECT_EQ(p.Ask(100, 100), Asked{});
}

TEST(VirtualPaging, AtBottomEndsTheLoopAndTheLaterBlocksStayUnasked) {
    PagedGrid p;
    p.bottomAt = 17;
    // The query at row 17 answers AtBottom, so blocks 2 and 3 (rows 33 and 49) are not asked.
    EXPECT_EQ(p.Ask(1, 64), (Asked{{1, 16}, {17, 16}}));
    // LoadedBlocks holds block indexes from 0, not row numbers.
    EXPECT_EQ(p.g.LoadedBlocks, (std::set<std::uint32_t>{0, 1}));
    // The next call over the same range asks only the two blocks left unasked.
    EXPECT_EQ(p.Ask(1, 64), (Asked{{33, 16}, {49, 16}}));
}

TEST(VirtualPaging, TheQueryMessageGoesToOnQueryDataElseToVReadData) {
    PagedGrid p;
    SS_QUERYDATA q{};
    q.Row = 5;
    q.RowsNeeded = 8;
    bool answer = true;
    p.g.OnVReadData = [&](TCustomFSpread*, SS_QUERYDATA* query) {
        EXPECT_EQ(query, &q);
        return answer;
    };
    // With only OnVReadData set, the message answers 0 when the handler returns true and 1 when it
    // returns false.
    EXPECT_EQ(SSSendMessage(p.g.Handle(), SSM_QUERYDATA, 0, reinterpret_cast<LPARAM>(&q)), 0);
    answer = false;
    EXPECT_EQ(SSSendMessage(p.g.Handle(), SSM_QUERYDATA, 0, reinterpret_cast<LPARAM>(&q)), 1);

    // Once OnQueryData is set it takes the message: its outputs fill the query's RowsLoaded (5 + 8
    // = 13), AtTop and AtBottom.
    p.g.OnQueryData = [](TCustomFSpread*, std::int32_t row, std::int32_t needed, std::int32_t& loaded, std::int16_t,
                         LongBool& atTop, LongBool& atBottom) {
        loaded = row + needed;
        atTop = -1;
        atBottom = -1;
    };
    SSSendMessage(p.g.Handle(), SSM_QUERYDATA, 0, reinterpret_cast<LPARAM>(&q));
    const std::int32_t loaded = q.RowsLoaded, atTop = q.AtTop, atBottom = q.AtBottom;  // (packed fields)
    EXPECT_EQ(loaded, 13);
    EXPECT_EQ(atTop, -1);
    EXPECT_EQ(atBottom, -1);
}

// ---- Rows below the data ---------------------------------------------------------------------------------------

TEST(RowsBelowTheData, AreClearedByMessage0x1000AndWhenVisibleRowsAreLoaded) {
    TestGrid g;
    g.Handle();
    for (std::int32_t r = 1; r <= 4; ++r) g.SetData(2, r, 'r' + std::to_string(r));
    // With LastDataRow at 2, rows 3 and 4 lie below the data.
    g.LastDataRow = 2;
    // LoadVisibleRows(false) leaves the rows below the data as they are, so "r4" survives.
    g.LoadVisibleRows(false);
    EXPECT_EQ(g.GetData(2, 4), "r4");
    // The message answers 0 and clears only the rows after LastDataRow.
    EXPECT_EQ(SSSendMessage(g.Handle(), TCustomFSpread::WM_CLEARBELOWDATA, 0, 0), 0);
    EXPECT_EQ(g.GetData(2, 2), "r2");
    EXPECT_EQ(g.GetData(2, 3), "");
    EXPECT_EQ(g.GetData(2, 4), "");

    g.SetData(2, 3, "r3");
    // With true, LoadVisibleRows clears the rows below the data again, and row 2 keeps its text.
    g.LoadVisibleRows(true);
    EXPECT_EQ(g.GetData(2, 3), "");
    EXPECT_EQ(g.GetData(2, 2), "r2");
}

// ---- Selection and deletion -----------------------------------------------------------------------------------

// Six editable columns, rows 1 to 10 holding "r1" to "r10" in column 1.
struct TenRows {
    TestGrid g;
    TenRows() {
        for (int c = 1; c <= 6; ++c) g.Columns().Add(Edit("c"));
        g.SetMaxRows(30);
        for (std::int32_t r = 1; r <= 10; ++r) g.SetData(1, r, 'r' + std::to_string(r));
        g.LastDataRow = 10;
    }
    // Reads rows 1 to 11, each followed by a space, so each deleted row adds a trailing blank.
    // With 10 rows filled the text ends "r10  "; after one deletion it ends "r10   ".
    std::string Column1() {
        std::string s;
        for (std::int32_t r = 1; r <= 11; ++r) s += g.GetData(1, r) + " ";
        return s;
    }
    void Select(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) {
        const SS_CELLCOORD ul{col, row}, lr{col2, row2};
        // Row or column -1 stands for whole rows or whole columns in the library's selection.
        ASSERT_TRUE(SSSetSelectBlock(g.Handle(), &ul, &lr));
    }
};

TEST(Selection, WholeRowsReadFromTheFirstColumn) {
    TenRows t;
    CellPair ul{}, lr{};
    EXPECT_FALSE(t.g.IsBlockSelected());
    t.Select(-1, 3, -1, 5);
    EXPECT_TRUE(t.g.IsBlockSelected());
    // For whole rows, ul.Col reads as 1 while lr.Col stays -1.
    EXPECT_TRUE(t.g.GetSelBlock(ul, lr));
    EXPECT_EQ(ul.Col, 1);
    EXPECT_EQ(ul.Row, 3);
    EXPECT_EQ(lr.Col, -1);
    EXPECT_EQ(lr.Row, 5);
    // Selecting everything reports row 1 as the top.
    t.Select(-1, -1, -1, -1);
    t.g.GetSelBlock(ul, lr);
    EXPECT_EQ(ul.Row, 1);
    t.g.ClearSelection();
    EXPECT_FALSE(t.g.IsBlockSelected());
}

TEST(Deletion, TheSelectedWholeRowsFromTheBottomUp) {
    TenRows t;
    // Virtual mode routes each removal through OnVDelData, so the recorded order shows that rows
    // go from the bottom up (5, 4, 3). Removing the lower rows first leaves the numbers of the
    // rows still to remove unchanged.
    t.g.SetVirtualMode(LibTrue);  // to see the order, through OnVDelData
    std::vector<std::int32_t> rows;
    t.g.OnVDelData = [&](TCustomFSpread*, std::int32_t row) {
        rows.push_back(row);
        return LibTrue;
    };
    t.Select(-1, 3, -1, 5);
    EXPECT_TRUE(t.g.DeleteSelectedRows());
    EXPECT_EQ(rows, (std::vector<std::int32_t>{5, 4, 3}));
    EXPECT_FALSE(t.g.IsBlockSelected());
    EXPECT_TRUE(t.g.ChangeMade);
}

TEST(Deletion, SelectedRowsAndTheActiveRow) {
    {
        TenRows t;  // no selection: the active row
        // With no selection the active row is deleted: r4 goes, the rows below move up, and
        // LastDataRow drops to 9.
        t.g.SetActiveRow(4);
        EXPECT_TRUE(t.g.DeleteSelectedRows());
        EXPECT_EQ(t.Column1(), "r1 r2 r3 r5 r6 r7 r8 r9 r10   ");
        EXPECT_EQ(t.g.LastDataRow, 9);
    }
    {
        TenRows t;  // the active row below the data
        // Row 12 lies below LastDataRow 10, so nothing is deleted and the call answers false.
        t.g.SetActiveRow(12);
        EXPECT_FALSE(t.g.DeleteSelectedRows());
        EXPECT_EQ(t.Column1(), "r1 r2 r3 r4 r5 r6 r7 r8 r9 r10  ");
        t.g.SetActiveRow(4);  // below the data as the application counts it
        // The application's count of three rows puts row 4 below the data, so the call refuses;
        // GetLastDataRow answers with that count.
        t.g.OnGetMaxEditRows = [](TCustomFSpread*) { return 3; };
        EXPECT_FALSE(t.g.DeleteSelectedRows());
        EXPECT_EQ(t.g.GetLastDataRow(), 3);
    }
    {
        TenRows t;  // not every editable column
        // Columns 2 to 5 do not cover all six editable columns, so DeleteBlock refuses and keeps
        // both the data and the selection.
        t.Select(2, 2, 5, 3);
        EXPECT_FALSE(t.g.DeleteBlock());
        EXPECT_EQ(t.g.LastDataRow, 10);
        EXPECT_TRUE(t.g.IsBlockSelected());
    }
    {
        TenRows t;  // every editable column, to below the data
        // Columns 1 to 6 cover every editable column; rows 3 to 20 remove r3 to r10, and
        // LastDataRow becomes 2.
        t.Select(1, 3, 6, 20);
        EXPECT_TRUE(t.g.DeleteBlock());
        EXPECT_EQ(t.Column1(), "r1 r2          ");
        EXPECT_EQ(t.g.LastDataRow, 2);
    }
}

TEST(Deletion, EditableColumns) {
    TestGrid g;
    g.Handle();
    g.VisibleColCount = 5;
    g.SetData(8, 1, "x");  // the first row's clip text holds 7 TABs
    // The larger of VisibleColCount and the columns used in row 1: 7 TABs give 8 columns, which is
    // above 5.
    EXPECT_EQ(g.GetMaxEditCols(), 8);
    g.SetData(8, 1, "");
    g.SetData(3, 1, "x");  // 2 TABs
    // Column 3 gives only 3 columns, so the visible count 5 wins.
    EXPECT_EQ(g.GetMaxEditCols(), 5);
    // The handler gets the visible count and its answer replaces the result: 5 + 100 = 105.
    g.OnGetMaxEditCols = [](TCustomFSpread*, std::int32_t visible) { return visible + 100; };
    EXPECT_EQ(g.GetMaxEditCols(), 105);
}

TEST(Deletion, OneRow) {
    {
        TenRows t;  // a locked row stays
        // Locks all of row 3; a locked row is neither deleted nor counted as a change.
        t.g.SetLock(-1, 3, true);
        EXPECT_FALSE(t.g.DeleteRow(3));
        EXPECT_EQ(t.g.LastDataRow, 10);
        EXPECT_FALSE(t.g.ChangeMade);
        // DeleteRows works from 5 down to 3: rows 5 and 4 go, and the locked row 3 makes the call
        // answer false. Eight filled rows leave "r10" followed by four spaces.
        EXPECT_FALSE(t.g.DeleteRows(3, 5));  // 5 and 4 go; the last one, 3, is locked
        EXPECT_EQ(t.Column1(), "r1 r2 r3 r6 r7 r8 r9 r10    ");
    }
    {
        TenRows t;  // a deleted row is reported deleted
        t.g.SetHotTrack(true);
        t.g.SetActiveRow(6);
        // Deleting row 2 leaves HotRow at 6 and drops LastDataRow to 9.
        EXPECT_TRUE(t.g.DeleteRowAt(2));
        EXPECT_EQ(t.g.HotRow, 6);
        EXPECT_EQ(t.g.LastDataRow, 9);
        // Row 25 is below the data: the call answers true and the data rows stay.
        EXPECT_TRUE(t.g.DeleteRow(25));  // below the data: the data rows stay
        EXPECT_EQ(t.g.LastDataRow, 9);
        EXPECT_EQ(t.Column1(), "r1 r3 r4 r5 r6 r7 r8 r9 r10   ");
        // A reversed range is refused.
        EXPECT_FALSE(t.g.DeleteRows(5, 3));
    }
    {
        TenRows t;  // the application takes the row's deletion over and keeps it: every row stays
        std::vector<std::int32_t> block;
        // Setting `handled` tells the grid that the handler took over the cut, so no row is
        // removed, yet ChangeMade is still set.
        t.g.OnCut = [&](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2,
                        bool& handled) {
            block = {c, r, c2, r2};
            handled = true;
            return true;
        };
        t.g.SetActiveCol(2);
        t.g.SetActiveRow(4);
        EXPECT_TRUE(t.g.DeleteRow(4));
        // The block passed to OnCut spans columns 1 to 6 of row 4, not the active cell in column
        // 2.
        EXPECT_EQ(block, (std::vector<std::int32_t>{1, 4, 6, 4}));  // the row, not the active cell
        EXPECT_EQ(t.g.LastDataRow, 10);
        EXPECT_TRUE(t.g.ChangeMade);
        EXPECT_EQ(t.Column1(), "r1 r2 r3 r4 r5 r6 r7 r8 r9 r10  ");
    }
    {
        TenRows t;  // virtual mode without OnVDelData
        t.g.SetVirtualMode(LibTrue);
        EXPECT_TRUE(t.g.DeleteRow(4));
        EXPECT_TRUE(t.g.ChangeMade);
        // In virtual mode without OnVDelData the call still answers true and sets ChangeMade;
        // LastDataRow reads 30, the MaxRows set by TenRows.
        EXPECT_EQ(t.g.LastDataRow, 30);
    }
}

}  // namespace
}  // namespace trev::test
