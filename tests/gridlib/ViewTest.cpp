// The visible grid under real Qt events (offscreen): what the user's keys,
// mouse and scroll bars send through the window's procedure, painting,
// the redraw switch, virtual rows, text tips and the system clipboard.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "gridlib/SpreadView.h"
#include "gridlib/UserActions.h"
#include "tests/gridlib/GridFixture.h"
#include "tests/support/ScrollBars.h"

namespace gridlib::test {
namespace {

using V = std::vector<UINT>;

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = SSCreateWindow();
        SSSetMaxCols(w, 20);
        SSSetMaxRows(w, 100);
    }
    void TearDown() override {
        view.reset();
        SSDestroyWindow(w);
    }
    // The view, shown with the keyboard focus and painted once.
    void Show(QSize size = {600, 300}) {
        view = std::make_unique<SpreadView>(w);
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        view->setFocus();
        QApplication::processEvents();
    }
    std::string Data(std::int32_t col, std::int32_t row) const {
        std::string s(static_cast<std::size_t>(SSGetDataLen(w, col, row)) + 1, '\0');
        s.resize(static_cast<std::size_t>(SSGetData(w, col, row, s.data())));
        return s;
    }
    // The centre of a cell in the viewport, and its rectangle.
    QRect Rect(std::int32_t col, std::int32_t row) const {
        RECT rc{};
        EXPECT_TRUE(SSGetCellRect(w, col, row, &rc)) << col << ", " << row;
        return QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1));
    }
    QPoint At(std::int32_t col, std::int32_t row) const { return Rect(col, row).center(); }
    QWidget* Port() const { return view->viewport(); }
    std::size_t Count(const Recorder& rec, UINT msg) const {
        return static_cast<std::size_t>(
            std::count_if(rec.log.begin(), rec.log.end(), [&](const Message& m) { return m.msg == msg; }));
    }

    HWND w = nullptr;
    std::unique_ptr<SpreadView> view;
};

