// The typed columns of the two data-sheet grids (the breaker sheet's 137
// columns and the switch sheet's 61), as the grid library's cell types, for
// the library's tests, benchmarks and fuzz target: each column with its
// type, decimals, bounds, edit length or drop-down items, and a sample text
// of the kind the record binding writes into it.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "gridlib/Spread.h"

namespace gridlib::fixture {

struct Column {
    char kind;  // 'E' edit, 'C' editable drop-down, 'L' drop-down list, 'F' float, 'I' integer, 'B' check box
    double min = 0, max = 0;
    int decimals = 0;    // floats
    int length = 0;      // edit cells
    const char* items = nullptr;  // drop-down lists: each item followed by a TAB
};

namespace detail {
inline void Add(std::vector<Column>& v, int count, Column c) { v.insert(v.end(), static_cast<std::size_t>(count), c); }
inline Column E(int length) { return {'E', 0, 0, 0, length}; }
inline Column F(int decimals, double min, double max) { return {'F', min, max, decimals}; }
inline Column I(double min, double max) { return {'I', min, max}; }
inline constexpr Column kCombo{'C'};
inline constexpr Column kCheck{'B'};
inline Column L(const char* items) { return {'L', 0, 0, 0, 0, items}; }
}  // namespace detail

// The breaker sheet's grid (field k of the breaker record in column k).
inline std::vector<Column> BreakerColumns() {
    using namespace detail;
    std::vector<Column> v;
    const double big = 2147483647;
    Add(v, 4, E(25));
    Add(v, 2, kCombo);
    Add(v, 7, F(1, 0, big));
    Add(v, 1, F(2, 0, big));
    Add(v, 2, F(0, 0, 500000));
    Add(v, 1, F(2, 0, 2));
    Add(v, 2, kCheck);
    Add(v, 7, I(0, 32767));
    Add(v, 2, I(0, 255));
    Add(v, 1, I(0, 32767));
    Add(v, 1, F(2, 0, 64000));
    Add(v, 2, F(2, 0, 10000));
    for (int k = 0; k < 5; ++k) {
        Add(v, 1, F(1, 0, 10000));
        Add(v, 1, F(2, 0, 10000));
    }
    Add(v, 8, kCheck);
    Add(v, 1, F(2, 0, 10000));
    Add(v, 2, F(1, 0, 1000000));
    Add(v, 1, kCombo);
    Add(v, 2, I(0, 255));
    Add(v, 1, kCheck);
    Add(v, 2, I(0, 500000));
    Add(v, 1, kCombo);
    Add(v, 1, F(2, 0, 1000000));
    Add(v, 4, F(2, 0, 500000));
    Add(v, 1, F(2, 0, 500));
    Add(v, 1, F(2, 0, 500000));
    Add(v, 10, F(2, 0, 50000));
    Add(v, 14, kCheck);
    Add(v, 2, F(3, 0, 50000));
    Add(v, 10, I(0, big));
    Add(v, 6, F(5, -1e9, 1e9));
    Add(v, 1, kCheck);
    Add(v, 1, I(0, big));
    Add(v, 2, F(2, 0, 1000));
    Add(v, 1, L("Sans\tIn Out\tOut\t"));
    Add(v, 1, kCheck);
    Add(v, 1, L("Fonction 1\tFonction 2\tFonction 3\t"));
    Add(v, 3, I(0, 32767));
    Add(v, 4, kCheck);
    Add(v, 1, F(0, 0, 0));
    Add(v, 3, I(0, 0));
    Add(v, 3, kCheck);
    Add(v, 1, I(0, 0));
    Add(v, 1, kCheck);
    Add(v, 1, I(0, 0));
    Add(v, 1, kCheck);
    Add(v, 3, I(0, 0));
    return v;
}

// The switch sheet's grid.
inline std::vector<Column> SwitchColumns() {
    using namespace detail;
    std::vector<Column> v;
    const double big = 2147483647;
    Add(v, 4, E(25));
    Add(v, 1, L("Modulaire\tBo\xEEtier moul\xE9\tOuvert\t \t"));
    Add(v, 1, L("Inter-Sect\tInterrupteur\tSectionneur\t \t"));
    Add(v, 1, F(1, 0, big));
    Add(v, 11, F(1, 0, 100000));
    Add(v, 1, L("2P1F\t2P2F\t3P3F\t4P4F\t4P3F\t4P3F+N/2\t1P\t2P\t3P\t4P\t1P1F\t4P3F+N>\t13=3P+N>\t"));
    Add(v, 3, kCheck);
    Add(v, 1, L("Avec\tSans\tS\xE9par\xE9\t"));
    Add(v, 2, F(1, 0, big));
    Add(v, 2, I(0, 32767));
    Add(v, 8, F(1, 0, big));
    Add(v, 10, F(1, 0, 1000));
    Add(v, 3, F(1, 0, big));
    Add(v, 1, kCheck);
    Add(v, 6, I(0, big));
    Add(v, 1, I(0, 255));
    Add(v, 1, kCheck);
    Add(v, 2, F(2, 0, 3.4e38));
    Add(v, 2, I(0, 1000));
    return v;
}

// Gives the window as many columns as the list, each column its cell type.
inline void ApplyColumns(HWND w, const std::vector<Column>& cols) {
    SSSetMaxCols(w, static_cast<std::int32_t>(cols.size()));
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        SS_CELLTYPE ct;
        switch (c.kind) {
            case 'E': SSSetTypeEdit(w, &ct, SS_EDIT_AUTOHSCROLL, static_cast<std::int16_t>(c.length), SS_CHRSET_CHR, SS_CASE_NOCASE); break;
            case 'C': SSSetTypeComboBoxEx(w, &ct, SS_COMBO_EDITABLE, "", 0, 10, 0, 0, 2); break;
            case 'L': SSSetTypeComboBoxEx(w, &ct, 0, c.items, 0, 10, 0, 0, 2); break;
            case 'F':
                SSSetTypeFloatExt(w, &ct, 0, 10, static_cast<std::int16_t>(c.decimals), c.min, c.max, nullptr);
                break;
            case 'I':
                SSSetTypeIntegerExt(w, &ct, 0, static_cast<std::int32_t>(c.min), static_cast<std::int32_t>(c.max), 0, 0);
                break;
            default:
                SSSetTypeCheckBox(w, &ct, 0, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                  nullptr, 0);
                break;
        }
        SSSetCellType(w, static_cast<std::int32_t>(i + 1), -1, &ct);
    }
}

