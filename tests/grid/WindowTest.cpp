// The grid control's window life: construction, the library window and its
// style, the defaults of a new window, the round trip of every property and
// of the column list across re-creation, the update batch, the sub-objects
// and the calendar texts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <map>
#include <sstream>

#include "GridFixture.h"
#include "platform/Locale.h"

namespace trev::test {
namespace {

using namespace gridlib;

// A fresh control reports its size, border, fonts, scroll bars, and selection and resize options
// without any library window. HandleAllocated turns true only when something needs the window:
// here, the column batch's EndUpdate or showing the control.
TEST(GridWindow, NewControlHasNoLibraryWindowUntilOneIsNeeded) {
    TestGrid g;
    EXPECT_EQ(g.width(), 185);
    EXPECT_EQ(g.height(), 105);
    EXPECT_EQ(g.BorderStyle(), bsSingle);
    EXPECT_EQ(g.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(g.FontCells().family(), QStringLiteral("Arial"));
    EXPECT_EQ(g.FontHeaders().family(), QStringLiteral("Arial"));
    EXPECT_EQ(g.Sheets().TabStripFont().family(), QGuiApplication::font().family());
    EXPECT_EQ(g.ScrollBars(), ssBoth);
    EXPECT_EQ(g.SelectBlockOptions(), (TSelBlockOptSet{SELBLOCKCOLS, SELBLOCKROWS, SELBLOCKBLOCKS, SELBLOCKALL}));
    EXPECT_EQ(g.UserResize(), (TUserResizeSet{USERRESIZECOL, USERRESIZEROW}));
    EXPECT_TRUE(g.VirtualScrollBuffer().Empty());
    EXPECT_FALSE(g.HandleAllocated());
    // Inside BeginUpdate, Add only records the column in the model, so the handle is still absent
    // at the next check.
    g.Columns().BeginUpdate();
    g.Columns().Add(TColumnKind::Edit(etString, 5));
    EXPECT_FALSE(g.HandleAllocated());
    g.Columns().EndUpdate();  // applying the columns needs the window
    EXPECT_TRUE(g.HandleAllocated());

    // Showing a second control is the other path that allocates the window.
    TestGrid shown;
    shown.show();
    EXPECT_TRUE(shown.HandleAllocated());
}

// Options and border style are read back as the library window's style word. The check first sees
// no handle, and the style is then read through Handle(). Dropping the border removes only the bit
// that bsSingle added. A new option set replaces the earlier option bits instead of adding to
// them.
TEST(GridWindow, OptionsAndBorderAreWindowStyleBits) {
    TestGrid g;
    g.SetOptions({opRESTRICTROWS, opLOCKDOC});
    EXPECT_FALSE(g.HandleAllocated());
    EXPECT_EQ(SSGetWindowStyle(g.Handle()), 0x1u | 0x8u | 0x800000u);
    g.SetBorderStyle(bsNone);
    EXPECT_EQ(SSGetWindowStyle(g.Handle()), 0x1u | 0x8u);
    g.SetOptions({opSCROLLBAREXTMODE});
    EXPECT_EQ(SSGetWindowStyle(g.Handle()), 0x800u);
}

// A window reached through Handle() carries the settings the control gives every new window:
// gray-area colours, grid colour, flat appearance, same-cell enter action, buttons drawn on the
// current cell, and the control's own font on a body cell.
TEST(GridWindow, NewWindowGetsTheControlsDefaults) {
    TestGrid g;
    const HWND w = g.Handle();
    COLORREF back = 0, fore = 0;
    SSGetGrayAreaColor(w, &back, &fore);
    EXPECT_EQ(back, 0xFFFFFF);
    EXPECT_EQ(fore, static_cast<COLORREF>(0x8000000Bu));
    EXPECT_EQ(g.Grid().Color(), 0xC0C0C0);
    EXPECT_EQ(g.Appearance(), apFlat);
    EXPECT_EQ(g.EditEnterAction(), eaENTERACTION_SAME);
    EXPECT_EQ(g.ButtonDrawMode(), bdmCURRENTCELL);
    EXPECT_EQ(SSGetFont(w, 2, 2), SpreadFontHandle(g.font()));
}

// Redraw is turned off in the library first. WM_REDRAWON, sent straight to the window, then turns
// it back on, which the library reports as -1.
TEST(GridWindow, TheControlSeesTheWindowsMessagesFirst) {
    TestGrid g;
    const HWND w = g.Handle();
    SSSetBool(w, SSB_REDRAW, 0);
    SSSendMessage(w, TCustomFSpread::WM_REDRAWON, 0, 0);
    EXPECT_EQ(SSGetBool(w, SSB_REDRAW), -1);
    // What the control does not handle goes on to the library's procedure.
    TestGrid::TMessage m{0x0123, 0, 0, 77};
    // The message id has no handler in the control, so Dispatch passes it on; its Result, preset
    // to 77, comes back as 0.
    g.Dispatch(m);
    EXPECT_EQ(m.Result, 0);
}

// ---- Round trip across re-creation -------------------------------------------------------------------

using Snapshot = std::map<std::string, std::string>;

// Turns any property value into a string that can be compared. Enums and integers go through long
// long, so enum and unsigned types print as numbers. Fonts use QFont::toString, and doubles keep
// 17 significant digits, so a replay that changes the last bit still shows. Set types print their
// Bits(), and anything else uses operator<<.
template <class T>
std::string Text(const T& v) {
    std::ostringstream o;
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        o << static_cast<long long>(v);
    } else if constexpr (std::is_same_v<T, QFont>) {
        o << v.toString().toStdString();
    } else if constexpr (std::is_same_v<T, double>) {
        o.precision(17);
        o << v;
    } else if constexpr (requires { v.Bits(); }) {
        o << v.Bits();
    } else {
        o << v;
    }
    return o.str();
}

// Every published property as the control reads it, and what the library
// window holds for the stored ones.
Snapshot Properties(TestGrid& g) {
    Snapshot s;
    const HWND w = g.Handle();
// P files each value under its name, so two snapshots compare key by key and a failure names the
// key that differs.
#define P(name, value) s[name] = Text(value)
    P("FontCells", g.FontCells());
    P("BorderStyle", g.BorderStyle());
    P("FontHeaders", g.FontHeaders());
    P("MaxRows", g.MaxRows());
    P("MaxCols", g.MaxCols());
    P("HeaderDisplay.Col", g.HeaderDisplay().Col());
    P("HeaderDisplay.Row", g.HeaderDisplay().Row());
    P("ActiveRow", g.ActiveRow());
    P("ActiveCol", g.ActiveCol());
    P("Grid.Style", g.Grid().Style());
    P("Grid.Color", g.Grid().Color());
    P("Grid.BackColorStyle", g.Grid().BackColorStyle());
    P("Grid.GrayAreaBackColor", g.Grid().GrayAreaBackColor());
    P("Grid.ShadowColor", g.Grid().ShadowColor());
    P("Grid.ShadowText", g.Grid().ShadowText());
    P("Grid.ShadowDark", g.Grid().ShadowDark());
    P("Grid.ShadowLight", g.Grid().ShadowLight());
    P("Grid.StartingColNumber", g.Grid().StartingColNumber());
    P("Grid.StartingRowNumber", g.Grid().StartingRowNumber());
    P("ColsFrozen", g.ColsFrozen());
    P("RowsFrozen", g.RowsFrozen());
    P("AllowDragDrop", g.AllowDragDrop());
    P("AllowMultiBlocks", g.AllowMultiBlocks());
    P("AllowUserFormulas", g.AllowUserFormulas());
    P("ArrowsExitEditMode", g.ArrowsExitEditMode());
    P("AutoCalc", g.AutoCalc());
    P("AutoClipboard", g.AutoClipboard());
    P("AutoSize", g.AutoSize());
    P("EditEnterAction", g.EditEnterAction());
    P("EditModePermanent", g.EditModePermanent());
    P("EditModeReplace", g.EditModeReplace());
    P("ButtonDrawMode", g.ButtonDrawMode());
    P("FormulaSync", g.FormulaSync());
    P("MoveActiveOnFocus", g.MoveActiveOnFocus());
    P("NoBeep", g.NoBeep());
    P("NoBorder", g.NoBorder());
    P("ProcessTab", g.ProcessTab());
    P("Protect", g.Protect());
    P("ReDraw", g.ReDraw());
    P("RetainSelBlock", g.RetainSelBlock());
    P("ScrollBars", g.ScrollBars());
    P("OperationMode", g.OperationMode());
    P("ScrollBarMaxAlign", g.ScrollBarMaxAlign());
    P("ScrollBarShowMax", g.ScrollBarShowMax());
    P("SelectBlockOptions", g.SelectBlockOptions());
    P("UnitType", g.UnitType());
    P("UserResize", g.UserResize());
    P("AllowColMove", g.AllowColMove());
    P("AllowRowMove", g.AllowRowMove());
    P("VirtualMaxRows", g.VirtualMaxRows());
    P("VirtualMode", g.VirtualMode());
    P("VirtualOverlap", g.VirtualOverlap());
    P("VirtualRows", g.VirtualRows());
    P("VirtualScrollBuffer", g.VirtualScrollBuffer());
    P("VScrollSpecial", g.VScrollSpecial());
    P("VScrollSpecialType", g.VScrollSpecialType());
    P("TextTip", g.TextTip());
    P("TwoDigitYearMax", g.TwoDigitYearMax());
    P("HasVTips", g.HasVTips());
    P("HasHTips", g.HasHTips());
    P("ControlDataOnChange", g.ControlDataOnChange());
    P("Appearance", g.Appearance());
    P("SrollBarTrackHorz", g.SrollBarTrackHorz());
    P("SrollBarTrackVert", g.SrollBarTrackVert());
    P("HotTrack", g.HotTrack());
    P("Panning", g.Panning());
    P("Sheets.SheetCount", g.Sheets().SheetCount());
    P("Sheets.ActiveSheet", g.Sheets().ActiveSheet());
    P("Sheets.TabStripLeftSheet", g.Sheets().TabStripLeftSheet());
    P("Sheets.TabStripPolicy", g.Sheets().TabStripPolicy());
    P("Sheets.TabStripRatio", g.Sheets().TabStripRatio());
    P("Sheets.TabStripFont", g.Sheets().TabStripFont());
    P("ColHeaderRows", g.ColHeaderRows());
    P("ColHeadersAutoTextIndex", g.ColHeadersAutoTextIndex());
    P("RowHeaderCols", g.RowHeaderCols());
    P("RowHeadersAutoTextIndex", g.RowHeadersAutoTextIndex());
    // The library's side of the stored properties.
    std::uint16_t special = 0;
    // The lib.* keys read the library window directly. A setting the new window lost then differs
    // there, even when the control's getter still agrees.
    SSVScrollGetSpecial(w, &special);
    std::int16_t tipStatus = 0;
    std::int32_t tipDelay = 0;
    // Only the tip status and delay are asked for, and only the delay goes into the snapshot.
    SSGetTextTip(w, &tipStatus, &tipDelay, nullptr, nullptr, nullptr);
    P("lib.HorzScrollBar", SSGetBool(w, SSB_HORZSCROLLBAR));
    P("lib.VertScrollBar", SSGetBool(w, SSB_VERTSCROLLBAR));
    P("lib.SelBlockOptions", SSGetSelBlockOptions(w));
    P("lib.UserResize", SSGetUserResize(w));
    P("lib.VStyle", SSVGetStyle(w));
    P("lib.VScrollSpecialOptions", special);
    P("lib.TextTip", tipDelay);
    P("lib.TabStripFont", SSGetTabStripFont(w));
    P("lib.HeaderFont", SSGetFont(w, 3, SS_HEADER));
    P("lib.CellFont", SSGetFont(w, 3, 4));
    // The pressed style of the active column's and active row's headers, which a new window must
    // give back to the cell the control still treats as active.
    P("lib.HotColHeader", Style(LibraryCellType(g, g.ActiveCol(), SS_HEADER)));
    P("lib.HotRowHeader", Style(LibraryCellType(g, SS_HEADER, g.ActiveRow())));
#undef P
    return s;
}

// Every property is set away from its default and snapshotted. The options are then changed, which
// brings a new library window, and everything is snapshotted again. Only the new-window defaults
// may differ.
TEST(GridRecreation, EveryPropertyComesBackButTheSixDefaultsOfANewWindow) {
    TestGrid g;
    g.SetFontCells(QFont(QStringLiteral("Tahoma"), 9));
    QFont bold(QStringLiteral("Tahoma"), 11);
    bold.setBold(true);
    g.SetFontHeaders(bold);
    g.SetMaxRows(50);
    g.SetMaxCols(9);
    g.HeaderDisplay().SetCol(cdNumbers);
    g.HeaderDisplay().SetRow(cdLetters);
    // The active cell (3, 4) also decides which headers carry the hot-track style recorded in
    // lib.HotColHeader and lib.HotRowHeader.
    g.SetActiveRow(4);
    g.SetActiveCol(3);
    g.Grid().SetStyle({gtSOLID});
    g.Grid().SetColor(0x123456);
    g.Grid().SetBackColorStyle(gbUNDERGRID);
    g.Grid().SetGrayAreaBackColor(0x010203);
    g.Grid().SetShadowColor(0x111111);
    g.Grid().SetShadowText(0x222222);
    g.Grid().SetShadowDark(0x333333);
    g.Grid().SetShadowLight(0x444444);
    g.Grid().SetStartingColNumber(3);
    g.Grid().SetStartingRowNumber(4);
    g.SetColsFrozen(1);
    g.SetRowsFrozen(2);
    g.SetAllowDragDrop(true);
    g.SetAllowMultiBlocks(true);
    g.SetAllowUserFormulas(true);
    g.SetArrowsExitEditMode(true);
    g.SetAutoCalc(false);
    g.SetAutoClipboard(false);
    g.SetAutoSize(true);
    g.SetEditEnterAction(eaENTERACTION_DOWN);
    // These integer-valued switches take -1 as on, the value the library reports for true.
    g.SetEditModePermanent(-1);
    g.SetEditModeReplace(-1);
    g.SetButtonDrawMode(bdmCURRENTROW);
    g.SetFormulaSync(0);
    g.SetMoveActiveOnFocus(0);
    g.SetNoBeep(-1);
    g.SetNoBorder(-1);
    g.SetProcessTab(-1);
    g.SetProtect(0);
    // Redraw off is itself a stored property that must come back after re-creation.
    g.SetReDraw(0);
    g.SetRetainSelBlock(0);
    g.SetScrollBars(ssVertical);
    g.SetOperationMode(omRow);
    g.SetScrollBarMaxAlign(0);
    g.SetScrollBarShowMax(0);
    g.SetSelectBlockOptions({SELBLOCKROWS});
    g.SetUnitType(utTWIPS);
    g.SetUserResize({USERRESIZECOL});
    g.SetAllowColMove(true);
    g.SetAllowRowMove(true);
    g.SetVirtualMaxRows(200);
    g.SetVirtualMode(-1);
    g.SetVirtualOverlap(2);
    g.SetVirtualRows(6);
    g.SetVirtualScrollBuffer({SCROLLBARSHOWBUFFER});
    g.SetVScrollSpecial(-1);
    g.SetVScrollSpecialType({VSCROLL_NOPAGEUPDN});
    g.SetTextTip(300);
    g.SetTwoDigitYearMax(2030);
    g.SetHasVTips(true);
    g.SetHasHTips(true);
    g.SetControlDataOnChange(true);
    g.SetAppearance(ap3DBorder);
    g.SetSrollBarTrackHorz(-1);
    g.SetSrollBarTrackVert(-1);
    g.SetHotTrack(true);
    g.SetPanning(true);
    // Three sheets, with the second one active and first on the tab strip.
    g.Sheets().SetSheetCount(3);
    g.Sheets().SetActiveSheet(2);
    g.Sheets().SetTabStripLeftSheet(2);
    g.Sheets().SetTabStripPolicy(tsp_Always);
    // The ratio is a double, printed with 17 digits, so any drift in the replayed value fails the
    // comparison.
    g.Sheets().SetTabStripRatio(0.25);
    g.Sheets().SetTabStripFont(QFont(QStringLiteral("Tahoma"), 8));
    g.SetColHeaderRows(2);
    g.SetColHeadersAutoTextIndex(2);
    g.SetRowHeaderCols(2);
    g.SetRowHeadersAutoTextIndex(2);

    Snapshot before = Properties(g);
    // The new style word holds one option bit plus the border's bit, which is still there because
    // the border stays bsSingle.
    g.SetOptions({opRESTRICTROWS});
    EXPECT_EQ(SSGetWindowStyle(g.Handle()), 0x1u | 0x800000u);
    Snapshot after = Properties(g);

    // The six settings of a new window replace what was replayed.
    EXPECT_EQ(after["Grid.Color"], Text(0xC0C0C0));
    EXPECT_EQ(after["Grid.GrayAreaBackColor"], Text(0xFFFFFF));
    EXPECT_EQ(after["Appearance"], Text(apFlat));
    EXPECT_EQ(after["EditEnterAction"], Text(eaENTERACTION_SAME));
    EXPECT_EQ(after["ButtonDrawMode"], Text(bdmCURRENTCELL));
    // (the control's font covers every cell, the headers too).
    EXPECT_EQ(after["lib.CellFont"], Text(SpreadFontHandle(g.font())));
    EXPECT_EQ(after["lib.HeaderFont"], Text(SpreadFontHandle(g.font())));
    // Seven keys cover the six settings, because the control's font lands in both the cell and the
    // header entries. Each key must differ from its value before, which proves the setup really
    // changed it. Each is then dropped, so the remaining keys compare one to one.
    for (const char* six : {"Grid.Color", "Grid.GrayAreaBackColor", "Appearance", "EditEnterAction", "ButtonDrawMode",
                            "lib.CellFont", "lib.HeaderFont"}) {
        EXPECT_NE(before[six], after[six]) << six;
        before.erase(six);
        after.erase(six);
    }
    // Every other key, on the control side and the library side, must equal its value before
    // re-creation.
    for (const auto& [name, value] : before) EXPECT_EQ(after[name], value) << name;
    // ssVertical comes back in the library as the vertical bar on (-1) and the horizontal bar off
    // (0).
    EXPECT_EQ(after["lib.VertScrollBar"], Text(-1));
    EXPECT_EQ(after["lib.HorzScrollBar"], Text(0));
    EXPECT_EQ(after["TwoDigitYearMax"], Text(2030));
}

// Flattens the column list into keys prefixed by list index. Each entry holds the model's
// attributes and every kind's sub-object, whatever the column's own kind. It also holds the
// library's view of the same column: width, hidden state, id, lock and cell type on row 3, and
// header text.
Snapshot ColumnList(TestGrid& g) {
    Snapshot s;
    s["count"] = Text(g.Columns().Count());
    s["visible"] = Text(g.VisibleColCount);
    for (std::int32_t i = 0; i < g.Columns().Count(); ++i) {
        const TColumn& c = g.Columns()[i];
        const std::string k = std::to_string(i) + ".";
        // K is the grid column the library knows. In the test below, list index 2 is grid column 3
        // and index 5 is column 6.
        const std::int32_t K = c.Col();
        std::string picks;
        // Each pick item is followed by '|', so {"Un", "Deux"} becomes "Un|Deux|".
        for (const std::string& p : c.cCombo().PickList()) picks += p + '|';
        // The attributes of each sub-object are packed into one string, so a mismatch names the
        // sub-object it came from.
        const std::pair<const char*, std::string> values[] = {
            {"Text", c.Text()},
            {"Type", Text(c.aColumnType())},
            {"FieldSize", Text(c.FieldSize())},
            {"ValidEmpty", Text(c.ValidEmpty())},
            {"Align", Text(c.AlignmentV() * 10 + c.AlignmentH())},
            {"StrMsg", c.StrMsg()},
            {"Tag", Text(c.Tag())},
            {"Categorie", c.Categorie()},
            {"Visible", Text(c.Visible())},
            {"Width", Text(c.Width())},
            {"Locked", Text(c.Locked())},
            {"ColID", c.ColID()},
            {"check", Text(c.cCheck().aSubType() * 10 + c.cCheck().Style()) + c.cCheck().Text()},
            {"combo", Text(c.cCombo().aSubType()) + Text(c.cCombo().Style()) + Text(c.cCombo().MaxLength()) + picks +
                          Text(c.cCombo().ListBasedZero()) + Text(c.cCombo().Decimals()) +
                          Text(c.cCombo().MaxRows()) + Text(c.cCombo().ComboWidth())},
            {"edit", Text(c.cEdit().aSubType()) + Text(c.cEdit().CharCase()) + Text(c.cEdit().CharSet()) +
                         Text(c.cEdit().Style()) + Text(c.cEdit().MaxLength())},
            {"float", Text(c.cFloat().aSubType()) + Text(c.cFloat().Style()) + Text(c.cFloat().Mantisse()) + "/" +
                          Text(c.cFloat().Decimals()) + "/" + Text(c.cFloat().MinValue()) + "/" +
                          Text(c.cFloat().MaxValue())},
            {"int", Text(c.cInt().aSubType()) + Text(c.cInt().Spin()) + Text(c.cInt().SpinWrap()) +
                        Text(c.cInt().SpinInc()) + "/" + Text(c.cInt().MinValue()) + "/" + Text(c.cInt().MaxValue())},
            {"date", Text(c.cDate().aSubType()) + Text(c.cDate().MinDate()) + Text(c.cDate().MaxDate()) +
                         Text(c.cDate().Spin())},
            {"time", Text(c.cTime().aSubType()) + Text(c.cTime().MinTime()) + Text(c.cTime().MaxTime()) +
                         Text(c.cTime().DispSeconds()) + Text(c.cTime().Spin()) + Text(c.cTime().Style())},
            {"pic", Text(c.cPic().aSubType()) + c.cPic().Mask()},
            {"lib.width", Text(LibraryColWidth(g, K))},
            {"lib.hidden", Text(g.IsColHidden(K))},
            {"lib.id", g.GetColID(K)},
            {"lib.locked", Text(g.GetLock(K, 3))},
            {"lib.header", g.GetData(K, SS_HEADER)},
            {"lib.type", Text(LibraryCellType(g, K, 3).Bytes[0])},
            {"lib.style", Text(Style(LibraryCellType(g, K, 3)))},
        };
        for (const auto& [name, value] : values) s[k + name] = value;
    }
    return s;
}

// Nine columns covering every kind are built in one batch, with the settings a replay could lose
// or reorder. The model and library view are snapshotted, the window is re-created by a border
// change, and the snapshot must come back identical. Later edits to the model must still reach the
// new window.
TEST(GridRecreation, TheColumnListComesBackAndIsAppliedAgain) {
    TestGrid g;
    g.Columns().BeginUpdate();
    TColumn& ref = g.Columns().Add(TColumnKind::Edit(etString, 25));
    ref.SetText("Référence");
    ref.SetColID("Ref");
    ref.cEdit().SetCharCase(ecUpperCase);
    ref.cEdit().SetStyle({esReadOnly});
    ref.SetValidEmpty(true);
    ref.SetStrMsg("La référence");
    ref.SetTag(7);
    ref.SetCategorie("Identité");
    ref.SetAlignmentH(alHRight);
    TColumn& code = g.Columns().Add(TColumnKind::Combo(trsShort));
    code.SetText("Code");
    code.cCombo().SetPickList({"Un", "Deux"});
    code.cCombo().SetStyle(scDown);
    code.cCombo().SetDecimals(2);
    code.cCombo().SetListBasedZero(true);
    code.cCombo().SetMaxRows(5);
    code.cCombo().SetComboWidth(30);
    TColumn& value = g.Columns().Add(TColumnKind::Float(ftSingle));
    value.cFloat().SetDecimals(2);
    value.cFloat().SetMaxValue(5000);
    value.cFloat().SetMinValue(5);  // bounds that a replay in either order would swap
    value.cFloat().SetStyle({fsMoney});
    value.SetWidth(12);
    TColumn& count = g.Columns().Add(TColumnKind::Integer(itWord));
    count.cInt().SetMaxValue(900);
    count.cInt().SetSpin(-1);
    count.cInt().SetSpinInc(5);
    count.SetLocked(true);
    TColumn& below = g.Columns().Add(TColumnKind::Integer(itInteger));
    // A range entirely below zero, -10 to -5; the assert after the batch checks that the maximum
    // kept -5 before any re-creation.
    below.cInt().SetMinValue(-10);
    below.cInt().SetMaxValue(-5);
    TColumn& hour = g.Columns().Add(TColumnKind::Time(ttStr));
    hour.cTime().SetDispSeconds(true);
    hour.cTime().SetStyle(ts24HOUR);
    hour.cTime().SetMaxTime(0.75);
    // Hiding list index 5, grid column 6, leaves eight of the nine columns visible.
    hour.SetVisible(false);
    TColumn& day = g.Columns().Add(TColumnKind::Date(dtDate));
    day.cDate().SetMinDate(36526);
    day.cDate().SetSpin(true);
    TColumn& flag = g.Columns().Add(TColumnKind::CheckBox(trcWord));
    flag.cCheck().SetStyle(bsCENTER);
    flag.cCheck().SetText("Oui");
    flag.SetWidth(-1);
    TColumn& mask = g.Columns().Add(TColumnKind::Pic(etPChar, "99-99"));
    mask.SetText("Masque");
    g.Columns().EndUpdate();
    ASSERT_EQ(g.VisibleColCount, 8);
    ASSERT_TRUE(g.IsColHidden(6));
    ASSERT_EQ(value.cFloat().MinValue(), 5);
    ASSERT_EQ(below.cInt().MaxValue(), -5);

    const Snapshot before = ColumnList(g);
    // Changing the border style is another path that re-creates the library window.
    g.SetBorderStyle(bsNone);
    EXPECT_EQ(ColumnList(g), before);

    // The new window's columns still follow the model.
    g.Columns()[2].SetWidth(20);
    // Index 2 is grid column 3, so a width set after re-creation reaches the new window.
    EXPECT_EQ(LibraryColWidth(g, 3), 20);
    g.Columns()[5].SetVisible(true);
    // Showing index 5 again makes all nine columns visible.
    EXPECT_EQ(g.VisibleColCount, 9);
}

// ---- Update batch --------------------------------------------------------------------------------------

TEST(GridUpdateBatch, NestedBatchesRedrawOnceAfterTheEventLoopRuns) {
    TestGrid g;
    const HWND w = g.Handle();
    int redraws = 0;
    WindowProc control;
    // The hook counts each WM_REDRAWON reaching the window, then hands every message to the
    // procedure it replaced, held in control, so the control still handles them all.
    control = SSSubclassWindow(w, [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == TCustomFSpread::WM_REDRAWON) ++redraws;
        return control(h, msg, wp, lp);
    });