// A grid of every cell type, two frozen columns, a selected block and the
// header cells of the active column and row in their highlighted look.
void Showcase(HWND w) {
    SSSetClientSize(w, 880, 240);  // about the view's, so that the active cell set below needs no scrolling
    SSSetMaxCols(w, 15);
    SSSetMaxRows(w, 12);
    SS_CELLTYPE ct;
    SSSetCellType(w, 1, -1, SSSetTypeEdit(w, &ct, 0, 20, SS_CHRSET_CHR, SS_CASE_NOCASE));
    SSSetCellType(w, 2, -1, SSSetTypeIntegerExt(w, &ct, 0, 0, 100000, 0, 1));
    SSSetCellType(w, 4, -1, SSSetTypeFloatExt(w, &ct, SS_FLOAT_SEPARATOR, 9, 2, 0, 1e9, nullptr));
    SSSetCellType(w, 5, -1, SSSetTypeDate(w, &ct, 0, nullptr, nullptr, nullptr));
    SSSetCellType(w, 6, -1, SSSetTypeTime(w, &ct, 0, nullptr, nullptr, nullptr));
    SSSetCellType(w, 7, -1, SSSetTypePic(w, &ct, 0, "99-AA"));
    SSSetCellType(w, 8, -1, SSSetTypeComboBoxEx(w, &ct, 0, "Courbe B\tCourbe C\tCourbe D\t", 0, 0, 0, 0, 1));
    SSSetCellType(w, 9, -1, SSSetTypeComboBoxEx(w, &ct, SS_COMBO_EDITABLE, "10\t16\t25\t", 0, 0, 0, 0, 0));
    SSSetCellType(w, 10, -1, SSSetTypeCheckBox(w, &ct, 0, "Sélectif", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                               nullptr, 0, nullptr, 0));
    SSSetCellType(w, 11, -1, SSSetTypeCheckBox(w, &ct, SS_CHECK_CENTER | SS_CHECK_3STATE, nullptr, nullptr, 0, nullptr,
                                               0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    SSSetCellType(w, 12, -1, SSSetTypeStaticText(w, &ct, SS_ALIGN_HCENTER));
    SSSetCellType(w, 13, -1, SSSetTypeOwnerDraw(w, &ct, 0));
    SSSetCellType(w, 14, -1, SSSetTypeEdit(w, &ct, SS_ALIGN_HRIGHT, 0, SS_CHRSET_CHR, SS_CASE_NOCASE));
    const char* headers[] = {"Référence", "Calibre", "Gamme", "Pdc (A)", "Date", "Heure", "Code", "Courbe",
                             "In",        "Option",  "3 états", "Statique", "Dessin", "Verrou", "Caché"};
    const double widths[] = {13, 6, 8, 12, 12, 6, 6, 11, 6, 10, 6, 7, 6, 9, 8};
    for (int c = 1; c <= 15; ++c) {
        SSSetData(w, c, SS_HEADER, headers[c - 1]);
        SSSetColWidth(w, c, widths[c - 1]);
    }
    for (int r = 1; r <= 12; ++r) {
        SSSetData(w, 1, r, ("Disjoncteur " + std::to_string(r)).c_str());
        SSSetData(w, 2, r, std::to_string(r * 10).c_str());
        SSSetData(w, 3, r, "C60N");
        SSSetData(w, 4, r, std::to_string(1234567.5 * r).c_str());
        SSSetData(w, 5, r, "14/07/2024");
        SSSetData(w, 6, r, "08:30");
        SSSetData(w, 7, r, "12-AB");
        SSSetData(w, 8, r, r % 2 ? "Courbe C" : "Courbe D");
        SSSetData(w, 9, r, "16");
        SSSetData(w, 10, r, r % 2 ? "1" : "0");
        SSSetData(w, 11, r, std::to_string(r % 3).c_str());
        SSSetData(w, 12, r, "fixe");
        SSSetData(w, 13, r, "x");
        SSSetData(w, 14, r, "verrouillé");
    }
    SSSetLock(w, 14, -1, SS_TRUE);
    SSShowCol(w, 15, SS_FALSE);
    SSSetFreeze(w, 2, 1);
    SSSetBorderRange(w, 2, 1, 2, 12, 2, 1, 0);
    SSSetBorderRange(w, 1, 1, 15, 1, 8, 1, 0);
    SSSetButtonDrawMode(w, 0);
    SSSetBool(w, SSB_SCROLLBARMAXALIGN, SS_FALSE);  // the columns fit: scrolling goes past the aligned end
    SSUserScroll(w, SS_FALSE, SB_LINEDOWN);          // column 3 goes behind the frozen ones
    SSSetActiveCell(w, 5, 3);
    const SS_CELLCOORD ul{5, 5}, lr{7, 7};
    SSSetSelectBlock(w, &ul, &lr);
    for (const SS_CELLCOORD header : {SS_CELLCOORD{5, SS_HEADER}, SS_CELLCOORD{SS_HEADER, 3}}) {
        SSGetCellType(w, header.Col, header.Row, &ct);
        auto style = SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE);
        SSCellTypeSet(ct, SS_CT_STYLE, (style & ~SS_HEADER_NORMAL) | SS_HEADER_PRESSED);
        SSSetCellType(w, header.Col, header.Row, &ct);
    }
}

// Owner-drawn cells: a red disc in the cell.
bool DrawDisc(HWND, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
    if (msg != SSM_DRAWITEM) return false;
    const auto* item = reinterpret_cast<const SS_DRAWITEM*>(lp);
    if (QPainter* p = SSViewPainter(item->DC)) {
        const QRect r(QPoint(item->Rect.left, item->Rect.top), QPoint(item->Rect.right - 1, item->Rect.bottom - 1));
        p->setBrush(Qt::red);
        p->setPen(Qt::NoPen);
        p->drawEllipse(r.center(), r.height() / 3, r.height() / 3);
    }
    return true;
}

TEST_F(ViewTest, EveryCellTypeFrozenColumnsASelectionAndAHighlightedHeaderAreDrawn) {
    Showcase(w);
    Recorder rec(w);
    rec.onMessage = DrawDisc;
    Show({900, 260});
    const QImage shot = view->grab().toImage();
    if (const QByteArray dir = qgetenv("TREV_GRID_SHOTS"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/grid-%1.png").arg(qRound(shot.devicePixelRatio() * 96)));
    const qreal dpr = shot.devicePixelRatio();
    auto pixel = [&](QPoint p) { return shot.pixelColor(qRound(p.x() * dpr), qRound(p.y() * dpr)); };
    // The highlighted header differs from the others of its row and column.
    const QRect pressed = Rect(5, SS_HEADER), normal = Rect(6, SS_HEADER);
    EXPECT_NE(pixel(pressed.center() + QPoint(0, pressed.height() / 3)), pixel(normal.center() + QPoint(0, normal.height() / 3)));
    EXPECT_NE(pixel(Rect(SS_HEADER, 3).topLeft() + QPoint(4, 4)), pixel(Rect(SS_HEADER, 4).topLeft() + QPoint(4, 4)));
    // The selected block is tinted; the owner-drawn cells got their discs.
    EXPECT_NE(pixel(Rect(6, 6).topLeft() + QPoint(3, 3)), pixel(Rect(6, 9).topLeft() + QPoint(3, 3)));
    EXPECT_EQ(pixel(At(13, 2)), QColor(Qt::red));
    // Column 3 is behind the frozen ones; the hidden column takes no room.
    EXPECT_FALSE(SSGetCellRect(w, 3, 1, nullptr));
    EXPECT_EQ(Rect(4, 1).left(), Rect(2, 1).right() + 1);
    RECT rc;
    EXPECT_FALSE(SSGetCellRect(w, 15, 1, &rc) && rc.right > rc.left);
}

TEST_F(ViewTest, TypingIntoACellAndEnterSendTheEditAndDataChangeNotificationsInOrder) {
    SSSetEditEnterAction(w, SS_ENTERACTION_DOWN);
    Show();
    Recorder rec(w);
    QTest::keyClick(view.get(), 'A');
    QTest::sendKeyEvent(QTest::Click, view.get(), Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(Data(1, 1), "A\xC3\xA9");  // the typed text as UTF-8
    // SSM_KEYDOWN for 'A' and Enter ('é' has no key code of its own).
    EXPECT_EQ(rec.Numbers(), (std::vector<UINT>{SSM_KEYDOWN, SSM_KEYPRESS, SSM_BEFOREEDITMODE, SSM_EDITMODEON,
                                               SSM_EDITCHANGE, SSM_KEYPRESS, SSM_EDITCHANGE, SSM_KEYDOWN,
                                               SSM_DATACHANGE, SSM_EDITMODEOFF, SSM_LEAVECELL, SSM_KEYPRESS}));
    std::int32_t col = 0, row = 0;
    SSGetActiveCell(w, &col, &row);
    EXPECT_EQ(row, 2);
    // Each of them reached the window's procedure as its window message first.
    ASSERT_GE(rec.log.size(), 2u);
    EXPECT_EQ(rec.log[0].msg, WM_KEYDOWN);
    EXPECT_EQ(rec.log[0].wParam, WPARAM{'A'});
    EXPECT_EQ(rec.log[2].msg, WM_CHAR);
    EXPECT_EQ(rec.log[2].wParam, WPARAM{'A'});
}

TEST_F(ViewTest, ArrowsMoveTheActiveCellAfterTheLeaveCellNotification) {
    Show();
    Recorder rec(w);
    std::vector<std::pair<std::int32_t, std::int32_t>> activeAtLeave;
    rec.onMessage = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == SSM_LEAVECELL) {
            std::int32_t c, r;
            SSGetActiveCell(h, &c, &r);
            activeAtLeave.emplace_back(c, r);
        }
        return false;
    };
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Down);
    const auto n = rec.Notifications();
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[1].msg, SSM_LEAVECELL);
    const auto leave = n[3].As<SS_LEAVECELL>();
    EXPECT_EQ((std::vector<std::int32_t>{leave.Col, leave.Row, leave.NewCol, leave.NewRow}),
              (std::vector<std::int32_t>{2, 1, 2, 2}));
    EXPECT_EQ(activeAtLeave, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {2, 1}}));
    // Shift and an arrow extend a block from the active cell.
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    SS_CELLCOORD ul, lr;
    ASSERT_TRUE(SSGetSelectBlock(w, &ul, &lr));
    EXPECT_EQ((std::vector<std::int32_t>{ul.Col, ul.Row, lr.Col, lr.Row}), (std::vector<std::int32_t>{2, 2, 3, 2}));
}

