// The published properties and the cell operations, seen from the library
// window behind the grid.
#include <gtest/gtest.h>

#include <vector>

#include "GridFixture.h"

namespace trev::test {
namespace {

using namespace gridlib;

class PropertiesTest : public ::testing::Test {
protected:
    TestGrid g;
    HWND W() { return g.Handle(); }
};

// The library's horizontal flag is cleared behind the grid's back, and ssBoth still writes
// nothing. So the grid compares against the setting it last stored, not against the library. Each
// real change writes both flags, with true read back as -1.
TEST_F(PropertiesTest, ScrollBarsWriteTheTwoBooleansOnlyOnAChange) {
    SSSetBool(W(), SSB_HORZSCROLLBAR, 0);
    g.SetScrollBars(ssBoth);  // the current value: nothing written
    EXPECT_EQ(SSGetBool(W(), SSB_HORZSCROLLBAR), 0);

    g.SetScrollBars(ssHorizontal);
    EXPECT_EQ(SSGetBool(W(), SSB_HORZSCROLLBAR), -1);
    EXPECT_EQ(SSGetBool(W(), SSB_VERTSCROLLBAR), 0);
    g.SetScrollBars(ssVertical);
    EXPECT_EQ(SSGetBool(W(), SSB_HORZSCROLLBAR), 0);
    EXPECT_EQ(SSGetBool(W(), SSB_VERTSCROLLBAR), -1);
    g.SetScrollBars(ssNone);
    EXPECT_EQ(SSGetBool(W(), SSB_VERTSCROLLBAR), 0);
    EXPECT_EQ(g.ScrollBars(), ssNone);
}

// The grid's cache starts at 60, so setting 60 writes nothing and the library keeps its default.
// 2059 differs from the cache and overwrites the 1999 placed directly. The second 2059 equals the
// cache, so the directly written 1999 survives.
TEST_F(PropertiesTest, TwoDigitYearMaxIsWrittenOnlyWhenItDiffersFromTheLastValueWritten) {
    const std::int16_t libraryDefault = SSGetTwoDigitYearMax(W());
    g.SetTwoDigitYearMax(60);  // the cache starts at 60
    EXPECT_EQ(g.TwoDigitYearMax(), libraryDefault);
    SSSetTwoDigitYearMax(W(), 1999);
    g.SetTwoDigitYearMax(2059);
    EXPECT_EQ(SSGetTwoDigitYearMax(W()), 2059);
    SSSetTwoDigitYearMax(W(), 1999);
    g.SetTwoDigitYearMax(2059);
    EXPECT_EQ(SSGetTwoDigitYearMax(W()), 1999);
}

// The library values are set directly, then each property is set to what its getter returns.
// Select block options reach the library anyway, reading 15 afterwards. User resize, the virtual
// style and the special options keep their directly written 0, 3 and 7, because nothing changed
// from the grid's view.
TEST_F(PropertiesTest, SelectBlockOptionsAreAlwaysWrittenTheOtherSetsOnlyWhenChanged) {
    SSSetSelBlockOptions(W(), 0);
    SSSetUserResize(W(), 0);
    SSVSetStyle(W(), 3);
    SSVScrollSetSpecial(W(), LibTrue, 7);
    g.SetSelectBlockOptions(g.SelectBlockOptions());
    g.SetUserResize(g.UserResize());
    g.SetVirtualScrollBuffer(g.VirtualScrollBuffer());
    g.SetVScrollSpecialType(g.VScrollSpecialType());
    EXPECT_EQ(SSGetSelBlockOptions(W()), 15);
    EXPECT_EQ(SSGetUserResize(W()), 0);
    EXPECT_EQ(SSVGetStyle(W()), 3);
    std::uint16_t options = 0;
    SSVScrollGetSpecial(W(), &options);
    EXPECT_EQ(options, 7);

    // Each flag set becomes the library's mask: {SELBLOCKROWS, SELBLOCKALL} is 10, {USERRESIZEROW}
    // is 2, and both resize flags are 3.
    g.SetSelectBlockOptions({SELBLOCKROWS, SELBLOCKALL});
    EXPECT_EQ(SSGetSelBlockOptions(W()), 10);
    g.SetUserResize({USERRESIZEROW});
    EXPECT_EQ(SSGetUserResize(W()), 2);
    g.SetUserResize({USERRESIZECOL, USERRESIZEROW});
    EXPECT_EQ(SSGetUserResize(W()), 3);
    g.SetVirtualScrollBuffer({NOROWNUMBERS});
    EXPECT_EQ(SSVGetStyle(W()), 2);
    g.SetVScrollSpecialType({VSCROLL_NOUPDN});
    // Writing the type rewrites only the options word; the special flag set at the start stays on.
    EXPECT_NE(SSVScrollGetSpecial(W(), &options), 0);  // the special flag kept
    EXPECT_EQ(options, 4);
}

// The library values 0, 1, 2, 4, 8 and 16 map one to one; anything else, such as 3 or 32, reads as
// bdmALWAYS.
TEST_F(PropertiesTest, ButtonDrawModeMapsTheLibraryValues) {
    const std::pair<std::int32_t, TButtonDrawMode> cases[] = {
        {0, bdmALWAYS},        {1, bdmCURRENTCELL},    {2, bdmCURRENTCOLUMN}, {4, bdmCURRENTROW},
        {8, bdmcALWAYSBUTTON}, {16, bdmcALWAYSCOMBO}, {3, bdmALWAYS},        {32, bdmALWAYS},
    };
    for (const auto& [value, mode] : cases) {
        SSSetButtonDrawMode(W(), value);
        EXPECT_EQ(g.ButtonDrawMode(), mode) << value;
    }
    g.SetButtonDrawMode(bdmCURRENTROW);
    EXPECT_EQ(SSGetButtonDrawMode(W()), 4);
}

// VisibleColCount is written before the library call. A count the library refuses, such as -5,
// still lands in the counter while MaxCols stays 137.
TEST_F(PropertiesTest, MaxColsSetsTheVisibleColumnCountFirst) {
    g.SetMaxCols(137);
    EXPECT_EQ(g.VisibleColCount, 137);
    EXPECT_EQ(g.MaxCols(), 137);
    g.SetMaxCols(-5);  // refused by the library, counted all the same
    EXPECT_EQ(g.VisibleColCount, -5);
    EXPECT_EQ(g.MaxCols(), 137);
}

// The counter moves only when a column's visibility really changes and Busy is false. Hiding
// column 3 twice counts once. While Busy, showing 3 and hiding 4 are not counted, so showing 4
// afterwards takes 5 to 6. Column 7 lies beyond MaxCols 6, so ShowCol returns false and counts
// nothing.
TEST_F(PropertiesTest, ShowColCountsRealChangesOutsideBusy) {
    g.SetMaxCols(6);
    EXPECT_TRUE(g.ShowCol(3, true));
    EXPECT_EQ(g.VisibleColCount, 6);
    EXPECT_TRUE(g.ShowCol(3, false));
    EXPECT_EQ(g.VisibleColCount, 5);
    EXPECT_TRUE(g.ShowCol(3, false));
    EXPECT_EQ(g.VisibleColCount, 5);
    g.Busy = true;
    EXPECT_TRUE(g.ShowCol(3, true));
    EXPECT_EQ(g.VisibleColCount, 5);
    EXPECT_TRUE(g.ShowCol(4, false));
    EXPECT_EQ(g.VisibleColCount, 5);
    g.Busy = false;
    EXPECT_TRUE(g.ShowCol(4, true));
    EXPECT_EQ(g.VisibleColCount, 6);
    EXPECT_FALSE(g.ShowCol(7, false));
    EXPECT_EQ(g.VisibleColCount, 6);
}

// AllowDragDrop reads a plain boolean (5 is true) and writes true as -1. Protect passes the long
// value through unchanged, both ways.
TEST_F(PropertiesTest, BooleanAndLongBoolPassing) {
    SSSetBool(W(), SSB_ALLOWDRAGDROP, 5);
    SSSetBool(W(), SSB_PROTECT, 5);
    EXPECT_TRUE(g.AllowDragDrop());
    EXPECT_EQ(g.Protect(), 5);
    g.SetAllowDragDrop(true);
    g.SetProtect(7);
    EXPECT_EQ(SSGetBool(W(), SSB_ALLOWDRAGDROP), -1);
    EXPECT_EQ(SSGetBool(W(), SSB_PROTECT), 7);
    g.SetAutoSize(false);
    EXPECT_EQ(SSGetBool(W(), SSB_AUTOSIZE), 0);

    // GetBoolEx forwards ordinary indices to the library. Index 40 is answered from bit 2 of
    // PrivateBoolOptions, and 64 and -1 give 0.
    EXPECT_EQ(g.GetBoolEx(37), SSGetBool(W(), 37));
    SSSetBool(W(), 37, 9);
    EXPECT_EQ(g.GetBoolEx(37), 9);
    SSSetBool(W(), 40, -1);  // the library's own bit is not the grid's
    EXPECT_EQ(g.GetBoolEx(40), 0);
    g.PrivateBoolOptions = 1u << 2;
    EXPECT_EQ(g.GetBoolEx(40), -1);
    EXPECT_EQ(g.GetBoolEx(64), 0);
    EXPECT_EQ(g.GetBoolEx(-1), 0);
}

// Rows and overlap share one library call, so each setter rereads and resends the other value.
// Options set while the special scroll is off are still there when it is turned on.
TEST_F(PropertiesTest, VirtualBufferSettersKeepTheOtherValue) {
    g.SetVirtualRows(9);
    g.SetVirtualOverlap(3);
    g.SetVirtualRows(5);
    EXPECT_EQ(g.VirtualRows(), 5);
    EXPECT_EQ(g.VirtualOverlap(), 3);
    g.SetVScrollSpecial(LibFalse);
    g.SetVScrollSpecialType({VSCROLL_NOHOMEEND, VSCROLL_NOPAGEUPDN});
    g.SetVScrollSpecial(LibTrue);
    std::uint16_t options = 0;
    EXPECT_NE(SSVScrollGetSpecial(W(), &options), 0);
    EXPECT_EQ(options, 3);
}

// With 10 rows and 6 columns, freezing 2 columns draws a style-1 border on column 2 for every row.
// -1 goes to the library without touching the border. Unfreezing removes the border before the
// columns, and the active cell (4, 5) is never moved.
TEST_F(PropertiesTest, FrozenBorders) {
    g.SetMaxRows(10);
    g.SetMaxCols(6);
    SSSetActiveCell(W(), 4, 5);
    std::uint16_t style = 9;
    g.SetColsFrozen(2);
    EXPECT_TRUE(SSGetBorder(W(), 2, 10, 2, &style, nullptr));  // right side of column 2, every row
    EXPECT_EQ(style, 1);
    g.SetColsFrozen(-1);  // passed to the library; no border drawn or removed
    EXPECT_TRUE(SSGetBorder(W(), 2, 10, 2, &style, nullptr));
    g.SetColsFrozen(2);
    g.SetColsFrozen(0);  // the border goes before the columns are unfrozen
    EXPECT_FALSE(SSGetBorder(W(), 2, 1, 2, &style, nullptr));
    EXPECT_EQ(g.ColsFrozen(), 0);

    g.SetRowsFrozen(2);
    EXPECT_TRUE(SSGetBorder(W(), 6, 2, 8, &style, nullptr));  // bottom of row 2, to MaxCols
    EXPECT_EQ(style, 1);
    EXPECT_FALSE(SSGetBorder(W(), 6, 3, 8, &style, nullptr));
    EXPECT_EQ(g.RowsFrozen(), 2);
    EXPECT_EQ(g.ActiveCol(), 4);
    EXPECT_EQ(g.ActiveRow(), 5);
}

// Each single-coordinate setter keeps the other coordinate, and SetActiveCellAt sets both. With
// MaxRows 0 both coordinates come back as NoCell.
TEST_F(PropertiesTest, ActiveCell) {
    SSSetActiveCell(W(), 3, 2);
    g.SetActiveRow(5);
    EXPECT_EQ(g.ActiveCol(), 3);
    EXPECT_EQ(g.ActiveRow(), 5);
    g.SetActiveCol(4);
    CellPair cell{};
    g.GetActiveCell(cell);
    EXPECT_EQ(+cell.Col, 4);
    EXPECT_EQ(+cell.Row, 5);
    g.SetActiveCellAt({2, 7});
    EXPECT_EQ(g.ActiveCol(), 2);
    EXPECT_EQ(g.ActiveRow(), 7);

    g.SetMaxRows(0);  // a grid without cells has no active cell
    g.GetActiveCell(cell);
    EXPECT_EQ(+cell.Col, NoCell);
    EXPECT_EQ(+cell.Row, NoCell);
}

// Empty integer and float cells report length -1, while empty edit and static text cells report 0.
// GetDataCnt reports the data extent, 2 columns and 1 row here, and returns false once the range
// is cleared.
TEST_F(PropertiesTest, DataLengthOfEmptyCells) {
    g.Columns().Add(TColumnKind::Integer(itInteger)).cInt().SetMaxValue(100000);
    g.Columns().Add(TColumnKind::Edit(etString, 10));
    g.Columns().Add(TColumnKind::StaticText());
    g.Columns().Add(TColumnKind::Float(ftDouble));
    EXPECT_EQ(g.GetDataLen(1, 1), -1);
    EXPECT_EQ(g.GetDataLen(2, 1), 0);
    EXPECT_EQ(g.GetDataLen(3, 1), 0);
    EXPECT_EQ(g.GetDataLen(4, 1), -1);
    g.SetData(1, 1, "1234");
    g.SetData(2, 1, "abc");
    EXPECT_EQ(g.GetDataLen(1, 1), 4);
    EXPECT_EQ(g.GetDataLen(2, 1), 3);
    EXPECT_EQ(g.GetData(2, 1), "abc");
    EXPECT_EQ(g.GetInteger(1, 1), 1234);
    // No number gives 0.
    EXPECT_EQ(g.GetFloat(4, 1), 0);
    EXPECT_EQ(g.GetInteger(2, 1), 0);
    std::int32_t cols = 0, rows = 0;
    EXPECT_TRUE(g.GetDataCnt(cols, rows));
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 1);
    g.ClearDataRange(1, 1, 2, 1);
    EXPECT_FALSE(g.GetDataCnt(cols, rows));
}

// Without a window, SetData is dropped and GetCellTypeSafe zeroes the whole 0x55-filled struct,
// checked at bytes 0 and 70. SetCellType does not create the window, and reading gives an empty
// text.
TEST(PropertiesWithoutWindow, CellWritersNeedAWindow) {
    TestGrid g;
    g.SetData(1, 1, "x");
    TSS_CellType ct;
    std::memset(ct.Bytes, 0x55, sizeof ct.Bytes);
    g.GetCellTypeSafe(1, 1, ct);
    EXPECT_EQ(ct.Bytes[0], 0);
    EXPECT_EQ(ct.Bytes[70], 0);
    g.SetCellType(1, 1, ct);
    EXPECT_FALSE(g.HandleAllocated());
    EXPECT_EQ(g.GetData(1, 1), "");
}

// An unknown identifier throws EDatabaseError. Once the grid has an object name, the message is
// prefixed with "name: ". A format with more %s than arguments fills the missing ones with empty
// text.
TEST_F(PropertiesTest, ColumnIdentifiersAndTheirError) {
    g.Columns().Add(TColumnKind::Edit(etString)).SetColID("Calibre");
    g.Columns().Add(TColumnKind::Edit(etString));
    EXPECT_EQ(g.GetColID(1), "Calibre");
    EXPECT_EQ(g.GetColID(2), "");
    EXPECT_EQ(g.ColFromID("Calibre"), 1);
    try {
        g.ColFromID("Cal20");
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Champ 'Cal20' non trouvé");
    }
    g.setObjectName(QStringLiteral("FSpread32"));
    try {
        g.ColFromID("Cal20");
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "FSpread32: Champ 'Cal20' non trouvé");
    }
    QObject unnamed;
    EXPECT_THROW(DatabaseError("message", &unnamed), EDatabaseError);
    try {
        DatabaseErrorFmt("%s et %s", {"un"}, &unnamed);
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "un et ");
    }
}

