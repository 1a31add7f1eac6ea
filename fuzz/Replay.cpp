// Runs stored inputs through a fuzz target's entry point, one after the
// other: every file of each directory given (in name order), or the files
// given themselves. A directory that does not exist counts as empty; no
// input at all is a failure, so a lost corpus cannot pass unseen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/Support.h"

namespace {

bool Rejoue(const std::filesystem::path& fichier) {
    std::ifstream in(fichier, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", fichier.c_str());
        return false;
    }
    const std::vector<char> octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(octets.data()), octets.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> fichiers;
    for (int a = 1; a < argc; ++a) {
        const std::filesystem::path p = argv[a];
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            std::vector<std::filesystem::path> dans;
            for (const auto& e : std::filesystem::directory_iterator(p, ec))
                if (e.is_regular_file(ec) && e.path().filename().string().front() != '.') dans.push_back(e.path());
            std::sort(dans.begin(), dans.end());
            fichiers.insert(fichiers.end(), dans.begin(), dans.end());
        } else if (std::filesystem::exists(p, ec)) {
            fichiers.push_back(p);
        }
    }
    if (fichiers.empty()) {
        std::fprintf(stderr, "no input to replay\n");
        return 1;
    }
    int echecs = 0;
    for (const auto& f : fichiers)
        if (!Rejoue(f)) ++echecs;
    std::printf("%zu inputs replayed, %d unreadable\n", fichiers.size(), echecs);
    return echecs == 0 ? 0 : 1;
}
