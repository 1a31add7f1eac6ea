#include "common/UInfosFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace trev {
namespace {

std::vector<std::string> Sorted(const TStringList& list) {
    std::vector<std::string> names = list.Strings();
    std::sort(names.begin(), names.end());
    return names;
}

class FindFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"FOO.DMT", "bar.dmt", "foo.dmtx", "baz.dug", "noext", ".hidden.dmt", "a.b.dug", "x.ÉTÉ"})
            dir_.Write(name, "x");
        std::filesystem::create_directory(dir_.Path() / "sub.dmt");
    }
    std::vector<std::string> Find(const std::string& masks) {
        std::unique_ptr<TStringList> list(FindFiles(nullptr, dir_.Dir(), masks, false));
        return Sorted(*list);
    }
    test::TempDir dir_;
};

TEST_F(FindFilesTest, MasksCompareTheWholeExtensionIgnoringCase) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Find("*.dmt"), (V{".hidden.dmt", "FOO.DMT", "bar.dmt", "sub.dmt"}));
    EXPECT_EQ(Find("*.DUG"), (V{"a.b.dug", "baz.dug"}));
    EXPECT_EQ(Find("*"), (V{"noext"}));
    EXPECT_EQ(Find("*.*"), V{});
    EXPECT_EQ(Find("foo.dmt"), V{});
    EXPECT_EQ(Find(";;*.dmtx;"), (V{"foo.dmtx"}));
    // Letter case as the user's locale folds it, accented letters included.
    EXPECT_EQ(Find("*.été"), (V{"x.ÉTÉ"}));
}

TEST_F(FindFilesTest, EmptyMasksAndMissingDirectoryGiveAnEmptyList) {
    TStringList list;
    list.Add("stale");
    EXPECT_EQ(FindFiles(&list, dir_.Dir(), "", false), &list);
    EXPECT_EQ(list.Count(), 0);
    list.Add("stale");
    FindFiles(&list, dir_.Dir() + "missing/", "*.dmt;*.dug", false);
    EXPECT_EQ(list.Count(), 0);
    // A file given as the directory finds nothing either.
    FindFiles(&list, (dir_.Path() / "baz.dug").string(), "*.dug", false);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(FindFilesTest, DirectoryWithoutTrailingSeparatorAndShortNames) {
    std::unique_ptr<TStringList> list(FindFiles(nullptr, dir_.Path().string(), "*.dug", true));
    EXPECT_EQ(Sorted(*list), (std::vector<std::string>{"a.b.dug", "baz.dug"}));
}

TEST_F(FindFilesTest, TwoMatchingMasksListTwiceUnlessTheListRefusesDuplicates) {
    TStringList plain;
    FindFiles(&plain, dir_.Dir(), "*.dug;*.DUG", false);
    EXPECT_EQ(Sorted(plain), (std::vector<std::string>{"a.b.dug", "a.b.dug", "baz.dug", "baz.dug"}));
    EXPECT_EQ(plain.Count(), 4);

    TStringList sorted;
    sorted.Sorted = true;
    sorted.Duplicates = TStringList::TDuplicates::dupIgnore;
    FindFiles(&sorted, dir_.Dir(), "*.dmt;*.DMT", false);
    EXPECT_EQ(sorted.Strings(), (std::vector<std::string>{".hidden.dmt", "bar.dmt", "FOO.DMT", "sub.dmt"}));
}

TEST_F(FindFilesTest, OverlongMasksFindNothing) {
    const std::string longMask = "*." + std::string(259, 'd');
    EXPECT_TRUE(Find(longMask).empty());
    EXPECT_EQ(Find(longMask + ";*.dug").size(), 2u);
}

// Field numbers are 16-bit: the search ends at field 65536 instead of
// taking field 0 again there.
TEST_F(FindFilesTest, SearchEndsAtTheSixteenBitFieldLimit) {
    const std::string masks = "*.dmt" + std::string(65535, ';') + ";*.dug;*.dmt";
    const std::vector<std::string> found = Find(masks);
    EXPECT_EQ(found, (std::vector<std::string>{".hidden.dmt", "FOO.DMT", "bar.dmt", "sub.dmt"}));
    // Field 65535 is still searched.
    EXPECT_EQ(Find(std::string(65535, ';') + "*.dug"), (std::vector<std::string>{"a.b.dug", "baz.dug"}));
    // A zero character ends the masks, as it ends any field text.
    EXPECT_EQ(Find(std::string("*.dug\0;*.dmt", 12)), (std::vector<std::string>{"a.b.dug", "baz.dug"}));
}

TEST_F(FindFilesTest, FileFoundWhateverTheCaseOfItsAsciiLetters) {
    struct Case {
        const char* name;
        const char* found;
    };
    const Case cases[] = {
        {"FOO.DMT", "FOO.DMT"},   {"foo.dmt", "FOO.DMT"}, {"Bar.Dmt", "bar.dmt"}, {"x.ÉTÉ", "x.ÉTÉ"},
        {"X.ÉTÉ", "x.ÉTÉ"},       {"x.été", ""},          // only ASCII letters ignore their case
        {"sub.dmt", ""},          {"SUB.DMT", ""},        // a directory is no file
        {"missing.dug", ""},      {"", ""},               {"foo.dm", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFileIgnoringCase(dir_.Dir(), c.name), c.found) << c.name;
        EXPECT_EQ(FindFileIgnoringCase(dir_.Path().string(), c.name), c.found) << c.name << " (no final /)";
    }
    EXPECT_EQ(FindFileIgnoringCase(dir_.Dir() + "missing/", "foo.dmt"), "");

    // Two files whose names differ only in case: the exact one, else the
    // first in byte order, whatever order the directory lists them in.
    dir_.Write("foo.DMT", "y");
    EXPECT_EQ(FindFileIgnoringCase(dir_.Dir(), "foo.DMT"), "foo.DMT");
    EXPECT_EQ(FindFileIgnoringCase(dir_.Dir(), "FOO.DMT"), "FOO.DMT");
    EXPECT_EQ(FindFileIgnoringCase(dir_.Dir(), "foo.dmt"), "FOO.DMT");
    // A link to a file is found; a link to nothing is not.
    std::filesystem::create_symlink(dir_.Path() / "baz.dug", dir_.Path() / "LIEN.DUG");
    std::filesystem::create_symlink(dir_.Path() / "absent", dir_.Path() / "MORT.DUG");
    EXPECT_EQ(FindFileIgnoringCase(dir_.Dir(), "lien.dug"), "LIEN.DUG");
    EXPECT_EQ(FindFileIgnoringCase(dir_.Dir(), "mort.dug"), "");
}

TEST(StringList, SortedListIgnoresCaseAndDuplicates) {
    TStringList list;
    list.Sorted = true;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("A"), 0);
    list.Add("a");
    EXPECT_EQ(list.Count(), 3);
    list.Duplicates = TStringList::TDuplicates::dupIgnore;
    EXPECT_EQ(list.Add("B"), -1);
    EXPECT_THROW(list[3], std::out_of_range);
}

}  // namespace
}  // namespace trev
