// The grid's block operations on the clipboard (offscreen): the paste with
// its tiling, fit test, unquoting, locked cells, OnPasteValue and the
// storing of the pasted rows; the copy in both formats; the cut; the
// deletion of a block.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "gridlib/SpreadView.h"
#include "gridlib/UserActions.h"
#include "platform/Application.h"

namespace trev::test {
namespace {

using namespace gridlib;

// Four string edit columns of ten characters, all allowing an empty cell, so a pasted or cleared
// text is stored exactly as given and no column needs a default.
const TColumnDef kColumns[] = {
    {.Text = "A", .Kind = TColumnKind::Edit(etString, 10), .ValidEmpty = true},
    {.Text = "B", .Kind = TColumnKind::Edit(etString, 10), .ValidEmpty = true},
    {.Text = "C", .Kind = TColumnKind::Edit(etString, 10), .ValidEmpty = true},
    {.Text = "D", .Kind = TColumnKind::Edit(etString, 10), .ValidEmpty = true},
};

// The clipboard holding a copied block (the grid's private format) or the
// plain text of another program.
void PutBlock(const std::string& text) {
    // The private format and the plain text hold different texts, so a test that finds the block's
    // values in the cells proves that the paste read the private format and not the text. The
    // clipboard takes ownership of the QMimeData object.
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(BlockClipFormat), QByteArray::fromStdString(text));
    mime->setText(QStringLiteral("not this"));
    QGuiApplication::clipboard()->setMimeData(mime);
}
// Only plain text is set and the private format is absent, as when another program copied, so the
// grid must read the text instead.
void PutText(const char* text) { QGuiApplication::clipboard()->setText(QString::fromUtf8(text)); }

// Answers the next message box and keeps its text.
class BoxCloser {
public:
    // A modal message box runs its own event loop and would block the test until closed. The timer
    // still fires inside that loop, every 5 ms, and closes the box. If no box ever opens, text
    // stays empty, which the tests use to prove that no message was shown.
    BoxCloser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text().toStdString();
                icon = box->icon();
                box->accept();
            }
        });
        // Polling lasts for the whole life of the object, so a box that opens at any point while
        // it exists is answered.
        timer_.start();
    }
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    // Destroyed with the object, which ends the polling.
    QTimer timer_;
};

// Four edit columns; rows 1 to 5 hold "r<row>c<col>"; the active cell
// (1, 3). The rows handed to OnVSaveData are kept in `saved`, those in
// `refuse` refused, those in `raise` raise "panne <row>".
struct Pasting {
    // Any exception that reaches the grid's exception handler fails the test; the destructor
    // removes the handler so it does not outlive the fixture.
    Pasting() {
        SetExceptionHandler([](const std::string& m) { ADD_FAILURE() << "escaped: " << m; });
        g.Columns().AddAll(kColumns);
        // A 20-row limit is what lets a long paste run out of rows.
        g.SetMaxRows(20);
        w = g.Handle();
        for (std::int32_t r = 1; r <= 5; ++r)
            for (std::int32_t c = 1; c <= 4; ++c) g.SetData(c, r, Cell(c, r));
        // Rows 1 to 5 count as data, so row 6 is the first free row.
        g.LastDataRow = 5;
        // Column 1, row 3: without a selected block, a paste starts here.
        SSSetActiveCell(w, 1, 3);
        // Each row is recorded before it is refused or raises, so refused and failing rows also
        // appear in saved, in the order they were offered.
        g.OnVSaveData = [this](TCustomFSpread*, std::int32_t row, void*, std::uint16_t) {
            saved.push_back(row);
            if (raise.count(row)) throw std::runtime_error("panne " + std::to_string(row));
            return !refuse.count(row);
        };
    }
    ~Pasting() { SetExceptionHandler(nullptr); }
    Pasting(const Pasting&) = delete;
    Pasting& operator=(const Pasting&) = delete;

    // Cell(2, 3) gives "r3c2", the text the constructor put in column 2 of row 3.
    static std::string Cell(std::int32_t c, std::int32_t r) { return 'r' + std::to_string(r) + 'c' + std::to_string(c); }
    // Corners are given column first, then row, as in the grid's calls.
    void Select(std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2) {
        const SS_CELLCOORD ul{c, r}, lr{c2, r2};
        SSSetSelectBlock(w, &ul, &lr);
    }
    // The cells of a block, row by row, cells joined by '|'.
    std::vector<std::string> Rows(std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2) {
        std::vector<std::string> out;
        for (std::int32_t row = r; row <= r2; ++row) {
            std::string line;
            for (std::int32_t col = c; col <= c2; ++col) {
                if (col > c) line += '|';
                line += g.GetData(col, row);
            }
            out.push_back(line);
        }
        return out;
    }

