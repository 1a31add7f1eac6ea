// The grid control on screen, driven by real Qt events (offscreen): the view
// that it shows, the paint hooks, scroll tips, hot track and panning.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

#include "GridFixture.h"
#include "grid/Cursors.h"
#include "gridlib/SpreadView.h"
#include "gridlib/UserActions.h"
#include "tests/support/ScrollBars.h"

namespace trev::test {
namespace {

using namespace gridlib;

// Each test gets a fresh TestGrid. Show sizes it to 30 columns by 100 rows, waits until the window
// is exposed, gives the view focus and drains pending events, so the grid is painted before any
// input arrives.
class ScreenTest : public ::testing::Test {
protected:
    void Show(QSize size = {420, 320}) {
        g.resize(size);
        g.SetMaxCols(30);
        g.SetMaxRows(100);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        ASSERT_NE(g.View(), nullptr);
        g.activateWindow();
        g.setFocus();
        QApplication::processEvents();
    }
    // Library cell rectangles are in viewport coordinates, so the tests click and grab through
    // this widget.
    QWidget* Port() const { return g.View()->viewport(); }

    // Drags a bar's thumb a pixel at a time until the bar stands at
    // `target`, calling `moved` with the mouse's screen position after each
    // step; the button stays down.
    void DragThumb(QScrollBar* bar, int target, const std::function<void(QPoint)>& moved = {}) {
        // Starts at the centre of the thumb. The loop moves only forward and stops after 2000
        // steps, so a bar that cannot reach `target` ends at the ASSERT instead of looping
        // forever.
        QPoint at = trev::test::ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        const QPoint step = bar->orientation() == Qt::Vertical ? QPoint(0, 1) : QPoint(1, 0);
        for (int i = 0; i < 2000 && bar->sliderPosition() < target; ++i) {
            at += step;
            QTest::mouseMove(bar, at);
            if (moved) moved(bar->mapToGlobal(at));
        }
        ASSERT_EQ(bar->sliderPosition(), target);
        // Kept so the caller can release the button where the drag ended.
        releaseAt = at;
    }

    TestGrid g;
    QPoint releaseAt;
};

TEST_F(ScreenTest, TheControlShowsTheLibraryWindowInAViewThatTakesItsFocus) {
    TestGrid hidden;
    // A grid that is never shown builds no view, so View() is null.
    EXPECT_EQ(hidden.View(), nullptr);  // a grid that stays hidden has no view
    Show();
    // The view carries the library's window handle, covers the whole control and holds the focus.
    EXPECT_EQ(g.View()->Window(), g.Handle());
    EXPECT_EQ(g.View()->geometry(), g.rect());
    EXPECT_TRUE(g.View()->hasFocus());
    // The view's viewport is the library's client area.
    RECT rc{};
    ASSERT_TRUE(SSGetCellRect(g.Handle(), 1, 1, &rc));
    std::int32_t col = 0, row = 0;
    // A click three row heights below cell (1,1) lands in row 1 + 3 = 4, showing that viewport and
    // library coordinates match.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(rc.left + 3, rc.top + 3) + QPoint(0, 3 * (rc.bottom - rc.top)));
    SSGetActiveCell(g.Handle(), &col, &row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 4);
    // A new window (a change of border) is shown by the same view.
    g.SetBorderStyle(bsNone);
    EXPECT_EQ(g.View()->Window(), g.Handle());
}

// The fonts that the control gives the library by handle reach the view:
// its rows grow to fit a larger cells' or headers' font.
TEST_F(ScreenTest, RowsFitTheControlsCellAndHeaderFonts) {
    Show();
    // Drains events before measuring, so a font change has reached the library first.
    auto height = [&] {
        QApplication::processEvents();
        RECT rc{};
        EXPECT_TRUE(g.GetCellRect(1, 1, rc));
        return rc.bottom - rc.top;
    };
    const std::int32_t plain = height();
    const QFont big(QStringLiteral("Tahoma"), 20), bigger(QStringLiteral("Tahoma"), 26);
    g.SetFontCells(big);
    // A row is the font's line height plus 4, so a 20-point cells' font makes rows taller than the
    // default.
    EXPECT_EQ(height(), QFontMetrics(big).height() + 4);
    EXPECT_GT(height(), plain);
    g.SetFontHeaders(bigger);
    // A larger headers' font sets the height in turn, at its own line height plus 4.
    EXPECT_EQ(height(), QFontMetrics(bigger).height() + 4);
}

TEST_F(ScreenTest, OnPaintGetsTheUpdateRectangleGrownBy2AndPaintsOverTheGrid) {
    Show();
    std::vector<QRect> rects;
    // The hook records the rectangle it gets and paints a small red square 2 pixels inside it, at
    // the corner of the area that was asked for.
    g.OnPaint = [&](TCustomFSpread*, QPainter* canvas, const QRect& r) {
        rects.push_back(r);
        canvas->fillRect(QRect(r.topLeft() + QPoint(2, 2), QSize(4, 4)), Qt::red);
    };
    Port()->repaint(QRect(40, 30, 50, 20));
    ASSERT_EQ(rects.size(), 1u);
    // The asked area (40,30 50×20) is grown by 2 on every side: 38,28 54×24.
    EXPECT_EQ(rects[0], QRect(38, 28, 54, 24));
    const QImage shot = Port()->grab(QRect(40, 30, 50, 20)).toImage();
    // Pixel (1,1) of the asked area lies inside the red square, showing that OnPaint draws on top
    // of the grid.
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::red));
    // Not while Busy.
    const std::size_t before = rects.size();
    // With Busy set a repaint must not call OnPaint, so the count stays the same.
    g.Busy = true;
    Port()->repaint();
    g.Busy = false;
    EXPECT_EQ(rects.size(), before);
}