TEST_F(ViewTest, ADropDownPicksAnItemByKeysAndByTheMouse) {
    SS_CELLTYPE ct;
    SSSetCellType(w, 1, -1, SSSetTypeComboBoxEx(w, &ct, 0, "Un\tDeux\tTrois\t", 0, 0, 0, 0, SS_COMBO_SEARCH_FIRSTCHAR));
    Show();
    Recorder rec(w);
    QTest::keyClick(view.get(), Qt::Key_F4);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Return);  // picks "Deux", closes the list
    QTest::keyClick(view.get(), Qt::Key_Return);  // ends the edit
    EXPECT_EQ(Data(1, 1), "Deux");
    std::vector<UINT> got;
    for (UINT m : rec.Numbers())
        if (m != SSM_KEYDOWN && m != SSM_KEYPRESS) got.push_back(m);
    EXPECT_EQ(got, (std::vector<UINT>{SSM_BEFOREEDITMODE, SSM_EDITMODEON, SSM_COMBODROPDOWN, SSM_COMBOSELCHANGE,
                                     SSM_EDITCHANGE, SSM_COMBOCLOSEUP, SSM_DATACHANGE, SSM_EDITMODEOFF}));
    // Typing picks by the first character; the mouse opens the list on the
    // cell's button and picks the item it clicks.
    QTest::keyClicks(view.get(), QStringLiteral("t"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(Data(1, 1), "Trois");
    const QRect cell = Rect(1, 1);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
    ASSERT_TRUE(SSIsDroppedDown(w, nullptr));
    QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(cell.left() + 5, cell.bottom() + 2 + cell.height() / 2));
    EXPECT_FALSE(SSIsDroppedDown(w, nullptr));
    std::string text;
    ASSERT_TRUE(SSGetEditText(w, &text, nullptr));
    EXPECT_EQ(text, "Un");
}

TEST_F(ViewTest, ADateCellsCalendarShowsTheCalendarTextsAndPicksTheClickedDay) {
    SSSetCalText("dim.\tlun.\tmar.\tmer.\tjeu.\tven.\tsam.\t", "", "", 
                 "janvier\tf\xC3\xA9vrier\tmars\tavril\tmai\tjuin\tjuillet\tao\xC3\xBBt\tseptembre\toctobre\tnovembre\td\xC3\xA9" "cembre\t",
                 "&Ok", "A&nnuler");
    // (the library-wide texts stay for the tests that follow; none reads them)
    SS_CELLTYPE ct;
    SSSetCellType(w, 2, -1, SSSetTypeDate(w, &ct, 0, nullptr, nullptr, nullptr));
    SSSetData(w, 2, 2, "14/07/2024");
    SSSetActiveCell(w, 2, 2);
    Show({500, 320});
    QTest::keyClick(view.get(), Qt::Key_F4);
    std::int32_t day = 0;
    ASSERT_TRUE(SSIsCalendarOpen(w, &day, nullptr, nullptr));
    EXPECT_EQ(day, 14);
    QTest::qWait(20);
    if (const QByteArray dir = qgetenv("TREV_GRID_SHOTS"); !dir.isEmpty())
        view->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/calendar.png"));
    // July 2024 begins on a Monday: its 20th is the Saturday of the third
    // week, in the calendar under the cell (a column a day as wide as the
    // widest day name, a row as high as the cell's; the title and the day
    // names first).
    const QRect cell = Rect(2, 2);
    int columnWidth = view->fontMetrics().horizontalAdvance(QStringLiteral("888"));
    for (const char* name : {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."})
        columnWidth = std::max(columnWidth, view->fontMetrics().horizontalAdvance(QString::fromLatin1(name)) + 6);
    const QPoint twentieth(cell.left() + 1 + 6 * columnWidth + columnWidth / 2,
                           cell.bottom() + 2 + 4 * cell.height() + cell.height() / 2);
    Recorder rec(w);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, twentieth);
    EXPECT_FALSE(SSIsCalendarOpen(w, nullptr, nullptr, nullptr));
    std::string text;
    ASSERT_TRUE(SSGetEditText(w, &text, nullptr));
    EXPECT_EQ(text, "20/07/2024");
    EXPECT_EQ(rec.Numbers(), V{SSM_EDITCHANGE});
    QTest::keyClick(view.get(), Qt::Key_F4);
    QTest::keyClick(view.get(), Qt::Key_End);
    ASSERT_TRUE(SSIsCalendarOpen(w, &day, nullptr, nullptr));
    EXPECT_EQ(day, 31);
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(Data(2, 2), "31/07/2024");
}

TEST_F(ViewTest, ACheckBoxTogglesWithTheSpaceBarAndAClickWhenActive) {
    SS_CELLTYPE ct;
    SSSetCellType(w, 1, -1, SSSetTypeCheckBox(w, &ct, 0, "Oui", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                              nullptr, 0));
    Show();
    Recorder rec(w);
    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_EQ(Data(1, 1), "1");
    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_EQ(Data(1, 1), "0");
    const std::vector<UINT> numbers = rec.Numbers();
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), SSM_DATACHANGE), 2);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, At(1, 1));
    EXPECT_EQ(Data(1, 1), "1");
    QTest::mouseClick(Port(), Qt::LeftButton, {}, At(1, 2));  // moves there first
    EXPECT_EQ(Data(1, 2), "");
}

