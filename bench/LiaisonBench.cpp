// The record binding on the breaker sheet's grid (137 columns, 626 bytes):
// TransferRow mode 2 (the record into row 1) and mode 1 (row 1 back into a
// record), each beside a plain loop (_Brut) over the same fields; and
// TransferAll of 10000 switch records into the switch sheet's grid and back.
//
// Mode 2 writes two records in turn into the row, the second with every
// float field one off the first's, so that each write changes the float
// cells: a cell that already shows its field's value is one the binding
// may leave alone, which a plain loop could not know. Mode 2's baseline is
// the work no writing of a record into a row can do without: each field
// formatted as its cell shows it, and that text handed to the library's
// SSSetData for the same cell of the same row (which, as for the binding,
// finds the texts of the cells that did not change). It leaves out
// what the binding adds on purpose: each cell's type read for its bounds
// and decimals, a value outside its bounds put back into the record at the
// bound, a float cell's decimals fitted to its value, the decimal separator
// made the library's, a list-only drop-down's text found through the cell's
// own list, the change marks of the row, a refused value told, the columns
// found by their identifiers and the pending row's snapshot kept.
// Mode 1's baseline parses texts held in a vector, without the grid.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Rapport.h"
#include "common/FormatSettings.h"
#include "common/TextCore.h"
#include "grid/FieldForms.h"
#include "gridlib/Spread.h"
#include "tests/sheets/FichesCompletes.h"

namespace {

using namespace trev;

// What the plain loops need of a column: where its field lies and how it
// reads.
struct Champ {
    TColType type;
    int sub;
    std::size_t offset, size;
    int decimals;
    double min, max;
    std::vector<std::string> items;
};

std::vector<Champ> Champs(TCustomFSpread& g) {
    std::vector<Champ> champs;
    std::size_t offset = 0;
    for (std::int32_t i = 0; i < g.Columns().Count(); ++i) {
        const TColumn& c = g.Columns()[i];
        Champ f{c.aColumnType(), 0, offset, static_cast<std::size_t>(c.FieldSize()), 0, 0, 0, {}};
        switch (c.aColumnType()) {
            case coFloat:
                f.sub = c.cFloat().aSubType(), f.decimals = c.cFloat().Decimals();
                f.min = c.cFloat().MinValue(), f.max = c.cFloat().MaxValue();
                break;
            case coInteger: f.sub = c.cInt().aSubType(), f.min = c.cInt().MinValue(), f.max = c.cInt().MaxValue(); break;
            case coCombobox:
                f.sub = c.cCombo().aSubType() | (c.cCombo().Style() == scDownList ? 0x100 : 0);
                f.items = c.cCombo().PickList();
                break;
            default: break;
        }
        champs.push_back(f);
        offset += f.size;
    }
    return champs;
}

template <class T>
T Lit(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
void Ecrit(std::uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// The fields' texts, as the cells show them.
void Formate(const std::vector<Champ>& champs, const std::uint8_t* rec, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < champs.size(); ++i) {
        const Champ& f = champs[i];
        const std::uint8_t* p = rec + f.offset;
        std::string& t = out[i];
        t.clear();
        switch (f.type) {
            case coEdit:
                if (!(p[0] == 1 && p[1] == 255))
                    t = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p + 1), std::min<std::size_t>(p[0], f.size - 1)));
                break;
            case coFloat: {
                if (f.sub == ftSingle && Lit<std::uint32_t>(p) == 0x0122A9D3) break;
                double v = f.sub == ftSingle ? Lit<float>(p) : f.sub == ftDouble ? Lit<double>(p) : fields::Real48ToDouble(p);
                v = v < f.min ? f.min : v > f.max ? f.max : v;
                t = FormatFixed(v, f.decimals);
                break;
            }
            case coInteger: {
                std::int32_t v = f.size == 1 ? p[0] : f.size == 2 ? Lit<std::int16_t>(p) : Lit<std::int32_t>(p);
                if ((f.size == 2 && v == -32767) || (f.size == 4 && v == INT32_MIN)) break;
                v = v < f.min ? static_cast<std::int32_t>(f.min) : v > f.max ? static_cast<std::int32_t>(f.max) : v;
                t = std::to_string(v);
                break;
            }
            case coCombobox: {
                const int v = (f.sub & 0xFF) == trsShort ? Lit<std::int16_t>(p) : p[0];
                if (f.sub & 0x100) {
                    if (v >= 1 && v <= static_cast<int>(f.items.size())) t = f.items[static_cast<std::size_t>(v - 1)];
                } else if (!((f.sub & 0xFF) == trsShort && v == -32767)) {
                    t = std::to_string(v);
                }
                break;
            }
            case coCHECKBOX: t.assign(1, p[0] ? '1' : '0'); break;
            default: break;
        }
    }
}

