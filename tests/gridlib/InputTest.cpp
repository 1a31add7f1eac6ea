// What the visible grid's input does in the library, driven headless through
// the window messages: typed characters beyond ASCII, the library's own
// clipboard keys, edge drags, the drop-down button, the wheel, row heights
// and hidden headers in the geometry.
#include <string>
#include <vector>

#include "gridlib/UserActions.h"
#include "tests/gridlib/GridFixture.h"

namespace gridlib::test {
namespace {

using V = std::vector<UINT>;

LPARAM Pixel(std::int32_t x, std::int32_t y) { return static_cast<LPARAM>((x & 0xFFFF) | ((y & 0xFFFF) << 16)); }

class InputTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        SSSetClientSize(w, 4000, 2000);
        rec = std::make_unique<Recorder>(w);
    }
    void TearDown() override {
        SSSetClipboardHooks(nullptr, nullptr);
        GridTest::TearDown();
    }
    V Take() {
        const V n = rec->Numbers();
        rec->log.clear();
        return n;
    }
    RECT Rect(std::int32_t col, std::int32_t row) const {
        RECT rc{};
        EXPECT_TRUE(SSGetCellRect(w, col, row, &rc));
        return rc;
    }
    // A fake system clipboard.
    void UseClipboard() {
        SSSetClipboardHooks(
            [this](const std::string& block, const std::string& withHeaders) {
                copied = block, copiedWithHeaders = withHeaders;
                return true;
            },
            [this](std::string* text) {
                *text = clipboard;
                return !clipboard.empty();
            });
    }
    std::unique_ptr<Recorder> rec;
    std::string copied, copiedWithHeaders, clipboard;
};

// What a cell keeps of a typed UTF-8 text.
TEST_F(InputTest, TypedCharactersGoInAsUtf8WithLengthsCaseAndCharacterSetsByCharacter) {
    struct Case {
        const char* what;
        std::int16_t maxLength, charSet, charCase;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"the length counts characters", 3, SS_CHRSET_CHR, SS_CASE_NOCASE, "\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xB9", "\xC3\xA9\xC3\xA8\xC3\xA0"},
        {"upper case of Latin letters", 0, SS_CHRSET_CHR, SS_CASE_UCASE, "\xC3\xA9t\xC3\xA9 \xC5\x93", "\xC3\x89T\xC3\x89 \xC5\x92"},
        {"lower case of Latin letters", 0, SS_CHRSET_CHR, SS_CASE_LCASE, "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
        {"letters take accented letters", 0, SS_CHRSET_ALPHA, SS_CASE_NOCASE, "a1\xC3\xA9-\xE2\x82\xAC", "a\xC3\xA9"},
        {"digits take no letter", 0, SS_CHRSET_NUM, SS_CASE_NOCASE, "1\xC3\xA9" "2", "12"},
        {"a byte that starts no character stands for itself", 0, SS_CHRSET_CHR, SS_CASE_NOCASE, "R\xE9" "f", "R\xC3\xA9" "f"},
    };
    SS_CELLTYPE ct;
    for (const Case& c : cases) {
        SSSetCellType(w, 1, 1, SSSetTypeEdit(w, &ct, 0, c.maxLength, c.charSet, c.charCase));
        SSSetActiveCell(w, 1, 1);
        SSUserType(w, c.typed);
        SSUserKey(w, VK_RETURN);
        EXPECT_EQ(Data(1, 1), c.kept) << c.what;
    }
    // The caret, Backspace and Delete step over whole characters.
    SSSetCellType(w, 1, 1, SSSetTypeEdit(w, &ct, 0, 0, SS_CHRSET_CHR, SS_CASE_NOCASE));
    SSUserType(w, "a\xC3\xA9z");
    SSUserKey(w, VK_LEFT);
    SSUserKey(w, VK_LEFT);
    SSUserType(w, "x");
    std::string text;
    std::size_t caret = 0;
    ASSERT_TRUE(SSGetEditText(w, &text, &caret));
    EXPECT_EQ(text, "ax\xC3\xA9z");
    SSUserKey(w, VK_DELETE);
    SSUserChar(w, 8);
    ASSERT_TRUE(SSGetEditText(w, &text, &caret));
    EXPECT_EQ(text, "az");
    EXPECT_EQ(caret, 1u);
    // A picture cell takes ASCII only.
    SSUserKey(w, VK_ESCAPE);
    SSSetCellType(w, 2, 1, SSSetTypePic(w, &ct, 0, "AA"));
    SSSetActiveCell(w, 2, 1);
    SSUserType(w, "\xC3\xA9" "ab");
    SSUserKey(w, VK_RETURN);
    EXPECT_EQ(Data(2, 1), "ab");
}

