// The grid control as a user works it on screen: keys and the mouse sent as
// real Qt events to the control's view (offscreen), and the grid's events
// that follow them through the library and the control's notifications.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "GridFixture.h"
#include "gridlib/SpreadView.h"

namespace trev::test {
namespace {

using namespace gridlib;
using Log = std::vector<std::string>;

const TColumnDef kColumns[] = {
    {.Text = "Référence", .Kind = TColumnKind::Edit(etString, 20)},
    {.Text = "Courbe", .Kind = TColumnKind::Combo(trsString, 10)},
    {.Text = "Sélectif", .Kind = TColumnKind::CheckBox(trcByte)},
    {.Text = "Remarque", .Kind = TColumnKind::Edit(etString, 20)},
};

std::string Cell(std::int32_t c, std::int32_t r) { return std::to_string(c) + "," + std::to_string(r); }

// A shown grid of four columns whose rows 1 to 3 hold data, with the
// keyboard focus on cell (1, 1); the grid's events are written to `log`
// (an edit starts by entering its cell).
class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.resize(520, 260);
        g.Columns().AddAll(kColumns);
        g.SetColumnPickList(2, "Courbe B\nCourbe C\nCourbe D");
        g.SetMaxRows(20);
        // The rows as the application stores them: their records written
        // into the grid (which then counts them as data rows).
        for (std::int32_t r = 1; r <= 3; ++r) {
            g.SetData(1, r, "Disjoncteur " + std::to_string(r));
            g.SetData(2, r, "Courbe C");
            g.SetData(3, r, "0");
            std::vector<std::uint8_t> record(static_cast<std::size_t>(g.TransferRow(r, nullptr, 0)));
            g.TransferRow(r, record.data(), 1);
            g.TransferRow(r, record.data(), 2);
        }
        g.OnEditMode = [this](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int16_t mode, LongBool changed) {
            log.push_back("EditMode " + Cell(c, r) + (mode ? " on" : " off") + (changed ? " changed" : ""));
        };
        g.OnChange = [this](TCustomFSpread*, std::int32_t c, std::int32_t r) { log.push_back("Change " + Cell(c, r)); };
        g.OnLeaveCell = [this](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int32_t nc, std::int32_t nr,
                               LongBool&) { log.push_back("LeaveCell " + Cell(c, r) + ">" + Cell(nc, nr)); };
        g.OnLeaveRow = [this](TCustomFSpread*, std::int32_t row, LongBool, LongBool changed, LongBool,
                              std::int32_t newRow, LongBool, LongBool&) {
            log.push_back("LeaveRow " + std::to_string(row) + ">" + std::to_string(newRow) + (changed ? " changed" : ""));
        };
        g.OnEnterRow = [this](TCustomFSpread*, std::int32_t row, std::int32_t) {
            log.push_back("EnterRow " + std::to_string(row));
        };
        g.OnEnterCell = [this](TCustomFSpread*, std::int32_t c, std::int32_t r) { log.push_back("EnterCell " + Cell(c, r)); };
        g.OnVSaveData = [this](TCustomFSpread*, std::int32_t row, void*, std::uint16_t) {
            log.push_back("Save " + std::to_string(row));
            return true;
        };
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
        g.setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(g.View()->hasFocus());
        log.clear();
    }
    QWidget* View() const { return g.View(); }
    QPoint At(std::int32_t col, std::int32_t row) {
        RECT rc{};
        EXPECT_TRUE(g.GetCellRect(col, row, rc)) << Cell(col, row);
        return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    std::pair<std::int32_t, std::int32_t> Active() {
        CellPair c;
        g.GetActiveCell(c);
        return {c.Col, c.Row};
    }
    Log Take() { return std::exchange(log, {}); }

    TestGrid g;
    Log log;
};

TEST_F(UserTest, TypingAndEnterRaiseTheEditModeTheChangeAndMakeTheRowPending) {
    QTest::keyClicks(View(), QStringLiteral("Ref 9"));
    QTest::keyClick(View(), Qt::Key_Return);
    EXPECT_EQ(g.GetData(1, 1), "Ref 9");
    EXPECT_EQ(Take(), (Log{"EnterCell 1,1", "EditMode 1,1 on", "Change 1,1", "EditMode 1,1 off changed"}));
    EXPECT_EQ(g.PendingRow, 1);
    // Leaving the row by the arrow: the leave-cell sequence stores it.
    QTest::keyClick(View(), Qt::Key_Down);
    EXPECT_EQ(Take(), (Log{"LeaveCell 1,1>1,2", "LeaveRow 1>2 changed", "Save 1", "EnterRow 2", "EnterCell 1,2"}));
    EXPECT_EQ(g.PendingRow, 0);
    EXPECT_EQ(Active(), (std::pair{1, 2}));
}

TEST_F(UserTest, ArrowsMoveTheActiveCellThroughTheLeaveCellSequence) {
    QTest::keyClick(View(), Qt::Key_Right);
    EXPECT_EQ(Take(), (Log{"LeaveCell 1,1>2,1", "EnterCell 2,1"}));
    QTest::keyClick(View(), Qt::Key_Down);
    EXPECT_EQ(Take(), (Log{"LeaveCell 2,1>2,2", "LeaveRow 1>2", "EnterRow 2", "EnterCell 2,2"}));
    QTest::keyClick(View(), Qt::Key_Left);
    EXPECT_EQ(Active(), (std::pair{1, 2}));
    // A click moves it the same way.
    Take();
    QTest::mouseClick(g.View()->viewport(), Qt::LeftButton, {}, At(4, 3));
    EXPECT_EQ(Take(), (Log{"LeaveCell 1,2>4,3", "LeaveRow 2>3", "EnterRow 3", "EnterCell 4,3"}));
}

TEST_F(UserTest, HotTrackFollowsTheActiveCellMovedByTheUser) {
    g.SetHotTrack(true);
    auto pressed = [&](std::int32_t col, std::int32_t row) {
        return (Style(LibraryCellType(g, col, row)) & SS_HEADER_PRESSED) != 0;
    };
    EXPECT_TRUE(pressed(1, SS_HEADER));
    QTest::keyClick(View(), Qt::Key_Right);
    QTest::keyClick(View(), Qt::Key_Down);
    EXPECT_EQ(g.HotCol, 2);
    EXPECT_EQ(g.HotRow, 2);
    EXPECT_FALSE(pressed(1, SS_HEADER));
    EXPECT_FALSE(pressed(SS_HEADER, 1));
    EXPECT_TRUE(pressed(2, SS_HEADER));
    EXPECT_TRUE(pressed(SS_HEADER, 2));
    g.SetHotTrack(false);
    EXPECT_EQ(g.HotCol, -1);
    EXPECT_EQ(g.HotRow, -1);
}

TEST_F(UserTest, ADropDownPicksAnItemByKeys) {
    QTest::keyClick(View(), Qt::Key_Right);
    Take();
    QTest::keyClick(View(), Qt::Key_F4);  // opens the list on "Courbe C"
    QTest::keyClick(View(), Qt::Key_Down);
    QTest::keyClick(View(), Qt::Key_Return);  // picks "Courbe D"
    QTest::keyClick(View(), Qt::Key_Return);  // leaves the edit
    EXPECT_EQ(g.GetData(2, 1), "Courbe D");
    EXPECT_EQ(Take(), (Log{"EnterCell 2,1", "EditMode 2,1 on", "Change 2,1", "EditMode 2,1 off changed"}));
    EXPECT_EQ(g.PendingRow, 1);
}

TEST_F(UserTest, TheSpaceBarTogglesACheckBox) {
    QTest::keyClick(View(), Qt::Key_Right);
    QTest::keyClick(View(), Qt::Key_Right);
    Take();
    QTest::keyClick(View(), Qt::Key_Space);
    EXPECT_EQ(g.GetData(3, 1), "1");
    QTest::keyClick(View(), Qt::Key_Space);
    EXPECT_EQ(g.GetData(3, 1), "0");
    const Log log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Change 3,1"), 2) << ::testing::PrintToString(log);
    EXPECT_EQ(g.PendingRow, 1);
}

// With AutoClipboard on the library's own keys copy and paste cell by cell
// (each row a data change: the last one stays pending); with it off the
// grid's own Copy and Paste run, which store every pasted row.
TEST_F(UserTest, CtrlCAndCtrlVCopyABlockThroughTheSystemClipboard) {
    for (const bool autoClipboard : {true, false}) {
        SCOPED_TRACE(autoClipboard ? "AutoClipboard" : "the grid's own");
        g.SetAutoClipboard(autoClipboard);
        g.ClearDataRange(1, 4, 4, 5);
        g.SetActiveCellAt({1, 1});
        QGuiApplication::clipboard()->clear();
        // Rows 1 and 2 of the first two columns, selected with Shift and the arrows.
        QTest::keyClick(View(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(View(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_TRUE(mime->text().contains(QStringLiteral("Disjoncteur 2\tCourbe C")));
        EXPECT_TRUE(mime->hasFormat(QLatin1String(BlockClipFormat)));
        // Pasted at row 4, the first free row after the data.
        QTest::mouseClick(g.View()->viewport(), Qt::LeftButton, {}, At(1, 4));
        Take();
        QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(g.GetData(1, 4), "Disjoncteur 1");
        EXPECT_EQ(g.GetData(2, 4), "Courbe C");
        EXPECT_EQ(g.GetData(1, 5), "Disjoncteur 2");
        Log saves;
        for (const std::string& e : Take())
            if (e.rfind("Save", 0) == 0) saves.push_back(e);
        EXPECT_EQ(saves, autoClipboard ? Log{"Save 4"} : (Log{"Save 4", "Save 5"}));
        EXPECT_EQ(g.PendingRow, autoClipboard ? 5 : 0);
        g.PostRow();
    }
}

}  // namespace
}  // namespace trev::test