TEST_F(ViewTest, TheClipboardKeysRoundTripABlockThroughTheSystemClipboardInBothFormats) {
    // The block format is the application's.
    const QString format = QStringLiteral("application/x-test-block");
    SSSetClipboardBlockFormat(format.toStdString());
    SSSetData(w, 1, SS_HEADER, "Réf");
    SSSetData(w, 1, 1, "a");
    SSSetData(w, 2, 1, "b");
    SSSetData(w, 1, 2, "\xC3\xA9");  // é
    SSSetData(w, 2, 2, "d");
    Show();
    QTest::mousePress(Port(), Qt::LeftButton, {}, At(1, 1));
    QTest::mouseMove(Port(), At(2, 2));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, At(2, 2));
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->data(format), QByteArray("a\tb\r\n\xC3\xA9\td\r\n"));
    EXPECT_EQ(mime->text(), QStringLiteral("Réf\tB\r\na\tb\r\né\td\r\n"));
    // Pasted elsewhere from the block format.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, At(4, 4));
    Recorder rec(w);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ((std::vector<std::string>{Data(4, 4), Data(5, 4), Data(4, 5), Data(5, 5)}),
              (std::vector<std::string>{"a", "b", "\xC3\xA9", "d"}));
    const std::vector<UINT> numbers = rec.Numbers();
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), SSM_DATACHANGE), 4);
    // Another program's text comes as text/plain only.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\tü\r\n"));
    QTest::mouseClick(Port(), Qt::LeftButton, {}, At(1, 6));
    QTest::keyClick(view.get(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Data(1, 6), "x");
    EXPECT_EQ(Data(2, 6), "\xC3\xBC");
    // Cut empties the cell; without AutoClipboard the keys do nothing here.
    QTest::keyClick(view.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Data(1, 6), "");
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(format), QByteArray("x\r\n"));
    SSSetBool(w, SSB_AUTOCLIPBOARD, SS_FALSE);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Data(1, 6), "");
    // Without a block format of the application's, a copy is text/plain alone.
    SSSetClipboardBlockFormat({});
    SSSetBool(w, SSB_AUTOCLIPBOARD, SS_TRUE);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
}

// A text wider than its cell, left or right aligned, is cut at the cell's
// edges (the right-aligned one would run over the cell painted before it);
// a cell emptied shows no text; a line break shows as a blank.
TEST_F(ViewTest, TextsAreCutAtTheirCellsEdgesAndFollowTheirChanges) {
    SS_CELLTYPE ct;
    SSSetCellType(w, 2, -1, SSSetTypeEdit(w, &ct, SS_ALIGN_HRIGHT, 0, SS_CHRSET_CHR, SS_CASE_NOCASE));
    SSSetColWidth(w, 1, 3);
    SSSetColWidth(w, 2, 3);
    SSSetData(w, 1, 1, "WWWWWWWWWWWWWWWW");
    SSSetData(w, 2, 2, "WWWWWWWWWWWWWWWW");
    Show();
    auto inked = [&](const QRect& r) {
        const QImage shot = Port()->grab(r).toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) n += shot.pixelColor(x, y).lightness() < 100;
        return n;
    };
    const QRect right = Rect(2, 1).adjusted(1, 1, -1, -1), left = Rect(1, 2).adjusted(1, 1, -1, -1);
    EXPECT_EQ(inked(right), 0);  // nothing of cell (1, 1) beyond its right edge
    EXPECT_EQ(inked(left), 0);   // nor of the right-aligned (2, 2) beyond its left one
    EXPECT_GT(inked(Rect(1, 1)), 0);
    EXPECT_GT(inked(Rect(2, 2)), 0);
    SSSetData(w, 1, 1, "");
    QApplication::processEvents();
    EXPECT_EQ(inked(Rect(1, 1).adjusted(3, 3, -3, -3)), 0);  // inside the active cell's frame
    // A line break in a cell's text shows as a blank: one line.
    SSSetData(w, 3, 1, "un\ndeux");
    SSSetData(w, 3, 2, "un deux");
    QApplication::processEvents();
    EXPECT_EQ(Port()->grab(Rect(3, 1).adjusted(1, 1, -1, -1)).toImage(),
              Port()->grab(Rect(3, 2).adjusted(1, 1, -1, -1)).toImage());
}

TEST_F(ViewTest, NothingIsPaintedWhileRedrawIsOffAndOnePaintFollowsWhenItComesBack) {
    Show();
    Recorder rec(w);
    SSSetData(w, 1, 1, "un");
    QTest::qWait(30);
    EXPECT_EQ(Count(rec, WM_PAINT), 1u);
    rec.log.clear();
    SSSetBool(w, SSB_REDRAW, SS_FALSE);
    SSSetData(w, 1, 1, "deux");
    QTest::keyClicks(view.get(), QStringLiteral("abc"));
    view->update();
    QTest::qWait(30);
    EXPECT_EQ(Count(rec, WM_PAINT), 0u);
    EXPECT_EQ(Count(rec, WM_ERASEBKGND), 0u);
    SSSetBool(w, SSB_REDRAW, SS_TRUE);
    QTest::qWait(30);
    EXPECT_EQ(Count(rec, WM_PAINT), 1u);
    // Off and on again with nothing changed meanwhile: nothing to paint.
    SSSetBool(w, SSB_REDRAW, SS_FALSE);
    SSSetBool(w, SSB_REDRAW, SS_TRUE);
    QTest::qWait(30);
    EXPECT_EQ(Count(rec, WM_PAINT), 1u);
}

// The rows that the application loads for a paint, inside a batch that
// turns redraw off until its posted end (as the grid control does), are
// painted by that paint: the switch coming back on paints nothing more.
TEST_F(ViewTest, RowsLoadedForAPaintInARedrawBatchAreNotPaintedTwice) {
    SSSetBool(w, SSB_VIRTUALMODE, SS_TRUE);
    Recorder rec(w);
    rec.onMessage = [&](HWND h, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
        if (msg != SSM_QUERYDATA) return false;
        auto* q = reinterpret_cast<SS_QUERYDATA*>(lp);
        SSSetBool(h, SSB_REDRAW, SS_FALSE);
        for (std::int32_t r = q->Row; r < q->Row + q->RowsNeeded; ++r) SSSetData(h, 1, r, "chargé");
        q->RowsLoaded = q->RowsNeeded;
        QMetaObject::invokeMethod(view.get(), [h] { SSSetBool(h, SSB_REDRAW, SS_TRUE); }, Qt::QueuedConnection);
        return true;
    };
    Show();
    QTest::qWait(30);
    EXPECT_EQ(Data(1, 2), "chargé");
    // A page down brings rows never asked: one paint loads and shows them.
    rec.log.clear();
    SSUserScroll(w, SS_TRUE, SB_PAGEDOWN);
    QTest::qWait(30);
    EXPECT_EQ(Count(rec, SSM_QUERYDATA), 1u);
    EXPECT_EQ(Count(rec, WM_PAINT), 1u);
}