    g.EndUpdate();  // without a batch: nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, 0);

    // The outer BeginUpdate turns library redraw off.
    g.BeginUpdate();
    EXPECT_EQ(SSGetBool(w, SSB_REDRAW), 0);
    SSSetBool(w, SSB_REDRAW, 5);  // the inner batch does not turn it off again
    g.BeginUpdate();
    EXPECT_EQ(SSGetBool(w, SSB_REDRAW), 5);
    // Only one WM_REDRAWON arrives in total, so this inner EndUpdate only leaves the nested level.
    g.EndUpdate();
    // Redraw is forced off again, so the later -1 can only come from the posted message.
    SSSetBool(w, SSB_REDRAW, 0);
    g.EndUpdate();
    EXPECT_EQ(SSGetBool(w, SSB_REDRAW), 0);  // posted, not yet handled
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(SSGetBool(w, SSB_REDRAW), -1);
}

// ---- Sub-objects ---------------------------------------------------------------------------------------

TEST(GridSubObjects, ColoursAndNumbers) {
    TestGrid g;
    // The gray-area back colour and the dark shadow are stored converted through ColorToSpread,
    // while the grid colour keeps the raw value.
    const TColor btnFace = static_cast<TColor>(0x8000000Fu);
    g.Grid().SetGrayAreaBackColor(btnFace);
    EXPECT_EQ(g.Grid().GrayAreaBackColor(), ColorToSpread(btnFace));
    g.Grid().SetColor(btnFace);  // passed as given
    EXPECT_EQ(g.Grid().Color(), btnFace);

    // Plain RGB values pass through unchanged for the other three shadow colours.
    g.Grid().SetShadowColor(0x0A0A0A);
    g.Grid().SetShadowText(0x0B0B0B);
    g.Grid().SetShadowLight(0x0C0C0C);
    g.Grid().SetShadowDark(btnFace);
    EXPECT_EQ(g.Grid().ShadowDark(), ColorToSpread(btnFace));
    EXPECT_EQ(g.Grid().ShadowColor(), 0x0A0A0A);
    EXPECT_EQ(g.Grid().ShadowText(), 0x0B0B0B);
    EXPECT_EQ(g.Grid().ShadowLight(), 0x0C0C0C);

    g.Grid().SetStartingRowNumber(5);
    g.Grid().SetStartingColNumber(3);
    EXPECT_EQ(g.Grid().StartingRowNumber(), 5);
    EXPECT_EQ(g.Grid().StartingColNumber(), 3);

    // The three grid style flags read back from the library as 7, and the empty set reads back as
    // 0.
    g.Grid().SetStyle({gtHorizontal, gtVERTICAL, gtSOLID});
    EXPECT_EQ(SSGetGridType(g.Handle()), 7u);
    g.Grid().SetStyle({});
    EXPECT_EQ(SSGetGridType(g.Handle()), 0u);
    // A library value with an extra high bit reads back as only gtHorizontal and gtSOLID; that bit
    // does not appear in the set.
    SSSetGridType(g.Handle(), 0x105);
    EXPECT_EQ(g.Grid().Style(), (TGridStyleSet{gtHorizontal, gtSOLID}));

    // cdBlank is stored in the library as 0.
    g.HeaderDisplay().SetCol(cdBlank);
    EXPECT_EQ(SSGetColHeaderDisplay(g.Handle()), 0);
    g.Sheets().SetActiveSheet(3);
    EXPECT_EQ(SSGetSheet(g.Handle()), 3);
    EXPECT_EQ(g.Sheets().ActiveSheet(), 3);
    // A library count of 0x102 reads back as 2 sheets.
    SSSetSheetCount(g.Handle(), 0x102);
    EXPECT_EQ(g.Sheets().SheetCount(), 2);
}

// ColorToSpread passes -1 and plain RGB values through unchanged. A system colour becomes the
// active palette's colour, packed as red in the low byte, then green, then blue.
TEST(GridColours, SystemColoursBecomeTheirRGBValue) {
    EXPECT_EQ(ColorToSpread(-1), -1);
    EXPECT_EQ(ColorToSpread(0x123456), 0x123456);
    const QColor face = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(ColorToSpread(static_cast<TColor>(0x8000000Fu)), face.red() | face.green() << 8 | face.blue() << 16);
    const QColor tip = QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase);
    EXPECT_EQ(ColorToSpread(clInfoBk), tip.red() | tip.green() << 8 | tip.blue() << 16);
}