TEST_F(ScreenTest, TheBackgroundIsNeverErased) {
    Show();
    std::vector<LRESULT> answers;
    // SSSubclassWindow returns the previous procedure, which the lambda calls first, so the grid's
    // own answer to WM_ERASEBKGND is what gets recorded.
    WindowProc control = SSSubclassWindow(g.Handle(), [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        const LRESULT r = control(h, msg, wp, lp);
        if (msg == WM_ERASEBKGND) answers.push_back(r);
        return r;
    });
    Port()->repaint();
    // One erase message per repaint, answered with 255.
    EXPECT_EQ(answers, std::vector<LRESULT>{255});
    // CN_VSCROLL is answered with 0.
    EXPECT_EQ(SSSendMessage(g.Handle(), TCustomFSpread::CN_VSCROLL, SB_LINEDOWN, 0), 0);
}

// The hot track repaints only the header cells whose look changes, and only
// such a paint skips OnPaint: what OnPaint drew stays when the active cell
// moves.
TEST_F(ScreenTest, HotTrackRepaintsOnlyItsHeadersAndSkipsOnPaintOnlyThere) {
    Show();
    int painted = 0;
    g.OnPaint = [&](TCustomFSpread*, QPainter*, const QRect&) { ++painted; };
    std::vector<QRect> paints;
    WindowProc control = SSSubclassWindow(g.Handle(), [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_PAINT && lp) {
            const RECT& u = reinterpret_cast<const SS_PAINT*>(lp)->Update;
            // The library RECT's right and bottom edges are exclusive, so 1 is taken off each to
            // build an inclusive QRect.
            paints.emplace_back(QPoint(u.left, u.top), QPoint(u.right - 1, u.bottom - 1));
        }
        return control(h, msg, wp, lp);
    });
    auto pressed = [&](std::int32_t col, std::int32_t row) {
        // A header cell counts as highlighted when its library cell type carries
        // SS_HEADER_PRESSED.
        return (Style(LibraryCellType(g, col, row)) & SS_HEADER_PRESSED) != 0;
    };
    // Drains pending events and returns how many OnPaint calls they made; repaint does the same
    // for a forced full repaint.
    auto settle = [&] {
        const int before = painted;
        QApplication::processEvents();
        return painted - before;
    };
    auto repaint = [&] {
        const int before = painted;
        Port()->repaint();
        return painted - before;
    };
    RECT corner{};
    SSGetCellRect(g.Handle(), SS_HEADER, SS_HEADER, &corner);
    // A rectangle that ends above the corner cell's bottom or left of its right edge lies in the
    // column or row header strip.
    auto inHeaders = [&](const QRect& r) { return r.bottom() < corner.bottom || r.right() < corner.right; };
    // A full repaint calls OnPaint once; this is the count the later checks compare against.
    EXPECT_EQ(repaint(), 1);
    g.SetActiveCellAt({3, 4});
    settle();
    paints.clear();
    // Turning hot track on takes the active cell (3,4) as the hot cell and presses column header 3
    // and row header 4.
    g.SetHotTrack(true);
    EXPECT_EQ(g.HotCol, 3);
    EXPECT_EQ(g.HotRow, 4);
    EXPECT_TRUE(pressed(3, SS_HEADER));
    EXPECT_TRUE(pressed(SS_HEADER, 4));
    // The header repaints that follow call OnPaint zero times and stay in the header strips.
    // SkipPaintHook is cleared afterwards, so a full repaint calls OnPaint once again.
    EXPECT_EQ(settle(), 0);
    ASSERT_FALSE(paints.empty());
    for (const QRect& r : paints) EXPECT_TRUE(inHeaders(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_FALSE(g.SkipPaintHook);
    EXPECT_EQ(repaint(), 1);
    // The highlighted header is drawn in its pressed look.
    RECT hot{}, plain{};
    SSGetCellRect(g.Handle(), 3, SS_HEADER, &hot);
    SSGetCellRect(g.Handle(), 5, SS_HEADER, &plain);
    const QImage shot = Port()->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    // Library coordinates are scaled by the device pixel ratio to index the grabbed image; the
    // pressed header 3 and the plain header 5 must differ.
    EXPECT_NE(shot.pixelColor(qRound((hot.left + 4) * dpr), qRound((hot.top + 3) * dpr)),
              shot.pixelColor(qRound((plain.left + 4) * dpr), qRound((plain.top + 3) * dpr)));

    // What OnPaint draws over a cell stays when the user moves the active cell.
    RECT mark{};
    SSGetCellRect(g.Handle(), 2, 8, &mark);
    const QPoint markAt(mark.left + 3, mark.top + 3);
    // The hook now marks cell (2,8) with a 6×6 red square on every paint it takes part in.
    g.OnPaint = [&](TCustomFSpread*, QPainter* canvas, const QRect&) {
        ++painted;
        canvas->fillRect(QRect(markAt, QSize(6, 6)), Qt::red);
    };
    auto marked = [&] {
        const QImage image = Port()->grab().toImage();
        return image.pixelColor((markAt + QPoint(2, 2)) * image.devicePixelRatio()) == QColor(Qt::red);
    };
    Port()->repaint();
    ASSERT_TRUE(marked());
    // Down moves the active cell to row 5: row header 5 is pressed, row header 4 is released, and
    // the mark is still there.
    QTest::keyClick(g.View(), Qt::Key_Down);
    settle();
    EXPECT_TRUE(pressed(3, SS_HEADER));
    EXPECT_TRUE(pressed(SS_HEADER, 5));
    EXPECT_FALSE(pressed(SS_HEADER, 4));
    EXPECT_TRUE(marked());
    // Right moves the hot column to 4; the mark still stays.
    QTest::keyClick(g.View(), Qt::Key_Right);
    settle();
    EXPECT_TRUE(pressed(4, SS_HEADER));
    EXPECT_TRUE(marked());

    paints.clear();
    // Turning hot track off sets HotCol and HotRow to -1 and releases the header; the repaint
    // again stays in the headers without calling OnPaint.
    g.SetHotTrack(false);
    EXPECT_EQ(g.HotCol, -1);
    EXPECT_EQ(g.HotRow, -1);
    EXPECT_FALSE(pressed(4, SS_HEADER));
    EXPECT_EQ(settle(), 0);
    for (const QRect& r : paints) EXPECT_TRUE(inHeaders(r));
    EXPECT_TRUE(marked());
    EXPECT_EQ(repaint(), 1);
}

TEST_F(ScreenTest, DraggingTheVerticalThumbShowsItsPositionBesideTheBarUntilReleased) {
    g.SetHasVTips(true);
    // A taller control gives the bar room to reach row 25.
    Show({420, 600});
    QScrollBar* bar = g.View()->verticalScrollBar();
    std::optional<QPoint> firstMouse;
    QRect firstTip;
    // Records the mouse's screen position and the tip's geometry at the first step where the tip
    // is visible.
    DragThumb(bar, 25, [&](QPoint mouse) {
        if (!firstMouse && g.ScrollTipWindow && g.ScrollTipWindow->isVisible())
            firstMouse = mouse, firstTip = g.ScrollTipWindow->geometry();
    });
    ASSERT_TRUE(firstMouse);
    QLabel* tip = g.ScrollTipWindow;
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), QStringLiteral("25"));
    const int barLeft = bar->mapToGlobal(QPoint(0, 0)).x();
    // The tip's right edge sits 2 pixels left of the bar.
    EXPECT_EQ(tip->geometry().right() + 1, barLeft - 2);
    // It stays where it first appeared, beside the mouse.
    EXPECT_EQ(firstTip.top(), firstMouse->y() - firstTip.height() / 2);
    EXPECT_EQ(tip->geometry().top(), firstTip.top());
    // Releasing the button hides the tip and leaves row 25 at the top.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, releaseAt);
    EXPECT_FALSE(tip->isVisible());
    std::int32_t col = 0, row = 0;
    SSGetTopLeftCell(g.Handle(), &col, &row);
    EXPECT_EQ(row, 25);
}