// With the default border, ap3D writes 1, and an unknown library value such as 7 reads as
// apDefault. With bsNone, ap3D writes 3, and after apFlat the getter reports apDefault.
TEST_F(PropertiesTest, AppearanceFollowsTheBorder) {
    g.SetAppearance(ap3D);
    EXPECT_EQ(SSGetAppearance(W()), 1);
    SSSetAppearance(W(), 7);
    EXPECT_EQ(g.Appearance(), apDefault);
    g.SetBorderStyle(bsNone);
    g.SetAppearance(ap3D);
    EXPECT_EQ(SSGetAppearance(W()), 3);
    g.SetAppearance(apFlat);
    EXPECT_EQ(g.Appearance(), apDefault);
}

// A positive delay turns tips on with status 2, the cells' Arial font, the info background and
// foreground 0. A delay of 0 writes status 0.
TEST_F(PropertiesTest, TextTipUsesTheCellsFont) {
    g.SetTextTip(500);
    std::int16_t status = -1;
    std::int32_t delay = -1;
    SS_LOGFONT font{};
    COLORREF back = 0, fore = -5;
    SSGetTextTip(W(), &status, &delay, &font, &back, &fore);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(delay, 500);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(back, ColorToSpread(clInfoBk));
    EXPECT_EQ(fore, 0);
    g.SetTextTip(0);
    SSGetTextTip(W(), &status, &delay, &font, &back, &fore);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(delay, 0);
    EXPECT_EQ(g.TextTip(), 0);
}