// The texts back into the fields.
void Relit(const std::vector<Champ>& champs, const std::vector<std::string>& texts, std::uint8_t* rec) {
    for (std::size_t i = 0; i < champs.size(); ++i) {
        const Champ& f = champs[i];
        std::uint8_t* p = rec + f.offset;
        const std::string& t = texts[i];
        switch (f.type) {
            case coEdit: {
                const std::string b = Utf8ToCp1252(t);
                const std::size_t n = std::min(b.size(), f.size - 1);
                p[0] = static_cast<std::uint8_t>(n);
                std::memcpy(p + 1, b.data(), n);
                break;
            }
            case coFloat: {
                double v = 0;
                const bool empty = !TryStrToFloat(t, v);
                if (f.sub == ftSingle)
                    empty ? Ecrit<std::uint32_t>(p, 0x0122A9D3) : Ecrit(p, static_cast<float>(v));
                else if (f.sub == ftDouble)
                    Ecrit(p, v);
                else
                    fields::DoubleToReal48(v, p);
                break;
            }
            case coInteger: {
                int v = 0;
                const bool empty = !TryStrToInt(t, v);
                if (f.size == 1)
                    p[0] = static_cast<std::uint8_t>(v);
                else if (f.size == 2)
                    Ecrit<std::int16_t>(p, empty ? -32767 : static_cast<std::int16_t>(v));
                else
                    Ecrit<std::int32_t>(p, empty ? INT32_MIN : v);
                break;
            }
            case coCombobox: {
                int v = 0;
                if (f.sub & 0x100) {
                    for (std::size_t k = 0; k < f.items.size(); ++k)
                        if (SameTextLocale(f.items[k], t)) v = static_cast<int>(k) + 1;
                } else if (!TryStrToInt(t, v)) {
                    v = -32767;
                }
                if ((f.sub & 0xFF) == trsShort)
                    Ecrit(p, static_cast<std::int16_t>(v));
                else
                    p[0] = static_cast<std::uint8_t>(v);
                break;
            }
            case coCHECKBOX: p[0] = t == "1"; break;
            default: break;
        }
    }
}

// The record with each float field that holds a value one more (one less at
// its upper bound), its fractional part and so its decimals kept.
TDisjoncteurRec Autre(const std::vector<Champ>& champs, const TDisjoncteurRec& rec) {
    TDisjoncteurRec r = rec;
    for (const Champ& f : champs) {
        if (f.type != coFloat) continue;
        std::uint8_t* p = reinterpret_cast<std::uint8_t*>(&r) + f.offset;
        if (f.sub == ftSingle && Lit<std::uint32_t>(p) == 0x0122A9D3) continue;
        double v = f.sub == ftSingle ? Lit<float>(p) : f.sub == ftDouble ? Lit<double>(p) : fields::Real48ToDouble(p);
        v = v + 1 <= f.max ? v + 1 : v - 1;
        if (f.sub == ftSingle)
            Ecrit(p, static_cast<float>(v));
        else if (f.sub == ftDouble)
            Ecrit(p, v);
        else
            fields::DoubleToReal48(v, p);
    }
    return r;
}