// The message carries 16 bits of the thumb's position; the tip tells the
// whole position of the thumb beyond them.
TEST_F(ScreenTest, TheTipOfARowBeyond32767IsItsWholeNumber) {
    g.SetHasVTips(true);
    Show();
    g.SetMaxRows(100000);
    QApplication::processEvents();
    QScrollBar* bar = g.View()->verticalScrollBar();
    // setSliderDown comes first, so the position change counts as a drag of the thumb, which is
    // what shows the tip.
    bar->setSliderDown(true);
    bar->setSliderPosition(70000);
    ASSERT_TRUE(g.ScrollTipWindow && g.ScrollTipWindow->isVisible());
    // 70000 does not fit in 16 bits, yet the tip shows the full number.
    EXPECT_EQ(g.ScrollTipWindow->text(), QStringLiteral("70000"));
    bar->setSliderDown(false);
    EXPECT_FALSE(g.ScrollTipWindow->isVisible());
}

TEST_F(ScreenTest, TheHorizontalTipIsCentredAboveTheBar) {
    g.SetHasHTips(true);
    std::vector<std::int32_t> asked;
    // The handler records each position asked and answers true, so its caption replaces the
    // number.
    g.OnHScrollTip = [&](TCustomFSpread*, std::int32_t locate, std::string& caption) {
        asked.push_back(locate);
        caption = "Colonne " + std::to_string(locate);
        return true;
    };
    Show();
    QScrollBar* bar = g.View()->horizontalScrollBar();
    QPoint first;
    DragThumb(bar, 6, [&](QPoint mouse) {
        if (first.isNull() && g.ScrollTipWindow && g.ScrollTipWindow->isVisible()) first = mouse;
    });
    QLabel* tip = g.ScrollTipWindow;
    ASSERT_TRUE(tip && tip->isVisible());
    EXPECT_EQ(tip->text(), QStringLiteral("Colonne 6"));
    // Taller than one line plus 4, so "Colonne 6" wraps, a word to a line.
    EXPECT_GT(tip->height(), tip->fontMetrics().height() + 4);  // a line a word
    // The tip's bottom edge sits 5 pixels above the bar, and its left edge is not right of the
    // mouse's first position.
    EXPECT_EQ(tip->geometry().bottom() + 1, bar->mapToGlobal(QPoint(0, 0)).y() - 5);
    EXPECT_LE(tip->geometry().left(), first.x());
    EXPECT_EQ(asked.back(), 6);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, releaseAt);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(ScreenTest, TheTipTextComesFromTheEventOnlyWhenItAnswersTrue) {
    // Each case gives whether a handler is set, the thumb position, and the expected tip text.
    struct Case {
        bool handler;
        std::int16_t position;
        const char* shown;  // nullptr: no tip
    } cases[] = {
        {false, 25, "25"}, {false, 0, nullptr}, {true, 0, "Début"}, {true, 7, "7"},
    };
    g.SetHasVTips(true);
    Show();
    for (const Case& c : cases) {
        // Cleared before each case, so a handler from an earlier case never carries over.
        g.OnVScrollTip = nullptr;
        if (c.handler)
            g.OnVScrollTip = [](TCustomFSpread*, std::int32_t locate, std::string& caption) {
                caption = "Début";
                return locate == 0;  // otherwise the number
            };
        // SS_TRUE with SB_THUMBTRACK reports a drag of the vertical thumb; SB_ENDSCROLL then ends
        // it, and the tip must be hidden.
        SSUserScroll(g.Handle(), SS_TRUE, SB_THUMBTRACK, c.position);
        const bool shown = g.ScrollTipWindow && g.ScrollTipWindow->isVisible();
        EXPECT_EQ(shown, c.shown != nullptr) << c.position;
        if (shown && c.shown) {
            EXPECT_EQ(g.ScrollTipWindow->text(), QString::fromUtf8(c.shown)) << c.position;
        }
        SSUserScroll(g.Handle(), SS_TRUE, SB_ENDSCROLL);
        EXPECT_FALSE(g.ScrollTipWindow && g.ScrollTipWindow->isVisible());
    }
}

