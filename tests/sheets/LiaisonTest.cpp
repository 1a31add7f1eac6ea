// A whole breaker and a whole switch record through the data sheets' grids:
// into row 1 (mode 2) and back (mode 1), in a comma and a point locale.
// What the columns show exactly comes back byte for byte; a value outside
// its column's bounds comes back as the bound, one with more decimals than
// its column shows as the value shown.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FichesCompletes.h"
#include "common/FormatSettings.h"
#include "grid/USpread7.h"

namespace trev {
namespace {

using fixture::DisjoncteurComplet;
using fixture::InterrupteurComplet;

class Locale {
public:
    explicit Locale(const std::string& decimal) : saved_(FormatSettings()) {
        FormatSettings().DecimalSeparator = decimal;
        FormatSettings().ThousandSeparator = decimal == "," ? "\u00A0" : ",";
    }
    ~Locale() { FormatSettings() = saved_; }
    std::string operator()(std::string text) const {
        for (char& c : text)
            if (c == '.') c = FormatSettings().DecimalSeparator[0];
        return text;
    }

private:
    TFormatSettings saved_;
};

template <class R>
std::vector<std::uint8_t> Octets(const R& r) {
    std::vector<std::uint8_t> b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

TEST(SheetRecords, ModeZeroGivesTheRecordSizesAndWritesNothing) {
    TFSpread7 breaker, sw;
    fixture::GrilleDisjoncteur(breaker);
    fixture::GrilleInterrupteur(sw);
    std::vector<std::uint8_t> buf(769, 0x3C);
    EXPECT_EQ(breaker.TransferRow(1, buf.data(), 0), 626);
    EXPECT_EQ(sw.TransferRow(1, buf.data(), 0), 392);
    EXPECT_EQ(buf, std::vector<std::uint8_t>(769, 0x3C));
    EXPECT_EQ(breaker.GetData(1, 1), "");
}

// Mode 2 of `in` (which may come back clamped), then mode 1 into a zeroed
// record: its bound part is `expected`; mode 1 into a record full of 0x5A
// leaves its reserved bytes as they were.
template <class R>
void RoundTrip(const std::function<void(TCustomFSpread&)>& make, R in, const R& expectedAfterShow, const R& expected,
               std::size_t bound, const char* what) {
    TFSpread7 g;
    make(g);
    ASSERT_EQ(g.TransferRow(1, &in, 2), static_cast<std::int32_t>(bound)) << what;
    EXPECT_EQ(Octets(in), Octets(expectedAfterShow)) << what << ": the record as shown";
    R back;
    std::memset(&back, 0, sizeof back);
    g.TransferRow(1, &back, 1);
    const auto b = Octets(back), e = Octets(expected);
    for (std::size_t i = 0; i < bound; ++i)
        if (b[i] != e[i]) {
            ADD_FAILURE() << what << ": byte " << i << " is " << int(b[i]) << ", not " << int(e[i]);
            break;
        }
    std::memset(&back, 0x5A, sizeof back);
    g.TransferRow(1, &back, 1);
    const auto r = Octets(back);
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin() + static_cast<std::ptrdiff_t>(bound), r.end()),
              std::vector<std::uint8_t>(sizeof back - bound, 0x5A))
        << what << ": the reserved bytes";
}

TEST(SheetRecords, AWholeBreakerRecordComesBackByteForByte) {
    for (const char* sep : {",", "."}) {
        const Locale locale(sep);
        const TDisjoncteurRec r = DisjoncteurComplet();
        RoundTrip<TDisjoncteurRec>(fixture::GrilleDisjoncteur, r, r, r, 626, sep);

        TFSpread7 g;
        fixture::GrilleDisjoncteur(g);
        TDisjoncteurRec in = r;
        g.TransferRow(1, &in, 2);
        EXPECT_EQ(g.GetData(1, 1), "NX-630 H");
        EXPECT_EQ(g.GetData(3, 1), "Micrologic 5.0 É");
        EXPECT_EQ(g.GetData(4, 1), "");
        EXPECT_EQ(g.GetData(6, 1), "300");
        EXPECT_EQ(g.GetData(7, 1), locale("105.5"));
        EXPECT_EQ(g.GetData(9, 1), "");  // the empty marker
        EXPECT_EQ(g.GetData(21, 1), "");
        EXPECT_EQ(g.GetData(33, 1), locale("619.0"));
        EXPECT_EQ(g.GetData(92, 1), locale("0.030"));
        EXPECT_EQ(g.GetData(114, 1), "In Out");
        EXPECT_EQ(g.GetData(116, 1), "");
        EXPECT_EQ(g.GetData(124, 1), "0");
    }
}

TEST(SheetRecords, AWholeSwitchRecordComesBackByteForByte) {
    for (const char* sep : {",", "."}) {
        const Locale locale(sep);
        const TInterrupteurRec r = InterrupteurComplet();
        RoundTrip<TInterrupteurRec>(fixture::GrilleInterrupteur, r, r, r, 392, sep);

        TFSpread7 g;
        fixture::GrilleInterrupteur(g);
        TInterrupteurRec in = r;
        g.TransferRow(1, &in, 2);
        EXPECT_EQ(g.GetData(3, 1), "Déclencheur intégré");
        EXPECT_EQ(g.GetData(5, 1), "Boîtier moulé");
        EXPECT_EQ(g.GetData(6, 1), "Interrupteur");
        EXPECT_EQ(g.GetData(19, 1), "13=3P+N>");
        EXPECT_EQ(g.GetData(23, 1), "Séparé");
        EXPECT_EQ(g.GetData(7, 1), locale("125.0"));
        EXPECT_EQ(g.GetData(27, 1), "");
        EXPECT_EQ(g.GetData(42, 1), "");
        EXPECT_EQ(g.GetData(58, 1), locale("1.25"));
    }
}

TEST(SheetRecords, ClampedAndRoundedFieldsComeBackAsShown) {
    for (const char* sep : {",", "."}) {
        const Locale locale(sep);
        TDisjoncteurRec in = DisjoncteurComplet(), shown = in, back = in;
        in.Ref_Interne.Len = 30;  // a length beyond the field: its 25 characters
        std::memset(in.Ref_Interne.Chars, 'R', 25);
        std::memcpy(&shown.Ref_Interne, &in.Ref_Interne, sizeof in.Ref_Interne);
        back.Ref_Interne.Set(std::string(25, 'R'));
        in.Icm60 = 105.55f, shown.Icm60 = 105.55f, back.Icm60 = 105.6f;  // 1 decimal shown
        in.Cal25 = 613.25, shown.Cal25 = 613.25, back.Cal25 = 613.3;
        in.InstMin = -1, shown.InstMin = back.InstMin = 0;  // below the minimum 0
        in.KSurclasCC = 3, shown.KSurclasCC = back.KSurclasCC = 2;  // above the maximum 2
        in.Icu440 = 600, shown.Icu440 = back.Icu440 = 500;
        in.Icn = 5, shown.Icn = back.Icn = 0;  // bounds 0 to 0
        in.TolInstMin = 3, shown.TolInstMin = back.TolInstMin = 0;
        in.NoCranStd = 7, shown.NoCranStd = back.NoCranStd = 0;
        in.NoSelInst = -4, shown.NoSelInst = back.NoSelInst = 0;
        in.IInstOffable = 2, shown.IInstOffable = 2, back.IInstOffable = 1;  // a check box is 0 or 1
        in.TypeSelLogic = 9, shown.TypeSelLogic = 9, back.TypeSelLogic = 0;  // past the end of its list
        RoundTrip<TDisjoncteurRec>(fixture::GrilleDisjoncteur, in, shown, back, 626, sep);

        TInterrupteurRec s = InterrupteurComplet(), sShown = s, sBack = s;
        s.Cal20 = 100000.5, sShown.Cal20 = sBack.Cal20 = 100000;
        s.Tcw1 = 0.25f, sShown.Tcw1 = 0.25f, sBack.Tcw1 = 0.3f;
        s.Techno = 0, sShown.Techno = sBack.Techno = 0;
        s.Poles = 14, sShown.Poles = 14, sBack.Poles = 0;
        RoundTrip<TInterrupteurRec>(fixture::GrilleInterrupteur, s, sShown, sBack, 392, sep);
    }
}

}  // namespace
}  // namespace trev
