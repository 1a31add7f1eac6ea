// The demonstration database that scripts/run.sh makes: every catalogue
// kind with whole records, every function's pair tables for each upstream
// catalogue, the marker file, and the same bytes when made again.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/Records.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

namespace fs = std::filesystem;

// Runs the demo-database tool with `dir` as its single quoted argument and its output discarded.
// Returns the tool's exit code, or -1 when it did not exit normally, for example when a signal
// ended it.
int MakeDemoDb(const std::string& dir) {
    const std::string command = std::string("'") + TREV_MAKE_DEMO_DB + "' '" + dir + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Maps each entry directly inside `dir` to its bytes; nothing below a subfolder is read.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(DemoDb, HoldsEveryKindWholeRecordsEveryTableAndTheMarker) {
    test::TempDir tmp;
    // Three missing levels under the temporary folder, so the tool has to create every parent
    // itself.
    const fs::path dir = tmp.Path() / "not" / "yet" / "there";
    ASSERT_EQ(MakeDemoDb(dir.string()), 0);
    const auto files = Contents(dir);
    EXPECT_TRUE(files.count("Trevalonder7DB.inf"));

    // Record size per catalogue extension. Such a file is 166 bytes followed by whole records, so
    // its size minus 166 must divide evenly.
    const std::map<std::string, std::size_t> recordSizes = {{".dug", 769}, {".dmi", 769}, {".dmd", 769},
                                                            {".dmt", 769}, {".dst", 769}, {".itr", 423}};
    // Pair tables are only checked to hold a whole number of entries of this size.
    const std::map<std::string, std::size_t> tableSizes = {{".cor", 12}, {".sel", 12}, {".csr", 20}, {".cdi", 20}};
    std::set<std::string> kinds;
    std::set<std::string> upstream;  // base names of the tables
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string ext = fs::path(name).extension().string();
        if (const auto r = recordSizes.find(ext); r != recordSizes.end()) {
            kinds.insert(ext);
            ASSERT_GT(bytes.size(), 166u);
            EXPECT_EQ((bytes.size() - 166) % r->second, 0u);
            // Records in rating order, as the lists show them.
            const std::size_t offset = ext == ".itr" ? offsetof(TInterrupteurRec, Calibre)
                                                     : offsetof(TDisjoncteurRec, Calibre);
            // Each record's Calibre field is read at its offset in the record struct:
            // TInterrupteurRec for .itr, the TDisjoncteurRec layout for every other kind.
            std::vector<double> ratings;
            // Stops before any partial record at the end; the modulo check above already reports
            // one.
            for (std::size_t at = 166; at + r->second <= bytes.size(); at += r->second) {
                double rating;
                std::memcpy(&rating, bytes.data() + at + offset, sizeof rating);
                ratings.push_back(rating);
            }
            EXPECT_TRUE(std::is_sorted(ratings.begin(), ratings.end())) << ::testing::PrintToString(ratings);
            std::string base = fs::path(name).stem().string();
            // A .dug name ending in 'a' counts under the name without it, so "Xa.dug" and "X.dug"
            // both add "X".
            if (ext == ".dug" && base.back() == 'a') base.pop_back();
            if (ext == ".dug") upstream.insert(base);
        } else if (const auto t = tableSizes.find(ext); t != tableSizes.end()) {
            EXPECT_EQ(bytes.size() % t->second, 0u);
        }
    }
    // Each kind listed in recordSizes must appear in at least one file.
    EXPECT_EQ(kinds.size(), recordSizes.size());
    ASSERT_FALSE(upstream.empty());

    // Every function and voltage of each upstream catalogue has its table,
    // and every table holds records.
    const char* tables[] = {"220.cor", "380.cor", "440.cor", "220.sel", "380.sel", "440.sel", "380.csr",
                            "220.cdi", "380.cdi", "440.cdi", "500.cdi", "690.cdi"};
    // Every upstream base needs all twelve tables, named base plus suffix such as "X220.cor", and
    // none may be empty.
    for (const std::string& base : upstream)
        for (const char* t : tables) {
            const auto it = files.find(base + t);
            ASSERT_NE(it, files.end()) << base + t;
            EXPECT_FALSE(it->second.empty()) << base + t;
        }

    // Made again: the same files, byte for byte.
    ASSERT_EQ(MakeDemoDb(dir.string()), 0);
    // The second run over the existing directory must leave exactly the same files with the same
    // bytes; any added, missing or changed file fails.
    EXPECT_TRUE(Contents(dir) == files);
}

TEST(DemoDb, RefusesAMissingDirectoryArgumentOrAnUnwritablePlace) {
    // No directory argument gives exit code 2. A path under a regular file cannot be created,
    // which gives exit code 1.
    EXPECT_EQ(MakeDemoDb(""), 2);
    test::TempDir tmp;
    const auto file = tmp.Write("a-file", "x");
    EXPECT_EQ(MakeDemoDb((file / "db").string()), 1);
}

// --help answers with the usage, an unknown option or a second directory is
// refused: nothing is written, not even into a folder named like the option.
// After "--" such a name is a directory.
TEST(DemoDb, AnswersHelpAndRefusesUnknownOptions) {
    test::TempDir tmp;
    struct Cas {
        const char* args;
        int code;
        const char* message;
    };
    // Each case runs from inside the empty temporary folder, so anything the tool wrongly creates
    // there, such as a folder "db" or "--bogus", leaves it non-empty once output.txt is removed.
    const Cas cas[] = {
        {"--help", 0, "usage: trev_make_demo_db"},
        {"-h", 0, "usage: trev_make_demo_db"},
        {"db --help", 0, "usage: trev_make_demo_db"},
        {"", 2, "usage: trev_make_demo_db"},
        {"--bogus", 2, "unknown option: --bogus"},
        {"db -x", 2, "unknown option: -x"},
        {"db other", 2, "one directory only"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.args);
        // The arguments are pasted in unquoted, so the shell splits "db -x" into two arguments,
        // and "" passes none.
        const std::string command = "cd '" + tmp.Path().string() + "' && '" + TREV_MAKE_DEMO_DB + "' " + c.args +
                                    " > output.txt 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code);
        std::ifstream in(tmp.Path() / "output.txt");
        const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        fs::remove(tmp.Path() / "output.txt");
        EXPECT_TRUE(fs::is_empty(tmp.Path()));
    }
    // After "--", "--help" is a directory name: the run must succeed and put the marker inside a
    // folder literally named "--help".
    const std::string command = "cd '" + tmp.Path().string() + "' && '" + TREV_MAKE_DEMO_DB + "' -- --help > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(tmp.Path() / "--help" / "Trevalonder7DB.inf"));
}

}  // namespace
}  // namespace trev
