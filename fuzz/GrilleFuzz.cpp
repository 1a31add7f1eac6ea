// The grid library on outside text: arbitrary bytes as a clipboard block
// (SSClipIn), then as one cell's text (SSSetData), into a grid of one of the
// data sheets' typed columns, filled or empty. Afterwards every cell reads
// back as its type allows (numbers in their cell's form within their
// bounds, check boxes "0" or "1", list cells one of their items), the text
// cells that the block reaches hold their field exactly, no cell outside
// the block changed, and the block comes back out as well-formed text.
//
// Input: a byte of choices (bit 0 the switch grid, else the breaker grid;
// bits 1-2 the float format; bit 3 the grid filled first; bit 4 the text
// also given to one cell, where a TAB or a line end is part of the text), the block's four ends (a byte each: 0xFF is -1,
// 0xFE the header band -32767, else the byte modulo the grid's size plus
// two), the cell of the single write (two bytes), then the text.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/Support.h"
#include "gridlib/Spread.h"
#include "tests/gridlib/DataSheetGrids.h"

namespace {

using namespace gridlib;
using trev::fuzz::Verifie;

constexpr std::int32_t kRows = 12;
constexpr std::int32_t kFilled = 6;

const SS_FLOATFORMAT kFormats[4] = {{0, '.', ','}, {0, ',', ' '}, {0, ',', '.'}, {0, '.', 0}};

std::string Cell(HWND w, std::int32_t col, std::int32_t row) {
    std::string s(static_cast<std::size_t>(SSGetDataLen(w, col, row)) + 1, '\0');
    s.resize(static_cast<std::size_t>(SSGetData(w, col, row, s.data())));
    return s;
}

bool Digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "-"? ("0" | a digit other than 0 followed by digits), not "-0".
bool WholeNumber(std::string_view s) {
    const bool minus = !s.empty() && s[0] == '-';
    if (minus) s.remove_prefix(1);
    return Digits(s) && (s.size() == 1 || s[0] != '0') && !(minus && s == "0");
}

// A float cell's text: the whole part, then exactly `decimals` digits after
// the decimal separator; read back as a number within the bounds.
void CheckFloat(HWND w, std::int32_t col, std::int32_t row, std::string_view t, const gridlib::fixture::Column& c,
                char decimal) {
    std::string_view whole = t, fraction;
    if (c.decimals > 0) {
        const std::size_t sep = t.find(decimal);
        Verifie(sep != std::string_view::npos, "a float cell shows its decimals");
        whole = t.substr(0, sep);
        fraction = t.substr(sep + 1);
        Verifie(fraction.size() == static_cast<std::size_t>(c.decimals) && Digits(fraction),
                "a float cell has exactly its decimals");
    }
    const bool minus = !whole.empty() && whole[0] == '-';
    Verifie(WholeNumber(whole) || (minus && whole == "-0" && fraction.find_first_not_of('0') != std::string_view::npos),
            "a float cell's whole part is a plain number");
    std::string plain(whole);
    if (!fraction.empty()) plain.append(1, '.').append(fraction);
    double expected = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), expected);
    double v = -1;
    Verifie(SSGetFloat(w, col, row, &v) == SS_TRUE, "a float cell reads as a number");
    Verifie(v == expected, "a float cell's number is its text");
    Verifie(v >= c.min && v <= c.max, "a float cell lies within its bounds");
}

void CheckCell(HWND w, std::int32_t col, std::int32_t row, std::string_view t, const gridlib::fixture::Column& c,
               char decimal) {
    if (t.empty() || row == 0) return;
    switch (c.kind) {
        case 'F': CheckFloat(w, col, row, t, c, decimal); break;
        case 'I': {
            Verifie(WholeNumber(t), "an integer cell holds a plain whole number");
            std::int32_t v = -1;
            Verifie(SSGetInteger(w, col, row, &v) == SS_TRUE, "an integer cell reads as an integer");
            Verifie(v >= c.min && v <= c.max, "an integer cell lies within its bounds");
            break;
        }
        case 'B': Verifie(t == "0" || t == "1", "a check box holds 0 or 1"); break;
        case 'L': {
            bool item = false;
            std::string_view items = c.items;
            while (!items.empty()) {
                const std::size_t tab = items.find('\t');
                item |= items.substr(0, tab) == t;
                items.remove_prefix(tab + 1);
            }
            Verifie(item, "a drop-down list cell holds one of its items");
            break;
        }
        default: break;
    }
}

