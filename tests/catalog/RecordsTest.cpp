// Byte layouts of catalogue headers and device records, counted texts and
// the code tables of the coded fields.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "catalog/Catalogue.h"
#include "catalog/Records.h"
#include "common/ResStrings.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

// Packed record fields may sit at any address: they are copied before the
// assertions take them by reference.
template <class T>
T Val(T v) {
    return v;
}

template <class T>
void Poke(std::string& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Each descriptor table covers its record exactly, field after field, and
// numbers the grid columns 1, 2, ... in order up to the reserved bytes.
template <std::size_t N>
void CheckFieldTable(const std::array<FieldDesc, N>& fields, int recordSize, int lastCol) {
    int offset = 0;
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(fields[i].Name);
        EXPECT_EQ(fields[i].Offset, offset);
        EXPECT_GT(fields[i].Size, 0);
        offset += fields[i].Size;
        if (lastCol > 0) { EXPECT_EQ(fields[i].Col, i + 1 == N ? 0 : static_cast<int>(i) + 1); }
    }
    EXPECT_EQ(offset, recordSize);
    if (lastCol > 0) { EXPECT_EQ(fields[N - 2].Col, lastCol); }
}

template <std::size_t N>
const FieldDesc& Field(const std::array<FieldDesc, N>& fields, const std::string& name) {
    for (const FieldDesc& f : fields)
        if (name == f.Name) return f;
    throw std::out_of_range(name);
}

TEST(RecordsTest, FieldTablesCoverEachLayoutInOrder) {
    CheckFieldTable(TEnteteFichierFields, kTailleEntete, 0);
    CheckFieldTable(TDisjoncteurRecFields, kTailleDisjoncteur, 137);
    CheckFieldTable(TInterrupteurRecFields, kTailleInterrupteur, 61);

    // The rating and the making capacities differ between the two records.
    const FieldDesc& calDisj = Field(TDisjoncteurRecFields, "Calibre");
    const FieldDesc& calInter = Field(TInterrupteurRecFields, "Calibre");
    EXPECT_EQ(calDisj.Offset, 179);
    EXPECT_EQ(calInter.Offset, 106);
    for (const char* icm : {"Icm60", "Icm415", "Icm1000"}) {
        EXPECT_EQ(Field(TDisjoncteurRecFields, icm).Kind, FieldKind::Single) << icm;
        EXPECT_EQ(Field(TInterrupteurRecFields, icm).Kind, FieldKind::Double) << icm;
    }
}

