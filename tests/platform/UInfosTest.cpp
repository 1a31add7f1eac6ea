/*
 * Tests helpers from common/UInfos: the nesting wait cursor, shortening a path in the middle to a
 * pixel width, version strings read from the program file or any file, and path expansion. Version
 * strings come from a text block that starts with the marker from VersionBlockMarker and holds
 * Key=Value lines; the tests write files around that marker at chosen offsets to check the scan
 * across large files, cut-short markers and several blocks. SetProgramFileName switches
 * GetAppVersionString between the running test program (empty name) and a given file, whose
 * strings are kept until the file changes. The tests share process state (override cursor, program
 * file name, working directory) and reset it before they end.
 */
#include "common/UInfos.h"

#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/ProgramFile.h"
#include "platform/VersionInfo.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

// Reports the shape of the application's override cursor, or Arrow when no override is set.
Qt::CursorShape ShownCursor() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

TEST(WaitCursor, NestsAndRestoresOnceAtTheOutermostEndWait) {
    // The count must start at zero; a BeginWait left over from another test would skew every check
    // below.
    ASSERT_EQ(WaitCount(), 0);
    // An outside override (Cross) shows that EndWait gives back the cursor that was there before
    // rather than clearing every override.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    BeginWait();
    EXPECT_EQ(ShownCursor(), Qt::WaitCursor);
    BeginWait();
    EXPECT_EQ(WaitCount(), 2);
    // The inner EndWait keeps the wait cursor; only the outermost one brings Cross back.
    EndWait();
    EXPECT_EQ(ShownCursor(), Qt::WaitCursor);
    EndWait();
    EXPECT_EQ(ShownCursor(), Qt::CrossCursor);
    // A stray EndWait does nothing.
    EndWait();
    // The stray call did not push the count below zero.
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_EQ(ShownCursor(), Qt::CrossCursor);
    // Removes the test's own Cross override, leaving no override at all.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // With no outside override, a wait pair leaves no override behind.
    BeginWait();
    EndWait();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ShortenPath, UnchangedWhenItFitsShortenedInTheMiddleOtherwise) {
    QFont font;
    const QFontMetrics metrics(font);
    const std::string path = "/home/utilisateur/bases/constructeurs/sélectivité/2024/";
    const int full = metrics.horizontalAdvance(QString::fromStdString(path));
    // Widths are in pixels of the default font; a path that fits with 10 pixels to spare comes
    // back unchanged, whatever the height, 0 included.
    EXPECT_EQ(ShortenPath(path, full + 10, 20, font), path);
    EXPECT_EQ(ShortenPath(path, full + 10, 0, font), path);

    // Half the full width forces shortening: the result must fit, keep the leading and trailing
    // slash, and contain an ellipsis, as one character or three dots.
    const int width = full / 2;
    const std::string shortened = ShortenPath(path, width, 20, font);
    const QString s = QString::fromStdString(shortened);
    EXPECT_LE(metrics.horizontalAdvance(s), width);
    EXPECT_LT(shortened.size(), path.size());
    EXPECT_EQ(shortened.front(), '/');
    EXPECT_EQ(shortened.back(), '/');
    EXPECT_TRUE(s.contains(QChar(0x2026)) || s.contains(QStringLiteral("..."))) << shortened;
    // Height does not change the result.
    EXPECT_EQ(ShortenPath(path, width, 500, font), shortened);

    // Longer paths are cut to 517 characters first.
    const std::string longPath = std::string(600, 'a');
    // With an enormous width only the length cut applies: 600 'a' come back as 517 'a'.
    EXPECT_EQ(ShortenPath(longPath, 1 << 30, 20, font), std::string(517, 'a'));
}