// An event that answers true with an empty caption hides the tip showing,
// and a later caption shows again.
TEST_F(ScreenTest, AnEmptyTipCaptionHidesTheTipShowing) {
    g.SetHasVTips(true);
    g.OnVScrollTip = [](TCustomFSpread*, std::int32_t locate, std::string& caption) {
        // Empty caption for positions 20 to 29, "Ligne n" elsewhere.
        caption = locate < 20 || locate >= 30 ? "Ligne " + std::to_string(locate) : std::string();
        return true;
    };
    Show({420, 600});
    QScrollBar* bar = g.View()->verticalScrollBar();
    // At 15 the tip shows; at 25 the empty caption hides it; at 32 it shows again with the new
    // caption.
    DragThumb(bar, 15);
    ASSERT_TRUE(g.ScrollTipWindow && g.ScrollTipWindow->isVisible());
    EXPECT_EQ(g.ScrollTipWindow->text(), QStringLiteral("Ligne 15"));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, releaseAt);
    DragThumb(bar, 25);
    EXPECT_FALSE(g.ScrollTipWindow->isVisible()) << g.ScrollTipWindow->text().toStdString();
    QTest::mouseRelease(bar, Qt::LeftButton, {}, releaseAt);
    DragThumb(bar, 32);
    EXPECT_TRUE(g.ScrollTipWindow->isVisible());
    EXPECT_EQ(g.ScrollTipWindow->text(), QStringLiteral("Ligne 32"));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, releaseAt);
}