// A text of the kind the record binding writes into the column, different
// from row to row (numbers with the column's decimals and '.', within its
// bounds). Written into `out`, which keeps its capacity.
inline void SampleText(const Column& c, std::int32_t col, std::int32_t row, std::string& out) {
    const std::uint32_t h = static_cast<std::uint32_t>(row) * 2654435761u ^ static_cast<std::uint32_t>(col) * 40503u;
    out.clear();
    switch (c.kind) {
        case 'E':
            out = "REF-";
            out += std::to_string(row);
            out += '-';
            out += std::to_string(col);
            break;
        case 'C': out = std::to_string(h % 17 + 1); break;
        case 'L': {
            const std::string items = c.items;
            std::size_t start = 0;
            for (std::uint32_t k = h % 3; k > 0; --k) start = items.find('\t', start) + 1;
            out = items.substr(start, items.find('\t', start) - start);
            break;
        }
        case 'B': out.assign(1, (h & 1) ? '1' : '0'); break;
        case 'I': {
            const auto span = static_cast<std::uint64_t>(c.max - c.min) + 1;
            out = std::to_string(static_cast<std::int64_t>(c.min) + static_cast<std::int64_t>(h % span));
            break;
        }
        default: {
            const double span = c.max - c.min;
            const double v = c.min + span * static_cast<double>(h % 100000) / 100000.0;
            char buf[400];
            const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, c.decimals);
            out.assign(buf, r.ptr);
            break;
        }
    }
}

}  // namespace gridlib::fixture