// The cell font reaches data cells, and the header font reaches both the column header row and the
// row header column. A font handle converts back to the same QFont.
TEST_F(PropertiesTest, FontsReachTheirCells) {
    QFont cells(QStringLiteral("Tahoma"), 9);
    QFont headers(QStringLiteral("Tahoma"), 11);
    g.SetFontCells(cells);
    g.SetFontHeaders(headers);
    EXPECT_EQ(SSGetFont(W(), 3, 4), SpreadFontHandle(cells));
    EXPECT_EQ(SSGetFont(W(), 3, SS_HEADER), SpreadFontHandle(headers));
    EXPECT_EQ(SSGetFont(W(), SS_HEADER, 4), SpreadFontHandle(headers));
    EXPECT_EQ(SpreadFontFromHandle(SpreadFontHandle(headers)), headers);
    EXPECT_EQ(g.FontCells(), cells);
}

// With hot tracking on, the headers of the active column and row carry SS_HEADER_PRESSED, and the
// highlight moves with SetActiveCellAt and SetActiveRow. Turning it off restores SS_HEADER_NORMAL
// and sets HotCol and HotRow to -1.
TEST_F(PropertiesTest, HotTrackHighlightsTheHeadersOfTheActiveCell) {
    auto pressed = [&](std::int32_t col, std::int32_t row) {
        return (Style(LibraryCellType(g, col, row)) & SS_HEADER_PRESSED) != 0;
    };
    SSSetActiveCell(W(), 2, 3);
    g.SetHotTrack(true);
    EXPECT_TRUE(pressed(2, SS_HEADER));
    EXPECT_TRUE(pressed(SS_HEADER, 3));
    g.SetActiveCellAt({4, 6});
    EXPECT_FALSE(pressed(2, SS_HEADER));
    EXPECT_FALSE(pressed(SS_HEADER, 3));
    EXPECT_TRUE(pressed(4, SS_HEADER));
    EXPECT_TRUE(pressed(SS_HEADER, 6));
    g.SetActiveRow(8);
    EXPECT_TRUE(pressed(SS_HEADER, 8));
    EXPECT_FALSE(pressed(SS_HEADER, 6));
    g.SetHotTrack(false);
    EXPECT_FALSE(pressed(4, SS_HEADER));
    EXPECT_FALSE(pressed(SS_HEADER, 8));
    EXPECT_EQ(Style(LibraryCellType(g, 4, SS_HEADER)) & SS_HEADER_NORMAL, SS_HEADER_NORMAL);
    EXPECT_EQ(g.HotCol, -1);
    EXPECT_EQ(g.HotRow, -1);
    g.SetActiveRow(2);  // off: the highlight does not follow
    EXPECT_EQ(g.HotRow, -1);
}