// TextTip: the library's tip of a cell whose text does not fit shows after
// the mouse rests there, in the cells' font; 0 shows none.
TEST_F(ScreenTest, TextTipShowsACellsTextThatDoesNotFitInTheCellsFont) {
    Show();
    QFont cells(QStringLiteral("Tahoma"), 9);
    // The tip must use the family of this font, set on the cells.
    g.SetFontCells(cells);
    g.SetData(2, 2, "Disjoncteur différentiel tétrapolaire");
    // Finds any visible top-level label other than the scroll tip, which is how the library's text
    // tip is found.
    auto shownTip = [&]() -> QLabel* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* label = qobject_cast<QLabel*>(top); label && label->isVisible() && label != g.ScrollTipWindow)
                return label;
        return nullptr;
    };
    RECT rc{}, other{};
    ASSERT_TRUE(g.GetCellRect(2, 2, rc));
    ASSERT_TRUE(g.GetCellRect(4, 4, other));
    // A TextTip of 0 shows no tip, even after the mouse rests on the cell whose text does not fit.
    g.SetTextTip(0);
    QTest::mouseMove(Port(), QPoint(rc.left + 4, rc.top + 4));
    QTest::qWait(60);
    EXPECT_EQ(shownTip(), nullptr);
    // Moving to another cell first makes the next move into cell (2,2) a fresh entry.
    QTest::mouseMove(Port(), QPoint(other.left + 4, other.top + 4));
    QTest::qWait(60);  // (a window system delivers the move later)
    g.SetTextTip(20);
    QTest::mouseMove(Port(), QPoint(rc.left + 4, rc.top + 4));
    // With a TextTip of 20 the tip appears within a second and holds the cell's whole text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTip() != nullptr; }, 1000));
    EXPECT_EQ(shownTip()->text(), QStringLiteral("Disjoncteur différentiel tétrapolaire"));
    EXPECT_EQ(shownTip()->font().family(), cells.family());
    QTest::mouseMove(Port(), QPoint(other.left + 4, other.top + 4));
    // Leaving for another cell hides it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTip() == nullptr; }, 1000));
}

TEST_F(ScreenTest, ButtonsDownRaiseOnMouseDownAfterTheLibraryTookTheClick) {
    Show();
    struct Down {
        TMouseButton button;
        TShiftState shift;
        CellPair active;
    };
    std::vector<Down> downs;
    g.OnMouseDown = [&](TCustomFSpread* sender, TMouseButton b, TShiftState shift, std::int32_t, std::int32_t) {
        CellPair active;
        sender->GetActiveCell(active);
        downs.push_back({b, shift, active});
    };
    RECT rc{};
    ASSERT_TRUE(g.GetCellRect(2, 3, rc));
    const QPoint cell(rc.left + 3, rc.top + 3);
    // A single click, a double click with its release, and a Ctrl+right click make three
    // mouse-down events.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(Port(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, cell);
    QTest::mouseClick(Port(), Qt::RightButton, Qt::ControlModifier, cell);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].button, mbLeft);
    EXPECT_EQ(downs[0].shift, TShiftState{ssLeft});
    // Cell (2,3) is already active when the first event runs, so the library handled the click
    // before OnMouseDown.
    EXPECT_EQ(downs[0].active.Col, 2);
    EXPECT_EQ(downs[0].active.Row, 3);
    // The double click is reported as one down carrying ssDouble.
    EXPECT_EQ(downs[1].shift, (TShiftState{ssLeft, ssDouble}));
    EXPECT_EQ(downs[2].button, mbRight);
    EXPECT_EQ(downs[2].shift, (TShiftState{ssCtrl, ssRight}));
}