// A procedure that handles WM_PAINT: the update rectangle comes with the
// message, and the library's painting runs when the procedure calls it.
TEST_F(ViewTest, ASubclassSeesThePaintWithItsUpdateRectangleAndPaintsAroundTheDefaultPainting) {
    SSSetData(w, 1, 1, "texte");
    Show({300, 200});
    bool callDefault = true;
    std::vector<RECT> updates;
    Recorder rec(w);
    rec.onMessage = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
        if (msg == WM_ERASEBKGND) return result = 255, true;
        if (msg != WM_PAINT) return false;
        updates.push_back(reinterpret_cast<const SS_PAINT*>(lp)->Update);
        if (callDefault) SpreadSheetProc(h, msg, wp, lp);
        QPainter* p = SSViewPainter(static_cast<std::uint32_t>(wp));
        EXPECT_TRUE(p);
        if (p) p->fillRect(0, 0, 8, 8, Qt::green);
        return result = 0, true;
    };
    view->viewport()->repaint();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].right - updates[0].left, view->viewport()->width());
    EXPECT_EQ(updates[0].bottom - updates[0].top, view->viewport()->height());
    // The dark pixels of the text of cell (1, 1).
    auto inked = [&](const QImage& image) {
        int n = 0;
        const QRect r = Rect(1, 1).adjusted(3, 3, -3, -3);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += image.pixelColor(x, y).alpha() == 255 && image.pixelColor(x, y).lightness() < 100;
        return n;
    };
    QImage shot = view->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_GT(inked(shot), 10);
    EXPECT_FALSE(SSViewPainter(static_cast<std::uint32_t>(updates.size())));  // no paint runs now
    // A part of the view: its rectangle.
    updates.clear();
    view->viewport()->repaint(Rect(2, 2));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].left, Rect(2, 2).left());
    EXPECT_EQ(updates[0].bottom, Rect(2, 2).bottom() + 1);
    // Without the default painting only the procedure's own shows.
    callDefault = false;
    shot = QImage(view->viewport()->size(), QImage::Format_ARGB32);
    shot.fill(Qt::magenta);
    view->viewport()->render(&shot, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(At(2, 2)), QColor(Qt::magenta));
    EXPECT_EQ(inked(shot), 0);
}

// A million-row virtual grid of owner-drawn cells: the rows in sight are
// asked for once, and only the cells in sight are drawn.
TEST_F(ViewTest, OnlyTheCellsInSightArePaintedAndOnlyTheRowsComingIntoSightAreAsked) {
    SSSetMaxCols(w, 61);
    SSSetMaxRows(w, 1000000);
    SSSetBool(w, SSB_VIRTUALMODE, SS_TRUE);
    SS_CELLTYPE ct;
    SSSetCellType(w, -1, -1, SSSetTypeOwnerDraw(w, &ct, 0));
    std::set<std::pair<std::int32_t, std::int32_t>> drawn;
    struct Query {
        std::int32_t row, needed;
        std::int16_t direction;
    };
    std::vector<Query> queries;
    Recorder rec(w);
    rec.onMessage = [&](HWND h, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
        if (msg == SSM_DRAWITEM) {
            const SS_DRAWITEM item = *reinterpret_cast<const SS_DRAWITEM*>(lp);
            drawn.emplace(std::int32_t{item.Col}, std::int32_t{item.Row});
        }
        if (msg == SSM_QUERYDATA) {
            auto* q = reinterpret_cast<SS_QUERYDATA*>(lp);
            queries.push_back({q->Row, q->RowsNeeded, q->Direction});
            for (std::int32_t r = q->Row; r < q->Row + q->RowsNeeded; ++r) SSSetData(h, 1, r, "ligne");
            q->RowsLoaded = q->RowsNeeded;
        }
        return false;
    };
    Show({500, 300});
    std::int32_t right = 0, bottom = 0;
    SSGetBottomRightCell(w, &right, &bottom);
    ASSERT_LT(bottom, 30);
    ASSERT_LT(right, 20);
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(right * bottom));
    EXPECT_EQ(drawn.rbegin()->first, right);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].row, 1);
    EXPECT_EQ(queries[0].needed, bottom);
    EXPECT_EQ(queries[0].direction, SS_VQUERY_FIRST);
    // A page down through the scroll bar: the new rows only.
    drawn.clear();
    rec.log.clear();
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QTest::qWait(30);
    ASSERT_EQ(rec.log.front().msg, WM_VSCROLL);
    EXPECT_EQ(rec.log.front().wParam & 0xFFFF, SB_PAGEDOWN);
    std::int32_t top = 0, left = 0;
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_GT(top, 1);
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[1].row, bottom + 1);
    EXPECT_EQ(queries[1].direction, SS_VQUERY_DOWN);
    EXPECT_EQ(Data(1, bottom + 1), "ligne");
    for (const auto& [c, r] : drawn) EXPECT_GE(r, top);
    // The thumb dragged to row 500000 (beyond 16 bits) and released there.
    QScrollBar* bar = view->verticalScrollBar();
    rec.log.clear();
    bar->setSliderDown(true);
    bar->setSliderPosition(500000);
    bar->setSliderDown(false);
    QTest::qWait(30);
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_EQ(top, 500000);
    std::vector<std::uint16_t> codes;
    for (const Message& m : rec.log)
        if (m.msg == WM_VSCROLL) codes.push_back(static_cast<std::uint16_t>(m.wParam & 0xFFFF));
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(queries.back().row, 500000);
}

