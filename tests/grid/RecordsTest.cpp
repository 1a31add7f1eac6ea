// The grid never loses or misplaces a record: every record handed to
// OnVSaveData is the one of the row it names, a row the application refused
// stays pending, a failed paste keeps every stored row, a deleted pending row
// is never stored again, deleting a row deletes that row only, and paging
// asks for the row it needs however far down it lies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPixmap>
#include <QTest>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QLocale>
#include <cmath>
#include <cstring>
#include <limits>

#include "GridFixture.h"
#include "grid/Columns.h"
#include "gridlib/SpreadView.h"
#include "gridlib/UserActions.h"
#include "platform/Application.h"
#include "platform/Locale.h"

namespace trev::test {
namespace {

using namespace gridlib;
using Rows = std::vector<std::int32_t>;

TColumnDef Edit(const char* text) { return {.Text = text, .Kind = TColumnKind::Edit(etString, 10), .ValidEmpty = true}; }

void PutBlock(const std::string& text) {
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(BlockClipFormat), QByteArray::fromStdString(text));
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Four edit columns; rows 1 to 5 hold "r<row>" in column 1. Every record
// handed to OnVSaveData is checked against the cells of the row it names
// (as they are when it is handed over); the rows in `refuse`, and those
// whose first cell holds a text of `refuseText`, are refused, those in
// `raise` raise.
struct Records {
    Records() {
        SetExceptionHandler([](const std::string& m) { ADD_FAILURE() << "escaped: " << m; });
        for (const char* t : {"A", "B", "C", "D"}) g.Columns().Add(Edit(t));
        g.SetMaxRows(30);
        w = g.Handle();
        for (std::int32_t r = 1; r <= 5; ++r) g.SetData(1, r, 'r' + std::to_string(r));
        g.LastDataRow = 5;
        g.OnVSaveData = [this](TCustomFSpread*, std::int32_t row, void* data, std::uint16_t len) {
            std::vector<std::uint8_t> cells(static_cast<std::size_t>(g.TransferRow(row, nullptr, 0)));
            EXPECT_EQ(len, cells.size());
            g.TransferRow(row, cells.data(), 1);
            EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + len),
                      cells)
                << "the record handed over as row " << row << " is another row's";
            if (raise.count(row)) throw std::runtime_error("panne " + std::to_string(row));
            saved.push_back(row);
            return !refuse.count(row) && !refuseText.count(g.GetData(1, row));
        };
    }
    ~Records() { SetExceptionHandler(nullptr); }
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    // A change of cell (col, row) as the library reports it.
    void Change(std::int32_t col, std::int32_t row, const std::string& text) {
        g.SetData(col, row, text);
        SS_CELLCOORD cell{col, row};
        SSSendMessage(w, SSM_DATACHANGE, reinterpret_cast<WPARAM>(w), reinterpret_cast<LPARAM>(&cell));
    }
    std::string Column1(std::int32_t to = 8) {
        std::string s;
        for (std::int32_t r = 1; r <= to; ++r) s += g.GetData(1, r) + " ";
        return s;
    }
    void Select(std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2) {
        const SS_CELLCOORD ul{c, r}, lr{c2, r2};
        SSSetSelectBlock(w, &ul, &lr);
    }
    // A paste of `text` at row `row` (column 1) that fails with `message`.
    void PasteFails(const std::string& text, std::int32_t row, const std::string& message) {
        PutBlock(text);
        SSSetActiveCell(w, 1, row);
        try {
            g.Paste();
            ADD_FAILURE() << "no failure";
        } catch (const EDataChangeError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }

    TestGrid g;
    HWND w = nullptr;
    Rows saved;
    std::set<std::int32_t> refuse, raise;
    std::set<std::string> refuseText;
};

// ---- The paste ------------------------------------------------------------------------------------------------

TEST(Records, APasteStopsWhenTheRowPendingBeforeItCannotBeStored) {
    for (const bool raises : {true, false}) {
        SCOPED_TRACE(raises ? "the save raises" : "the save is refused");
        Records t;
        t.Change(1, 2, "x2");
        (raises ? t.raise : t.refuse).insert(2);
        t.PasteFails("p4\r\n", 4, raises ? "panne 2" : "La ligne 2 n'a pas été enregistrée");
        EXPECT_EQ(t.saved, raises ? Rows{} : Rows{2});
        EXPECT_EQ(t.g.PendingRow, 2);  // still to be stored
        EXPECT_EQ(t.Column1(5), "r1 x2 r3 r4 r5 ");
        EXPECT_FALSE(t.g.Busy);
        EXPECT_EQ(t.g.LastError, raises ? "panne 2" : "La ligne 2 n'a pas été enregistrée");
    }
}

TEST(Records, APendingRowAmongThePastedRowsIsWrittenOverAndStoredWithThePastedTexts) {
    // A row refused at a focus loss ("x<row>" is refused wherever it
    // stands) stays pending; a paste over it stores it with the pasted text.
    // A pending row outside the pasted rows is stored first.
    struct Case {
        const char* name;
        std::int32_t pending;
        bool refused;       // whether its text is refused
        std::string paste;  // pasted at row 3
        std::int32_t fails;  // a pasted row refused, or 0
        bool pasted;
        Rows saved;  // after the focus loss
        std::string column1;
        std::int32_t pendingAfter;
    } cases[] = {
        {"the pending row alone", 3, true, "p3\r\n", 0, true, {3}, "r1 r2 p3 r4 r5 ", 0},
        {"the pending row among others", 4, true, "p3\r\np4\r\np5\r\n", 0, true, {3, 4, 5}, "r1 r2 p3 p4 p5 ", 0},
        {"a failing row before it", 5, true, "p3\r\np4\r\np5\r\n", 4, false, {3, 4}, "r1 r2 p3 p4 x5 ", 4},
        {"the pending row outside", 2, false, "p3\r\n", 0, true, {2, 3}, "r1 x2 p3 r4 r5 ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records t;
        if (c.refused) t.refuseText.insert("x" + std::to_string(c.pending));
        if (c.fails) t.refuse.insert(c.fails);
        t.Change(1, c.pending, "x" + std::to_string(c.pending));
        if (c.refused) {
            SSSendMessage(t.w, WM_COMMAND, SSN_KILLFOCUS << 16, 0);
            EXPECT_EQ(t.saved, Rows{c.pending});
            t.saved.clear();
        }
        EXPECT_EQ(t.g.PendingRow, c.pending);
        PutBlock(c.paste);
        SSSetActiveCell(t.w, 1, 3);
        bool pasted = false;
        try {
            pasted = t.g.Paste();
        } catch (const EDataChangeError& e) {
            EXPECT_EQ(std::string(e.what()), "La ligne 4 n'a pas été enregistrée");
        }
        EXPECT_EQ(pasted, c.pasted);
        EXPECT_EQ(t.saved, c.saved);
        EXPECT_EQ(t.Column1(5), c.column1);
        EXPECT_EQ(t.g.PendingRow, c.pendingAfter);
    }
}

TEST(Records, AChangeEventThatDeletesARowAboveStopsThePaste) {
    // Deleting row 1 while row 3 is stored moves the pending row to row 2:
    // row 3 is not the pending row, so it is neither read nor stored (row 2
    // is never handed over with the texts now at row 3), and the row pasted
    // after it, which moved with it, gets back its own text.
    Records t;
    bool deleted = false;
    t.g.OnChange = [&](TCustomFSpread* g, std::int32_t, std::int32_t r) {
        if (r == 3 && !deleted) {
            deleted = true;
            EXPECT_TRUE(g->DeleteRow(1));
        }
    };
    t.PasteFails("p3\r\np4\r\n", 3, "La ligne 3 n'a pas été enregistrée");
    EXPECT_TRUE(deleted);
    EXPECT_EQ(t.saved, Rows{});
    EXPECT_EQ(t.Column1(6), "r2 p3 r4 r5   ");
    EXPECT_EQ(t.g.PendingRow, 2);  // the pasted row, where it now lies
    EXPECT_EQ(t.g.LastError, "La ligne 3 n'a pas été enregistrée");
    EXPECT_FALSE(t.g.Busy);
}

TEST(Records, AFailedPasteKeepsEveryRowItStored) {
    Records t;
    t.refuse.insert(7);
    PutBlock("p\r\np\r\np\r\n");
    SSSetActiveCell(t.w, 1, 5);  // rows 5 to 7: rows 6 and 7 are added
    EXPECT_THROW(t.g.Paste(), EDataChangeError);
    EXPECT_EQ(t.saved, (Rows{5, 6, 7}));
    EXPECT_EQ(t.Column1(), "r1 r2 r3 r4 p p   ");  // row 7, never stored, goes
    EXPECT_EQ(t.g.LastDataRow, 6);
    EXPECT_EQ(t.g.PendingRow, 0);
}

// ---- Refused saves ---------------------------------------------------------------------------------------------

TEST(Records, ARefusedRowStaysPendingAndIsTriedAgainAtTheNextLeaveOrFocusLoss) {
    TestGrid g;
    for (const char* t : {"A", "B"}) g.Columns().Add(Edit(t));
    g.SetMaxRows(20);
    g.resize(400, 240);
    for (std::int32_t r = 1; r <= 3; ++r) g.SetData(1, r, 'r' + std::to_string(r));
    g.LastDataRow = 3;
    bool accept = false;
    std::vector<std::pair<std::int32_t, std::string>> saved;
    g.OnVSaveData = [&](TCustomFSpread*, std::int32_t row, void* data, std::uint16_t) {
        const auto* p = static_cast<const char*>(data);
        saved.emplace_back(row, std::string(p + 1, static_cast<std::size_t>(static_cast<unsigned char>(p[0]))));
        return accept;
    };
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.setFocus();
    QApplication::processEvents();
    QWidget* view = g.View();
    ASSERT_TRUE(view->hasFocus());

    // Leave-row refused.
    QTest::keyClicks(view, QStringLiteral("neuf"));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Down);
    using Saved = std::vector<std::pair<std::int32_t, std::string>>;
    EXPECT_EQ(saved, (Saved{{1, "neuf"}}));
    EXPECT_EQ(g.PendingRow, 1);
    EXPECT_EQ(g.LastError, "La ligne 1 n'a pas été enregistrée");
    EXPECT_EQ(g.GetData(1, 1), "neuf");
    accept = true;
    QTest::keyClick(view, Qt::Key_Down);  // the next leave stores it
    EXPECT_EQ(saved, (Saved{{1, "neuf"}, {1, "neuf"}}));
    EXPECT_EQ(g.PendingRow, 0);

    // Focus loss refused.
    saved.clear();
    accept = false;
    g.LastError.clear();
    QTest::keyClicks(view, QStringLiteral("dix"));
    QTest::keyClick(view, Qt::Key_Return);
    view->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(saved, (Saved{{3, "dix"}}));
    EXPECT_EQ(g.PendingRow, 3);
    EXPECT_EQ(g.LastError, "La ligne 3 n'a pas été enregistrée");
    accept = true;
    view->setFocus();
    QApplication::processEvents();
    view->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(saved, (Saved{{3, "dix"}, {3, "dix"}}));
    EXPECT_EQ(g.PendingRow, 0);
}

// ---- Deletion ----------------------------------------------------------------------------------------------------

TEST(Records, ADeletedPendingRowIsNeverStoredAndAPendingRowBelowFollowsItsRow) {
    {
        Records t;  // the pending row itself, by DeleteRow and by DeleteSelectedRows
        t.Change(1, 4, "x4");
        EXPECT_TRUE(t.g.DeleteRow(4));
        EXPECT_EQ(t.g.PendingRow, 0);
        t.Change(1, 2, "x2");
        t.Select(1, 2, 4, 2);
        EXPECT_TRUE(t.g.DeleteSelectedRows());
        EXPECT_EQ(t.g.PendingRow, 0);
        SSSendMessage(t.w, WM_COMMAND, SSN_KILLFOCUS << 16, 0);
        EXPECT_EQ(t.saved, Rows{});
        EXPECT_EQ(t.Column1(), "r1 r3 r5      ");
    }
    {
        Records t;  // a pending row below the deleted one
        t.Change(1, 4, "x4");
        EXPECT_TRUE(t.g.DeleteRow(2));
        EXPECT_EQ(t.g.PendingRow, 3);
        SSSendMessage(t.w, WM_COMMAND, SSN_KILLFOCUS << 16, 0);
        EXPECT_EQ(t.saved, Rows{3});  // checked against row 3: "x4"
        EXPECT_EQ(t.g.PendingRow, 0);
    }
    {
        Records t;  // virtual mode: the application deletes its record
        t.g.SetVirtualMode(LibTrue);
        Rows deleted;
        t.g.OnVDelData = [&](TCustomFSpread*, std::int32_t row) {
            deleted.push_back(row);
            return LibTrue;
        };
        t.Change(1, 4, "x4");
        t.g.DeleteRowAt(4);
        EXPECT_EQ(deleted, Rows{4});
        EXPECT_EQ(t.g.PendingRow, 0);
        SSSendMessage(t.w, WM_COMMAND, SSN_KILLFOCUS << 16, 0);
        EXPECT_EQ(t.saved, Rows{});
    }
}

TEST(Records, DeletingARowDeletesThatRowOnlyWhateverOnCutAnswers) {
    for (const bool appDeletes : {false, true}) {
        SCOPED_TRACE(appDeletes ? "the application deletes the row" : "the application keeps the row");
        Records t;
        std::vector<Rows> cuts;
        t.g.OnCut = [&](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2,
                        bool& handled) {
            cuts.push_back({c, r, c2, r2});
            if (appDeletes) SSDelRow(t.w, r);
            handled = true;
            return true;
        };
        t.Select(1, 2, 4, 3);
        SSSetActiveCell(t.w, 2, 2);
        t.g.DeleteSelectedRows();
        EXPECT_EQ(cuts, (std::vector<Rows>{{1, 3, 4, 3}, {1, 2, 4, 2}}));  // each row being deleted
        EXPECT_EQ(t.Column1(), appDeletes ? "r1 r4 r5      " : "r1 r2 r3 r4 r5    ");
        EXPECT_EQ(t.g.LastDataRow, appDeletes ? 3 : 5);
    }
}

TEST(Records, ABlockReachingBelowTheDataIsDeletedUpToTheLastDataRowOnly) {
    Records t;  // rows 1 to 5 hold data
    std::vector<Rows> cuts;
    t.g.OnCut = [&](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2, bool&) {
        cuts.push_back({c, r, c2, r2});
        return true;  // not handled: the grid deletes the row
    };
    t.Select(1, 3, 4, 20);
    EXPECT_TRUE(t.g.DeleteSelectedRows());
    EXPECT_EQ(cuts, (std::vector<Rows>{{1, 5, 4, 5}, {1, 4, 4, 4}, {1, 3, 4, 3}}));
    EXPECT_EQ(t.Column1(), "r1 r2       ");
    EXPECT_EQ(t.g.LastDataRow, 2);
}

// ---- Paging ----------------------------------------------------------------------------------------------------

TEST(Records, PagingAsksForTheBlockOfTheRowHoweverFarDown) {
    struct Case {
        std::int32_t virtualRows, row, asked;
    } cases[] = {{0, 70000, 70000}, {4, 1048577, 1048577}, {4, 1048592, 1048577}, {2, 300000, 299997}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TestGrid g;
        g.SetVirtualMode(LibTrue);
        g.SetVirtualRows(c.virtualRows);
        g.SetMaxRows(2000000);
        Rows asked;
        g.OnVReadData = [&](TCustomFSpread*, SS_QUERYDATA* q) {
            asked.push_back(q->Row);
            return true;
        };
        g.EnsureRowsLoaded(c.row, c.row, false);
        EXPECT_EQ(asked, Rows{c.asked});
        asked.clear();
        g.EnsureRowsLoaded(c.row, c.row, false);  // asked once
        EXPECT_EQ(asked, Rows{});
    }
    TestGrid g;  // to the end (-1): the blocks of the grid's rows only
    g.SetVirtualMode(LibTrue);
    g.SetVirtualRows(0);
    g.SetMaxRows(100000);
    std::int32_t n = 0, last = 0;
    g.OnVReadData = [&](TCustomFSpread*, SS_QUERYDATA* q) {
        ++n;
        last = q->Row;
        return true;
    };
    g.EnsureRowsLoaded(99990, -1, false);
    EXPECT_EQ(n, 11);
    EXPECT_EQ(last, 100000);
    EXPECT_EQ(g.LoadedBlocks.size(), 11u);  // what is kept grows with the blocks asked, not with their numbers
}


// ---- Values on the way in and out ----------------------------------------------------------------------------

TEST(Values, ANumberTypedIntoAnEditableDropDownOutsideItsFieldIsRefusedNeverWrapped) {
    TestGrid g;
    g.Columns().Add(TColumnDef{.Text = "s", .Kind = TColumnKind::Combo(trsShort), .ComboStyle = scDown});
    g.Columns().Add(TColumnDef{.Text = "b", .Kind = TColumnKind::Combo(trsByte), .ComboStyle = scDown});
    g.Handle();
    struct Case {
        const char *shortText, *byteText;
        std::int16_t shortField;
        std::uint8_t byteField;
        bool shortKept, byteKept;
    } cases[] = {
        {"70000", "300", static_cast<std::int16_t>(0x8001), 0, false, false},
        {"-32769", "-1", static_cast<std::int16_t>(0x8001), 0, false, false},
        {"-32768", "255", -32768, 255, true, true},
        {"32767", "0", 32767, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortText);
        g.SetData(1, 1, c.shortText);
        g.SetData(2, 1, c.byteText);
        std::uint8_t rec[3] = {0xAA, 0xAA, 0xAA};
        ASSERT_EQ(g.TransferRow(1, rec, 1), 3);
        std::int16_t s = 0;
        std::memcpy(&s, rec, 2);
        EXPECT_EQ(s, c.shortField);
        EXPECT_EQ(rec[2], c.byteField);
        EXPECT_EQ(g.GetData(1, 1), c.shortKept ? c.shortText : "");
        EXPECT_EQ(g.GetData(2, 1), c.byteKept ? c.byteText : "");
    }
}

// An integer column whose bounds go beyond what its field holds (a byte
// column up to 1000, as the switch sheet's TMax and TRef): a typed number
// is held by its cell only within the field's numbers, and stored as the
// cell holds it.
TEST(Values, ANumberTypedIntoAnIntegerCellIsHeldWithinItsFieldNeverWrapped) {
    const TColumnDef columns[] = {
        {.Text = "b", .Kind = TColumnKind::Integer(itByte), .MinValue = -5, .MaxValue = 1000},
        {.Text = "c", .Kind = TColumnKind::Integer(itShortInt), .MinValue = -1000, .MaxValue = 1000},
        {.Text = "s", .Kind = TColumnKind::Integer(itSmallInt), .MinValue = -100000, .MaxValue = 100000},
        {.Text = "w", .Kind = TColumnKind::Integer(itWord), .MinValue = -10, .MaxValue = 600},
    };
    TestGrid g;
    g.Columns().AddAll(columns);
    g.Handle();
    ASSERT_EQ(g.Columns()[0].cInt().MaxValue(), 1000);  // the column keeps its own bounds
    struct Case {
        const char* typed[4];
        const char* held[4];
        std::int32_t field[4];
    } cases[] = {
        {{"300", "200", "40000", "600"}, {"255", "127", "32767", "600"}, {255, 127, 32767, 600}},
        {{"-3", "-200", "-40000", "-1"}, {"0", "-128", "-32768", "0"}, {0, -128, -32768, 0}},
        {{"254", "-7", "1234", "65"}, {"254", "-7", "1234", "65"}, {254, -7, 1234, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed[0]);
        for (std::int32_t col = 1; col <= 4; ++col) g.SetData(col, 1, c.typed[col - 1]);
        std::uint8_t rec[6] = {};
        ASSERT_EQ(g.TransferRow(1, rec, 1), 6);
        std::int16_t s = 0;
        std::uint16_t w = 0;
        std::memcpy(&s, rec + 2, 2);
        std::memcpy(&w, rec + 4, 2);
        const std::int32_t stored[4] = {rec[0], static_cast<std::int8_t>(rec[1]), s, w};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(g.GetData(static_cast<std::int32_t>(k) + 1, 1), c.held[k]) << "column " << k + 1;
            EXPECT_EQ(stored[k], c.field[k]) << "column " << k + 1;
        }
    }
}

// A float and a time field written into a row and read back, in every
// locale Qt knows: the cells take the texts the binding writes.
TEST(Values, FloatAndTimeFieldsComeBackInEveryLocale) {
    FormatGuard guard;
    const std::string saved = UserLocale().Name;
    const TColumnDef columns[] = {
        {.Text = "f", .Kind = TColumnKind::Float(ftDouble), .Decimals = 2, .MinValue = -1000, .MaxValue = 1000},
        {.Text = "t", .Kind = TColumnKind::Time(ttTime)},
    };
    std::vector<std::string> names = {"fr_CA", "fr_BE", "fr_CH", "da_DK", "fi_FI", "ar_EG", "ar_SA",
                                      "fa_IR", "ps_AF", "ckb_IQ", "fr_FR", "de_DE", "en_US"};
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
        names.push_back(l.name().toStdString());
    TestGrid g;
    g.Handle();
    std::vector<std::string> failed;
    for (const std::string& name : names) {
        const TLocaleSettings l = LocaleSettingsFor(name);
        TFormatSettings& f = FormatSettings();
        f.DecimalSeparator = l.DecimalSeparator;
        f.ThousandSeparator = l.ThousandSeparator;
        f.TimeSeparator = l.TimeSeparator;
        f.LongTimeFormat = l.LongTimeFormat;
        g.Columns().Clear();
        g.Columns().AddAll(columns);
        const double in[2] = {-12.25, (13 * 3600 + 45 * 60) / 86400.0};
        double rec[2];
        std::memcpy(rec, in, sizeof rec);
        double out[2] = {0, 0};
        try {
            g.TransferRow(1, rec, 2);
            g.TransferRow(1, out, 1);
        } catch (const std::exception& e) {
            failed.push_back(name + ": " + e.what());
            continue;
        }
        if (out[0] != in[0] || std::fabs(out[1] - in[1]) > 1e-9)
            failed.push_back(name + ": '" + g.GetData(1, 1) + "' '" + g.GetData(2, 1) + "'");
    }
    SetUserLocale(saved);
    EXPECT_EQ(failed, std::vector<std::string>{});
}

TEST(Values, AValueTextItsCellRefusesIsNotEmptiedSilently) {
    TestGrid g;
    g.Columns().Add(TColumnDef{.Text = "t", .Kind = TColumnKind::Time(ttTime)});
    g.Columns().BeginUpdate();
    g.Columns()[0].cTime().SetMinTime(8 / 24.0);
    g.Columns().EndUpdate();
    g.SetData(1, 1, "09:00");
    ASSERT_EQ(g.GetData(1, 1), "09:00");
    double six = 6 / 24.0;  // before the column's first time
    EXPECT_THROW(g.TransferRow(1, &six, 2), EConvertError);
    EXPECT_EQ(g.GetData(1, 1), "");
}

TEST(Values, ATypeSetterThatFailsLeavesTheColumnsCellTypeAndANaNBoundIsRefused) {
    TestGrid g;
    g.Columns().Add(TColumnDef{.Text = "k", .Kind = TColumnKind::Combo(trsString, 10)});
    g.Columns().Add(TColumnDef{.Text = "f", .Kind = TColumnKind::Float(ftDouble), .Decimals = 2, .MaxValue = 10});
    g.SetColumnPickList(1, "un\ndeux");
    g.Handle();
    ASSERT_EQ(SSGetCellTypeCode(g.Handle(), 1, 1), SS_TYPE_COMBOBOX);
    const SS_CELLTYPE combo = LibraryCellType(g, 1, 1), number = LibraryCellType(g, 2, 1);
    g.Columns().BeginUpdate();
    EXPECT_THROW(g.Columns()[0].cCombo().SetMaxLength(40000), std::out_of_range);
    EXPECT_THROW(g.Columns()[1].cFloat().SetDecimals(40000), std::out_of_range);
    g.Columns().EndUpdate();
    EXPECT_EQ(g.Columns()[0].cCombo().MaxLength(), 10);
    EXPECT_EQ(g.Columns()[1].cFloat().Decimals(), 2);
    EXPECT_EQ(std::memcmp(LibraryCellType(g, 1, 1).Bytes, combo.Bytes, sizeof combo.Bytes), 0);
    EXPECT_EQ(std::memcmp(LibraryCellType(g, 2, 1).Bytes, number.Bytes, sizeof number.Bytes), 0);
    g.SetData(1, 1, "trois");  // still a list
    EXPECT_EQ(g.GetData(1, 1), "");
    g.SetData(1, 1, "deux");
    EXPECT_EQ(g.GetData(1, 1), "deux");

    TSpreadFloat& f = g.Columns()[1].cFloat();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(f.SetMinValue(nan), std::out_of_range);
    EXPECT_THROW(f.SetMaxValue(nan), std::out_of_range);
    EXPECT_EQ(f.MinValue(), 0);
    EXPECT_EQ(f.MaxValue(), 10);
}


// ---- Window re-creation --------------------------------------------------------------------------------------

TEST(Recreation, TheColumnObjectsAndTheirPicturesSurviveAndAreAppliedAgain) {
    TestGrid g;
    TColumn& name = g.Columns().Add(TColumnKind::Edit(etString, 10));
    TColumn& flag = g.Columns().Add(TColumnKind::CheckBox(trcByte));
    QPixmap up(8, 8);
    up.fill(Qt::red);
    flag.cCheck().SetPicture(PictureUp, up);
    g.Columns().BeginUpdate();
    g.Columns().EndUpdate();  // applies the picture
    const SS_CELLTYPE before = LibraryCellType(g, 2, 1);
    g.SetOptions({opRESTRICTROWS});  // re-creates the window
    ASSERT_EQ(g.Columns().Count(), 2);
    EXPECT_EQ(&g.Columns()[0], &name);
    EXPECT_EQ(&g.Columns()[1], &flag);
    EXPECT_FALSE(g.Columns()[1].cCheck().Picture(PictureUp).isNull());
    EXPECT_EQ(std::memcmp(LibraryCellType(g, 2, 1).Bytes, before.Bytes, sizeof before.Bytes), 0);
    name.SetWidth(17);  // the kept reference still drives the library column
    EXPECT_EQ(LibraryColWidth(g, 1), 17);
}

TEST(Recreation, RedrawIsOnAfterARecreationWithNoBatchOpen) {
    TestGrid g;
    g.Columns().Add(TColumnKind::Edit(etString, 10));
    g.BeginUpdate();
    g.EndUpdate();  // redraw comes back with the event loop...
    g.SetOptions({opRESTRICTROWS});  // ...which the new window must not wait for in vain
    QCoreApplication::processEvents();
    EXPECT_NE(SSGetBool(g.Handle(), SSB_REDRAW), 0);

    g.BeginUpdate();  // a batch open across the re-creation keeps it off until it ends
    g.SetOptions({opRESTRICTROWS, opLOCKDOC});
    QCoreApplication::processEvents();
    EXPECT_EQ(SSGetBool(g.Handle(), SSB_REDRAW), 0);
    g.EndUpdate();
    QCoreApplication::processEvents();
    EXPECT_NE(SSGetBool(g.Handle(), SSB_REDRAW), 0);
}

TEST(Recreation, EveryLibraryColumnCarriesItsItemsIdentifier) {
    TestGrid g;
    g.Columns().Add(TColumnDef{.Text = "a", .Kind = TColumnKind::Edit(etString, 10)});
    g.Columns().Add(TColumnDef{.Text = "x", .Kind = TColumnKind::Edit(etString, 10), .ColID = "X"});
    g.Handle();
    EXPECT_EQ(g.ColFromID("X"), 2);
    g.Columns().Clear();
    g.Columns().Add(TColumnDef{.Text = "b", .Kind = TColumnKind::Edit(etString, 10)});
    g.Columns().Add(TColumnDef{.Text = "c", .Kind = TColumnKind::Edit(etString, 10)});
    g.Columns().Add(TColumnDef{.Text = "x", .Kind = TColumnKind::Edit(etString, 10), .ColID = "X"});
    EXPECT_EQ(g.GetColID(2), "");
    EXPECT_EQ(g.ColFromID("X"), 3);
}

}  // namespace
}  // namespace trev::test
