// The grid's paste on outside text: arbitrary bytes on the clipboard (the
// grid's private block format, or plain text), pasted into the switch
// sheet's grid at row 1, with or without a selected block of two bands of
// the text's size. Afterwards the paste has succeeded, the grid's flags are
// as before, every pasted row of the grid was stored once, in order, with
// the record that the row now reads back, and the cells outside the block
// (a last row holding a whole switch record) are unchanged.
//
// The application may refuse (or fail) the save of one row, and a row may be
// pending before the paste (stored first, unless the paste writes over it).
// Every record handed over is the one of the row it names, at the time it
// is handed over. A paste whose row cannot be stored fails; every row stored
// stays, with its record, and only the rows the paste added and never
// stored go. No row shows a text the application was not offered: the data
// rows after the failing one hold what they held before the paste, and a
// failing data row stays pending.
//
// Input: a byte of choices (bit 0 plain text, else the private format;
// bit 1 a selected block of two bands; bit 2 the last row is pending before
// the paste; bit 3 the failing save raises, else it is refused; bits 4 to 7
// the row whose save fails, 0 for none), a byte whose low two bits are the
// number of data rows before the paste (from row 1, each holding the last
// row's record), then the text.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/Support.h"
#include "grid/fpSpread7.h"
#include "gridlib/SpreadView.h"
#include "tests/sheets/FichesCompletes.h"