// The texts of all cells in one string.
struct Snapshot {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    void Add(const std::string& t) {
        spans.emplace_back(text.size(), t.size());
        text += t;
    }
    std::string_view At(std::size_t i) const { return std::string_view(text).substr(spans[i].first, spans[i].second); }
};

// A header cell's own label: letters for the columns, numbers for the rows.
std::string Label(std::int32_t col, std::int32_t row) {
    if (row > 0) return col == 0 ? std::to_string(row) : std::string();
    std::string s;
    for (std::int32_t k = col; k > 0; k = (k - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (k - 1) % 26));
    return s;
}

// A block end as the library reads it, from its byte.
std::int32_t End(std::uint8_t b, std::int32_t size) {
    if (b == 0xFF) return -1;
    if (b == 0xFE) return SS_HEADER;
    return b % (size + 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    trev::fuzz::TOctets in(data, size);
    const std::uint8_t choice = in.Octet();
    const auto cols = (choice & 1) ? gridlib::fixture::SwitchColumns() : gridlib::fixture::BreakerColumns();
    const auto n = static_cast<std::int32_t>(cols.size());
    const SS_FLOATFORMAT format = kFormats[(choice >> 1) & 3];
    const std::uint8_t ends[4] = {in.Octet(), in.Octet(), in.Octet(), in.Octet()};
    const std::int32_t oneCol = in.Octet() % (n + 1), oneRow = in.Octet() % (kRows + 1);
    const std::string text = in.Reste();

    const HWND w = SSCreateWindow();
    SSSetDefFloatFormat(w, &format);
    SSSetMaxRows(w, kRows);
    gridlib::fixture::ApplyColumns(w, cols);
    if (choice & 8) {
        std::string t;
        for (std::int32_t r = 1; r <= kFilled; ++r)
            for (std::int32_t c = 1; c <= n; ++c) {
                gridlib::fixture::SampleText(cols[c - 1], c, r, t);
                if (format.cDecimalSign != '.')
                    for (char& ch : t)
                        if (ch == '.') ch = format.cDecimalSign;
                Verifie(SSSetData(w, c, r, t.c_str()) == SS_TRUE, "the sample texts fit their columns");
            }
        SSSetData(w, 2, SS_HEADER, "Ref coupure");
    }
    // Every cell's text, header cells included, one by one; or as one clip
    // text split into its cells (checked against the cells below), while no
    // cell holds a TAB or a line end.
    auto cells = [&] {
        Snapshot s;
        for (std::int32_t r = 0; r <= kRows; ++r)
            for (std::int32_t c = 0; c <= n; ++c) s.Add(Cell(w, c, r));
        return s;
    };
    auto snapshot = [&] {
        const HGLOBAL h = SSClipOut(w, 0, 0, n, kRows);
        Verifie(h != 0, "the grid comes out");
        Snapshot s;
        s.text = static_cast<const char*>(GlobalLock(h));
        GlobalFree(h);
        std::size_t pos = 0;
        for (std::int32_t r = 0; r <= kRows; ++r)
            for (std::int32_t c = 0; c <= n; ++c) {
                const std::size_t end = s.text.find(c == n ? "\r\n" : "\t", pos);
                Verifie(end != std::string::npos, "the clip text has every cell");
                s.spans.emplace_back(pos, end - pos);
                pos = end + (c == n ? 2 : 1);
            }
        Verifie(pos == s.text.size(), "the clip text ends with the last row");
        return s;
    };
    auto at = [&](const Snapshot& s, std::int32_t c, std::int32_t r) {
        return s.At(static_cast<std::size_t>(r) * static_cast<std::size_t>(n + 1) + static_cast<std::size_t>(c));
    };
    auto checkAll = [&](const Snapshot& s) {
        for (std::int32_t r = 0; r <= kRows; ++r)
            for (std::int32_t c = 1; c <= n; ++c) {
                Verifie(Cell(w, c, r) == at(s, c, r), "the clip text is the cells' texts");
                CheckCell(w, c, r, at(s, c, r), cols[c - 1], format.cDecimalSign);
            }
    };

    // The block as the library resolves it: a start of -1 is 1, an end of -1
    // the last column or row holding data, ends beyond the grid are cut.
    std::int32_t col = End(ends[0], n), row = End(ends[1], kRows), col2 = End(ends[2], n), row2 = End(ends[3], kRows);
    std::int32_t dataCols = 0, dataRows = 0;
    SSGetDataCnt(w, &dataCols, &dataRows);
    auto norm = [](std::int32_t v) { return v == SS_HEADER ? 0 : v; };
    std::int32_t c1 = norm(col), r1 = norm(row), c2 = norm(col2), r2 = norm(row2);
    if (c1 == -1) c1 = 1;
    if (r1 == -1) r1 = 1;
    if (c2 == -1) c2 = dataCols;
    if (r2 == -1) r2 = dataRows;
    c2 = std::min(c2, n);
    r2 = std::min(r2, kRows);
    const bool valid = c1 <= n && r1 <= kRows;

    const Snapshot before = snapshot();
    const BOOL taken = SSClipIn(w, col, row, col2, row2, text.data(), static_cast<std::int32_t>(text.size()));
    const Snapshot after = snapshot();
    if (!valid) Verifie(taken == SS_FALSE, "a block outside the grid is refused");

    // The text's cells, as the block reads them: the text ends at a zero;
    // rows end with CR LF, LF or CR; cells are separated by TABs.
    const std::string_view body = std::string_view(text).substr(0, text.find('\0'));
    std::vector<std::vector<std::string_view>> fields;
    for (std::size_t pos = 0; pos < body.size();) {
        std::size_t end = body.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = body.size();
        std::vector<std::string_view> line;
        std::string_view l = body.substr(pos, end - pos);
        for (;;) {
            const std::size_t tab = l.find('\t');
            line.push_back(l.substr(0, tab));
            if (tab == std::string_view::npos) break;
            l.remove_prefix(tab + 1);
        }
        fields.push_back(line);
        pos = end;
        if (pos < body.size()) pos += (body[pos] == '\r' && pos + 1 < body.size() && body[pos + 1] == '\n') ? 2 : 1;
    }

    bool typedFieldReached = false;
    for (std::int32_t r = 0; r <= kRows; ++r)
        for (std::int32_t c = 0; c <= n; ++c) {
            const std::size_t fr = static_cast<std::size_t>(r - r1), fc = static_cast<std::size_t>(c - c1);
            const bool inBlock = valid && r >= r1 && r <= r2 && c >= c1 && c <= c2;
            const bool reached = inBlock && fr < fields.size() && fc < fields[fr].size();
            if (!reached) {
                Verifie(at(after, c, r) == at(before, c, r), "no cell outside the block or beyond the text changes");
                continue;
            }
            const std::string_view field = fields[fr][fc];
            if (c == 0 || r == 0) {
                const std::string expected = field.empty() ? Label(c, r) : std::string(field);
                Verifie(at(after, c, r) == expected, "a header cell holds its field, else its label");
                continue;
            }
            const char kind = cols[c - 1].kind;
            if (kind == 'E' || kind == 'C' || field.empty())
                Verifie(at(after, c, r) == field, "a text cell or an emptied cell holds its field");
            else
                typedFieldReached = true;
        }
    if (!taken && valid) Verifie(typedFieldReached, "only a typed cell refuses its field");
    checkAll(after);

    // The same text as one cell's.
    if (choice & 16) {
        const Snapshot one = cells();
        SSSetData(w, oneCol, oneRow, std::string(body).c_str());
        const Snapshot two = cells();
        for (std::int32_t r = 0; r <= kRows; ++r)
            for (std::int32_t c = 0; c <= n; ++c)
                if (c != oneCol || r != oneRow) Verifie(at(two, c, r) == at(one, c, r), "SSSetData writes its cell only");
        checkAll(two);
    }
    SSDestroyWindow(w);
    return 0;
}