TEST(Versions, ReadBackFromTheProgramFile) {
    EXPECT_TRUE(IsVistaOrLater());
    // An empty name makes GetAppVersionString read the running test program, whose expected values
    // come from the TREV_TEST_* macros.
    SetProgramFileName("");
    // Starting with "stale" shows that each call overwrites the output.
    std::string v = "stale";
    GetAppVersionString(vkFileVersion, v);
    std::string expected = TREV_TEST_FILE_VERSION;
    while (std::count(expected.begin(), expected.end(), '.') < 3) expected += ".0";
    EXPECT_EQ(v, expected);
    GetAppVersionString(vkProductVersion, v);
    EXPECT_EQ(v, expected);
    GetAppVersionString(vkComments, v);
    EXPECT_EQ(v, "Essai de version é");
    GetAppVersionString(vkOriginalFilename, v);
    EXPECT_EQ(v, TREV_TEST_PROGRAM_NAME);
    GetAppVersionString(vkInternalName, v);
    EXPECT_EQ(v, "test_platform");
    GetAppVersionString(vkProductName, v);
    EXPECT_EQ(v, "Trevalonder7");
    GetAppVersionString(vkLegalTradeMarks, v);
    // A key without a value in the resource gives an empty string.
    EXPECT_EQ(v, "");
    GetFileVersionString(ProgramFileName(), vkCompanyName, v);
    EXPECT_EQ(v, "Vorn");
    // VersionKeyNames gives each key's name as written in the version resource.
    EXPECT_EQ(std::string(VersionKeyNames[vkLegalCopyright]), "LegalCopyright");
    // Key 10 lies past the known keys and throws out_of_range.
    EXPECT_THROW(GetAppVersionString(static_cast<TVersionKey>(10), v), std::out_of_range);
}

TEST(Versions, FilesWithoutVersionInformationGiveEmptyStrings) {
    test::TempDir dir;
    // The explicit length keeps the embedded NUL and the byte after it in the file.
    const auto plain = dir.Write("plain.bin", std::string("no version here\0\x7f", 18));
    std::string v = "stale";
    // A file without a marker, a missing file and a directory each overwrite the stale value with
    // "".
    GetFileVersionString(plain.string(), vkFileVersion, v);
    EXPECT_EQ(v, "");
    v = "stale";
    GetFileVersionString((dir.Path() / "missing").string(), vkFileVersion, v);
    EXPECT_EQ(v, "");
    v = "stale";
    GetFileVersionString(dir.Path().string(), vkFileVersion, v);
    EXPECT_EQ(v, "");
}

// The first marker is followed by "not a block" and is skipped; the second block supplies the
// values, a line being split at its first '=' only, so Comments keeps "a=b"; the later block's
// FileVersion=1.1 is not used.
TEST(Versions, TheFirstWellFormedBlockCounts) {
    test::TempDir dir;
    const std::string marker = VersionBlockMarker();
    const std::string junk(3 << 20, 'j');  // beyond one read chunk
    const std::string bytes = junk + marker + "not a block" + junk + marker +
                              "\nFileVersion=9.8.7.6\nComments=a=b\n" + std::string(1, '\0') + marker +
                              "\nFileVersion=1.1\n";
    const auto file = dir.Write("prog", bytes);
    std::string v;
    GetFileVersionString(file.string(), vkFileVersion, v);
    EXPECT_EQ(v, "9.8.7.6");
    GetFileVersionString(file.string(), vkComments, v);
    EXPECT_EQ(v, "a=b");
    GetFileVersionString(file.string(), vkCompanyName, v);
    // A key absent from the chosen block gives "" instead of being taken from a later block.
    EXPECT_EQ(v, "");
    // A block that the end of the file cuts short still counts.
    const auto cut = dir.Write("cut", "xx" + marker + "\nProductName=P");
    // The cut block ends without a newline, yet its last value "P" is read.
    GetFileVersionString(cut.string(), vkProductName, v);
    EXPECT_EQ(v, "P");
}

TEST(Versions, ABlockFoundWhereverTheReadsCutTheFile) {
    test::TempDir dir;
    const std::string marker = VersionBlockMarker();
    const std::string block = marker + "\nFileVersion=4.3.2.1\nComments=fin\n" + std::string(1, '\0');
    // The offsets cluster around 256 KiB and reach close to 1 MiB, so the block starts at many
    // different points of a large file.
    for (const std::size_t at : {std::size_t{0}, std::size_t{(256 << 10) - 40}, std::size_t{(256 << 10) - 9},
                                 std::size_t{(256 << 10) - 1}, std::size_t{256 << 10}, std::size_t{(320 << 10) + 3},
                                 std::size_t{(1 << 20) - 17}}) {
        // A marker cut short just before it does not hide it.
        std::string bytes(at, 'j');
        // For offsets under 10 no partial marker fits, so only the block itself is tested.
        if (at >= 10) bytes.replace(at - 10, 10, marker.substr(0, 10));
        // 70000 bytes after the block keep it away from the end of the file.
        const auto file = dir.Write("prog", bytes + block + std::string(70000, 'k'));
        std::string v;
        GetFileVersionString(file.string(), vkFileVersion, v);
        EXPECT_EQ(v, "4.3.2.1") << at;
        GetFileVersionString(file.string(), vkComments, v);
        EXPECT_EQ(v, "fin") << at;
    }
}