TEST_F(InputTest, TheClipboardKeysCopyCutAndPasteTheBlockOrTheActiveCell) {
    UseClipboard();
    SSSetData(w, 2, SS_HEADER, "Calibre");
    SSSetData(w, 2, 2, "10");
    SSSetData(w, 3, 2, "B");
    SSSetData(w, 2, 3, "16");
    const SS_CELLCOORD ul{2, 2}, lr{3, 3};
    SSSetSelectBlock(w, &ul, &lr);
    SSUserChar(w, 3);  // Ctrl+C
    EXPECT_EQ(copied, "10\tB\r\n16\t\r\n");
    EXPECT_EQ(copiedWithHeaders, "Calibre\tC\r\n10\tB\r\n16\t\r\n");
    Take();
    // Cut: every cell that held a text is emptied with its data change.
    SSUserKey(w, VK_DELETE, SS_SHIFT);
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN, SSM_DATACHANGE, SSM_DATACHANGE, SSM_DATACHANGE}));
    EXPECT_EQ(Data(2, 2), "");
    EXPECT_EQ(Data(2, 3), "");
    // Paste within the selected block, from its top-left cell: the rules of
    // each cell apply, locked cells keep their text while protected.
    SS_CELLTYPE ct;
    SSSetCellType(w, 2, 3, SSSetTypeIntegerExt(w, &ct, 0, 0, 100, 0, 1));
    SSSetData(w, 3, 3, "gard\xC3\xA9");
    SSSetLock(w, 3, 3, SS_TRUE);
    clipboard = "a\tb\tc\r\nx\ty\r\nz\r\n";
    SSUserKey(w, VK_INSERT, SS_SHIFT);
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN, SSM_DATACHANGE, SSM_DATACHANGE}));
    EXPECT_EQ(Data(2, 2), "a");
    EXPECT_EQ(Data(3, 2), "b");
    EXPECT_EQ(Data(4, 2), "");          // outside the block
    EXPECT_EQ(Data(2, 3), "");          // "x" is no integer
    EXPECT_EQ(Data(3, 3), "gard\xC3\xA9");  // locked
    EXPECT_EQ(Data(2, 4), "");
    // Without a block: from the active cell as far as the text reaches.
    SSDeSelectBlock(w);
    SSSetActiveCell(w, 5, 5);
    SSUserChar(w, 22);
    EXPECT_EQ(Data(5, 5), "a");
    EXPECT_EQ(Data(7, 5), "c");
    EXPECT_EQ(Data(5, 7), "z");
    // With the option off the keys do nothing.
    SSSetBool(w, SSB_AUTOCLIPBOARD, SS_FALSE);
    copied.clear();
    SSUserKey(w, VK_INSERT, SS_CTRL);
    SSUserChar(w, 24);
    EXPECT_EQ(copied, "");
    EXPECT_EQ(Data(5, 5), "a");
}

TEST_F(InputTest, InAnEditTheClipboardKeysWorkOnTheEditedText) {
    UseClipboard();
    SS_CELLTYPE ct;
    SSSetCellType(w, 1, 1, SSSetTypeEdit(w, &ct, 0, 6, SS_CHRSET_ALPHA, SS_CASE_UCASE));
    SSUserType(w, "ab");
    SSUserKey(w, VK_LEFT);
    clipboard = "x1y\xC3\xA9zzz\tsuite\r\n";
    Take();
    SSUserChar(w, 22);
    EXPECT_EQ(Take(), (V{SSM_KEYPRESS, SSM_EDITCHANGE}));
    std::string text;
    ASSERT_TRUE(SSGetEditText(w, &text, nullptr));
    EXPECT_EQ(text, "AXY\xC3\x89ZB");  // the first cell, through the cell's rules, up to its length
    SSUserChar(w, 3);
    EXPECT_EQ(copied, "AXY\xC3\x89ZB");
    SSUserChar(w, 24);
    ASSERT_TRUE(SSGetEditText(w, &text, nullptr));
    EXPECT_EQ(text, "");
    SSUserKey(w, VK_ESCAPE);
    EXPECT_EQ(Data(1, 1), "");
}