// A counted text: the length byte says how many of the bytes are the value;
// above the capacity it is taken as the capacity.
TEST(RecordsTest, CountedTextHonoursItsLengthByte) {
    struct Case {
        uint8_t len;
        const char* expected;
    };
    const Case cases[] = {
        {0, ""},
        {3, "ABC"},
        {25, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {30, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {255, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.len));
        TextField<25> t;
        t.Len = c.len;
        std::memcpy(t.Chars, "ABCDEFGHIJKLMNOPQRSTUVWXY", 25);
        EXPECT_EQ(t.Value(), c.expected);
        EXPECT_EQ(t.Length(), static_cast<int>(std::strlen(c.expected)));
        EXPECT_EQ(t.Empty(), c.len == 0);
    }
}

TEST(RecordsTest, CountedTextStoresWindows1252CutToCapacity) {
    TextField<10> t;
    std::memset(&t, 0x55, sizeof t);
    t.Set("Forçé 12 €uros");
    EXPECT_EQ(t.Length(), 10);
    EXPECT_EQ(t.Bytes(), std::string_view("For\xE7\xE9 12 \x80", 10));
    EXPECT_EQ(t.Value(), "Forçé 12 €");
    t.Set("ab");
    EXPECT_EQ(t.Bytes(), "ab");
    for (int i = 2; i < 10; ++i) EXPECT_EQ(t.Chars[i], 0) << i;
}

// Raw file bytes read through the catalogue reader land in the fields the
// layouts name.
TEST(RecordsTest, ReaderPlacesRawBytesInTheNamedFields) {
    test::TempDir dir;

    std::string entete(kTailleEntete, '\0');
    Poke<uint16_t>(entete, 0, 3);
    Poke<int16_t>(entete, 2, 1);
    const char fabricant[] = "\x0BSoci\xE9t\xE9 \x80\x9C\x8A";  // "Société €œŠ": 11 bytes
    std::memcpy(entete.data() + 4, fabricant, 12);
    const char annee[] = "\x04" "2024";
    std::memcpy(entete.data() + 118, annee, 5);

    std::string disj(kTailleDisjoncteur, '\0');
    const char ref[] = "\x06VX125N";
    std::memcpy(disj.data(), ref, 7);
    Poke<double>(disj, 179, 125.0);
    Poke<float>(disj, 119, 36.5f);   // Icm415, a Single
    Poke<int32_t>(disj, 506, 4242);  // NoSel
    Poke<int32_t>(disj, 575, -7);    // NoCDI

    std::string inter(kTailleInterrupteur, '\0');
    Poke<double>(inter, 106, 630.0);
    Poke<double>(inter, 251, 52.5);   // Icm415, a Double
    Poke<int32_t>(inter, 368, 1234);  // NoAsIcmDisj
    Poke<uint8_t>(inter, 202, 13);    // Poles

    TEnteteFichier e{};
    TListeDisjoncteurs ld;
    ASSERT_EQ(LitFichierAppareils(dir.Write("a.dug", entete + disj).string(), kTailleDisjoncteur, ld, e), 1);
    EXPECT_EQ(Val(e.TypeBase), 3);
    EXPECT_EQ(Val(e.Format), 1);
    EXPECT_EQ(e.Fabricant.Value(), "Société €œŠ");
    EXPECT_EQ(e.AnneeCatalogue.Value(), "2024");
    const TDisjoncteurRec& d = *ld.Get(1);
    EXPECT_EQ(d.Ref_Interne.Value(), "VX125N");
    EXPECT_EQ(Val(d.Calibre), 125.0);
    EXPECT_EQ(Val(d.Icm415), 36.5f);
    EXPECT_EQ(Val(d.NoSel), 4242);
    EXPECT_EQ(Val(d.NoCDI), -7);

    auto li = std::make_unique<TListeInterrupteurs>();
    ASSERT_EQ(LitFichierAppareils(dir.Write("a.itr", entete + inter).string(), kTailleInterrupteur, *li, e), 1);
    const TInterrupteurRec& s = *li->Get(1);
    EXPECT_EQ(Val(s.Calibre), 630.0);
    EXPECT_EQ(Val(s.Icm415), 52.5);
    EXPECT_EQ(Val(s.NoAsIcmDisj), 1234);
    EXPECT_EQ(s.Poles, 13);
}

TEST(RecordsTest, CodeTables) {
    struct Case {
        const char* table;
        int code;
        const char* expected;
    };
    const Case cases[] = {
        {"STechnologie", 1, "Boitier Moulé"},
        {"STechnologie", 7, "Ouvert"},
        {"STechnologie", 8, ""},
        {"STechnologie", 0, ""},
        {"STypeDecl", 6, "Forçé"},
        {"SReglInIr", 2, "Sur Irth"},
        {"STypeSelLogic", 2, "In Out"},
        {"STechnoInter", 4, " "},
        {"SFonctionInter", 4, " "},
        {"SFonctionInter", 3, "Sectionneur"},
        {"SPolesInter", 6, "4P3F+N/2"},
        {"SPolesInter", 13, "13=3P+N>"},
        {"SDifferenciel", 3, "Séparé"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeTableEntry(c.table, c.code), c.expected) << c.table << " " << c.code;

    // The trip-unit table, joined from its two halves: 49 "code=text" lines.
    const std::string t2 = DeclencheurTable();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = t2.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(t2.substr(start, nl - start));
    lines.push_back(t2.substr(start));
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines.front(), "1=Courbe B");
    EXPECT_EQ(lines[14], "200=Magnétique seul ");
    EXPECT_EQ(lines[23], "308=Electronique");
    EXPECT_EQ(lines[24], "309=Electronique");
    EXPECT_EQ(lines.back(), "333=Electronique");
}

}  // namespace
}  // namespace trev