TEST_F(ViewTest, DraggingAHeaderEdgeResizesAsTheUserResizeOptionsAllow) {
    Show();
    Recorder rec(w);
    double before = 0, after = 0;
    SSGetColWidth(w, 2, &before);
    const QRect header = Rect(2, SS_HEADER);
    const QPoint edge(header.right(), header.center().y());
    QTest::mouseMove(Port(), edge);
    EXPECT_EQ(Port()->cursor().shape(), Qt::SplitHCursor);
    QTest::mouseMove(Port(), header.center());
    EXPECT_FALSE(Port()->testAttribute(Qt::WA_SetCursor));  // the cursor of the widgets around
    QTest::mousePress(Port(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(Port(), edge + QPoint(21, 0));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, edge + QPoint(21, 0));
    SSGetColWidth(w, 2, &after);
    EXPECT_EQ(Rect(2, 1).width(), header.width() + 21);
    EXPECT_GT(after, before);
    auto n = rec.Notifications();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].msg, SSM_COLWIDTHCHANGE);
    // A row's bottom edge in the row header.
    const QRect rowHeader = Rect(SS_HEADER, 3);
    QTest::mousePress(Port(), Qt::LeftButton, {}, QPoint(rowHeader.center().x(), rowHeader.bottom()));
    QTest::mouseMove(Port(), QPoint(rowHeader.center().x(), rowHeader.bottom() + 10));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, QPoint(rowHeader.center().x(), rowHeader.bottom() + 10));
    EXPECT_EQ(SSGetRowHeight(w, 3), rowHeader.height() + 10);
    EXPECT_EQ(rec.Notifications().back().msg, SSM_ROWHEIGHTCHANGE);
    // Without column resizing the same press selects the column.
    SSSetUserResize(w, 2);
    rec.log.clear();
    QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(Rect(2, SS_HEADER).right() - 1, header.center().y()));
    SS_CELLCOORD ul, lr;
    ASSERT_TRUE(SSGetSelectBlock(w, &ul, &lr));
    EXPECT_EQ(ul.Col, 2);
    EXPECT_EQ(ul.Row, -1);
}

TEST_F(ViewTest, AResolvedTextTipShowsWhatTheFetchGave) {
    SSSetData(w, 2, 2, "court");
    SSSetTextTip(w, 1, 20, nullptr, -1, -1);
    Recorder rec(w);
    rec.onMessage = [&](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
        if (msg != SSM_TEXTTIPFETCH) return false;
        auto* fetch = reinterpret_cast<SS_TEXTTIPFETCH*>(lp);
        EXPECT_EQ(fetch->ShowTip, 0);  // the text fits its cell
        EXPECT_STREQ(fetch->Text, "court");
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 7);
        std::memcpy(GlobalLock(block), "Astuce", 7);
        GlobalUnlock(block);
        fetch->TextBlock = block;
        fetch->ShowTip = -1;
        return true;
    };
    Show();
    QTest::mouseMove(Port(), At(2, 2));
    QLabel* tip = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* label = qobject_cast<QLabel*>(top); label && label->isVisible()) tip = label;
        return tip != nullptr;
    }));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), QStringLiteral("Astuce"));
    QTest::mouseMove(Port(), At(4, 4));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, 1000));  // (a window system moves later)
    // Nor does it stay over cells that the program scrolled away.
    QTest::mouseMove(Port(), At(2, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }));
    SSSetActiveCell(w, 1, 80);  // scrolls it into sight
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, 1000));
}

TEST_F(ViewTest, FontsAndCheckBoxPicturesComeFromTheResolversAndTheRowsFollowTheCellsFont) {
    QFont big = QApplication::font();
    big.setPixelSize(30);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    SSSetViewResolvers([&](HFONT f) { return f == 7 ? std::optional<QFont>(big) : std::nullopt; },
                       [&](std::uint32_t p) { return p == 5 ? std::optional<QPixmap>(blue) : std::nullopt; });
    SS_CELLTYPE ct;
    const std::uint32_t picture = 5;
    SSSetCellType(w, 3, 3, SSSetTypeCheckBox(w, &ct, 0, nullptr, &picture, 6, nullptr, 0, nullptr, 0, nullptr, 0,
                                             nullptr, 0, nullptr, 0));
    Show();
    const std::int32_t before = SSGetRowHeight(w, 1);
    SSSetFont(w, -1, -1, 7, SS_TRUE);
    QTest::qWait(30);
    EXPECT_EQ(SSGetRowHeight(w, 1), QFontMetrics(big).height() + 4);
    EXPECT_GT(SSGetRowHeight(w, 1), before);
    const QImage shot = view->viewport()->grab().toImage();
    const QRect box = Rect(3, 3);
    bool sawBlue = false;
    for (int x = box.left(); x <= box.right(); ++x) sawBlue |= shot.pixelColor(x, box.center().y()) == QColor(Qt::blue);
    EXPECT_TRUE(sawBlue);  // the picture of the unchecked box
    SSSetViewResolvers(nullptr, nullptr);
}

TEST_F(ViewTest, TheScrollBarsFollowTheirOptions) {
    Show();
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100 - bar->pageStep() + 1);  // the last row whole at the bottom (a page: the rows in sight whole)
    SSSetBool(w, SSB_SCROLLBARMAXALIGN, SS_FALSE);
    QTest::qWait(20);
    EXPECT_EQ(bar->maximum(), 100);
    SSSetBool(w, SSB_SCROLLBARSHOWMAX, SS_FALSE);  // as far as the data reaches
    SSSetData(w, 1, 40, "fin");
    QTest::qWait(20);
    EXPECT_EQ(bar->maximum(), 40);
    SSSetFreeze(w, 0, 3);
    QTest::qWait(20);
    EXPECT_EQ(bar->minimum(), 4);
    SSSetBool(w, SSB_VERTSCROLLBAR, SS_FALSE);
    QTest::qWait(20);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
    // With the extended mode a bar shows only when the grid does not fit.
    view.reset();
    SSDestroyWindow(w);
    w = SSCreateWindow(SS_OPT_SCROLLBAREXTMODE);
    SSSetMaxCols(w, 3);
    SSSetMaxRows(w, 500);
    Show();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
}