    // Owns the grid that every test pastes into; w is its window handle, used by the SS calls.
    TestGrid g;
    HWND w = nullptr;
    // saved keeps duplicates and order; refuse and raise are only looked up.
    std::vector<std::int32_t> saved;
    std::set<std::int32_t> refuse, raise;
};

using Lines = std::vector<std::string>;

// ---- Paste ----------------------------------------------------------------------------------------------------

TEST(Paste, ATextTilesTheSelectedBlockThatIsAMultipleOfItsSize) {
    // The text is one row of two cells. The selection is 3 rows by 4 columns, so it holds 3 x 2 =
    // 6 copies of the text.
    Pasting p;
    PutBlock("x\ty\r\n");
    p.Select(1, 2, 4, 4);  // 3 rows of 4 columns: 6 tiles of 1 x 2
    EXPECT_TRUE(p.g.Paste());
    EXPECT_EQ(p.Rows(1, 1, 4, 5), (Lines{"r1c1|r1c2|r1c3|r1c4", "x|y|x|y", "x|y|x|y", "x|y|x|y", "r5c1|r5c2|r5c3|r5c4"}));
    // Rows 2 to 4 are data rows, so each is stored once, in order, and LastDataRow stays at 5.
    EXPECT_EQ(p.saved, (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(p.g.LastDataRow, 5);
    // The paste clears its own flags when it ends, so a later edit is not treated as part of a
    // paste.
    EXPECT_FALSE(p.g.InPaste);
    EXPECT_FALSE(p.g.ControlDataOnChange());
}

TEST(Paste, ABlockThatTheTextDoesNotTileIsRefusedWithAMessage) {
    // Four columns would divide by two, but three do not, so the paste writes and stores nothing.
    Pasting p;
    PutBlock("x\ty\r\n");
    p.Select(1, 2, 3, 4);  // 3 columns for a text of 2
    BoxCloser box;
    EXPECT_FALSE(p.g.Paste());
    EXPECT_EQ(box.text, "Impossible de coller le presse-papier");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(p.Rows(1, 2, 3, 2), (Lines{"r2c1|r2c2|r2c3"}));
    EXPECT_TRUE(p.saved.empty());
}

// Without a block, the text's own size is pasted at the active cell (1, 3). Quoting: a quoted
// field loses its quotes and a doubled quote inside it becomes one; text after a closing quote is
// dropped ("x"rest gives x); "" gives an empty cell; quotes inside an unquoted field are kept.
// Plain text split by bare "\n", with no final line end, still gives two rows. An empty clipboard
// succeeds and changes nothing.
TEST(Paste, WithoutABlockTheTextsSizeAtTheActiveCell) {
    struct Case {
        const char* name;
        std::string text;
        bool plain;
        Lines rows3to5;
    } cases[] = {
        {"two rows", "p\tq\r\ns\tt\r\n", false, {"p|q|r3c3|r3c4", "s|t|r4c3|r4c4", "r5c1|r5c2|r5c3|r5c4"}},
        {"quotes", "\"a\"\"b\"\t\"x\"rest\t\"\"\tplain\"q\"\r\n", false,
         {"a\"b|x||plain\"q\"", "r4c1|r4c2|r4c3|r4c4", "r5c1|r5c2|r5c3|r5c4"}},
        {"another program's lines", "l\tm\nn\to", true, {"l|m|r3c3|r3c4", "n|o|r4c3|r4c4", "r5c1|r5c2|r5c3|r5c4"}},
        {"an empty clipboard", "", false, {"r3c1|r3c2|r3c3|r3c4", "r4c1|r4c2|r4c3|r4c4", "r5c1|r5c2|r5c3|r5c4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pasting p;
        if (c.plain)
            PutText(c.text.c_str());
        else
            PutBlock(c.text);
        EXPECT_TRUE(p.g.Paste());
        EXPECT_EQ(p.Rows(1, 3, 4, 5), c.rows3to5);
    }
}

// The locked cell (2, 3) is skipped, and its value q is dropped rather than shifted, so r still
// lands in column 3.
TEST(Paste, LockedCellsKeepTheirTexts) {
    Pasting p;
    p.g.SetLock(2, 3, true);
    PutBlock("p\tq\tr\r\n");
    EXPECT_TRUE(p.g.Paste());
    EXPECT_EQ(p.Rows(1, 3, 4, 3), (Lines{"p|r3c2|r|r3c4"}));
}

// Each value is offered row by row, column by column. Column 1 returns true, so r3c1 and r4c1
// stay. Column 2 returns false, so the changed value is written. Both rows are still stored.
TEST(Paste, OnPasteValueMayChangeOrKeepEachValueAndEveryRowIsStored) {
    Pasting p;
    std::vector<std::string> offered;
    p.g.OnPasteValue = [&](TCustomFSpread*, std::int32_t c, std::int32_t r, std::string& value) {
        offered.push_back(Pasting::Cell(c, r) + "=" + value);
        if (c == 2) value = "changed";
        return c != 2;  // true: the cell is not written
    };
    PutBlock("p\tq\r\ns\tt\r\n");
    EXPECT_TRUE(p.g.Paste());
    EXPECT_EQ(offered, (Lines{"r3c1=p", "r3c2=q", "r4c1=s", "r4c2=t"}));
    EXPECT_EQ(p.Rows(1, 3, 2, 4), (Lines{"r3c1|changed", "r4c1|changed"}));
    EXPECT_EQ(p.saved, (std::vector<std::int32_t>{3, 4}));
}

// Row 6, the first free row, takes the paste and becomes the last data row. Row 7 would leave a
// gap after row 5, so Paste returns false without a message, writes nothing, and LastDataRow stays
// 5.
TEST(Paste, OnlyAtADataRowOrTheFirstFreeOne) {
    for (const std::int32_t row : {6, 7}) {
        SCOPED_TRACE(row);
        Pasting p;
        PutBlock("p\r\n");
        SSSetActiveCell(p.w, 1, row);
        BoxCloser box;
        EXPECT_EQ(p.g.Paste(), row == 6);
        EXPECT_EQ(p.g.GetData(1, 7), "");
        EXPECT_EQ(box.text, "");
        EXPECT_EQ(p.g.LastDataRow, row == 6 ? 6 : 5);
    }
}

// The text has sixteen lines, starting at row 6, but the grid ends at row 20: rows 6 to 20 are 15
// rows. The sixteenth line is dropped and the last row stored is 20.
TEST(Paste, ATextLongerThanTheGridStoresTheGridsRowsOnly) {
    Pasting p;
    std::string text;
    for (int r = 0; r < 16; ++r) text += "p\r\n";
    PutBlock(text);
    SSSetActiveCell(p.w, 1, 6);  // rows 6 to 21 of a grid of 20
    EXPECT_TRUE(p.g.Paste());
    EXPECT_EQ(p.saved.size(), 15u);
    EXPECT_EQ(p.saved.back(), 20);
    EXPECT_EQ(p.g.GetData(1, 20), "p");
    EXPECT_EQ(p.g.LastDataRow, 20);
}

// Column 4 no longer allows an empty cell. Storing the added row 6 raises OnChange once, with
// column -1, and by then cell (4, 6) already holds its default "A". Once the row is stored it is
// no longer pending.
TEST(Paste, TheStoringOfEachRowRaisesTheChangeWithTheRowsDefaults) {
    Pasting p;
    p.g.Columns()[3].SetValidEmpty(false);
    std::vector<std::string> changes;
    p.g.OnChange = [&](TCustomFSpread* g, std::int32_t c, std::int32_t r) {
        changes.push_back(std::to_string(c) + "," + std::to_string(r) + " " + g->GetData(4, r));
    };
    PutBlock("p\tq\r\n");
    SSSetActiveCell(p.w, 1, 6);
    EXPECT_TRUE(p.g.Paste());
    EXPECT_EQ(changes, (Lines{"-1,6 A"}));  // the required empty cell got its default first
    EXPECT_EQ(p.g.LastDataRow, 6);
    EXPECT_EQ(p.g.PendingRow, 0);
}

// Each record holds four fields of 11 bytes: a count byte followed by ten characters. Field 1
// starts at byte 0 and field 2 at byte 11. Without OnChange, row 5 keeps r5c2 in field 2 and the
// added row 6 has it empty. With OnChange, the records show c5 and c6, so each record is read
// after the event.
TEST(Paste, EachStoredRecordHoldsTheRowAsTheChangeLeftIt) {
    // As the Ctrl+V key pastes (no defaults): the record stored is read
    // after OnChange, which may change the row's cells.
    for (const bool changing : {false, true}) {
        SCOPED_TRACE(changing ? "OnChange writes column 2" : "no event");
        Pasting p;
        if (changing)
            p.g.OnChange = [](TCustomFSpread* g, std::int32_t, std::int32_t r) { g->SetData(2, r, 'c' + std::to_string(r)); };
        Lines records;
        p.g.OnVSaveData = [&](TCustomFSpread*, std::int32_t, void* data, std::uint16_t size) {
            EXPECT_EQ(size, 44);  // four counted texts of 10
            const auto* f = static_cast<const std::uint8_t*>(data);
            records.push_back(std::string(reinterpret_cast<const char*>(f + 1), f[0]) + "|" +
                              std::string(reinterpret_cast<const char*>(f + 12), f[11]));
            return true;
        };
        PutBlock("p\r\nq\r\n");
        SSSetActiveCell(p.w, 1, 5);
        EXPECT_TRUE(p.g.PasteDefault());
        EXPECT_EQ(records, changing ? (Lines{"p|c5", "q|c6"}) : (Lines{"p|r5c2", "q|"}));
    }
}

// Paste() here is the call that writes defaults and PasteDefault() the one that does not. The
// lambda builds a fresh grid for each run, so the two runs cannot affect each other. An exception
// is kept by its message, so both runs must also fail alike.
TEST(Paste, WithoutEventsTheRecordsAndCellsAreThoseOfTheFullSequence) {
    // A grid with an OnChange that does nothing reads each stored row again
    // after the change; one without events may keep the change's reading.
    // Both must store the same records and leave the same cells, with texts
    // that the cells or the fields change (rounded, clamped, cut, not in a
    // list, no number, no time).
    const TColumnDef columns[] = {
        {.Text = "f", .Kind = TColumnKind::Float(ftSingle), .Decimals = 1, .MinValue = 0, .MaxValue = 100},
        {.Text = "i", .Kind = TColumnKind::Integer(itSmallInt), .MinValue = 0, .MaxValue = 50},
        {.Text = "e", .Kind = TColumnKind::Edit(etString, 5)},
        {.Text = "l", .Kind = TColumnKind::Combo(trsByte), .ComboStyle = scDownList},
        {.Text = "n", .Kind = TColumnKind::Combo(trsShort), .ComboStyle = scDown},
        {.Text = "t", .Kind = TColumnKind::Time(ttTime)},
        {.Text = "k", .Kind = TColumnKind::CheckBox(trcByte)},
    };
    struct Outcome {
        std::string result;
        std::vector<std::string> records, cells;
        bool operator==(const Outcome&) const = default;
    };
    auto paste = [&](const std::string& clip, bool events, bool defaults) {
        TestGrid g;
        g.Columns().AddAll(columns);
        // Column 4 is a list-only drop-down whose items are un and deux, so trois in the first
        // clip is not in its list.
        g.SetColumnPickList(4, "un\ndeux");
        g.SetMaxRows(10);
        Outcome o;
        if (events) g.OnChange = [](TCustomFSpread*, std::int32_t, std::int32_t) {};
        g.OnVSaveData = [&](TCustomFSpread*, std::int32_t row, void* data, std::uint16_t size) {
            o.records.push_back(std::to_string(row) + ":" + std::string(static_cast<const char*>(data), size));
            return true;
        };
        PutBlock(clip);
        SSSetActiveCell(g.Handle(), 1, 1);
        try {
            o.result = (defaults ? g.Paste() : g.PasteDefault()) ? "true" : "false";
        } catch (const std::exception& e) {
            o.result = e.what();
        }
        // Only rows 1 to 3 are compared; the clips are at most two rows long.
        for (std::int32_t r = 1; r <= 3; ++r)
            for (std::int32_t c = 1; c <= 7; ++c) o.cells.push_back(g.GetData(c, r));
        return o;
    };
    // The first clip has values to round (3.14159 with one decimal), to clamp (77 above 50, 250
    // above 100, -3 below 0), to cut (eight letters for five), one not in the list, one not a
    // number and one empty time. The second is a row of empty cells. The third has an invalid
    // time.
    const std::string clips[] = {
        "3.14159\t77\tabcdefgh\tdeux\t12\t10:30\t1\r\n250\t-3\t\ttrois\tx1\t\t0\r\n",
        "\t\t\t\t\t\t\r\n",
        "1\t2\tz\tun\t3\t99:99\t1\r\n",
    };
    for (const std::string& clip : clips)
        for (const bool defaults : {true, false}) {
            SCOPED_TRACE(clip + (defaults ? " with defaults" : " as Ctrl+V"));
            // Each run's result, records and cells must equal the other's.
            const Outcome full = paste(clip, true, defaults), shorter = paste(clip, false, defaults);
            EXPECT_EQ(shorter.result, full.result);
            EXPECT_EQ(shorter.records, full.records);
            EXPECT_EQ(shorter.cells, full.cells);
        }
}

TEST(Paste, WhatAnEventWritesWhileTheDefaultsAreWrittenBackIsStored) {
    // Writing a pasted row's record back with its defaults asks
    // OnComboSetTrueIndex for the list-only drop-down, after the edit cell
    // was written: the record stored holds what the handler wrote there.
    const TColumnDef columns[] = {
        {.Text = "e", .Kind = TColumnKind::Edit(etString, 5), .ValidEmpty = true},
        {.Text = "l", .Kind = TColumnKind::Combo(trsByte), .ComboStyle = scDownList},
    };
    TestGrid g;
    g.Columns().AddAll(columns);
    g.SetColumnPickList(2, "un\ndeux");
    g.SetMaxRows(10);
    // The handler writes into the edit cell of row 1 while the pasted row is written back, after
    // that cell was written.
    g.OnComboSetTrueIndex = [](TCustomFSpread* s, std::int32_t, std::int32_t&) {
        s->SetData(1, 1, "vu");
        return true;
    };
    std::vector<std::string> records;
    g.OnVSaveData = [&](TCustomFSpread*, std::int32_t, void* data, std::uint16_t size) {
        records.emplace_back(static_cast<const char*>(data), size);
        return true;
    };
    PutBlock("\tdeux\r\n");
    SSSetActiveCell(g.Handle(), 1, 1);
    EXPECT_TRUE(g.Paste());
    EXPECT_EQ(g.GetData(1, 1), "vu");
    ASSERT_EQ(records.size(), 1u);
    // The record's first field is a count byte of 2 followed by "vu", so the record was read after
    // the handler wrote.
    EXPECT_EQ(records[0].substr(0, 3), std::string("\x02vu", 3));
}

// Each case pastes three rows, covering rows at to at + 2. For example, at 3 with row 4 refused:
// row 3 is stored and kept, row 4 stays pending with p|q, and row 5 gets its old texts back. A
// change that raises comes before OnVSaveData, so that row is not in saved. A value that raises
// stops the paste before any row is stored, so all rows are restored. LastDataRow stays 5 in every
// case.
TEST(Paste, ARowThatIsNotStoredFailsThePasteAndNoRowShowsATextNeverOffered) {
    // Rows 1 to 5 hold data; three rows of "p TAB q" are pasted at row
    // `at`. The failing row stays pending with its pasted texts (a row of
    // the paste's own goes); every row after it gets back what it held (the
    // paste's own rows go); every stored row stays.
    enum Fault { Refused, Raising, ChangeRaising, ValueRaising };
    struct Case {
        const char* name;
        std::int32_t at;     // the active row
        Fault fault;
        std::int32_t fails;  // the row that fails
        std::string message;
        Lines rows3to7;
        std::int32_t pending;
        std::vector<std::int32_t> saved;
    } cases[] = {
        {"a data row refused, the rows after it data rows", 3, Refused, 4, "La ligne 4 n'a pas été enregistrée",
         {"p|q|r3c3|r3c4", "p|q|r4c3|r4c4", "r5c1|r5c2|r5c3|r5c4", "|||", "|||"}, 4, {3, 4}},
        {"a data row refused, a data row and an added row after it", 4, Refused, 4,
         "La ligne 4 n'a pas été enregistrée",
         {"r3c1|r3c2|r3c3|r3c4", "p|q|r4c3|r4c4", "r5c1|r5c2|r5c3|r5c4", "|||", "|||"}, 4, {4}},
        {"a data row raising", 4, Raising, 4, "panne 4",
         {"r3c1|r3c2|r3c3|r3c4", "p|q|r4c3|r4c4", "r5c1|r5c2|r5c3|r5c4", "|||", "|||"}, 4, {4}},
        {"a data row whose change raises", 4, ChangeRaising, 4, "pas de ligne 4",
         {"r3c1|r3c2|r3c3|r3c4", "p|q|r4c3|r4c4", "r5c1|r5c2|r5c3|r5c4", "|||", "|||"}, 4, {}},
        {"an added row refused", 5, Refused, 6, "La ligne 6 n'a pas été enregistrée",
         {"r3c1|r3c2|r3c3|r3c4", "r4c1|r4c2|r4c3|r4c4", "p|q|r5c3|r5c4", "|||", "|||"}, 0, {5, 6}},
        {"an added row raising", 5, Raising, 6, "panne 6",
         {"r3c1|r3c2|r3c3|r3c4", "r4c1|r4c2|r4c3|r4c4", "p|q|r5c3|r5c4", "|||", "|||"}, 0, {5, 6}},
        {"an added row whose change raises", 5, ChangeRaising, 6, "pas de ligne 6",
         {"r3c1|r3c2|r3c3|r3c4", "r4c1|r4c2|r4c3|r4c4", "p|q|r5c3|r5c4", "|||", "|||"}, 0, {5}},
        {"a paste event raising while the rows are written", 4, ValueRaising, 6, "pas de valeur",
         {"r3c1|r3c2|r3c3|r3c4", "r4c1|r4c2|r4c3|r4c4", "r5c1|r5c2|r5c3|r5c4", "|||", "|||"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pasting p;
        if (c.fault == Refused) p.refuse.insert(c.fails);
        if (c.fault == Raising) p.raise.insert(c.fails);
        if (c.fault == ChangeRaising)
            p.g.OnChange = [&c](TCustomFSpread*, std::int32_t, std::int32_t r) {
                if (r == c.fails) throw std::runtime_error("pas de ligne " + std::to_string(r));
            };
        if (c.fault == ValueRaising)
            p.g.OnPasteValue = [&c](TCustomFSpread*, std::int32_t col, std::int32_t r, std::string&) {
                if (r == c.fails && col == 2) throw std::runtime_error("pas de valeur");
                return false;
            };
        // A failure from an earlier edit, which a storing failure must replace and a failing value
        // must clear.
        p.g.LastError = "an earlier edit's failure";  // not this paste's
        PutBlock("p\tq\r\np\tq\r\np\tq\r\n");
        SSSetActiveCell(p.w, 1, c.at);
        try {
            p.g.Paste();
            // Reached only if Paste returns normally, which every case here must not do.
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.message);
            // Failures from storing or from the change come wrapped as EDataChangeError. An
            // exception from OnPasteValue passes through as it was thrown.
            EXPECT_EQ(dynamic_cast<const EDataChangeError*>(&e) != nullptr, c.fault != ValueRaising);
        }
        EXPECT_EQ(p.Rows(1, 3, 4, 7), c.rows3to7);
        EXPECT_EQ(p.g.LastDataRow, 5);
        EXPECT_EQ(p.g.PendingRow, c.pending);
        EXPECT_EQ(p.saved, c.saved);
        // As after a refused edit, LastError tells why the row is not stored.
        EXPECT_EQ(p.g.LastError, c.fault == ValueRaising ? "" : c.message);
        // After any failure, the busy flag, the paste flag and the change control are all cleared.
        EXPECT_FALSE(p.g.Busy);
        EXPECT_FALSE(p.g.InPaste);
        EXPECT_FALSE(p.g.ControlDataOnChange());
    }
}

TEST(Paste, ListOnlyDropDownCellsOfEveryBandTakeThePastedText) {
    TestGrid g;
    // No list style is set on this column, yet the test relies on it being list-only, as the later
    // write of quatre shows.
    g.Columns().Add(TColumnDef{.Text = "L", .Kind = TColumnKind::Combo(trsPChar, 10)});
    g.SetColumnPickList(1, "un\ndeux");
    PutBlock("trois\r\n");
    // One pasted line over a three-row selection tiles it into rows 1 to 3.
    const SS_CELLCOORD ul{1, 1}, lr{1, 3};
    SSSetSelectBlock(g.Handle(), &ul, &lr);
    EXPECT_TRUE(g.PasteDefault());
    EXPECT_EQ(g.GetData(1, 1), "trois");
    EXPECT_EQ(g.GetData(1, 3), "trois");
    // Once the paste is over, the cell takes only its list items again, so quatre is refused and
    // trois stays.
    g.SetData(1, 2, "quatre");  // list-only again
    EXPECT_EQ(g.GetData(1, 2), "trois");
}

TEST(Paste, AFailedPasteGivesListOnlyDropDownCellsBackTheirTextsAndTheirType) {
    // Rows 1 to 3 of a list-only drop-down column hold "un", "trois" (none
    // of its items: an earlier paste's) and "deux"; a paste over them fails
    // at row 1 (refused) or while it writes row 3 (a raising paste event).
    for (const bool paging : {false, true})
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(paging ? "paging, " : "") + (refused ? "refused" : "raising"));
            TestGrid g;
            g.Columns().Add(TColumnDef{.Text = "L", .Kind = TColumnKind::Combo(trsPChar, 10), .ValidEmpty = true});
            g.SetColumnPickList(1, "un\ndeux");
            g.SetMaxRows(10);
            const HWND w = g.Handle();
            // Row 2 gets trois, which is not a list item, from the first paste, so the later
            // failure must bring back a text the list itself would refuse.
            g.SetData(1, 1, "un");
            g.SetData(1, 3, "deux");
            g.LastDataRow = 3;
            PutBlock("trois\r\n");
            SSSetActiveCell(w, 1, 2);
            ASSERT_TRUE(g.PasteDefault());
            // Paging is switched on only after the first paste, so the second paste must restore
            // the cells with paging on as well as off.
            g.SetVirtualMode(paging ? LibTrue : LibFalse);
            // Row 1 is refused; every other row is accepted.
            g.OnVSaveData = [](TCustomFSpread*, std::int32_t row, void*, std::uint16_t) { return row != 1; };
            if (!refused)
                g.OnPasteValue = [](TCustomFSpread*, std::int32_t, std::int32_t row, std::string&) {
                    if (row == 3) throw std::runtime_error("pas de valeur");
                    return false;
                };
            PutBlock("deux\r\ndeux\r\nun\r\n");
            SSSetActiveCell(w, 1, 1);
            EXPECT_THROW(g.PasteDefault(), std::runtime_error);
            // A refused data row stays pending with its pasted text. A value that raises restores
            // every row, so row 1 holds un again.
            EXPECT_EQ(g.GetData(1, 1), refused ? "deux" : "un");  // a refused row keeps its pasted text
            EXPECT_EQ(g.GetData(1, 2), "trois");
            EXPECT_EQ(g.GetData(1, 3), "deux");
            // Each write of autre is refused, which shows that every cell got its list-only type
            // back.
            for (std::int32_t r = 1; r <= 3; ++r) g.SetData(1, r, "autre");  // list-only again
            EXPECT_EQ(g.GetData(1, 1), refused ? "deux" : "un");
            EXPECT_EQ(g.GetData(1, 2), "trois");
            EXPECT_EQ(g.GetData(1, 3), "deux");
        }
}

TEST(Paste, DropDownCellsAreFoundCellByCell) {
    // A list-only drop-down cell in an edit column, an edit cell in a
    // drop-down column, a cell whose list was changed: each takes the pasted
    // text and keeps its own type and list afterwards, with and without
    // paging.
    for (const bool paging : {false, true}) {
        SCOPED_TRACE(paging ? "paging" : "no paging");
        TestGrid g;
        g.Columns().AddAll(std::vector<TColumnDef>{
            {.Text = "E", .Kind = TColumnKind::Edit(etString, 10), .ValidEmpty = true},
            {.Text = "L", .Kind = TColumnKind::Combo(trsPChar, 10), .ValidEmpty = true, .ComboStyle = scDownList}});
        g.SetColumnPickList(2, "un\ndeux");
        g.SetMaxRows(10);
        const HWND w = g.Handle();
        // Type values are read from row 1 and then copied onto single cells, so each cell's type
        // differs from its column's.
        TSS_CellType list, edit;
        SSGetCellType(w, 2, 1, &list);
        SSGetCellType(w, 1, 1, &edit);
        SSSetCellType(w, 1, 2, &list);
        SSSetCellType(w, 2, 3, &edit);
        // Only cell (2, 2) gets the extra item trois; the other drop-down cells keep un and deux.
        g.ComboSendMessage(2, 2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("trois"));
        g.SetVirtualMode(paging ? LibTrue : LibFalse);
        PutBlock("x\ty\r\nx\ty\r\nx\ty\r\n");
        SSSetActiveCell(w, 1, 1);
        // A 3 by 2 text at (1, 1) covers exactly these six cells.
        EXPECT_TRUE(g.PasteDefault());
        for (std::int32_t r = 1; r <= 3; ++r) {
            EXPECT_EQ(g.GetData(1, r), "x") << r;
            EXPECT_EQ(g.GetData(2, r), "y") << r;
        }
        for (std::int32_t r = 1; r <= 3; ++r)
            for (std::int32_t c = 1; c <= 2; ++c) g.SetData(c, r, "deux");
        EXPECT_EQ(g.GetData(1, 1), "deux");
        EXPECT_EQ(g.GetData(1, 2), "deux");  // the drop-down's item
        EXPECT_EQ(g.GetData(2, 3), "deux");
        for (std::int32_t r = 1; r <= 3; ++r)
            for (std::int32_t c = 1; c <= 2; ++c) g.SetData(c, r, "autre");
        EXPECT_EQ(g.GetData(1, 1), "autre");
        // The list-only cells (1, 2), (2, 1) and (2, 2) refuse autre. The edit cells (1, 1) and
        // (2, 3) take it.
        EXPECT_EQ(g.GetData(1, 2), "deux");  // list-only again
        EXPECT_EQ(g.GetData(2, 1), "deux");
        EXPECT_EQ(g.GetData(2, 2), "deux");
        EXPECT_EQ(g.GetData(2, 3), "autre");
        // Items come back each followed by a tab. Cell (2, 2) still lists trois, so the paste kept
        // each cell's own list.
        EXPECT_EQ(g.GetComboItems(1, 2), "un\tdeux\t");
        EXPECT_EQ(g.GetComboItems(2, 1), "un\tdeux\t");
        EXPECT_EQ(g.GetComboItems(2, 2), "un\tdeux\ttrois\t");
        EXPECT_EQ(SSGetCellTypeCode(w, 1, 3), SS_TYPE_EDIT);
        EXPECT_EQ(SSGetCellTypeCode(w, 2, 3), SS_TYPE_EDIT);
    }
}

// ---- Copy, cut, delete -----------------------------------------------------------------------------------------

TEST(Copy, PutsTheBlockInBothFormats) {
    Pasting p;
    // Columns 2 and 3 of rows 2 and 3.
    p.Select(2, 2, 3, 3);
    EXPECT_TRUE(p.g.Copy());
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->data(QLatin1String(BlockClipFormat)).toStdString(), "r2c2\tr2c3\r\nr3c2\tr3c3\r\n");
    // The plain text starts with a line of the column titles. The private format holds the cells
    // only, so pasting it back brings no title row.
    EXPECT_EQ(mime->text().toStdString(), "B\tC\r\nr2c2\tr2c3\r\nr3c2\tr3c3\r\n");
    // The same block pasted elsewhere.
    p.Select(1, 4, 2, 5);
    // The 2 by 2 selection is exactly one copy of the block, which is pasted from the private
    // format.
    EXPECT_TRUE(p.g.Paste());
    EXPECT_EQ(p.Rows(1, 4, 2, 5), (Lines{"r2c2|r2c3", "r3c2|r3c3"}));
}

TEST(Copy, ABlockBelowTheDataCopiesAndCutsNothing) {
    Pasting p;
    PutText("kept");
    // Rows 6 and 7 lie below the last data row 5.
    p.Select(1, 6, 4, 7);
    EXPECT_FALSE(p.g.Copy());
    EXPECT_FALSE(p.g.Cut());
    // The failed copy and cut leave the clipboard's text unchanged.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(p.g.LastDataRow, 5);
}

TEST(Copy, ACutCopiesThenDeletesTheRows) {
    Pasting p;
    // Cutting rows 2 and 3 moves rows 4 and 5 up to rows 2 and 3 and leaves row 4 empty:
    // LastDataRow goes from 5 to 3.
    p.Select(1, 2, 4, 3);
    EXPECT_TRUE(p.g.Cut());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QLatin1String(BlockClipFormat)).toStdString(),
              "r2c1\tr2c2\tr2c3\tr2c4\r\nr3c1\tr3c2\tr3c3\tr3c4\r\n");
    EXPECT_EQ(p.Rows(1, 2, 1, 4), (Lines{"r4c1", "r5c1", ""}));
    EXPECT_EQ(p.g.LastDataRow, 3);
}