namespace {

using namespace trev;
using trev::fuzz::Verifie;

constexpr std::int32_t kRows = 12;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "fuzz_coller";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class Grille : public TFSpread7 {
public:
    using TCustomFSpread::Busy;
    using TCustomFSpread::InPaste;
    using TCustomFSpread::LastDataRow;
    std::int32_t PendingRow() const { return TCustomFSpread::PendingRow; }
};

std::vector<std::string> Ligne(TCustomFSpread& g, std::int32_t row) {
    std::vector<std::string> t;
    for (std::int32_t c = 1; c <= g.Columns().Count(); ++c) t.push_back(g.GetData(c, row));
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Application();
    fuzz::TOctets in(data, size);
    const std::uint8_t choix = in.Octet();
    const std::int32_t donnees = in.Octet() % 4;
    const std::string text = in.Reste();

    auto* mime = new QMimeData;
    if (choix & 1)
        mime->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    else
        mime->setData(QLatin1String(trev::BlockClipFormat), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
    // The text as the paste reads it, to know the block.
    const std::string lu = (choix & 1) ? QGuiApplication::clipboard()->text().toStdString() : text;

    Grille g;
    g.SetMaxRows(kRows);
    fixture::GrilleInterrupteur(g);
    TInterrupteurRec rec = fixture::InterrupteurComplet();
    g.TransferRow(kRows, &rec, 2);
    const std::vector<std::string> derniere = Ligne(g, kRows);
    for (std::int32_t r = 1; r <= donnees; ++r) g.TransferRow(r, &rec, 2);
    g.LastDataRow = donnees;

    // The block: the text's size (rows: its line ends), twice in height
    // when selected.
    std::int32_t rows = 0;
    for (std::size_t i = 0; i < lu.size() && lu[i] != '\0'; ++i)
        if (lu[i] == '\n' || (lu[i] == '\r' && (i + 1 >= lu.size() || lu[i + 1] != '\n'))) ++rows;
    const std::string_view avant0(lu.data(), std::min(lu.find('\0'), lu.size()));
    if (!avant0.empty() && avant0.back() != '\n' && avant0.back() != '\r') ++rows;
    rows = std::max(rows, 1);
    const std::string_view premiere = avant0.substr(0, avant0.find_first_of("\r\n"));
    const auto cols = static_cast<std::int32_t>(std::count(premiere.begin(), premiere.end(), '\t')) + 1;
    const bool bandes = (choix & 2) && 2 * rows <= kRows && cols <= g.MaxCols();
    if (bandes) {
        const gridlib::SS_CELLCOORD ul{1, 1}, lr{cols, 2 * rows};
        gridlib::SSSetSelectBlock(g.Handle(), &ul, &lr);
    }
    const std::int32_t hauteur = bandes ? 2 * rows : rows;

    const bool pending = choix & 4, raises = choix & 8;
    const std::int32_t fails = choix >> 4;
    if (pending) {
        gridlib::SS_CELLCOORD cell{1, kRows};
        gridlib::SSSendMessage(g.Handle(), gridlib::SSM_DATACHANGE, reinterpret_cast<gridlib::WPARAM>(g.Handle()),
                               reinterpret_cast<gridlib::LPARAM>(&cell));
        Verifie(g.PendingRow() == kRows, "the last row is pending");
        g.LastDataRow = donnees;
    }

    std::vector<std::int32_t> stockees;  // every save asked, in order
    std::vector<std::int32_t> acceptees;
    std::vector<std::vector<std::uint8_t>> records;  // of the rows accepted
    g.OnVSaveData = [&](TCustomFSpread*, std::int32_t row, void* p, std::uint16_t len) {
        stockees.push_back(row);
        const auto* b = static_cast<const std::uint8_t*>(p);
        // (Read over the handed bytes: a field's bytes after its text keep
        // what the block held before.)
        std::vector<std::uint8_t> relu(b, b + len);
        g.TransferRow(row, relu.data(), 1);
        Verifie(std::equal(relu.begin(), relu.end(), b), "the record handed over is the row's it names");
        if (row == fails) {
            if (raises) throw std::runtime_error("panne");
            return false;
        }
        acceptees.push_back(row);
        records.emplace_back(b, b + len);
        return true;
    };
    const std::int32_t derniereCollee = std::min(hauteur, kRows);
    std::vector<std::int32_t> attendues;
    // (A pending row that the paste writes over is stored with the pasted rows.)
    const bool stockeeAvant = pending && derniereCollee < kRows;
    if (stockeeAvant) attendues.push_back(kRows);
    for (std::int32_t r = 1; r <= derniereCollee; ++r) {
        if (!attendues.empty() && attendues.back() == fails) break;
        attendues.push_back(r);
    }
    const bool echec = std::find(attendues.begin(), attendues.end(), fails) != attendues.end();
    bool fait = false, erreur = false;
    try {
        fait = g.Paste();
    } catch (const EDataChangeError&) {
        erreur = true;
    }
    Verifie(echec ? erreur : fait && !erreur, echec ? "a save that fails fails the paste" : "the paste is done");
    Verifie(!g.Busy && !g.InPaste && !g.ControlDataOnChange(), "the flags are back");
    Verifie(stockees == attendues, "every row is stored once, in order, up to the one that fails");
    for (std::size_t i = 0; i < records.size(); ++i) {
        // (The last row lies beyond the data rows as the grid counts them:
        // a failed paste may move it up with the rows it removes.)
        if (echec && acceptees[i] == kRows) continue;
        // A row stored again later (the pending row, pasted over) holds its last record.
        if (std::find(acceptees.begin() + static_cast<std::ptrdiff_t>(i) + 1, acceptees.end(), acceptees[i]) !=
            acceptees.end())
            continue;
        std::vector<std::uint8_t> relu = records[i];
        g.TransferRow(acceptees[i], relu.data(), 1);
        Verifie(relu == records[i], "every stored row stays with its record");
    }
    if (!echec) {
        if (hauteur < kRows) Verifie(Ligne(g, kRows) == derniere, "the row below the block keeps its cells");
    } else {
        if (!acceptees.empty()) {
            const std::int32_t last = *std::max_element(acceptees.begin(), acceptees.end());
            Verifie(last == kRows || g.LastDataRow >= last, "the stored rows stay data rows");
        }
        // A row pending before the paste that failed stops it before it writes.
        const bool avant = stockeeAvant && fails == kRows;
        for (std::int32_t r = avant ? 1 : fails + 1; r <= donnees; ++r)
            Verifie(Ligne(g, r) == derniere, "a data row never offered holds what it held");
        if (!avant && fails <= donnees) Verifie(g.PendingRow() == fails, "a failing data row stays pending");
    }
    Verifie(g.LastDataRow <= kRows, "the last data row lies in the grid");
    return 0;
}
