// A temporary directory of a benchmark, named after a prefix and removed
// with its contents at the end.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace trev::bench {

class Dossier {
public:
    explicit Dossier(const std::string& prefixe) {
        std::random_device rd;
        do path_ = std::filesystem::temp_directory_path() / (prefixe + std::to_string(rd()));
        while (!std::filesystem::create_directory(path_));
    }
    ~Dossier() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Dossier(const Dossier&) = delete;
    Dossier& operator=(const Dossier&) = delete;
    // The directory as text, ending with '/'.
    std::string Dir() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

}  // namespace trev::bench