// GetAppVersionString keeps the program file's strings between calls; another file in its place is
// read again and a deleted file gives no strings.
TEST(Versions, TheProgramsStringsAreKeptUntilItsFileChanges) {
    test::TempDir dir;
    const std::string marker = VersionBlockMarker();
    const auto file = dir.Write("prog", "xx" + marker + "\nProductName=Un\nFileVersion=1.0\n");
    SetProgramFileName(file.string());
    std::string v;
    GetAppVersionString(vkProductName, v);
    EXPECT_EQ(v, "Un");
    GetAppVersionString(vkFileVersion, v);
    EXPECT_EQ(v, "1.0");
    GetAppVersionString(vkCompanyName, v);
    EXPECT_EQ(v, "");
    // Another file in its place is read again.
    std::filesystem::remove(file);
    // The new content lacks FileVersion, so the empty result below shows the earlier strings were
    // dropped.
    dir.Write("prog", "yyy" + marker + "\nProductName=Deux\n");
    GetAppVersionString(vkProductName, v);
    EXPECT_EQ(v, "Deux");
    GetAppVersionString(vkFileVersion, v);
    EXPECT_EQ(v, "");
    // No file: no strings.
    std::filesystem::remove(file);
    GetAppVersionString(vkProductName, v);
    EXPECT_EQ(v, "");
    // An empty name goes back to the running test program for the tests that follow.
    SetProgramFileName("");
    GetAppVersionString(vkProductName, v);
    EXPECT_EQ(v, "Trevalonder7");
}

TEST(Paths, ExpandLongPathAndNextBackslash) {
    test::TempDir dir;
    const auto file = dir.Write("prog", "x");
    std::filesystem::create_symlink(file, dir.Path() / "link");
    const std::string canonical = std::filesystem::canonical(file).string();

    char buf[300];
    // Dir() ends in a separator; the expansion resolves "./link", symlink included, to the
    // canonical path and returns buf.
    std::strcpy(buf, (dir.Dir() + "./link").c_str());
    EXPECT_EQ(ExpandLongPath(buf, sizeof buf), buf);
    EXPECT_EQ(std::string(buf), canonical);

    // A long form of more than 260 characters is not taken.
    const auto deep = dir.Path() / std::string(150, 'd') / std::string(150, 'e');
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "prog") << "x";
    // The path through ".." is over 300 characters and so is its canonical form, so the input
    // stays as it was.
    const std::string roundabout = (deep / ".." / std::string(150, 'e') / "prog").string();
    // The buffer is exactly the input plus its terminator.
    std::vector<char> wide(roundabout.c_str(), roundabout.c_str() + roundabout.size() + 1);
    ExpandLongPath(wide.data(), wide.size());
    EXPECT_EQ(std::string(wide.data()), roundabout);

    // A path whose directory does not exist comes back unchanged.
    const std::string missing = dir.Dir() + "missing/prog";
    std::strcpy(buf, missing.c_str());
    ExpandLongPath(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), missing);

    // An 8-byte buffer takes only the canonical path's first 7 characters and the terminator.
    char small[8];
    std::strcpy(small, "prog");
    const auto cwd = std::filesystem::current_path();
    // The relative "prog" resolves against the working directory, restored right after the call.
    std::filesystem::current_path(dir.Path());
    ExpandLongPath(small, sizeof small);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(std::string(small), canonical.substr(0, 7));

    const char* p = "ab/cd";
    // It returns the first '/' at or after p: index 2 for "ab/cd", the same pointer when already
    // on it, and the terminator at index 5 from index 3.
    EXPECT_EQ(NextBackslash(p), p + 2);
    EXPECT_EQ(NextBackslash(p + 2), p + 2);
    EXPECT_EQ(NextBackslash(p + 3), p + 5);
}

}  // namespace
}  // namespace trev