TEST(Panning, SpeedGrowsWithTheDistance) {
    // Distances 0 to 17 give 0, 18 to 35 give 1, and 36 to 53 give 2. The speed then jumps: 54
    // gives 6 and 72 gives 8. A negative distance gives the same speed with a minus sign.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0},  {17, 0}, {18, 1}, {35, 1}, {36, 2},
                                                           {53, 2}, {54, 6}, {72, 8}, {-54, -6}, {-18, -1}};
    for (const auto& [distance, speed] : cases) EXPECT_EQ(TCustomFSpread::PanningSpeed(distance), speed) << distance;
}

TEST_F(ScreenTest, PanningScrollsTowardTheMouseEveryTickUntilTheButtonIsReleased) {
    g.SetPanning(true);
    Show();
    // Puts row 10 at the top, so panning upward has rows to scroll into.
    SSUserScroll(g.Handle(), SS_TRUE, SB_THUMBPOSITION, 10);
    struct Scroll {
        UINT msg;
        std::uint16_t code;
        LPARAM lParam;
        bool operator==(const Scroll&) const = default;
    };
    std::vector<Scroll> scrolls;
    WindowProc control = SSSubclassWindow(g.Handle(), [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        // Records each scroll message the library gets, with the low 16 bits of wParam as its
        // code.
        if (msg == WM_HSCROLL || msg == WM_VSCROLL) scrolls.push_back({msg, static_cast<std::uint16_t>(wp), lp});
        return control(h, msg, wp, lp);
    });
    std::vector<std::pair<TMouseButton, QPoint>> downs;
    g.OnMouseDown = [&](TCustomFSpread*, TMouseButton b, TShiftState, std::int32_t x, std::int32_t y) {
        downs.emplace_back(b, QPoint(x, y));
    };
    const QPoint origin(150, 150);
    QTest::mousePress(Port(), Qt::MiddleButton, {}, origin);
    EXPECT_EQ(g.Cursor(), crPanning);
    // While panning, the middle button's mouse-down is held back until the panning ends.
    EXPECT_TRUE(downs.empty());  // it comes when the panning ends
    // The mark lies at the origin.
    const QImage marked = Port()->grab().toImage();
    // A dark mark is drawn at the origin while panning and is gone after the release.
    EXPECT_LT(marked.pixelColor(QPoint(origin.x() + 1, origin.y() + 1) * marked.devicePixelRatio()).lightness(), 60);

    QTest::mouseMove(Port(), origin + QPoint(40, -20));
    // 40 pixels right gives speed 2 and 20 up gives -1, so each tick sends two horizontal
    // line-downs and one vertical line-up.
    const Scroll right{WM_HSCROLL, SB_LINEDOWN, 0}, up{WM_VSCROLL, SB_LINEUP, 1};
    ASSERT_TRUE(QTest::qWaitFor([&] { return scrolls.size() >= 6; }, 2000));
    EXPECT_EQ(std::vector<Scroll>(scrolls.begin(), scrolls.begin() + 6), (std::vector<Scroll>{right, right, up, right, right, up}));
    EXPECT_EQ(g.Cursor(), crPanning_NE);
    EXPECT_EQ(g.cursor().pixmap().toImage(), ScreenCursor(crPanning_NE)->pixmap().toImage());
    std::int32_t col = 0, row = 0;
    SSGetTopLeftCell(g.Handle(), &col, &row);
    // Six messages hold four moves right and two up: column 1 + 4 = 5 and row 10 - 2 = 8.
    EXPECT_GE(col, 5);
    EXPECT_LE(row, 8);

    // The release restores the default cursor and stops the ticks: the message count holds for 150
    // ms. The held-back mouse-down then arrives with the middle button and the origin.
    QTest::mouseRelease(Port(), Qt::MiddleButton, {}, origin + QPoint(40, -20));
    EXPECT_EQ(g.Cursor(), crDefault);
    EXPECT_EQ(g.cursor().shape(), Qt::ArrowCursor);
    const std::size_t ended = scrolls.size();
    QTest::qWait(150);
    EXPECT_EQ(scrolls.size(), ended);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].first, mbMiddle);
    EXPECT_EQ(downs[0].second, origin);
    const QImage after = Port()->grab().toImage();
    EXPECT_GT(after.pixelColor(QPoint(origin.x() + 1, origin.y() + 1) * after.devicePixelRatio()).lightness(), 60);

    // Without Panning the middle button is a plain mouse-down.
    g.SetPanning(false);
    // Without panning the press reaches OnMouseDown at once and the cursor does not change.
    QTest::mousePress(Port(), Qt::MiddleButton, {}, origin);
    EXPECT_EQ(downs.size(), 2u);
    EXPECT_EQ(g.Cursor(), crDefault);
    QTest::mouseRelease(Port(), Qt::MiddleButton, {}, origin);
}