TEST(Copy, TheEventsMayTakeTheActionsOver) {
    Pasting p;
    std::vector<std::string> seen;
    // Builds a handler that records the event's name and block and sets the handled flag to the
    // given value. Only seen is taken by reference.
    const auto take = [&](const char* what, bool handled) {
        return [&seen, what, handled](TCustomFSpread*, std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2,
                                      bool& h) {
            seen.push_back(std::string(what) + " " + Pasting::Cell(c, r) + "-" + Pasting::Cell(c2, r2));
            h = handled;
            return true;
        };
    };
    PutText("kept");
    p.g.OnCopy = take("Copy", true);
    p.g.OnPaste = take("Paste", true);
    p.g.OnDel = take("Del", false);
    // Without a block, copy and paste cover the active cell (1, 3) alone.
    EXPECT_TRUE(p.g.Copy());
    EXPECT_TRUE(p.g.Paste());
    p.Select(1, 2, 4, 2);
    EXPECT_TRUE(p.g.DeleteBlockData());  // not handled: the rows are deleted
    EXPECT_EQ(seen, (Lines{"Copy r3c1-r3c1", "Paste r3c1-r3c1", "Del r2c1-r2c4"}));
    // Copy was handled by the event, so the clipboard keeps kept.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // Del was not handled, so row 2 was deleted and row 3 moved up. Had the paste written kept
    // into (1, 3), that cell would now show kept.
    EXPECT_EQ(p.g.GetData(1, 2), "r3c1");
}