TEST_F(ViewTest, TabMovesToTheNextCellWhileTheGridTakesIt) {
    SSSetBool(w, SSB_PROCESSTAB, SS_TRUE);
    Show();
    QTest::keyClick(view.get(), Qt::Key_Tab);
    QTest::keyClick(view.get(), Qt::Key_Tab);
    QTest::keyClick(view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    std::int32_t col = 0, row = 0;
    SSGetActiveCell(w, &col, &row);
    EXPECT_EQ(col, 2);
    EXPECT_TRUE(view->hasFocus());
}

TEST_F(ViewTest, TheMiddleButtonAndTheWheelReachTheWindowAsTheirMessages) {
    Show();
    Recorder rec(w);
    QTest::mousePress(Port(), Qt::MiddleButton, {}, QPoint(50, 40));
    QTest::mouseRelease(Port(), Qt::MiddleButton, {}, QPoint(50, 40));
    ASSERT_GE(rec.log.size(), 2u);
    EXPECT_EQ(rec.log[0].msg, WM_MBUTTONDOWN);
    EXPECT_EQ(rec.log[0].lParam, LPARAM{50 | (40 << 16)});
    EXPECT_EQ(rec.log[0].wParam & MK_MBUTTON, MK_MBUTTON);
    EXPECT_EQ(rec.log[1].msg, WM_MBUTTONUP);
    QWheelEvent wheel(QPointF(50, 40), Port()->mapToGlobal(QPointF(50, 40)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Port(), &wheel);
    std::int32_t left = 0, top = 0;
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_EQ(top, 4);
}

// On a system whose decimal separator is the comma, '.' and the keypad's
// decimal key (whether the layout gives '.' or ',') enter it in number cells;
// a text that is no number of the cell is refused and the cell keeps its
// value. In a text cell the keypad's key types what the layout gives.
TEST_F(ViewTest, ThePointAndTheKeypadDecimalKeyEnterTheDecimalSeparatorInNumberCells) {
    const SS_FLOATFORMAT french{0, ',', ' '};
    SSSetDefFloatFormat(w, &french);
    SS_CELLTYPE ct;
    SSSetCellType(w, 1, -1, SSSetTypeFloatExt(w, &ct, 0, 9, 2, -1e6, 1e6, nullptr));
    SSSetCellType(w, 2, -1, SSSetTypeFloatExt(w, &ct, 0, 9, 0, -1e6, 1e6, nullptr));
    SSSetCellType(w, 3, -1, SSSetTypeIntegerExt(w, &ct, 0, -1000, 1000, 0, 1));
    SSSetCellType(w, 4, -1, SSSetTypeEdit(w, &ct, 0, 20, SS_CHRSET_CHR, SS_CASE_NOCASE));
    Show();
    struct Case {
        std::int32_t col;
        const char* typed;  // 'k' and 'K' for the keypad's decimal key giving '.' and ','
        const char* kept;
    } cases[] = {
        {1, "12.5", "12,50"}, {1, "12k5", "12,50"}, {1, "12K5", "12,50"}, {1, "12,5", "12,50"},
        {1, "1.2.5", "7,00"}, {1, ".", "7,00"},     {1, "-", "7,00"},     {2, "12.4", "12"},
        {3, "12.5", "7"},     {3, "42", "42"},      {4, "aKb", "a,b"},    {4, "akb", "a.b"},
    };
    for (const Case& c : cases) {
        SSSetData(w, c.col, 1, "7");
        SSSetActiveCell(w, c.col, 1);
        for (const char* k = c.typed; *k; ++k) {
            if (*k == 'k')
                QTest::keyClick(view.get(), Qt::Key_Period, Qt::KeypadModifier);
            else if (*k == 'K')
                QTest::keyClick(view.get(), Qt::Key_Comma, Qt::KeypadModifier);
            else
                QTest::keyClick(view.get(), *k);
        }
        QTest::keyClick(view.get(), Qt::Key_Return);
        EXPECT_EQ(Data(c.col, 1), c.kept) << c.col << " " << c.typed;
    }
}

// In a date column of 11 characters the drop-down button of the active
// cell hides none of the date, shown or edited.
TEST_F(ViewTest, TheButtonOfADateColumnOf11CharactersHidesNoneOfTheDate) {
    SS_CELLTYPE ct;
    SSSetCellType(w, 2, -1, SSSetTypeDate(w, &ct, 0, nullptr, nullptr, nullptr));
    SSSetColWidth(w, 2, 11);
    SSSetData(w, 2, 2, "21/09/2024");
    SSSetButtonDrawMode(w, 1);  // on the active cell
    Show();
    const QRect cell = Rect(2, 2);
    const int textRight = cell.left() + 2 + view->fontMetrics().horizontalAdvance(QStringLiteral("21/09/2024"));
    // The text's pixels, inside the active cell's frame.
    auto text = [&] {
        const QImage image = Port()->grab(QRect(QPoint(cell.left() + 3, cell.top() + 3), QPoint(textRight, cell.bottom() - 3)))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        return image;
    };
    SSSetActiveCell(w, 1, 1);
    QApplication::processEvents();
    const QImage plain = text();
    SSSetActiveCell(w, 2, 2);
    QApplication::processEvents();
    EXPECT_EQ(text(), plain);
    // With TREV_GRID_SHOTS set to a folder, the cell is saved there shown and
    // edited (date-<dpi>-active.png, date-<dpi>-edited.png).
    const QByteArray shots = qgetenv("TREV_GRID_SHOTS");
    auto save = [&](const char* what) {
        const QImage shot = Port()->grab(cell.adjusted(-4, -4, 4, 4)).toImage();
        if (!shots.isEmpty())
            shot.save(QString::fromLocal8Bit(shots) +
                      QStringLiteral("/date-%1-%2.png").arg(qRound(shot.devicePixelRatio() * 96)).arg(QLatin1String(what)));
    };
    save("active");
    QTest::keyClick(view.get(), Qt::Key_F2);
    QApplication::processEvents();
    save("edited");
    const QImage edited = text();
    EXPECT_EQ(edited.copy(0, 0, edited.width() - 2, edited.height()), plain.copy(0, 0, plain.width() - 2, plain.height()));
}

// Typing into a picture cell puts in the mask's literals; a text that does
// not fill the mask is refused with the sign of it (SSN_INVALIDDATA).
TEST_F(ViewTest, APictureMaskPutsInItsLiteralsAsTheUserTypes) {
    SS_CELLTYPE ct;
    SSSetCellType(w, 1, -1, SSSetTypePic(w, &ct, 0, "99-AA"));
    SSSetData(w, 1, 1, "12-AB");
    Show();
    Recorder rec(w);
    QTest::keyClicks(view.get(), QStringLiteral("77ZZ"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(Data(1, 1), "77-ZZ");
    SSSetActiveCell(w, 1, 1);
    QTest::keyClicks(view.get(), QStringLiteral("77-Z"));
    std::string text;
    std::size_t caret = 0;
    ASSERT_TRUE(SSGetEditText(w, &text, &caret));
    EXPECT_EQ(text, "77-Z");
    rec.log.clear();
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(Data(1, 1), "77-ZZ");
    EXPECT_TRUE(std::any_of(rec.log.begin(), rec.log.end(), [](const Message& m) { return m.Code() == SSN_INVALIDDATA; }));
}

// The active cell's frame is as thick on every side at 96 dpi and at the
// scales of larger screens, in whole pixels.
TEST_F(ViewTest, TheActiveCellsFrameIsAsThickOnEverySideAtAnyScale) {
    Show();
    SSSetActiveCell(w, 3, 3);
    QApplication::processEvents();
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        QImage image(Port()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        Port()->render(&image);
        const QRect cell = Rect(3, 3);
        const QPoint mid(qRound(cell.center().x() * ratio), qRound(cell.center().y() * ratio));
        // The dark run met first from outside the cell on each side.
        auto run = [&](QPoint from, QPoint step) {
            QPoint at = from;
            int n = 0;
            for (int i = 0; i < 12 && n == 0; ++i, at += step)
                while (image.pixelColor(at).lightness() < 80) ++n, at += step;
            return n;
        };
        const int left = run(QPoint(qRound(cell.left() * ratio) - 1, mid.y()), {1, 0});
        const int right = run(QPoint(qRound((cell.right() + 1) * ratio), mid.y()), {-1, 0});
        const int top = run(QPoint(mid.x(), qRound(cell.top() * ratio) - 1), {0, 1});
        const int bottom = run(QPoint(mid.x(), qRound((cell.bottom() + 1) * ratio)), {0, -1});
        EXPECT_EQ(left, static_cast<int>(2 * ratio)) << ratio;
        EXPECT_EQ(right, left) << ratio;
        EXPECT_EQ(top, left) << ratio;
        EXPECT_EQ(bottom, left) << ratio;
    }
}

// A click on a scroll bar's arrow: the line down (right) one, else the up (left) one.
void ClickArrow(QScrollBar* bar, bool forward) {
    const QRect arrow = trev::test::ScrollBarPart(bar, forward ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
    ASSERT_TRUE(arrow.isValid());
    QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
}

void Wheel(QWidget* port, int turn, Qt::KeyboardModifiers mods = {}, bool horizontal = false) {
    const QPoint delta = horizontal ? QPoint(turn, 0) : QPoint(0, turn);
    QWheelEvent wheel(QPointF(50, 40), port->mapToGlobal(QPointF(50, 40)), {}, delta, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &wheel);
}

// With the bars aligned to the end, the arrows and the wheel stop where the
// keys leave the last row and column: in sight whole at the bottom right.
TEST_F(ViewTest, TheArrowsAndTheWheelStopWhereTheKeysLeaveTheLastRowAndColumn) {
    Show();
    ASSERT_TRUE(SSGetBool(w, SSB_SCROLLBARMAXALIGN));
    // The keys: to the last cell and back home.
    SSSetActiveCell(w, 19, 99);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Right);
    std::int32_t keysLeft = 0, keysTop = 0;
    SSGetTopLeftCell(w, &keysLeft, &keysTop);
    ASSERT_GT(keysLeft, 1);
    ASSERT_GT(keysTop, 1);
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    QApplication::processEvents();
    std::int32_t left = 0, top = 0;
    for (int i = 0; i < 30; ++i) ClickArrow(view->horizontalScrollBar(), true);
    for (int i = 0; i < 120; ++i) ClickArrow(view->verticalScrollBar(), true);
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_EQ(left, keysLeft);
    EXPECT_EQ(top, keysTop);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), keysTop);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), keysLeft);
    // The wheel from the top.
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 40; ++i) Wheel(Port(), -120);
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_EQ(top, keysTop);
    // Sideways: the wheel with Shift, and a horizontal wheel.
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    Wheel(Port(), -120, Qt::ShiftModifier);
    Wheel(Port(), -240, {}, true);
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_EQ(left, 4);
    EXPECT_EQ(top, 1);
    for (int i = 0; i < 40; ++i) Wheel(Port(), -120, {}, true);
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_EQ(left, keysLeft);
    Wheel(Port(), 120, Qt::ShiftModifier);
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_EQ(left, keysLeft - 1);
    for (int i = 0; i < 40; ++i) Wheel(Port(), -120);
    // A line up from there goes back one.
    ClickArrow(view->verticalScrollBar(), false);
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_EQ(top, keysTop - 1);
}

// Ctrl+Home with frozen rows and columns shows the first scrolled row and
// column beside them, not only the first cell.
TEST_F(ViewTest, CtrlHomeWithFrozenRowsAndColumnsShowsTheTopLeft) {
    SSSetMaxRows(w, 10000);
    SSSetFreeze(w, 2, 3);
    Show();
    SSSetActiveCell(w, 20, 10000);
    QTest::keyClick(view.get(), Qt::Key_Up);
    std::int32_t left = 0, top = 0;
    SSGetTopLeftCell(w, &left, &top);
    ASSERT_GT(top, 9000);
    ASSERT_GT(left, 3);
    Recorder rec(w);
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    std::int32_t col = 0, row = 0;
    SSGetActiveCell(w, &col, &row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    SSGetTopLeftCell(w, &left, &top);
    EXPECT_EQ(left, 3);
    EXPECT_EQ(top, 4);
    EXPECT_TRUE(std::any_of(rec.log.begin(), rec.log.end(), [](const Message& m) { return m.Code() == SSN_TOPLEFTCHANGE; }));
}

}  // namespace
}  // namespace gridlib::test