std::string CellData(HWND h, std::int32_t col, std::int32_t row) {
    // Room for the text plus the terminating null. Negative lengths are clamped to zero, and the
    // string is cut to the count SSGetData returns.
    std::string s(static_cast<std::size_t>(std::max(SSGetDataLen(h, col, row), 0)) + 1, '\0');
    s.resize(static_cast<std::size_t>(std::max(SSGetData(h, col, row, s.data()), 0)));
    return s;
}

// Keys and clicks made while panning wait for the middle button's release,
// then arrive in order.
TEST_F(ScreenTest, KeysAndClicksWaitForThePanningToEndThenArriveInOrder) {
    g.SetPanning(true);
    Show();
    SSSetActiveCell(g.Handle(), 2, 3);
    bool panning = false;
    std::vector<std::pair<UINT, bool>> input;  // the message, and whether it came while panning
    WindowProc control = SSSubclassWindow(g.Handle(), [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) input.emplace_back(msg, panning);
        return control(h, msg, wp, lp);
    });
    const QPoint origin(150, 150);
    // The flag is set after the press, so input recorded while it is true would mean the library
    // got it during panning.
    QTest::mousePress(Port(), Qt::MiddleButton, {}, origin);
    panning = true;
    QTest::mouseMove(Port(), origin + QPoint(0, 40));  // scrolls down
    QTest::keyClicks(g.View(), QStringLiteral("42"));
    QTest::keyClick(g.View(), Qt::Key_Return);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(60, 40));
    QTest::qWait(120);
    // While panning no key or click reaches the library: no edit is open and cell (2,3) is still
    // empty.
    EXPECT_TRUE(input.empty());
    std::string text;
    std::size_t caret = 0;
    EXPECT_FALSE(SSGetEditText(g.Handle(), &text, &caret));
    EXPECT_EQ(CellData(g.Handle(), 2, 3), "");
    panning = false;
    QTest::mouseRelease(Port(), Qt::MiddleButton, {}, origin + QPoint(0, 40));
    QApplication::processEvents();
    // After the release, "4", "2" and Return each arrive as a WM_KEYDOWN and WM_CHAR pair,
    // followed by the click's down and up, in the order they were made. Cell (2,3) then holds
    // "42".
    const std::vector<UINT> order{WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_LBUTTONUP};
    ASSERT_EQ(input.size(), order.size());
    for (std::size_t i = 0; i < input.size() && i < order.size(); ++i) {
        EXPECT_EQ(input[i].first, order[i]) << i;
        EXPECT_FALSE(input[i].second) << i;
    }
    EXPECT_EQ(CellData(g.Handle(), 2, 3), "42");
}

// Panning stops where the keys leave the last row and column, as the bars'
// arrows and the wheel do.
TEST_F(ScreenTest, PanningStopsWhereTheKeysLeaveTheLastRowAndColumn) {
    g.SetPanning(true);
    Show();
    ASSERT_TRUE(SSGetBool(g.Handle(), SSB_SCROLLBARMAXALIGN));
    // Down and Right at the last cell (29,99) scroll as far as the keys can, and that top-left
    // cell is recorded before Ctrl+Home goes back.
    SSSetActiveCell(g.Handle(), 29, 99);
    QTest::keyClick(g.View(), Qt::Key_Down);
    QTest::keyClick(g.View(), Qt::Key_Right);
    std::int32_t keysLeft = 0, keysTop = 0, left = 0, top = 0;
    SSGetTopLeftCell(g.Handle(), &keysLeft, &keysTop);
    QTest::keyClick(g.View(), Qt::Key_Home, Qt::ControlModifier);
    const QPoint origin(200, 150);
    QTest::mousePress(Port(), Qt::MiddleButton, {}, origin);
    // Moving 100 pixels right and down pans toward the bottom right. The extra 200 ms after the
    // limit is reached shows that panning goes no further.
    QTest::mouseMove(Port(), origin + QPoint(100, 100), -1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        SSGetTopLeftCell(g.Handle(), &left, &top);
        return top >= keysTop && left >= keysLeft;
    }, 3000));
    QTest::qWait(200);
    QTest::mouseRelease(Port(), Qt::MiddleButton, {}, origin + QPoint(100, 100));
    SSGetTopLeftCell(g.Handle(), &left, &top);
    EXPECT_EQ(left, keysLeft);
    EXPECT_EQ(top, keysTop);
}