TEST(Delete, WithoutABlockTheBackspaceKey) {
    Pasting p;
    // Without a block, nothing is deleted and the call returns false. Instead, the active cell
    // opens for editing with an empty text.
    EXPECT_FALSE(p.g.DeleteBlockData());
    std::string text = "?";
    EXPECT_TRUE(SSGetEditText(p.w, &text, nullptr));
    EXPECT_EQ(text, "");
    EXPECT_EQ(p.g.GetData(1, 3), "r3c1");  // until the edit ends
}

TEST(ClipText, SizeHeaderTextAndWideBlock) {
    struct Case {
        const char* text;
        std::int32_t rows, cols;
    } cases[] = {{"", 1, 1}, {"a", 1, 1}, {"a\tb\r\n", 1, 2}, {"a\tb\r\nc\r\n", 2, 2}, {"a\tb\nc\td\n", 1, 3}};
    for (const Case& c : cases) {
        std::int32_t rows = 0, cols = 0;
        EXPECT_TRUE(TCustomFSpread::ClipTextSize(c.text, rows, cols));
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(cols, c.cols) << c.text;
    }
    std::int32_t rows = 7, cols = 7;
    // On a null text the call fails and leaves the counts as they were.
    EXPECT_FALSE(TCustomFSpread::ClipTextSize(nullptr, rows, cols));
    EXPECT_EQ(rows, 7);

    Pasting p;
    // Gives the titles of columns 2 to 3 as one line. Column 3 to -1 gives columns 3 to 4, the
    // last; 0 to 0 gives the active column 1.
    EXPECT_EQ(p.g.BlockToText(2, 3), "B\tC\r\n");
    EXPECT_EQ(p.g.BlockToText(3, -1), "C\tD\r\n");
    EXPECT_EQ(p.g.BlockToText(0, 0), "A\r\n");  // the active column

    // Two UTF-16 units plus the terminator: 3 x 2 = 6 bytes. The caller unlocks the handle and
    // frees it.
    const HGLOBAL wide = TCustomFSpread::StringToGlobal(u"é1");
    EXPECT_EQ(GlobalSize(wide), 6u);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(wide))), u"é1");
    GlobalUnlock(wide);
    GlobalFree(wide);
}

}  // namespace
}  // namespace trev::test
