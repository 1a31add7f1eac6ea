// The grid's paste on outside text: arbitrary bytes on the clipboard (the
// grid's private block format, or plain text), pasted into the switch
// sheet's grid at row 1, with or without a selected block of two bands of
// the text's size. Afterwards the paste has succeeded, the grid's flags are
// as before, every pasted row of the grid was stored once, in order, with
// the record that the row now reads back, and the cells outside the block
// (a last row holding a whole switch record) are unchanged.
//
// Input: a byte of choices (bit 0 plain text, else the private format;
// bit 1 a selected block of two bands), then the text.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/Support.h"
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
    const std::string text = in.Reste();

    auto* mime = new QMimeData;
    if (choix & 1)
        mime->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    else
        mime->setData(QLatin1String(gridlib::SS_MIME_BLOCK), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
    // The text as the paste reads it, to know the block.
    const std::string lu = (choix & 1) ? QGuiApplication::clipboard()->text().toStdString() : text;

    Grille g;
    g.SetMaxRows(kRows);
    fixture::GrilleInterrupteur(g);
    TInterrupteurRec rec = fixture::InterrupteurComplet();
    g.TransferRow(kRows, &rec, 2);
    const std::vector<std::string> derniere = Ligne(g, kRows);
    g.LastDataRow = 0;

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

    std::vector<std::int32_t> stockees;
    std::vector<std::vector<std::uint8_t>> records;
    g.OnVSaveData = [&](TCustomFSpread*, std::int32_t row, void* p, std::uint16_t len) {
        stockees.push_back(row);
        const auto* b = static_cast<const std::uint8_t*>(p);
        records.emplace_back(b, b + len);
        return true;
    };
    Verifie(g.Paste(), "the paste is done");
    Verifie(!g.Busy && !g.InPaste && !g.ControlDataOnChange(), "the flags are back");
    const std::int32_t derniereCollee = std::min(hauteur, kRows);
    std::vector<std::int32_t> attendues;
    for (std::int32_t r = 1; r <= derniereCollee; ++r) attendues.push_back(r);
    Verifie(stockees == attendues, "every pasted row is stored once, in order");
    for (std::size_t i = 0; i < records.size(); ++i) {
        // (Read over the stored bytes: a field's bytes after its text keep
        // what the block held before.)
        std::vector<std::uint8_t> relu = records[i];
        g.TransferRow(stockees[i], relu.data(), 1);
        Verifie(relu == records[i], "the stored record is the row's");
    }
    if (hauteur < kRows) Verifie(Ligne(g, kRows) == derniere, "the row below the block keeps its cells");
    Verifie(g.LastDataRow <= kRows, "the last data row lies in the grid");
    return 0;
}