struct Disjoncteur {
    TFSpread7 g;
    TDisjoncteurRec rec = fixture::DisjoncteurComplet();
    TDisjoncteurRec autre;
    std::vector<Champ> champs;
    std::vector<std::string> texts, textsAutre;
    Disjoncteur() {
        fixture::GrilleDisjoncteur(g);
        champs = Champs(g);
        autre = Autre(champs, rec);
        texts.resize(champs.size());
        textsAutre.resize(champs.size());
        g.TransferRow(1, &autre, 2);
        for (std::size_t i = 0; i < champs.size(); ++i) textsAutre[i] = g.GetData(static_cast<std::int32_t>(i) + 1, 1);
        Remet();
    }
    // The row showing the first record again (as mode 1 reads it).
    void Remet() {
        TDisjoncteurRec r = rec;
        g.TransferRow(1, &r, 2);
        for (std::size_t i = 0; i < champs.size(); ++i) texts[i] = g.GetData(static_cast<std::int32_t>(i) + 1, 1);
    }
};

Disjoncteur& Fixture() {
    static Disjoncteur d;
    return d;
}

void BM_TransferRowMode2(benchmark::State& state) {
    Disjoncteur& d = Fixture();
    bool second = false;
    for (auto _ : state) {
        second = !second;
        TDisjoncteurRec r = second ? d.autre : d.rec;
        benchmark::DoNotOptimize(d.g.TransferRow(1, &r, 2));
    }
    d.Remet();
}
BENCHMARK(BM_TransferRowMode2)->Unit(benchmark::kMillisecond);

void BM_TransferRowMode2_Brut(benchmark::State& state) {
    Disjoncteur& d = Fixture();
    std::vector<std::string> out(d.champs.size());
    const gridlib::HWND w = d.g.Handle();
    bool second = false;
    for (auto _ : state) {
        second = !second;
        TDisjoncteurRec r = second ? d.autre : d.rec;
        Formate(d.champs, reinterpret_cast<const std::uint8_t*>(&r), out);
        for (std::size_t i = 0; i < out.size(); ++i)
            benchmark::DoNotOptimize(gridlib::SSSetData(w, static_cast<std::int32_t>(i) + 1, 1, out[i].c_str()));
    }
    // The same texts as the binding's, or the library would have had more
    // (or less) to do.
    const std::vector<std::string>& attendus = second ? d.textsAutre : d.texts;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (d.g.GetData(static_cast<std::int32_t>(i) + 1, 1) != attendus[i] || out[i] != attendus[i])
            state.SkipWithError("the plain texts are not the cells' own");
    d.Remet();
}
BENCHMARK(BM_TransferRowMode2_Brut)->Unit(benchmark::kMillisecond);

void BM_TransferRowMode1(benchmark::State& state) {
    Disjoncteur& d = Fixture();
    TDisjoncteurRec r{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.g.TransferRow(1, &r, 1));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TransferRowMode1)->Unit(benchmark::kMillisecond);

void BM_TransferRowMode1_Brut(benchmark::State& state) {
    Disjoncteur& d = Fixture();
    TDisjoncteurRec r{};
    for (auto _ : state) {
        Relit(d.champs, d.texts, reinterpret_cast<std::uint8_t*>(&r));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TransferRowMode1_Brut)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> Interrupteurs() { return fixture::Interrupteurs(10000); }

void BM_TransferAllSwitchesIn(benchmark::State& state) {
    const std::vector<std::uint8_t> all = Interrupteurs();
    for (auto _ : state) {
        state.PauseTiming();
        TFSpread7 g;
        g.SetMaxRows(10000);
        fixture::GrilleInterrupteur(g);
        std::vector<std::uint8_t> in = all;
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.TransferAll(in.data(), 2));
    }
}
BENCHMARK(BM_TransferAllSwitchesIn)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TransferAllSwitchesOut(benchmark::State& state) {
    std::vector<std::uint8_t> all = Interrupteurs();
    TFSpread7 g;
    g.SetMaxRows(10000);
    fixture::GrilleInterrupteur(g);
    g.TransferAll(all.data(), 2);
    std::vector<std::uint8_t> out(all.size());
    for (auto _ : state) benchmark::DoNotOptimize(g.TransferAll(out.data(), 1));
    if (std::memcmp(out.data(), all.data(), out.size()) != 0) state.SkipWithError("the records did not come back");
}
BENCHMARK(BM_TransferAllSwitchesOut)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return trev::bench::Execute(argc, argv);
}