TEST_F(InputTest, DraggingAnEdgeResizesItAndReleasingTellsTheOwner) {
    const RECT header = Rect(3, SS_HEADER);
    const std::int32_t y = (header.top + header.bottom) / 2, before = header.right - header.left;
    SSSendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, Pixel(header.right - 1, y));
    SSSendMessage(w, WM_MOUSEMOVE, MK_LBUTTON, Pixel(header.right + 29, y));
    EXPECT_EQ(Take(), V{});  // no selection, no click; the width follows the mouse
    EXPECT_EQ(Rect(3, 1).right - Rect(3, 1).left, before + 30);
    SSSendMessage(w, WM_LBUTTONUP, 0, Pixel(header.right + 29, y));
    const auto n = rec->Notifications();
    ASSERT_EQ(n.size(), 1u);
    ASSERT_EQ(n[0].msg, SSM_COLWIDTHCHANGE);
    EXPECT_EQ(n[0].As<SS_COLWIDTHCHANGE>().Col1, 3);
    EXPECT_EQ(n[0].As<SS_COLWIDTHCHANGE>().Col2, 3);
    Take();
    // A row edge; the height moves up with its row when rows above go.
    const RECT rowHeader = Rect(SS_HEADER, 4);
    const std::int32_t x = (rowHeader.left + rowHeader.right) / 2;
    SSSendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, Pixel(x, rowHeader.bottom));
    SSSendMessage(w, WM_MOUSEMOVE, MK_LBUTTON, Pixel(x, rowHeader.bottom + 13));
    SSSendMessage(w, WM_LBUTTONUP, 0, Pixel(x, rowHeader.bottom + 13));
    EXPECT_EQ(Take(), V{SSM_ROWHEIGHTCHANGE});
    EXPECT_EQ(SSGetRowHeight(w, 4), 17 + 13);
    EXPECT_EQ(Rect(1, 5).top, Rect(1, 4).top + 30);
    SSDelRow(w, 2);
    EXPECT_EQ(SSGetRowHeight(w, 3), 30);
    EXPECT_EQ(SSGetRowHeight(w, 4), 17);
    // Not allowed: the press is an ordinary one (it selects the column).
    SSSetUserResize(w, 2);
    SSSendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, Pixel(Rect(3, SS_HEADER).right - 1, y));
    SSSendMessage(w, WM_LBUTTONUP, 0, Pixel(Rect(3, SS_HEADER).right - 1, y));
    EXPECT_EQ(Take(), (V{Cmd(SSN_BLOCKSELECTED), Cmd(SSN_SELCHANGE), SSM_CLICK}));
    HWND fixed = SSCreateWindow(SS_OPT_NORESIZE);
    SSSetClientSize(fixed, 4000, 2000);
    RECT rc;
    SSGetCellRect(fixed, 3, SS_HEADER, &rc);
    SSSendMessage(fixed, WM_LBUTTONDOWN, MK_LBUTTON, Pixel(rc.right - 1, y));
    SSSendMessage(fixed, WM_MOUSEMOVE, MK_LBUTTON, Pixel(rc.right + 20, y));
    SSGetCellRect(fixed, 3, SS_HEADER, &rc);
    EXPECT_EQ(rc.right - rc.left, before);
    SSDestroyWindow(fixed);
}

TEST_F(InputTest, TheDropDownButtonOpensTheListWhereTheButtonDrawModeShowsIt) {
    SS_CELLTYPE ct;
    SSSetCellType(w, 2, -1, SSSetTypeComboBoxEx(w, &ct, 0, "Un\tDeux\t", 0, 0, 0, 0, 0));
    auto clickButton = [&](std::int32_t row) {
        const RECT rc = Rect(2, row);
        SSSendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, Pixel(rc.right - 2, (rc.top + rc.bottom) / 2));
        SSSendMessage(w, WM_LBUTTONUP, 0, Pixel(rc.right - 2, (rc.top + rc.bottom) / 2));
    };
    clickButton(1);  // mode 0: every drop-down cell shows its button
    EXPECT_TRUE(SSIsDroppedDown(w, nullptr));
    clickButton(1);  // the open list's own button closes it
    EXPECT_FALSE(SSIsDroppedDown(w, nullptr));
    SSSetButtonDrawMode(w, 1);  // the active cell only
    SSUserKey(w, VK_ESCAPE);
    clickButton(3);
    EXPECT_FALSE(SSIsDroppedDown(w, nullptr));
    clickButton(3);
    EXPECT_TRUE(SSIsDroppedDown(w, nullptr));
    // A click elsewhere in the cell opens nothing.
    SSUserKey(w, VK_ESCAPE);
    SSUserKey(w, VK_ESCAPE);
    SSUserClick(w, 2, 3);
    EXPECT_FALSE(SSIsDroppedDown(w, nullptr));
}