// A grid of every cell type the columns make, two frozen columns, a
// selected block and hot track, as a user sees it. With TREV_GRID_SHOTS set
// to a folder, the picture is saved there (grid-control-<dpi>.png).
TEST_F(ScreenTest, EveryCellTypeFrozenColumnsASelectionAndHotTrackAreDrawn) {
    // Eleven columns, one of each kind the columns make, with two combo columns set up
    // differently.
    static const TColumnDef columns[] = {
        {"Référence", TColumnKind::Edit(etString, 20)},
        {"Calibre", TColumnKind::Integer(itSmallInt), 0, 0, 0, 1000},
        {"Pdc (kA)", TColumnKind::Float(ftDouble), 2, 6, 0, 1e6},
        {"Date", TColumnKind::Date(dtStr)},
        {"Heure", TColumnKind::Time(ttStr)},
        {"Code", TColumnKind::Pic(etString, "99-AA")},
        {"Courbe", TColumnKind::Combo(trsString, 10)},
        {"Tension", TColumnKind::Combo(trsString, 10), 0, 0, 0, 0, "", false, ecNoCase, scDown},
        {"Sélectif", TColumnKind::CheckBox(trcByte)},
        {"Remarque", TColumnKind::StaticText()},
        {"Fabricant", TColumnKind::Edit(etString, 30)},
    };
    g.resize(900, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.SetMaxRows(12);
    g.Columns().AddAll(columns);
    g.SetColumnPickList(7, "Courbe B\nCourbe C\nCourbe D");
    g.SetColumnPickList(8, "230 V\n400 V\n690 V");
    const std::vector<const char*> texts = {"Disjoncteur ", "", "", "14/07/2024", "08:30:00", "12-AB", "Courbe C",
                                            "400 V",       "", "fixe", "Vorn Électrique"};
    for (std::int32_t r = 1; r <= 12; ++r)
        for (std::int32_t c = 1; c <= 11; ++c) {
            std::string text = texts[static_cast<std::size_t>(c - 1)];
            if (c == 1) text += std::to_string(r);
            if (c == 2) text = std::to_string(r * 10);
            // The float column gets "1250·r" followed by the separator and "5", so row 2 reads
            // back as "2500" + sep + "50" with two decimals.
            if (c == 3) text = std::to_string(1250 * r) + FormatSettings().DecimalSeparator + "5";
            // Odd rows checked, even rows unchecked.
            if (c == 9) text = r % 2 ? '1' : '0';
            g.SetData(c, r, text);
        }
    const double widths[] = {14, 7, 10, 11, 9, 7, 11, 9, 8, 10, 16};
    for (std::int32_t c = 1; c <= 11; ++c) g.SetColWidth(c, widths[c - 1]);
    g.SetColsFrozen(2);
    g.SetActiveCellAt({7, 3});
    g.SetHotTrack(true);
    const SS_CELLCOORD ul{4, 5}, lr{6, 7};
    SSSetSelectBlock(g.Handle(), &ul, &lr);
    QApplication::processEvents();

    const QImage shot = g.grab().toImage();
    // Saves the picture only when TREV_GRID_SHOTS names a folder; the file name carries the dpi,
    // from the pixel ratio times 96.
    if (const QByteArray dir = qgetenv("TREV_GRID_SHOTS"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) +
                  QStringLiteral("/grid-control-%1.png").arg(qRound(shot.devicePixelRatio() * 96)));
    const qreal dpr = shot.devicePixelRatio();
    // Cell rectangles are in viewport coordinates, and this offset moves them into the grabbed
    // control's coordinates.
    const QPoint offset = g.View()->viewport()->mapTo(&g, QPoint(0, 0));
    auto pixel = [&](std::int32_t col, std::int32_t row, QPoint in) {
        RECT rc{};
        EXPECT_TRUE(g.GetCellRect(col, row, rc)) << col << ", " << row;
        const QPoint p = offset + QPoint(rc.left, rc.top) + in;
        return shot.pixelColor(qRound(p.x() * dpr), qRound(p.y() * dpr));
    };
    // The hot-tracked headers stand out; the selected block is tinted.
    EXPECT_NE(pixel(7, SS_HEADER, {3, 3}), pixel(6, SS_HEADER, {3, 3}));
    EXPECT_NE(pixel(SS_HEADER, 3, {3, 3}), pixel(SS_HEADER, 4, {3, 3}));
    EXPECT_NE(pixel(4, 6, {3, 3}), pixel(4, 9, {3, 3}));
    // The float cell shows its number with its decimals.
    EXPECT_EQ(g.GetData(3, 2), "2500" + FormatSettings().DecimalSeparator + "50");
}

}  // namespace
}  // namespace trev::test