// VirtualRows 4 gives 16-row blocks, so row 16 asks for block 1 and rows 17 to 40 ask for blocks
// 17 and 33. Rows already loaded (20) and rows 0 or -1 are never asked for.
TEST_F(PropertiesTest, CellOperationsAskTheVirtualPagingForTheirRows) {
    using Asked = std::vector<std::pair<std::int32_t, std::int32_t>>;
    Asked asked;
    std::int32_t bottomRow = 0;
    g.OnVReadData = [&](TCustomFSpread*, SS_QUERYDATA* q) {
        asked.emplace_back(+q->Row, +q->RowsNeeded);
        if (q->Row == bottomRow) q->AtBottom = -1;
        return true;
    };
    g.SetVirtualMode(LibTrue);
    g.SetVirtualRows(4);  // blocks of 16 rows
    g.GetData(1, 16);
    EXPECT_EQ(asked, (Asked{{1, 16}}));
    asked.clear();
    GlobalFree(g.ClipOut(1, 17, 1, 40));
    EXPECT_EQ(asked, (Asked{{17, 16}, {33, 16}}));
    asked.clear();
    g.GetData(1, 20);
    g.GetDataLen(1, 0);
    g.GetData(1, -1);
    EXPECT_TRUE(asked.empty());

    // A block answered at the bottom ends the loop; the later blocks stay unasked.
    bottomRow = 49;
    GlobalFree(g.ClipOut(1, 49, 1, 96));
    EXPECT_EQ(asked, (Asked{{49, 16}}));
    asked.clear();
    g.GetData(1, 65);
    EXPECT_EQ(asked, (Asked{{65, 16}}));

    asked.clear();
    // With virtual mode off, reading row 500 asks for nothing.
    g.SetVirtualMode(LibFalse);
    g.GetData(1, 500);
    EXPECT_TRUE(asked.empty());
}

// CB_SETCURSEL with index 1 returns 1 and puts the second pick-list text in the cell. Locks are
// kept per cell, so row 3 stays unlocked.
TEST_F(PropertiesTest, ComboMessagesAndLocks) {
    TColumn& c = g.Columns().Add(TColumnKind::Combo(trsByte));
    c.cCombo().SetPickList({"Sur In", "Sur Irth"});
    g.ApplyColumn(0);
    EXPECT_EQ(g.ComboSendMessage(1, 2, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(g.GetData(1, 2), "Sur Irth");
    EXPECT_TRUE(g.SetLock(1, 2, true));
    EXPECT_TRUE(g.GetLock(1, 2));
    EXPECT_FALSE(g.GetLock(1, 3));
}

}  // namespace
}  // namespace trev::test