TEST_F(InputTest, ADateCellsCalendarMarksDaysWeeksAndMonthsAndPicksTheMarkedDate) {
    SS_CELLTYPE ct;
    const SS_DATEFORMAT format{-1, '-', SS_DATEFORMAT_DDMONYY, 0};
    SSSetCellType(w, 1, 1, SSSetTypeDate(w, &ct, 0, &format, nullptr, nullptr));
    ASSERT_TRUE(SSSetData(w, 1, 1, "31-Jan-2024"));
    auto marked = [&] {
        std::int32_t d = 0, m = 0, y = 0;
        EXPECT_TRUE(SSIsCalendarOpen(w, &d, &m, &y));
        return std::vector<std::int32_t>{d, m, y};
    };
    SSUserKey(w, VK_DOWN, SS_ALT);
    EXPECT_EQ(marked(), (std::vector<std::int32_t>{31, 1, 2024}));
    SSUserKey(w, VK_NEXT);  // no 31 February: its last day
    EXPECT_EQ(marked(), (std::vector<std::int32_t>{29, 2, 2024}));
    SSUserKey(w, VK_RIGHT);
    SSUserKey(w, VK_DOWN);
    EXPECT_EQ(marked(), (std::vector<std::int32_t>{8, 3, 2024}));
    SSUserKey(w, VK_END);
    SSUserKey(w, VK_UP);
    EXPECT_EQ(marked(), (std::vector<std::int32_t>{24, 3, 2024}));
    Take();
    SSUserKey(w, VK_RETURN);  // picks; the edit goes on
    EXPECT_EQ(Take(), (V{SSM_KEYDOWN, SSM_EDITCHANGE}));
    EXPECT_FALSE(SSIsCalendarOpen(w, nullptr, nullptr, nullptr));
    std::string text;
    ASSERT_TRUE(SSGetEditText(w, &text, nullptr));
    EXPECT_EQ(text, "24-Mar-2024");
    SSUserKey(w, VK_RETURN);
    EXPECT_EQ(Data(1, 1), "24-Mar-2024");
    // Escape closes it without a change; an empty cell opens on today.
    SSSetActiveCell(w, 1, 2);
    SSSetCellType(w, 1, 2, &ct);
    SSUserKey(w, VK_F4);
    std::int32_t d = 0;
    EXPECT_TRUE(SSIsCalendarOpen(w, &d, nullptr, nullptr));
    EXPECT_GE(d, 1);
    SSUserKey(w, VK_ESCAPE);
    EXPECT_FALSE(SSIsCalendarOpen(w, nullptr, nullptr, nullptr));
    EXPECT_TRUE(SSGetEditText(w, &text, nullptr));
    EXPECT_EQ(text, "");
    // The clicks of the view: a month arrow, then a day.
    SSUserKey(w, VK_F4);
    EXPECT_TRUE(SSUserMarkDate(w, 31, 4, 2023));
    EXPECT_EQ(marked(), (std::vector<std::int32_t>{30, 4, 2023}));
    EXPECT_TRUE(SSUserCloseCalendar(w, SS_TRUE));
    EXPECT_FALSE(SSUserCloseCalendar(w, SS_TRUE));
    ASSERT_TRUE(SSGetEditText(w, &text, nullptr));
    EXPECT_EQ(text, "30-Apr-2023");
}

TEST_F(InputTest, TheWheelScrollsThreeRowsANotchAndKeepsWhatIsNotYetARow) {
    SSSetClientSize(w, 400, 300);
    auto wheel = [&](std::int16_t turn) {
        SSSendMessage(w, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(turn)) << 16, Pixel(10, 40));
        std::int32_t c = 0, r = 0;
        SSGetTopLeftCell(w, &c, &r);
        return r;
    };
    EXPECT_EQ(wheel(-120), 4);
    EXPECT_EQ(Take(), V{Cmd(SSN_TOPROWCHANGE)});
    EXPECT_EQ(wheel(-20), 4);
    EXPECT_EQ(wheel(-20), 5);
    EXPECT_EQ(wheel(360), 1);
    EXPECT_EQ(wheel(120), 1);
}

TEST_F(InputTest, TheGeometryFollowsTheClientSizeRowHeightsAndHiddenHeaders) {
    SSSendMessage(w, WM_SIZE, 0, Pixel(300, 110));
    std::int32_t c = 0, r = 0;
    SSGetBottomRightCell(w, &c, &r);
    EXPECT_EQ(r, 6);  // 17-pixel rows below a 17-pixel header, the last in part
    SSSetRowHeight(w, 2, 40);
    SSGetBottomRightCell(w, &c, &r);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(Rect(1, 3).top, 17 + 17 + 40);
    EXPECT_TRUE(SSGetCellFromPixel(w, &c, &r, 50, 17 + 17 + 39));
    EXPECT_EQ(r, 2);
    EXPECT_FALSE(SSSetRowHeight(w, 2, 0));
    EXPECT_FALSE(SSSetRowHeight(w, 501, 20));
    HWND bare = SSCreateWindow(SS_OPT_HIDECOLHEADERS | SS_OPT_HIDEROWHEADERS);
    RECT rc{};
    ASSERT_TRUE(SSGetCellRect(bare, 1, 1, &rc));
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_FALSE(SSGetCellRect(bare, 1, SS_HEADER, &rc));
    EXPECT_EQ(SSGetRowHeight(bare, SS_HEADER), 0);
    SSDestroyWindow(bare);
}

}  // namespace
}  // namespace gridlib::test