// The grid is built under fr_FR, and its calendar texts are checked. Index 0 holds the short day
// names with seven tabs, starting "dim". Index 3 holds the long months with twelve tabs, starting
// "janvier". Indexes 4 and 5 hold the button captions, with & marking the access key. The locale
// name is restored by hand at the end.
TEST(GridCalendar, TextsOfTheUsersLocaleAndTheFrenchButtons) {
    FormatGuard guard;
    const std::string saved = UserLocale().Name;
    SetUserLocale("fr_FR.UTF-8");
    TestGrid g;
    const std::string shortDays = SSGetCalText(0);
    // The first field, tab included, must equal the locale's first short day name, so a longer
    // name that merely starts the same way fails.
    EXPECT_EQ(shortDays.substr(0, shortDays.find('\t') + 1), UserLocale().ShortDayNames[0] + "\t");
    EXPECT_EQ(shortDays.rfind("dim", 0), 0u);
    EXPECT_EQ(std::count(shortDays.begin(), shortDays.end(), '\t'), 7);
    const std::string longMonths = SSGetCalText(3);
    EXPECT_EQ(std::count(longMonths.begin(), longMonths.end(), '\t'), 12);
    EXPECT_EQ(longMonths.rfind("janvier\t", 0), 0u);
    EXPECT_EQ(SSGetCalText(4), "&Ok");
    EXPECT_EQ(SSGetCalText(5), "A&nnuler");
    SetUserLocale(saved);
}

}  // namespace
}  // namespace trev::test
